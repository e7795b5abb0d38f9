#include "zqclientgroupbox.h"

#include "colormanager.h"
#include "ifontconfig.h"
#include "zqkitcommon.h"
#include "zqthemepath.h"

#include <QGridLayout>
#include <QLayout>

zqclientgroupbox::zqclientgroupbox(QWidget *parent)
    : QGroupBox(parent)
{
    m_baseFont = IFontConfig::getInstance()->getDefaultFont();
    m_textColour = ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT);
    m_borderColour = ColorManager::getColorName(ColorManager::CN_GROUPBOX_BORDER);
}

void zqclientgroupbox::setLayoutMargins(const QMargins &margins)
{
    QLayout *l = layout();
    if (!l)
        return;
    LayoutMetrics m;
    if (m_records.contains(l)) {
        m = m_records.value(l);
    } else if (auto *grid = qobject_cast<QGridLayout *>(l)) {
        m.horizontalSpacing = grid->horizontalSpacing();
        m.verticalSpacing = grid->verticalSpacing();
    } else {
        m.spacing = l->spacing();
    }
    m.margins = margins;
    m_records.insert(l, m);
}

void zqclientgroupbox::setLayoutSpacing(int spacing, int verticalSpacing)
{
    kitSetLayoutSpacing(this, m_records, spacing, verticalSpacing);
}

void zqclientgroupbox::updateStyleSheet(double x)
{
    QString sheet = QStringLiteral("QGroupBox{border: %1px solid %2;border-radius:%3px;margin-top:%4px;color: %5;}")
                        .arg(m_borderWidth * x)
                        .arg(m_borderColour)
                        .arg(m_radius * x)
                        .arg(m_titleMargin * x)
                        .arg(m_textColour);
    sheet += QStringLiteral("QGroupBox::title{subcontrol-origin:margin;subcontrol-position:top left;left: %1px;margin-left:%2px; "
                            "margin-right:%2px;spacing: %3px;}")
                 .arg(8 * x)
                 .arg(4 * x)
                 .arg(2 * x);
    sheet += QStringLiteral("QGroupBox::indicator{width: %1px;height: %1px;}").arg(m_indicator * x);
    sheet += QStringLiteral("QGroupBox::indicator:unchecked {image: url(%1);}QGroupBox::indicator:checked{image: url(%2);}"
                            "QGroupBox::indicator:indeterminate{image: url(%3);}QGroupBox::indicator:disabled{image: url(%4);}"
                            "QGroupBox::indicator:checked:disabled{image: url(%5);}QGroupBox::indicator:indeterminate:"
                            "disabled{image: url(%6);}")
                 .arg(getSvgPath(QStringLiteral("playback/Checkbox_unselected")),
                      getSvgPath(QStringLiteral("playback/Checkbox_selected")),
                      getSvgPath(QStringLiteral("playback/Checkbox_partialselected")),
                      getSvgPath(QStringLiteral("playback/Checkbox_unselected_disabled")),
                      getSvgPath(QStringLiteral("playback/Checkbox_selected_disabled")),
                      getSvgPath(QStringLiteral("playback/Checkbox_partialselected_disabled")));
    kitApplyStyleSheet(this, sheet);
}

// Unlike the shared container body this applies every scale, equal or zero, each time.
void zqclientgroupbox::setScale(double s)
{
    QFont f = m_baseFont;
    f.setPixelSize(int(m_baseFont.pixelSize() * s));
    setFont(f);
    // Base sizes, direct kit children and the records of every layout, flow layouts included.
    kitScaleContainer(this, this, m_records, s);
    updateStyleSheet(s);
}
