#include "zqclienthidewidgetbtn.h"

#include "colormanager.h"
#include "zqclienttoolbutton.h"
#include "zqkitcommon.h"
#include "zqthemepath.h"

#include <QHBoxLayout>

zqclienthidewidgetbtn::zqclienthidewidgetbtn(QWidget *parent)
    : zqclientbaseframe(parent)
{
    setBaseSize(12, 0);
    m_collapseIcon = getPngPath(QStringLiteral("preview/hideFace"));
    m_expandIcon = getPngPath(QStringLiteral("preview/showFace"));
    m_arrow = new zqclienttoolbutton(this);
    m_arrow->setBaseSize(10, 64);
    m_arrow->setIcon(m_collapseIcon);
    m_shownIcon = m_collapseIcon;
    auto *row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 1, 0);
    row->setAlignment(Qt::AlignCenter);
    row->addWidget(m_arrow);
    connect(m_arrow, &QToolButton::clicked, this, &zqclienthidewidgetbtn::clicked);
}

void zqclienthidewidgetbtn::setExpanded(bool expanded)
{
    m_shownIcon = expanded ? m_collapseIcon : m_expandIcon;
    m_arrow->setIcon(m_shownIcon);
    if (m_shownIcon.contains(QLatin1String(".svg")))
        return;
    // The button keeps the scale its present width stands for; an unscaled one has none yet.
    const bool scaled = m_arrow->minimumWidth() == m_arrow->maximumWidth();
    const double s = !scaled || kitIsZero(m_arrow->baseWidth()) ? 1.0 : m_arrow->width() / m_arrow->baseWidth();
    m_arrow->setScale(s);
    updateButtonStyleSheet(s);
}

void zqclienthidewidgetbtn::updateStyleSheet(double s)
{
    kitApplyStyleSheet(this, QStringLiteral("zqclienthidewidgetbtn{background: qlineargradient(x1: 1, y1: 0,x2: 0, y2: 0,"
                                            "stop: 0 %1,stop: 0.67 %2,stop: 1 %3);}")
                                 .arg(ColorManager::getColorName(ColorManager::CN_HIDEWIDGETBTN_BAR_BACKGROUND_1),
                                      ColorManager::getColorName(ColorManager::CN_HIDEWIDGETBTN_BAR_BACKGROUND_2),
                                      ColorManager::getColorName(ColorManager::CN_HIDEWIDGETBTN_BAR_BACKGROUND_3)));
    updateButtonStyleSheet(s);
}

void zqclienthidewidgetbtn::updateButtonStyleSheet(double s)
{
    kitApplyStyleSheet(m_arrow, QStringLiteral("zqclienttoolbutton{background: qlineargradient(x1: 1, y1: 0,x2: 0, y2: 0,"
                                               "stop: 0 %1,stop: 0.49 %2,stop: 1 %3);}")
                                        .arg(ColorManager::getColorName(ColorManager::CN_HIDEWIDGETBTN_BTN_BACKGROUND_1),
                                             ColorManager::getColorName(ColorManager::CN_HIDEWIDGETBTN_BTN_BACKGROUND_2),
                                             ColorManager::getColorName(ColorManager::CN_HIDEWIDGETBTN_BTN_BACKGROUND_3)) +
                                    QStringLiteral("zqclienttoolbutton{border-top-right-radius: %1px;border-bottom-right-"
                                                   "radius: %1px;}")
                                        .arg(5 * s));
}
