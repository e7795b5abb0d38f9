// The LAN search page: found-device records from multicast answers and SDK results, merged by MAC; the table's
// columns by customer, filter and sort; the row buttons, clicked where they are drawn; the search's roads and
// timers; the search against virtual devices in the test's own network namespace.
#include "multicast.pb.h"
#include "qdevdataevent.h"
#include "tnonlinedevicesmodel.h"
#include "ipaddress.h"
#include "widget_device_online.h"
#include "widget_device_online_netfilter.h"
#include "zqclientbasetableview.h"
#include "zqclientconfig.h"
#include "zqcurrentuser.h"
#include "zqonlinedevicesdelegate.h"
#include "zquser.h"
#include "zqdevsim.h"
#include "zqdialogbase.h"
#include "zqdevsimdevice.h"
#include "zqeventtypes.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqmulticastframe.h"
#include "zqmulticastsearch.h"
#include "zqmulticastsession.h"
#include "zqmulticasttestcipher.h"
#include "zqtesthome.h"
#include "zqtestprocess.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace multicast;

namespace {
struct answer
{
    std::string mac;
    std::string ip;
    std::string name;
    std::string p2pId;
    uint32_t channels = 4;
    uint32_t analog = 0;
    DeviceClass devClass = DEV_CLASS_RECORDER;
};

DecReply searchReply(const answer &a, const std::string &multiId = "mc-1")
{
    DecReply r;
    r.set_multi_id(multiId);
    DeviceInfo *info = r.mutable_search_device()->mutable_device_info();
    info->set_mac(a.mac);
    info->set_wired_ip(a.ip);
    info->set_dev_name(a.name);
    info->set_p2pid(a.p2pId);
    info->set_channel_num(a.channels);
    info->set_analog_num(a.analog);
    info->set_dev_class(a.devClass);
    info->set_activated(true);
    info->set_http_port(80);
    info->set_media_port(34567);
    return r;
}

std::string idOf(const QByteArray &datagram)
{
    Multicast m;
    return zqmulticast::unframe(datagram.toStdString(), &m) && m.msg_ids_size() == 1 ? m.msg_ids(0) : std::string();
}

QByteArray deviceDatagram(const DecReply &plain, const std::string &msgId, const std::string &key = "device-key-0")
{
    std::string datagram;
    zqmulticast::frame(zqmulticast::reply(key, zqTestXor(kTestClientKey, plain.SerializeAsString()), {msgId}),
                       &datagram);
    return QByteArray::fromStdString(datagram);
}

void postSdkResult(QObject *page, const QJsonObject &result)
{
    const QByteArray text = result.isEmpty() ? QByteArray("{}") : QJsonDocument(result).toJson();
    QCoreApplication::postEvent(page, new QDevDataEvent(zqEventType::kSearchResult, text.constData(), page));
}

QStringList column(const TNOnlineDevicesModel *model, int c)
{
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row)
        out.append(model->index(row, c).data().toString());
    return out;
}
}  // namespace

class tst_lansearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void identityAndAddress_data();
    void identityAndAddress();
    void deviceTypeCode_data();
    void deviceTypeCode();
    void multicastAnswersMergeByMac();
    void sdkResultsMergeWithMulticast();
    void rangeFilter_data();
    void rangeFilter();
    void columnsAndHiddenColumns_data();
    void columnsAndHiddenColumns();
    void customerVariants_data();
    void customerVariants();
    void rowButtons_data();
    void rowButtons();
    void sortByHeader();
    void columnWidthsFollowTable();
    void refreshFreesRecordsSafely();
    void searchEndsWhenBothRoadsEnd();
    void searchTimeoutPublishes();
    void delayedRefresh();
    void rangeDialogStartsFilteredSearch();
    void searchVirtualDevicesInNamespace();

private:
    std::unique_ptr<Widget_Device_Online> makePage();
    // Starts a search of the page's session and gives its request id, without sending anything.
    static std::string beginSearch(Widget_Device_Online *page);

    bool m_netns = false;
    QString m_noNetns;
};

void tst_lansearch::initTestCase()
{
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    // The page's searches reach the network: they run only in a network namespace of the test's own.
    m_noNetns = zqEnterTestNetworkNamespace({{"tuntap", "add", "ls0", "mode", "tap"},
                                             {"link", "set", "ls0", "multicast", "on", "up"},
                                             {"addr", "add", "10.78.1.1/24", "dev", "ls0"}});
    m_netns = m_noNetns.isEmpty();
}

void tst_lansearch::init() { g_loginMode = kLocalLoginMode; }

