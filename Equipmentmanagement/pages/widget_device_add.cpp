#include "widget_device_add.h"

#include "deviceiteminfo.h"
#include "httpobj.h"
#include "pswrulecheck.h"
#include "widget_changepwd.h"
#include "widget_confirmbox.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbasecombobox.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselineedit.h"
#include "zqclientconfig.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqclientpasswordlineedit.h"
#include "zqdialogbase.h"
#include "zqdevpassword.h"
#include "zqequipmentmodel.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqp2paddress.h"
#include "zqtreemodel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

constexpr int kDovrelFlag = 5;
constexpr int kNoP2pFlag = 127;
constexpr int kBrandedProtocolsFlag = 53;
constexpr int kNoOnvifFlag = 101;
constexpr int kFixedNameFlag = 48;
constexpr int kNoForeignSdkFlags[] = {kDovrelFlag, 80, 104, 95, 106};

constexpr int kTabAddressText = 3363;
constexpr int kTabCloudText = 2915;
constexpr int kCloudGroupText = 3358;
constexpr int kNameText = 564;
constexpr int kLoginTypeText = 566;
constexpr int kAddressText = 3661;
constexpr int kP2pIdText = 172;
constexpr int kProtocolText = 571;
constexpr int kUserText = 752;
constexpr int kPasswordText = 572;
constexpr int kActivateText = 2353;
constexpr int kOwnSdkText = 567;
constexpr int kHikvisionText = 568;
constexpr int kDahuaText = 569;
constexpr int kOnvifText = 570;
constexpr int kCloudSdkText = 2947;
constexpr int kCancelText = 28;
constexpr int kAddText = 720;
constexpr int kSaveText = 2112;
constexpr int kHttpPortText = 2030;
constexpr int kHttpsPortText = 2604;
constexpr int kMediaPortText = 582;
constexpr int kPortText = 1753;
constexpr int kLockText = 1192;
constexpr int kNameEmptyText = 573;
constexpr int kApostropheText = 577;
constexpr int kNameUsedText = 578;
constexpr int kAddressEmptyText = 574;
constexpr int kUserEmptyText = 576;
constexpr int kCloudPasswordText = 2928;
constexpr int kOnvifAddressText = 2339;
constexpr int kSameLoginText = 579;
constexpr int kWaitingText = 2778;
constexpr int kNotConnectedText = 2775;
constexpr int kLoginLockedText = 1693;
constexpr int kRequestFailedText = 2506;
constexpr int kPasswordSetText = 2356;
constexpr int kUnknownStatusText = 1006;

constexpr int kSdkOwn = 0;
constexpr int kSdkOnvif = 3;
constexpr int kStatusLocked = 12;

// Login status to status text; a status not listed shows kUnknownStatusText.
int statusText(int status)
{
    static const int texts[] = {66, 68, 67, 63, 298, 302, 313, 64, 287, 301, 95, 125, 0, 169, 171,
                                1693, 1745, 1749, 1750, 2031, 4166};
    return status >= 0 && status < int(sizeof texts / sizeof *texts) ? texts[status] : kUnknownStatusText;
}

QString colonText(int id) { return QStringLiteral("%1:").arg(getLangText(id)); }

bool dottedIpv4(const QString &address)
{
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &p : parts) {
        if (p.isEmpty())
            return false;
        bool ok = false;
        const int v = p.toInt(&ok);
        if ((ok ? v : 0) < 0 || (ok ? v : 0) > 255)
            return false;
    }
    return true;
}

}  // namespace

