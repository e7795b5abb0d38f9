#include "widget_newuserlogin.h"

#include "colormanager.h"
#include "widget_appconfirmbox.h"
#include "widget_confirmbox.h"
#include "widget_login_initialize.h"
#include "widget_resetpwd.h"
#include "zqaccounttablemodel.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaseframe.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselineedit.h"
#include "zqclientconfig.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqclientpasswordlineedit.h"
#include "zqclientpwdhideeyelineedit.h"
#include "zqclientstackedwidget.h"
#include "zqclientsvgpushbtn.h"
#include "zqcloudmanage.h"
#include "zqclouduserforcmslogin.h"
#include "zqcurrentuser.h"
#include "zqdatabase.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"
#include "zqloginforms.h"
#include "zqloginmode.h"
#include "zqregionlist.h"
#include "zqthemepath.h"
#include "zqusertable.h"

#include <QDebug>
#include <QIcon>
#include <QCompleter>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const int kDesignWidth = 402;
const int kDesignHeight = 500;
const int kOuterMargin = 20;
const int kOuterSpacing = 9;
const int kColumnSpacing = 15;
const int kColumnSideMargin = 50;
const int kPageSpacing = 12;
const int kPageBottomMargin = 6;
const int kStackedSpacing = 6;
const int kCheckIndicatorRoom = 52;
const int kTabPixels = 18;
const int kLineHeight = 20;
const int kFieldHeight = 36;
const int kCloudAccountBytes = 128;

const int kLocalTabText = 3363;
const int kCloudTabText = 3364;
const int kAccountText = 1984;
const int kPasswordText = 174;
const int kRememberText = 884;
const int kAutoLoginText = 2933;
const int kLoginText = 2160;
const int kForgotText = 887;
const int kRememberedInvalidText = 888;
const int kNoAccountText = 889;
const int kWrongCredentialsText = 890;
const int kChooseAccountText = 891;
const int kNotAdministratorText = 892;
const int kResetTitleText = 893;
const int kPasswordChangedText = 894;
const int kCloudAccountText = 2917;
const int kCloudNoAccountText = 2927;
const int kCloudNoPasswordText = 2928;
const int kCloudUnreachableText = 3041;
const int kCodeFieldWidth = 90;
const int kCodeFieldHeight = 28;
const int kWaitText = 47;
const int kCancelText = 28;
const int kCodeHintText = 2918;
const int kCloudTimeoutText = 2405;
const int kCloudCancelledText = 896;
const int kNoCodeText = 2929;
const int kCloudBadParameterText = 2923;
const int kCloudNoUserText = 301;
const int kCloudWrongPwdText = 2168;
const int kCloudLockedText = 2924;
const int kCloudWrongCodeText = 2925;
const int kCloudCodeExpiredText = 2926;
const int kCloudTokenText = 3080;
const int kCloudSuccessText = 361;
const int kNoCloudAccountText = 3236;
const int kSignUpText = 3237;
const int kRecoveryTitleText = 1759;
const int kRecoveryOfferText = 3366;
const int kRecoveryOfferTitle = 3367;
const int kRecoverText = 3368;
const int kRecoveryLaterText = 3369;
const int kCodeLoginText = 3371;
const int kLockedOfferText = 3372;
const int kPromptTitle = 1268;
// The count of wrong passwords after which the cloud suggests the recovery.
const int kRecoveryPwdCount = 5;
const char kCodeUsage[] = "/usr/auth";

// Stands for the remembered cloud sign-in, whose token is never shown.
const QString kCloudPwdMask(9, QLatin1Char('1'));

// Stands for a remembered password, which the client never holds: only the token of the remembered login.
const QString &rememberedMask()
{
    static const QString mask(8, QLatin1Char('*'));
    return mask;
}

// A link that only reports its activation; the address is never opened.
QString linkText(int textId)
{
    return QStringLiteral("<style>a{text-decoration:none;}</style><a style=\"color:%1\" href=\"#\">%2</a>")
        .arg(ColorManager::getColorName(ColorManager::CN_THEME), getLangText(textId).toHtmlEscaped());
}

zqclientbaselabel *linkLabel(int textId, const QString &objectName, QWidget *parent)
{
    auto *label = new zqclientbaselabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    label->setOpenExternalLinks(false);
    label->setAlignment(Qt::AlignCenter);
    label->setBaseHeight(kLineHeight);
    label->setText(linkText(textId));
    return label;
}

zqclienticonpushbtn *pageTab(int textId, const QString &objectName, QWidget *parent)
{
    auto *tab = new zqclienticonpushbtn(getLangText(textId), parent);
    tab->setObjectName(objectName);
    tab->setCheckable(true);
    QFont font = tab->getBaseFont();
    font.setPixelSize(kTabPixels);
    tab->setBaseFont(font);
    tab->setBackgroundColor(QColor(0, 0, 0, 0));
    tab->setTextColors(ColorManager::getColor(ColorManager::CN_USERLOGIN_SUBTITLE_TEXT),
                       ColorManager::getColor(ColorManager::CN_THEME), ColorManager::getColor(ColorManager::CN_THEME));
    tab->adjustWidthToText(zqLoginForms::kButtonMargin);
    return tab;
}
} // namespace

