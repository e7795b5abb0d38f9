#include "zqclientbaselineedit.h"

#include "colormanager.h"
#include "ifontconfig.h"
#include "zqbytelengthvalidator.h"
#include "zqkitcommon.h"

#include <QStyle>

zqclientbaselineedit::zqclientbaselineedit(QWidget *parent)
    : QLineEdit(parent)
{
    setBaseSize(150, 32);
    m_baseFont = IFontConfig::getInstance()->getDefaultFont();
    m_colors = QStringList{ColorManager::getColorName(ColorManager::CN_INPUTWIDGET_BORDER),
                           ColorManager::getColorName(ColorManager::CN_INPUTWIDGET_BORDER_HOVER),
                           ColorManager::getColorName(ColorManager::CN_INPUT_BACKGROUND),
                           ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT)};
    m_validator = new zqbytelengthvalidator(this);
    QLineEdit::setTextMargins(m_baseMargins);
    setValidator(m_validator);
    setFont(m_baseFont);
}

void zqclientbaselineedit::setMaxByteLength(int bytes) { m_validator->setMaxByteLength(bytes); }
void zqclientbaselineedit::setByteLimitEnabled(bool on) { m_validator->setLimitEnabled(on); }

void zqclientbaselineedit::setTextMargins(const QMargins &margins)
{
    m_baseMargins = margins;
    QLineEdit::setTextMargins(qRound(margins.left() * m_scale), qRound(margins.top() * m_scale),
                              qRound(margins.right() * m_scale), qRound(margins.bottom() * m_scale));
}

void zqclientbaselineedit::setTextMargins(int left, int top, int right, int bottom)
{
    setTextMargins(QMargins(left, top, right, bottom));
}

void zqclientbaselineedit::setBorderColors(const QColor &border, const QColor &hoverFocusBorder, const QColor &background)
{
    m_colors[0] = border.name(QColor::HexArgb);
    m_colors[1] = hoverFocusBorder.name(QColor::HexArgb);
    m_colors[2] = background.name(QColor::HexArgb);
}

void zqclientbaselineedit::setBorder(double width, double radius)
{
    m_metrics[0] = width;
    m_metrics[1] = radius;
}

QString zqclientbaselineedit::text() const { return QLineEdit::text().trimmed(); }

QSize zqclientbaselineedit::sizeHint() const { return QSize(int(baseWidth() * m_scale), int(baseHeight() * m_scale)); }

void zqclientbaselineedit::updateStyleSheet(double s)
{
    const QString sheet =
        QStringLiteral("QLineEdit{border:%1px solid %3;border-radius:%2px;background:%4;}QLineEdit:hover,QLineEdit:"
                       "focus{border:%1px solid %5;}")
            .arg(m_metrics[0] * s)
            .arg(m_metrics[1] * s)
            .arg(m_colors[0], m_colors[2], m_colors[1]) +
        QStringLiteral("QLineEdit:enabled,QLineEdit[placeholderText]{color:%1;}").arg(m_colors[3]) +
        QStringLiteral("QLineEdit:disabled{color:%1;}").arg(ColorManager::getColorName(ColorManager::CN_GLOBAL_TEXT_DISABLE));
    kitApplyStyleSheet(this, sheet);
}

void zqclientbaselineedit::setScale(double s)
{
    m_scale = s;
    if (!kitIsZero(baseWidth()))
        setMinimumWidth(int(baseWidth() * s));
    if (!kitIsZero(baseHeight()))
        setFixedHeight(int(baseHeight() * s));
    QFont f = m_baseFont;
    f.setPixelSize(int(m_baseFont.pixelSize() * s));
    setFont(f);
    QLineEdit::setTextMargins(qRound(m_baseMargins.left() * s), qRound(m_baseMargins.top() * s),
                              qRound(m_baseMargins.right() * s), qRound(m_baseMargins.bottom() * s));
    updateStyleSheet(s);
}

void zqclientbaselineedit::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    if (m_firstShow) {
        m_firstShow = false;
        QMetaObject::invokeMethod(
            this, [this] { style()->polish(this); }, Qt::QueuedConnection);
    }
}
