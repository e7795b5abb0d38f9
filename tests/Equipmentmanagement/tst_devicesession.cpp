// The device session: its accessors, the login request per protocol choice, the login against a virtual device on
// 127.0.0.1 with the order of what pages see, status texts to login states, the lock countdown, relogin after the
// device drops the connection, logout, the device events, and logs without secrets.

#include "zqadaptertestkit.h"
#include "zqlanguagetable.h"
#include "zqtesthome.h"
#include "zqwrappertestkit.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "deviceiteminfo.h"
#include "zqclientconfig.h"
#include "qdatabaseevent.h"
#include "tnnetworkserial.h"
#include "zqchanneldata.h"
#include "zqdatabase.h"
#include "zqdevsession.h"
#include "zqdevthread.h"
#include "zqequipmentmodel.h"
#include "zqeventtypes.h"
#include "zqgroupdata.h"
#include "zqloginmode.h"
#include "zqtreemodel.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTimer>

namespace {

// The names of the device's signals in the order they came.
class signalTrace : public QObject
{
public:
    QStringList seen;

    explicit signalTrace(DeviceIteminfo *d)
    {
        add(d, &DeviceIteminfo::upgradeOnline, "upgradeOnline");
        add(d, &DeviceIteminfo::loginSuccess, "loginSuccess");
        add(d, &DeviceIteminfo::sendSwitchStatus, "sendSwitchStatus");
        add(d, &DeviceIteminfo::updateChannelNumAndDevType, "updateChannelNumAndDevType");
        add(d, &DeviceIteminfo::supportFaceAlarm, "supportFaceAlarm");
        add(d, &DeviceIteminfo::channelsOnlineChanged, "channelsOnlineChanged");
        add(d, &DeviceIteminfo::deviceGroupChanged, "deviceGroupChanged");
        add(d, &DeviceIteminfo::devicePreviewsRestart, "devicePreviewsRestart");
        add(d, &DeviceIteminfo::deviceConnectStatusChanged, "deviceConnectStatusChanged");
        add(d, &DeviceIteminfo::sendConnectStatus, "sendConnectStatus");
        add(d, &DeviceIteminfo::webConnectstatus, "webConnectstatus");
        add(d, &DeviceIteminfo::DevLogout, "DevLogout");
        connect(d, &DeviceIteminfo::deviceRowChanged, this, [this, d](DeviceIteminfo *, int column) {
            if (column == -1)
                seen << QStringLiteral("row:%1").arg(d->m_nConnStatus);
        });
    }

    // The names of the first occurrence of each from the first "from" on, in order.
    QStringList firstOf(const QStringList &names, const QString &from) const
    {
        QStringList out;
        for (const QString &s : seen.mid(qMax(0, seen.indexOf(from))))
            if (names.contains(s) && !out.contains(s))
                out << s;
        return out;
    }

private:
    template <class Signal>
    void add(DeviceIteminfo *d, Signal signal, const char *name)
    {
        const QString text = QLatin1String(name);
        connect(d, signal, this, [this, text] { seen << text; });
    }
};

// A device with an adapter that never logged in: events reach it, statuses are posted by the test.
DeviceIteminfo *withIdleAdapter(DeviceIteminfo *device)
{
    device->m_conn = devBase::createDevice(0);
    return device;
}

void postStatus(DeviceIteminfo *device, const QByteArray &text)
{
    QCoreApplication::postEvent(device, new QDevDataEvent(zqEventType::kLoginStatus, text.constData(), device));
}

QByteArray statusText(const QString &status)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("status"), status}}).toJson(QJsonDocument::Compact);
}

} // namespace

class tst_devicesession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void accessors_data();
    void accessors();
    void loginJson_data();
    void loginJson();
    void statusScripts_data();
    void statusScripts();
    void delayedOfflineAlarm();
    void loginInfo();
    void lockCountdown();
    void deviceEvents_data();
    void deviceEvents();
    void logsWithoutSecrets();
    void channelInsertWithoutSession();
    void hddAlarmRows();
    void cloudOnline();
    void loginRelogoutAgainstDevice();
    void loginShowsChannelsInTheTree();

private:
    zqdevthread *m_thread = nullptr;
};

void tst_devicesession::initTestCase()
{
    g_useLocalDb = false;
    g_loginMode = kLocalLoginMode;
    m_thread = new zqdevthread;
    zqdevsession::instance()->setWorkThread(m_thread);
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    zqCaptureLog();
}

void tst_devicesession::cleanupTestCase()
{
    zqdevsession::instance()->setWorkThread(nullptr);
    m_thread->stopWork();
    QTRY_VERIFY_WITH_TIMEOUT(!m_thread->isThreadRunning(), 10000);
    delete m_thread;
}

