#include "zqclientbasecheckbox.h"

#include "colormanager.h"
#include "ifontconfig.h"
#include "zqkitbuttonpaint.h"
#include "zqkitcommon.h"
#include "zqthemepath.h"

#include <QStyleOptionButton>

zqclientbasecheckbox::zqclientbasecheckbox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent)
{
    init();
}

zqclientbasecheckbox::zqclientbasecheckbox(QWidget *parent)
    : QCheckBox(parent)
{
    init();
}

void zqclientbasecheckbox::init()
{
    setBaseHeight(20);
    m_baseFont = IFontConfig::getInstance()->getDefaultFont();
    m_textColor = ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT);
    m_images = QStringList{QStringLiteral("playback/Checkbox_unselected"),
                           QStringLiteral("playback/Checkbox_selected"),
                           QStringLiteral("playback/Checkbox_partialselected"),
                           QStringLiteral("playback/Checkbox_unselected_disabled"),
                           QStringLiteral("playback/Checkbox_selected_disabled"),
                           QStringLiteral("playback/Checkbox_partialselected_disabled")};
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
}

void zqclientbasecheckbox::setIndicatorImages(const QStringList &names)
{
    if (names.size() == m_images.size())
        m_images = names;
}

void zqclientbasecheckbox::updateStyleSheet(double s)
{
    QString sheet = QStringLiteral("QCheckBox::indicator{image: url(%1);}QCheckBox::indicator:checked{image: "
                                   "url(%2);}QCheckBox::indicator:indeterminate{image: url(%3);}QCheckBox::"
                                   "indicator:disabled{image: url(%4);}QCheckBox::indicator:checked:disabled{image: "
                                   "url(%5);}QCheckBox::indicator:indeterminate:disabled{image: url(%6);}")
                        .arg(getSvgPath(m_images[0]), getSvgPath(m_images[1]), getSvgPath(m_images[2]),
                             getSvgPath(m_images[3]), getSvgPath(m_images[4]), getSvgPath(m_images[5]));
    sheet += QStringLiteral("QCheckBox::indicator{width:%1px; height:%1px;}").arg(s * m_indicatorSide);
    sheet += QStringLiteral("QCheckBox{spacing: %1px}").arg(s * 6);
    sheet += QStringLiteral("QCheckBox:enabled{color:%1;}").arg(m_textColor);
    kitApplyStyleSheet(this, sheet);
}

void zqclientbasecheckbox::setScale(double s)
{
    if (!kitIsZero(baseWidth()))
        setFixedWidth(int(baseWidth() * s));
    if (!kitIsZero(baseHeight()))
        setFixedHeight(int(baseHeight() * s));
    QFont f = m_baseFont;
    f.setPixelSize(int(m_baseFont.pixelSize() * s));
    setFont(f);
    setIconSize(QSize(qRound(m_iconBaseSize.width() * s), qRound(m_iconBaseSize.height() * s)));
    updateStyleSheet(s);
}

void zqclientbasecheckbox::paintEvent(QPaintEvent *event)
{
    if (text().isEmpty()) {
        QCheckBox::paintEvent(event);
        return;
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    kitPaintIndicatorButton(this, option, QStyle::SE_CheckBoxIndicator, QStyle::SE_CheckBoxContents,
                            QStyle::PE_IndicatorCheckBox);
}
