#include "zqdevbaseinfowidget.h"

#include "colormanager.h"
#include "deviceiteminfo.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselistwidget.h"
#include "zqclientbasetablewidget.h"
#include "zqclienticonpushbtn.h"
#include "zqclienttabwidget.h"
#include "zqclienttoolbutton.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"
#include "widget_qbarcode.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidgetItem>
#include <QTableWidgetItem>
#include <algorithm>

namespace {

constexpr int kRuleColor = 19;
constexpr int kHeaderTextColor = 112;
constexpr int kTabWidth = 180;
constexpr int kTableRowHeight = 60;
constexpr int kRefreshWidth = 80;
// A device's channel count comes from its login; more rows than this would only be a wrong count.
constexpr quint32 kMaxChannelRows = 1024;
// Longest device text shown in a row; the login answer is outside input.
constexpr int kMaxValueLength = 256;
// The QR dialog shows at most this much of the P2P ID.
constexpr int kP2pIdLength = 40;

// A text member of the login's device facts; other JSON types count as empty.
QString loginText(const QJsonObject &facts, const QString &key)
{
    const QJsonValue value = facts.value(key);
    return value.isString() ? value.toString().left(kMaxValueLength) : QString();
}

QString port(quint16 value) { return value ? QString::number(value) : QString(); }

struct rowSpec
{
    const char *key;
    int textId;           // 0: literal only
    const char *literal;  // put before the text, or the whole caption
    int level;
};

// The base tab, in display order.
const rowSpec kBaseRows[] = {
    {"device_id", 1319, "", 0},         {"device_name", 480, "", 0},     {"device_type", 695, "", 0},
    {"wifi_version", 0, "Wireless Version", 0}, {"hardware_version", 1651, "", 0},
    {"software_version", 1652, "", 0},  {"ie_client_version", 2586, "", 0}, {"video_format", 2587, "", 0},
    {"hdd_volume", 2588, "", 0},        {"ip_address", 727, "", 0},      {"ipv6_address", 2000, "", 0},
    {"web", 708, "Http/Https/RTSP ", 0}, {"client", 40, "", 0},          {"mac_address", 710, "", 0},
    {"wireless_mac", 0, "Wireless MAC", 0}, {"network_state", 2589, "", 0}, {"p2p_id", 0, "P2P ID", 0},
    {"site_number", 0, "Site NO.", 0},  {"service_url", 0, "Service URL", 0}, {"cloud_id", 0, "Cloud ID", 0},
    {"raid_volume", 0, "Raid Volume", 0},
};

// The network tab, in display order; level 80 rows are group headers.
const rowSpec kNetworkRows[] = {
    {"wan", 0, "WAN", tnDevInfoItem::kHeaderRule}, {"dhcp_wan", 0, "DHCP", 0}, {"ip_address_wan", 727, "", 0},
    {"subnet_mask_wan", 729, "", 0}, {"gateway_wan", 725, "", 0}, {"ipv6_address_wan", 2000, "", 0},
    {"ipv6_gateway_wan", 2002, "", 0}, {"mac_address_wan", 710, "", 0},
    {"lan", 0, "Lan", tnDevInfoItem::kHeaderRule},
    {"lan1", 0, "Lan1", tnDevInfoItem::kHeaderRule}, {"dhcp1", 0, "DHCP", 0}, {"ip_address1", 727, "", 0},
    {"subnet_mask1", 729, "", 0}, {"gateway1", 725, "", 0}, {"ipv6_address1", 2000, "", 0},
    {"ipv6_gateway1", 2002, "", 0}, {"mac_address1", 710, "", 0},
    {"lan2", 0, "Lan2", tnDevInfoItem::kHeaderRule}, {"dhcp2", 0, "DHCP", 0}, {"ip_address2", 727, "", 0},
    {"subnet_mask2", 729, "", 0}, {"gateway2", 725, "", 0}, {"ipv6_address2", 2000, "", 0},
    {"ipv6_gateway2", 2002, "", 0}, {"mac_address2", 710, "", 0},
    {"dns1", 0, "DNS 1", 0}, {"dns2", 0, "DNS 2", 0},
    {"poe", 0, "POE", tnDevInfoItem::kHeaderRule}, {"dhcp_poe", 0, "POE DHCP", 0},
    {"ip_address_poe", 727, "POE ", 0}, {"subnet_mask_poe", 729, "POE ", 0},
    {"pppoe", 0, "PPPoE", tnDevInfoItem::kHeaderRule}, {"PPPoE", 0, "PPPoE", 0},
    {"port", 708, "", tnDevInfoItem::kHeaderRule}, {"web", 708, "Http/Https/RTSP ", 0}, {"client", 40, "", 0},
    {"http_port", 708, "Http ", 0}, {"rtsp", 708, "RTSP ", 0}, {"https", 708, "HTTPS ", 0},
    {"bandwidth", 1977, "", tnDevInfoItem::kHeaderRule}, {"total_bandwidth", 2597, "", 0},
    {"used_bandwidth", 2598, "", 0},
};

QString caption(const rowSpec &spec)
{
    QString text = QString::fromLatin1(spec.literal);
    if (spec.textId)
        text += getLangText(spec.textId);
    // The device ID caption is the device word followed directly by "ID".
    if (qstrcmp(spec.key, "device_id") == 0)
        text += QStringLiteral("ID");
    return text;
}

zqclientbaselabel *ruleLabel(QWidget *parent)
{
    auto *rule = new zqclientbaselabel(parent);
    rule->setBackgroundColor(ColorManager::getColor(kRuleColor));
    rule->setFixedHeight(1);
    return rule;
}

zqclientbaselistwidget *makeList(QWidget *parent)
{
    auto *list = new zqclientbaselistwidget(parent);
    list->setAlternatingRowColors(true);
    list->setItemHeight(tnDevInfoItem::kItemHeight);
    return list;
}

zqclientbasetablewidget *makeTable(QWidget *parent, const QStringList &headers)
{
    auto *table = new zqclientbasetablewidget(parent);
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    table->setShowGrid(false);
    table->setRowHeight(kTableRowHeight);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return table;
}

QString channelNumber(const QString &key, const QString &prefix)
{
    QString rest = key;
    return rest.remove(prefix);
}

} // namespace