void tst_devicesession::accessors_data()
{
    // query, device fields as "name=value" words, expected answer
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ipv4 leading zeros") << "normalize:010.001.002.003" << QStringList() << "10.1.2.3";
    QTest::newRow("ipv4 host name") << "normalize:cam.example" << QStringList() << "cam.example";
    QTest::newRow("ipv4 three parts") << "normalize:1.2.3" << QStringList() << "1.2.3";
    QTest::newRow("ipv4 out of range") << "normalize:256.1.1.1" << QStringList() << "256.1.1.1";
    QTest::newRow("ip or id without p2p id") << "ipOrId" << QStringList{"loginType=1", "address=10.0.0.5"}
                                             << "10.0.0.5";
    QTest::newRow("ip or id with p2p id") << "ipOrId"
                                          << QStringList{"loginType=1", "address=10.0.0.5", "p2pId=ABC"} << "ABC";
    QTest::newRow("ip or id by address") << "ipOrId" << QStringList{"address=10.0.0.5", "p2pId=ABC"}
                                         << "10.0.0.5";
    for (int state : {-1, 0, 2, 20, 1, 13, 14, 18})
        QTest::newRow(qPrintable(QStringLiteral("online %1").arg(state)))
            << "online" << QStringList{QStringLiteral("state=%1").arg(state)}
            << (state == 1 || state == 13 || state == 14 || state == 18 ? "true" : "false");
    QTest::newRow("type name dvr") << "typeName" << QStringList{"devType=6"} << "DVR";
    QTest::newRow("type name switch") << "typeName" << QStringList{"devType=7"} << "SWITCH";
    QTest::newRow("type name speaker") << "typeName" << QStringList{"devType=1000"} << "Unknown";
    QTest::newRow("sdk kind 7 folds") << "sdkType" << QStringList{"factory=7"} << "0";
    QTest::newRow("cloud kind is own family") << "ownFamily" << QStringList{"factory=8"} << "true";
    QTest::newRow("onvif kind") << "ownFamily" << QStringList{"factory=3"} << "false";
    QTest::newRow("id type 11 known") << "knownConnect" << QStringList{"loginType=11"} << "true";
    QTest::newRow("id type 12 unknown") << "knownConnect" << QStringList{"loginType=12"} << "false";
    const QStringList hybrid{"devType=5", "analog=4", "channels=8"};
    QTest::newRow("hybrid first analog") << "chName:0" << hybrid << "CH1";
    QTest::newRow("hybrid last analog") << "chName:3" << hybrid << "CH4";
    QTest::newRow("hybrid first ip") << "chName:4" << hybrid << "IP_CH1";
    QTest::newRow("hybrid last ip") << "chName:7" << hybrid << "IP_CH4";
    QTest::newRow("one-channel device") << "chName:0" << QStringList{"devType=5", "channels=1"} << "CH1";
    QTest::newRow("ip recorder") << "chName:2" << QStringList{"devType=5", "channels=8"} << "IP_CH3";
    QTest::newRow("nvr names") << "chName:1" << QStringList{"devType=3", "nvrNames=front,back"} << "back";
    QTest::newRow("nvr past names") << "chName:2" << QStringList{"devType=3", "nvrNames=front,back"} << "CH3";
    QTest::newRow("channel -1") << "channel:-1" << QStringList{"channels=2"} << "null";
    QTest::newRow("channel at size") << "channel:2" << QStringList{"channels=2"} << "null";
    QTest::newRow("channel in range") << "channel:1" << QStringList{"channels=2"} << "1";
    QTest::newRow("channel list all") << "list:-1" << QStringList{"channels=3"} << "3";
    QTest::newRow("channel list one") << "list:2" << QStringList{"channels=3"} << "1";
    QTest::newRow("ipc state offline") << "chState" << QStringList{"devType=4"} << "8";
    QTest::newRow("md5") << "md5:abc" << QStringList() << "900150983cd24fb0d6963f7d28e17f72";
    QTest::newRow("gmt offset") << "gmt:28800" << QStringList() << "GMT+8:00";
    QTest::newRow("gmt offset negative") << "gmt:-18000" << QStringList() << "GMT-5:00";
    QTest::newRow("alarm json without face session") << "alarmJson" << QStringList() << "false";
    QTest::newRow("second CreateConnection") << "createTwice" << QStringList() << "same";
}