Widget_NewUserLogin::Widget_NewUserLogin(QWidget *parent, bool showBothPages, bool cloudPageFirst, int mode,
                                         bool switchUser)
    : Widget_DialogBase(parent)
    , m_showBothPages(showBothPages)
    , m_mode(mode)
    , m_switchUser(switchUser)
{
    resize(kDesignWidth, kDesignHeight);
    setBaseSize(kBaseWidth, kBaseHeight);

    auto *gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setVerticalSpacing(kOuterSpacing);
    gridLayout->setContentsMargins(kOuterMargin, kOuterMargin, kOuterMargin, kOuterMargin);

    QHBoxLayout *horizontalLayout_2 = zqLoginForms::logoCloseRow(this, &m_LoginWay, &m_pBtnClose);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_pBtnClose->setFocusPolicy(Qt::NoFocus);
    gridLayout->addLayout(horizontalLayout_2, 0, 0);

    auto *verticalLayout_3 = new QVBoxLayout;
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(kColumnSpacing);
    verticalLayout_3->setContentsMargins(kColumnSideMargin, 0, kColumnSideMargin, 0);
    m_TitleIconLab = new zqclientbaselabel(this);
    m_TitleIconLab->setObjectName(QStringLiteral("m_TitleIconLab"));
    auto *logoRow = new QHBoxLayout;
    logoRow->addStretch(1);
    logoRow->addWidget(m_TitleIconLab);
    logoRow->addStretch(1);
    verticalLayout_3->addLayout(logoRow);
    auto *horizontalLayout_5 = new QHBoxLayout;
    horizontalLayout_5->setObjectName(QStringLiteral("horizontalLayout_5"));
    horizontalLayout_5->setSpacing(0);
    horizontalLayout_5->setContentsMargins(0, 0, 0, 0);
    m_pTabAccount = pageTab(kLocalTabText, QStringLiteral("m_pTabAccount"), this);
    m_pTabCloud = pageTab(kCloudTabText, QStringLiteral("m_pTabCloud"), this);
    horizontalLayout_5->addWidget(m_pTabAccount);
    horizontalLayout_5->addWidget(m_pTabCloud);
    verticalLayout_3->addLayout(horizontalLayout_5);
    stackedWidget = new zqclientstackedwidget(this);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    stackedWidget->addWidget(buildLocalPage());
    stackedWidget->addWidget(buildCloudPage());
    stackedWidget->setCurrentIndex(kCloudPage);
    verticalLayout_3->addWidget(stackedWidget);
    verticalLayout_3->addStretch(1);
    gridLayout->addLayout(verticalLayout_3, 1, 0);

    arrangeCheckBoxes();

    setPage(cloudPageFirst);
    m_LocalUser->installEventFilter(this);
    m_LocalPassword->setEyeVisible(false);

    m_pwdMask = kCloudPwdMask;
    m_codeTimer = new QTimer(this);
    m_codeTimer->setSingleShot(true);
    m_codeTimer->setInterval(zqLoginForms::kCodeTickMs);
    m_loginTimer = new QTimer(this);
    m_loginTimer->setSingleShot(true);
    m_loginTimer->setInterval(kLoginWaitMs);
    connect(m_codeTimer, &QTimer::timeout, this, [this] {
        --m_countdown;
        updateCodeButton();
    });
    connect(m_loginTimer, &QTimer::timeout, this, [this] {
        m_pCloudLabTips->setText(getLangText(kCloudTimeoutText));
        cancelCloudLogin();
    });
    buildCountryList();
    m_CloudPassword->setEyeVisible(true);
    if (m_mode == 1) {
        m_CheckCloudPassword->setChecked(true);
        m_CheckCloudPassword->hide();
    }
    m_regionCompleter = zqRegionList::installCompleter(m_RegionCombobox, true);

    if (const std::shared_ptr<zquser> current = zqCurrentUser::user())
        m_curUser.reset(new zquser(*current));
    showAccount();
    fillAccounts();

    connect(m_LocalLoginBtn, &QPushButton::clicked, this, &Widget_NewUserLogin::loginResponse);
    connect(m_CloudLoginBtn, &QPushButton::clicked, this, &Widget_NewUserLogin::loginResponse);
    connect(m_pBtnClose, &QPushButton::clicked, this, &Widget_NewUserLogin::cancelResponse);
    connect(m_pTabAccount, &QPushButton::clicked, this, [this] { setPage(false); });
    connect(m_pTabCloud, &QPushButton::clicked, this, [this] { setPage(true); });
    connect(m_LocalUser, &QComboBox::editTextChanged, this, &Widget_NewUserLogin::OnAccountNameChange);
    connect(m_LocalPassword, &QLineEdit::textEdited, this, &Widget_NewUserLogin::OnAccountPwdEdit);
    connect(m_forgetpwd, &QLabel::linkActivated, this, &Widget_NewUserLogin::openUrl);
    connect(m_AutoLogin, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_CheckLocal->setChecked(true);
    });

    connect(m_CodeBtn, &QPushButton::clicked, this, &Widget_NewUserLogin::SendEmailGetCode);
    connect(m_CloudUserName, &QLineEdit::textChanged, this, &Widget_NewUserLogin::OnCloudNameChange);
    connect(m_CloudPassword, &QLineEdit::textChanged, this, &Widget_NewUserLogin::OnCloudPwdChange);
    connect(m_CloudSignUp, &QLabel::linkActivated, this, &Widget_NewUserLogin::SignupAccountByCloud);
    connect(m_CloudForgotPwd, &QLabel::linkActivated, this, &Widget_NewUserLogin::ForgotPassword);
    if (showBothPages || cloudPageFirst) {
        zqcloudmanage *cloud = zqcloudmanage::getInstance();
        connect(cloud, &zqcloudmanage::sendcloudinfosig, this, &Widget_NewUserLogin::RevCloudInfoSlot);
        connect(cloud, &zqcloudmanage::sendcloudstatussig, this, &Widget_NewUserLogin::RevCloudStatusSlot);
    }
}

