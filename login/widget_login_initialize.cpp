#include "widget_login_initialize.h"

#include "colormanager.h"
#include "widget_cipherstrength.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaseframe.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselineedit.h"
#include "zqclientconfig.h"
#include "zqclienticonpushbtn.h"
#include "zqclientpasswordlineedit.h"
#include "zqclientstackedwidget.h"
#include "zqclientsvgpushbtn.h"
#include "zqcloudmanage.h"
#include "zqlanguagetable.h"
#include "zqloginforms.h"
#include "zqregionlist.h"
#include "zqthemepath.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <cstring>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const int kStartWidth = 568;
const int kStartHeight = 700;
const int kTitleHeight = 56;
const int kTitlePixels = 16;
const int kTitleWeight = 57;
const int kTitleButtonSize = 24;
const int kMargin = 24;
const int kSpacing = 12;
const int kRulesPixels = 12;
const int kRulesHeight = 126;
const int kRowLabelHeight = 20;
const int kAccountMinWidth = 400;
const int kIconSize = 16;
const int kCodeButtonMargin = 6;
const int kCodeButtonMinWidth = 180;
const int kSubmitMargin = 36;
const int kTipsHeight = 40;
const int kSuccessWidth = 227;
const int kSuccessHeight = 164;
const int kFieldHeight = 32;
// The session gives up on a request after kCloudRequestSeconds; a request it never answers still ends here.
const int kRequestGuardMs = (zqLoginForms::kCloudRequestSeconds + 5) * 1000;

const int kSignUpTitle = 3237;
const int kRecoveryTitle = 1759;
const int kNoticeText = 3035;
const int kRulesText = 3036;
const int kEmailText = 833;
const int kEmailHint = 3240;
const int kRegionText = 2920;
const int kCodeText = 3241;
const int kCodeHint = 3242;
const int kPasswordText = 174;
const int kNewPasswordText = 836;
const int kPasswordHint = 3033;
const int kStrengthText = 866;
const int kConfirmText = 837;
const int kAgreeText = 3243;
const int kAndText = 3490;
const int kTermsText = 3488;
const int kPrivacyText = 3489;
const int kSubmitText = 3058;
const int kSignedUpText = 3238;
const int kRecoveredText = 3239;
const int kLengthText = 1733;
const int kClassesText = 3374;
const int kEndingText = 3373;
const int kSameAsEmailText = 3370;
const int kMismatchText = 2005;
const int kNoEmailText = 3102;
const int kNoCodeText = 2929;
const int kNotAgreedText = 3245;
const int kWaitText = 47;
const int kTimeoutText = 2405;
const int kUnreachableText = 3041;
const int kUnauthText = 3042;
const int kBadEmailText = 3361;
const int kBadParameterText = 3043;
const int kExistsText = 3246;
const int kWrongCodeText = 2925;
const int kCodeExpiredText = 2926;
const int kFailedText = 2393;
const int kTooOftenText = 3375;

const char kSpecialChars[] = "!@$%^&*()_-=+|[{}]/?.>,`;:";
const char kEndingChars[] = "!\"#$%&'()*+,-./:;=>?@[\\]^_{|}";

QString legalLink(int textId, const QString &address)
{
    return QStringLiteral("<style> a {text-decoration: } </style> <a style='color:%1' href = %3> %2</a>")
        .arg(ColorManager::getColorName(ColorManager::CN_THEME), getLangText(textId), address);
}