Widget_Device_Add::Widget_Device_Add(DeviceIteminfo *device, QWidget *parent)
    : Widget_DialogBase(device, parent)
    , m_device(device)
    , m_editMode(device ? 1 : 0)
    , m_passwordEdited(device == nullptr)
{
    if (!m_device) {
        m_device = new DeviceIteminfo;
        m_ownDevice = true;
    }
    resize(430, 480);
    buildForm();
    m_labtime->setVisible(customer(kDovrelFlag));
    m_countdownTimer = new QTimer(this);
    m_countdownTimer->setInterval(1000);
    m_lockTimer = new QTimer(this);
    m_lockTimer->setInterval(1000);
    m_stackedWidget->setCurrentIndex(0);
    m_http = new httpObj(this, m_device);
    connect(m_http, &httpObj::HttpResp, this,
            [this](int cmdId, QJsonObject answer, int result, QByteArray) { recaddHttpResp(cmdId, answer, result); });

    fillAgreementItems();
    m_pUserName->installEventFilter(this);
    fillCloudGroups(m_ComboBoxCloudGrp);
    fillCloudGroups(m_ComboBoxCloudGrp_d);
    m_pActivate->hide();
    m_LabPortType->hide();
    m_pWidgetPortType->hide();
    Creatconnect();

    if (m_editMode) {
        fillFromDevice();
    } else {
        if (customer(kDovrelFlag) && m_pLoginType->count() > 1) {
            m_pLoginType->setCurrentIndex(1);
            m_pAgreementType->setEnabled(false);
            m_labIp->setText(colonText(kP2pIdText));
        }
        const bool cloudMode = g_loginMode == kCloudLoginMode;
        m_labCloudGrp->setVisible(cloudMode);
        m_ComboBoxCloudGrp->setVisible(cloudMode);
        if (cloudMode) {
            m_labAgreenment->hide();
            m_pAgreementType->hide();
            if (customer(kFixedNameFlag)) {
                m_labDevice->hide();
                m_pDeviceName->hide();
            }
        } else {
            m_pDevLoginStatus->clear();
        }
    }
}

Widget_Device_Add::~Widget_Device_Add()
{
    if (m_ownDevice && !m_handedOver)
        delete m_device;
    delete m_rules;
}

bool Widget_Device_Add::customer(int flag) const { return zqClientConfig::customerFlagSet(flag); }

