#pragma once

#include "zqclientbasewidget.h"
#include "zqptzspritestyle.h"

// Base of the round PTZ controls: shows one sprite cell as its face, scales from a base size, and ends a held move
// whenever the hand can no longer release it here (leave, focus or window loss, hiding).
class zqPtzRoundControl : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit zqPtzRoundControl(QWidget *parent = nullptr);

    void setImage(const QString &imagePath, int cellSize);
    int shownCell() const { return m_shownCell; }
    const QStringList &cellSlices() const { return m_sprite.slices(); }

    void setScale(double scale) override;

protected:
    void showCell(int cell);
    double effectiveScale() const { return m_scale > 0 ? m_scale : 1.0; }
    // A press (pressed true) or release of the left button at a point of the control.
    virtual void handlePointer(const QPointF &pos, bool pressed) = 0;
    virtual void stopHeldMove() = 0;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    void leaveEvent(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    zqPtzSpriteStyle m_sprite;
    int m_shownCell = 0;
    double m_scale = 0;
};