// ---- tnDevInfoItem ------------------------------------------------------------------------------------------

tnDevInfoItem::tnDevInfoItem(const QString &caption, QWidget *parent, int level, bool withQr)
    : zqclientbasewidget(parent)
    , m_level(level)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(level ? 8 : 0);
    m_caption = new zqclientbaselabel(this);
    // Captions and values are device texts: never markup.
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setText(caption);
    if (level) {
        auto *lead = ruleLabel(this);
        lead->setFixedWidth(level);
        m_caption->setFontPixelSize(16);
        m_caption->setFixedHeight(24);
        m_caption->setTextColor(ColorManager::getColor(kHeaderTextColor));
        auto *tail = ruleLabel(this);
        tail->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(lead);
        layout->addWidget(m_caption);
        layout->addWidget(tail);
        return;
    }
    m_caption->setFixedHeight(20);
    layout->addWidget(m_caption, 1);
    if (withQr) {
        m_qrButton = new zqclienttoolbutton(this);
        m_qrButton->setIcon(getSvgPath(QStringLiteral("Equipmentmanagement/QRsmall")));
        m_qrButton->setBaseIconSize(QSize(40, 40));
        m_qrButton->setFixedSize(40, 40);
        m_qrButton->hide();
        layout->addWidget(m_qrButton, 1, Qt::AlignLeft);
        connect(m_qrButton, &QToolButton::clicked, this, [this] { showQrCode(); });
        return;
    }
    m_valueLabel = new zqclientbaselabel(this);
    m_valueLabel->setTextFormat(Qt::PlainText);
    m_valueLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_valueLabel, 1);
}

void tnDevInfoItem::showQrCode()
{
    if (m_value.isEmpty())
        return;
    m_value = m_value.left(kP2pIdLength);
    auto *content = new Widget_QBarcode;
    content->setBarcodeInfo(m_value, m_qrText);
    zqdialogbase dialog(content, getLangText(Widget_QBarcode::kTitleText), this);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
}

QString tnDevInfoItem::caption() const { return m_caption->getText(); }

void tnDevInfoItem::setValue(const QString &text)
{
    m_value = text;
    if (m_valueLabel)
        m_valueLabel->setText(text);
    else if (m_qrButton)
        m_qrButton->setVisible(!text.isEmpty());
}

// ---- zqdevbaseinfowidget ------------------------------------------------------------------------------------

