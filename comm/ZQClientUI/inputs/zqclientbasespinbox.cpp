#include "zqclientbasespinbox.h"

#include "ifontconfig.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

zqclientbasespinbox::zqclientbasespinbox(QWidget *parent)
    : QSpinBox(parent)
{
    setBaseSize(0, 24);
    m_baseFont = IFontConfig::getInstance()->getDefaultFont();
    m_style = kitDefaultSpinStyle();
    lineEdit()->setValidator(nullptr);
    connect(this, &QSpinBox::textChanged, this, &zqclientbasespinbox::valueChangedSlot);
    connect(lineEdit(), &QLineEdit::textChanged, this, &zqclientbasespinbox::onTextChanged);
}

bool zqclientbasespinbox::couldBecomeValid(const QString &t) const
{
    if (t.isEmpty() || t == QLatin1String("-"))
        return true;
    bool ok = false;
    const int n = t.toInt(&ok, 10);
    if (!ok || (n >= minimum() && n <= maximum()))
        return false;
    if (t.startsWith(QLatin1Char('-')) && minimum() < 0) {
        const QString rest = t.mid(1);
        bool restOk = false;
        rest.toInt(&restOk, 10);
        if (rest.isEmpty() || !restOk || rest.length() < QString::number(qAbs(qint64(minimum()))).length())
            return true;
    }
    if (n < minimum())
        return t.length() <= QString::number(minimum()).length();
    if (n <= maximum())
        return false;
    return t.length() < QString::number(maximum()).length();
}

QValidator::State zqclientbasespinbox::validate(QString &input, int &) const
{
    if (input.isEmpty() || input == QLatin1String("-"))
        return QValidator::Intermediate;
    bool ok = false;
    const int n = input.toInt(&ok, 10);
    if (!ok)
        return QValidator::Invalid;
    if (n >= minimum() && n <= maximum())
        return QValidator::Acceptable;
    return couldBecomeValid(input) ? QValidator::Intermediate : QValidator::Invalid;
}

// Qt finishes an entry that is not acceptable (on Return or focus loss) with fixup; the nearer bound
// replaces the entry there, where Qt would otherwise put back the old value.
void zqclientbasespinbox::fixup(QString &input) const
{
    bool ok = false;
    const int n = input.toInt(&ok, 10);
    if (!ok || n < minimum())
        input = QString::number(minimum());
    else if (n > maximum())
        input = QString::number(maximum());
}

void zqclientbasespinbox::correctRange()
{
    if (m_busy)
        return;
    bool ok = false;
    const int n = text().toInt(&ok, 10);
    m_busy = true;
    if (!ok || n < minimum())
        setValue(minimum());
    else if (n > maximum())
        setValue(maximum());
    m_busy = false;
}

void zqclientbasespinbox::onTextChanged(const QString &text)
{
    if (!m_busy && !couldBecomeValid(text))
        correctRange();
}

void zqclientbasespinbox::keyPressEvent(QKeyEvent *event)
{
    QSpinBox::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        QTimer::singleShot(kCorrectionDelayMs, this, &zqclientbasespinbox::correctRange);
}

void zqclientbasespinbox::focusOutEvent(QFocusEvent *event)
{
    correctRange();
    QSpinBox::focusOutEvent(event);
}

void zqclientbasespinbox::valueChangedSlot(const QString &text)
{
    const int w = QFontMetrics(m_baseFont).horizontalAdvance(text);
    m_textWidth = int(2 * m_style.borderWidth + m_baseMargins.left() + m_baseMargins.right() + 10 + w);
    if (buttonSymbols() != QAbstractSpinBox::NoButtons)
        m_textWidth += 20;
    if (kitIsZero(baseWidth()))
        setFixedWidth(int(m_textWidth * m_scale));
}

void zqclientbasespinbox::updateStyleSheet(double s) { kitApplyStyleSheet(this, kitSpinStyleSheet(QStringLiteral("QSpinBox"), m_style, s)); }

void zqclientbasespinbox::setScale(double s)
{
    m_scale = s;
    setFixedWidth(int((kitIsZero(baseWidth()) ? m_textWidth : baseWidth()) * s));
    if (!kitIsZero(baseHeight()))
        setFixedHeight(int(baseHeight() * s));
    QFont f = m_baseFont;
    f.setPixelSize(int(m_baseFont.pixelSize() * s));
    setFont(f);
    lineEdit()->setTextMargins(qRound(m_baseMargins.left() * s), qRound(m_baseMargins.top() * s),
                               qRound(m_baseMargins.right() * s), qRound(m_baseMargins.bottom() * s));
    updateStyleSheet(s);
}
