// The SDK wrapper's call surface without a device: kinds, unserved values, handles, JSON refusals, answer
// buffers, start-up and the device log.

#include "sdkwrapper.h"
#include "wrapper_identity.h"
#include "wrapper_json.h"
#include "wrapper_log.h"
#include "wrapper_own.h"
#include "wrapper_time.h"
#include "zqtesthome.h"

#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

// One function of the surface called with a kind and a handle (null where it takes none), its result widened.
struct call
{
    const char *name;
    std::function<long long(int kind, void *handle)> run;
    long long unserved;
    int handleKind;  // 0 none, 1 device, 2 session
};

const char kJson[] = "{}";

std::vector<call> &calls()
{
    static std::vector<call> c = {
        {"create_device", [](int k, void *) { return (long long)(intptr_t)sdkwrapper_create_device(k); }, 0, 0},
        {"destroy_device", [](int k, void *h) { return (long long)sdkwrapper_destroy_device(k, h); }, -1, 1},
        {"device_login",
         [](int k, void *h) { return (long long)sdkwrapper_device_login(k, h, kJson, nullptr, nullptr, nullptr, nullptr); },
         -1, 1},
        {"device_logout", [](int k, void *h) { return (long long)sdkwrapper_device_logout(k, h); }, -1, 1},
        {"reset_connection", [](int k, void *h) { return (long long)sdkwrapper_reset_connection(k, h); }, -1, 1},
        {"get_channel_num", [](int k, void *h) { return (long long)sdkwrapper_get_channel_num(k, h); }, -1, 1},
        {"get_channel_num_ex", [](int k, void *h) { return (long long)sdkwrapper_get_channel_num_ex(k, h); }, -1, 1},
        {"get_dev_type", [](int k, void *h) { return (long long)sdkwrapper_get_dev_type(k, h); }, -1, 1},
        {"get_device_info",
         [](int k, void *h) {
             char b[64];
             return (long long)sdkwrapper_get_device_info(k, h, b, int(sizeof b));
         },
         -1, 1},
        {"modify_device", [](int k, void *) { return (long long)sdkwrapper_modify_device(k, "[]"); }, -1, 0},
        {"sdk_init", [](int k, void *) { return (long long)sdkwrapper_sdk_init(k, "[]"); }, -1, 0},
        {"search_device_stop", [](int k, void *) { return (long long)sdkwrapper_search_device_stop(k, nullptr); }, -1, 0},
        {"ptz_control", [](int k, void *h) { return (long long)sdkwrapper_ptz_control(k, h, kJson); }, -1, 1},
        {"send_simple_cmd",
         [](int k, void *h) {
             sdkwrapper_simple_cmd c{};
             return (long long)sdkwrapper_send_simple_cmd(k, h, &c);
         },
         -1, 1},
        {"query_param_other",
         [](int k, void *h) {
             char b[16];
             return (long long)sdkwrapper_query_param_other(k, h, kJson, b, int(sizeof b));
         },
         -1, 1},
        {"start_query_param_json",
         [](int k, void *h) {
             sdkwrapper_async_param_request r{};
             return (long long)sdkwrapper_start_query_param_json(k, h, &r);
         },
         0, 1},
        {"start_set_param_json",
         [](int k, void *h) {
             sdkwrapper_async_param_request r{};
             return (long long)sdkwrapper_start_set_param_json(k, h, &r);
         },
         0, 1},
        {"start_preview",
         [](int k, void *h) {
             sdkwrapper_preview_request r{};
             r.device = h;
             r.json = kJson;
             return (long long)(intptr_t)sdkwrapper_start_preview(k, &r);
         },
         0, 1},
        {"stop_preview", [](int k, void *h) { return (long long)sdkwrapper_stop_preview(k, h); }, -1, 2},
        {"stop_remote_playback", [](int k, void *h) { return (long long)sdkwrapper_stop_remote_playback(k, h); }, -1, 2},
        {"stop_download", [](int k, void *h) { return (long long)sdkwrapper_stop_download(k, h); }, -1, 2},
        {"capture_picture", [](int k, void *h) { return (long long)sdkwrapper_capture_picture(k, h, kJson); }, -1, 2},
        {"open_sound", [](int k, void *h) { return (long long)sdkwrapper_open_sound(k, h); }, -1, 2},
        {"switch_stream_type",
         [](int k, void *h) { return (long long)sdkwrapper_switch_stream_type(k, h, kJson); }, -1, 2},
        {"get_current_time",
         [](int k, void *h) {
             char b[32];
             return (long long)sdkwrapper_get_current_time(k, h, b, int(sizeof b));
         },
         -1, 2},
        {"get_current_time_ms", [](int k, void *h) { return sdkwrapper_get_current_time_ms(k, h); }, 0, 2},
        {"upload_picture_from_memory",
         [](int k, void *h) { return (long long)sdkwrapper_upload_picture_from_memory(k, h, "x", 1, 0); }, 0, 2},
        {"set_color", [](int k, void *h) { return (long long)sdkwrapper_set_color(k, h, 0, 0, 1); }, -1, 2},
        {"clear_flag", [](int k, void *) { return (long long)sdkwrapper_clear_flag(k); }, -1, 0},
    };
    return c;
}

}  // namespace