Widget_NewUserLogin::~Widget_NewUserLogin() { g_regionList.clear(); }

QWidget *Widget_NewUserLogin::buildLocalPage()
{
    auto *page = new zqclientbasewidget;
    page->setObjectName(QStringLiteral("page"));
    auto *verticalLayout_2 = new QVBoxLayout(page);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(kPageSpacing);
    verticalLayout_2->setContentsMargins(0, 0, 0, kPageBottomMargin);

    m_LocalUser = new zqclientbasecombobox(page);
    m_LocalUser->setObjectName(QStringLiteral("m_LocalUser"));
    m_LocalUser->setTextEditable();
    m_LocalUser->setInsertPolicy(QComboBox::NoInsert);
    // A name counts only once it is typed in full: no inline completion to another account.
    m_LocalUser->setCompleter(nullptr);
    m_LocalUser->lineEdit()->setPlaceholderText(getLangText(kAccountText));
    m_LocalUser->setBaseHeight(kFieldHeight);
    m_LocalPassword = new zqclientpwdhideeyelineedit(page);
    m_LocalPassword->setObjectName(QStringLiteral("m_LocalPassword"));
    m_LocalPassword->setPlaceholderText(getLangText(kPasswordText));
    m_LocalPassword->setBaseHeight(kFieldHeight);
    m_pLabTips = zqLoginForms::statusLabel(page);
    m_pLabTips->setObjectName(QStringLiteral("m_pLabTips"));

    horizontalLayout_4 = new QHBoxLayout;
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    m_CheckLocal = new zqclientbasecheckbox(getLangText(kRememberText), page);
    m_CheckLocal->setObjectName(QStringLiteral("m_CheckLocal"));
    m_AutoLogin = new zqclientbasecheckbox(getLangText(kAutoLoginText), page);
    m_AutoLogin->setObjectName(QStringLiteral("m_AutoLogin"));
    horizontalLayout_4->addWidget(m_CheckLocal);
    horizontalLayout_4->addStretch(1);
    horizontalLayout_4->addWidget(m_AutoLogin);

    m_LocalLoginBtn = zqLoginForms::button(kLoginText, QStringLiteral("m_LocalLoginBtn"), page);
    m_LocalLoginBtn->setBaseSize(0, kFieldHeight);
    m_forgetpwd = linkLabel(kForgotText, QStringLiteral("m_forgetpwd"), page);

    verticalLayout_2->addWidget(m_LocalUser);
    verticalLayout_2->addWidget(m_LocalPassword);
    verticalLayout_2->addWidget(m_pLabTips);
    verticalLayout_2->addLayout(horizontalLayout_4);
    verticalLayout_2->addWidget(m_LocalLoginBtn);
    verticalLayout_2->addWidget(m_forgetpwd);
    return page;
}

QWidget *Widget_NewUserLogin::buildCloudPage()
{
    auto *page = new zqclientbasewidget;
    page->setObjectName(QStringLiteral("page_2"));
    auto *verticalLayout = new QVBoxLayout(page);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(kPageSpacing);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_RegionCombobox = new zqclientbasecombobox(page);
    m_RegionCombobox->setObjectName(QStringLiteral("m_RegionCombobox"));
    m_RegionCombobox->setBaseHeight(kFieldHeight);
    m_CloudUserName = new zqclientbaselineedit(page);
    m_CloudUserName->setObjectName(QStringLiteral("m_CloudUserName"));
    m_CloudUserName->setPlaceholderText(getLangText(kCloudAccountText));
    m_CloudUserName->setMaxByteLength(kCloudAccountBytes);
    m_CloudUserName->setBaseHeight(kFieldHeight);
    m_CloudPassword = new zqclientpasswordlineedit(page);
    m_CloudPassword->setObjectName(QStringLiteral("m_CloudPassword"));
    m_CloudPassword->setPlaceholderText(getLangText(kPasswordText));
    m_CloudPassword->setBaseHeight(kFieldHeight);
    m_pCodeFrame = new zqclientbaseframe(page);
    m_pCodeFrame->setObjectName(QStringLiteral("m_pCodeFrame"));
    auto *horizontalLayout_3 = new QHBoxLayout(m_pCodeFrame);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    m_CloudCode = new zqclientbaselineedit(m_pCodeFrame);
    m_CloudCode->setObjectName(QStringLiteral("m_CloudCode"));
    m_CloudCode->setPlaceholderText(getLangText(kCodeHintText));
    m_CloudCode->setBaseSize(kCodeFieldWidth, kCodeFieldHeight);
    m_CodeBtn = zqLoginForms::button(zqLoginForms::kGetCodeText, QStringLiteral("m_CodeBtn"), m_pCodeFrame);
    horizontalLayout_3->addWidget(m_CloudCode);
    horizontalLayout_3->addStretch(1);
    horizontalLayout_3->addWidget(m_CodeBtn);
    m_pCodeFrame->hide();
    m_pCloudLabTips = zqLoginForms::statusLabel(page);
    m_pCloudLabTips->setObjectName(QStringLiteral("m_pCloudLabTips"));
    m_CheckCloudPassword = new zqclientbasecheckbox(getLangText(kRememberText), page);
    m_CheckCloudPassword->setObjectName(QStringLiteral("m_CheckCloudPassword"));
    m_CloudForgotPwd = linkLabel(kForgotText, QStringLiteral("m_CloudForgotPwd"), page);
    m_CloudLoginBtn = zqLoginForms::button(kLoginText, QStringLiteral("m_CloudLoginBtn"), page);
    m_CloudLoginBtn->setBaseSize(0, kFieldHeight);
    auto *signUpRow = new QHBoxLayout;
    m_CloudLabAccount = new zqclientbaselabel(getLangText(kNoCloudAccountText), page);
    m_CloudLabAccount->setObjectName(QStringLiteral("m_CloudLabAccount"));
    m_CloudSignUp = linkLabel(kSignUpText, QStringLiteral("m_CloudSignUp"), page);
    signUpRow->addStretch(1);
    signUpRow->addWidget(m_CloudLabAccount);
    signUpRow->addWidget(m_CloudSignUp);
    signUpRow->addStretch(1);
    verticalLayout->addWidget(m_RegionCombobox);
    verticalLayout->addWidget(m_CloudUserName);
    verticalLayout->addWidget(m_CloudPassword);
    verticalLayout->addWidget(m_pCodeFrame);
    verticalLayout->addWidget(m_pCloudLabTips);
    verticalLayout->addWidget(m_CheckCloudPassword);
    verticalLayout->addWidget(m_CloudForgotPwd);
    verticalLayout->addWidget(m_CloudLoginBtn);
    verticalLayout->addLayout(signUpRow);
    verticalLayout->addStretch(1);
    return page;
}

