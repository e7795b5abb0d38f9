#include "zqtransformwidget.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <QTransform>
#include <QtMath>

zqtransformwidget::zqtransformwidget(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(350, 510);
    m_animation = new QPropertyAnimation(this, "tranformY", this);
    m_animation->setDuration(kFlipMs);
    m_animation->setStartValue(0);
    m_animation->setEndValue(360);
    m_animation->setEasingCurve(QEasingCurve::InCurve);
    // Every flip ends by turning the next one round: 0 to 360, then 360 to 0.
    connect(m_animation, &QPropertyAnimation::finished, this, [this] {
        m_animation->setDirection(m_animation->direction() == QAbstractAnimation::Forward ? QAbstractAnimation::Backward
                                                                                         : QAbstractAnimation::Forward);
    });
}

void zqtransformwidget::setFrontWidget(QWidget *page)
{
    if (page)
        m_pages.insert(QStringLiteral("front"), page);
}

void zqtransformwidget::setBackWidget(QWidget *page)
{
    if (page)
        m_pages.insert(QStringLiteral("back"), page);
}

void zqtransformwidget::startFlip() { m_animation->start(); }

void zqtransformwidget::setTranformY(double angle)
{
    if (!(angle == m_angle))
        emit tranformYChanged();
    m_angle = angle;
    update();
}

bool zqtransformwidget::showsBack(double angle) { return (angle > 90 && angle < 180) || (angle > 270 && angle < 360); }

QWidget *zqtransformwidget::pageAt(double angle) const
{
    return m_pages.value(showsBack(angle) ? QStringLiteral("back") : QStringLiteral("front"));
}

void zqtransformwidget::paintEvent(QPaintEvent *event)
{
    // A page that was never set, or is gone, leaves the widget blank.
    if (QWidget *page = pageAt(m_angle)) {
        QPainter painter(this);
        painter.setWindow(0, 0, 350, 510);
        QTransform transform;
        transform.translate(page->width() >> 1, 0);
        transform.rotate(m_angle, Qt::YAxis);
        transform.translate(-(page->width() >> 1), 0);
        painter.setTransform(transform);
        page->render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        painter.end();
    }
    QWidget::paintEvent(event);
}
