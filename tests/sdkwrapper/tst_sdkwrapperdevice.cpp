// The own-kind device object through the call surface against virtual devices on 127.0.0.1: login and every
// status it may end in, loss and reconnection, logout, reset, device messages, simple commands, parameters and
// the network change of a found device.

#include "zqtesthome.h"
#include "zqwrappertestkit.h"

#include <QtTest>

class tst_sdkwrapperdevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void loginSuccess();
    void firstChannelReport();
    void loginRefusals_data();
    void loginRefusals();
    void lockedUser();
    void unreachable();
    void lossAndReconnect();
    void resetConnection();
    void logoutSilencesCallbacks();
    void portKeptWhenMissing();
    void httpLogin();
    void httpsCertificatePin();
    void relayModeAfterSuccess();
    void messageRouting();
    void simpleCommands();
    void asynchronousParameters();
    void networkChange_data();
    void networkChange();

private:
    // A device object logged in to the recorder, its reports in probe.
    void *loginRecorder(zqWrapperProbe &probe, const std::string &user = "admin",
                        const std::string &password = "admin123");

    zqdevsim m_sim;
    zqdevsimdevice *m_recorder = nullptr;
    zqdevsimdevice *m_camera = nullptr;
    zqdevsimdevice *m_api = nullptr;
    std::unique_ptr<zqDeviceLog> m_log;
};

void tst_sdkwrapperdevice::initTestCase()
{
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    zqdevsimdeviceconfig recorder = zqTestDevice("recorder", 4);
    for (const char *name : {"viewer", "off", "fresh", "locky"}) {
        zqdevsimuser u;
        u.name = name;
        u.password = std::string(name) + "123";
        u.noRight = u.name == "viewer";
        u.disabled = u.name == "off";
        u.forceChange = u.name == "fresh";
        recorder.users.push_back(u);
    }
    QCOMPARE(m_sim.addDevice(recorder, &error), 0);
    QCOMPARE(m_sim.addDevice(zqTestDevice("ipc", 1), &error), 1);
    zqdevsimdeviceconfig api = zqTestDevice("ipc", 2);
    api.protocol = "http";
    QCOMPARE(m_sim.addDevice(api, &error), 2);
    m_recorder = m_sim.device(0);
    m_camera = m_sim.device(1);
    m_api = m_sim.device(2);
    qputenv("ZQNET_SEARCH_PORT", QByteArray::number(m_sim.searchPort()));
    ZQNetInit();
}

void tst_sdkwrapperdevice::cleanupTestCase()
{
    ZQNetRelease();
    m_sim.stop();
}

void tst_sdkwrapperdevice::init()
{
    m_log.reset();
    m_log = std::make_unique<zqDeviceLog>();
    m_recorder->refuseLogins(0, 0);
}

void *tst_sdkwrapperdevice::loginRecorder(zqWrapperProbe &probe, const std::string &user, const std::string &password)
{
    void *device = sdkwrapper_create_device(0);
    const std::string json = zqLoginJson(m_recorder->mediaPort(), user, password);
    if (sdkwrapper_device_login(0, device, json.c_str(), zqWrapperProbe::status, zqWrapperProbe::json,
                                zqWrapperProbe::rawMessage, &probe) != 0) {
        sdkwrapper_destroy_device(0, device);
        return nullptr;
    }
    return device;
}

