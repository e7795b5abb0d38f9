#include "widget_account_add.h"

#include "colormanager.h"
#include "widget_cipherstrength.h"
#include "zqaccounttablemodel.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselineedit.h"
#include "zqclientconfig.h"
#include "zqclienticonpushbtn.h"
#include "zqclientpasswordlineedit.h"
#include "zqclientswitchbtn.h"
#include "zqcredentials.h"
#include "zqcurrentuser.h"
#include "zqlanguagetable.h"
#include "zqloginforms.h"
#include "zqpasswordreset.h"
#include "zqrightsmodel.h"
#include "zqusertable.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace {
const int kBaseWidth = 520;
const int kBaseHeight = 430;
const int kMargin = 30;
const int kSpacing = 12;
const int kButtonMargin = 20;

const int kTypeText = 834;
const int kNameText = 300;
const int kCurrentPasswordText = 835;
const int kNewPasswordText = 836;
const int kPasswordText = 174;
const int kConfirmText = 837;
const int kChangePasswordText = 2034;
const int kGroupText = 3230;
const int kOkText = 715;
const int kCancelText = 28;
const int kUserText = 688;
const int kAdministratorText = 647;
const int kOperatorText = 734;

const int kTooShortText = 1212;
const int kTooLongText = 5400;
const int kMismatchText = 852;
const int kNameTakenText = 2214;
const int kEmptyNameText = 576;
const int kWrongPasswordText = 851;
const int kNotAllowedText = 5442;

const char *const kNoBlankPattern = "^[^\\s]*$";
const char *const kNamePattern = "^[A-Za-z0-9]+$";

// Customers whose type text, password pattern and name rule differ.
const int kOperatorTextCustomer = CUSTOMER_QUENTA;
const int kNoBlankPasswordCustomer = CUSTOMER_NORVEL;
const int kFreeNameCustomers[] = {CUSTOMER_BRISKO, CUSTOMER_FENNOX};

bool customer(int position) { return zqClientConfig::instance()->isCustomer(position); }
} // namespace

Widget_Account_Add::Widget_Account_Add(const zqaccounttablemodel *accounts, const zquser *record, QWidget *parent)
    : Widget_DialogBase(parent)
    , m_accounts(accounts)
    , m_addMode(record == nullptr)
{
    if (record)
        m_user = *record;
    setBaseSize(kBaseWidth, kBaseHeight);
    setMinimumSize(kBaseWidth, kBaseHeight);
    buildLayout();
    fillGroups();
    setUpMode();
    connect(m_pEdtNewPwd, &zqclientpasswordlineedit::pwdChanged, m_pWidgetCipherStrength,
            &Widget_CipherStrength::onPasswordEditTextChange);
    connect(m_pBtnOk, &QPushButton::clicked, this, &Widget_Account_Add::OnBtnOk);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &Widget_Account_Add::OnBtnCancel);
}