void Widget_Device_Add::buildForm()
{
    auto *outer = new QVBoxLayout(this);
    m_stackedWidget = new QStackedWidget(this);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    outer->addWidget(m_stackedWidget);

    auto *page = new QWidget(m_stackedWidget);
    page->setObjectName(QStringLiteral("addDevWidget"));
    auto *pageLayout = new QVBoxLayout(page);
    m_tabWidget = new QTabWidget(page);
    m_tabWidget->setObjectName(QStringLiteral("tabWidget"));
    pageLayout->addWidget(m_tabWidget);

    auto *tab = new QWidget(m_tabWidget);
    tab->setObjectName(QStringLiteral("tab"));
    auto *grid = new QGridLayout(tab);
    grid->setSpacing(12);
    grid->setContentsMargins(0, 12, 0, 12);
    auto label = [tab](const char *name, const QString &text) {
        auto *l = new zqclientbaselabel(tab);
        l->setObjectName(QLatin1String(name));
        l->setText(text);
        return l;
    };
    auto edit = [tab](const char *name) {
        auto *e = new zqclientbaselineedit(tab);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    auto combo = [tab](const char *name) {
        auto *c = new zqclientbasecombobox(tab);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    m_labCloudGrp = label("labCloudGrp", colonText(kCloudGroupText));
    m_ComboBoxCloudGrp = combo("m_ComboBoxCloudGrp");
    m_labDevice = label("labDevice", colonText(kNameText));
    m_pDeviceName = edit("m_pDeviceName");
    m_labLogin = label("labLogin", colonText(kLoginTypeText));
    m_pLoginType = combo("m_pLoginType");
    m_pLoginType->addItem(getLangText(kAddressText));
    if (!customer(kNoP2pFlag))
        m_pLoginType->addItem(getLangText(kP2pIdText));
    m_labIp = label("labIp", colonText(kAddressText));
    m_pIpAddress = edit("m_pIpAddress");
    m_labAgreenment = label("labAgreenment", colonText(kProtocolText));
    m_pAgreementType = combo("m_pAgreementType");
    m_LabPortType = label("m_LabPortType", tr("Port Type:"));
    m_pWidgetPortType = new QWidget(tab);
    m_pWidgetPortType->setObjectName(QStringLiteral("m_pWidgetPortType"));
    auto *portTypeRow = new QHBoxLayout(m_pWidgetPortType);
    portTypeRow->setContentsMargins(0, 0, 0, 0);
    m_ChePortType = new zqclientbasecheckbox(m_pWidgetPortType);
    m_ChePortType->setObjectName(QStringLiteral("m_ChePortType"));
    m_pComPortType = new zqclientbasecombobox(m_pWidgetPortType);
    m_pComPortType->setObjectName(QStringLiteral("m_pComPortType"));
    m_pComPortType->addItem(QStringLiteral("Http"), 0);
    m_pComPortType->addItem(QStringLiteral("Https"), 1);
    m_pComPortType->addItem(QStringLiteral("Media"), 2);
    const QFontMetrics fm(m_pComPortType->font());
    m_pComPortType->setMinimumWidth(qMax(fm.horizontalAdvance(QStringLiteral("Https")),
                                         fm.horizontalAdvance(QStringLiteral("Media"))) + 40);
    m_pComPortType->hide();
    portTypeRow->addWidget(m_ChePortType);
    portTypeRow->addWidget(m_pComPortType);
    portTypeRow->addStretch();
    m_labPort = label("labPort", colonText(kHttpPortText));
    m_pPort = edit("m_pPort");
    m_pPort->setValidator(new QIntValidator(0, 65535, m_pPort));
    m_labUser = label("labUser", colonText(kUserText));
    m_pUserName = edit("m_pUserName");
    m_labPwd = label("labPwd", colonText(kPasswordText));
    m_plinepassword = new zqclientpasswordlineedit(tab);
    m_plinepassword->setObjectName(QStringLiteral("m_plinepassword"));
    m_pDevLoginStatus = label("m_pDevLoginStatus", QString());
    m_pDevLoginStatus->setWordWrap(true);
    m_pDevLoginStatus->setTextFormat(Qt::PlainText);
    m_pActivate = new zqclienticonpushbtn(tab);
    m_pActivate->setObjectName(QStringLiteral("m_pActivate"));
    m_pActivate->setText(getLangText(kActivateText));
    m_labtime = label("m_labtime", QString());
    m_labtime->setWordWrap(true);

    int row = 0;
    using Row = std::pair<QWidget *, QWidget *>;
    const Row rows[] = {{m_labCloudGrp, m_ComboBoxCloudGrp}, {m_labDevice, m_pDeviceName},
                        {m_labLogin, m_pLoginType},         {m_labIp, m_pIpAddress},
                        {m_labAgreenment, m_pAgreementType}, {m_LabPortType, m_pWidgetPortType},
                        {m_labPort, m_pPort},               {m_labUser, m_pUserName},
                        {m_labPwd, m_plinepassword},        {m_pDevLoginStatus, m_pActivate}};
    for (const Row &pair : rows) {
        grid->addWidget(pair.first, row, 0);
        grid->addWidget(pair.second, row, 1);
        ++row;
    }
    grid->addWidget(m_labtime, row, 0, 1, 2);
    grid->setRowStretch(row + 1, 1);
    m_tabWidget->addTab(tab, getLangText(kTabAddressText));
    buildCloudTab();

    auto *buttons = new QHBoxLayout;
    m_pAddDevice = new zqclienticonpushbtn(page);
    m_pAddDevice->setObjectName(QStringLiteral("m_pAddDevice"));
    m_pAddDevice->setText(getLangText(m_editMode ? kSaveText : kAddText));
    m_pCancel = new zqclienticonpushbtn(page);
    m_pCancel->setObjectName(QStringLiteral("m_pCancel"));
    m_pCancel->setText(getLangText(kCancelText));
    const QFontMetrics bm(m_pAddDevice->font());
    const int width = qMax(bm.horizontalAdvance(m_pAddDevice->text()), bm.horizontalAdvance(m_pCancel->text())) + 20;
    m_pAddDevice->setMinimumWidth(width);
    m_pCancel->setMinimumWidth(width);
    buttons->addStretch();
    buttons->addWidget(m_pAddDevice);
    buttons->addWidget(m_pCancel);
    pageLayout->addLayout(buttons);
    m_stackedWidget->addWidget(page);

    m_changePwd = new widget_ChangePwd(m_stackedWidget);
    m_changePwd->setObjectName(QStringLiteral("ChangepwdWidget"));
    m_stackedWidget->addWidget(m_changePwd);
}

void Widget_Device_Add::fillAgreementItems()
{
    m_pAgreementType->clear();
    m_pAgreementType->addItem(getLangText(kOwnSdkText), 0);
    if (customer(kBrandedProtocolsFlag)) {
        m_pAgreementType->addItem(QStringLiteral("Plarix Pro"), 6);
        m_pAgreementType->addItem(QStringLiteral("Plarix Lite"), 7);
    }
    bool foreign = true;
    for (int flag : kNoForeignSdkFlags)
        foreign = foreign && !customer(flag);
    if (foreign) {
        m_pAgreementType->addItem(getLangText(kHikvisionText), 1);
        m_pAgreementType->addItem(getLangText(kDahuaText), 2);
    }
    if (!customer(kNoOnvifFlag))
        m_pAgreementType->addItem(getLangText(kOnvifText), 3);
}

void Widget_Device_Add::Creatconnect()
{
    connect(m_pAddDevice, &QAbstractButton::clicked, this, &Widget_Device_Add::addDevice);
    connect(m_pCancel, &QAbstractButton::clicked, this, &Widget_Device_Add::Canceladd);
    connect(m_pLoginType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Widget_Device_Add::ModifyLoginType);
    connect(m_pAgreementType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Widget_Device_Add::ModifyAgreementType);
    connect(m_pComPortType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Widget_Device_Add::changePortLabText);
    connect(m_ChePortType, &QAbstractButton::clicked, this, [this](bool checked) {
        m_pComPortType->setVisible(checked);
        setPortLabel(checked ? portTypeLabel() : kHttpPortText);
    });
    connect(m_countdownTimer, &QTimer::timeout, this, &Widget_Device_Add::ShowCountDown);
    connect(m_lockTimer, &QTimer::timeout, this, &Widget_Device_Add::showLockTick);
    connect(m_changePwd, &Widget_DialogBase::doneRequest, this, &Widget_Device_Add::changePwdResp);
    connect(m_plinepassword, &QLineEdit::textEdited, this, &Widget_Device_Add::OnDevicePwdEdit);
    connect(m_pActivate, &QAbstractButton::clicked, this, &Widget_Device_Add::startFirstPasswordStep);
    connect(this, &Widget_DialogBase::doneRequest, this, [this](ResultType result, QObject *) {
        m_lastResult = result;
    });
    connect(m_ComboBoxAddMethod_d, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { DynamicModeChange(m_ComboBoxAddMethod_d->itemData(index).toInt()); });
    connect(m_btnCloudAdd_d, &QAbstractButton::clicked, this, &Widget_Device_Add::addCloudDeviceByDynamic);
    connect(m_btnCloudCancel_d, &QAbstractButton::clicked, this, &Widget_Device_Add::Canceladd);
}

void Widget_Device_Add::setEquipmentModel(zqEquipmentModel *model) { m_model = model; }

void Widget_Device_Add::setTreeModel(zqtreemodel *tree) { m_tree = tree; }

void Widget_Device_Add::setCountdownTickMs(int ms) { m_countdownTimer->setInterval(ms); }

void Widget_Device_Add::setInitialFocus() { m_pDeviceName->setFocus(); }

bool Widget_Device_Add::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pUserName && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab) {
        if (m_pUserName->hasFocus()) {
            m_plinepassword->setFocus();
            m_plinepassword->setCursorPosition(m_plinepassword->text().size());
        }
        return true;
    }
    return Widget_DialogBase::eventFilter(watched, event);
}

