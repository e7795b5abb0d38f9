#include "widget_superuser_register.h"

#include "colormanager.h"
#include "widget_cipherstrength.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbaselabel.h"
#include "zqclientconfig.h"
#include "zqclienticonpushbtn.h"
#include "zqclientpasswordlineedit.h"
#include "zqclientstackedwidget.h"
#include "zqcredentials.h"
#include "zqlanguagetable.h"
#include "zqloginforms.h"
#include "zqpasswordreset.h"
#include "zquserpwdtable.h"
#include "zqxpcombobox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
const int kDovrelMaxHeight = 530;
const int kPageMargin = 30;
const int kRowSpacing = 12;
const int kStrengthLabelHeight = 20;

const int kTitleText = 858;
const int kInfoText = 878;
const int kPasswordText = 174;
const int kStrengthText = 866;
const int kConfirmText = 837;
const int kDovrelHintText = 2613;
const int kAutoLoginText = 879;
const int kNextText = 959;
const int kQuestionsTitleText = 859;
const int kQuestionsInfoText = 880;
const int kQuestionText = 863;
const int kAnswerText = 864;
const int kPreviousText = 958;
const int kFinishText = 861;
const int kTooShortText = 1212;
const int kTooLongText = 5400;
const int kMismatchText = 852;
const int kFirstAnswerMissingText = 1691;
const int kAnswersMissingText = 881;
const int kQuestionsNotSavedText = 5422;

bool isDovrel() { return zqClientConfig::instance()->isCustomer(CUSTOMER_DOVREL); }
} // namespace

Widget_SuperUser_register::Widget_SuperUser_register(QWidget *parent)
    : Widget_DialogBase(parent)
{
    setBaseSize(kBaseWidth, kBaseHeight);
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    stackedWidget = new zqclientstackedwidget(this);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    stackedWidget->addWidget(buildPasswordPage());
    stackedWidget->addWidget(buildQuestionPage());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stackedWidget);
    stackedWidget->setCurrentIndex(0);

    // The two lists never share an id, so the two questions always differ.
    for (int id = 0; id < zquserpwdtable::kQuestionCount; ++id) {
        zqxpcombobox *box = id < zqpasswordreset::kQuestionsPerList ? m_pComQ1 : m_pComQ2;
        box->addItem(zqpasswordreset::questionText(id), id);
    }
    m_pComQ1->setCurrentIndex(0);
    m_pComQ2->setCurrentIndex(0);

    m_pLabPwdInfo->setVisible(isDovrel());
    if (isDovrel()) {
        for (zqxpcombobox *box : {m_pComQ1, m_pComQ2}) {
            if (QLineEdit *edit = box->lineEdit())
                edit->installEventFilter(this);
        }
        setMaximumHeight(kDovrelMaxHeight);
    }

    setTabOrder(m_pEdtPwd, m_pEdtPwdConfirm);
    setTabOrder(m_pEdtPwdConfirm, m_pChkLoginLater);
    setTabOrder(m_pChkLoginLater, m_pBtnNext);
    setTabOrder(m_pBtnNext, m_pComQ1);
    setTabOrder(m_pComQ1, m_pEdtAnswer1);
    setTabOrder(m_pEdtAnswer1, m_pComQ2);
    setTabOrder(m_pComQ2, m_pEdtAnswer2);
    setTabOrder(m_pEdtAnswer2, m_pBtnFinish);

    connect(m_pEdtPwd, &zqclientpasswordlineedit::pwdChanged, widget, &Widget_CipherStrength::onPasswordEditTextChange);
    connect(m_pBtnNext, &QPushButton::clicked, this, &Widget_SuperUser_register::onBtnNextClicked);
    connect(m_pBtnFinish, &QPushButton::clicked, this, &Widget_SuperUser_register::onBtnFinishClicked);
    connect(m_pBtnPrevious, &QPushButton::clicked, this, &Widget_SuperUser_register::onBtnPrevClicked);
}

