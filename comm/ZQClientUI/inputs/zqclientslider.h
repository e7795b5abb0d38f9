#pragma once

#include "iwidgetbase.h"

#include <QSlider>

// Flat slider with a picture handle that jumps to the point clicked or dragged and reports every change.
class zqclientslider : public QSlider, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientslider(QWidget *parent = nullptr);

    // Owner-attached kit widgets that follow the slider's scale; the tip is also moved along the groove.
    void setTipWidget(QWidget *tip) { m_tip = tip; }
    void setCompanionWidgets(QWidget *first, QWidget *second)
    {
        m_companion1 = first;
        m_companion2 = second;
    }
    bool wheelIgnored() const { return m_wheelIgnored; }
    // Where the tip goes for the current value; an empty range puts it at the start.
    QPoint tipPosition(const QSize &tipSize) const;

    void setScale(double scale) override;
    void updateStyleSheet(double scale) override;

signals:
    void sliderClickSig(int value, bool bPress);

public slots:
    void setValue(int value, bool bPress = true);
    void setOrientation(Qt::Orientation orientation);
    void setWheelIgnored(bool ignored) { m_wheelIgnored = ignored; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void jumpTo(const QPoint &pos, bool press);

    QString m_filled;
    QString m_remaining;
    QString m_handleImage;
    double m_handleSize = 14;
    double m_groove = 6;
    bool m_wheelIgnored = false;
    QWidget *m_tip = nullptr;
    QWidget *m_companion1 = nullptr;
    QWidget *m_companion2 = nullptr;
};