// Brands 2 and 4 keep their legal pages at addresses of their own; the others follow one template.
void legalPages(QString *terms, QString *privacy)
{
    const zqClientConfig *config = zqClientConfig::instance();
    const int brand = config->cloudBrand >= 1 && config->cloudBrand <= 4 ? config->cloudBrand : 0;
    if (brand == 2 || brand == 4) {
        *terms = readMainString(config->cloudTermsUrls[brand]);
        *privacy = readMainString(config->cloudPrivacyUrls[brand]);
        if (!terms->isEmpty() && !privacy->isEmpty())
            return;
    }
    QString host = readMainString(config->cloudLegalHosts[brand]);
    if (host.isEmpty())
        host = getCloudDomain();
    const QString language = Widget_Login_Initialize::languageCode();
    const QString page = QStringLiteral("https://%1/zq/vms/%2/legal/%3.%4.html");
    *terms = page.arg(host, getCloudAppName(), QStringLiteral("termsofservice"), language);
    *privacy = page.arg(host, getCloudAppName(), QStringLiteral("privacypolicy"), language);
}

zqclientbaselabel *rowLabel(int textId, const char *name, QWidget *parent)
{
    auto *label = new zqclientbaselabel(getLangText(textId), parent);
    label->setObjectName(QLatin1String(name));
    label->setBaseHeight(kRowLabelHeight);
    return label;
}

zqclientbaselabel *statusIcon(const char *name, QWidget *parent)
{
    auto *icon = new zqclientbaselabel(parent);
    icon->setObjectName(QLatin1String(name));
    icon->setBaseSize(kIconSize, kIconSize);
    return icon;
}

zqclientpasswordlineedit *passwordEdit(const char *name, QWidget *parent)
{
    auto *edit = new zqclientpasswordlineedit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(Widget_Login_Initialize::kMaxPasswordLength);
    edit->setPlaceholderText(getLangText(kPasswordHint));
    edit->setBaseHeight(kFieldHeight);
    return edit;
}
} // namespace

Widget_Login_Initialize::Widget_Login_Initialize(int mode, QWidget *parent)
    : Widget_DialogBase(parent)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("Widget_Login_Initialize"));
    resize(kStartWidth, kStartHeight);
    setBaseWidth(kBaseWidth);
    buildWidgets();

    // Region list of the login dialog that opened this one.
    zqRegionList::fill(m_pBoxRegion, g_regionList);
    m_regionCompleter = zqRegionList::installCompleter(m_pBoxRegion, false);
    buildLegalLinks();

    m_codeTimer = new QTimer(this);
    m_codeTimer->setSingleShot(true);
    m_codeTimer->setInterval(zqLoginForms::kCodeTickMs);
    m_requestGuard = new QTimer(this);
    m_requestGuard->setSingleShot(true);
    m_requestGuard->setInterval(kRequestGuardMs);
    m_stackedWidget->setCurrentIndex(kFormPage);

    setTabOrder(m_pBtnClose, m_pEditAccount);
    setTabOrder(m_pEditAccount, m_pBoxRegion);
    setTabOrder(m_pBoxRegion, m_pEditCode);
    setTabOrder(m_pEditCode, m_pEditPassword);
    setTabOrder(m_pEditPassword, m_pEditConfirm);
    setTabOrder(m_pEditConfirm, m_pCheckAgree);
    setTabOrder(m_pCheckAgree, m_pBtnSubmit);
    setTabOrder(m_pBtnSubmit, m_pBtnCode);

    connect(m_pBtnSubmit, &QPushButton::clicked, this, &Widget_Login_Initialize::submit);
    connect(m_pBtnCode, &QPushButton::clicked, this, &Widget_Login_Initialize::sendEmailGetCode);
    connect(m_pBtnMin, &QPushButton::clicked, this, &Widget_Login_Initialize::minWindow);
    connect(m_pBtnClose, &QPushButton::clicked, this, &Widget_Login_Initialize::closeWindow);
    connect(zqcloudmanage::getInstance(), &zqcloudmanage::sendcloudinfosig, this,
            &Widget_Login_Initialize::recvCloudInfoSlot);
    connect(m_pLabAgreement, &QLabel::linkActivated, this, &Widget_Login_Initialize::openPolicyUrl);
    connect(m_pLabPrivacy, &QLabel::linkActivated, this, &Widget_Login_Initialize::openPolicyUrl);
    connect(m_pEditPassword, &QLineEdit::textChanged, this, &Widget_Login_Initialize::PasswordChange,
            Qt::UniqueConnection);
    connect(m_pEditConfirm, &QLineEdit::textChanged, this, &Widget_Login_Initialize::ConfirmPwdChange,
            Qt::UniqueConnection);
    connect(m_codeTimer, &QTimer::timeout, this, [this] {
        --m_countdown;
        updateCodeButton();
    });
    connect(m_requestGuard, &QTimer::timeout, this, &Widget_Login_Initialize::requestTimedOut);
    zqLoginForms::enableDragging(this);
}

