#include "zqclientpasswordlineedit.h"

#include "zqclienticonpushbtn.h"
#include "zqthemepath.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegExp>

zqclientpasswordlineedit::zqclientpasswordlineedit(QWidget *parent)
    : zqclientbaselineedit(parent)
{
    m_eye = new zqclienticonpushbtn(this);
    m_eye->setIcon(getPngPath(QStringLiteral("login/Invisible")));
    m_eye->setBackgroundColor(QColor(0, 0, 0, 0));
    m_eye->setCursor(Qt::PointingHandCursor);
    m_eye->setFocusPolicy(Qt::NoFocus);
    m_eye->setVisible(true);
    setEchoMode(QLineEdit::Password);
    m_layout = new QHBoxLayout(this);
    m_layout->addStretch();
    m_layout->addWidget(m_eye);
    m_layout->setAlignment(Qt::AlignRight);
    m_layout->setContentsMargins(0, 0, 4, 0);
    QMargins margins = baseTextMargins();
    margins.setRight(qRound(m_eye->baseWidth() + 2 + 4));
    setTextMargins(margins);
    connect(m_eye, &QPushButton::clicked, this, &zqclientpasswordlineedit::ShowPassword);
    connect(this, &QLineEdit::textChanged, this, &zqclientpasswordlineedit::filterInput);
}

void zqclientpasswordlineedit::setMaxLength(int length)
{
    m_maxLength = length;
    setMaxByteLength(length);
}

void zqclientpasswordlineedit::setLengthLimitEnabled(bool on)
{
    m_limitEnabled = on;
    setByteLimitEnabled(on);
}

void zqclientpasswordlineedit::setEchoMode(QLineEdit::EchoMode mode)
{
    m_eye->setIcon(getPngPath(mode == QLineEdit::Password ? QStringLiteral("login/Invisible") : QStringLiteral("login/Visible")));
    QLineEdit::setEchoMode(mode);
}

void zqclientpasswordlineedit::ShowPassword()
{
    if (echoMode() == QLineEdit::Password)
        setEchoMode(QLineEdit::Normal);
    else if (echoMode() == QLineEdit::Normal)
        setEchoMode(QLineEdit::Password);
}

void zqclientpasswordlineedit::setEyeVisible(bool visible) { m_eye->setVisible(visible); }
bool zqclientpasswordlineedit::isEyeVisible() const { return m_eye->testAttribute(Qt::WA_WState_Visible); }

void zqclientpasswordlineedit::setPassword(const QString &password)
{
    setText(m_limitEnabled ? password.left(m_maxLength) : password);
}

bool zqclientpasswordlineedit::patternAccepts(const QString &text) const
{
    return m_pattern.isEmpty() || QRegExp(m_pattern, Qt::CaseSensitive, QRegExp::RegExp).exactMatch(text);
}

// Takes out exactly the characters the pattern refuses and those beyond the limit, wherever they were
// typed, and reports the field's text once.
void zqclientpasswordlineedit::filterInput(const QString &text)
{
    if (m_filtering)
        return;
    QString kept;
    int cursor = cursorPosition();
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!m_pattern.isEmpty() && !patternAccepts(QString(c))) {
            if (i < cursorPosition())
                --cursor;
            continue;
        }
        kept += c;
    }
    if (m_limitEnabled && kept.size() > m_maxLength)
        kept.truncate(m_maxLength);
    // A pattern about the whole text (a length, an order) may still refuse it: give up the end.
    while (!kept.isEmpty() && !patternAccepts(kept))
        kept.chop(1);
    if (kept != text) {
        m_filtering = true;
        setText(kept);
        setCursorPosition(qBound(0, cursor, kept.size()));
        m_filtering = false;
    }
    emit pwdChanged(QLineEdit::text());
}

void zqclientpasswordlineedit::keyPressEvent(QKeyEvent *event)
{
    if (m_copyAllowed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut))
        return;
    switch (event->key()) {
    case Qt::Key_Home:
        setCursorPosition(0);
        return;
    case Qt::Key_End:
        setCursorPosition(text().size());
        return;
    case Qt::Key_Left:
        setCursorPosition(cursorPosition() - 1);
        return;
    case Qt::Key_Right:
        setCursorPosition(cursorPosition() + 1);
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void zqclientpasswordlineedit::setScale(double s)
{
    zqclientbaselineedit::setScale(s);
    m_layout->setContentsMargins(0, 0, qRound(4 * s), 0);
    m_eye->setScale(s);
}