void tst_lansearch::cleanup()
{
    TNOnlineDevicesModel::instance()->clearDevices();
    TNOnlineDevicesModel::instance()->setBusy(false);
    for (int n : {int(CUSTOMER_DOVREL), 53, 60, 61, 80, 95, 98, 101, 104, 106})
        zqClientConfig::instance()->customer[n] = false;
    zqCurrentUser::clear();
}

std::unique_ptr<Widget_Device_Online> tst_lansearch::makePage()
{
    return std::make_unique<Widget_Device_Online>(nullptr, std::make_unique<zqTestClientCipher>());
}

std::string tst_lansearch::beginSearch(Widget_Device_Online *page)
{
    return idOf(page->multicastSession()->searchDatagram());
}

void tst_lansearch::identityAndAddress_data()
{
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("p2p");
    QTest::addColumn<QString>("macOut");
    QTest::addColumn<QString>("p2pOut");
    QTest::newRow("colons") << "aa:bb:cc:00:11:22" << "ABCD1234" << "AA-BB-CC-00-11-22" << "ABCD1234";
    QTest::newRow("seven") << "AA-BB-CC-00-11-22" << "ABC1234" << "AA-BB-CC-00-11-22" << "";
    QTest::newRow("dash in id") << "aa-bb-cc-00-11-22" << "ABCD-1234" << "AA-BB-CC-00-11-22" << "";
}

void tst_lansearch::identityAndAddress()
{
    QFETCH(QString, mac);
    QFETCH(QString, p2p);
    QString name = QStringLiteral("kept");
    Widget_Device_Online::normalizeIdentity(mac, p2p, name);
    QTEST(mac, "macOut");
    QTEST(p2p, "p2pOut");
    QCOMPARE(name, QStringLiteral("kept"));
    QCOMPARE(Widget_Device_Online::normalizeIp(QStringLiteral("192.168.001.010")), QStringLiteral("192.168.1.10"));
    // Made-up names count on across calls.
    QString a, b, none1, none2;
    Widget_Device_Online::normalizeIdentity(none1, a, a);
    Widget_Device_Online::normalizeIdentity(none2, b, b);
    const QString prefix = getLangText(587).section(QStringLiteral("%1"), 0, 0);
    QVERIFY(a.startsWith(prefix) && b.startsWith(prefix));
    QCOMPARE(b.mid(prefix.size()).toInt(), a.mid(prefix.size()).toInt() + 1);
}

void tst_lansearch::deviceTypeCode_data()
{
    QTest::addColumn<int>("devClass");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("analog");
    QTest::addColumn<quint64>("code");
    const quint64 tag = quint64(0x544E) << 48;
    QTest::newRow("camera") << 0 << 1 << 0 << (tag + (quint64(4) << 40));
    QTest::newRow("all analog") << 1 << 8 << 8 << tag;
    QTest::newRow("no analog") << 1 << 8 << 0 << (tag + (quint64(3) << 40));
    QTest::newRow("hybrid") << 1 << 8 << 4 << (tag + (quint64(6) << 40));
    QTest::newRow("switch 8") << 2 << 8 << 0 << (tag + (quint64(7) << 40) + 0x12F0901);
    QTest::newRow("switch 24") << 2 << 24 << 0 << quint64(0);
}

void tst_lansearch::deviceTypeCode()
{
    QFETCH(int, devClass);
    QFETCH(int, channels);
    QFETCH(int, analog);
    QTEST(Widget_Device_Online::deviceTypeCode(devClass, channels, analog), "code");
}