// Both boxes stay in one row only when their texts and indicators fit the column.
void Widget_NewUserLogin::arrangeCheckBoxes()
{
    const QFontMetrics metrics(m_CheckLocal->getBaseFont());
    const int textWidth = metrics.horizontalAdvance(getLangText(kRememberText))
                          + metrics.horizontalAdvance(getLangText(kAutoLoginText));
    const int spacing = qMax(0, horizontalLayout_4->spacing());
    const int column = kBaseWidth - 2 * kOuterMargin - 2 * kColumnSideMargin;
    if (column >= 2 * spacing + kCheckIndicatorRoom + textWidth)
        return;
    m_checkBoxesStacked = true;
    while (horizontalLayout_4->count() > 0)
        delete horizontalLayout_4->takeAt(0);
    auto *stacked = new QVBoxLayout;
    stacked->setSpacing(kStackedSpacing);
    stacked->setContentsMargins(0, 0, 0, 0);
    stacked->addWidget(m_CheckLocal);
    stacked->addWidget(m_AutoLogin);
    horizontalLayout_4->addLayout(stacked);
    horizontalLayout_4->addStretch(1);
}

void Widget_NewUserLogin::fillAccounts()
{
    const QList<zquser> users = zqusertable().queryAllUsers();
    int selected = 0;
    {
        const QSignalBlocker blocker(m_LocalUser);
        m_LocalUser->clear();
        for (int i = 0; i < users.size(); ++i) {
            m_LocalUser->addItem(QIcon(), users.at(i).name, i);
            if (m_curUser && users.at(i).name == m_curUser->name)
                selected = i;
        }
        m_LocalUser->setCurrentIndex(-1);
    }
    if (!users.isEmpty())
        m_LocalUser->setCurrentIndex(selected);
}

void Widget_NewUserLogin::showAccount()
{
    m_pwdEdited = false;
    if (!m_curUser) {
        m_AutoLogin->setChecked(false);
        m_CheckLocal->setChecked(false);
        m_LocalPassword->setDevicePassword(QString());
        return;
    }
    {
        const QSignalBlocker blocker(m_LocalUser);
        if (m_LocalUser->currentText() != m_curUser->name)
            m_LocalUser->setEditText(m_curUser->name);
    }
    m_CheckLocal->setChecked(m_curUser->rememberPwd);
    // The first edit of the mask replaces it, and only then the eye shows.
    m_LocalPassword->setDevicePassword(m_curUser->rememberPwd ? rememberedMask() : QString());
    m_LocalPassword->setEchoMode(QLineEdit::Password);
    m_AutoLogin->setChecked(m_curUser->autoLogin);
}

void Widget_NewUserLogin::focusUserName() { m_LocalUser->setFocus(Qt::OtherFocusReason); }

void Widget_NewUserLogin::autoLogin() { cloudLogin(); }

void Widget_NewUserLogin::cancelCloudLogin()
{
    m_loginTimer->stop();
    m_CloudLoginBtn->setText(getLangText(kLoginText));
    zqcloudmanage::getInstance()->LogoutCloud(true);
    m_loggingIn = false;
    m_loginAccepted = false;
    m_loginAdopted = false;
}

void Widget_NewUserLogin::setLoginWait(int ms) { m_loginTimer->setInterval(ms); }

void Widget_NewUserLogin::setPage(bool cloud)
{
    stackedWidget->setCurrentIndex(cloud ? kCloudPage : kLocalPage);
    m_pTabCloud->setChecked(cloud);
    m_pTabAccount->setChecked(!cloud);
    m_TitleIconLab->setImage(getSvgPath(cloud ? QStringLiteral("login/CloudLogo") : QStringLiteral("login/AccountLogo")));
    if (!m_showBothPages) {
        m_pTabAccount->setVisible(!cloud);
        m_pTabCloud->setVisible(cloud);
    }
}

int Widget_NewUserLogin::currentPage() const { return stackedWidget->currentIndex(); }

void Widget_NewUserLogin::setScale(double scale) { Widget_DialogBase::setScale(scale); }

void Widget_NewUserLogin::loginResponse()
{
    if (stackedWidget->currentIndex() == kLocalPage)
        localLogin();
    else
        cloudLogin();
}

