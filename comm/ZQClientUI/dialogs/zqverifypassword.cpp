#include "zqverifypassword.h"

#include "zqclientbaselabel.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqclientpasswordlineedit.h"
#include "zqcredentialverifier.h"
#include "zqcrypto.h"
#include "zqlanguagetable.h"

#include <QCryptographicHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace {
const IUserCredentialVerifier *g_verifier = nullptr;

// Equal texts in a time that does not depend on where they differ.
bool sameSecret(const QString &a, const QString &b)
{
    const QByteArray ha = QCryptographicHash::hash(a.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray hb = QCryptographicHash::hash(b.toUtf8(), QCryptographicHash::Sha256);
    return zqConstantTimeEqual(ha.constData(), hb.constData(), size_t(ha.size())) != 0;
}
} // namespace

void zqverifypassword::setCredentialVerifier(const IUserCredentialVerifier *verifier) { g_verifier = verifier; }

zqverifypassword::zqverifypassword(QWidget *parent, int)
    : Widget_DialogBase(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    column->setSpacing(6);
    column->setContentsMargins(12, 12, 12, 12);
    auto *fieldRow = new QHBoxLayout;
    fieldRow->setObjectName(QStringLiteral("horizontalLayout"));
    m_label = new zqclientbaselabel(getLangText(kEnterText), this);
    m_label->setObjectName(QStringLiteral("m_pLabPassword"));
    m_label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_edit = new zqclientpasswordlineedit(this);
    m_edit->setObjectName(QStringLiteral("m_pLinePassword"));
    m_edit->setEchoMode(QLineEdit::Password);
    fieldRow->addWidget(m_label);
    fieldRow->addWidget(m_edit);
    column->addLayout(fieldRow, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_ok = new zqclienticonpushbtn(getLangText(715), this);
    m_ok->setObjectName(QStringLiteral("m_pBtnOK"));
    m_ok->adjustWidthToText(16);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addStretch();
    column->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &zqverifypassword::onOKClicked);
}

void zqverifypassword::setPassword(const QString &password)
{
    if (!password.isEmpty())
        m_expected = password;
}

void zqverifypassword::setDigitsOnly()
{
    m_edit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$")), m_edit));
    m_edit->setLengthLimitEnabled(true);
    m_edit->setMaxLength(kDigitsMaximum);
    m_edit->setToolTip(getLangText(kTooShortText));
}

bool zqverifypassword::matches(const QString &entry) const
{
    if (!m_expected.isEmpty())
        return sameSecret(entry, m_expected);
    return g_verifier && g_verifier->verifyCurrentUserPassword(entry);
}

void zqverifypassword::onOKClicked()
{
    const QString entry = m_edit->text();
    zqclientmsgpopup *popup = zqclientmsgpopup::getInstance();
    if (entry.isEmpty()) {
        popup->showMessage(getLangText(kEnterText), false, 0, 0, 6);
        return;
    }
    if (entry.size() < kMinimumLength) {
        popup->showMessage(getLangText(kTooShortText), false, 0, 0, 6);
        return;
    }
    if (!matches(entry)) {
        popup->showMessage(getLangText(kWrongText), false, 0, 0, 6);
        return;
    }
    m_expected = entry;
    m_accepted = true;
    emit doneRequest(1, nullptr);
}

void zqverifypassword::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        onOKClicked();
    event->ignore();
}