void Widget_Account_Add::buildLayout()
{
    auto label = [this](int textId, const char *name) {
        zqclientbaselabel *made = zqLoginForms::fieldLabel(textId, this);
        made->setObjectName(QLatin1String(name));
        return made;
    };
    auto password = [this](const char *name) {
        auto *edit = new zqclientpasswordlineedit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setMaxLength(zqLoginForms::kMaxPasswordLength);
        edit->setEchoMode(QLineEdit::Password);
        if (customer(kNoBlankPasswordCustomer))
            edit->setRegExp(QLatin1String(kNoBlankPattern));
        return edit;
    };
    m_pLabRoleLeft = label(kTypeText, "m_pLabRoleLeft");
    m_pLabRoleRight = new zqclientbaselabel(this);
    m_pLabRoleRight->setObjectName(QStringLiteral("m_pLabRoleRight"));
    m_pLabUsername = label(kNameText, "m_pLabUsername");
    m_pEdtUserName = new zqclientbaselineedit(this);
    m_pEdtUserName->setObjectName(QStringLiteral("m_pEdtUserName"));
    m_pEdtUserName->setMaxLength(kMaxNameLength);
    if (!customer(kFreeNameCustomers[0]) && !customer(kFreeNameCustomers[1]))
        m_pEdtUserName->setValidator(new QRegExpValidator(QRegExp(QLatin1String(kNamePattern)), m_pEdtUserName));
    m_pLabCurPwd = label(kCurrentPasswordText, "m_pLabCurPwd");
    m_pEdtCurPwd = password("m_pEdtCurPwd");
    m_pLabNewPwd = label(kNewPasswordText, "m_pLabNewPwd");
    m_pEdtNewPwd = password("m_pEdtNewPwd");
    m_pWidgetCipherStrength = new Widget_CipherStrength(this);
    m_pWidgetCipherStrength->setObjectName(QStringLiteral("m_pWidgetCipherStrength"));
    m_pLabConfirm = label(kConfirmText, "m_pLabConfirm");
    m_pEdtConfirm = password("m_pEdtConfirm");
    m_pLabChangePwd = label(kChangePasswordText, "m_pLabChangePwd");
    m_pSwitchChangePwd = new zqclientswitchbtn(this);
    m_pSwitchChangePwd->setObjectName(QStringLiteral("m_pSwitchChangePwd"));
    m_pLabChangePwd->hide();
    m_pSwitchChangePwd->hide();
    m_pLabGroup = label(kGroupText, "m_pLabGroup");
    m_pBoxGroup = new zqclientbasecombobox(this);
    m_pBoxGroup->setObjectName(QStringLiteral("m_pBoxGroup"));
    m_pLabTips = zqLoginForms::statusLabel(this);
    m_pLabTips->setObjectName(QStringLiteral("m_pLabTips"));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(kSpacing);
    grid->setVerticalSpacing(kSpacing);
    zqLoginForms::addRow(grid, 0, m_pLabRoleLeft, m_pLabRoleRight);
    zqLoginForms::addRow(grid, 1, m_pLabUsername, m_pEdtUserName);
    zqLoginForms::addRow(grid, 2, m_pLabCurPwd, m_pEdtCurPwd);
    zqLoginForms::addRow(grid, 3, m_pLabNewPwd, m_pEdtNewPwd);
    grid->addWidget(m_pWidgetCipherStrength, 4, 1);
    zqLoginForms::addRow(grid, 5, m_pLabConfirm, m_pEdtConfirm);
    zqLoginForms::addRow(grid, 7, m_pLabChangePwd, m_pSwitchChangePwd);
    zqLoginForms::addRow(grid, 8, m_pLabGroup, m_pBoxGroup);
    grid->addWidget(m_pLabTips, 9, 0, 1, 2);

    m_pBtnOk = zqLoginForms::button(kOkText, QStringLiteral("m_pBtnOk"), this);
    m_pBtnCancel = zqLoginForms::button(kCancelText, QStringLiteral("m_pBtnCancel"), this);
    m_pBtnOk->adjustWidthToText(kButtonMargin);
    m_pBtnCancel->adjustWidthToText(kButtonMargin);
    const double width = qMax(m_pBtnOk->baseWidth(), m_pBtnCancel->baseWidth());
    m_pBtnOk->setBaseWidth(width);
    m_pBtnCancel->setBaseWidth(width);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pBtnOk);
    buttons->addWidget(m_pBtnCancel);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(kSpacing);
    column->addLayout(grid);
    column->addStretch(1);
    column->addLayout(buttons);
}

void Widget_Account_Add::fillGroups()
{
    const zqrightsmodel *rights = zqCurrentUser::rightsModel();
    if (rights) {
        const QMap<qint64, TNRight *> groups = rights->getRightMap();
        for (auto it = groups.cbegin(); it != groups.cend(); ++it)
            m_pBoxGroup->addItem(it.value()->name, it.key());
    }
    m_pBoxGroup->setCurrentIndex(m_pBoxGroup->count() > 0 ? 0 : -1);
}

bool Widget_Account_Add::isOwnAccount() const
{
    const std::shared_ptr<zquser> cur = zqCurrentUser::user();
    return !m_addMode && cur && cur->id == m_user.id;
}

// Only the administrator moves an account to another group, and never its own.
bool Widget_Account_Add::mayChangeGroup() const
{
    if (m_addMode)
        return mayEdit();
    const std::shared_ptr<zquser> cur = zqCurrentUser::user();
    return cur && cur->type == 0 && !isOwnAccount();
}

bool Widget_Account_Add::mayEdit() const
{
    const std::shared_ptr<zquser> cur = zqCurrentUser::user();
    if (!cur)
        return false;
    if (m_addMode)
        return cur->type != 1;
    if (cur->type == 0)
        return true;
    // An ordinary user reaches only its own account, and only while it may change it.
    return isOwnAccount() && m_user.changePwd;
}