void tst_devicesession::accessors()
{
    QFETCH(QString, query);
    QFETCH(QStringList, fields);
    QFETCH(QString, expected);
    DeviceIteminfo device;
    for (const QString &field : fields) {
        const QString name = field.section(QLatin1Char('='), 0, 0);
        const QString value = field.section(QLatin1Char('='), 1);
        if (name == QLatin1String("loginType"))
            device.m_loginType = value.toInt();
        else if (name == QLatin1String("address"))
            device.m_address = value;
        else if (name == QLatin1String("p2pId"))
            device.m_p2pId = value;
        else if (name == QLatin1String("state"))
            device.m_nConnStatus = value.toInt();
        else if (name == QLatin1String("devType"))
            device.m_devType = value.toInt();
        else if (name == QLatin1String("factory"))
            device.m_factoryType = value.toInt();
        else if (name == QLatin1String("analog"))
            device.m_analogNum = value.toUInt();
        else if (name == QLatin1String("nvrNames")) {
            device.m_nvrChannelNames = value.split(QLatin1Char(','));
            device.m_hasNvrChannelNames = true;
        } else if (name == QLatin1String("channels")) {
            device.m_channelNum = value.toUInt();
            QList<int> indexes;
            for (int i = 0; i < value.toInt(); ++i)
                indexes << i;
            device.updateChannels(value.toInt(), int(device.m_analogNum), indexes);
        }
    }
    const QString what = query.section(QLatin1Char(':'), 0, 0);
    const QString arg = query.section(QLatin1Char(':'), 1);
    QString actual;
    if (what == QLatin1String("normalize"))
        actual = DeviceIteminfo::normalizeIpv4Address(arg);
    else if (what == QLatin1String("ipOrId"))
        actual = device.getIpOrId();
    else if (what == QLatin1String("online"))
        actual = device.isOnline() ? "true" : "false";
    else if (what == QLatin1String("typeName"))
        actual = device.getDevTypeName();
    else if (what == QLatin1String("sdkType"))
        actual = QString::number(device.getSdkType());
    else if (what == QLatin1String("ownFamily"))
        actual = device.isOwnSdkFamily() ? "true" : "false";
    else if (what == QLatin1String("knownConnect"))
        actual = device.isKnownConnectType() ? "true" : "false";
    else if (what == QLatin1String("chName"))
        actual = device.getDefaultChnName(arg.toInt());
    else if (what == QLatin1String("channel")) {
        zqchanneldata *channel = device.getChannel(arg.toInt());
        actual = channel ? QString::number(channel->m_channelNo) : QStringLiteral("null");
    } else if (what == QLatin1String("list")) {
        QList<zqchanneldata *> list;
        device.getChannelList(list, arg.toInt());
        actual = QString::number(list.size());
    } else if (what == QLatin1String("chState"))
        actual = QString::number(device.getChnStateValue(0));
    else if (what == QLatin1String("md5"))
        actual = DeviceIteminfo::toMd5Hex(arg);
    else if (what == QLatin1String("gmt"))
        actual = DeviceIteminfo::gmtOffsetText(
            QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::OffsetFromUTC, arg.toInt()));
    else if (what == QLatin1String("alarmJson"))
        actual = device.sendAlarmParamJson("{}", 2) ? "true" : "false";
    else if (what == QLatin1String("createTwice")) {
        device.CreateConnection();
        zqdevparamwrap *first = device.paramWrap();
        device.CreateConnection();
        actual = first && device.paramWrap() == first ? "same" : "other";
    }
    QCOMPARE(actual, expected);
}

void tst_devicesession::loginJson_data()
{
    QTest::addColumn<int>("factory");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("webPort");
    QTest::addColumn<int>("mediaPort");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("loginType");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("realProtocol"); // empty: the key is absent
    QTest::addColumn<int>("sentPort");
    QTest::addColumn<int>("portAfter");
    QTest::addColumn<QString>("ipOrId");
    QTest::addColumn<QString>("p2pType");

    const QString longId(50, QLatin1Char('Z'));
    QTest::newRow("http") << 0 << 0 << 80 << 0 << 9000 << 0 << "10.0.0.2" << "http" << 80 << 9000 << "10.0.0.2"
                          << "ip";
    QTest::newRow("https without web port") << 0 << 1 << 0 << 0 << 9000 << 0 << "10.0.0.2" << "https" << 9000
                                            << 9000 << "10.0.0.2" << "ip";
    QTest::newRow("media") << 0 << 2 << 80 << 6000 << 9000 << 0 << "10.0.0.2" << "media" << 6000 << 9000
                           << "10.0.0.2" << "ip";
    QTest::newRow("auto without web port") << 0 << 3 << 0 << 0 << 9000 << 0 << "10.0.0.2" << "auto" << 9000 << 9000
                                           << "10.0.0.2" << "ip";
    QTest::newRow("auto with web port") << 6 << 3 << 8080 << 0 << 9000 << 0 << "10.0.0.2" << "auto" << 8080 << 8080
                                        << "10.0.0.2" << "ip";
    QTest::newRow("onvif") << 3 << 0 << 80 << 0 << 8000 << 0 << "10.0.0.2" << "" << 8000 << 8000 << "10.0.0.2"
                           << "ip";
    QTest::newRow("zero-padded address") << 0 << 2 << 0 << 6000 << 0 << 0 << "192.168.001.020" << "media" << 6000
                                         << 0 << "192.168.1.20" << "ip";
    QTest::newRow("long id") << 0 << 2 << 0 << 6000 << 0 << 1 << "10.0.0.2" << "media" << 6000 << 0
                             << longId.left(40) << "id";
    QTest::newRow("own cloud service id") << 0 << 2 << 0 << 6000 << 0 << 11 << "" << "media" << 6000 << 0
                                          << longId.left(40) << "zq";
}