class tst_sdkwrappersurface : public QObject
{
    Q_OBJECT

private slots:
    void unservedKinds_data();
    void unservedKinds();
    void ownVariantsAreOwn_data();
    void ownVariantsAreOwn();
    void nullAndUnknownHandles_data();
    void nullAndUnknownHandles();
    void vendorDevices_data();
    void vendorDevices();
    void servedButNotThere_data();
    void servedButNotThere();
    void badJson_data();
    void badJson();
    void answerBuffers_data();
    void answerBuffers();
    void sdkInitRecord_data();
    void sdkInitRecord();
    void sdkInitResults();
    void deviceLogPlacement_data();
    void deviceLogPlacement();
    void deviceLogLines();
    void timeTexts_data();
    void timeTexts();
    void playedTimeRounding_data();
    void playedTimeRounding();
    void protocolFlags_data();
    void protocolFlags();
    void identityNumbers_data();
    void identityNumbers();
    void jsonReader();
};

void tst_sdkwrappersurface::unservedKinds_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("kind");
    for (int kind : {4, 5, 9, -1})
        for (size_t i = 0; i < calls().size(); ++i)
            QTest::newRow(qPrintable(QString("%1 kind %2").arg(calls()[i].name).arg(kind))) << int(i) << kind;
}

void tst_sdkwrappersurface::unservedKinds()
{
    QFETCH(int, index);
    QFETCH(int, kind);
    const call &c = calls()[size_t(index)];
    // A made-up handle too: an unserved kind never reaches a back end that could look at it.
    int dummy = 0;
    QCOMPARE(c.run(kind, &dummy), c.unserved);
}

void tst_sdkwrappersurface::ownVariantsAreOwn_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("6") << 6;
    QTest::newRow("7") << 7;
}

void tst_sdkwrappersurface::ownVariantsAreOwn()
{
    QFETCH(int, kind);
    QCOMPARE(normalizeSdkType(kind), 0);
    void *device = sdkwrapper_create_device(kind);
    QVERIFY(device);
    // The same object for kind 0 as for its variants.
    QCOMPARE(sdkwrapper_get_channel_num(0, device), 0);
    QCOMPARE(sdkwrapper_get_channel_num(kind, device), 0);
    QCOMPARE(sdkwrapper_search_device_stop(kind, nullptr), -1);
    QCOMPARE(sdkwrapper_query_param_other(kind, device, kJson, nullptr, 0), -1);
    QCOMPARE(sdkwrapper_set_param_other(kind, device, kJson, nullptr), -1);
    QCOMPARE(sdkwrapper_device_login(8, device, kJson, nullptr, nullptr, nullptr, nullptr), -1);
    QCOMPARE(sdkwrapper_destroy_device(kind, device), 0);
    // Gone: its handle is refused, not followed.
    QCOMPARE(sdkwrapper_get_channel_num(0, device), -4);
    QCOMPARE(sdkwrapper_destroy_device(0, device), -4);
    QCOMPARE(sdkwrapper_destroy_device(0, nullptr), 0);
}