void Widget_NewUserLogin::cancelResponse() { emit doneRequest(-1, nullptr); }

void Widget_NewUserLogin::OnAccountNameChange(const QString &name)
{
    m_curUser.reset();
    m_pLabTips->setText(QString());
    m_curUser = zqusertable().queryUserByName(name);
    {
        const QSignalBlocker blocker(m_LocalUser);
        if (m_LocalUser->currentText() != name)
            m_LocalUser->setEditText(name);
    }
    showAccount();
}

void Widget_NewUserLogin::OnAccountPwdEdit(const QString &text)
{
    Q_UNUSED(text)
    // The field itself has already replaced the mask by what was typed.
    if (m_curUser && !m_pwdEdited && m_curUser->rememberPwd)
        m_pwdEdited = true;
    m_LocalPassword->setEyeVisible(m_curUser != nullptr);
}

void Widget_NewUserLogin::localLogin()
{
    if (QSettings *settings = getMainSettings()) {
        settings->setValue(zqClientConfig::instance()->lastCloudLoginType.key, false);
        settings->sync();
    }
    g_loginMode = 0;
    const QString name = m_LocalUser->currentText();
    const bool autoLogin = m_AutoLogin->isChecked();
    const bool remember = m_CheckLocal->isChecked();
    if (!m_curUser) {
        m_pLabTips->setText(getLangText(kNoAccountText));
        return;
    }
    int result = zqaccounttablemodel::kWrongCredentials;
    if (!m_pwdEdited && m_curUser->rememberPwd) {
        if (m_pwdReset || !m_accounts || !m_accounts->isRememberedPwdValid(m_curUser.get())) {
            m_pLabTips->setText(getLangText(kRememberedInvalidText));
            return;
        }
        result = m_accounts->loginRemembered(name, autoLogin, remember, m_switchUser);
    } else if (m_accounts) {
        result = m_accounts->login(name, m_LocalPassword->text().trimmed(), autoLogin, remember, m_switchUser);
    }
    if (result == zqaccounttablemodel::kWrongCredentials) {
        m_pLabTips->setText(getLangText(kWrongCredentialsText));
        return;
    }
    if (result != zqaccounttablemodel::kLoggedIn)
        return;
    g_loginMode = 0;
    emit doneRequest(1, nullptr);
}

void Widget_NewUserLogin::buildCountryList()
{
    zqRegionList::fill(m_RegionCombobox, zqRegionList::entries());
    for (int i = 0; i < m_RegionCombobox->count(); ++i)
        g_regionList.append({m_RegionCombobox->itemText(i), m_RegionCombobox->itemData(i).toString()});
}

void Widget_NewUserLogin::setCloudAccounts(zqclouduserforcmslogin *accounts)
{
    m_cloudAccounts = accounts;
    m_cloudRecord = accounts ? accounts->find(m_mode) : nullptr;
    if (!m_cloudRecord)
        return;
    m_rememberCloud = m_cloudRecord->Repwd;
    m_CheckCloudPassword->setChecked(m_rememberCloud || m_mode == 1);
    if (m_cloudRecord->Repwd) {
        m_authToken = m_cloudRecord->Password;
        if (m_authToken.isEmpty())
            m_pwdMask.clear();
        const QSignalBlocker blocker(m_CloudPassword);
        m_CloudPassword->setText(m_pwdMask);
    }
    m_cloudUser = m_cloudRecord->Email;
    {
        const QSignalBlocker blocker(m_CloudUserName);
        m_CloudUserName->setText(m_cloudUser);
    }
    m_regionCode = m_cloudRecord->DnsName;
    zqRegionList::select(m_RegionCombobox, m_regionCode);
    setPwdMaskShown(m_cloudRecord->Repwd);

    zqcloudmanage *cloud = zqcloudmanage::getInstance();
    if (!cloud->IsLoginCloud())
        return;
    // The session's sign-in under way (the token sign-in after a local login) becomes this page's login.
    m_CloudLoginBtn->setText(getLangText(kCancelText));
    m_pCloudLabTips->setText(getLangText(kWaitText));
    m_loggingIn = true;
    m_loginAccepted = false;
    m_loginAdopted = true;
    m_loginPath.clear();
    m_loginAccount = m_cloudUser;
    m_loginToken = cloud->token();
    m_loginTimer->start();
    QString path = zqCloudPath::kAuthToken;
    QJsonObject head = cloud->getCachedReply(path);
    if (head.isEmpty()) {
        path = zqCloudPath::kAuthPwd;
        head = cloud->getCachedReply(path);
    }
    if (head.isEmpty())
        return;
    RevCloudInfoSlot(head, QJsonDocument(), QString(), QJsonObject(), QString());
    cloud->removeCachedReply(path);
    // The account information that completes that sign-in may have come before this dialog existed; the
    // session kept it. Completed once exec runs, as a fresh answer would be.
    if (m_loginAccepted && cloud->isLoggedIn() && !m_loginAccount.isEmpty()
        && cloud->email().compare(m_loginAccount, Qt::CaseInsensitive) == 0) {
        QTimer::singleShot(0, this, [this] {
            if (!m_loggingIn || !m_loginAccepted)
                return;
            m_pCloudLabTips->setText(getLangText(kCloudSuccessText));
            cloudLoginSucceeded();
        });
    }
}

bool Widget_NewUserLogin::prepareCloudQueue()
{
    QString code;
    const int error = zqRegionList::chosenRegion(m_RegionCombobox, false, &code);
    if (error != 0) {
        m_pCloudLabTips->setText(getLangText(error));
        return false;
    }
    if (!zqRegionList::pointCloudAt(code)) {
        m_pCloudLabTips->setText(getLangText(kCloudUnreachableText));
        return false;
    }
    m_regionCode = code;
    return true;
}