QWidget *Widget_SuperUser_register::buildPasswordPage()
{
    auto *page = new zqclientbasewidget;
    page->setObjectName(QStringLiteral("page"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(kRowSpacing);
    auto *title = zqLoginForms::titleLabel(kTitleText, page);
    title->setObjectName(QStringLiteral("m_pLabTitle"));
    auto *info = zqLoginForms::infoLabel(kInfoText, page);
    info->setObjectName(QStringLiteral("m_pLabInfo"));
    column->addWidget(title);
    column->addWidget(info);

    m_pEdtPwd = new zqclientpasswordlineedit(page);
    m_pEdtPwd->setObjectName(QStringLiteral("m_pEdtPwd"));
    m_pEdtPwd->setMaxLength(zqLoginForms::kMaxPasswordLength);
    m_pEdtPwdConfirm = new zqclientpasswordlineedit(page);
    m_pEdtPwdConfirm->setObjectName(QStringLiteral("m_pEdtPwdConfirm"));
    m_pEdtPwdConfirm->setMaxLength(zqLoginForms::kMaxPasswordLength);
    widget = new Widget_CipherStrength(page);
    widget->setObjectName(QStringLiteral("widget"));
    auto *strengthLabel = zqLoginForms::fieldLabel(kStrengthText, page);
    strengthLabel->setObjectName(QStringLiteral("m_pLabPwdStr"));
    strengthLabel->setBaseHeight(kStrengthLabelHeight);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(kRowSpacing);
    grid->setVerticalSpacing(kRowSpacing);
    zqLoginForms::addRow(grid, 0, zqLoginForms::fieldLabel(kPasswordText, page), m_pEdtPwd);
    grid->addWidget(strengthLabel, 1, 0);
    grid->addWidget(widget, 1, 1);
    zqLoginForms::addRow(grid, 2, zqLoginForms::fieldLabel(kConfirmText, page), m_pEdtPwdConfirm);
    column->addLayout(grid);

    m_pLabPwdInfo = zqLoginForms::infoLabel(kDovrelHintText, page);
    m_pLabPwdInfo->setObjectName(QStringLiteral("m_pLabPwdInfo"));
    column->addWidget(m_pLabPwdInfo);
    m_pChkLoginLater = new zqclientbasecheckbox(getLangText(kAutoLoginText), page);
    m_pChkLoginLater->setObjectName(QStringLiteral("m_pChkLoginLater"));
    column->addWidget(m_pChkLoginLater);
    m_pLabSta1 = zqLoginForms::statusLabel(page);
    m_pLabSta1->setObjectName(QStringLiteral("m_pLabSta1"));
    column->addWidget(m_pLabSta1);
    column->addStretch(1);
    m_pBtnNext = zqLoginForms::button(kNextText, QStringLiteral("m_pBtnNext"), page);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pBtnNext);
    column->addLayout(buttons);
    return page;
}

QWidget *Widget_SuperUser_register::buildQuestionPage()
{
    auto *page = new zqclientbasewidget;
    page->setObjectName(QStringLiteral("page_2"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(kRowSpacing);
    auto *title = zqLoginForms::titleLabel(kQuestionsTitleText, page);
    title->setObjectName(QStringLiteral("m_pLabTitle2"));
    auto *info = zqLoginForms::infoLabel(kQuestionsInfoText, page);
    info->setObjectName(QStringLiteral("m_pLabInfo2"));
    column->addWidget(title);
    column->addWidget(info);

    m_pComQ1 = new zqxpcombobox(page);
    m_pComQ1->setObjectName(QStringLiteral("m_pComQ1"));
    m_pComQ2 = new zqxpcombobox(page);
    m_pComQ2->setObjectName(QStringLiteral("m_pComQ2"));
    m_pEdtAnswer1 = new zqclientbaselineedit(page);
    m_pEdtAnswer1->setObjectName(QStringLiteral("m_pEdtAnswer1"));
    m_pEdtAnswer2 = new zqclientbaselineedit(page);
    m_pEdtAnswer2->setObjectName(QStringLiteral("m_pEdtAnswer2"));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(kRowSpacing);
    grid->setVerticalSpacing(kRowSpacing);
    zqLoginForms::addRow(grid, 0, zqLoginForms::fieldLabel(kQuestionText, page, QStringLiteral(" 1")), m_pComQ1);
    zqLoginForms::addRow(grid, 1, zqLoginForms::fieldLabel(kAnswerText, page), m_pEdtAnswer1);
    zqLoginForms::addRow(grid, 2, zqLoginForms::fieldLabel(kQuestionText, page, QStringLiteral(" 2")), m_pComQ2);
    zqLoginForms::addRow(grid, 3, zqLoginForms::fieldLabel(kAnswerText, page), m_pEdtAnswer2);
    column->addLayout(grid);

    m_pLabSta2 = zqLoginForms::statusLabel(page);
    m_pLabSta2->setObjectName(QStringLiteral("m_pLabSta2"));
    column->addWidget(m_pLabSta2);
    column->addStretch(1);
    m_pBtnPrevious = zqLoginForms::button(kPreviousText, QStringLiteral("m_pBtnPrevious"), page);
    m_pBtnFinish = zqLoginForms::button(kFinishText, QStringLiteral("m_pBtnFinish"), page);
    const double width = qMax(m_pBtnPrevious->baseWidth(), m_pBtnFinish->baseWidth());
    m_pBtnPrevious->setBaseWidth(width);
    m_pBtnFinish->setBaseWidth(width);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pBtnPrevious);
    buttons->addWidget(m_pBtnFinish);
    column->addLayout(buttons);
    return page;
}

bool Widget_SuperUser_register::isAutoLogin() const { return m_pChkLoginLater->isChecked(); }

bool Widget_SuperUser_register::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        for (zqxpcombobox *box : {m_pComQ1, m_pComQ2}) {
            if (watched == box->lineEdit())
                box->showPopup();
        }
    }
    return Widget_DialogBase::eventFilter(watched, event);
}

