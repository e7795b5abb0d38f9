#include "zqclientscrollbar.h"

#include "colormanager.h"
#include "zqkitcommon.h"
#include "zqthemepath.h"

zqclientscrollbar::zqclientscrollbar(QWidget *parent)
    : QScrollBar(parent)
{
    m_track = ColorManager::getColorName(ColorManager::CN_QSCROLLBAR_BACKGROUND);
    m_handle = ColorManager::getColorName(ColorManager::CN_QSCROLLBAR_HANDLE_NORMAL);
    m_handlePressed = ColorManager::getColorName(ColorManager::CN_QSCROLLBAR_HANDLE_PRESS);
}

void zqclientscrollbar::setScale(double s) { updateStyleSheet(s); }

void zqclientscrollbar::updateStyleSheet(double x)
{
    QString sheet;
    sheet += QStringLiteral("QScrollBar::vertical{border-radius: %1px;background: %2;min-width: %3px;max-width: "
                            "%3px;margin-top:%4px;margin-bottom:%4px;}")
                 .arg(0.0)
                 .arg(m_track)
                 .arg(16 * x)
                 .arg(0.0);
    sheet += QStringLiteral("QScrollBar::handle:vertical{border-radius: %1px;min-height: %2px;margin-left:  %3px;"
                            "margin-right: %3px;margin-top: %4px;margin-bottom: %4px;}")
                 .arg(4 * x)
                 .arg(20 * x)
                 .arg(4 * x)
                 .arg(16 * x);
    sheet += QStringLiteral("QScrollBar::handle:vertical:enabled{background-color: %1;}QScrollBar::handle:vertical:"
                            "pressed{background-color: %2;}")
                 .arg(m_handle, m_handlePressed);
    sheet += QStringLiteral("QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background: transparent;}");
    sheet += QStringLiteral("QScrollBar::add-line:vertical{height: %3px;border-image: url(%1);background: "
                            "transparent;}QScrollBar::sub-line:vertical{height: %3px;border-image: url(%2);background: "
                            "transparent;}")
                 .arg(getSvgPath(QStringLiteral("common/DownArrow")), getSvgPath(QStringLiteral("common/UpArrow")),
                      QString::number(16 * x, 'g', 6));
    sheet += QStringLiteral("QScrollBar::horizontal{border-radius: %1px;background: %2;min-height: %3px;max-height: "
                            "%3px;margin-left:%4px;margin-right:%4px;}")
                 .arg(0.0)
                 .arg(m_track)
                 .arg(16 * x)
                 .arg(0.0);
    sheet += QStringLiteral("QScrollBar::handle:horizontal{border-radius:%1px;min-width: %2px;margin-top: %3px;"
                            "margin-bottom: %3px;margin-left: %4px;margin-right: %4px;}")
                 .arg(4 * x)
                 .arg(20 * x)
                 .arg(4 * x)
                 .arg(16 * x);
    sheet += QStringLiteral("QScrollBar::handle:horizontal:enabled{background-color: %1;}QScrollBar::handle:"
                            "horizontal:pressed{background-color: %2;}")
                 .arg(m_handle, m_handlePressed);
    sheet += QStringLiteral("QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal{background: transparent;}");
    sheet += QStringLiteral("QScrollBar::add-line:horizontal{width: %3px;border-image: url(%1);background: "
                            "transparent;}QScrollBar::sub-line:horizontal{border-image: url(%2);background: "
                            "transparent;}")
                 .arg(getSvgPath(QStringLiteral("common/RightArrow")), getSvgPath(QStringLiteral("common/LeftArrow")),
                      QString::number(16 * x, 'g', 6));
    kitApplyStyleSheet(this, sheet);
}