void tst_devicesession::loginJson()
{
    QFETCH(int, factory);
    QFETCH(int, choice);
    QFETCH(int, webPort);
    QFETCH(int, mediaPort);
    QFETCH(int, port);
    QFETCH(int, loginType);
    QFETCH(QString, address);
    QFETCH(QString, realProtocol);
    QFETCH(int, sentPort);
    QFETCH(int, portAfter);
    QFETCH(QString, ipOrId);
    QFETCH(QString, p2pType);
    DeviceIteminfo device;
    device.m_factoryType = factory;
    device.m_loginPortType = choice;
    device.m_webPort = quint16(webPort);
    device.m_mediaPort = quint16(mediaPort);
    device.m_port = quint16(port);
    device.m_loginType = loginType;
    device.m_address = address;
    device.m_p2pId = QString(50, QLatin1Char('Z'));
    device.m_user = QStringLiteral("admin");
    device.m_password = QStringLiteral("pw");
    const QJsonObject json = device.buildLoginJson(QString(), QJsonObject());

    QCOMPARE(json.value("real_protocol").toString(), realProtocol);
    QCOMPARE(json.contains("real_protocol"), !realProtocol.isEmpty());
    QCOMPARE(json.value("media port").toInt(), sentPort);
    QCOMPARE(int(device.m_port), portAfter);
    QCOMPARE(json.value("ip or id").toString(), ipOrId);
    QCOMPARE(json.value("p2p type").toString(), p2pType);
    if (loginType == 0)
        QCOMPARE(device.m_address, ipOrId);
    QCOMPARE(json.contains("disable_media_in_auto_mode"), realProtocol == QLatin1String("auto"));
    QCOMPARE(json.value("enable_new_cgi_check").toBool(), realProtocol == QLatin1String("auto"));
    QCOMPARE(json.value("oem type").toString(), QStringLiteral("default"));
    QCOMPARE(json.value("remote_terminal_info").toString(), QStringLiteral("VMS"));
    QCOMPARE(json.value("user").toString(), QStringLiteral("admin"));
    QCOMPARE(json.value("password").toString(), QStringLiteral("pw"));
    QVERIFY(!json.value("ddns id server addr").toString().isEmpty());
    QVERIFY(!json.contains("login_post_data_json"));
    // One identity per program run, the same for every device.
    DeviceIteminfo other;
    QCOMPARE(other.buildLoginJson(QString(), QJsonObject()).value("register_uid"), json.value("register_uid"));
    const QJsonObject events = QJsonDocument::fromJson(json.value("event_check_ext_data").toString().toUtf8()).object();
    QCOMPARE(events.value("ext_data").toObject().value("subscribe_type").toArray().size(), 2);
}

void tst_devicesession::statusScripts_data()
{
    // statuses in order (a text "raw:" is posted as it stands), the states after each, whether the session is
    // still up at the end, and how many connection statuses pages were sent
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<bool>("adapterKept");
    QTest::addColumn<int>("connectStatuses");
    QTest::newRow("close twice then fail") << QStringList{"close", "close", "connect fail"} << QList<int>{0, 0, 2}
                                           << true << 1;
    QTest::newRow("close three times") << QStringList{"close", "close", "close"} << QList<int>{0, 0, 2} << true << 1;
    QTest::newRow("close count reset") << QStringList{"close", "unknown error", "close", "close"}
                                       << QList<int>{0, 3, 0, 0} << true << 1;
    QTest::newRow("relay keeps session") << QStringList{"relay mode"} << QList<int>{14} << true << 1;
    QTest::newRow("forbidden ip ends session") << QStringList{"forbidden ip"} << QList<int>{12} << false << 1;
    QTest::newRow("wrong password ends session") << QStringList{"user or password error"} << QList<int>{5} << false
                                                 << 1;
    QTest::newRow("max user holds") << QStringList{"max user", "connect fail", "close"} << QList<int>{8, 8, 8}
                                    << true << 1;
    QTest::newRow("unlisted text") << QStringList{"http login 404"} << QList<int>{-1} << true << 0;
    QTest::newRow("not json") << QStringList{"raw:{status"} << QList<int>{-1} << true << 0;
    QTest::newRow("connecting") << QStringList{"connecting"} << QList<int>{0} << true << 1;
    QTest::newRow("success then p2p") << QStringList{"success", "p2p mode"} << QList<int>{1, 13} << true << 2;
    QTest::newRow("success then lost") << QStringList{"success", "close", "close", "close"}
                                       << QList<int>{1, 0, 0, 2} << true << 2;
}

void tst_devicesession::statusScripts()
{
    QFETCH(QStringList, statuses);
    QFETCH(QList<int>, states);
    QFETCH(bool, adapterKept);
    QFETCH(int, connectStatuses);
    DeviceIteminfo device(true);
    withIdleAdapter(&device);
    QSignalSpy connectSpy(&device, &DeviceIteminfo::sendConnectStatus);
    QSignalSpy offline(&device, &DeviceIteminfo::offlineAlarm);
    for (int i = 0; i < statuses.size(); ++i) {
        const QString s = statuses.at(i);
        postStatus(&device, s.startsWith("raw:") ? s.mid(4).toUtf8() : statusText(s));
        QCoreApplication::sendPostedEvents(&device, zqEventType::kLoginStatus);
        QCOMPARE(device.m_nConnStatus, states.at(i));
    }
    QCOMPARE(!device.m_conn.isNull(), adapterKept);
    QCOMPARE(connectSpy.size(), connectStatuses);
    // The offline alarm comes once, for the first loss after an online period.
    QCOMPARE(offline.size(), QTest::currentDataTag() == QByteArray("success then lost") ? 1 : 0);
}

