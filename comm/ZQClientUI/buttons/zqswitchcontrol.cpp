#include "zqswitchcontrol.h"

#include <QPainter>

zqswitchcontrol::zqswitchcontrol(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(50, 25);
}

void zqswitchcontrol::setImages(const QString &offPath, const QString &onPath)
{
    m_off = offPath;
    m_on = onPath;
    update();
}

void zqswitchcontrol::setChecked(bool checked, bool notify)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    if (notify)
        emit checkedChanged(checked);
    update();
}

void zqswitchcontrol::mousePressEvent(QMouseEvent *)
{
    m_checked = !m_checked;
    update();
    emit checkedChanged(m_checked);
}

void zqswitchcontrol::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    const QPixmap picture = QPixmap(m_checked ? m_on : m_off).scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawPixmap(width() / 2 - picture.width() / 2, height() / 2 - picture.height() / 2, picture);
    painter.restore();
}
