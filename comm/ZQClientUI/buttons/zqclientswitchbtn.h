#pragma once

#include "iwidgetbase.h"

#include <QFrame>

class QPropertyAnimation;
class zqclientbaselabel;

// The animated on/off switch: a rounded track whose knob slides in 100 ms; the track takes the colour of
// the new state when the knob arrives.
class zqclientswitchbtn : public QFrame, public IWidgetBase, public IStyleSheetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    explicit zqclientswitchbtn(QWidget *parent = nullptr);

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);
    void setEnabledStyle(bool enabled);
    zqclientbaselabel *knob() const { return m_knob; }
    QPoint onPosition() const { return m_onPos; }
    QPoint offPosition() const { return m_offPos; }
    QPropertyAnimation *animation() const { return m_animation; }

    void setScale(double scale) override;
    void setBaseHeight(double height) override;
    void updateStyleSheet(double scale) override;

    static constexpr int kSlideMs = 100;

signals:
    void statusChange(bool checked);
    void clicked(bool checked);

private slots:
    void changeStatus();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString trackColour(bool enabled) const;
    void applyGeometry(double scale);

    bool m_checked = false;
    zqclientbaselabel *m_knob = nullptr;
    double m_knobDiameter = 10;
    QPoint m_offPos;
    QPoint m_onPos;
    QPropertyAnimation *m_animation = nullptr;
    QString m_track[4]; // on, off, on disabled, off disabled
    QString m_knobColours[2];
    double m_scale = 1.0;
};
