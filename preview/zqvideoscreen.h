#pragma once

#include <QWidget>

// The video grid of the live view, in the least form its windows read: its type (grids of type 1 open every
// channel on the main stream) and its status-icons-off mark.
class zqvideoscreen : public QWidget
{
    Q_OBJECT
public:
    explicit zqvideoscreen(QWidget *parent = nullptr, int type = 0) : QWidget(parent), m_type(type) {}

    int gridType() const { return m_type; }
    bool statusIconsOff() const { return m_statusIconsOff; }
    void setStatusIconsOff(bool off) { m_statusIconsOff = off; }

signals:
    void changeCurStreamType(int type);

private:
    int m_type = 0;
    bool m_statusIconsOff = false;
};