void tst_sdkwrapperdevice::loginSuccess()
{
    zqWrapperProbe probe;
    void *device = loginRecorder(probe);
    QVERIFY(device);
    QVERIFY(probe.waitWord("success"));
    const QJsonObject success = probe.report("success");
    const QJsonObject info = success.value("info").toObject();
    QCOMPARE(info.value("ip").toString(), QString("127.0.0.1"));
    QCOMPARE(info.value("port").toInt(), m_recorder->mediaPort());
    QCOMPARE(info.value("protocol").toString(), QString("media"));
    QCOMPARE(info.value("isApiDev").toBool(true), false);
    QVERIFY(!info.contains("token"));
    QCOMPARE(sdkwrapper_get_channel_num(0, device), 4);
    QCOMPARE(sdkwrapper_get_dev_type(0, device), 3);

    // A recorder reports its channels itself: no first channel report for it.
    QVERIFY(probe.message("TNSDKChannelStatus").empty());

    // A recorder is asked for its automatic reports.
    QVERIFY(zqWaitUntil([&] {
        const std::vector<std::string> log = m_recorder->log();
        return std::any_of(log.begin(), log.end(), [](const std::string &l) { return l.find("main=890 sub=610") != std::string::npos; });
    }));
    const std::vector<std::string> log = m_recorder->log();
    const auto first611 = std::find_if(log.begin(), log.end(), [](const std::string &l) { return l.find("main=890 sub=611") != std::string::npos; });
    const auto first610 = std::find_if(log.begin(), log.end(), [](const std::string &l) { return l.find("main=890 sub=610") != std::string::npos; });
    QVERIFY(first611 < first610);

    QCOMPARE(sdkwrapper_device_logout(0, device), 0);
    QCOMPARE(sdkwrapper_get_channel_num(0, device), 4);  // what the login reported stays
    QCOMPARE(sdkwrapper_destroy_device(0, device), 0);
    const QString text = m_log->text();
    QVERIFY(text.contains("[127.0.0.1] call <connection login> result:success\n"));
    QVERIFY(text.contains("[127.0.0.1] call <connection logout> result:success\n"));
    QVERIFY(!text.contains("admin123"));
}

void tst_sdkwrapperdevice::firstChannelReport()
{
    zqWrapperProbe probe;
    void *device = sdkwrapper_create_device(0);
    const std::string json = zqLoginJson(m_camera->mediaPort());
    QCOMPARE(sdkwrapper_device_login(0, device, json.c_str(), zqWrapperProbe::status, zqWrapperProbe::json, nullptr,
                                     &probe),
             0);
    QVERIFY(probe.waitMessage("ZQSDKChannelStatusEx"));
    QCOMPARE(sdkwrapper_get_dev_type(0, device), 4);
    const QJsonArray online = QJsonDocument::fromJson(QByteArray::fromStdString(probe.message("TNSDKChannelStatus"))).array();
    QCOMPARE(online.size(), 1);
    QCOMPARE(online.at(0).toObject().value("online").toBool(), true);
    const QJsonArray ex = zqJsonOf(probe.message("ZQSDKChannelStatusEx")).value("channel status").toArray();
    QCOMPARE(ex.size(), 1);
    QCOMPARE(ex.at(0).toObject().value("online").toInt(), 1);
    // Both come after the success.
    QCOMPARE(probe.words().front(), std::string("success"));
    QVERIFY(m_log->text().contains("[127.0.0.1] ===channel_status:{1}\n"));
    // A camera is asked for one automatic report.
    QVERIFY(zqWaitUntil([&] {
        const std::vector<std::string> log = m_camera->log();
        return std::any_of(log.begin(), log.end(), [](const std::string &l) { return l.find("main=890 sub=610") != std::string::npos; });
    }));
    sdkwrapper_destroy_device(0, device);
}

void tst_sdkwrapperdevice::loginRefusals_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("injected");
    QTest::addColumn<QString>("word");
    QTest::newRow("wrong password") << "admin" << "wrong" << 0 << "user or password error";
    QTest::newRow("unknown user") << "nobody" << "admin123" << 0 << "user or password error";
    QTest::newRow("no right") << "viewer" << "viewer123" << 0 << "user no right";
    QTest::newRow("disabled") << "off" << "off123" << 0 << "user disabled";
    QTest::newRow("password must change") << "fresh" << "fresh123" << 0 << "force change password";
    const std::pair<int, const char *> injected[] = {
        {102, "user logined"}, {104, "user or password error"}, {107, "ip filter"}, {108, "max user"},
        {112, "force close brower"}, {113, "forbidden ip"}, {153, "login_failed_or_block"}, {162, "black ip"},
        {164, "need_double_check"}};
    for (const auto &i : injected)
        QTest::newRow(qPrintable(QString("device refuses %1").arg(i.first))) << "admin" << "admin123" << i.first
                                                                              << i.second;
}

void tst_sdkwrapperdevice::loginRefusals()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, injected);
    QFETCH(QString, word);
    if (injected)
        m_recorder->refuseLogins(injected, 1);
    zqWrapperProbe probe;
    void *device = loginRecorder(probe, user.toStdString(), password.toStdString());
    QVERIFY(device);
    QVERIFY(probe.waitWord(word.toStdString()));
    const std::vector<std::string> words = probe.words();
    QVERIFY(std::find(words.begin(), words.end(), "success") == words.end());
    QVERIFY(!probe.report(word.toStdString()).contains("info"));
    QCOMPARE(sdkwrapper_destroy_device(0, device), 0);
    QVERIFY(!m_log->text().contains(password));
}