void tst_sdkwrappersurface::nullAndUnknownHandles_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("madeUp");
    for (int kind : {0, 1, 2, 3, 8})
        for (size_t i = 0; i < calls().size(); ++i) {
            const call &c = calls()[i];
            if (c.handleKind == 0 || std::string(c.name) == "destroy_device")
                continue;
            for (bool madeUp : {false, true})
                QTest::newRow(qPrintable(QString("%1 kind %2 %3").arg(c.name).arg(kind).arg(madeUp ? "made up" : "null")))
                    << int(i) << kind << madeUp;
        }
}

void tst_sdkwrappersurface::nullAndUnknownHandles()
{
    QFETCH(int, index);
    QFETCH(int, kind);
    QFETCH(bool, madeUp);
    const call &c = calls()[size_t(index)];
    // A made-up handle must be refused like a null one and never dereferenced (ASan would catch a read).
    static char bogus[16];
    const long long result = c.run(kind, madeUp ? bogus : nullptr);
    const std::string name = c.name;
    // Operations without a failure value answer 0; a kind that does not serve the operation answers its
    // unserved value; otherwise the handle is refused.
    const long long refused = c.handleKind == 1 ? -4 : -5;
    if (name == "get_current_time_ms" || name == "upload_picture_from_memory" || name.rfind("start_", 0) == 0 ||
        (name == "get_channel_num_ex" && (kind == 2 || kind == 3))) {
        QCOMPARE(result, 0LL);
    } else if (name == "query_param_other" && kind == 0) {
        QCOMPARE(result, c.unserved);
    } else {
        QVERIFY2(result == refused || result == c.unserved, qPrintable(QString::number(result)));
        if (kind == 0)
            QCOMPARE(result, refused);
    }
}

void tst_sdkwrappersurface::vendorDevices_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("Hikvision") << 1;
    QTest::newRow("Dahua") << 2;
    QTest::newRow("ONVIF") << 3;
    QTest::newRow("cloud") << 8;
}

void tst_sdkwrappersurface::vendorDevices()
{
    QFETCH(int, kind);
    void *device = sdkwrapper_create_device(kind);
    QVERIFY(device);
    // A device of another kind is not this kind's, and the reverse.
    QCOMPARE(sdkwrapper_get_channel_num(0, device), -4);
    void *own = sdkwrapper_create_device(0);
    if (kind != 8)
        QCOMPARE(sdkwrapper_get_channel_num(kind, own), -4);
    QCOMPARE(sdkwrapper_destroy_device(0, own), 0);
    // Nothing reaches a device until the back end is built: failures, never success.
    if (kind != 8) {
        QCOMPARE(sdkwrapper_device_login(kind, device, kJson, nullptr, nullptr, nullptr, nullptr), -1);
        QCOMPARE(sdkwrapper_get_dev_type(kind, device), -1);
        QCOMPARE(sdkwrapper_device_logout(kind, device), 0);
    } else {
        QCOMPARE(sdkwrapper_device_login(kind, device, kJson, nullptr, nullptr, nullptr, nullptr), -1);
    }
    sdkwrapper_preview_request r{};
    r.device = device;
    r.json = kJson;
    QVERIFY(!sdkwrapper_start_preview(kind, &r));
    QCOMPARE(sdkwrapper_destroy_device(kind, device), 0);
    QCOMPARE(sdkwrapper_destroy_device(kind, device), -4);
}

void tst_sdkwrappersurface::servedButNotThere_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("Hikvision") << 1;
    QTest::newRow("Dahua") << 2;
}

