#include "zqclientslider.h"

#include "colormanager.h"
#include "zqkitcommon.h"
#include "zqthemepath.h"

#include <QMouseEvent>
#include <QStyle>

zqclientslider::zqclientslider(QWidget *parent)
    : QSlider(parent)
{
    setBaseSize(14, 0);
    m_filled = ColorManager::getColorName(ColorManager::CN_THEME);
    m_remaining = ColorManager::getColorName(ColorManager::CN_SLIDER_MAXSIDE);
    m_handleImage = getSvgPath(QStringLiteral("preview/SpeedHandle"));
    setRange(0, 100);
    setPageStep(1);
    setTracking(false);
}

void zqclientslider::setValue(int value, bool bPress)
{
    QSlider::setValue(value);
    emit sliderClickSig(sliderPosition(), bPress);
}

void zqclientslider::setOrientation(Qt::Orientation orientation)
{
    if (orientation == this->orientation())
        return;
    QSlider::setOrientation(orientation);
    setBaseSize(baseHeight(), baseWidth());
    // The length that was fixed before is free now; the next scale fixes the new thickness.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void zqclientslider::updateStyleSheet(double x)
{
    const double g = m_groove;
    const double h = m_handleSize;
    const double m = h * 0.5 - x;
    QString sheet;
    sheet += QStringLiteral("QSlider::groove:horizontal {height: %1px;border: 0px;border-radius: %2px;left: 0px; "
                            "right: 0px;margin-left: %3px;margin-right: %3px;}")
                 .arg(g * x)
                 .arg(g * 0.5 * x)
                 .arg(m);
    sheet += QStringLiteral("QSlider::handle:horizontal {border: 0px ;image:  url(%1);width: %2px;margin: -%3px -%3px "
                            "-%3px -%3px;}")
                 .arg(m_handleImage)
                 .arg(h * x)
                 .arg(m);
    sheet += QStringLiteral("QSlider::add-page:horizontal{background: %1;border-radius: %2px;}").arg(m_remaining).arg(g * 0.5 * x);
    sheet += QStringLiteral("QSlider::sub-page:horizontal{background: %1;border-radius: %2px;}").arg(m_filled).arg(g * 0.5 * x);
    sheet += QStringLiteral("QSlider::groove:vertical{width: %1px;border: 0px;border-radius: %2px;top: 0px; bottom: "
                            "0px;margin-top: %3px;margin-bottom: %3px;}")
                 .arg(g * x)
                 .arg(g * 0.5 * x)
                 .arg(m);
    sheet += QStringLiteral("QSlider::handle:vertical{border: 0px ;image:  url(%1);height: %2px;margin: -%3px -%3px "
                            "-%3px -%3px;}")
                 .arg(m_handleImage)
                 .arg(h * x)
                 .arg(m);
    sheet += QStringLiteral("QSlider::add-page:vertical{background: %1;border-radius: %2px;}").arg(m_filled).arg(g * 0.5 * x);
    sheet += QStringLiteral("QSlider::sub-page:vertical{background: %1;border-radius: %2px;}").arg(m_remaining).arg(g * 0.5 * x);
    kitApplyStyleSheet(this, sheet);
}

void zqclientslider::setScale(double x)
{
    if (!kitIsZero(baseWidth()))
        setFixedWidth(int(baseWidth() * x));
    if (!kitIsZero(baseHeight()))
        setFixedHeight(int(baseHeight() * x));
    for (QWidget *companion : {m_tip, m_companion1, m_companion2}) {
        if (IWidgetBase *kit = kitWidgetBase(companion))
            kit->setScale(x);
    }
    updateStyleSheet(x);
}

void zqclientslider::jumpTo(const QPoint &pos, bool press)
{
    const bool horizontal = orientation() == Qt::Horizontal;
    const int position = horizontal ? pos.x() : pos.y();
    const int span = horizontal ? width() : height();
    const int value = QStyle::sliderValueFromPosition(minimum(), maximum(), position, span, !horizontal);
    QSlider::setValue(value);
    emit sliderClickSig(sliderPosition(), press);
}

void zqclientslider::mousePressEvent(QMouseEvent *event) { event->accept(); }

void zqclientslider::mouseMoveEvent(QMouseEvent *event)
{
    jumpTo(event->pos(), true);
    QSlider::mouseMoveEvent(event);
}

void zqclientslider::mouseReleaseEvent(QMouseEvent *event)
{
    jumpTo(event->pos(), false);
    QSlider::mouseReleaseEvent(event);
}

void zqclientslider::wheelEvent(QWheelEvent *event)
{
    if (m_wheelIgnored) {
        event->ignore();
        return;
    }
    QAbstractSlider::wheelEvent(event);
    emit sliderClickSig(sliderPosition(), false);
}

QPoint zqclientslider::tipPosition(const QSize &tipSize) const
{
    const int range = maximum() - minimum();
    if (range == 0)
        return QPoint(0, 0);
    if (orientation() == Qt::Horizontal)
        return QPoint((value() - minimum()) * (width() - tipSize.width()) / range, 0);
    return QPoint(0, (maximum() - value()) * (height() - tipSize.height()) / range);
}

void zqclientslider::resizeEvent(QResizeEvent *event)
{
    QSlider::resizeEvent(event);
    if (!m_tip)
        return;
    m_tip->adjustSize();
    m_tip->move(tipPosition(m_tip->size()));
}