zqdevbaseinfowidget::zqdevbaseinfowidget(DeviceIteminfo *device, QWidget *parent)
    : zqpopupwidget(parent)
{
    setObjectName(QStringLiteral("zqdevbaseinfowidget"));
    setBaseSize(kBaseWidth, 0);
    gridLayout = new QGridLayout(this);
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    m_tabWidget = new zqclienttabwidget(this);
    m_tabWidget->setTabWidth(kTabWidth);
    m_baseList = makeList(m_tabWidget);
    m_networkList = makeList(m_tabWidget);
    buildTables();
    buildBaseRows();
    buildNetworkRows();
    m_tabWidget->addTab(m_baseList, getLangText(107));
    m_tabWidget->addTab(m_channelTable, getLangText(2592));
    m_tabWidget->addTab(m_recordTable, getLangText(2596));
    m_tabWidget->addTab(m_networkList, getLangText(2589));
    gridLayout->addWidget(m_tabWidget, 0, 0);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(12, 12, 12, 12);
    bar->setSpacing(0);
    m_refreshButton = new zqclienticonpushbtn(getLangText(1231), this);
    m_refreshButton->setBaseSize(kRefreshWidth, 0);
    m_refreshButton->setMinimumWidth(kRefreshWidth);
    bar->addWidget(m_refreshButton);
    bar->addStretch();
    gridLayout->addLayout(bar, 1, 0);

    connect(m_refreshButton, &QPushButton::clicked, this, &zqdevbaseinfowidget::changeInfoByIndex);
    setDevice(device);
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &zqdevbaseinfowidget::GetCurrentPageInfo);
}

tnDevInfoItem *zqdevbaseinfowidget::addRow(zqclientbaselistwidget *list, const QString &text, int level, bool withQr)
{
    auto *item = new QListWidgetItem(list);
    item->setSizeHint(QSize(0, tnDevInfoItem::kItemHeight));
    auto *row = new tnDevInfoItem(text, list, level, withQr);
    list->setItemWidget(item, row);
    item->setHidden(true);
    return row;
}

void zqdevbaseinfowidget::buildBaseRows()
{
    for (const rowSpec &spec : kBaseRows) {
        const QString key = QString::fromLatin1(spec.key);
        m_baseRows.insert(key, addRow(m_baseList, caption(spec), 0, key == QLatin1String("p2p_id")));
    }
}

void zqdevbaseinfowidget::buildNetworkRows()
{
    for (const rowSpec &spec : kNetworkRows) {
        const QString key = QString::fromLatin1(spec.key);
        m_networkCaptions.insert(key, caption(spec));
        m_networkRows.insert(key, addRow(m_networkList, caption(spec), spec.level));
    }
}

void zqdevbaseinfowidget::buildTables()
{
    m_channelTable = makeTable(m_tabWidget, {getLangText(751), getLangText(2590), getLangText(265), getLangText(130),
                                             getLangText(272), getLangText(2076), getLangText(2059),
                                             getLangText(2591), QStringLiteral("ThirdStream")});
    m_recordTable = makeTable(m_tabWidget, {getLangText(751), getLangText(2593), getLangText(2594), getLangText(779),
                                            getLangText(1068), QStringLiteral("FPS"), getLangText(2595)});
}

bool zqdevbaseinfowidget::isRowShown(tnDevInfoItem *row) const
{
    for (zqclientbaselistwidget *list : {m_baseList, m_networkList}) {
        for (int i = 0; i < list->count(); ++i) {
            if (list->itemWidget(list->item(i)) == row)
                return !list->item(i)->isHidden();
        }
    }
    return false;
}

void zqdevbaseinfowidget::setRowShown(zqclientbaselistwidget *list, tnDevInfoItem *row, bool shown)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemWidget(list->item(i)) == row) {
            list->item(i)->setHidden(!shown);
            return;
        }
    }
}

void zqdevbaseinfowidget::setDevice(DeviceIteminfo *device)
{
    for (tnDevInfoItem *row : qAsConst(m_baseRows)) {
        row->setValue(QString());
        row->setQrText(QString());
    }
    m_channelTable->clearContents();
    m_recordTable->clearContents();
    m_device = device;

    // A camera has no channel, recording or network overview of its own.
    const bool ipc = device && device->isIpc();
    for (int tab = kTabChannels; tab <= kTabNetwork; ++tab)
        m_tabWidget->setTabVisible(tab, !ipc);
    if (ipc)
        m_tabWidget->setCurrentIndex(kTabBase);
    GetCurrentPageInfo(m_tabWidget->currentIndex());
}

void zqdevbaseinfowidget::GetCurrentPageInfo(int pageindex)
{
    Q_UNUSED(pageindex)
    for (zqclientbaselistwidget *list : {m_baseList, m_networkList}) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setHidden(true);
    }
    if (!m_device)
        return;
    fillFromDevice();
}

void zqdevbaseinfowidget::changeInfoByIndex()
{
    m_refresh = true;
    GetCurrentPageInfo(m_tabWidget->currentIndex());
}

void zqdevbaseinfowidget::closeEvent(QCloseEvent *event)
{
    emit pagehide();
    zqpopupwidget::closeEvent(event);
}

