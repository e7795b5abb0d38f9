#include "widget_account_lock.h"

#include "colormanager.h"
#include "zqclientbaselabel.h"
#include "zqclienticonpushbtn.h"
#include "zqclientpasswordlineedit.h"
#include "zqcredentialverifier.h"
#include "zqcredentials.h"
#include "zqcurrentuser.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqthemepath.h"
#include "zquser.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace {
const IUserCredentialVerifier *g_sessionVerifier = nullptr;
} // namespace

void Widget_Account_Lock::setSessionVerifier(const IUserCredentialVerifier *verifier) { g_sessionVerifier = verifier; }

Widget_Account_Lock::Widget_Account_Lock(QWidget *parent)
    : Widget_DialogBase(parent)
{
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_TITLEBAR_BACKGROUND));
    m_pLabPic = new zqclientbaselabel(this);
    m_pLabPic->setObjectName(QStringLiteral("m_pLabPic"));
    m_pLabPic->setImage(getSvgPath(QStringLiteral("login/Password")));
    label_2 = new zqclientbaselabel(getLangText(kPasswordText), this);
    label_2->setObjectName(QStringLiteral("label_2"));
    m_pEdtPassword = new zqclientpasswordlineedit(this);
    m_pEdtPassword->setObjectName(QStringLiteral("m_pEdtPassword"));
    m_pEdtPassword->setEchoMode(QLineEdit::Password);
    m_pBtnLogin = new zqclienticonpushbtn(getLangText(kUnlockText), this);
    m_pBtnLogin->setObjectName(QStringLiteral("m_pBtnLogin"));
    m_pBtnLogin->adjustWidthToText(kButtonMargin);

    auto *row = new QHBoxLayout(this);
    row->addStretch();
    row->addWidget(m_pLabPic);
    row->addWidget(label_2);
    row->addWidget(m_pEdtPassword);
    row->addWidget(m_pBtnLogin);
    row->addStretch();

    connect(m_pBtnLogin, &QPushButton::clicked, this, &Widget_Account_Lock::login);
}

void Widget_Account_Lock::clearPassword() { m_pEdtPassword->setText(QString()); }

void Widget_Account_Lock::hidePasswordInput()
{
    label_2->hide();
    m_pEdtPassword->hide();
    m_pBtnLogin->hide();
}

bool Widget_Account_Lock::passwordMatches(const QString &typed)
{
    // Only the logged-in session's own secret unlocks, and only through its stored hash: an account
    // without a password never unlocks.
    if (g_loginMode == kLocalLoginMode) {
        const std::shared_ptr<zquser> user = zqCurrentUser::user();
        return user && zqCredentials::verifySecret(typed, user->password);
    }
    return g_sessionVerifier && g_sessionVerifier->verifyCurrentUserPassword(typed);
}

void Widget_Account_Lock::login()
{
    if (passwordMatches(m_pEdtPassword->text().trimmed())) {
        emit UnlockApp();
        return;
    }
    QToolTip::showText(m_pEdtPassword->mapToGlobal(QPoint(0, 0)), getLangText(kWrongPasswordText), m_pEdtPassword);
}

void Widget_Account_Lock::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        login();
    event->ignore();
}

void Widget_Account_Lock::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_lastGlobalPos = event->globalPos();
    }
    event->ignore();
}

void Widget_Account_Lock::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        emit moveWindowRequest(event->globalPos() - m_lastGlobalPos);
        m_lastGlobalPos = event->globalPos();
    }
    event->ignore();
}

void Widget_Account_Lock::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    event->ignore();
}
