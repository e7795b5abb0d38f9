#pragma once

#include <QFrame>

class QHBoxLayout;
class zqclientbaselabel;
class zqclientbasewidget;
class zqclientsvgpushbtn;

// Title bar of zqdialogbase and of the message pop-up: icon, title, sub-title, minimise and close, dragging.
class zqDialogBaseTitleBar : public QFrame
{
    Q_OBJECT
public:
    explicit zqDialogBaseTitleBar(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    void setIconVisible(bool visible);
    void setScale(double scale);
    zqclientsvgpushbtn *closeButton() const { return m_closeButton; }
    zqclientsvgpushbtn *minimizeButton() const { return m_minimizeButton; }

    static constexpr int kBaseHeight = 32;

signals:
    void closeRequest();
    void miniRequest();
    void moveWindowRequest(QPoint delta);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    zqclientbaselabel *m_icon = nullptr;
    zqclientbaselabel *m_title = nullptr;
    zqclientbaselabel *m_subTitle = nullptr;
    zqclientsvgpushbtn *m_minimizeButton = nullptr;
    zqclientsvgpushbtn *m_closeButton = nullptr;
    zqclientbasewidget *m_titleBlock = nullptr;
    QHBoxLayout *m_row = nullptr;
    bool m_dragging = false;
    QPoint m_lastPos;
    int m_baseHeight = kBaseHeight;
};