void tst_sdkwrapperdevice::lockedUser()
{
    for (int i = 0; i < 5; ++i) {
        zqWrapperProbe probe;
        void *device = loginRecorder(probe, "locky", "bad");
        QVERIFY(probe.waitWord("user or password error"));
        sdkwrapper_destroy_device(0, device);
    }
    zqWrapperProbe probe;
    void *device = loginRecorder(probe, "locky", "locky123");
    QVERIFY(probe.waitWord("login_failed_or_block"));
    sdkwrapper_destroy_device(0, device);
}

void tst_sdkwrapperdevice::unreachable()
{
    int port = 0;
    const int fd = zqListenLocal(1, port);
    QVERIFY(fd >= 0);
    ::close(fd);  // nobody listens there now
    zqWrapperProbe probe;
    void *device = sdkwrapper_create_device(0);
    const std::string json = zqLoginJson(port);
    QCOMPARE(sdkwrapper_device_login(0, device, json.c_str(), zqWrapperProbe::status, nullptr, nullptr, &probe), 0);
    QVERIFY(probe.waitWord("close"));
    QVERIFY(probe.report("close").value("http_body").isUndefined());
    QCOMPARE(sdkwrapper_destroy_device(0, device), 0);
}

void tst_sdkwrapperdevice::lossAndReconnect()
{
    zqWrapperProbe probe;
    void *device = loginRecorder(probe);
    QVERIFY(probe.waitWord("success"));
    probe.statuses.clear();
    m_recorder->dropConnections();
    QVERIFY(probe.waitWord("close"));
    QVERIFY(probe.waitWord("connecting"));
    QVERIFY(probe.waitWord("success"));
    const std::vector<std::string> words = probe.words();
    QCOMPARE(words.front(), std::string("close"));
    QCOMPARE(words.back(), std::string("success"));
    QCOMPARE(sdkwrapper_destroy_device(0, device), 0);
}

void tst_sdkwrapperdevice::resetConnection()
{
    void *idle = sdkwrapper_create_device(0);
    QCOMPARE(sdkwrapper_reset_connection(0, idle), 0);
    QVERIFY(!m_log->text().contains("reset_connection"));
    sdkwrapper_destroy_device(0, idle);

    zqWrapperProbe probe;
    void *device = loginRecorder(probe);
    QVERIFY(probe.waitWord("success"));
    probe.statuses.clear();
    QCOMPARE(sdkwrapper_reset_connection(0, device), 0);
    QVERIFY(probe.waitWord("close"));
    QVERIFY(probe.waitWord("success"));
    QVERIFY(m_log->text().contains("[127.0.0.1] call <connection reset_connection> result:success\n"));
    sdkwrapper_destroy_device(0, device);
}

void tst_sdkwrapperdevice::logoutSilencesCallbacks()
{
    zqWrapperProbe probe;
    void *device = loginRecorder(probe);
    QVERIFY(probe.waitWord("success"));
    QCOMPARE(sdkwrapper_device_logout(0, device), 0);
    const size_t before = probe.statuses.size() + probe.messages.size() + probe.raw.size();
    // The device goes away and says so; a later login of another object sees that, the logged-out one nothing.
    m_recorder->injectMessage(287, {'{', '}'}, true);
    m_recorder->dropConnections();
    zqWrapperProbe later;
    void *other = loginRecorder(later);
    QVERIFY(later.waitWord("success"));
    QCOMPARE(probe.statuses.size() + probe.messages.size() + probe.raw.size(), before);
    QCOMPARE(sdkwrapper_send_simple_cmd(0, device, nullptr), -1);
    sdkwrapper_simple_cmd command{1, 2, nullptr, 0};
    QCOMPARE(sdkwrapper_send_simple_cmd(0, device, &command), -1);  // not connected
    sdkwrapper_destroy_device(0, other);
    sdkwrapper_destroy_device(0, device);
}