void tst_lansearch::multicastAnswersMergeByMac()
{
    auto page = makePage();
    const std::string id = beginSearch(page.get());
    page->recv_search(deviceDatagram(searchReply({"aa:bb:cc:00:11:22", "192.168.001.010", "First", "ABCD12345"}), id));
    // Does not decrypt, answers another request, a datagram of two bytes: all dropped.
    page->recv_search(deviceDatagram(searchReply({"aa:bb:cc:00:11:33", "192.168.1.11", "X", ""}), id, "stranger"));
    page->recv_search(deviceDatagram(searchReply({"aa:bb:cc:00:11:44", "192.168.1.12", "Y", ""}), "other"));
    page->recv_search(QByteArray("\x11\xAA", 2));
    QCOMPARE(page->foundCount(), 1);
    zqEquipment *r = page->foundDevice(QStringLiteral("AA-BB-CC-00-11-22"));
    QVERIFY(r);
    QCOMPARE(r->ip, QStringLiteral("192.168.1.10"));
    QCOMPARE(r->user, QStringLiteral("admin"));
    QCOMPARE(r->multiId, QByteArray("mc-1"));

    // The same device again: the name and address stay, the multicast id is renewed.
    answer again{"AA-BB-CC-00-11-22", "192.168.1.99", "Renamed", "ABCD12345"};
    page->recv_search(deviceDatagram(searchReply(again, "mc-2"), id));
    QCOMPARE(page->foundCount(), 1);
    QCOMPARE(r->name, QStringLiteral("First"));
    QCOMPARE(r->ip, QStringLiteral("192.168.1.10"));
    QCOMPARE(r->multiId, QByteArray("mc-2"));
    QCOMPARE(page->findFoundDeviceByMulticastId("mc-2"), r);
    QVERIFY(!page->findFoundDeviceByMulticastId("mc-1"));

    // Another MAC under a P2P ID already listed is dropped.
    page->recv_search(deviceDatagram(searchReply({"aa:bb:cc:00:11:55", "192.168.1.13", "Z", "ABCD12345"}, "mc-3"), id));
    QCOMPARE(page->foundCount(), 1);

    // Another key for a known MAC is reported and not taken.
    QSignalSpy keyChanged(page.get(), &Widget_Device_Online::publicKeyChanged);
    page->recv_search(deviceDatagram(searchReply(again, "mc-4"), id, "device-key-7"));
    QCOMPARE(keyChanged.count(), 1);
    QCOMPARE(r->multiId, QByteArray("mc-2"));
    QVERIFY(!r->errorText().isEmpty());
}

void tst_lansearch::sdkResultsMergeWithMulticast()
{
    auto page = makePage();
    const std::string id = beginSearch(page.get());
    answer a{"aa:bb:cc:00:11:22", "192.168.1.10", "", "", 8, 0};
    page->recv_search(deviceDatagram(searchReply(a), id));
    zqEquipment *r = page->foundDevice(QStringLiteral("AA-BB-CC-00-11-22"));
    QVERIFY(r);
    QVERIFY(!r->name.isEmpty());  // made up
    const QString madeUp = r->name;
    postSdkResult(page.get(), {{"ip", "192.168.1.10"},
                               {"mac addr", "AA-BB-CC-00-11-22"},
                               {"device name", "From SDK"},
                               {"p2p id", "SDKP2P1234"},
                               {"device version", "V9"}});
    postSdkResult(page.get(), {{"ip", "192.168.1.20"}, {"mac addr", "00:00:00:00:00:02"}, {"web port", 0},
                               {"device name", "<b>Cam</b>"}, {"device type", 7}, {"media port", 70000}});
    QTRY_COMPARE(page->foundCount(), 2);
    QCOMPARE(r->name, madeUp);
    QCOMPARE(r->p2pId, QStringLiteral("SDKP2P1234"));
    QCOMPARE(r->softwareVersion, QStringLiteral("V9"));
    zqEquipment *sdk = page->foundDevice(QStringLiteral("00-00-00-00-00-02"));
    QVERIFY(sdk);
    QCOMPARE(sdk->webPort, quint16(80));
    QCOMPARE(sdk->mediaPort, quint16(0));  // out of range
    QCOMPARE(sdk->devType, QStringLiteral("7"));
    QCOMPARE(sdk->user, QString());

    page->SearchTimeout();
    TNOnlineDevicesModel *model = page->onlineModel();
    QCOMPARE(model->rowCount(), 2);
    QVERIFY(column(model, TNOnlineDevicesModel::ColName).contains(QStringLiteral("<b>Cam</b>")));
    // The SDK's device has no multicast answer, so nothing is told of its activation.
    const int sdkRow = model->devices().indexOf(sdk);
    QCOMPARE(model->index(sdkRow, TNOnlineDevicesModel::ColActivation).data().toString(), getLangText(1633));
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("m_pTotalNumLab"))->text(), QStringLiteral("2"));
}

void tst_lansearch::rangeFilter_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<bool>("shown");
    QTest::newRow("inside") << "192.168.1.10" << "192.168.1.20" << "192.168.1.15" << true;
    QTest::newRow("end included") << "192.168.1.10" << "192.168.1.20" << "192.168.1.20" << true;
    QTest::newRow("other subnet") << "192.168.1.10" << "192.168.1.20" << "192.168.2.15" << false;
    QTest::newRow("across subnets") << "192.168.1.200" << "192.168.2.100" << "192.168.2.5" << true;
    QTest::newRow("leading zeros") << "192.168.1.10" << "192.168.1.20" << "192.168.001.011" << true;
}

