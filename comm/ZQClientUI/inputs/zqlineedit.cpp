#include "zqlineedit.h"

#include "zqthemepath.h"

#include <QAction>

zqlineedit::zqlineedit(QWidget *parent)
    : zqbaselineedit(parent)
{
    m_eyeIcon = QStringLiteral("login/Invisible");
    m_eye = new QAction(QIcon(getPngPath(m_eyeIcon)), QString(), this);
    addAction(m_eye, QLineEdit::TrailingPosition);
    setEchoMode(QLineEdit::Password);
    connect(m_eye, &QAction::triggered, this, &zqlineedit::ShowpassWord);
    connect(this, &QLineEdit::textChanged, this, &zqlineedit::pwdChanged);
}

void zqlineedit::ShowpassWord()
{
    if (echoMode() == QLineEdit::Password) {
        m_eyeIcon = QStringLiteral("login/Visible");
        m_eye->setIcon(QIcon(getPngPath(m_eyeIcon)));
        setEchoMode(QLineEdit::Normal);
    } else if (echoMode() == QLineEdit::Normal) {
        m_eyeIcon = QStringLiteral("login/Invisible");
        m_eye->setIcon(QIcon(getPngPath(m_eyeIcon)));
        setEchoMode(QLineEdit::Password);
    }
}