void Widget_Device_Add::setPortLabel(int textId) { m_labPort->setText(colonText(textId)); }

int Widget_Device_Add::portTypeLabel() const
{
    switch (m_pComPortType->currentIndex()) {
    case 1: return kHttpsPortText;
    case 2: return kMediaPortText;
    default: return kHttpPortText;
    }
}

void Widget_Device_Add::fillFromDevice()
{
    DeviceIteminfo *d = m_device;
    m_pLoginType->setEnabled(false);
    m_tabWidget->removeTab(1);
    m_tabWidget->setTabText(0, QString());
    m_tabWidget->setStyleSheet(QStringLiteral("QTabWidget{background-color:#00000000;}"));
    m_tabWidget->tabBar()->hide();
    m_pComPortType->setCurrentIndex(d->m_loginPortType >= 0 && d->m_loginPortType < 3 ? d->m_loginPortType : 0);
    m_ChePortType->setChecked(d->m_checkSelPortType);
    m_pDeviceName->setText(d->m_name);
    if (d->m_loginType == 0) {
        m_pLoginType->setCurrentIndex(0);
        m_pIpAddress->setText(d->m_address);
    } else if (m_pLoginType->count() == 2) {
        m_pLoginType->setCurrentIndex(1);
        m_pIpAddress->setText(d->m_p2pId);
        m_pAgreementType->setEnabled(false);
    }
    m_pPort->setText(QString::number(d->m_port));
    const int item = m_pAgreementType->findData(d->m_factoryType);
    if (item >= 0)
        m_pAgreementType->setCurrentIndex(item);
    m_pUserName->setText(d->m_user);
    // The stored password never comes back into the form: the field stays empty until the operator types.
    m_plinepassword->clear();
    m_plinepassword->setEyeVisible(false);
    m_labIp->setText(colonText(m_pLoginType->currentIndex() == 1 ? kP2pIdText : kAddressText));

    const int kind = d->getSdkType();
    if (d->isCloudDevice()) {
        for (QWidget *w : {static_cast<QWidget *>(m_pLoginType), static_cast<QWidget *>(m_pIpAddress),
                           static_cast<QWidget *>(m_ChePortType), static_cast<QWidget *>(m_pPort),
                           static_cast<QWidget *>(m_pUserName), static_cast<QWidget *>(m_plinepassword),
                           static_cast<QWidget *>(m_pAgreementType)})
            w->setEnabled(false);
        m_pComPortType->hide();
        m_pAgreementType->clear();
        m_pAgreementType->addItem(getLangText(kCloudSdkText), DeviceIteminfo::kCloudSdk);
        m_labCloudGrp->hide();
        m_ComboBoxCloudGrp->hide();
    } else if (kind == kSdkOnvif) {
        setPortLabel(kHttpPortText);
    } else if (kind == kSdkOwn) {
        m_pComPortType->setVisible(m_ChePortType->isChecked());
        m_LabPortType->show();
        m_pWidgetPortType->show();
        setPortLabel(d->m_loginPortType == 1 ? kHttpsPortText
                                              : d->m_loginPortType == 2 ? kMediaPortText : kHttpPortText);
    } else if (kind == 1 || kind == 2) {
        setPortLabel(kMediaPortText);
    } else {
        setPortLabel(kPortText);
    }
    m_labCloudGrp->hide();
    m_ComboBoxCloudGrp->hide();

    if (d->m_nConnStatus == kStatusLocked) {
        d->stopDevLockTimedown();
        m_lockTimer->start();
        showLockTick();
    } else if (d->m_nConnStatus >= 0) {
        m_pDevLoginStatus->setText(getLangText(statusText(d->m_nConnStatus)));
    }
    if (customer(kFixedNameFlag) && d->m_cloudIsBound)
        m_pDeviceName->setEnabled(false);
}

