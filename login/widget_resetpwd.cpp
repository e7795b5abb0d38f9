#include "widget_resetpwd.h"

#include "widget_cipherstrength.h"
#include "zqclientbaselabel.h"
#include "zqclienticonpushbtn.h"
#include "zqclientpasswordlineedit.h"
#include "zqclientstackedwidget.h"
#include "zqcredentials.h"
#include "zqlanguagetable.h"
#include "zqloginforms.h"
#include "zqpasswordreset.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
const int kPageMargin = 30;
const int kRowSpacing = 12;
const int kLineHeight = 20;

const int kQuestionsTitleText = 859;
const int kQuestionsInfoText = 862;
const int kQuestionText = 863;
const int kAnswerText = 864;
const int kCancelText = 28;
const int kNextText = 860;
const int kPasswordTitleText = 858;
const int kPasswordInfoText = 865;
const int kPasswordText = 174;
const int kStrengthText = 866;
const int kConfirmText = 837;
const int kFinishText = 861;
const int kWrongAnswersText = 877;
const int kNoQuestionsText = 5420;
const int kTooShortText = 1212;
const int kTooLongText = 5400;
const int kMismatchText = 2351;
const int kSameAsCurrentText = 2773;
const int kNotSavedText = 5421;
} // namespace

Widget_ResetPwd::Widget_ResetPwd(QWidget *parent)
    : Widget_DialogBase(parent)
    , m_reset(new zqpasswordreset)
{
    setBaseSize(kBaseWidth, kBaseHeight);
    setMinimumSize(kBaseWidth, kBaseHeight);
    stackedWidget = new zqclientstackedwidget(this);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    stackedWidget->addWidget(buildQuestionPage());
    stackedWidget->addWidget(buildPasswordPage());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stackedWidget);

    // Ids outside the catalogue show an empty question; the answers are still checked against both rows.
    const QList<int> ids = m_reset->questionIds();
    m_pEdtQ1->setText(zqpasswordreset::questionText(ids.value(0, -1)));
    m_pEdtQ2->setText(zqpasswordreset::questionText(ids.value(1, -1)));
    m_pEdtQ1->setEnabled(false);
    m_pEdtQ2->setEnabled(false);
    if (!m_reset->hasQuestions()) {
        m_Labsta1->setText(getLangText(kNoQuestionsText));
        m_pBtnNext->setEnabled(false);
    }
    stackedWidget->setCurrentIndex(0);

    connect(m_pEdtPwd, &zqclientpasswordlineedit::pwdChanged, m_pStrengthwidget,
            &Widget_CipherStrength::onPasswordEditTextChange);
    connect(m_pBtnNext, &QPushButton::clicked, this, &Widget_ResetPwd::onBtnNextClicked);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &Widget_ResetPwd::onBtnCancelClicked);
    connect(m_pBtnFinish, &QPushButton::clicked, this, &Widget_ResetPwd::onBtnFinishClicked);
}

Widget_ResetPwd::~Widget_ResetPwd() = default;