void tst_lansearch::rangeFilter()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, ip);
    auto page = makePage();
    page->setFilterRange(first, last);
    const std::string id = beginSearch(page.get());
    page->recv_search(deviceDatagram(searchReply({"aa:bb:cc:00:11:22", ip.toStdString(), "A", ""}), id));
    QTEST(page->foundCount() == 1, "shown");
    // The range lasts one search.
    page->SearchTimeout();
    QVERIFY(page->inFilterRange(QStringLiteral("10.0.0.1")));
}

void tst_lansearch::columnsAndHiddenColumns_data()
{
    QTest::addColumn<int>("loginMode");
    QTest::addColumn<QList<int>>("hidden");
    // No rights object in either: the operation column goes in the local mode.
    QTest::newRow("local") << int(kLocalLoginMode) << QList<int>{2, 14};
    QTest::newRow("cloud") << int(kCloudLoginMode) << QList<int>{2, 6};
}

void tst_lansearch::columnsAndHiddenColumns()
{
    QFETCH(int, loginMode);
    QFETCH(QList<int>, hidden);
    g_loginMode = loginMode;
    auto page = makePage();
    QList<int> shownHidden;
    for (int c = 0; c < TNOnlineDevicesModel::ColumnCount; ++c) {
        if (page->onlineTable()->isColumnHidden(c))
            shownHidden.append(c);
    }
    QCOMPARE(shownHidden, hidden);
    QCOMPARE(page->findChild<QWidget *>(QStringLiteral("m_pComDevType"))->isHidden(), loginMode == kCloudLoginMode);
    QCOMPARE(page->findChild<QWidget *>(QStringLiteral("m_pBtnAddDevice"))->isHidden(), loginMode == kLocalLoginMode);
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("m_pWidgetActivate"))->isHidden());
    auto *protocols = page->findChild<QComboBox *>(QStringLiteral("m_pComDevType"));
    QList<int> data;
    for (int i = 0; i < protocols->count(); ++i)
        data.append(protocols->itemData(i).toInt());
    QCOMPARE(data, (QList<int>{0, 1, 2, 3}));
    // Activation works for the own protocol only.
    auto *batch = page->findChild<QWidget *>(QStringLiteral("m_pBtnBatchActivate"));
    protocols->setCurrentIndex(3);
    QVERIFY(!batch->isEnabled());
    protocols->setCurrentIndex(0);
    QVERIFY(batch->isEnabled());

    const std::string id = beginSearch(page.get());
    answer a{"aa:bb:cc:00:11:22", "192.168.1.10", "Recorder", "ABCD12345", 16, 0};
    DecReply reply = searchReply(a);
    reply.mutable_search_device()->mutable_device_info()->set_sys_channel_num(9);
    reply.mutable_search_device()->mutable_device_info()->set_software_version("V1");
    reply.mutable_search_device()->mutable_device_info()->set_manufacture("ZQ");
    page->recv_search(deviceDatagram(reply, id));
    page->SearchTimeout();
    const TNOnlineDevicesModel *m = page->onlineModel();
    QCOMPARE(m->columnCount(), 15);
    QStringList row;
    for (int c = 1; c <= TNOnlineDevicesModel::ColActivation; ++c)
        row.append(m->index(0, c).data().toString());
    QCOMPARE(row, (QStringList{"1", "Recorder", "", "192.168.1.10", "80", "34567", "9", "AA-BB-CC-00-11-22", "V1",
                               "ZQ", getLangText(1801)}));
    QCOMPARE(m->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(m->headerData(4, Qt::Horizontal).toString(), getLangText(736));
    QCOMPARE(m->p2pIdAt(0), QStringLiteral("ABCD12345"));
    QCOMPARE(m->index(0, 0).data(TNOnlineDevicesModel::ProductClassRole).toString(), QStringLiteral("NVR"));
    QVERIFY(m->index(0, 0).data(TNOnlineDevicesModel::HasP2pRole).toBool());
    QVERIFY(m->index(0, 0).data(TNOnlineDevicesModel::MulticastRole).toBool());
    QCOMPARE(m->index(0, 0).data(TNOnlineDevicesModel::StateRole).toInt(), int(zqEquipment::Addable));
}