void Widget_Device_Add::showLockTick()
{
    m_pDevLoginStatus->setText(getLangText(kLockText).arg(m_device->m_loginLimitCount, m_device->m_lockSeconds));
    const int left = m_device->m_lockSeconds.toInt();
    if (left <= 0)
        m_lockTimer->stop();
    else
        m_device->m_lockSeconds = QString::number(left - 1);
}

void Widget_Device_Add::ModifyLoginType(int index)
{
    if (index == 1) {
        if (m_editMode)
            m_pIpAddress->setText(m_device->m_p2pId);
        m_labIp->setText(colonText(kP2pIdText));
        const int kind = m_pAgreementType->currentData().toInt();
        if (kind != 0 && kind != 6 && kind != 7)
            m_pAgreementType->setCurrentIndex(0);
        m_pAgreementType->setEnabled(false);
    } else {
        if (m_editMode) {
            m_pIpAddress->setText(m_device->m_address);
            const int item = m_pAgreementType->findData(m_device->m_factoryType);
            if (item >= 0)
                m_pAgreementType->setCurrentIndex(item);
        }
        m_labIp->setText(colonText(kAddressText));
        m_pAgreementType->setEnabled(true);
    }
}

void Widget_Device_Add::ModifyAgreementType(int index)
{
    const int kind = normalizeSdkType(m_pAgreementType->itemData(index).toInt());
    if (kind == kSdkOnvif)
        setPortLabel(kHttpPortText);
    else if (kind != kSdkOwn)
        setPortLabel(kPortText);
    else
        setPortLabel(m_ChePortType->isChecked() ? portTypeLabel() : kHttpPortText);
    const bool portType = m_editMode && kind == kSdkOwn;
    m_LabPortType->setVisible(portType);
    m_pWidgetPortType->setVisible(portType);
}

