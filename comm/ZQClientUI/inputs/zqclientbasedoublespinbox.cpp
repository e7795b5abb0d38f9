#include "zqclientbasedoublespinbox.h"

#include "ifontconfig.h"

#include <QLineEdit>

zqclientbasedoublespinbox::zqclientbasedoublespinbox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    setBaseSize(110, 24);
    m_baseFont = IFontConfig::getInstance()->getDefaultFont();
    m_style = kitDefaultSpinStyle();
}

void zqclientbasedoublespinbox::updateStyleSheet(double s)
{
    kitApplyStyleSheet(this, kitSpinStyleSheet(QStringLiteral("QDoubleSpinBox"), m_style, s));
}

void zqclientbasedoublespinbox::setScale(double s)
{
    if (!kitIsZero(baseWidth()))
        setFixedWidth(int(baseWidth() * s));
    if (!kitIsZero(baseHeight()))
        setFixedHeight(int(baseHeight() * s));
    QFont f = m_baseFont;
    f.setPixelSize(int(m_baseFont.pixelSize() * s));
    setFont(f);
    lineEdit()->setTextMargins(qRound(m_baseMargins.left() * s), qRound(m_baseMargins.top() * s),
                               qRound(m_baseMargins.right() * s), qRound(m_baseMargins.bottom() * s));
    updateStyleSheet(s);
}