void tst_lansearch::customerVariants_data()
{
    QTest::addColumn<int>("customer");
    QTest::addColumn<QList<int>>("protocols");
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<int>("oemIndex");
    const QList<int> own{0, 3};
    const QList<int> usual{2, 14};
    QTest::newRow("Dovrel") << int(CUSTOMER_DOVREL) << own << QList<int>{0, 10, 11, 14} << 0;
    QTest::newRow("53: two product entries") << 53 << QList<int>{0, 6, 7, 1, 2, 3} << usual << 0;
    QTest::newRow("60") << 60 << QList<int>{0, 1, 2, 3} << usual << 6;
    QTest::newRow("95: no foreign makers") << 95 << own << usual << 7;
    QTest::newRow("98") << 98 << QList<int>{0, 1, 2, 3} << usual << 8;
    QTest::newRow("61") << 61 << QList<int>{0, 1, 2, 3} << usual << 11;
    for (int n : {80, 104, 106})
        QTest::newRow(qPrintable(QStringLiteral("%1: no foreign makers").arg(n))) << n << own << usual << 0;
    QTest::newRow("101: no ONVIF") << 101 << QList<int>{0, 1, 2} << usual << 0;
}

void tst_lansearch::customerVariants()
{
    QFETCH(int, customer);
    QFETCH(QList<int>, hidden);
    QFETCH(int, oemIndex);
    zqClientConfig::instance()->customer[customer] = true;
    auto page = makePage();
    auto *protocols = page->findChild<QComboBox *>(QStringLiteral("m_pComDevType"));
    QList<int> data;
    for (int i = 0; i < protocols->count(); ++i)
        data.append(protocols->itemData(i).toInt());
    QTEST(data, "protocols");
    QCOMPARE(protocols->currentIndex(), 0);
    QList<int> shownHidden;
    for (int c = 0; c < TNOnlineDevicesModel::ColumnCount; ++c)
        if (page->onlineTable()->isColumnHidden(c))
            shownHidden.append(c);
    QCOMPARE(shownHidden, hidden);
    QCOMPARE(page->oemTypeIndex(), oemIndex);
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("m_pBtnAddDevice"))->isHidden());
    // Activation is for the own protocol's entry only, not for 53's product entries.
    if (customer == 53) {
        protocols->setCurrentIndex(2);
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("m_pBtnBatchActivate"))->isEnabled());
    }
}

void tst_lansearch::rowButtons_data()
{
    QTest::addColumn<bool>("added");
    QTest::addColumn<bool>("activated");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("multicast");
    QTest::addColumn<bool>("poeSwitch");
    QTest::addColumn<bool>("dovrelFlag");
    QTest::addColumn<bool>("busy");
    // Per button, left to right: the signal its click gives, "" when it takes no click.
    QTest::addColumn<QStringList>("emitted");
    const QStringList all{"add", "edit", "recover"};
    QTest::newRow("found by multicast") << false << true << 0 << true << false << false << false << all;
    QTest::newRow("found by the SDK") << false << true << 0 << false << false << false << false
                                      << QStringList{"add", "edit"};
    QTest::newRow("PoE switch: no recovery") << false << true << 0 << true << true << false << false
                                             << QStringList{"add", "edit"};
    QTest::newRow("already added") << true << true << 0 << true << false << false << false << QStringList{"edit"};
    QTest::newRow("not activated") << false << false << 0 << true << false << false << false << QStringList{"edit"};
    QTest::newRow("Hikvision: only add") << false << true << 1 << false << false << false << false
                                         << QStringList{"add", ""};
    QTest::newRow("customer variant of the own kind") << false << true << 6 << true << false << false << false << all;
    QTest::newRow("added foreign under Dovrel") << true << true << 1 << false << false << true << false
                                                << QStringList{};
    QTest::newRow("busy") << false << true << 0 << true << false << false << true << QStringList{"", "", ""};
}

