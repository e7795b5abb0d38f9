#pragma once

#include "iwidgetbase.h"

#include <QObject>
#include <QPixmap>
#include <QWidget>

// One state icon over the video: only its opaque pixels cover the video and take the mouse.
class TNAlarmPicWid : public QWidget
{
    Q_OBJECT
public:
    explicit TNAlarmPicWid(QWidget *host);

    void setSource(const QPixmap *source) { m_source = source; }
    const QPixmap *source() const { return m_source; }
    void setDrawn(const QPixmap &drawn) { m_drawn = drawn; }
    const QPixmap &drawn() const { return m_drawn; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QPixmap *m_source = nullptr;
    QPixmap m_drawn;
};

// The row of state icons (alarms, recording, stream) of a live video window; bit n of the window's state set
// shows icon n. Lives on the GUI thread with its window.
class zqdrawalarmpic : public QObject, public IWidgetBase
{
    Q_OBJECT
public:
    zqdrawalarmpic(QObject *parent, QWidget *host);
    ~zqdrawalarmpic() override;

    void layoutIcons(int width, int height, int bits);
    // After a stream opens: laid out once one pixel smaller, then at the size, so every icon is placed anew.
    void refreshIcons(int width, int height, int bits);
    void setIconsHidden(bool hidden);
    bool iconsHidden() const { return m_hidden; }
    void hideAllIcons();
    void setScale(double scale) override { m_scale = scale; }
    double scale() const { return m_scale; }
    const QList<TNAlarmPicWid *> &icons() const { return m_icons; }

private:
    void place(int bit, int bits, const QRect &square, int &shown);

    QList<TNAlarmPicWid *> m_icons;
    QList<QPixmap *> m_sources;
    QWidget *m_host = nullptr;
    bool m_quenta = false;
    bool m_hidden = false;
    double m_scale = 1.0;
};