void tst_sdkwrappersurface::servedButNotThere()
{
    QFETCH(int, kind);
    int dummy = 0;
    // The volume of these kinds' sessions is never asked, whatever the handle.
    QCOMPARE(sdkwrapper_get_volume(kind, &dummy), -1);
    QCOMPARE(sdkwrapper_get_volume(kind, nullptr), -1);
}

void tst_sdkwrappersurface::badJson_data()
{
    QTest::addColumn<QString>("json");
    QTest::newRow("array") << "[1, 2]";
    QTest::newRow("broken") << "{\"ip or id\": ";
    QTest::newRow("text") << "\"ip\"";
    QTest::newRow("empty") << "";
    QTest::newRow("number where a text is wanted") << "{\"ip or id\": {\"a\": 1}}";
}

void tst_sdkwrappersurface::badJson()
{
    QFETCH(QString, json);
    const QByteArray text = json.toUtf8();
    void *device = sdkwrapper_create_device(0);
    QCOMPARE(sdkwrapper_device_login(0, device, text.constData(), nullptr, nullptr, nullptr, nullptr), -3);
    QCOMPARE(sdkwrapper_device_login(0, device, nullptr, nullptr, nullptr, nullptr, nullptr), -3);
    if (json != "[1, 2]" && json != "\"ip\"" && !json.contains("ip or id\": {"))
        QCOMPARE(sdkwrapper_remote_test(0, device, 1, text.constData(), nullptr, nullptr), -3);
    if (!json.contains("ip or id\": {")) {
        QCOMPARE(sdkwrapper_modify_device(0, text.constData()), -3);
        QCOMPARE(sdkwrapper_sdk_init(0, text.constData()), -3);
        char b[16];
        QCOMPARE(sdkwrapper_query_param(0, device, text.constData(), b, int(sizeof b)), -3);
        QCOMPARE(sdkwrapper_set_param(0, device, text.constData(), "{}"), -3);
    }
    sdkwrapper_preview_request r{};
    r.device = device;
    r.json = text.constData();
    QVERIFY(!sdkwrapper_start_preview(0, &r));
    QCOMPARE(sdkwrapper_destroy_device(0, device), 0);
}

void tst_sdkwrappersurface::answerBuffers_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("result");
    QTest::newRow("answer length") << 5 << -6;
    QTest::newRow("answer length + 1") << 6 << 0;
    QTest::newRow("none") << 0 << -6;
}

void tst_sdkwrappersurface::answerBuffers()
{
    QFETCH(int, size);
    QFETCH(int, result);
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    QCOMPARE(wrapper_json::copy_answer("hello", buffer, size), result);
    if (result == 0)
        QCOMPARE(QByteArray(buffer), QByteArray("hello"));
    else
        QCOMPARE(buffer[0], 'x');  // left as it was
    QCOMPARE(wrapper_json::copy_answer("", buffer, 8), -6);
}

void tst_sdkwrappersurface::sdkInitRecord_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("mainServer");
    QTest::addColumn<int>("mainPort");
    QTest::addColumn<QString>("subServer");
    QTest::addColumn<int>("localPort");
    QTest::addColumn<int>("customer");
    QTest::newRow("empty") << "{}" << false << "" << 0 << "" << 0 << 0;
    QTest::newRow("main port 0 sets no server")
        << R"({"tq main server addr": "p2p.example", "tq main server port": 0})" << false << "" << 0 << "" << 0 << 0;
    QTest::newRow("sub server without main is ignored")
        << R"({"tq sub server addr": "sub.example", "tq sub server port": 9})" << false << "" << 0 << "" << 0 << 0;
    QTest::newRow("main and sub")
        << R"({"tq main server addr": "m.example", "tq main server port": 8000, "tq sub server addr": "s.example", "tq sub server port": 8001})"
        << true << "m.example" << 8000 << "s.example" << 0 << 0;
    QTest::newRow("port 65535 ignored") << R"({"port": 65535})" << false << "" << 0 << "" << 0 << 0;
    QTest::newRow("port 65534 used") << R"({"port": 65534})" << true << "" << 0 << "" << 65534 << 0;
    QTest::newRow("negative port ignored") << R"({"port": -5})" << false << "" << 0 << "" << 0 << 0;
    QTest::newRow("customer") << R"({"oem type": "quenta"})" << true << "" << 0 << "" << 0 << 9;
    QTest::newRow("other customer") << R"({"oem type": "default"})" << false << "" << 0 << "" << 0 << 0;
    const QString longName(128, 'a');
    QTest::newRow("server of 128 bytes refused")
        << QString(R"({"tq main server addr": "%1", "tq main server port": 1})").arg(longName) << false << "" << 0
        << "" << 0 << 0;
    QTest::newRow("server of 127 bytes kept")
        << QString(R"({"tq main server addr": "%1", "tq main server port": 1})").arg(QString(127, 'a')) << true
        << QString(127, 'a') << 1 << "" << 0 << 0;
}