void tst_lansearch::rowButtons()
{
    QFETCH(bool, added);
    QFETCH(bool, activated);
    QFETCH(int, kind);
    QFETCH(bool, multicast);
    QFETCH(bool, poeSwitch);
    QFETCH(bool, dovrelFlag);
    QFETCH(bool, busy);
    QFETCH(QStringList, emitted);
    zqClientConfig::instance()->customer[CUSTOMER_DOVREL] = dovrelFlag;
    // An administrator's session: the operation column is there.
    auto admin = std::make_shared<zquser>();
    admin->id = 1;
    admin->name = QStringLiteral("admin");
    admin->type = 0;
    zqCurrentUser::set(admin);
    auto page = makePage();
    page->resize(1600, 400);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    const std::string id = beginSearch(page.get());
    page->recv_search(deviceDatagram(searchReply({"aa:bb:cc:00:11:01", "192.168.1.10", "A", "ABCD12345"}, "mc-a"), id));
    page->recv_search(deviceDatagram(searchReply({"aa:bb:cc:00:11:02", "192.168.1.11", "B", "ABCD12346"}, "mc-b"), id));
    page->SearchTimeout();
    TNOnlineDevicesModel *model = page->onlineModel();
    QCOMPARE(model->rowCount(), 2);
    const int row = 1;
    auto *record =
        qobject_cast<zqEquipment *>(model->index(row, 0).data(TNOnlineDevicesModel::RecordRole).value<QObject *>());
    QVERIFY(record);
    record->alreadyAdded = added;
    record->activated = activated;
    record->protocol = kind;
    if (!multicast)
        record->multiId.clear();
    if (poeSwitch)
        record->devTypeCode = (quint64(0x544E) << 48) | (quint64(7) << 40);
    model->setBusy(busy);
    zqclientbasetableview *table = page->onlineTable();
    QVERIFY(!table->isColumnHidden(TNOnlineDevicesModel::ColOperation));
    zqonlinedevicesdelegate *delegate = page->rowDelegate();
    QCOMPARE(table->itemDelegate(), delegate);
    QSignalSpy add(delegate, &zqonlinedevicesdelegate::AddDeviceRequest);
    QSignalSpy edit(delegate, &zqonlinedevicesdelegate::EidtedDevInfoRequest);
    QSignalSpy recover(delegate, &zqonlinedevicesdelegate::RecoverPwd);
    QSignalSpy qr(delegate, &zqonlinedevicesdelegate::GetP2PIDInfoRequest);
    const QModelIndex cell = model->index(row, TNOnlineDevicesModel::ColOperation);
    QCOMPARE(zqonlinedevicesdelegate::buttons(cell).size(), emitted.size());
    const QList<QRect> rects = delegate->buttonRects(table->visualRect(cell), emitted.size());
    for (int i = 0; i < emitted.size(); ++i) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rects.at(i).center());
        QStringList heard;
        for (auto pair : {qMakePair(QStringLiteral("add"), &add), qMakePair(QStringLiteral("edit"), &edit),
                          qMakePair(QStringLiteral("recover"), &recover)}) {
            if (pair.second->isEmpty())
                continue;
            heard << pair.first;
            QCOMPARE(pair.second->takeFirst().at(0).toInt(), row);
        }
        QCOMPARE(heard.join(QLatin1Char(',')), emitted.at(i));
    }
    // Between the buttons nothing answers; the row above answers for itself.
    if (emitted.size() > 1) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(rects.at(0).right() + 3, rects.at(0).center().y()));
        QVERIFY(add.isEmpty() && edit.isEmpty() && recover.isEmpty());
    }
    if (!busy && !emitted.isEmpty() && !emitted.first().isEmpty()) {
        const QRect above = table->visualRect(model->index(0, TNOnlineDevicesModel::ColOperation));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          delegate->buttonRects(above, 3).at(0).center());
        QCOMPARE(add.count(), 1);
        QCOMPARE(add.first().at(0).toInt(), 0);
    }
    // The QR button of the P2P column; the page answers with its modal QR dialog, closed here.
    bool shown = false;
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, [&closer, &shown] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            closer.stop();
            shown = true;
            dialog->close();
        }
    });
    closer.start();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(model->index(row, TNOnlineDevicesModel::ColP2p)).center());
    QVERIFY(shown);
    QCOMPARE(qr.count(), 1);
    QCOMPARE(qr.first().at(0).toInt(), row);
}

void tst_lansearch::sortByHeader()
{
    auto page = makePage();
    const std::string id = beginSearch(page.get());
    int n = 0;
    for (const char *ip : {"192.168.1.10", "192.168.1.9", "192.168.1.100"}) {
        const std::string mac = "aa:bb:cc:00:11:0" + std::to_string(++n);
        page->recv_search(deviceDatagram(searchReply({mac, ip, "D" + std::to_string(n), ""}, "mc" + mac), id));
    }
    page->SearchTimeout();
    TNOnlineDevicesModel *model = page->onlineModel();
    const QStringList before = column(model, TNOnlineDevicesModel::ColIp);
    page->onlineTable()->horizontalHeader()->setSortIndicator(TNOnlineDevicesModel::ColIp, Qt::AscendingOrder);
    page->sortByColumnRes(TNOnlineDevicesModel::ColIp);
    QCOMPARE(column(model, TNOnlineDevicesModel::ColIp), (QStringList{"192.168.1.9", "192.168.1.10", "192.168.1.100"}));
    page->onlineTable()->horizontalHeader()->setSortIndicator(TNOnlineDevicesModel::ColIp, Qt::DescendingOrder);
    page->sortByColumnRes(TNOnlineDevicesModel::ColIp);
    QCOMPARE(column(model, TNOnlineDevicesModel::ColIp), (QStringList{"192.168.1.100", "192.168.1.10", "192.168.1.9"}));
    // The number and the web port do not sort; the indicator goes back to the stored column.
    const QStringList sorted = column(model, TNOnlineDevicesModel::ColIp);
    for (int c : {int(TNOnlineDevicesModel::ColNumber), int(TNOnlineDevicesModel::ColWebPort)}) {
        page->onlineTable()->horizontalHeader()->setSortIndicator(c, Qt::AscendingOrder);
        page->sortByColumnRes(c);
        QCOMPARE(column(model, TNOnlineDevicesModel::ColIp), sorted);
        QCOMPARE(page->onlineTable()->horizontalHeader()->sortIndicatorSection(), int(TNOnlineDevicesModel::ColIp));
    }
    Q_UNUSED(before);
}

