#include "zqclientbaseradiobtn.h"

#include "colormanager.h"
#include "ifontconfig.h"
#include "zqkitbuttonpaint.h"
#include "zqkitcommon.h"
#include "zqthemepath.h"

#include <QStyleOptionButton>

zqclientbaseradiobtn::zqclientbaseradiobtn(QWidget *parent)
    : QRadioButton(parent)
{
    setBaseHeight(20);
    m_baseFont = IFontConfig::getInstance()->getDefaultFont();
    m_textColor = ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT);
    m_uncheckedImage = getSvgPath(QStringLiteral("playback/Radio_unselected"));
    m_checkedImage = getSvgPath(QStringLiteral("playback/Radio_selected"));
}

void zqclientbaseradiobtn::setIndicatorImages(const QString &unchecked, const QString &checked, int side)
{
    if (!unchecked.isEmpty())
        m_uncheckedImage = unchecked;
    if (!checked.isEmpty())
        m_checkedImage = checked;
    if (side > 0)
        m_indicatorSide = side;
    if (m_indicatorSide > baseHeight())
        setBaseHeight(m_indicatorSide);
}

void zqclientbaseradiobtn::updateStyleSheet(double s)
{
    QString sheet = QStringLiteral("QRadioButton::indicator{image: url(%1);}QRadioButton::indicator:checked{image: "
                                   "url(%2);}")
                        .arg(m_uncheckedImage, m_checkedImage);
    sheet += QStringLiteral("QRadioButton::indicator {width: %1px;height: %1px;}").arg(s * m_indicatorSide);
    sheet += QStringLiteral("QRadioButton{spacing: %1px}").arg(s * 6);
    sheet += QStringLiteral("QRadioButton:enabled{color:%1;}").arg(m_textColor);
    kitApplyStyleSheet(this, sheet);
}

void zqclientbaseradiobtn::setScale(double s)
{
    if (!kitIsZero(baseWidth()))
        setFixedWidth(int(baseWidth() * s));
    if (!kitIsZero(baseHeight()))
        setFixedHeight(int(baseHeight() * s));
    QFont f = m_baseFont;
    f.setPixelSize(int(m_baseFont.pixelSize() * s));
    setFont(f);
    updateStyleSheet(s);
}

void zqclientbaseradiobtn::paintEvent(QPaintEvent *event)
{
    if (text().isEmpty()) {
        QRadioButton::paintEvent(event);
        return;
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    kitPaintIndicatorButton(this, option, QStyle::SE_RadioButtonIndicator, QStyle::SE_RadioButtonContents,
                            QStyle::PE_IndicatorRadioButton);
}