void tst_devicesession::delayedOfflineAlarm()
{
    // The customer that reports an offline device once a day: no alarm at the loss, a daily timer instead,
    // stopped by the next success.
    zqClientConfig *config = zqClientConfig::instance();
    QVERIFY(config);
    config->customer[116] = true;
    DeviceIteminfo device(true);
    withIdleAdapter(&device);
    QSignalSpy offline(&device, &DeviceIteminfo::offlineAlarm);
    for (const char *s : {"success", "close", "close", "close"}) {
        postStatus(&device, statusText(QString::fromLatin1(s)));
        QCoreApplication::sendPostedEvents(&device, zqEventType::kLoginStatus);
    }
    config->customer[116] = false;
    QCOMPARE(offline.size(), 0);
    QList<QTimer *> running;
    for (QTimer *t : device.findChildren<QTimer *>())
        if (t->isActive() && t->interval() == 24 * 60 * 60 * 1000)
            running << t;
    QCOMPARE(running.size(), 1);
    QMetaObject::invokeMethod(running.first(), "timeout", Qt::DirectConnection);
    QCOMPARE(offline.size(), 1);
    QVERIFY(offline.first().at(1).toDateTime().isValid());
}

void tst_devicesession::loginInfo()
{
    DeviceIteminfo device;
    device.m_address = QStringLiteral("10.0.0.9");
    device.m_port = 9000;
    device.m_user = QStringLiteral("admin");
    device.m_password = QStringLiteral("secret-one");
    QSignalSpy keys(&device, &DeviceIteminfo::devKeyChanged);
    QSignalSpy mark(&device, &DeviceIteminfo::apiDeviceMarkChanged);
    device.updateLoginInfo(QJsonObject{{"vid", 1}, {"pid", 2}, {"gid", 255},
                                       {"info", QJsonObject{{"protocol", "https"}, {"real_port", 8443},
                                                            {"isApiDev", true}, {"token", "tok"},
                                                            {"cookie", "ck"}, {"username", "operator"},
                                                            {"password_enc", 1}, {"device_type", "IPC"}}}});
    QCOMPARE(device.m_vpg, QStringLiteral("1_2_ff"));
    QCOMPARE(device.m_port, quint16(8443));
    QCOMPARE(device.m_loginPortType, int(DeviceIteminfo::ProtocolHttps));
    QCOMPARE(device.m_protocol, int(DeviceIteminfo::ProtocolHttps));
    QCOMPARE(device.m_webPort, quint16(8443));
    QCOMPARE(device.m_token, QStringLiteral("tok"));
    QCOMPARE(device.m_user, QStringLiteral("operator"));
    QVERIFY(device.m_loginIpc);
    QCOMPARE(mark.size(), 1);
    // A changed key goes to the device list; the password stays with its device.
    QCOMPARE(keys.size(), 1);
    QCOMPARE(keys.at(0).at(2).toString(), DeviceIteminfo::toMd5Hex("10.0.0.99000admin"));
    QCOMPARE(keys.at(0).at(1).toString(), DeviceIteminfo::toMd5Hex("10.0.0.98443admin"));
    QCOMPARE(device.m_password, QStringLiteral("secret-one"));
    // Missing identity numbers count as 0; a null one leaves the identity.
    device.updateLoginInfo(QJsonObject{{"status", "close"}});
    QCOMPARE(device.m_vpg, QStringLiteral("0_0_0"));
    device.updateLoginInfo(QJsonObject{{"vid", QJsonValue::Null}, {"pid", 5}, {"gid", 5}});
    QCOMPARE(device.m_vpg, QStringLiteral("0_0_0"));

    device.parseLoginRange(QJsonObject{{"data", QJsonObject{{"password", QJsonObject{{"max_len", 32}}},
                                                            {"password_enc", true}}}});
    QCOMPARE(device.m_pwdMaxLen, 32);
    QCOMPARE(device.m_pwdMinLen, 0);
    QCOMPARE(device.m_passwordEnc, 1);
}

void tst_devicesession::lockCountdown()
{
    DeviceIteminfo device(true);
    withIdleAdapter(&device);
    device.updateDevLoginStatus(QJsonObject{{"times", 0}, {"loginlimitcount", 5}});
    QCoreApplication::sendPostedEvents(&device, zqEventType::kLoginStatus);
    QCOMPARE(device.m_nConnStatus, -1);
    QCOMPARE(device.m_lockSeconds, QStringLiteral("30"));

    QStringList shown;
    connect(&device, &DeviceIteminfo::deviceRowChanged, this,
            [&](DeviceIteminfo *, int) {
                if (shown.isEmpty() || shown.last() != device.m_lockSeconds)
                    shown << device.m_lockSeconds;
            });
    device.updateDevLoginStatus(QJsonObject{{"times", 3}, {"loginlimitcount", 4}});
    QCOMPARE(device.m_loginLimitCount, QStringLiteral("4"));
    QTRY_COMPARE(device.m_nConnStatus, int(DeviceIteminfo::StateForbiddenIp));
    QTRY_COMPARE_WITH_TIMEOUT(device.m_lockSeconds, QStringLiteral("0"), 8000);
    QCOMPARE(shown, (QStringList{"3", "2", "1", "0"}));
    device.stopDevLockTimedown();
}