void Widget_Login_Initialize::buildWidgets()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_pFrameTitle = new zqclientbaseframe(this);
    m_pFrameTitle->setObjectName(QStringLiteral("m_pFrameTitle"));
    m_pFrameTitle->setBackgroundColor(ColorManager::getColor(ColorManager::CN_TITLEBAR_BACKGROUND));
    m_pFrameTitle->setBaseHeight(kTitleHeight);
    auto *titleRow = new QHBoxLayout(m_pFrameTitle);
    titleRow->setContentsMargins(kMargin, 0, kMargin, 0);
    titleRow->setSpacing(kSpacing);
    m_pIconLogo = new zqclientbaselabel(m_pFrameTitle);
    m_pIconLogo->setObjectName(QStringLiteral("m_pIconLogo"));
    m_pIconLogo->setImage(getSvgPath(QStringLiteral("login/TitleLogo")));
    m_pLabTitle = new zqclientbaselabel(getLangText(m_mode == SignUp ? kSignUpTitle : kRecoveryTitle), m_pFrameTitle);
    m_pLabTitle->setObjectName(QStringLiteral("m_pLabTitle"));
    m_pLabTitle->setFontPixelSize(kTitlePixels);
    m_pLabTitle->setFontWeight(kTitleWeight);
    m_pBtnMin = new zqclientsvgpushbtn(m_pFrameTitle);
    m_pBtnMin->setObjectName(QStringLiteral("m_pBtnMin"));
    m_pBtnMin->setIcon(getSvgPath(QStringLiteral("home/Header/mini")), QString(), 4, 2);
    m_pBtnMin->setBaseSize(kTitleButtonSize, kTitleButtonSize);
    m_pBtnClose = new zqclientsvgpushbtn(m_pFrameTitle);
    m_pBtnClose->setObjectName(QStringLiteral("m_pBtnClose"));
    m_pBtnClose->setIcon(getSvgPath(QStringLiteral("home/Header/close")), QString(), 4, 2);
    m_pBtnClose->setBaseSize(kTitleButtonSize, kTitleButtonSize);
    titleRow->addWidget(m_pIconLogo);
    titleRow->addWidget(m_pLabTitle);
    titleRow->addStretch(1);
    titleRow->addWidget(m_pBtnMin);
    titleRow->addWidget(m_pBtnClose);
    outer->addWidget(m_pFrameTitle);
    auto *separator = new zqclientbaselabel(this);
    separator->setBackgroundColor(ColorManager::getColor(ColorManager::CN_DIVIDING_LINE_BG));
    separator->setBaseHeight(1);
    outer->addWidget(separator);

    m_stackedWidget = new zqclientstackedwidget(this);
    m_stackedWidget->setObjectName(QStringLiteral("m_stackedWidget"));
    outer->addWidget(m_stackedWidget);

    auto *form = new zqclientbasewidget;
    form->setObjectName(QStringLiteral("page"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(kSpacing);
    auto *noticeRow = new QHBoxLayout;
    m_pIconNotice = new zqclientbaselabel(form);
    m_pIconNotice->setObjectName(QStringLiteral("m_pIconNotice"));
    m_pIconNotice->setImage(getSvgPath(QStringLiteral("login/Notice")));
    m_pLabNotice = new zqclientbaselabel(getLangText(kNoticeText), form);
    m_pLabNotice->setObjectName(QStringLiteral("m_pLabNotice"));
    m_pLabNotice->setTextColor(ColorManager::getColor(ColorManager::CN_THEME));
    noticeRow->addWidget(m_pIconNotice);
    noticeRow->addWidget(m_pLabNotice, 1);
    column->addLayout(noticeRow);
    m_pLabPwdRules = new zqclientbaselabel(getLangText(kRulesText), form);
    m_pLabPwdRules->setObjectName(QStringLiteral("m_pLabPwdRules"));
    m_pLabPwdRules->setTextColor(ColorManager::getColor(ColorManager::CN_GLOBAL_TEXT_SUB_LIGHT));
    m_pLabPwdRules->setFontPixelSize(kRulesPixels);
    m_pLabPwdRules->setBaseHeight(kRulesHeight);
    m_pLabPwdRules->setWordWrap(true);
    column->addWidget(m_pLabPwdRules);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(kSpacing);
    grid->setVerticalSpacing(kSpacing);
    m_pLabAccount = rowLabel(kEmailText, "m_pLabAccount", form);
    m_pEditAccount = new zqclientbaselineedit(form);
    m_pEditAccount->setObjectName(QStringLiteral("m_pEditAccount"));
    m_pEditAccount->setPlaceholderText(getLangText(kEmailHint));
    m_pEditAccount->setToolTip(getLangText(kEmailHint));
    m_pEditAccount->setMinimumWidth(kAccountMinWidth);
    m_pEditAccount->setBaseHeight(kFieldHeight);
    grid->addWidget(m_pLabAccount, 0, 0);
    grid->addWidget(m_pEditAccount, 0, 1, 1, 2);

    m_pLabRegion = rowLabel(kRegionText, "m_pLabRegion", form);
    m_pBoxRegion = new zqclientbasecombobox(form);
    m_pBoxRegion->setObjectName(QStringLiteral("m_pBoxRegion"));
    m_pBoxRegion->setBaseHeight(kFieldHeight);
    grid->addWidget(m_pLabRegion, 1, 0);
    grid->addWidget(m_pBoxRegion, 1, 1, 1, 2);

    m_pLabCode = rowLabel(kCodeText, "m_pLabCode", form);
    m_pEditCode = new zqclientbaselineedit(form);
    m_pEditCode->setObjectName(QStringLiteral("m_pEditCode"));
    m_pEditCode->setPlaceholderText(getLangText(kCodeHint));
    m_pEditCode->setBaseHeight(kFieldHeight);
    m_pBtnCode = zqLoginForms::button(zqLoginForms::kGetCodeText, QStringLiteral("m_pBtnCode"), form);
    m_pBtnCode->adjustWidthToText(kCodeButtonMargin);
    if (m_pBtnCode->baseWidth() < kCodeButtonMinWidth)
        m_pBtnCode->setBaseWidth(kCodeButtonMinWidth);
    m_pBtnCode->setBaseHeight(kFieldHeight);
    grid->addWidget(m_pLabCode, 2, 0);
    grid->addWidget(m_pEditCode, 2, 1);
    grid->addWidget(m_pBtnCode, 2, 2);

    m_pLabPassword = rowLabel(m_mode == SignUp ? kPasswordText : kNewPasswordText, "m_pLabPassword", form);
    m_pEditPassword = passwordEdit("m_pEditPassword", form);
    m_pwdlabicon = statusIcon("m_pwdlabicon", form);
    grid->addWidget(m_pLabPassword, 3, 0);
    grid->addWidget(m_pEditPassword, 3, 1);
    grid->addWidget(m_pwdlabicon, 3, 2, Qt::AlignLeft);

    m_pLabStrength = rowLabel(kStrengthText, "m_pLabStrength", form);
    m_pWidStrength = new Widget_CipherStrength(form);
    m_pWidStrength->setObjectName(QStringLiteral("m_pWidStrength"));
    grid->addWidget(m_pLabStrength, 4, 0);
    grid->addWidget(m_pWidStrength, 4, 1);

    m_pLabCofirm = rowLabel(kConfirmText, "m_pLabCofirm", form);
    m_pEditConfirm = passwordEdit("m_pEditConfirm", form);
    m_confirmpwdlabicon = statusIcon("m_confirmpwdlabicon", form);
    grid->addWidget(m_pLabCofirm, 5, 0);
    grid->addWidget(m_pEditConfirm, 5, 1);
    grid->addWidget(m_confirmpwdlabicon, 5, 2, Qt::AlignLeft);
    column->addLayout(grid);

    auto *agreeRow = new QHBoxLayout;
    agreeRow->setSpacing(4);
    m_pCheckAgree = new zqclientbasecheckbox(getLangText(kAgreeText), form);
    m_pCheckAgree->setObjectName(QStringLiteral("m_pCheckAgree"));
    m_pCheckAgree->setChecked(true);
    m_pCheckAgree->setFocusPolicy(Qt::NoFocus);
    m_pLabAgreement = new zqclientbaselabel(form);
    m_pLabAgreement->setObjectName(QStringLiteral("m_pLabAgreement"));
    m_pLabAnd = new zqclientbaselabel(getLangText(kAndText), form);
    m_pLabAnd->setObjectName(QStringLiteral("m_pLabAnd"));
    m_pLabPrivacy = new zqclientbaselabel(form);
    m_pLabPrivacy->setObjectName(QStringLiteral("m_pLabPrivacy"));
    for (zqclientbaselabel *link : {m_pLabAgreement, m_pLabPrivacy}) {
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        link->setOpenExternalLinks(false);
    }
    agreeRow->addWidget(m_pCheckAgree);
    agreeRow->addWidget(m_pLabAgreement);
    agreeRow->addWidget(m_pLabAnd);
    agreeRow->addWidget(m_pLabPrivacy);
    agreeRow->addStretch(1);
    column->addLayout(agreeRow);
    if (m_mode != SignUp) {
        for (QWidget *widget : std::initializer_list<QWidget *>{m_pCheckAgree, m_pLabAgreement, m_pLabAnd, m_pLabPrivacy})
            widget->hide();
    }

    m_pLabTips = new zqclientbaselabel(form);
    m_pLabTips->setObjectName(QStringLiteral("m_pLabTips"));
    m_pLabTips->setTextColor(ColorManager::getColor(ColorManager::CN_BLOCKED));
    m_pLabTips->setBaseHeight(kTipsHeight);
    m_pLabTips->setWordWrap(true);
    column->addWidget(m_pLabTips);
    m_pBtnSubmit = zqLoginForms::button(kSubmitText, QStringLiteral("m_pBtnSubmit"), form);
    m_pBtnSubmit->adjustWidthToText(kSubmitMargin);
    m_pBtnSubmit->setBaseHeight(kFieldHeight);
    m_pBtnSubmit->setFocusPolicy(Qt::NoFocus);
    auto *submitRow = new QHBoxLayout;
    submitRow->addStretch(1);
    submitRow->addWidget(m_pBtnSubmit);
    submitRow->addStretch(1);
    column->addLayout(submitRow);
    column->addStretch(1);
    m_stackedWidget->addWidget(form);

    auto *success = new zqclientbasewidget;
    success->setObjectName(QStringLiteral("page_2"));
    auto *successColumn = new QVBoxLayout(success);
    successColumn->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    successColumn->addStretch(1);
    m_pPicSuccess = new zqclientbaselabel(success);
    m_pPicSuccess->setObjectName(QStringLiteral("m_pPicSuccess"));
    m_pPicSuccess->setImage(getSvgPath(QStringLiteral("login/Success")));
    m_pPicSuccess->setMinimumSize(kSuccessWidth, kSuccessHeight);
    m_pLabSuccess = new zqclientbaselabel(getLangText(m_mode == SignUp ? kSignedUpText : kRecoveredText), success);
    m_pLabSuccess->setObjectName(QStringLiteral("m_pLabSuccess"));
    m_pLabSuccess->setBaseHeight(kRowLabelHeight);
    m_pLabSuccess->setAlignment(Qt::AlignCenter);
    successColumn->addWidget(m_pPicSuccess, 0, Qt::AlignHCenter);
    successColumn->addWidget(m_pLabSuccess);
    successColumn->addStretch(1);
    m_stackedWidget->addWidget(success);
}

void Widget_Login_Initialize::buildLegalLinks()
{
    legalPages(&m_termsAddress, &m_privacyAddress);
    m_pLabAgreement->setText(legalLink(kTermsText, m_termsAddress));
    m_pLabPrivacy->setText(legalLink(kPrivacyText, m_privacyAddress));
}

QString Widget_Login_Initialize::languageCode()
{
    const zqSettingItem &item = zqClientConfig::instance()->languageCurrent;
    QSettings *settings = getMainSettings();
    const int bit = settings ? settings->value(item.key, 1).toInt() : 1;
    switch (bit) {
    case 2:
        return QStringLiteral("zh");
    case 4:
        return QStringLiteral("ru");
    case 8:
        return QStringLiteral("de");
    case 16:
        return QStringLiteral("uk");
    case 32:
        return QStringLiteral("it");
    case 256:
        return QStringLiteral("fr");
    case 512:
        return QStringLiteral("es");
    default:
        return QStringLiteral("en");
    }
}

void Widget_Login_Initialize::setRequestWait(int ms) { m_requestGuard->setInterval(ms); }

void Widget_Login_Initialize::setAccount(const QString &account) { m_pEditAccount->setText(account); }

void Widget_Login_Initialize::selectRegion(const QString &code) { zqRegionList::select(m_pBoxRegion, code); }

void Widget_Login_Initialize::setMinButtonVisible(bool visible) { m_pBtnMin->setVisible(visible); }

void Widget_Login_Initialize::setScale(double scale)
{
    Widget_DialogBase::setScale(scale);
    if (auto *popup = dynamic_cast<IWidgetBase *>(m_regionCompleter->popup()))
        popup->setScale(scale);
}

QString Widget_Login_Initialize::checkPassword(const QString &password) const
{
    if (password.size() < kMinPasswordLength || password.size() > kMaxPasswordLength)
        return getLangText(kLengthText).arg(kMinPasswordLength).arg(kMaxPasswordLength);
    bool digit = false, lower = false, upper = false, special = false;
    for (const char c : password.toUtf8()) {
        digit = digit || (c >= '0' && c <= '9');
        lower = lower || (c >= 'a' && c <= 'z');
        upper = upper || (c >= 'A' && c <= 'Z');
        special = special || (c != '\0' && std::strchr(kSpecialChars, c) != nullptr);
    }
    if (int(digit) + int(lower) + int(upper) + int(special) < kRequiredClasses)
        return getLangText(kClassesText).arg(kRequiredClasses);
    static const QRegularExpression ending(
        QStringLiteral("[a-zA-Z\\d%1]+$").arg(QRegularExpression::escape(QLatin1String(kEndingChars))));
    if (!ending.match(password).hasMatch())
        return getLangText(kEndingText);
    if (password == m_pEditAccount->text())
        return getLangText(kSameAsEmailText);
    return QString();
}

QString Widget_Login_Initialize::checkConfirmPassword(const QString &password, const QString &confirmation) const
{
    const QString error = checkPassword(confirmation);
    if (error.isEmpty() && password != confirmation)
        return getLangText(kMismatchText);
    return error;
}

void Widget_Login_Initialize::showFeedback(zqclientpasswordlineedit *edit, zqclientbaselabel *icon,
                                           const QString &error)
{
    if (error.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(edit->mapToGlobal(QPoint(0, 15)), error, edit);
    icon->setImage(getSvgPath(error.isEmpty() ? QStringLiteral("login/passwordcorrect")
                                              : QStringLiteral("login/passworderror")));
}

void Widget_Login_Initialize::PasswordChange(const QString &text)
{
    m_pWidStrength->onPasswordEditTextChange(text);
    showFeedback(m_pEditPassword, m_pwdlabicon, checkPassword(text.trimmed()));
}

void Widget_Login_Initialize::ConfirmPwdChange(const QString &text)
{
    showFeedback(m_pEditConfirm, m_confirmpwdlabicon,
                 checkConfirmPassword(m_pEditPassword->text(), text.trimmed()));
}

bool Widget_Login_Initialize::prepareCloudQueue()
{
    QString code;
    const int error = zqRegionList::chosenRegion(m_pBoxRegion, true, &code);
    if (error != 0) {
        m_pLabTips->setText(getLangText(error));
        return false;
    }
    if (zqRegionList::pointCloudAt(code))
        return true;
    m_pLabTips->setText(getLangText(kUnreachableText));
    return false;
}

void Widget_Login_Initialize::sendEmailGetCode()
{
    m_pLabTips->setText(QString());
    const QString email = m_pEditAccount->text();
    if (email.isEmpty()) {
        m_pLabTips->setText(getLangText(kNoEmailText));
        return;
    }
    if (!prepareCloudQueue())
        return;
    zqcloudmanage::getInstance()->SendEmailCode(email, codeUsage(), zqLoginForms::kCloudRequestSeconds);
    m_pBtnCode->setText(getLangText(kWaitText));
    m_pBtnCode->setEnabled(false);
    m_requestGuard->start();
}

QString Widget_Login_Initialize::codeUsage() const
{
    return m_mode == SignUp ? QStringLiteral("/usr/reg") : QStringLiteral("/usr/forgot_pwd");
}

void Widget_Login_Initialize::submit()
{
    const QString email = m_pEditAccount->text();
    const QString code = m_pEditCode->text();
    const QString password = m_pEditPassword->text();
    const QString confirmation = m_pEditConfirm->text();
    if (email.isEmpty()) {
        m_pLabTips->setText(getLangText(kNoEmailText));
        return;
    }
    if (code.isEmpty()) {
        m_pLabTips->setText(getLangText(kNoCodeText));
        return;
    }
    if (!prepareCloudQueue())
        return;
    const QString error = checkConfirmPassword(password, confirmation);
    m_pLabTips->setText(error);
    if (!error.isEmpty())
        return;
    if (m_pCheckAgree->isVisibleTo(this) && !m_pCheckAgree->isChecked()) {
        m_pLabTips->setText(getLangText(kNotAgreedText));
        return;
    }
    m_pBtnSubmit->setEnabled(false);
    m_pLabTips->setText(getLangText(kWaitText));
    zqcloudmanage *cloud = zqcloudmanage::getInstance();
    if (m_mode == SignUp)
        cloud->RegisterAccount(email, password, code, QHostInfo::localHostName(), QString(),
                               zqLoginForms::kCloudRequestSeconds);
    else
        cloud->ForgetPassword(email, password, code, zqLoginForms::kCloudRequestSeconds);
    m_requestGuard->start();
}

bool Widget_Login_Initialize::pending() const { return !m_pBtnSubmit->isEnabled() || !m_pBtnCode->isEnabled(); }

void Widget_Login_Initialize::requestTimedOut()
{
    if (!pending())
        return;
    m_pLabTips->setText(getLangText(kTimeoutText));
    m_pBtnSubmit->setEnabled(true);
    if (m_countdown <= 0 && !m_pBtnCode->isEnabled())
        updateCodeButton();
}

void Widget_Login_Initialize::recvCloudInfoSlot(const QJsonObject &head, const QJsonDocument &body,
                                                const QString &error, const QJsonObject &request,
                                                const QString &deviceId)
{
    Q_UNUSED(deviceId)
    if (!pending())
        return;
    const QString path = head.value(QLatin1String("msg")).toString();
    const bool submitReply = path == zqCloudPath::kReg || path == zqCloudPath::kForget;
    const bool codeReply = path == zqCloudPath::kSendEmail;
    if (error == zqcloudmanage::kTimeoutWord) {
        m_pLabTips->setText(getLangText(kTimeoutText));
        if (!m_pBtnCode->isEnabled()) {
            m_countdown = 0;
            updateCodeButton();
        }
        // The time-out already says why the request ended; no result word follows it.
        if (submitReply)
            m_pBtnSubmit->setEnabled(true);
        if (submitReply || codeReply)
            m_requestGuard->stop();
        return;
    }
    if (!submitReply && !codeReply)
        return;
    // A reply of another page's code request does not end this one.
    if (codeReply && request.value(QLatin1String("usage")).toString() != codeUsage())
        return;
    m_requestGuard->stop();

    const QString ret = head.value(QLatin1String("ret")).toString();
    int text = 0;
    if (ret == QLatin1String("e_service_unreachable"))
        text = kUnreachableText;
    else if (ret == QLatin1String("e_unauth"))
        text = kUnauthText;
    else if (ret == QLatin1String("e_parm_email"))
        text = kBadEmailText;
    else if (ret.contains(QLatin1String("e_parm")))
        text = kBadParameterText;
    else if (ret == QLatin1String("e_usr_existed"))
        text = kExistsText;
    else if (ret == QLatin1String("e_code"))
        text = kWrongCodeText;
    else if (ret == QLatin1String("e_code_expired"))
        text = kCodeExpiredText;
    else if (ret != QLatin1String("ok") && ret != QLatin1String("e_usr_not_exist"))
        text = kFailedText;
    if (ret == QLatin1String("e_usr_not_exist"))
        m_pLabTips->setText(QStringLiteral("The account does not exist"));
    else if (text != 0)
        m_pLabTips->setText(getLangText(text));

    if (submitReply) {
        if (ret == QLatin1String("ok")) {
            if (path == zqCloudPath::kReg) {
                const QJsonObject answer = body.object();
                m_accountInfo = QJsonObject{
                    {QStringLiteral("host"), zqcloudmanage::getInstance()->currentServer()},
                    {QStringLiteral("email"), request.value(QLatin1String("email"))},
                    {QStringLiteral("uid"), answer.value(QLatin1String("uid"))},
                    {QStringLiteral("terminal_uuid"), answer.value(QLatin1String("terminal_uuid"))},
                };
            }
            m_pLabTips->setText(QString());
            m_stackedWidget->setCurrentIndex(kSuccessPage);
        }
        m_pBtnSubmit->setEnabled(true);
        return;
    }
    if (!zqLoginForms::retryAfterSeconds(body, &m_countdown))
        m_countdown = 0;
    if (ret == QLatin1String("e_limit_frequency") && m_countdown > 0)
        m_pLabTips->setText(getLangText(kTooOftenText).arg(m_countdown));
    updateCodeButton();
}

void Widget_Login_Initialize::updateCodeButton()
{
    zqLoginForms::showCodeCountdown(m_pBtnCode, m_codeTimer, m_countdown);
}

void Widget_Login_Initialize::openPolicyUrl(const QString &link) { QDesktopServices::openUrl(QUrl(link)); }

void Widget_Login_Initialize::closeWindow() { emit doneRequest(-1, nullptr); }

void Widget_Login_Initialize::minWindow()
{
    if (m_hostDialog)
        emit SendMinDialogSig();
}

void Widget_Login_Initialize::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        submit();
    event->ignore();
}