void tst_sdkwrappersurface::sdkInitRecord()
{
    QFETCH(QString, json);
    QFETCH(bool, changed);
    QFETCH(QString, mainServer);
    QFETCH(int, mainPort);
    QFETCH(QString, subServer);
    QFETCH(int, localPort);
    QFETCH(int, customer);
    Json::Value root;
    QVERIFY(wrapper_json::parseObject(json.toUtf8().constData(), root));
    p2p_server_texts texts;
    ZQNET_P2P_SERVER_INFO info;
    std::memset(&info, 0xEE, sizeof info);
    QCOMPARE(build_p2p_server_info(root, texts, info), changed);
    QCOMPARE(QString(info.mainServerAddr), mainServer);
    QCOMPARE(info.mainServerPort, mainPort);
    QCOMPARE(QString(info.subServerAddr), subServer);
    QCOMPARE(info.localPort, localPort);
    QCOMPARE(int(info.customer), customer);
    QCOMPARE(info.reserved2[195], uint8_t(0));
}

void tst_sdkwrappersurface::sdkInitResults()
{
    QCOMPARE(sdkwrapper_sdk_init(0, "{}"), 0);
    QCOMPARE(sdkwrapper_sdk_init(6, R"({"max hardware decode num": 2, "enable hw render": false})"), 0);
    // Values of the wrong type are passed over, never a reason to stop.
    QCOMPARE(sdkwrapper_sdk_init(0, R"({"max hardware decode num": "two", "zq iot router": 5,
                                       "zq iot router v1": {"a": 1}, "cache_directory": 3})"),
             0);
    Json::Value root;
    QVERIFY(wrapper_json::parseObject(R"({"zq iot router": 5, "tn iot router": "r", "zq iot router v1": {"a": 1}})",
                                      root));
    p2p_server_texts texts;
    ZQNET_P2P_SERVER_INFO info;
    QVERIFY(build_p2p_server_info(root, texts, info));
    // The first router key decides even when it holds no text; a non-text v1 value goes as its JSON text.
    QVERIFY(!info.iotRouter);
    QCOMPARE(QString(info.iotRouterV1), QString(R"({"a":1})"));
}

void tst_sdkwrappersurface::deviceLogPlacement_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<bool>("opened");
    QTest::newRow("path") << "[log]\nlog_path = %1/zq.log\r\n" << true;
    QTest::newRow("blanks inside") << "log_path=%1/ z q.log\n" << true;
    QTest::newRow("first line wins") << "log_path=%1/a.log\nlog_path=/nowhere/b.log\n" << true;
    QTest::newRow("no separator") << "log_path=zq.log\n" << false;
    QTest::newRow("no value") << "log_path=\n" << false;
    QTest::newRow("no key") << "other=%1/zq.log\n" << false;
}