void tst_sdkwrapperdevice::portKeptWhenMissing()
{
    zqWrapperProbe probe;
    void *device = loginRecorder(probe);
    QVERIFY(probe.waitWord("success"));
    probe.statuses.clear();
    const std::string noPort = zqLoginJson(0);
    QCOMPARE(sdkwrapper_device_login(0, device, noPort.c_str(), zqWrapperProbe::status, nullptr, nullptr, &probe), 0);
    QVERIFY(probe.waitWord("success"));
    // A second login logs the first out before anything else.
    QCOMPARE(m_log->count("call <connection logout> result:success"), 1);
    // Bad JSON: logged out and refused.
    QCOMPARE(sdkwrapper_device_login(0, device, "{", zqWrapperProbe::status, nullptr, nullptr, &probe), -3);
    QVERIFY(m_log->text().contains("[127.0.0.1] call <connection login> error:zq_parse_json_error\n"));
    QCOMPARE(m_log->count("call <connection logout> result:success"), 2);
    sdkwrapper_destroy_device(0, device);
}

void tst_sdkwrapperdevice::httpsCertificatePin()
{
    std::string error;
    QVERIFY2(m_api->useSelfSignedCertificate(true, error), error.c_str());
    auto login = [&](zqWrapperProbe &probe, const QString &pin) {
        QJsonObject extra;
        // Both forms: an untrusted certificate must not drop the login to plain HTTP.
        extra.insert("protocol", "http,https");
        if (!pin.isEmpty())
            extra.insert("certificate_sha256", pin);
        const std::string json = zqLoginJson(m_api->httpsPort(), "admin", "admin123", extra);
        void *device = sdkwrapper_create_device(0);
        const int result = sdkwrapper_device_login(0, device, json.c_str(), zqWrapperProbe::status, nullptr,
                                                   nullptr, &probe);
        return std::make_pair(device, result);
    };

    zqWrapperProbe first;
    auto [device, result] = login(first, QString());
    QCOMPARE(result, 0);
    QVERIFY(first.waitWord("close"));
    const QJsonObject refused = first.report("close");
    const QString pin = refused.value("certificate_sha256").toString();
    QCOMPARE(pin.size(), 64);
    QCOMPARE(refused.value("certificate_changed").toBool(), false);
    sdkwrapper_destroy_device(0, device);
    QVERIFY(first.report("success").isEmpty());
    QVERIFY(first.report("https failed, trying http").isEmpty());

    zqWrapperProbe pinned;
    std::tie(device, result) = login(pinned, pin);
    QVERIFY(pinned.waitWord("success"));
    QCOMPARE(pinned.report("success").value("info").toObject().value("is_https").toInt(), 1);
    sdkwrapper_destroy_device(0, device);

    QVERIFY2(m_api->useSelfSignedCertificate(true, error), error.c_str());
    zqWrapperProbe changed;
    std::tie(device, result) = login(changed, pin);
    QVERIFY(changed.waitWord("close"));
    const QJsonObject refusedAgain = changed.report("close");
    QCOMPARE(refusedAgain.value("certificate_changed").toBool(), true);
    QVERIFY(refusedAgain.value("certificate_sha256").toString() != pin);
    QVERIFY(refusedAgain.value("http_body").toString().contains(
        QString("127.0.0.1:%1 has changed").arg(m_api->httpsPort())));
    sdkwrapper_destroy_device(0, device);
    QVERIFY(changed.report("success").isEmpty());
    QVERIFY2(m_api->useSelfSignedCertificate(false, error), error.c_str());
}