void tst_devicesession::deviceEvents_data()
{
    // event type, name, value1, payload, whether the device has an adapter, the signals expected
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value1");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("adapter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("api fail") << 1034 << "" << 0 << QByteArray(R"({"status":"fail"})") << true
                              << QStringList{"AttendanceSearchFail", "faceLinkStatus"};
    QTest::newRow("api not json") << 1034 << "" << 0 << QByteArray("{oops") << true << QStringList();
    QTest::newRow("api upgrade info") << 1034 << "" << 0 << QByteArray(R"({"msgType":"getFtpUpgradeInfo"})")
                                      << true << QStringList{"FtpUpgradeData"};
    QTest::newRow("api other") << 1034 << "" << 0 << QByteArray(R"({"msgType":"x","status":null})") << true
                               << QStringList{"faceWebParam"};
    QTest::newRow("api without adapter") << 1034 << "" << 0 << QByteArray(R"({"status":"fail"})") << false
                                         << QStringList();
    QTest::newRow("named unknown") << 1044 << "SomethingElse" << 0 << QByteArray(R"({"a":1})") << true
                                   << QStringList();
    QTest::newRow("named empty") << 1044 << "MsgHttpLoginRangeInfo" << 0 << QByteArray("{}") << true
                                 << QStringList();
    QTest::newRow("device information") << 1027 << "" << 1 << QByteArray(R"({"DeviceName":"Gate","SoftwareVer":"v2"})")
                                        << true << QStringList{"updateChannelNumAndDevType"};
    QTest::newRow("channel names answer") << 1027 << "" << 573 << QByteArray(R"({"DeviceName":"Gate"})") << true
                                          << QStringList();
}

void tst_devicesession::deviceEvents()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(int, value1);
    QFETCH(QByteArray, payload);
    QFETCH(bool, adapter);
    QFETCH(QStringList, expected);
    DeviceIteminfo device(true);
    if (adapter)
        withIdleAdapter(&device);
    QStringList seen;
    connect(&device, &DeviceIteminfo::AttendanceSearchFail, this, [&] { seen << "AttendanceSearchFail"; });
    connect(&device, &DeviceIteminfo::faceLinkStatus, this, [&] { seen << "faceLinkStatus"; });
    connect(&device, &DeviceIteminfo::FtpUpgradeData, this, [&] { seen << "FtpUpgradeData"; });
    connect(&device, &DeviceIteminfo::faceWebParam, this, [&] { seen << "faceWebParam"; });
    connect(&device, &DeviceIteminfo::updateChannelNumAndDevType, this, [&] { seen << "updateChannelNumAndDevType"; });
    QDevDataEvent *event = type == 1044 ? new QDevDataEvent(type, name.toUtf8().constData(), payload.constData(), nullptr)
                                        : new QDevDataEvent(type, value1, 0, payload.constData(), nullptr);
    QCoreApplication::postEvent(&device, event);
    QCoreApplication::sendPostedEvents(&device, type);
    QCOMPARE(seen, expected);
    QCOMPARE(device.m_name, expected.contains("updateChannelNumAndDevType") ? QStringLiteral("Gate") : QString());
    QCOMPARE(device.m_version, expected.contains("updateChannelNumAndDevType") ? QStringLiteral("v2") : QString());
}

void tst_devicesession::logsWithoutSecrets()
{
    const QJsonObject reply{
        {"status", "success"},
        {"info", QJsonObject{{"token", "T0KEN"}, {"cookie", "C00KIE"}, {"ip", "10.0.0.3"},
                             {"device_info", R"({"data":{"admin_password":"PA55","name":"cam"}})"}}},
        {"list", QJsonArray{QJsonObject{{"Password", "PA55"}}}}};
    const QString text = DeviceIteminfo::logSafe(reply);
    for (const char *secret : {"T0KEN", "C00KIE", "PA55"})
        QVERIFY2(!text.contains(QLatin1String(secret)), qPrintable(text));
    QVERIFY(text.contains("10.0.0.3"));
    QVERIFY(text.contains("cam"));

    // A status message with secrets goes through the log blanked.
    DeviceIteminfo device(true);
    withIdleAdapter(&device);
    zqTakeCapturedLog();
    QCoreApplication::postEvent(&device,
                                new QDevDataEvent(zqEventType::kLoginStatus,
                                                  QJsonDocument(reply).toJson(QJsonDocument::Compact).constData(),
                                                  &device));
    QCoreApplication::sendPostedEvents(&device, zqEventType::kLoginStatus);
    const QStringList lines = zqTakeCapturedLog();
    QVERIFY(!lines.isEmpty());
    for (const QString &line : lines)
        for (const char *secret : {"T0KEN", "C00KIE", "PA55"})
            QVERIFY2(!line.contains(QLatin1String(secret)), qPrintable(line));
}

