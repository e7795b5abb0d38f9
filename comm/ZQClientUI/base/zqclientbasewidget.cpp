#include "zqclientbasewidget.h"

#include "colormanager.h"
#include "zqkitcommon.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPaintEvent>

zqclientbasewidget::zqclientbasewidget(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
}

void zqclientbasewidget::setBackgroundColor(const QColor &color) { m_colors[1] = color.name(QColor::HexArgb); }
void zqclientbasewidget::setBorderColor(const QColor &color) { m_colors[0] = color.name(QColor::HexArgb); }
void zqclientbasewidget::setBorderRadius(int radius) { m_metrics[1] = radius; }
void zqclientbasewidget::setBorderWidth(int width) { m_metrics[0] = width; }
void zqclientbasewidget::refreshStyleSheet() { updateStyleSheet(m_scale); }

void zqclientbasewidget::updateStyleSheet(double s)
{
    kitApplyStyleSheet(this, QStringLiteral("zqclientbasewidget{background-color: %1;border-radius: %2px;border: %3px solid %4;}")
                                 .arg(m_colors[1])
                                 .arg(m_metrics[1] * s)
                                 .arg(m_metrics[0] * s)
                                 .arg(m_colors[0]));
}

void zqclientbasewidget::setScale(double s)
{
    if (kitIsZero(s) || kitSameScale(m_scale, s))
        return;
    m_scale = s;
    kitScaleContainer(this, this, m_layoutRecords, s);
    updateStyleSheet(s);
    if (m_shadow)
        adjustSize();
}

void zqclientbasewidget::setLayoutSpacing(int spacing, int verticalSpacing)
{
    kitSetLayoutSpacing(this, m_layoutRecords, spacing, verticalSpacing);
}

void zqclientbasewidget::setShadow()
{
    m_shadow = true;
    auto *inner = new zqclientbasewidget(this);
    if (QLayout *current = layout())
        inner->setLayout(current);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(inner);
    setWindowFlags(windowFlags() | Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    inner->setBackgroundColor(ColorManager::getColor(ColorManager::CN_CONTAINER_BACKGROUND));
    inner->setBorderRadius(6);
}

int zqclientbasewidget::shadowWidth() const { return m_shadow ? int(4 * m_scale) : 0; }

void zqclientbasewidget::adjustSizeToContents() { kitAdjustSizeToContents(this); }

void zqclientbasewidget::paintEvent(QPaintEvent *event)
{
    if (m_shadow)
        kitPaintShadowRings(this, int(4 * m_scale), m_scale, 6 * m_scale, false);
    QWidget::paintEvent(event);
}