QWidget *Widget_ResetPwd::buildQuestionPage()
{
    auto *page = new zqclientbasewidget;
    page->setObjectName(QStringLiteral("page"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(kRowSpacing);
    auto *title = zqLoginForms::titleLabel(kQuestionsTitleText, page);
    title->setObjectName(QStringLiteral("m_pLabTitle2"));
    auto *info = zqLoginForms::infoLabel(kQuestionsInfoText, page);
    info->setObjectName(QStringLiteral("m_pLabSecurity"));
    info->setBaseHeight(kLineHeight);
    column->addWidget(title);
    column->addWidget(info);

    m_pEdtQ1 = new zqclientbaselineedit(page);
    m_pEdtQ1->setObjectName(QStringLiteral("m_pEdtQ1"));
    m_pEdtQ1->setByteLimitEnabled(false);
    m_pEdtQ2 = new zqclientbaselineedit(page);
    m_pEdtQ2->setObjectName(QStringLiteral("m_pEdtQ2"));
    m_pEdtQ2->setByteLimitEnabled(false);
    m_pEdtAnswer1 = new zqclientbaselineedit(page);
    m_pEdtAnswer1->setObjectName(QStringLiteral("m_pEdtAnswer1"));
    m_pEdtAnswer2 = new zqclientbaselineedit(page);
    m_pEdtAnswer2->setObjectName(QStringLiteral("m_pEdtAnswer2"));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(kRowSpacing);
    grid->setVerticalSpacing(kRowSpacing);
    zqLoginForms::addRow(grid, 0, zqLoginForms::fieldLabel(kQuestionText, page, QStringLiteral(" 1")), m_pEdtQ1);
    zqLoginForms::addRow(grid, 1, zqLoginForms::fieldLabel(kAnswerText, page), m_pEdtAnswer1);
    zqLoginForms::addRow(grid, 2, zqLoginForms::fieldLabel(kQuestionText, page, QStringLiteral(" 2")), m_pEdtQ2);
    zqLoginForms::addRow(grid, 3, zqLoginForms::fieldLabel(kAnswerText, page), m_pEdtAnswer2);
    column->addLayout(grid);

    m_Labsta1 = zqLoginForms::statusLabel(page);
    m_Labsta1->setObjectName(QStringLiteral("m_Labsta1"));
    column->addWidget(m_Labsta1);
    column->addStretch(1);
    m_pBtnCancel = zqLoginForms::button(kCancelText, QStringLiteral("m_pBtnCancel"), page);
    m_pBtnNext = zqLoginForms::button(kNextText, QStringLiteral("m_pBtnNext"), page);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pBtnCancel);
    buttons->addWidget(m_pBtnNext);
    column->addLayout(buttons);
    return page;
}

QWidget *Widget_ResetPwd::buildPasswordPage()
{
    auto *page = new zqclientbasewidget;
    page->setObjectName(QStringLiteral("page_2"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(kRowSpacing);
    auto *title = zqLoginForms::titleLabel(kPasswordTitleText, page);
    title->setObjectName(QStringLiteral("m_pLabTitle"));
    auto *info = zqLoginForms::infoLabel(kPasswordInfoText, page);
    info->setObjectName(QStringLiteral("m_pLabResetPwd"));
    info->setBaseHeight(kLineHeight);
    column->addWidget(title);
    column->addWidget(info);

    m_pEdtPwd = new zqclientpasswordlineedit(page);
    m_pEdtPwd->setObjectName(QStringLiteral("m_pEdtPwd"));
    m_pEdtPwd->setMaxLength(zqLoginForms::kMaxPasswordLength);
    m_pEdtPwd->setEyeVisible(true);
    m_pEdtPwdConfirm = new zqclientpasswordlineedit(page);
    m_pEdtPwdConfirm->setObjectName(QStringLiteral("m_pEdtPwdConfirm"));
    m_pEdtPwdConfirm->setMaxLength(zqLoginForms::kMaxPasswordLength);
    m_pEdtPwdConfirm->setEyeVisible(true);
    m_pStrengthwidget = new Widget_CipherStrength(page);
    m_pStrengthwidget->setObjectName(QStringLiteral("m_pStrengthwidget"));
    auto *strengthLabel = zqLoginForms::fieldLabel(kStrengthText, page);
    strengthLabel->setObjectName(QStringLiteral("m_pLabPwdStrength"));
    strengthLabel->setBaseHeight(kLineHeight);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(kRowSpacing);
    grid->setVerticalSpacing(kRowSpacing);
    zqLoginForms::addRow(grid, 0, zqLoginForms::fieldLabel(kPasswordText, page), m_pEdtPwd);
    grid->addWidget(strengthLabel, 1, 0);
    grid->addWidget(m_pStrengthwidget, 1, 1);
    zqLoginForms::addRow(grid, 2, zqLoginForms::fieldLabel(kConfirmText, page), m_pEdtPwdConfirm);
    column->addLayout(grid);

    m_Labsta2 = zqLoginForms::statusLabel(page);
    m_Labsta2->setObjectName(QStringLiteral("m_Labsta2"));
    column->addWidget(m_Labsta2);
    column->addStretch(1);
    m_pBtnFinish = zqLoginForms::button(kFinishText, QStringLiteral("m_pBtnFinish"), page);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pBtnFinish);
    column->addLayout(buttons);
    return page;
}

void Widget_ResetPwd::onBtnNextClicked()
{
    switch (m_reset->checkAnswers(m_pEdtAnswer1->text(), m_pEdtAnswer2->text())) {
    case zqpasswordreset::Ok:
        m_Labsta1->setText(QString());
        stackedWidget->setCurrentIndex(1);
        return;
    case zqpasswordreset::NoQuestions:
        m_Labsta1->setText(getLangText(kNoQuestionsText));
        return;
    default:
        // Which answer was wrong is not told.
        m_Labsta1->setText(getLangText(kWrongAnswersText));
        return;
    }
}

void Widget_ResetPwd::onBtnCancelClicked() { emit doneRequest(-1, nullptr); }

void Widget_ResetPwd::onBtnFinishClicked()
{
    const QString password = m_pEdtPwd->text().trimmed();
    const QString confirm = m_pEdtPwdConfirm->text().trimmed();
    zqpasswordreset::Result result = zqpasswordreset::checkNewPassword(password, confirm);
    if (result == zqpasswordreset::Ok && zqCredentials::verifySecret(password, m_oldPassword))
        result = zqpasswordreset::SameAsCurrent;
    if (result == zqpasswordreset::Ok)
        result = m_reset->setNewPassword(password, confirm);
    int text = kNotSavedText;
    switch (result) {
    case zqpasswordreset::Ok:
        m_Labsta2->setText(QString());
        emit doneRequest(1, nullptr);
        return;
    case zqpasswordreset::TooShort:
        text = kTooShortText;
        break;
    case zqpasswordreset::TooLong:
        text = kTooLongText;
        break;
    case zqpasswordreset::Mismatch:
        text = kMismatchText;
        break;
    case zqpasswordreset::SameAsCurrent:
        text = kSameAsCurrentText;
        break;
    case zqpasswordreset::WrongAnswers:
        text = kWrongAnswersText;
        break;
    default:
        qWarning() << "Widget_ResetPwd::onBtnFinishClicked: the new password was not saved";
        break;
    }
    m_Labsta2->setText(getLangText(text));
}