void tst_sdkwrapperdevice::httpLogin()
{
    zqWrapperProbe probe;
    void *device = sdkwrapper_create_device(0);
    QJsonObject extra;
    extra.insert("protocol", "http");
    const std::string json = zqLoginJson(m_api->httpPort(), "admin", "admin123", extra);
    QCOMPARE(sdkwrapper_device_login(0, device, json.c_str(), zqWrapperProbe::status, zqWrapperProbe::json,
                                     zqWrapperProbe::rawMessage, &probe),
             0);
    QVERIFY(probe.waitWord("success"));
    const QJsonObject info = probe.report("success").value("info").toObject();
    QCOMPARE(info.value("isApiDev").toBool(), true);
    QVERIFY(info.value("token").toString().size() >= 16);
    QVERIFY(info.value("cookie").toString().startsWith("session="));
    QCOMPARE(info.value("username").toString(), QString("admin"));
    QCOMPARE(info.value("is_https").toInt(), 0);
    QCOMPARE(info.value("support_recover_password").toInt(), 1);
    QVERIFY(info.value("device_info").toString().contains("\"channel_num\":2"));
    QVERIFY(info.contains("channel_info"));
    QCOMPARE(sdkwrapper_get_channel_num(0, device), 2);
    // The HTTP form sends no automatic commands and no first channel report.
    QVERIFY(probe.waitMessage("MsgHttpLoginRangeInfo"));
    QVERIFY(probe.message("TNSDKChannelStatus").empty());
    QVERIFY(probe.raw.waitFor([](const std::vector<zqMessage> &v) {
        return std::any_of(v.begin(), v.end(), [](const zqMessage &m) { return m.number == 65504; });
    }));
    sdkwrapper_destroy_device(0, device);
    // Tokens and cookies are not logged.
    QVERIFY(!m_log->text().contains("session="));
}

void tst_sdkwrapperdevice::relayModeAfterSuccess()
{
    const std::string init = QString(R"({"tq main server addr": "127.0.0.1", "tq main server port": %1})")
                                 .arg(m_sim.forwarderPort())
                                 .toStdString();
    QCOMPARE(sdkwrapper_sdk_init(0, init.c_str()), 0);
    zqWrapperProbe probe;
    void *device = sdkwrapper_create_device(0);
    QJsonObject extra;
    extra.insert("ip or id", QString::fromStdString(m_recorder->p2pId()));
    extra.insert("p2p type", "id");
    const std::string json = zqLoginJson(9000, "admin", "admin123", extra);
    QCOMPARE(sdkwrapper_device_login(0, device, json.c_str(), zqWrapperProbe::status, nullptr, nullptr, &probe), 0);
    QVERIFY(probe.waitWord("relay mode"));
    const std::vector<std::string> words = probe.words();
    const auto success = std::find(words.begin(), words.end(), "success");
    QVERIFY(success != words.end());
    QCOMPARE(*(success + 1), std::string("relay mode"));
    QCOMPARE(probe.report("success").value("info").toObject().value("real_ip_or_id").toString(),
             QString::fromStdString(m_recorder->p2pId()));
    sdkwrapper_destroy_device(0, device);
}

void tst_sdkwrapperdevice::messageRouting()
{
    zqWrapperProbe probe;
    void *device = loginRecorder(probe);
    QVERIFY(probe.waitWord("success"));
    const std::string alarm = R"({"alarm":"motion"})";
    m_recorder->injectMessage(287, std::vector<uint8_t>(alarm.begin(), alarm.end()), true);
    m_recorder->injectMessage(4321, {1, 2, 3}, false);
    QVERIFY(probe.raw.waitForItem(zqMessage{4321, std::string("\x01\x02\x03", 3)}));
    QCOMPARE(probe.message("MsgAlarmJsonInfo"), alarm);
    QVERIFY(probe.raw.waitForItem(zqMessage{287, alarm}));
    sdkwrapper_destroy_device(0, device);

    // Without a JSON message callback nothing is routed by name, and the raw callback still hears everything.
    zqWrapperProbe bare;
    void *plain = sdkwrapper_create_device(0);
    const std::string json = zqLoginJson(m_recorder->mediaPort());
    QCOMPARE(sdkwrapper_device_login(0, plain, json.c_str(), zqWrapperProbe::status, nullptr, zqWrapperProbe::rawMessage,
                                     &bare),
             0);
    QVERIFY(bare.waitWord("success"));
    m_recorder->injectMessage(287, std::vector<uint8_t>(alarm.begin(), alarm.end()), true);
    QVERIFY(bare.raw.waitForItem(zqMessage{287, alarm}));
    QCOMPARE(bare.messages.size(), size_t(0));
    sdkwrapper_destroy_device(0, plain);
}