void Widget_Device_Add::changePortLabText(int index)
{
    const int httpPort = customer(kDovrelFlag) ? 85 : 80;
    int label = kPortText;
    int port = httpPort;
    switch (index) {
    case 0: label = kHttpPortText; break;
    case 1: label = kHttpsPortText; port = 443; break;
    case 2: label = kMediaPortText; port = customer(kFixedNameFlag) ? 9555 : 9000; break;
    default: break;
    }
    setPortLabel(label);
    m_pPort->setText(QString::number(port));
}

void Widget_Device_Add::OnDevicePwdEdit(QString text)
{
    Q_UNUSED(text)
    // The field never holds the stored password: from the first edit on, what was typed replaces it.
    m_passwordEdited = true;
    m_plinepassword->setEyeVisible(true);
}

void Widget_Device_Add::failInput(int textId, QWidget *field, bool moveFocus)
{
    m_lastInputError = textId;
    if (moveFocus)
        field->setFocus();
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), getLangText(textId), field);
}

void Widget_Device_Add::failPopup(const QString &text, int textId)
{
    m_lastInputError = textId;
    zqclientmsgpopup::getInstance()->showMessage(text);
}

bool Widget_Device_Add::checkInput()
{
    m_lastInputError = 0;
    const qulonglong excluded = customer(kDovrelFlag) || m_editMode ? qulonglong(m_device->m_id) : qulonglong(-1);
    const QString name = m_pDeviceName->text().trimmed();
    if (m_pDeviceName->isVisibleTo(this) && name.isEmpty())
        return failInput(kNameEmptyText, m_pDeviceName), false;
    if (name.contains(QLatin1Char('\'')))
        return failPopup(getLangText(kApostropheText), kApostropheText), false;
    if (m_model && !name.isEmpty() && m_model->isDeviceNameUsed(excluded, name))
        return failInput(kNameUsedText, m_pDeviceName), false;
    if (m_editMode && m_device->isCloudDevice()) {
        if (name != m_device->m_name) {
            m_nameChanged = true;
            m_device->m_name = name;
        }
        return true;
    }
    QString address = m_pIpAddress->text().trimmed();
    if (address.isEmpty())
        return failInput(kAddressEmptyText, m_pIpAddress), false;
    if (m_pUserName->isVisibleTo(this) && m_pUserName->text().trimmed().isEmpty())
        return failInput(kUserEmptyText, m_pUserName), false;
    const QString password = m_plinepassword->text().trimmed();
    if (g_loginMode == kCloudLoginMode && password.isEmpty())
        return failInput(kCloudPasswordText, m_plinepassword), false;
    const bool agreementShown = m_pAgreementType->isVisibleTo(this);
    if (agreementShown && m_pAgreementType->currentData().toInt() == kSdkOnvif) {
        if (address.contains(QLatin1Char('.')) ? !dottedIpv4(address) : agreementShown)
            return failPopup(getLangText(kOnvifAddressText), kOnvifAddressText), false;
    }
    const quint16 port = quint16(m_pPort->text().toUInt());
    address = m_device->getIpAddress(address);
    bool isAddress = true;
    int p2pType = 0;
    if (m_pLoginType->currentIndex() == 1)
        setDeviceLoginType(address, isAddress, p2pType);
    QString ip = m_device->m_address;
    QString id;
    if (p2pType != 0)
        id = address;
    else
        ip = address;
    const QString user = m_pUserName->text().trimmed();
    QString existing;
    if (m_model && m_model->isDuplicateDevice(excluded, p2pType != 0 ? id : ip, port, user, existing))
        return failPopup(QStringLiteral("%1 %2").arg(existing, getLangText(kSameLoginText)), kSameLoginText), false;

    if (name != m_device->m_name)
        m_nameChanged = true;
    if (!agreementShown) {
        m_device->m_agreementType = getLangText(kOwnSdkText);
        m_device->m_factoryType = 0;
    } else {
        m_device->m_agreementType = m_pAgreementType->currentText();
        m_device->m_factoryType = m_pAgreementType->currentData().toInt();
    }
    if (m_editMode && m_device->m_factoryType == 0) {
        if (m_ChePortType->isChecked()) {
            if (m_pComPortType->currentIndex() == 2)
                m_device->m_mediaPort = port;
            else
                m_device->m_webPort = port;
        }
        m_device->m_checkSelPortType = m_ChePortType->isChecked();
        m_device->m_loginPortType = m_pComPortType->currentIndex();
    }
    if (m_device->m_ddnsServer.isEmpty())
        m_device->m_ddnsServer = DeviceIteminfo().m_ddnsServer;
    m_device->m_firstLogin = false;
    m_device->m_name = name.isEmpty() ? ip : name;
    m_device->m_loginType = p2pType;
    m_device->m_address = ip;
    m_device->m_p2pId = id;
    m_device->m_port = port;
    m_device->m_hasP2pId = p2pType != 0;
    m_device->m_user = user;
    // An edit that left the password field alone keeps the stored password.
    if (!m_editMode || m_passwordEdited)
        m_device->m_password = password;
    return true;
}

