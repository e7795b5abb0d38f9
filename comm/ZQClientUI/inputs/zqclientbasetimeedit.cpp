#include "zqclientbasetimeedit.h"

#include "ifontconfig.h"

#include <QLineEdit>

zqclientbasetimeedit::zqclientbasetimeedit(QWidget *parent)
    : QTimeEdit(parent)
{
    setBaseSize(0, 24);
    m_baseFont = IFontConfig::getInstance()->getDefaultFont();
    m_style = kitDefaultSpinStyle();
    setDisplayFormat(QStringLiteral("hh:mm"));
}

void zqclientbasetimeedit::updateStyleSheet(double s) { kitApplyStyleSheet(this, kitSpinStyleSheet(QStringLiteral("QTimeEdit"), m_style, s)); }

void zqclientbasetimeedit::setScale(double s)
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