void tst_sdkwrappersurface::deviceLogPlacement()
{
    QFETCH(QString, ini);
    QFETCH(bool, opened);
    QTemporaryDir dir;
    QFile f(dir.filePath("ZQNet.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QString(ini).replace("%1", dir.path()).toUtf8());
    f.close();
    device_log_close();
    QCOMPARE(device_log_open_from(dir.path().toStdString()), opened);
    QCOMPARE(device_log_is_open(), opened);
    if (opened)
        QCOMPARE(QString::fromStdString(device_log_path()), dir.filePath("TNWrapper.txt"));
    device_log_close();
    QVERIFY(!device_log_open_from(dir.filePath("missing").toStdString()));
}

void tst_sdkwrappersurface::deviceLogLines()
{
    QTemporaryDir dir;
    QFile ini(dir.filePath("ZQNet.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(QString("log_path=%1/x\n").arg(dir.path()).toUtf8());
    ini.close();
    QVERIFY(device_log_open_from(dir.path().toStdString()));
    device_log("[%s] call <connection login> result:%s\n", "10.0.0.1", "success");
    const std::string longAddress(400, 'a');
    device_log("[%s] call <connection login> result:%s\n", longAddress.c_str(), "fail");
    device_log("[%s] after\n", "x");
    device_log_close();
    QFile log(dir.filePath("TNWrapper.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    QCOMPARE(lines.size(), 4);  // three lines and the empty rest
    QVERIFY(QRegularExpression(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] \[10\.0\.0\.1\] call <connection login> result:success$)")
                .match(QString(lines[0]))
                .hasMatch());
    // Too long for a line: cut, not dropped, and the next line stands on its own.
    QCOMPARE(lines[1].size(), 254);
    QVERIFY(lines[1].contains("[aaaa"));
    QVERIFY(lines[2].endsWith("[x] after"));
    // Closed: nothing written, nothing kept.
    device_log("[%s] closed\n", "x");
    QCOMPARE(QFileInfo(log).size(), qint64(lines[0].size() + lines[1].size() + lines[2].size() + 3));
}

void tst_sdkwrappersurface::timeTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("full") << "2024-03-05 10:00:00" << true;
    QTest::newRow("short numbers") << "2024-3-5 8:0:7" << true;
    QTest::newRow("leap day") << "2024-02-29 23:59:59" << true;
    QTest::newRow("no leap day") << "2023-02-29 00:00:00" << false;
    QTest::newRow("date only") << "2024-03-05" << false;
    QTest::newRow("no seconds") << "2024-03-05 10:00" << false;
    QTest::newRow("month 13") << "2024-13-05 10:00:00" << false;
    QTest::newRow("hour 24") << "2024-03-05 24:00:00" << false;
    QTest::newRow("trailing text") << "2024-03-05 10:00:00Z" << false;
    QTest::newRow("sign") << "2024-03-05 -1:00:00" << false;
    QTest::newRow("letters") << "abcd-ef-gh ij:kl:mn" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("year 1969") << "1969-12-31 23:59:59" << false;
    QTest::newRow("long number") << "2024-003-05 10:00:00" << false;
}

void tst_sdkwrappersurface::timeTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    ZQNET_TIME t;
    std::memset(&t, 0x5A, sizeof t);
    QCOMPARE(wrapper_time::parse_time_record(text.toStdString(), t), valid);
    if (valid) {
        const QDateTime d = QDateTime::fromString(text, "yyyy-M-d H:m:s");
        QCOMPARE(int(t.year), d.date().year());
        QCOMPARE(int(t.month), d.date().month());
        QCOMPARE(int(t.second), d.time().second());
        QCOMPARE(int(t.reserved), 0);
    }
}

void tst_sdkwrappersurface::playedTimeRounding_data()
{
    QTest::addColumn<qulonglong>("us");
    QTest::addColumn<QString>("text");
    const qulonglong base = 1709632800ULL * 1000000ULL;  // 2024-03-05 10:00:00 UTC
    QTest::newRow("499999") << base + 499999 << "2024-03-05 10:00:00";
    QTest::newRow("500000") << base + 500000 << "2024-03-05 10:00:01";
    QTest::newRow("1499999") << base + 1499999 << "2024-03-05 10:00:01";
    QTest::newRow("1500000") << base + 1500000 << "2024-03-05 10:00:02";
    // Past 2038: the times are 64-bit.
    QTest::newRow("2040") << 2208988800ULL * 1000000ULL << "2040-01-01 00:00:00";
}

void tst_sdkwrappersurface::playedTimeRounding()
{
    QFETCH(qulonglong, us);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(wrapper_time::text_of(us)), text);
    QCOMPARE(int(wrapper_time::text_of(us).size()) + 1, wrapper_time::kTextSize);
}

void tst_sdkwrappersurface::protocolFlags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("real");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("realByte");
    QTest::newRow("http and https") << "http,https" << false << 6 << false;
    QTest::newRow("https only") << "https" << false << 4 << false;
    QTest::newRow("media only") << "media" << false << 1 << false;
    QTest::newRow("none") << "tcp" << false << 0 << false;
    QTest::newRow("auto wins") << "media,auto" << false << 7 << false;
    QTest::newRow("real media") << "media" << true << 1 << true;
    QTest::newRow("case matters") << "HTTP" << false << 0 << false;
}

void tst_sdkwrappersurface::protocolFlags()
{
    QFETCH(QString, text);
    QFETCH(bool, real);
    QFETCH(int, flags);
    QFETCH(bool, realByte);
    bool realOut = false;
    QCOMPARE(int(wrapper_identity::protocol_flags(text.toStdString(), real, true, false, false, realOut)), flags);
    QCOMPARE(realOut, realByte);
    QCOMPARE(int(wrapper_identity::protocol_flags("", false, false, true, true, realOut)), 7);
    QCOMPARE(int(wrapper_identity::protocol_flags("", false, false, true, false, realOut)), 1);
    QCOMPARE(int(wrapper_identity::protocol_flags("", false, false, false, false, realOut)), 0);
}

void tst_sdkwrappersurface::identityNumbers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("p2p");
    QTest::addColumn<int>("oem");
    QTest::newRow("ip") << "ip" << 0 << 0;
    QTest::newRow("id") << "id" << 1 << 0;
    QTest::newRow("ddns") << "ddns" << 23 << 0;
    QTest::newRow("zq") << "zq" << 24 << 0;
    QTest::newRow("unknown") << "nowhere" << 0 << 0;
    QTest::newRow("default") << "default" << 0 << 0;
    QTest::newRow("customer by name") << "quenta" << 21 << 2;
    QTest::newRow("customer by code") << "qnt" << 21 << 2;
}

