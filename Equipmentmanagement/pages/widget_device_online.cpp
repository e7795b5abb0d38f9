#include "widget_device_online.h"

#include "devbase.h"
#include "qdevdataevent.h"
#include "tnonlinedevicesmodel.h"
#include "widget_device_online_netfilter.h"
#include "widget_qbarcode.h"
#include "zqclientbasecombobox.h"
#include "widget_cipherstrength.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselineedit.h"
#include "zqclientpasswordlineedit.h"
#include "zqclientbasetableview.h"
#include "zqclientcheckheaderview.h"
#include "zqclientconfig.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqcurrentuser.h"
#include "zqcuruserright.h"
#include "zqcustomtreewidget.h"
#include "zqdevsearch.h"
#include "zqdialogbase.h"
#include "zqequipmentmodel.h"
#include "zqeventtypes.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqmulticastdevice.h"
#include "zqmulticastsearch.h"
#include "zqmulticastsession.h"
#include "zqmulticastx25519.h"
#include "zqonlinedevicesdelegate.h"
#include "zqtreemodel.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kTextProtocol = 730;
constexpr int kTextRefresh = 475;
constexpr int kTextFilter = 731;
constexpr int kTextAdd = 720;
constexpr int kTextBatchActivate = 2355;
constexpr int kTextTotal = 732;
constexpr int kTextSelected = 733;
constexpr int kTextOwnProtocol = 567;
constexpr int kTextHikvision = 568;
constexpr int kTextDahua = 569;
constexpr int kTextOnvif = 570;
constexpr int kTextSearchDone = 1715;
constexpr int kTextSearching = 1716;
constexpr int kTextMadeUpName = 587;
constexpr int kTextQrTitle = 589;
constexpr int kTextNothingToAdd = 3502;
constexpr int kTextKeyChanged = 6140;
constexpr int kTextUser = 734;
constexpr int kTextPassword = 174;
constexpr int kTextConfirm = 2347;
constexpr int kTextActivate = 2353;
constexpr int kActivateBaseWidth = 80;
constexpr int kButtonHeight = 32;
// Room beside a button's text.
constexpr int kTextPadding = 20;

constexpr int kCustomerOemA = 53;
constexpr int kCustomerOemB = 60;
constexpr int kCustomerOemC = 95;
constexpr int kCustomerOemD = 98;
constexpr int kCustomerOemE = 61;
constexpr int kCustomerNoForeign1 = 80;
constexpr int kCustomerNoForeign2 = 104;
constexpr int kCustomerNoForeign3 = 106;
constexpr int kCustomerNoOnvif = 101;

constexpr int kProtocolOwn = 0;
constexpr int kProtocolHikvision = 1;
constexpr int kProtocolDahua = 2;
constexpr int kProtocolOnvif = 3;
constexpr int kProtocolOemA = 6;
constexpr int kProtocolOemB = 7;

constexpr int kMaxFound = 4096;
constexpr quint16 kDefaultWebPort = 80;

// Index 0 and customer names that the SDK's search takes as "oem type".
const char *const kOemTypes[Widget_Device_Online::kOemTypeCount] = {
    "default", "quenta", "brisko", "fennox", "norvel", "dovrel", "harlin", "pellon", "eldia", "haldia", "salmar",
    "marlon"};

bool flag(int n) { return zqClientConfig::customerFlagSet(n); }
bool dovrel() { return flag(CUSTOMER_DOVREL); }
int folded(int protocol) { return protocol == kProtocolOemA || protocol == kProtocolOemB ? kProtocolOwn : protocol; }

// A later answer only fills what is still unknown.
template <typename T, typename V>
void fillZero(T &field, V value)
{
    if (field == 0 && value > 0)
        field = T(value);
}
void fillEmpty(QString &field, const QString &value)
{
    if (field.isEmpty() && !value.isEmpty())
        field = value;
}
quint32 addressValue(const QStringList &parts)
{
    quint32 v = 0;
    for (const QString &p : parts)
        v = (v << 8) | quint32(p.toUInt() & 0xFF);
    return v;
}
bool dottedQuad(const QString &ip, QStringList *parts)
{
    const QStringList p = ip.split(QLatin1Char('.'));
    if (p.size() != 4)
        return false;
    for (const QString &s : p) {
        bool ok = false;
        const uint v = s.toUInt(&ok);
        if (!ok || v > 255)
            return false;
    }
    *parts = p;
    return true;
}
}  // namespace

Widget_Device_Online::Widget_Device_Online(QWidget *parent) : Widget_Device_Online(parent, nullptr) {}