void Widget_NewUserLogin::cloudLogin()
{
    if (!prepareCloudQueue())
        return;
    if (!m_loggingIn) {
        startCloudLogin();
        return;
    }
    m_pCloudLabTips->setText(getLangText(kCloudCancelledText));
    cancelCloudLogin();
}

void Widget_NewUserLogin::startCloudLogin()
{
    const QString account = m_CloudUserName->text();
    if (account.isEmpty()) {
        m_pCloudLabTips->setText(getLangText(kCloudNoAccountText));
        return;
    }
    zqcloudmanage *cloud = zqcloudmanage::getInstance();
    QString uid = m_cloudRecord ? m_cloudRecord->Uid : QString();
    QString terminalUuid = m_cloudRecord ? m_cloudRecord->Uuid : QString();
    for (const QJsonObject &signup : m_signupResults.values(account)) {
        if (signup.value(QLatin1String("host")).toString() == cloud->currentServer()) {
            uid = signup.value(QLatin1String("uid")).toString();
            terminalUuid = signup.value(QLatin1String("terminal_uuid")).toString();
            break;
        }
    }
    const QString terminalName = QHostInfo::localHostName();
    if (m_codeMode) {
        const QString code = m_CloudCode->text();
        if (code.isEmpty()) {
            m_pCloudLabTips->setText(getLangText(kNoCodeText));
            return;
        }
        m_loginPath = zqCloudPath::kAuthCode;
        cloud->AuthByCode(account, code, 1, uid, terminalUuid, terminalName, QString(),
                          zqLoginForms::kCloudRequestSeconds);
    } else if (!m_authToken.isEmpty()) {
        m_loginPath = zqCloudPath::kAuthToken;
        cloud->AuthByToken(m_authToken, uid, terminalUuid, zqLoginForms::kCloudRequestSeconds);
    } else {
        const QString password = m_CloudPassword->text();
        m_pwdMask = password;
        m_cloudPwd = password;
        if (password.isEmpty()) {
            m_pCloudLabTips->setText(getLangText(kCloudNoPasswordText));
            return;
        }
        m_loginPath = zqCloudPath::kAuthPwd;
        cloud->AuthByPassword(account, password, uid, terminalUuid, terminalName, zqLoginForms::kCloudRequestSeconds);
    }
    m_loginAccount = account;
    m_loginToken = m_loginPath == zqCloudPath::kAuthToken ? m_authToken : QString();
    m_loginAccepted = false;
    m_loginAdopted = false;
    m_cloudUser = account;
    m_rememberCloud = m_CheckCloudPassword->isChecked();
    m_CloudLoginBtn->setText(getLangText(kCancelText));
    m_pCloudLabTips->setText(getLangText(kWaitText));
    m_loggingIn = true;
    // Every wait ends: an answer the page does not know, or none at all, still ends the login in time.
    m_loginTimer->start();
}

bool Widget_NewUserLogin::isOwnSignInAnswer(const QString &path, const QJsonObject &request) const
{
    const bool signInPath =
        path == zqCloudPath::kAuthPwd || path == zqCloudPath::kAuthCode || path == zqCloudPath::kAuthToken;
    if (!m_loggingIn || !signInPath || (!m_loginPath.isEmpty() && path != m_loginPath))
        return false;
    if (request.isEmpty())
        return m_loginAdopted;
    if (path == zqCloudPath::kAuthToken)
        return !m_loginToken.isEmpty() && request.value(QLatin1String("auth_token")).toString() == m_loginToken;
    return request.value(QLatin1String("email")).toString() == m_loginAccount;
}