void tst_devicesession::channelInsertWithoutSession()
{
    // The channel table answers later, as the database does.
    class queuedStore : public zqdevsession
    {
    public:
        bool storeNewChannels(DeviceIteminfo &, const QList<zqchanneldata *> &) override { return true; }
    } engine;
    DeviceIteminfo::setSessionEngine(&engine);
    QList<zqchanneldata *> taken;
    {
        DeviceIteminfo device(true);
        connect(&device, &DeviceIteminfo::newChannelsReady, this,
                [&](DeviceIteminfo *, const QList<zqchanneldata *> &channels) { taken << channels; });
        QVERIFY(!device.updateChannels(2, 0, {0, 1}));
        QVERIFY(taken.isEmpty());
        // The session ended meanwhile: the stored rows still get their nodes; other table results change nothing.
        QCoreApplication::postEvent(&device, new QDataBaseEvent(zqDbEvent::kChannels, zqDbEvent::kUpdate, true, &device));
        QCoreApplication::postEvent(&device, new QDataBaseEvent(zqDbEvent::kChannels, zqDbEvent::kAdd, true, &device));
        QCoreApplication::sendPostedEvents(&device, zqDbEvent::kChannels);
        QCOMPARE(taken.size(), 2);
        QCOMPARE(taken.at(1)->m_channelNo, 1u);
        QCOMPARE(taken.at(1)->m_name, QStringLiteral("IP_CH2"));
        // A channel the device no longer reports leaves the tree.
        QSignalSpy removed(&device, &DeviceIteminfo::channelRemoved);
        QVERIFY(device.updateChannels(1, 0, {0}));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.at(0).at(1).toULongLong(), taken.at(1)->m_id);
        QCOMPARE(device.m_channels.size(), 1);
        device.m_channels.clear();
    }
    zqdevsession::instance(); // installs the real engine again
    qDeleteAll(taken);
}

void tst_devicesession::hddAlarmRows()
{
    DeviceIteminfo device(true);
    device.m_name = QStringLiteral("Gate");
    QSignalSpy rows(&device, &DeviceIteminfo::hddAlarmLogRow);
    QSignalSpy urgent(&device, &DeviceIteminfo::urgentHddAlarm);
    device.hddAlarmStep(3, false);
    QCOMPARE(urgent.size(), 1);
    QCOMPARE(rows.size(), 1);
    QVERIFY(urgent.at(0).at(2).toString().startsWith(QStringLiteral("Disk alarm: Gate")));
    device.hddAlarmStep(1, false);
    QCOMPARE(urgent.size(), 1);
    device.m_ignoreHddAlarm = true;
    device.hddAlarmStep(3, false);
    QCOMPARE(urgent.size(), 1);

    // The first log row goes at once; later ones within 15 minutes wait, and one row with the last text follows.
    rows.clear();
    DeviceIteminfo quiet;
    QSignalSpy pending(&quiet, &DeviceIteminfo::hddAlarmLogRow);
    QVERIFY(quiet.hddAlarmLogDue(QStringLiteral("first")));
    QVERIFY(!quiet.hddAlarmLogDue(QStringLiteral("second")));
    QVERIFY(!quiet.hddAlarmLogDue(QStringLiteral("third")));
    QTimer *timer = nullptr;
    for (QTimer *t : quiet.findChildren<QTimer *>())
        if (t->interval() == 15 * 60 * 1000)
            timer = t;
    QVERIFY(timer && timer->isActive());
    QCOMPARE(pending.size(), 0);
    QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(pending.size(), 1);
    QCOMPARE(pending.at(0).at(2).toString(), QStringLiteral("third"));
    QCOMPARE(pending.at(0).at(3).toInt(), 23);
}

void tst_devicesession::cloudOnline()
{
    DeviceIteminfo device(true);
    QSignalSpy row(&device, &DeviceIteminfo::deviceRowChanged);
    device.setCloudOnline(true);
    QCOMPARE(device.m_nConnStatus, 1);
    QCOMPARE(device.m_connIcon, 0);
    QCOMPARE(row.size(), 1);
    device.setCloudOnline(true);
    QCOMPARE(row.size(), 1);
    device.setCloudOnline(false);
    QCOMPARE(device.m_nConnStatus, -1);
    QCOMPARE(device.m_connIcon, 2);
    // A web logout answer logs in again only when the logout asked for it; no engine login runs for a cloud kind.
    device.m_factoryType = DeviceIteminfo::kCloudSdk;
    device.m_delayLogin = true;
    device.webLogoutAnswered();
    QVERIFY(!device.m_delayLogin);
    QVERIFY(!device.m_conn);
}

