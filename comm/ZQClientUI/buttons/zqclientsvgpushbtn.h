#pragma once

#include "iwidgetbase.h"

#include <QPushButton>

class QSvgRenderer;
class QTimer;

// Picture button: paints one frame of a sprite (png or svg) by its state, normal, hovered, pressed or
// checked, and disabled, and may write a short text over it.
class zqclientsvgpushbtn : public QPushButton, public IWidgetBase
{
    Q_OBJECT
public:
    using IWidgetBase::setBaseSize;
    enum State { Normal = 0, Hovered = 1, Pressed = 2, Disabled = 3 };

    explicit zqclientsvgpushbtn(QWidget *parent = nullptr);
    ~zqclientsvgpushbtn() override;

    void setIcon(const QString &path, const QString &text = QString(), int frameCount = 1, int stripLayout = 2);
    void setCheckable(bool on);
    void setChecked(bool on);
    void updateCheckState();
    void startLeaveCheck();
    int state() const { return m_state; }
    QRectF frameRect() const { return m_frameRect; }

    QSize sizeHint() const override;
    void setScale(double scale) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateFrameRect();
    void checkLeave();

    QPixmap *m_pixmap = nullptr;
    int m_state = Normal;
    double m_frameWidth = 48;
    double m_frameHeight = 48;
    int m_stripLayout = 2;
    int m_frameCount = 1;
    QString m_text;
    QFont m_font;
    QRectF m_spriteRect;
    QRectF m_frameRect;
    QSvgRenderer *m_svg = nullptr;
    bool m_hovered = false;
    QTimer *m_leaveTimer = nullptr;
    double m_scale = 0;
};