void Widget_NewUserLogin::RevCloudInfoSlot(const QJsonObject &head, const QJsonDocument &body, const QString &error,
                                           const QJsonObject &request, const QString &deviceId)
{
    Q_UNUSED(deviceId)
    const QString ret = head.value(QLatin1String("ret")).toString();
    const QString path = head.value(QLatin1String("msg")).toString();
    const bool own = isOwnSignInAnswer(path, request);
    enum FollowUp { None, Recovery, CodeLogin } followUp = None;
    bool success = false;
    int text = 0;
    if (error == zqcloudmanage::kTimeoutWord) {
        if (own)
            text = kCloudTimeoutText;
    } else if (own) {
        // Consumed here: a later dialog that takes over the session's login must not replay this answer.
        if (!request.isEmpty())
            zqcloudmanage::getInstance()->removeCachedReply(path);
        const bool byPassword = path == zqCloudPath::kAuthPwd;
        const bool byCode = path == zqCloudPath::kAuthCode;
        const bool byToken = path == zqCloudPath::kAuthToken;
        if (ret.contains(QLatin1String("e_parm"))) {
            text = kCloudBadParameterText;
        } else if (ret == zqcloudmanage::kUnreachableRet) {
            text = kCloudUnreachableText;
        } else if ((byPassword || byCode) && ret == QLatin1String("e_usr_not_exist")) {
            text = kCloudNoUserText;
        } else if (byPassword && ret == QLatin1String("e_pwd")) {
            text = kCloudWrongPwdText;
            const QJsonValue count = body.object().value(QLatin1String("e_pwd_count"));
            if (!body.isEmpty() && count.isDouble() && count.toDouble() == kRecoveryPwdCount)
                followUp = Recovery;
        } else if (byPassword && ret == QLatin1String("e_pwd_locked")) {
            text = kCloudLockedText;
            followUp = CodeLogin;
        } else if (byPassword && ret == QLatin1String("e_mfa")) {
            switchToCodeLogin();
            text = kNoCodeText;
        } else if (byCode && ret == QLatin1String("e_code")) {
            text = kCloudWrongCodeText;
        } else if (byCode && ret == QLatin1String("e_code_expired")) {
            text = kCloudCodeExpiredText;
        } else if (byToken && (ret == QLatin1String("e_auth_token_expired") || ret == QLatin1String("e_auth_token"))) {
            text = kCloudTokenText;
            m_CloudPassword->clear();
            setPwdMaskShown(false);
            m_CloudPassword->setFocus(Qt::OtherFocusReason);
            forgetCloudToken();
        } else if (ret == QLatin1String("ok")) {
            m_loginAccepted = true;
            m_loginTimer->start();
        }
    } else if (path == zqCloudPath::kSubUsrInfo && ret == QLatin1String("ok")) {
        // Only the account information that follows this page's own accepted sign-in completes the login.
        const QString email = body.object().value(QLatin1String("email")).toString();
        if (m_loggingIn && m_loginAccepted && email.compare(m_loginAccount, Qt::CaseInsensitive) == 0) {
            text = kCloudSuccessText;
            success = true;
        }
    } else if (path == zqCloudPath::kSendEmail
               && request.value(QLatin1String("usage")).toString() == QLatin1String(kCodeUsage)) {
        m_CloudCode->setFocus(Qt::OtherFocusReason);
        if (zqLoginForms::retryAfterSeconds(body, &m_countdown))
            updateCodeButton();
    }
    if (text == 0)
        return;
    m_pCloudLabTips->setText(getLangText(text));
    if (success) {
        cloudLoginSucceeded();
        return;
    }
    cancelCloudLogin();
    if (followUp == Recovery)
        offerRecovery();
    else if (followUp == CodeLogin)
        offerCodeLogin();
}

void Widget_NewUserLogin::RevCloudStatusSlot(const QJsonObject &status) { Q_UNUSED(status) }

void Widget_NewUserLogin::cloudLoginSucceeded()
{
    if (m_mode == 0) {
        if (QSettings *settings = getMainSettings()) {
            settings->setValue(zqClientConfig::instance()->lastCloudLoginType.key, true);
            settings->sync();
        }
        g_loginMode = 2;
        g_useLocalDb = false;
    } else if (m_mode == 1) {
        g_loginMode = 0;
    }
    saveCloudAccount();
    emit doneRequest(1, nullptr);
}

void Widget_NewUserLogin::offerRecovery()
{
    auto *box = new Widget_ConfirmBox(getLangText(kRecoveryOfferText), nullptr, false, QString(), -1);
    box->setConfirmText(getLangText(kRecoverText));
    box->setCancelText(getLangText(kRecoveryLaterText));
    zqdialogbase host(box, getLangText(kRecoveryOfferTitle), this);
    if (host.exec() == 0)
        ForgotPassword();
}

void Widget_NewUserLogin::offerCodeLogin()
{
    auto *box = new Widget_AppConfirmBox(getLangText(kLockedOfferText));
    box->setConfirmText(getLangText(kCodeLoginText));
    box->setCancelText(getLangText(kRecoverText));
    zqdialogbase host(box, getLangText(kPromptTitle), this);
    const int result = host.exec();
    if (result == 1) {
        switchToCodeLogin();
        if (!m_cloudUser.isEmpty())
            zqcloudmanage::getInstance()->SendEmailCode(m_cloudUser, QLatin1String(kCodeUsage),
                                                        zqLoginForms::kCloudRequestSeconds);
    } else if (result == 0) {
        ForgotPassword();
    }
}

void Widget_NewUserLogin::saveCloudAccount(bool takeSessionToken)
{
    if (!m_cloudAccounts || !m_cloudRecord)
        return;
    const zqcloudmanage *cloud = zqcloudmanage::getInstance();
    m_cloudRecord->DnsName = m_regionCode;
    m_cloudRecord->Uid = cloud->uid();
    m_cloudRecord->Uuid = cloud->terminalUuid();
    m_cloudRecord->Email = m_cloudUser;
    m_cloudRecord->Repwd = m_rememberCloud;
    m_cloudRecord->LockPwd = m_cloudPwd;
    if (m_rememberCloud && takeSessionToken)
        m_cloudRecord->Password = cloud->token();
    m_cloudAccounts->saveCloudUser(m_cloudRecord);
}

void Widget_NewUserLogin::forgetCloudToken()
{
    m_authToken.clear();
    m_pwdMask.clear();
    // The session still holds the token it was last given, which is the one being dropped.
    if (m_cloudRecord)
        m_cloudRecord->Password.clear();
    saveCloudAccount(false);
}

void Widget_NewUserLogin::switchToCodeLogin()
{
    m_codeMode = true;
    m_pCodeFrame->show();
    m_CloudUserName->setEnabled(false);
    m_CloudPassword->setEnabled(false);
    m_RegionCombobox->setEnabled(false);
}

// While the stand-in of a remembered sign-in is shown, the eye that would reveal it is not.
void Widget_NewUserLogin::setPwdMaskShown(bool shown)
{
    m_pwdMaskShown = shown;
    m_CloudPassword->setEyeVisible(!shown);
}

void Widget_NewUserLogin::updateCodeButton() { zqLoginForms::showCodeCountdown(m_CodeBtn, m_codeTimer, m_countdown); }