void tst_lansearch::columnWidthsFollowTable()
{
    auto page = makePage();
    page->resize(1400, 400);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    zqclientbasetableview *table = page->onlineTable();
    QHeaderView *header = table->horizontalHeader();
    // Local mode without a rights object: columns 2 and 14 hidden; 610 pixels fixed, five columns share the rest.
    const int each = (table->width() - 610) / 5;
    QTRY_COMPARE(header->sectionSize(3), each);
    QCOMPARE(header->sectionSize(8), each);
    QCOMPARE(header->sectionSize(5), 80);
    QCOMPARE(header->sectionSize(7), 60);
    QCOMPARE(header->sectionSize(11), 150);
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Stretch);
    QCOMPARE(header->sectionResizeMode(14), QHeaderView::Fixed);
}

void tst_lansearch::refreshFreesRecordsSafely()
{
    auto page = makePage();
    const std::string id = beginSearch(page.get());
    page->recv_search(deviceDatagram(searchReply({"aa:bb:cc:00:11:22", "192.168.1.10", "A", ""}), id));
    page->SearchTimeout();
    TNOnlineDevicesModel *model = page->onlineModel();
    QVERIFY(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    QSignalSpy addRequest(page.get(), &Widget_Device_Online::AddOnlineDeviceRequest);
    page->OnBtnAddDeviceClicked();
    QCOMPARE(addRequest.count(), 1);
    QCOMPARE(page->getAddDevices().size(), 1);
    page->markAddDevicesAdded();
    QVERIFY(model->devices().first()->alreadyAdded);
    QVERIFY(model->checkedAddableDevices().isEmpty());

    // A late SDK result lands after the time-out and before the refresh: it is freed with the rest.
    postSdkResult(page.get(), {{"ip", "192.168.1.30"}, {"mac addr", "00:00:00:00:00:09"}, {"device name", "Late"}});
    QTRY_COMPARE(page->foundCount(), 2);
    page->refresh(true);
    page->delayedTimer()->stop();
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(page->foundCount(), 0);
    QVERIFY(page->getAddDevices().isEmpty());
    QVERIFY(!page->findModelDeviceByMulticastId("mc-1"));
    // An answer arriving after the refresh makes a new record rather than touching a freed one.
    page->recv_search(deviceDatagram(searchReply({"aa:bb:cc:00:11:22", "192.168.1.10", "A", ""}), id));
    QCOMPARE(page->foundCount(), 1);
}

void tst_lansearch::searchEndsWhenBothRoadsEnd()
{
    if (!m_netns)
        QSKIP(qPrintable(m_noNetns));
    auto page = makePage();
    page->setIntervals(60000, 20, 60000);
    QVERIFY(page->searchIdle());
    page->SearchOnlineDev();
    QVERIFY(!page->searchIdle());
    QVERIFY(page->animationTimer()->isActive());
    QVERIFY(page->searchTimer()->isActive());
    QVERIFY(!page->findChild<QWidget *>(QStringLiteral("m_pBtnRefresh"))->isEnabled());
    // The multicast window closes; the SDK road still runs.
    QTRY_VERIFY(page->multicastFinished());
    QVERIFY(!page->searchIdle());
    postSdkResult(page.get(), {{"ip", "10.78.1.50"}, {"mac addr", "00:00:00:00:00:05"}, {"device name", "S"}});
    postSdkResult(page.get(), {});
    QTRY_VERIFY(page->searchIdle());
    QVERIFY(!page->searchTimer()->isActive());
    QCOMPARE(page->onlineModel()->rowCount(), 1);
    QCOMPARE(page->findChild<QLabel *>(QStringLiteral("SearchingLabel"))->text(), getLangText(1715));
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("m_pBtnRefresh"))->isEnabled());
}