Widget_Device_Online::Widget_Device_Online(QWidget *parent, std::unique_ptr<zqMulticastCipher> cipher)
    : zqclientbasewidget(parent), m_model(TNOnlineDevicesModel::instance()), m_cipher(std::move(cipher))
{
    setObjectName(QStringLiteral("Widget_Device_Online"));
    if (!m_cipher) {
        auto own = std::make_unique<zqMulticastX25519>();
        qDebug() << "Widget_Device_Online public key:" << own->publicKey();
        m_cipher = std::move(own);
    }
    if (m_model && !m_model->equipmentModel()) {
        if (zqtreemodel *tree = zqcustomtreewidget::treeModel())
            m_model->setEquipmentModel(tree->equipmentModel());
    }
    auto timer = [this](int ms, bool single) {
        auto *t = new QTimer(this);
        t->setInterval(ms);
        t->setSingleShot(single);
        return t;
    };
    m_animationTimer = timer(kAnimationMs, false);
    m_searchTimer = timer(kSearchTimeoutMs, true);
    m_multicastTimer = timer(kMulticastWindowMs, true);
    m_delayedTimer = timer(kDelayedSearchMs, true);
    m_replyWaitTimer = timer(kReplyWaitMs, true);
    m_multicast = new zqmulticastsearch(this);
    m_session = new zqmulticastsession(m_cipher.get(), this);

    buildForm();
    applyRules();
    if (flag(kCustomerOemB))
        m_oemIndex = 6;
    else if (flag(kCustomerOemC))
        m_oemIndex = 7;
    else if (flag(kCustomerOemD))
        m_oemIndex = 8;
    else if (flag(kCustomerOemE))
        m_oemIndex = 11;
    m_table->horizontalHeader()->setSortIndicator(TNOnlineDevicesModel::ColManufacturer, Qt::DescendingOrder);
    m_table->horizontalHeader()->setSortIndicatorShown(true);
    m_table->setSortingEnabled(true);
    connectAll();
}

Widget_Device_Online::~Widget_Device_Online()
{
    devBase::destroySearch(&m_sdkSearch);
    clearResults();
    dropUnpublished();
}