void zqdevbaseinfowidget::setBaseValue(const QString &key, const QString &text)
{
    tnDevInfoItem *row = m_baseRows.value(key);
    if (!row)
        return;
    row->setValue(text);
    setRowShown(m_baseList, row, !text.isEmpty());
}

void zqdevbaseinfowidget::setNetworkValue(const QString &key, const QString &text)
{
    tnDevInfoItem *row = m_networkRows.value(key);
    if (!row)
        return;
    row->setValue(text);
    setRowShown(m_networkList, row, !text.isEmpty() || row->isHeader());
}

void zqdevbaseinfowidget::fillFromDevice()
{
    const DeviceIteminfo &dev = *m_device;
    // What the device told at login, under the keys of its information answer; the client's own fields below
    // take precedence.
    for (auto row = m_baseRows.cbegin(); row != m_baseRows.cend(); ++row)
        setBaseValue(row.key(), loginText(dev.m_devInfo, row.key()));
    tnDevInfoItem *p2p = m_baseRows.value(QStringLiteral("p2p_id"));
    const QString qr = loginText(dev.m_devInfo, QStringLiteral("qrcode_str"));
    if (p2p && !qr.isEmpty()) {
        p2p->setQrText(qr);
        setRowShown(m_baseList, p2p, true);
    }
    const auto setOwn = [this](const char *key, const QString &text) {
        if (!text.isEmpty())
            setBaseValue(QLatin1String(key), text);
    };
    setOwn("device_name", dev.m_name);
    setOwn("device_type", dev.m_equipmentType);
    setOwn("software_version", dev.m_version);
    setOwn("ip_address", dev.m_address);
    setOwn("web", port(dev.m_webPort));
    setOwn("client", port(dev.m_mediaPort));
    setOwn("mac_address", dev.m_mac);
    setOwn("p2p_id", dev.m_p2pId);
    setOwn("cloud_id", dev.m_cloudId);

    const QString web = port(dev.m_webPort);
    const QString client = port(dev.m_mediaPort);
    if (!web.isEmpty() || !client.isEmpty())
        setNetworkValue(QStringLiteral("port"), QString());
    setNetworkValue(QStringLiteral("http_port"), web);
    setNetworkValue(QStringLiteral("client"), client);
    fillChannelTable();
}

void zqdevbaseinfowidget::fillChannelTable()
{
    const DeviceIteminfo &dev = *m_device;
    const quint32 total = std::min(dev.m_channelNum, kMaxChannelRows);
    const quint32 analog = std::min(dev.m_analogNum, total);
    QStringList keys;
    for (quint32 i = 1; i <= analog; ++i)
        keys << QStringLiteral("CH%1").arg(i);
    for (quint32 i = 1; i <= total - analog; ++i)
        keys << QStringLiteral("IP_CH%1").arg(i);
    std::sort(keys.begin(), keys.end(), lessChannelKey);

    for (zqclientbasetablewidget *table : {m_channelTable, m_recordTable}) {
        table->clearContents();
        table->setRowCount(keys.size());
        for (int row = 0; row < keys.size(); ++row)
            table->setCenterItem(row, 0, new QTableWidgetItem(keys.at(row)));
    }
    // Only the channel column is known without asking the device.
    for (int column = 1; column < m_channelTable->columnCount(); ++column)
        m_channelTable->setColumnHidden(column, true);
    applyColumnWidths(m_channelTable);
    applyColumnWidths(m_recordTable);
}

void zqdevbaseinfowidget::applyColumnWidths(zqclientbasetablewidget *table)
{
    int visible = 0;
    int last = -1;
    for (int column = 0; column < table->columnCount(); ++column) {
        if (!table->isColumnHidden(column)) {
            ++visible;
            last = column;
        }
    }
    if (!visible)
        return;
    QList<int> widths;
    for (int column = 0; column < table->columnCount(); ++column)
        widths << (column == last ? 0 : kBaseWidth / visible);
    table->setColumnWidths(widths);
    table->setColumnWidths(widths, true);
}

bool zqdevbaseinfowidget::lessChannelKey(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return a < b;
    const QString ip = QStringLiteral("IP_CH");
    const QString analog = QStringLiteral("CH");
    const bool ipA = a.contains(ip);
    const bool ipB = b.contains(ip);
    if (ipA && ipB)
        return channelNumber(a, ip).toInt() < channelNumber(b, ip).toInt();
    const bool analogA = !ipA && a.contains(analog);
    const bool analogB = !ipB && b.contains(analog);
    if (analogA && analogB)
        return channelNumber(a, analog).toInt() < channelNumber(b, analog).toInt();
    if (ipA)
        return false;
    if (ipB)
        return true;
    return a < b;
}
