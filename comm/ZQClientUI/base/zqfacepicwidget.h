#pragma once

#include "zqclientbasewidget.h"

#include <QPixmap>

class QTimer;

// Picture tile: one picture scaled into a rounded clip; when playable, a veil and a play mark, and a
// single left click asks to play.
class zqfacepicwidget : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit zqfacepicwidget(QWidget *parent = nullptr);

    void resetPlayIcon();
    void setHandCursor(bool on);
    bool isPlayable() const { return m_playable; }
    void setPicFile(const QString &path);
    QPixmap picture() const { return m_picture; }

    static constexpr int kDoubleClickWindowMs = 300;

signals:
    void playVideoReq();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
    bool m_playable = false;
    QTimer *m_clickTimer = nullptr;
};