void Widget_Device_Add::finish(ResultType result, QObject *object)
{
    if (object == m_device && result >= 0)
        m_handedOver = true;
    emit doneRequest(result, object);
}

void Widget_Device_Add::addDevice()
{
    if (!checkInput())
        return;
    if (m_editMode)
        return finish(1, m_device);
    if (g_loginMode == kCloudLoginMode)
        return startStaticCloudAdd();
    if (customer(kDovrelFlag)) {
        m_countdown = kCountdownSeconds;
        m_labtime->setText(getLangText(kWaitingText));
        m_pAddDevice->setEnabled(false);
        m_countdownTimer->start();
        connect(m_device, &DeviceIteminfo::webConnectstatus, this, &Widget_Device_Add::RevDevStatus,
                Qt::UniqueConnection);
        if (!m_handedOver) {
            m_handedOver = true;
            emit SendAddDevSig(m_device);
        } else {
            m_device->login();
        }
        return;
    }
    finish(1, m_device);
}

void Widget_Device_Add::RevDevStatus(int status)
{
    Q_UNUSED(status)
    if (m_device->isOnline()) {
        m_countdownTimer->stop();
        disconnect(m_device, &DeviceIteminfo::webConnectstatus, this, &Widget_Device_Add::RevDevStatus);
        return finish(0, nullptr);
    }
    const QString failure = m_device->getLoginFailText();
    if (failure.isEmpty())
        return;
    disconnect(m_device, &DeviceIteminfo::webConnectstatus, this, &Widget_Device_Add::RevDevStatus);
    m_countdownTimer->stop();
    zqclientmsgpopup::getInstance()->showMessage(
        getLangText(failure == getLangText(kLoginLockedText) ? kLoginLockedText : kNotConnectedText));
    finish(-1, nullptr);
}

void Widget_Device_Add::ShowCountDown()
{
    if (--m_countdown <= 0) {
        m_countdownTimer->stop();
        disconnect(m_device, &DeviceIteminfo::webConnectstatus, this, &Widget_Device_Add::RevDevStatus);
        zqclientmsgpopup::getInstance()->showMessage(getLangText(kNotConnectedText));
        return finish(-1, nullptr);
    }
    m_labtime->setText(getLangText(kWaitingText));
}

void Widget_Device_Add::Canceladd() { finish(-1, nullptr); }

// ---- First password of a device that is not activated yet

void Widget_Device_Add::startFirstPasswordStep()
{
    m_manualActivation = true;
    const zqDevPassword::Request r = zqDevPassword::request(zqDevPassword::CmdAccountRules);
    m_http->sendJsonRequest(r.path, r.body, kCmdAccountRules, zqDevPassword::kTimeoutSeconds, true);
    m_stackedWidget->setCurrentIndex(1);
}