void tst_devicesession::loginRelogoutAgainstDevice()
{
    zqdevsim sim;
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    QCOMPARE(sim.addDevice(zqTestDevice("recorder", 4), &error), 0);
    ZQNetInit();
    {
        DeviceIteminfo device(true);
        device.m_id = 7;
        device.m_address = QStringLiteral("127.0.0.1");
        device.m_loginPortType = DeviceIteminfo::ProtocolMedia;
        device.m_mediaPort = quint16(sim.device(0)->mediaPort());
        device.m_user = QStringLiteral("admin");
        device.m_password = QStringLiteral("admin123");
        signalTrace trace(&device);
        QSignalSpy counts(&device, &DeviceIteminfo::updateChannelNumAndDevType);
        // Stands in for the tree, which takes the channels as its nodes.
        QList<zqchanneldata *> taken;
        int handed = 0;
        connect(&device, &DeviceIteminfo::newChannelsReady, this,
                [&](DeviceIteminfo *, const QList<zqchanneldata *> &channels) {
                    taken << channels;
                    ++handed;
                });
        zqTakeCapturedLog();

        device.login();
        QVERIFY(device.m_conn);
        QTRY_VERIFY_WITH_TIMEOUT(device.isOnline(), 15000);
        QCOMPARE(device.m_channelNum, 4u);
        QCOMPARE(device.m_channels.size(), 4);
        QCOMPARE(handed, 1);
        QCOMPARE(taken.size(), 4);
        QCOMPARE(counts.size(), 1);
        QCOMPARE(counts.at(0).at(1).toBool(), true);
        QCOMPARE(device.m_connIcon, 0);
        QVERIFY(!device.m_lastLoginTime.isEmpty());
        const QStringList order{"upgradeOnline",          "loginSuccess",         "row:1",
                                "sendSwitchStatus",       "updateChannelNumAndDevType",
                                "channelsOnlineChanged",  "devicePreviewsRestart", "deviceConnectStatusChanged",
                                "sendConnectStatus",      "webConnectstatus"};
        QCOMPARE(trace.firstOf(order, "upgradeOnline").join(','), order.join(','));
        // A second login while the session runs changes nothing.
        QSharedPointer<devBase> adapter = device.m_conn;
        device.login();
        QCOMPARE(device.m_conn, adapter);
        adapter.reset();

        // The device drops the connection: the adapter reconnects and the session is online again, unchanged.
        trace.seen.clear();
        sim.device(0)->dropConnections();
        QTRY_VERIFY_WITH_TIMEOUT(trace.seen.contains("row:0") || trace.seen.contains("row:2"), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(device.isOnline(), 20000);
        QTRY_COMPARE(counts.size(), 2);
        QCOMPARE(counts.at(1).at(1).toBool(), false);
        QCOMPARE(handed, 1);

        // Logout: windows are told first, the adapter goes to the work thread, the state returns to -1.
        trace.seen.clear();
        device.logout(false, false, true, true);
        QVERIFY(!device.m_conn);
        QVERIFY(device.m_serial && device.m_serial->isEmpty());
        QCOMPARE(device.m_nConnStatus, -1);
        QCOMPARE(device.m_connIcon, 1);
        QVERIFY(trace.seen.indexOf("DevLogout") >= 0);
        QVERIFY(trace.seen.indexOf("sendSwitchStatus") < trace.seen.indexOf("DevLogout"));
        QTRY_COMPARE_WITH_TIMEOUT(sim.device(0)->loggedInSessions(), 0, 15000);

        // And in again.
        device.ResetLoginCurDev();
        QTRY_VERIFY_WITH_TIMEOUT(device.isOnline(), 15000);
        QTRY_COMPARE(counts.size(), 3);
        QCOMPARE(counts.at(2).at(1).toBool(), false);
        for (const QString &line : zqTakeCapturedLog())
            QVERIFY2(!line.contains(QLatin1String("admin123")), qPrintable(line));
        device.logout(false, false, true, true);
        device.m_channels.clear();
        qDeleteAll(taken);
    }
    QTRY_COMPARE_WITH_TIMEOUT(sim.device(0)->loggedInSessions(), 0, 15000);
    ZQNetRelease();
    sim.stop();
}

// The road of a login through the device list: the device's channels become nodes of its group, online.
void tst_devicesession::loginShowsChannelsInTheTree()
{
    zqdevsim sim;
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    QCOMPARE(sim.addDevice(zqTestDevice("recorder", 4), &error), 0);
    ZQNetInit();
    {
        zqEquipmentModel list;
        zqtreemodel tree;
        tree.setEquipmentModel(&list);
        list.setTreeModel(&tree);
        auto *group = new zqgroupdata;
        group->m_id = 50;
        group->m_type = zqitemdata::GroupNode;
        group->m_groupType = zqgroupdata::DeviceGroup;
        tree.appendItem(group);

        auto *device = new DeviceIteminfo;
        device->m_id = 7;
        device->m_groupId = 50;
        device->m_address = QStringLiteral("127.0.0.1");
        device->m_loginPortType = DeviceIteminfo::ProtocolMedia;
        device->m_mediaPort = quint16(sim.device(0)->mediaPort());
        device->m_user = QStringLiteral("admin");
        device->m_password = QStringLiteral("admin123");
        QVERIFY(list.insertDevice(device, true));
        QTRY_VERIFY_WITH_TIMEOUT(device->isOnline(), 15000);
        QTRY_COMPARE(tree.getDevChannels(7).size(), 4);
        for (zqchanneldata *channel : tree.getDevChannels(7)) {
            QCOMPARE(channel->m_parentNode, group);
            QCOMPARE(channel->getDevItem(), device);
            QTRY_VERIFY(channel->isOnline());
        }
        QCOMPARE(device->m_channels.size(), 4);
        device->logout(false, false, true, true);
        QTRY_COMPARE_WITH_TIMEOUT(sim.device(0)->loggedInSessions(), 0, 15000);
    }
    ZQNetRelease();
    sim.stop();
}

ZQ_TEST_MAIN(tst_devicesession)
#include "tst_devicesession.moc"