void tst_sdkwrapperdevice::simpleCommands()
{
    zqWrapperProbe probe;
    void *device = loginRecorder(probe);
    QVERIFY(probe.waitWord("success"));
    sdkwrapper_simple_cmd command{77, 5, nullptr, 0};
    QCOMPARE(sdkwrapper_send_simple_cmd(0, device, &command), 0);
    QVERIFY(zqWaitUntil([&] {
        const std::vector<std::string> log = m_recorder->log();
        return std::any_of(log.begin(), log.end(), [](const std::string &l) { return l.find("main=77 sub=5") != std::string::npos; });
    }));
    sdkwrapper_temp_param_request temp{};
    temp.message = 1234;
    QCOMPARE(sdkwrapper_query_temporary_param(0, device, &temp), 0);
    sdkwrapper_destroy_device(0, device);
}

void tst_sdkwrapperdevice::asynchronousParameters()
{
    struct answers
    {
        zqRecorder<std::string> texts;
        static int received(const char *data, int length, void *user)
        {
            static_cast<answers *>(user)->texts.add(std::string(data, size_t(length)));
            return 0;
        }
    };
    answers first, second;
    zqWrapperProbe probe;
    void *device = loginRecorder(probe);
    QVERIFY(probe.waitWord("success"));
    m_recorder->setParamAnswer("\"GetNetwork\"", R"({"result":"success","data":{"ip":"127.0.0.1"}})");
    const std::string query = R"({"cmd":"GetNetwork"})";
    sdkwrapper_async_param_request a{429, query.c_str(), int(query.size()), answers::received, &first, 0};
    QCOMPARE(sdkwrapper_start_query_param_json(0, device, &a), 1);
    QVERIFY(first.texts.waitForCount(1));
    QVERIFY(first.texts.items().front().find("127.0.0.1") != std::string::npos);

    // Stopped by the caller's own record before the answer: it never comes, while a later one does.
    first.texts.clear();
    m_recorder->setSlowMs(200);
    QCOMPARE(sdkwrapper_start_query_param_json(0, device, &a), 1);
    QCOMPARE(sdkwrapper_stop_query_param_json(0, device, &a), 0);
    sdkwrapper_async_param_request b{429, query.c_str(), int(query.size()), answers::received, &second, 0};
    QCOMPARE(sdkwrapper_start_set_param_json(0, device, &b), 1);
    QVERIFY(second.texts.waitForCount(1));
    m_recorder->setSlowMs(0);
    QCOMPARE(first.texts.size(), size_t(0));
    QCOMPARE(sdkwrapper_stop_query_param_json(0, device, nullptr), -5);
    QCOMPARE(sdkwrapper_stop_query_param_json(0, nullptr, &a), -5);
    sdkwrapper_destroy_device(0, device);
    QCOMPARE(sdkwrapper_start_query_param_json(0, device, &a), 0);
}

void tst_sdkwrapperdevice::networkChange_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("originalIp");
    QTest::addColumn<QString>("changeIp");
    QTest::addColumn<int>("result");
    QTest::newRow("changed") << "admin" << "127.0.0.1" << "10.1.2.3" << 0;
    QTest::newRow("original address out of range") << "admin" << "127.0.0.300" << "10.1.2.4" << -1;
    QTest::newRow("original address of three numbers") << "admin" << "127.0.1" << "10.1.2.5" << -1;
    QTest::newRow("user that does not fit") << QString(64, 'u') << "127.0.0.1" << "10.1.2.6" << -1;
}

void tst_sdkwrapperdevice::networkChange()
{
    QFETCH(QString, user);
    QFETCH(QString, originalIp);
    QFETCH(QString, changeIp);
    QFETCH(int, result);
    const std::string before = m_camera->searchAnswer()["ip"].asString();
    QJsonObject o;
    o.insert("user", user);
    o.insert("password", "admin123");
    o.insert("original ip", originalIp);
    o.insert("change ip", changeIp);
    o.insert("mac addr", QString::fromStdString(m_camera->mac()));
    o.insert("network mode", "static");
    o.insert("media port", 9000);
    const QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Compact);
    QCOMPARE(sdkwrapper_modify_device(0, json.constData()), result);
    QCOMPARE(QString::fromStdString(m_camera->searchAnswer()["ip"].asString()),
             result == 0 ? changeIp : QString::fromStdString(before));
    QVERIFY(m_log->text().contains(result == 0 ? "[:] call <modify_device> result:success\n"
                                               : "[:] call <modify_device> result:fail\n"));
    QVERIFY(!m_log->text().contains("admin123"));
}

ZQ_TEST_MAIN(tst_sdkwrapperdevice)
#include "tst_sdkwrapperdevice.moc"