void Widget_NewUserLogin::SendEmailGetCode()
{
    // The code goes to the account of the last attempt, which the cloud asked for it.
    if (m_cloudUser.isEmpty())
        return;
    zqcloudmanage::getInstance()->SendEmailCode(m_cloudUser, QLatin1String(kCodeUsage),
                                                zqLoginForms::kCloudRequestSeconds);
}

void Widget_NewUserLogin::OnCloudNameChange(const QString &text)
{
    if (!m_cloudRecord)
        return;
    if (text != m_cloudRecord->Email) {
        m_CloudPassword->clear();
        return;
    }
    if (m_cloudRecord->Repwd && !m_pwdMask.isEmpty()) {
        m_CloudPassword->setEchoMode(QLineEdit::Password);
        setPwdMaskShown(true);
        const QSignalBlocker blocker(m_CloudPassword);
        m_CloudPassword->setText(m_pwdMask);
    }
}

void Widget_NewUserLogin::OnCloudPwdChange(const QString &text)
{
    if (!m_cloudRecord || !m_pwdMaskShown)
        return;
    // The first edit of the stand-in drops the remembered token, also in the table.
    setPwdMaskShown(false);
    if (text.size() > m_pwdMask.size())
        m_CloudPassword->setText(text.right(1));
    else
        m_CloudPassword->clear();
    forgetCloudToken();
}

void Widget_NewUserLogin::SignupAccountByCloud() { openCloudAccountDialog(Widget_Login_Initialize::SignUp); }

void Widget_NewUserLogin::ForgotPassword() { openCloudAccountDialog(Widget_Login_Initialize::Recovery); }

void Widget_NewUserLogin::openCloudAccountDialog(int mode)
{
    if (m_loggingIn)
        return;
    auto *content = new Widget_Login_Initialize(mode);
    connect(content, &Widget_Login_Initialize::SendMinDialogSig, this, &Widget_NewUserLogin::MinResponse,
            Qt::UniqueConnection);
    zqdialogbase host(content, getLangText(mode == Widget_Login_Initialize::SignUp ? kSignUpText : kRecoveryTitleText),
                      this);
    host.getTitleBar()->hide();
    host.setWindowModality(Qt::WindowModal);
    content->setHostDialog(&host);
    content->setMinButtonVisible(m_mode == 0);
    if (mode == Widget_Login_Initialize::Recovery) {
        content->setAccount(m_CloudUserName->text());
        content->selectRegion(m_RegionCombobox->currentData().toString());
    }
    host.exec();
    if (mode != Widget_Login_Initialize::SignUp)
        return;
    const QJsonObject info = content->accountInfo();
    const QJsonValue email = info.value(QLatin1String("email"));
    if (email.isNull() || email.isUndefined())
        return;
    m_signupResults.insert(email.toString(), info);
    const QJsonValue server = info.value(QLatin1String("host"));
    if (server.isNull() || server.isUndefined())
        return;
    const QStringList labels = server.toString().split(QLatin1Char('.'));
    if (labels.isEmpty())
        return;
    m_CloudUserName->setText(email.toString());
    zqRegionList::select(m_RegionCombobox, labels.first().toUpper());
}

void Widget_NewUserLogin::openUrl(const QString &link)
{
    Q_UNUSED(link)
    if (!m_curUser) {
        m_pLabTips->setText(getLangText(kChooseAccountText));
        return;
    }
    if (m_curUser->type != 0) {
        m_pLabTips->setText(getLangText(kNotAdministratorText));
        return;
    }
    auto *reset = new Widget_ResetPwd(this);
    reset->setOldPassword(m_curUser->password);
    connect(reset, &Widget_DialogBase::doneRequest, this, &Widget_NewUserLogin::OnPwdReset, Qt::UniqueConnection);
    zqdialogbase host(reset, getLangText(kResetTitleText), this);
    if (host.exec() == 1) {
        OnAccountNameChange(m_curUser ? m_curUser->name : m_LocalUser->currentText());
        zqLoginForms::popup(kPasswordChangedText);
    } else {
        qDebug() << tr("Password modification failed!");
    }
}

void Widget_NewUserLogin::OnPwdReset(ResultType result, QObject *object)
{
    Q_UNUSED(object)
    if (result == 1)
        m_pwdReset = true;
}

void Widget_NewUserLogin::MinResponse()
{
    if (m_hostDialog)
        m_hostDialog->showMinimized();
}

bool Widget_NewUserLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_LocalUser && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab) {
        if (m_LocalUser->hasFocus()) {
            focusNextChild();
            m_LocalPassword->setFocus(Qt::OtherFocusReason);
            m_LocalPassword->setCursorPosition(m_LocalPassword->text().trimmed().size());
        }
        return true;
    }
    return Widget_DialogBase::eventFilter(watched, event);
}

void Widget_NewUserLogin::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        loginResponse();
    // The host sees every key as well.
    event->ignore();
}

void Widget_NewUserLogin::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragPos = event->globalPos();
        m_dragging = true;
    }
    Widget_DialogBase::mousePressEvent(event);
}

void Widget_NewUserLogin::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        emit moveMainWindowRequest(event->globalPos() - m_dragPos);
        m_dragPos = event->globalPos();
    }
    event->ignore();
}

void Widget_NewUserLogin::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    Widget_DialogBase::mouseReleaseEvent(event);
}

void Widget_NewUserLogin::paintEvent(QPaintEvent *event)
{
    zqLoginForms::paintCloudBackground(this, &m_background);
    Widget_DialogBase::paintEvent(event);
}