void Widget_Account_Add::setUpMode()
{
    const std::shared_ptr<zquser> cur = zqCurrentUser::user();
    if (m_addMode) {
        m_pLabRoleRight->setText(getLangText(kUserText));
        m_pLabCurPwd->hide();
        m_pEdtCurPwd->hide();
        m_pLabNewPwd->setText(getLangText(kPasswordText));
        m_pSwitchChangePwd->setChecked(true);
    } else {
        m_pBoxGroup->setCurrentIndex(m_pBoxGroup->findData(qint64(m_user.rightId)));
        const bool enabled = m_user.changePwd || (cur && cur->type == 0);
        for (QWidget *widget : {static_cast<QWidget *>(m_pBtnOk), static_cast<QWidget *>(m_pEdtUserName),
                                static_cast<QWidget *>(m_pEdtCurPwd), static_cast<QWidget *>(m_pEdtNewPwd),
                                static_cast<QWidget *>(m_pEdtConfirm)})
            widget->setEnabled(enabled);
        m_pSwitchChangePwd->setChecked(m_user.changePwd);
        m_pEdtUserName->setText(m_user.name);
        if (!mayChangeGroup()) {
            m_pBoxGroup->setEnabled(false);
            m_pSwitchChangePwd->setEnabledStyle(false);
        }
        // The stored password is a hash: the fields start empty for every account.
        if (m_user.type != 0) {
            m_pLabRoleRight->setText(getLangText(kUserText));
        } else {
            m_pLabRoleRight->setText(getLangText(kAdministratorText));
            m_pEdtUserName->setEnabled(false);
        }
        if (!isOwnAccount()) {
            m_pLabCurPwd->hide();
            m_pEdtCurPwd->hide();
        }
    }
    if (customer(kOperatorTextCustomer))
        m_pLabRoleRight->setText(getLangText(kOperatorText));
}

// The text of the first failed check, 0 when every check passed.
int Widget_Account_Add::checkFields() const
{
    if (!mayEdit())
        return kNotAllowedText;
    const QString name = m_pEdtUserName->text();
    const QString newPassword = m_pEdtNewPwd->text().trimmed();
    const QString confirm = m_pEdtConfirm->text().trimmed();
    // A modified account keeps its password when both fields stay empty.
    if (m_addMode || !newPassword.isEmpty() || !confirm.isEmpty()) {
        switch (zqpasswordreset::checkNewPassword(newPassword, confirm)) {
        case zqpasswordreset::TooShort:
            return kTooShortText;
        case zqpasswordreset::TooLong:
            return kTooLongText;
        case zqpasswordreset::Mismatch:
            return kMismatchText;
        default:
            break;
        }
    }
    if (name != m_user.name && m_accounts && m_accounts->userNameExists(name))
        return kNameTakenText;
    if (name.isEmpty())
        return kEmptyNameText;
    // The visible list of an ordinary user holds only itself: the table knows every name.
    if (name != m_user.name) {
        const std::unique_ptr<zquser> holder = zqusertable().queryUserByName(name);
        if (holder && holder->id != m_user.id)
            return kNameTakenText;
    }
    if (m_pEdtCurPwd->isVisibleTo(this)
        && !zqCredentials::verifySecret(m_pEdtCurPwd->text().trimmed(), m_user.password))
        return kWrongPasswordText;
    return 0;
}

void Widget_Account_Add::OnBtnOk()
{
    const int failure = checkFields();
    if (failure != 0) {
        m_pLabTips->setText(getLangText(failure));
        return;
    }
    m_pLabTips->setText(QString());
    if (m_user.type != 0)
        m_user.name = m_pEdtUserName->text();
    const QString newPassword = m_pEdtNewPwd->text().trimmed();
    if (!newPassword.isEmpty()) {
        m_user.password = zqCredentials::hashSecret(newPassword);
        m_user.pwdLength = newPassword.size();
    }
    if (mayChangeGroup() && m_pBoxGroup->currentIndex() >= 0)
        m_user.rightId = m_pBoxGroup->currentData().toULongLong();
    m_user.changePwd = m_pSwitchChangePwd->isChecked();
    emit doneRequest(1, nullptr);
}

void Widget_Account_Add::OnBtnCancel() { emit doneRequest(-1, nullptr); }