void Widget_Device_Add::recaddHttpResp(int cmdId, QJsonObject answer, int result)
{
    if (cmdId != kCmdAccountRules && cmdId != kCmdTransKey && cmdId != kCmdFirstPassword)
        return;
    if (result != 0 || answer.isEmpty()) {
        if (cmdId == kCmdFirstPassword || m_manualActivation) {
            // A failed request never counts as a set password.
            m_pendingPassword.clear();
            if (m_manualActivation)
                zqclientmsgpopup::getInstance()->showMessage(getLangText(kRequestFailedText));
            else
                finish(1, m_device);
        }
        return;
    }
    if (cmdId == kCmdAccountRules) {
        if (!m_rules)
            m_rules = new PswRuleCheck;
        const QJsonObject data = answer.value(QLatin1String("data")).toObject();
        m_rules->parseAccountRules(data.value(QLatin1String("password")).toObject());
        m_changePwd->setRuleCheck(m_rules);
        m_changePwd->setLengthBounds(m_rules->maxLength(), m_rules->minLength());
        m_changePwd->setCameraOptions(data.contains(QLatin1String("password_activation")), true, false);
        return;
    }
    if (cmdId == kCmdTransKey) {
        const zqDevPassword::KeyRecord key = zqDevPassword::firstKey(answer);
        if (!m_rules)
            m_rules = new PswRuleCheck;
        m_rules->setPeerKey(key.key, key.seq);
        zqDevPassword::FirstPassword input;
        input.password = m_changePwd->password();
        input.syncActivation = m_changePwd->syncActivation();
        input.activationPassword = m_changePwd->activationPassword();
        input.keepDefaultConnectPwd = m_changePwd->keepDefaultConnectPwd();
        input.deviceHasActivationPwd = true;
        QJsonObject data;
        QString message;
        if (!zqDevPassword::firstPasswordEncrypted(input, *m_rules, &data, &message)) {
            // No device key: the password would have to travel in clear, which only the operator may allow.
            if (!message.isEmpty())
                return zqclientmsgpopup::getInstance()->showMessage(message);
            if (!plainPasswordAllowed())
                return zqclientmsgpopup::getInstance()->showMessage(getLangText(kRequestFailedText));
            data = zqDevPassword::firstPasswordPlain(input, m_rules);
        }
        m_pendingPassword = input.password;
        return sendFirstPassword(data);
    }
    onFirstPasswordAnswer(answer, result);
}

void Widget_Device_Add::onFirstPasswordAnswer(const QJsonObject &answer, int result)
{
    Q_UNUSED(result)
    if (!zqDevPassword::succeeded(answer)) {
        m_pendingPassword.clear();
        // The device's own words, shown as plain text.
        return zqclientmsgpopup::getInstance()->showMessage(zqDevPassword::reason(answer));
    }
    // Saved only now that the device took it.
    m_device->m_password = m_pendingPassword;
    m_pendingPassword.clear();
    m_stackedWidget->setCurrentIndex(0);
    m_pActivate->hide();
    m_pDevLoginStatus->clear();
    zqclientmsgpopup::getInstance()->showMessage(getLangText(kPasswordSetText));
    if (!m_manualActivation)
        finish(1, m_device);
}

bool Widget_Device_Add::plainPasswordAllowed()
{
    if (m_device->m_protocol == DeviceIteminfo::ProtocolHttps)
        return true;
    if (m_plainConsent)
        return m_plainConsent(m_device);
    zqdialogbase dialog(new Widget_ConfirmBox(tr("The device %1 cannot take the password protected. Send it "
                                                 "unprotected over HTTP?")
                                                  .arg(m_device->m_name)),
                        QString(), this);
    return dialog.exec() == 0;
}

void Widget_Device_Add::sendFirstPassword(const QJsonObject &data)
{
    m_http->sendJsonRequest(zqDevPassword::pathOf(zqDevPassword::CmdFirstPassword), zqDevPassword::envelope(data),
                            kCmdFirstPassword, zqDevPassword::kTimeoutSeconds, true);
}

void Widget_Device_Add::changePwdResp(ResultType result, QObject *object)
{
    Q_UNUSED(object)
    if (result == -1) {
        if (m_manualActivation)
            m_stackedWidget->setCurrentIndex(0);
        else
            finish(1, m_device);
        return;
    }
    if (m_device->m_passwordEnc) {
        const zqDevPassword::Request r = zqDevPassword::request(zqDevPassword::CmdTransKey);
        m_http->sendJsonRequest(r.path, r.body, kCmdTransKey, zqDevPassword::kTimeoutSeconds, true);
        return;
    }
    if (!plainPasswordAllowed())
        return zqclientmsgpopup::getInstance()->showMessage(getLangText(kRequestFailedText));
    zqDevPassword::FirstPassword input;
    input.password = m_changePwd->password();
    input.syncActivation = m_changePwd->syncActivation();
    input.activationPassword = m_changePwd->activationPassword();
    input.keepDefaultConnectPwd = m_changePwd->keepDefaultConnectPwd();
    m_pendingPassword = input.password;
    sendFirstPassword(zqDevPassword::firstPasswordPlain(input, m_rules));
}