void tst_lansearch::searchTimeoutPublishes()
{
    if (!m_netns)
        QSKIP(qPrintable(m_noNetns));
    auto page = makePage();
    page->setIntervals(50, 60000, 60000);
    page->SearchOnlineDev();
    postSdkResult(page.get(), {{"ip", "10.78.1.50"}, {"mac addr", "00:00:00:00:00:05"}, {"device name", "S"}});
    QTRY_VERIFY(page->searchIdle());
    QVERIFY(!page->multicastTimer()->isActive());
    QCOMPARE(page->onlineModel()->rowCount(), 1);
}

void tst_lansearch::delayedRefresh()
{
    if (!m_netns)
        QSKIP(qPrintable(m_noNetns));
    g_loginMode = kCloudLoginMode;  // the multicast road only
    auto page = makePage();
    page->setIntervals(60000, 20, 20);
    page->refreshLater();
    QVERIFY(!page->searchIdle());
    QVERIFY(page->delayedTimer()->isActive());
    QVERIFY(page->findChild<QLabel *>(QStringLiteral("SearchingLabel"))->text().isEmpty() ||
            page->animationTimer()->isActive());
    QTRY_VERIFY(page->searchTimer()->isActive() || page->searchIdle());
    QTRY_VERIFY(page->searchIdle());
    QVERIFY(page->sdkFinished());
}

void tst_lansearch::rangeDialogStartsFilteredSearch()
{
    if (!m_netns)
        QSKIP(qPrintable(m_noNetns));
    g_loginMode = kCloudLoginMode;
    auto page = makePage();
    page->setIntervals(60000, 20, 60000);
    page->setFilterRange(QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.9"));
    QString shown;
    auto answer = [&](const QString &first, const QString &last) {
        QTimer::singleShot(0, this, [&, first, last] {
            auto *dialog = qobject_cast<zqdialogbase *>(QApplication::activeModalWidget());
            auto *content = dialog ? qobject_cast<Widget_Device_Online_NetFilter *>(dialog->getContent()) : nullptr;
            if (!content)
                return;
            shown = content->startAddress()->text() + QLatin1Char('-') + content->endAddress()->text();
            content->setRange(first, last);
            content->onSearchClicked();
        });
    };
    answer(QStringLiteral("192.168.1.200"), QStringLiteral("192.168.2.100"));
    page->OnBtnFilterSearchClicked();
    // The stored range fills the dialog; the accepted one is searched at once.
    QCOMPARE(shown, QStringLiteral("10.0.0.1-10.0.0.9"));
    QVERIFY(!page->searchIdle());
    QVERIFY(page->inFilterRange(QStringLiteral("192.168.2.5")));
    QVERIFY(!page->inFilterRange(QStringLiteral("192.168.2.101")));
    QTRY_VERIFY(page->searchIdle());
    QVERIFY(page->inFilterRange(QStringLiteral("192.168.2.101")));
}

void tst_lansearch::searchVirtualDevicesInNamespace()
{
    if (!m_netns)
        QSKIP(qPrintable(m_noNetns));
    g_loginMode = kCloudLoginMode;  // the multicast road only
    zqdevsim sim(zqTestMulticastFleet({"10.78.1.1"}));
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());

    // The real key exchange on both sides.
    Widget_Device_Online page;
    QSignalSpy ready(page.multicastSearch(), &zqmulticastsearch::socketsReady);
    QVERIFY(ready.count() == 1 || ready.wait());
    page.setIntervals(10000, 1500, 60000);
    page.SearchOnlineDev();
    QTRY_VERIFY_WITH_TIMEOUT(page.searchIdle(), 5000);
    const TNOnlineDevicesModel *model = page.onlineModel();
    QCOMPARE(model->rowCount(), 2);
    QStringList names;
    for (const zqEquipment *r : model->devices())
        names.append(r->name);
    names.sort();
    QCOMPARE(names, (QStringList{"Camera B", "Recorder A"}));
    for (const zqEquipment *r : model->devices()) {
        QCOMPARE(r->publicKey.size(), 44);
        QCOMPARE(r->activated, r->name == QLatin1String("Recorder A"));
        QCOMPARE(r->mediaPort, quint16(r->name == QLatin1String("Recorder A") ? sim.device(0)->mediaPort()
                                                                               : sim.device(1)->mediaPort()));
    }
    // A second search finds the same two again, listed once each.
    page.refresh(false);
    QTRY_VERIFY_WITH_TIMEOUT(page.searchIdle(), 5000);
    QCOMPARE(model->rowCount(), 2);
}

ZQ_TEST_MAIN(tst_lansearch)
#include "tst_lansearch.moc"