void Widget_Device_Online::buildForm()
{
    resize(1035, 347);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(12);
    outer->setContentsMargins(12, 12, 12, 12);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    m_labProtocol = new zqclientbaselabel(this);
    m_labProtocol->setObjectName(QStringLiteral("m_pLabProtocol"));
    m_labProtocol->setText(getLangText(kTextProtocol));
    m_comDevType = new zqclientbasecombobox(this);
    m_comDevType->setObjectName(QStringLiteral("m_pComDevType"));
    auto iconButton = [this](const char *name, const QString &icon, int tip) {
        auto *b = new zqclienticonpushbtn(this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(icon);
        b->setToolTip(getLangText(tip));
        return b;
    };
    m_btnRefresh = iconButton("m_pBtnRefresh", QStringLiteral("playback/SearchBtn"), kTextRefresh);
    m_btnFilterSearch = iconButton("m_pBtnFlilterSearch", QStringLiteral("playback/FilterBtn"), kTextFilter);
    m_btnBatchActivate = new zqclienticonpushbtn(this);
    m_btnBatchActivate->setObjectName(QStringLiteral("m_pBtnBatchActivate"));
    m_btnBatchActivate->setText(getLangText(kTextBatchActivate));
    m_btnBatchActivate->setFixedHeight(kButtonHeight);
    m_btnBatchActivate->setMinimumWidth(m_btnBatchActivate->fontMetrics().horizontalAdvance(m_btnBatchActivate->text()) +
                                        kTextPadding);
    m_btnAddDevice = iconButton("m_pBtnAddDevice", QStringLiteral("Equipmentmanagement/AddDevice"), kTextAdd);
    top->addWidget(m_labProtocol);
    top->addWidget(m_comDevType);
    top->addWidget(m_btnRefresh);
    top->addWidget(m_btnFilterSearch);
    top->addWidget(m_btnBatchActivate);
    top->addStretch();
    top->addWidget(m_btnAddDevice);
    outer->addLayout(top);

    m_table = new zqclientbasetableview(this);
    m_table->setObjectName(QStringLiteral("OnlineTableView"));
    m_header = new zqclientcheckheaderview(TNOnlineDevicesModel::ColCheck, Qt::Horizontal, m_table);
    m_table->setHorizontalHeader(m_header);
    m_table->setModel(m_model);
    m_delegate = new zqonlinedevicesdelegate(m_table);
    m_table->setItemDelegate(m_delegate);
    // Moves reach the delegate only with tracking; its buttons light up and show their tips under the mouse.
    m_table->setMouseTracking(true);
    m_table->installEventFilter(this);
    outer->addWidget(m_table);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    auto label = [this](const char *name, const QString &text) {
        auto *l = new zqclientbaselabel(this);
        l->setObjectName(QLatin1String(name));
        l->setTextFormat(Qt::PlainText);
        l->setText(text);
        return l;
    };
    m_totalLab = label("m_pTotalLab", getLangText(kTextTotal));
    m_totalNumLab = label("m_pTotalNumLab", QStringLiteral("0"));
    m_totalNumLab->setMinimumWidth(20);
    m_selectLab = label("m_pSelectLab", getLangText(kTextSelected));
    m_selectNumLab = label("m_pSelectNumLab", QStringLiteral("0"));
    buildActivationRow();
    m_searchingLabel = label("SearchingLabel", QString());
    m_searchingLabel->setFixedHeight(32);
    for (QWidget *w : {static_cast<QWidget *>(m_totalLab), static_cast<QWidget *>(m_totalNumLab),
                       static_cast<QWidget *>(m_selectLab), static_cast<QWidget *>(m_selectNumLab)})
        bottom->addWidget(w);
    bottom->addStretch();
    bottom->addWidget(m_widgetActivate);
    bottom->addWidget(m_searchingLabel);
    outer->addLayout(bottom);
}

// The row of a batch activation: shown while one is set up.
void Widget_Device_Online::buildActivationRow()
{
    m_widgetActivate = new QWidget(this);
    m_widgetActivate->setObjectName(QStringLiteral("m_pWidgetActivate"));
    auto *row = new QHBoxLayout(m_widgetActivate);
    row->setObjectName(QStringLiteral("horizontalLayout_3"));
    row->setSpacing(15);
    row->setContentsMargins(0, 0, 0, 0);
    auto label = [this](const char *name, int text) {
        auto *l = new zqclientbaselabel(m_widgetActivate);
        l->setObjectName(QLatin1String(name));
        l->setText(getLangText(text));
        return l;
    };
    auto *user = new zqclientbaselineedit(m_widgetActivate);
    user->setObjectName(QStringLiteral("m_pLineUser"));
    user->setText(QStringLiteral("admin"));
    user->setReadOnly(true);
    auto *password = new zqclientpasswordlineedit(m_widgetActivate);
    password->setObjectName(QStringLiteral("m_pLinePassword"));
    auto *strength = new Widget_CipherStrength(m_widgetActivate);
    strength->setObjectName(QStringLiteral("m_pWidStrength"));
    connect(password, &QLineEdit::textChanged, strength, &Widget_CipherStrength::onPasswordEditTextChange);
    auto *confirm = new zqclientpasswordlineedit(m_widgetActivate);
    confirm->setObjectName(QStringLiteral("m_pLineConfirm"));
    auto *activate = new zqclienticonpushbtn(m_widgetActivate);
    activate->setObjectName(QStringLiteral("m_pBtnActivate"));
    activate->setText(getLangText(kTextActivate));
    activate->setMinimumWidth(qMax(kActivateBaseWidth, activate->fontMetrics().horizontalAdvance(activate->text()) +
                                                           kTextPadding));
    activate->setFixedHeight(kButtonHeight);
    connect(activate, &QPushButton::clicked, this, &Widget_Device_Online::onBtnActivateClicked);
    for (QWidget *w : QList<QWidget *>{label("m_pLabUser", kTextUser), user, label("m_pLabPassword", kTextPassword),
                                       password, strength, label("m_pLabConfirm", kTextConfirm), confirm, activate})
        row->addWidget(w);
    m_widgetActivate->hide();
}

void Widget_Device_Online::applyRules()
{
    const bool cloudMode = g_loginMode == kCloudLoginMode;
    const bool noForeign =
        dovrel() || flag(kCustomerOemC) || flag(kCustomerNoForeign1) || flag(kCustomerNoForeign2) ||
        flag(kCustomerNoForeign3);
    m_comDevType->addItem(getLangText(kTextOwnProtocol), kProtocolOwn);
    if (flag(kCustomerOemA)) {
        m_comDevType->addItem(QStringLiteral("Strata"), kProtocolOemA);
        m_comDevType->addItem(QStringLiteral("Strata Pro"), kProtocolOemB);
    }
    if (!noForeign) {
        m_comDevType->addItem(getLangText(kTextHikvision), kProtocolHikvision);
        m_comDevType->addItem(getLangText(kTextDahua), kProtocolDahua);
    }
    if (!flag(kCustomerNoOnvif))
        m_comDevType->addItem(getLangText(kTextOnvif), kProtocolOnvif);
    else
        m_comDevType->setCurrentIndex(0);

    if (dovrel()) {
        for (int c : {TNOnlineDevicesModel::ColCheck, TNOnlineDevicesModel::ColManufacturer,
                      TNOnlineDevicesModel::ColActivation})
            m_table->setColumnHidden(c, true);
        m_btnBatchActivate->hide();
        m_btnAddDevice->hide();
    } else {
        m_table->setColumnHidden(TNOnlineDevicesModel::ColName, true);
    }
    if (cloudMode) {
        m_table->setColumnHidden(TNOnlineDevicesModel::ColMediaPort, true);
        m_labProtocol->hide();
        m_comDevType->hide();
    }
    // Rights fail closed: without a rights object only an administrator's session could add.
    const zqCurUserRight *rights = zqCurrentUser::rights();
    if (g_loginMode == kLocalLoginMode && !(rights && rights->hasAllRights())) {
        m_table->setColumnHidden(TNOnlineDevicesModel::ColOperation, true);
        m_btnAddDevice->hide();
        m_btnBatchActivate->hide();
    }
}

void Widget_Device_Online::connectAll()
{
    connect(m_btnRefresh, &QPushButton::clicked, this, qOverload<>(&Widget_Device_Online::refresh));
    connect(m_btnAddDevice, &QPushButton::clicked, this, &Widget_Device_Online::OnBtnAddDeviceClicked);
    connect(m_btnFilterSearch, &QPushButton::clicked, this, &Widget_Device_Online::OnBtnFilterSearchClicked);
    connect(m_btnBatchActivate, &QPushButton::clicked, this, &Widget_Device_Online::OnBtnBatchActivateClicked);
    connect(m_model, &TNOnlineDevicesModel::checkStateToHeaderView, m_header,
            &zqclientcheckheaderview::onCheckStateChangeToTable);
    connect(m_header, &zqclientcheckheaderview::CheckStateChangeSig, m_model,
            &TNOnlineDevicesModel::onCheckStateChange);
    connect(m_model, &TNOnlineDevicesModel::selectedCount, this,
            [this](int n) { m_selectNumLab->setText(QString::number(n)); });
    connect(m_multicast, &zqmulticastsearch::resvDatagram, this, &Widget_Device_Online::recvDatagram);
    connect(m_session, &zqmulticastsession::deviceFound, this, &Widget_Device_Online::addMulticastDevice);
    connect(m_session, &zqmulticastsession::publicKeyChanged, this, [this](const QString &mac) {
        if (zqEquipment *r = m_found.value(mac))
            r->setErrorText(getLangText(kTextKeyChanged));
        emit publicKeyChanged(mac);
    });
    connect(m_comDevType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &Widget_Device_Online::DevTypeChange);
    connect(m_header, &QHeaderView::sectionClicked, this, &Widget_Device_Online::sortByColumnRes);
    connect(m_delegate, &zqonlinedevicesdelegate::GetP2PIDInfoRequest, this,
            &Widget_Device_Online::GetP2PIDInfoRespone);
    connect(m_delegate, &zqonlinedevicesdelegate::AddDeviceRequest, this, &Widget_Device_Online::AddDeviceRespone);
    connect(m_delegate, &zqonlinedevicesdelegate::EidtedDevInfoRequest, this,
            &Widget_Device_Online::EidtedDevInfoRespone);
    connect(m_delegate, &zqonlinedevicesdelegate::RecoverPwd, this, &Widget_Device_Online::onRecoverPwdClicked);
    connect(m_animationTimer, &QTimer::timeout, this, &Widget_Device_Online::animate);
    connect(m_searchTimer, &QTimer::timeout, this, &Widget_Device_Online::SearchTimeout);
    connect(m_multicastTimer, &QTimer::timeout, this, &Widget_Device_Online::multicastWindowOver);
    connect(m_delayedTimer, &QTimer::timeout, this, &Widget_Device_Online::SearchOnlineDev);
    connect(m_replyWaitTimer, &QTimer::timeout, this, &Widget_Device_Online::timeOut);
}

void Widget_Device_Online::setIntervals(int searchMs, int multicastMs, int delayedMs)
{
    m_searchMs = searchMs;
    m_multicastTimer->setInterval(multicastMs);
    m_delayedTimer->setInterval(delayedMs);
}

QString Widget_Device_Online::oemTypeName(int index)
{
    return QLatin1String(index >= 0 && index < kOemTypeCount ? kOemTypes[index] : kOemTypes[0]);
}

int Widget_Device_Online::currentProtocolData() const
{
    return m_comDevType->currentData().toInt();
}

bool Widget_Device_Online::searchIdle() const { return !m_animationTimer->isActive(); }

void Widget_Device_Online::SearchOnlineDev()
{
    m_delayedTimer->stop();
    devBase::destroySearch(&m_sdkSearch);
    m_protocol = m_comDevType->isHidden() ? kProtocolOwn : currentProtocolData();
    if (flag(kCustomerOemA))
        m_oemIndex = m_protocol == kProtocolOemA ? 4 : m_protocol == kProtocolOemB ? 10 : 0;
    if (g_loginMode != kLocalLoginMode) {
        m_sdkFinished = true;
    } else {
        const QByteArray request =
            QJsonDocument(QJsonObject{{QStringLiteral("oem type"), oemTypeName(m_oemIndex)}})
                .toJson(QJsonDocument::Compact);
        m_sdkFinished = false;
        devSearchRequest r;
        r.kind = m_protocol;
        r.receiver = this;
        r.owner = this;
        r.parameters = request.constData();
        m_sdkSearch = devBase::createSearch(r);
    }
    if (!m_animationTimer->isActive())
        m_animationTimer->start();
    m_btnRefresh->setEnabled(false);
    m_btnFilterSearch->setEnabled(false);
    m_btnBatchActivate->setEnabled(false);
    if (folded(m_protocol) == kProtocolOwn)
        sendSearchRequest();
    else
        m_multicastFinished = true;
    m_searchTimer->start(m_protocol == kProtocolOnvif ? m_searchMs * kOnvifSearchTimeoutMs / kSearchTimeoutMs
                                                      : m_searchMs);
}

void Widget_Device_Online::sendSearchRequest()
{
    QString manufacturer;
    if (flag(kCustomerOemB))
        manufacturer = QStringLiteral("148");
    else if (flag(kCustomerOemC))
        manufacturer = QStringLiteral("298");
    else if (flag(kCustomerOemD))
        manufacturer = QStringLiteral("199");
    else if (flag(kCustomerOemA))
        manufacturer = m_protocol == kProtocolOemA ? QStringLiteral("144") : QStringLiteral("43");
    else if (flag(kCustomerOemE))
        manufacturer = QStringLiteral("142");
    const QByteArray datagram = m_session->searchDatagram(manufacturer);
    if (datagram.isEmpty() || !m_multicast)
        return;
    m_multicastFinished = false;
    m_multicastTimer->start();
    m_multicast->sendSearchData(datagram);
}

void Widget_Device_Online::multicastWindowOver()
{
    m_multicastTimer->stop();
    m_multicast->stopSearch();
    m_multicastFinished = true;
    searchFinish();
}

void Widget_Device_Online::recv_search(QByteArray datagram) { recvDatagram(datagram, QHostAddress()); }

void Widget_Device_Online::recvDatagram(QByteArray datagram, QHostAddress from)
{
    m_session->receiveFrom(datagram, from);
}

void Widget_Device_Online::searchFinish()
{
    if (!m_multicastFinished) {
        qDebug() << "Widget_Device_Online::searchFinish Multicast not finished";
        return;
    }
    if (!m_sdkFinished) {
        qDebug() << "Widget_Device_Online::searchFinish broadcast not finished";
        return;
    }
    m_filterOn = false;
    m_searchTimer->stop();
    m_replyWaitTimer->stop();
    m_multicastTimer->stop();
    m_multicast->stopSearch();
    QList<zqEquipment *> records;
    for (const QPointer<zqEquipment> &r : qAsConst(m_found)) {
        if (r)
            records.append(r.data());
    }
    m_model->setDevices(records);
    m_model->resort();
    finishSearchUi();
}

void Widget_Device_Online::SearchTimeout()
{
    m_multicastFinished = true;
    m_sdkFinished = true;
    searchFinish();
    if (m_model->rowCount() == 0)
        qDebug() << "Widget_Device_Online::SearchTimeout Search timed out";
}

void Widget_Device_Online::finishSearchUi()
{
    if (dovrel())
        m_table->setColumnHidden(TNOnlineDevicesModel::ColMediaPort, folded(m_protocol) == kProtocolOnvif);
    m_animationTimer->stop();
    m_btnRefresh->setEnabled(true);
    m_btnFilterSearch->setEnabled(true);
    m_btnBatchActivate->setEnabled(currentProtocolData() == kProtocolOwn);
    m_dots = 0;
    m_searchingLabel->setText(getLangText(kTextSearchDone));
    m_totalNumLab->setText(QString::number(m_found.size()));
    if (dovrel() && m_autoAdd) {
        m_autoAdd = false;
        const QList<zqEquipment *> rows = m_model->devices();
        for (int row = 0; row < rows.size(); ++row) {
            if (!rows.at(row)->alreadyAdded) {
                AddDeviceRespone(row);
                break;
            }
        }
    }
}

void Widget_Device_Online::animate()
{
    m_searchingLabel->setText(getLangText(kTextSearching) + QString(m_dots % 4, QLatin1Char('.')));
    ++m_dots;
}

void Widget_Device_Online::refresh(bool later)
{
    m_model->clearDevices();
    m_selectNumLab->setText(QStringLiteral("0"));
    clearResults();
    if (later) {
        if (!m_animationTimer->isActive())
            m_animationTimer->start();
        m_delayedTimer->start();
    } else {
        SearchOnlineDev();
    }
}

void Widget_Device_Online::refresh() { refresh(false); }

void Widget_Device_Online::timeOut()
{
    m_replyWaitTimer->stop();
    m_multicast->stopSearch();
    m_model->clearDevices();
    m_selectNumLab->setText(QStringLiteral("0"));
    clearResults();
    SearchOnlineDev();
}

void Widget_Device_Online::dropUnpublished()
{
    // Records not yet handed to the model are the page's own.
    for (const QPointer<zqEquipment> &r : qAsConst(m_found)) {
        if (r && !m_model->holds(r))
            delete r.data();
    }
    m_found.clear();
}

void Widget_Device_Online::clearResults()
{
    dropUnpublished();
    m_p2pIdsSeen.clear();
    m_addList.clear();
}

void Widget_Device_Online::setFilterRange(const QString &first, const QString &last)
{
    m_rangeStart = first.split(QLatin1Char('.'));
    m_rangeEnd = last.split(QLatin1Char('.'));
    m_filterOn = true;
}

bool Widget_Device_Online::inFilterRange(const QString &ip) const
{
    if (!m_filterOn)
        return true;
    QStringList parts;
    if (!dottedQuad(ip, &parts) || m_rangeStart.size() != 4 || m_rangeEnd.size() != 4)
        return false;
    // Whole addresses compare, so a range may span more than one last part's worth of addresses.
    const quint32 v = addressValue(parts);
    return v >= addressValue(m_rangeStart) && v <= addressValue(m_rangeEnd);
}

void Widget_Device_Online::OnBtnFilterSearchClicked()
{
    auto *content = new Widget_Device_Online_NetFilter;
    if (m_rangeStart.size() == 4 && m_rangeEnd.size() == 4) {
        auto join = [](const QStringList &p) {
            QStringList out;
            for (const QString &s : p)
                out.append(QString::number(s.toInt()));
            return out.join(QLatin1Char('.'));
        };
        content->setRange(join(m_rangeStart), join(m_rangeEnd));
    }
    zqdialogbase dialog(content, getLangText(Widget_Device_Online_NetFilter::kTitleText), this);
    const int result = dialog.exec();
    // The range is handed over to the caller.
    const std::unique_ptr<QObject> range(dialog.resultObject());
    if (result != 1 || !range)
        return;
    setFilterRange(range->property("start").toString(), range->property("end").toString());
    m_model->clearDevices();
    m_selectNumLab->setText(QStringLiteral("0"));
    clearResults();
    SearchOnlineDev();
}

QString Widget_Device_Online::normalizeIp(const QString &ip)
{
    QStringList parts = ip.split(QLatin1Char('.'));
    for (QString &p : parts)
        p = QString::number(p.toInt());
    return parts.join(QLatin1Char('.'));
}

void Widget_Device_Online::normalizeIdentity(QString &mac, QString &p2pId, QString &name)
{
    static int madeUpNames = 0;
    static const QRegularExpression idForm(QStringLiteral("^[A-Za-z0-9]+$"));
    mac = zqmulticastsession::macKey(mac);
    if (p2pId.size() < 8 || !idForm.match(p2pId).hasMatch())
        p2pId.clear();
    if (name.isEmpty())
        name = getLangText(kTextMadeUpName).arg(++madeUpNames);
}

quint64 Widget_Device_Online::deviceTypeCode(int devClass, int channels, int analogChannels)
{
    int cls = -1;
    quint64 detail = 0;
    if (devClass == 0) {
        cls = 4;
    } else if (devClass == 1) {
        cls = analogChannels == 0 ? 3 : analogChannels == channels ? 0 : 6;
    } else if (devClass == 2) {
        cls = 7;
        if (channels >= 4 && channels <= 6)
            detail = 0x12F0501;
        else if (channels >= 8 && channels <= 10)
            detail = 0x12F0901;
        else if (channels >= 16 && channels <= 18)
            detail = 0x1331802;
        else
            return 0;
    }
    if (cls < 0)
        return 0;
    return (quint64(0x544E) << 48) + (quint64(cls) << 40) + detail;
}

bool Widget_Device_Online::alreadyAdded(const zqEquipment *r) const
{
    if (g_loginMode == kCloudLoginMode)
        return r->state() != zqEquipment::Addable;
    const zqEquipmentModel *devices = m_model->equipmentModel();
    return devices && devices->isOnlineDevAdded(r->p2pId, r->ip, r->mediaPort, r->webPort, r->mac);
}

zqEquipment *Widget_Device_Online::newRecord(const QString &ip, const QString &mac, const QString &p2pId,
                                             const QString &name) const
{
    auto *r = new zqEquipment;
    r->ip = ip;
    r->foundIp = ip;
    r->mac = mac;
    r->p2pId = p2pId;
    r->name = name;
    r->protocol = m_protocol;
    r->loginByP2p = dovrel() && !p2pId.isEmpty();
    return r;
}

void Widget_Device_Online::remember(zqEquipment *record)
{
    record->alreadyAdded = alreadyAdded(record);
    record->ticked = false;
    m_found.insert(record->mac, record);
    if (!record->p2pId.isEmpty())
        m_p2pIdsSeen.append(record->p2pId);
}

void Widget_Device_Online::addMulticastDevice(const zqMulticastDevice &d)
{
    // The reader gave the address in its short form already; an empty one is no address.
    const QString ip = d.ip;
    if (ip.isEmpty() || !inFilterRange(ip))
        return;
    QString mac = d.mac;
    QString p2pId = d.p2pId;
    QString name = d.name;
    normalizeIdentity(mac, p2pId, name);
    if (zqEquipment *existing = m_found.value(mac))
        return updateMulticastDevice(existing, p2pId, d);
    if (!p2pId.isEmpty() && m_p2pIdsSeen.contains(p2pId))
        return;
    if (m_found.size() >= kMaxFound)
        return;
    zqEquipment *r = newRecord(ip, mac, p2pId, name);
    r->activated = d.activated;
    r->netModifiable = d.netModifiable;
    r->multiId = d.multiId;
    r->webPort = d.httpPort;
    r->mediaPort = d.mediaPort;
    r->channelNum = d.allChannels;
    r->analogChannelNum = d.analogChannels;
    r->softwareVersion = d.version;
    r->netMode = d.dhcp ? QStringLiteral("dhcp") : QStringLiteral("static");
    r->publicKey = d.publicKey;
    r->devType = d.type;
    r->sysChannelNum = d.channels != d.allChannels ? d.channels : 0;
    r->manufacturer = d.manufacturer;
    r->cloudId = d.cloudId;
    r->cloudBound = d.cloudBound;
    r->user = QStringLiteral("admin");
    r->refreshState();
    r->netmask = d.mask;
    r->gateway = d.gateway;
    r->pwdMinLength = d.minLength;
    r->pwdMaxLength = d.maxLength;
    r->pwdCombination = d.combination;
    r->pwdCharClasses = d.charClasses;
    r->pwdSpecialChars = d.specialCharacters;
    r->flag33 = d.flag33;
    r->devTypeCode = deviceTypeCode(d.devClass, d.allChannels, d.analogChannels);
    remember(r);
}

void Widget_Device_Online::updateMulticastDevice(zqEquipment *r, const QString &p2pId, const zqMulticastDevice &d)
{
    r->multiId = d.multiId;
    r->activated = d.activated;
    r->netModifiable = d.netModifiable;
    r->cloudId = d.cloudId;
    r->cloudBound = d.cloudBound;
    // The session keeps the first key per MAC; one from the other road's record is filled in only.
    if (r->publicKey.isEmpty())
        r->publicKey = d.publicKey;
    r->refreshState();
    fillZero(r->mediaPort, d.mediaPort);
    fillZero(r->channelNum, d.allChannels);
    fillZero(r->analogChannelNum, d.analogChannels);
    fillZero(r->webPort, d.httpPort);
    fillZero(r->sysChannelNum, d.channels != d.allChannels ? d.channels : 0);
    fillEmpty(r->devType, d.type);
    fillEmpty(r->p2pId, p2pId);
    fillEmpty(r->softwareVersion, d.version);
    fillEmpty(r->manufacturer, d.manufacturer);
    qDebug() << "Multicast same dev name:" << r->name << "ip:" << r->ip << "mac:" << r->mac;
}

void Widget_Device_Online::customEvent(QEvent *event)
{
    if (event->type() != QEvent::Type(zqEventType::kSearchResult))
        return zqclientbasewidget::customEvent(event);
    zqSdkFoundDevice result;
    switch (zqSdkFoundDevice::read(static_cast<QDevDataEvent *>(event)->bytes(), &result)) {
    case zqSdkFoundDevice::End:
        m_sdkFinished = true;
        searchFinish();
        return;
    case zqSdkFoundDevice::Device:
        addSdkDevice(result);
        return;
    default:
        return;
    }
}

void Widget_Device_Online::addSdkDevice(const zqSdkFoundDevice &d)
{
    if (!inFilterRange(d.ip))
        return;
    QString mac = d.mac;
    QString p2pId = d.p2pId;
    QString name = d.name;
    normalizeIdentity(mac, p2pId, name);
    if (zqEquipment *existing = m_found.value(mac))
        return updateSdkDevice(existing, p2pId, name, d);
    if ((!p2pId.isEmpty() && m_p2pIdsSeen.contains(p2pId)) || m_found.size() >= kMaxFound)
        return;
    zqEquipment *r = newRecord(d.ip, mac, p2pId, name);
    r->webPort = d.webPort ? d.webPort : kDefaultWebPort;
    r->mediaPort = d.mediaPort;
    r->channelNum = d.channels;
    r->analogChannelNum = d.analogChannels;
    r->dns1 = d.dns1;
    r->dns2 = d.dns2;
    r->gateway = d.gateway;
    r->netmask = d.netmask;
    r->softwareVersion = d.version;
    r->netMode = d.netMode;
    r->devTypeCode = d.typeCode;
    r->devType = d.type;
    r->sysChannelNum = d.sysChannels;
    r->manufacturer = d.manufacturer;
    r->refreshState();
    remember(r);
}

void Widget_Device_Online::updateSdkDevice(zqEquipment *r, const QString &p2pId, const QString &name,
                                           const zqSdkFoundDevice &d)
{
    fillZero(r->mediaPort, d.mediaPort);
    fillZero(r->channelNum, d.channels);
    fillZero(r->analogChannelNum, d.analogChannels);
    fillZero(r->sysChannelNum, d.sysChannels);
    fillZero(r->webPort, d.webPort ? d.webPort : kDefaultWebPort);
    fillEmpty(r->devType, d.type);
    fillEmpty(r->p2pId, p2pId);
    fillEmpty(r->softwareVersion, d.version);
    fillEmpty(r->name, name);
    fillEmpty(r->manufacturer, d.manufacturer);
    qDebug() << "Broadcast same dev name:" << r->name << "ip:" << r->ip << "mac:" << r->mac;
}

zqEquipment *Widget_Device_Online::findModelDeviceByMulticastId(const QByteArray &multiId) const
{
    if (multiId.isEmpty())
        return nullptr;
    for (zqEquipment *r : m_model->devices()) {
        if (r->multiId == multiId)
            return r;
    }
    return nullptr;
}

zqEquipment *Widget_Device_Online::findFoundDeviceByMulticastId(const QByteArray &multiId) const
{
    if (multiId.isEmpty())
        return nullptr;
    for (const QPointer<zqEquipment> &r : m_found) {
        if (r && r->multiId == multiId)
            return r.data();
    }
    return nullptr;
}

QList<zqEquipment *> Widget_Device_Online::getAddDevices() const
{
    QList<zqEquipment *> out;
    for (const QPointer<zqEquipment> &r : m_addList) {
        if (r)
            out.append(r.data());
    }
    return out;
}

QPoint Widget_Device_Online::getTableCentre() const
{
    return m_table->mapToGlobal(QPoint(0, 0)) + QPoint(m_table->width() / 2, m_table->height() / 2);
}

void Widget_Device_Online::markAddDevicesAdded()
{
    for (zqEquipment *r : getAddDevices())
        r->alreadyAdded = true;
    m_model->uncheckAllAndResort();
}

void Widget_Device_Online::OnBtnAddDeviceClicked()
{
    const QList<zqEquipment *> list = m_model->checkedAddableDevices();
    if (list.isEmpty()) {
        zqclientmsgpopup::getInstance()->showMessage(getLangText(kTextNothingToAdd));
        return;
    }
    m_addList.clear();
    for (zqEquipment *r : list)
        m_addList.append(r);
    if (g_loginMode == kLocalLoginMode)
        emit AddOnlineDeviceRequest();
}

void Widget_Device_Online::GetP2PIDInfoRespone(int row)
{
    auto *content = new Widget_QBarcode;
    content->setBarcodeInfo(QString(), m_model->p2pIdAt(row));
    zqdialogbase dialog(content, getLangText(kTextQrTitle), this);
    dialog.setModal(true);
    dialog.exec();
}

// Adding one device, changing a device's network and recovering its password come with their own dialogs.
void Widget_Device_Online::AddDeviceRespone(int) {}
void Widget_Device_Online::EidtedDevInfoRespone(int) {}
void Widget_Device_Online::onRecoverPwdClicked(int) {}
void Widget_Device_Online::OnBtnBatchActivateClicked() {}
void Widget_Device_Online::onBtnActivateClicked() {}

void Widget_Device_Online::DevTypeChange(int index)
{
    if (m_replyWaitTimer->isActive())
        return;
    m_btnBatchActivate->setEnabled(m_comDevType->itemData(index).toInt() == kProtocolOwn);
}

void Widget_Device_Online::sortByColumnRes(int column)
{
    if (TNOnlineDevicesModel::sortableColumn(column)) {
        m_model->setSortingEnabled(true);
        m_model->sort(column, m_header->sortIndicatorOrder());
        return;
    }
    m_model->setSortingEnabled(false);
    m_header->setSortIndicator(m_model->sortColumn(), m_model->sortOrder());
}

void Widget_Device_Online::resizeColumns()
{
    static const QMap<int, int> fixed = {{0, 30}, {1, 50}, {13, 50}, {5, 80}, {6, 80}, {7, 60}, {11, 150},
                                         {12, 110}, {14, 110}};
    const double scale = currentScale() > 0 ? currentScale() : 1.0;
    int fixedSum = 0;
    int visible = 0;
    int visibleFixed = 0;
    for (int c = 0; c < TNOnlineDevicesModel::ColumnCount; ++c) {
        if (m_table->isColumnHidden(c))
            continue;
        ++visible;
        if (fixed.contains(c)) {
            ++visibleFixed;
            fixedSum += fixed.value(c);
        }
    }
    const int scrollWidth = m_table->verticalScrollBar()->isVisible() ? m_table->verticalScrollBar()->width() : 0;
    const int others = visible - visibleFixed;
    const int each = others > 0 ? (int((m_table->width() - scrollWidth) / scale) - fixedSum) / others : 0;
    QList<int> widths;
    for (int c = 0; c < TNOnlineDevicesModel::ColumnCount; ++c)
        widths.append(c == 0 ? 0 : fixed.value(c, each));
    m_table->setColumnWidths(widths, true);
    m_header->setSectionResizeMode(TNOnlineDevicesModel::ColOperation, QHeaderView::Fixed);
}

bool Widget_Device_Online::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::Resize)
        resizeColumns();
    return zqclientbasewidget::eventFilter(watched, event);
}

zqEquipment *Widget_Device_Online::foundDevice(const QString &mac) const { return m_found.value(mac).data(); }