void Widget_SuperUser_register::onBtnNextClicked()
{
    const QString password = m_pEdtPwd->text().trimmed();
    const QString confirm = m_pEdtPwdConfirm->text().trimmed();
    switch (zqpasswordreset::checkNewPassword(password, confirm)) {
    case zqpasswordreset::TooShort:
        zqLoginForms::popup(kTooShortText);
        return;
    case zqpasswordreset::TooLong:
        zqLoginForms::popup(kTooLongText);
        return;
    case zqpasswordreset::Ok:
        break;
    default:
        m_pLabSta1->setText(getLangText(kMismatchText));
        return;
    }
    const QString encoded = zqCredentials::hashSecret(password);
    if (encoded.isEmpty()) {
        zqLoginForms::popup(kTooLongText);
        return;
    }
    m_encodedPassword = encoded;
    m_password = password;
    m_pwdLength = password.size();
    m_pLabSta1->setText(QString());
    stackedWidget->setCurrentIndex(1);
}

void Widget_SuperUser_register::onBtnPrevClicked() { stackedWidget->setCurrentIndex(0); }

void Widget_SuperUser_register::onBtnFinishClicked()
{
    const QString first = m_pEdtAnswer1->text();
    const QString second = m_pEdtAnswer2->text();
    if (first.isEmpty()) {
        zqLoginForms::popup(kFirstAnswerMissingText);
        return;
    }
    if (!zqCredentials::fitsStoredField(first) || !zqCredentials::fitsStoredField(second)) {
        m_pLabSta2->setText(getLangText(kAnswersMissingText));
        return;
    }
    const zqpasswordreset::Result saved = zqpasswordreset::saveQuestions(
        m_pComQ1->currentData().toInt(), first, m_pComQ2->currentData().toInt(), second);
    if (saved == zqpasswordreset::EmptyAnswer) {
        m_pLabSta2->setText(getLangText(kAnswersMissingText));
        return;
    }
    // Without stored answers the password could never be reset: the registration does not end then.
    if (saved != zqpasswordreset::Ok) {
        m_pLabSta2->setText(getLangText(kQuestionsNotSavedText));
        return;
    }
    emit doneRequest(1, nullptr);
}
