#pragma once

#include "newkeepwatchflags.h"
#include "ptzdirection.h"
#include "widget_dialogbase.h"

#include <QPoint>

class zqclientsvgpushbtn;
class zqturnptzbutton;

// The pan and tilt page of consumer cameras: the turntable and two buttons that store and recall the keep-watch
// position. It only emits signals; the control bar manager turns them into relayed requests. Dragging it moves
// the dialog that holds it.
class zqconsumptzwidget : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int kTurntableSide = 152;
    static constexpr int kBaseWidth = 200;
    static constexpr int kBaseHeight = 170;
    static constexpr int kButtonSpacing = 10;

    explicit zqconsumptzwidget(QWidget *parent = nullptr);

    zqturnptzbutton *turntable() const { return m_turntable; }
    zqclientsvgpushbtn *setPositionButton() const { return m_setPosition; }
    zqclientsvgpushbtn *gotoPositionButton() const { return m_gotoPosition; }

signals:
    void sendconsumptzctrl(NewDirectionFlags direction, bool start, int speed = -1);
    void sendptzkeepwatch(NewKeepWatchFlags command, int index = 0);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPoint m_dragStart;
    QPoint m_dragCurrent;
    bool m_dragging = false;
    zqturnptzbutton *m_turntable = nullptr;
    zqclientsvgpushbtn *m_setPosition = nullptr;
    zqclientsvgpushbtn *m_gotoPosition = nullptr;
};
