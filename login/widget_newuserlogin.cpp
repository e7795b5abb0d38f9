#include "widget_newuserlogin.h"

#include "colormanager.h"
#include "widget_resetpwd.h"
#include "zqaccounttablemodel.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselineedit.h"
#include "zqclientconfig.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqclientpwdhideeyelineedit.h"
#include "zqclientstackedwidget.h"
#include "zqclientsvgpushbtn.h"
#include "zqcurrentuser.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"
#include "zqloginforms.h"
#include "zqloginmode.h"
#include "zqthemepath.h"
#include "zqusertable.h"

#include <QDebug>
#include <QIcon>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QSvgRenderer>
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
const int kCloseSize = 24;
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

    auto *horizontalLayout_2 = new QHBoxLayout;
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_LoginWay = new zqclientbaselabel(this);
    m_LoginWay->setObjectName(QStringLiteral("m_LoginWay"));
    m_LoginWay->setImage(getSvgPath(QStringLiteral("login/TitleLogo")));
    m_pBtnClose = new zqclientsvgpushbtn(this);
    m_pBtnClose->setObjectName(QStringLiteral("m_pBtnClose"));
    m_pBtnClose->setIcon(getSvgPath(QStringLiteral("login/Close")), QString(), 4, 2);
    m_pBtnClose->setBaseSize(kCloseSize, kCloseSize);
    m_pBtnClose->setFocusPolicy(Qt::NoFocus);
    horizontalLayout_2->addWidget(m_LoginWay);
    horizontalLayout_2->addStretch(1);
    horizontalLayout_2->addWidget(m_pBtnClose);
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
    m_CloudPassword->setEyeVisible(false);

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
}

Widget_NewUserLogin::~Widget_NewUserLogin() = default;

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

// Only the sign-in form: the cloud session behind it is not part of this client yet.
QWidget *Widget_NewUserLogin::buildCloudPage()
{
    auto *page = new zqclientbasewidget;
    page->setObjectName(QStringLiteral("page_2"));
    auto *verticalLayout = new QVBoxLayout(page);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(kPageSpacing);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_CloudUserName = new zqclientbaselineedit(page);
    m_CloudUserName->setObjectName(QStringLiteral("m_CloudUserName"));
    m_CloudUserName->setPlaceholderText(getLangText(kCloudAccountText));
    m_CloudUserName->setMaxByteLength(kCloudAccountBytes);
    m_CloudUserName->setBaseHeight(kFieldHeight);
    m_CloudPassword = new zqclientpasswordlineedit(page);
    m_CloudPassword->setObjectName(QStringLiteral("m_CloudPassword"));
    m_CloudPassword->setPlaceholderText(getLangText(kPasswordText));
    m_CloudPassword->setBaseHeight(kFieldHeight);
    m_pCloudLabTips = zqLoginForms::statusLabel(page);
    m_pCloudLabTips->setObjectName(QStringLiteral("m_pCloudLabTips"));
    m_CloudLoginBtn = zqLoginForms::button(kLoginText, QStringLiteral("m_CloudLoginBtn"), page);
    m_CloudLoginBtn->setBaseSize(0, kFieldHeight);
    verticalLayout->addWidget(m_CloudUserName);
    verticalLayout->addWidget(m_CloudPassword);
    verticalLayout->addWidget(m_pCloudLabTips);
    verticalLayout->addWidget(m_CloudLoginBtn);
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

void Widget_NewUserLogin::cancelCloudLogin() { m_CloudLoginBtn->setText(getLangText(kLoginText)); }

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

void Widget_NewUserLogin::cloudLogin()
{
    if (m_CloudUserName->text().isEmpty()) {
        m_pCloudLabTips->setText(getLangText(kCloudNoAccountText));
        return;
    }
    if (m_CloudPassword->text().trimmed().isEmpty()) {
        m_pCloudLabTips->setText(getLangText(kCloudNoPasswordText));
        return;
    }
    m_pCloudLabTips->setText(getLangText(kCloudUnreachableText));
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
    if (!m_background)
        m_background = new QSvgRenderer(getSvgPath(QStringLiteral("login/CloudLoginBg")), this);
    if (m_background->isValid()) {
        QPainter painter(this);
        m_background->render(&painter, rect());
    }
    Widget_DialogBase::paintEvent(event);
}