void tst_sdkwrappersurface::identityNumbers()
{
    QFETCH(QString, name);
    QFETCH(int, p2p);
    QFETCH(int, oem);
    QCOMPARE(wrapper_identity::p2p_platform(name.toStdString()), p2p);
    QCOMPARE(wrapper_identity::oem_number(name.toStdString()), oem);
}

void tst_sdkwrappersurface::jsonReader()
{
    Json::Value root;
    QVERIFY(wrapper_json::parseObject(R"({"n": 5, "b": true, "t": "x", "o": {}, "neg": -1, "nul": null})", root));
    wrapper_json::reader r(root);
    QCOMPARE(QString::fromStdString(r.text("n")), QString("5"));
    QCOMPARE(QString::fromStdString(r.text("b")), QString("true"));
    QCOMPARE(QString::fromStdString(r.text("missing")), QString());
    QCOMPARE(r.integer("nul", 7), 7LL);
    QVERIFY(r.ok());
    QCOMPARE(r.unsignedInteger("neg", 3), 3ULL);
    QVERIFY(!r.ok());
    wrapper_json::reader r2(root);
    QCOMPARE(QString::fromStdString(r2.text("o")), QString());
    QVERIFY(!r2.ok());
}

ZQ_TEST_MAIN(tst_sdkwrappersurface)
#include "tst_sdkwrappersurface.moc"
