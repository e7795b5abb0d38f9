// The own kind's LAN search: requests, the library's parameter records, result records built byte by byte,
// and searches of the call surface that the virtual devices answer on 127.0.0.1.

#include "wrapper_json.h"
#include "wrapper_lansearch.h"
#include "zqtesthome.h"
#include "zqwrappertestkit.h"

#include <QRegularExpression>
#include <QtTest>

#include <cstddef>

namespace {

constexpr const char *kEnd = "(end)";

// Everything one search reported, the end as kEnd.
struct searchProbe
{
    zqRecorder<std::string> reports;

    static void result(const char *json, void *user)
    {
        static_cast<searchProbe *>(user)->reports.add(json ? json : kEnd);
    }
    bool waitEnd(int timeoutMs = 10000) const { return reports.waitForItem(kEnd, timeoutMs); }
    std::vector<Json::Value> found() const
    {
        std::vector<Json::Value> out;
        for (const std::string &r : reports.items())
            if (r != kEnd)
                out.push_back(zqParse(r));
        return out;
    }
    int ends() const
    {
        const std::vector<std::string> all = reports.items();
        return int(std::count(all.begin(), all.end(), std::string(kEnd)));
    }
};

// The entries of the device log, each without its time stamp.
std::vector<std::string> entriesOf(const zqDeviceLog &log)
{
    std::vector<std::string> out;
    for (const QString &line : log.text().split('\n', Qt::SkipEmptyParts))
        out.push_back(line.mid(line.indexOf("] ") + 2).toStdString() + "\n");
    return out;
}

// The call surface's LAN search of the own kind.
int searchStart(const char *request, searchProbe *probe)
{
    return sdkwrapper_search_device_start(0, request, probe ? searchProbe::result : nullptr, probe);
}

ZQNET_SEARCH_RESULT resultOf(const zqTestRecord &bytes)
{
    ZQNET_SEARCH_RESULT r;
    std::memcpy(&r, bytes.chars(), sizeof r);
    return r;
}

QString keyText(const Json::Value &v, const char *key)
{
    return v.isMember(key) ? zqCompact(v[key]) : QString("(none)");
}

}  // namespace

class tst_wrapperlansearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void oemNumber_data();
    void oemNumber();
    void readRequest_data();
    void readRequest();
    void normalParameters();
    void pointToPointParameters();
    void resultRecord();
    void resultTexts_data();
    void resultTexts();
    void networkMode_data();
    void networkMode();
    void systemTime_data();
    void systemTime();
    void pins_data();
    void pins();
    void ipv6_data();
    void ipv6();
    void resultWithoutContext();
    void search();
    void searchWithPins();
    void pointToPointSearch();
    void onlyStartIp();
    void refusedRange();
    void badRequest_data();
    void badRequest();
    void searchWithoutCallback();
    void searchesAtOnce();

private:
    zqdevsim m_sim;
    zqdevsimdevice *m_recorder = nullptr;
    zqdevsimdevice *m_camera = nullptr;
    std::unique_ptr<zqDeviceLog> m_log;
};

void tst_wrapperlansearch::initTestCase()
{
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    QCOMPARE(m_sim.addDevice(zqTestDevice("recorder", 8), &error), 0);
    zqdevsimdeviceconfig camera = zqTestDevice("ipc", 1);
    camera.ipv6 = "2001:db8::7";
    QCOMPARE(m_sim.addDevice(camera, &error), 1);
    m_recorder = m_sim.device(0);
    m_camera = m_sim.device(1);
    // The library searches on the port the virtual devices answer on.
    qputenv("ZQNET_SEARCH_PORT", QByteArray::number(m_sim.searchPort()));
    ZQNetInit();
}

void tst_wrapperlansearch::cleanupTestCase()
{
    m_log.reset();
    ZQNetRelease();
    m_sim.stop();
}

void tst_wrapperlansearch::init()
{
    m_log.reset();
    m_log = std::make_unique<zqDeviceLog>();
}

// ---- Request ------------------------------------------------------------------------------------------------

void tst_wrapperlansearch::oemNumber_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::newRow("default") << "default" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("unknown") << "acme" << 0;
    QTest::newRow("quenta") << "quenta" << 2;
    QTest::newRow("its code") << "QNT" << 2;
    QTest::newRow("other case") << "Quenta" << 0;
    QTest::newRow("trailing blank") << "quenta " << 0;
    QTest::newRow("code in lower case") << "qnt" << 0;
    QTest::newRow("brisko") << "brisko" << 3;
    QTest::newRow("fennox") << "FNX" << 4;
    QTest::newRow("norvel") << "norvel" << 6;
    QTest::newRow("dovrel") << "DVL" << 7;
    QTest::newRow("harlin") << "harlin" << 8;
    QTest::newRow("pellon") << "pellon" << 11;
    QTest::newRow("eldia") << "eldia" << 12;
    QTest::newRow("haldia") << "haldia" << 13;
    QTest::newRow("salmar") << "salmar" << 14;
    QTest::newRow("marlon") << "marlon" << 15;
    QTest::newRow("quinsec") << "quinsec" << 16;
}

void tst_wrapperlansearch::oemNumber()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QCOMPARE(own_search_oem_number(name.toStdString()), number);
}

void tst_wrapperlansearch::readRequest_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("oem");
    QTest::addColumn<QString>("startIp");
    QTest::addColumn<QString>("stopIp");
    QTest::addColumn<int>("timeout");
    QTest::newRow("empty object") << "{}" << true << 0 << "" << "" << 0;
    QTest::newRow("everything") << R"({"oem type":"pellon","start ip":"10.0.0.1","stop ip":"10.0.0.9",)"
                                   R"("recv timeout millisecond":1500})"
                                << true << 11 << "10.0.0.1" << "10.0.0.9" << 1500;
    QTest::newRow("time-out of 70000") << R"({"recv timeout millisecond":70000})" << true << 0 << "" << "" << 4464;
    QTest::newRow("time-out as whole float") << R"({"recv timeout millisecond":500.0})" << true << 0 << "" << ""
                                             << 500;
    QTest::newRow("null members") << R"({"oem type":null,"start ip":null,"recv timeout millisecond":null})"
                                   << true << 0 << "" << "" << 0;
    QTest::newRow("oem type as number") << R"({"oem type":11})" << true << 0 << "" << "" << 0;
    QTest::newRow("not JSON") << "oem type" << false << 0 << "" << "" << 0;
    QTest::newRow("list") << R"([{"oem type":"pellon"}])" << false << 0 << "" << "" << 0;
    QTest::newRow("text") << R"("pellon")" << false << 0 << "" << "" << 0;
    QTest::newRow("empty text") << "" << false << 0 << "" << "" << 0;
    QTest::newRow("start ip as object") << R"({"start ip":{}})" << false << 0 << "" << "" << 0;
    QTest::newRow("oem type as list") << R"({"oem type":["pellon"]})" << false << 0 << "" << "" << 0;
    QTest::newRow("time-out as text") << R"({"recv timeout millisecond":"500"})" << false << 0 << "" << "" << 0;
    QTest::newRow("negative time-out") << R"({"recv timeout millisecond":-1})" << false << 0 << "" << "" << 0;
    QTest::newRow("fractional time-out") << R"({"recv timeout millisecond":1.5})" << false << 0 << "" << "" << 0;
    QTest::newRow("trailing bytes") << R"({"oem type":"pellon"}x)" << false << 0 << "" << "" << 0;
}

void tst_wrapperlansearch::readRequest()
{
    QFETCH(QString, json);
    QFETCH(bool, ok);
    QFETCH(int, oem);
    QFETCH(QString, startIp);
    QFETCH(QString, stopIp);
    QFETCH(int, timeout);
    own_search_request r;
    QCOMPARE(own_search_read_request(json.toUtf8().constData(), r), ok);
    if (!ok)
        return;
    QCOMPARE(r.oem, oem);
    QCOMPARE(QString::fromStdString(r.start_ip), startIp);
    QCOMPARE(QString::fromStdString(r.stop_ip), stopIp);
    QCOMPARE(int(r.timeout_ms), timeout);
}

void tst_wrapperlansearch::normalParameters()
{
    own_search_request r;
    r.oem = 11;
    r.timeout_ms = 4464;
    ZQNET_SEARCH_PARAM p;
    std::memset(&p, 0xAB, sizeof p);
    int context = 0;
    own_search_fill_normal(r, &context, p);
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(&p);
    QCOMPARE(sizeof p, size_t(24));
    QVERIFY(p.callback == own_search_result);
    QVERIFY(p.context == &context);
    QCOMPARE(int(bytes[16]), 11);
    QCOMPARE(int(bytes[17]), 0);
    QCOMPARE(int(bytes[18] | bytes[19] << 8), 4464);
    QCOMPARE(int(bytes[20] | bytes[21] | bytes[22] | bytes[23]), 0);
}

void tst_wrapperlansearch::pointToPointParameters()
{
    own_search_request r;
    r.oem = 16;
    r.start_ip = "192.168.1.2";
    r.stop_ip = std::string(70, '9');
    r.timeout_ms = 300;
    ZQNET_SEARCH_P2P_PARAM p;
    std::memset(&p, 0xAB, sizeof p);
    int context = 0;
    own_search_fill_point_to_point(r, &context, p);
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(&p);
    QCOMPARE(sizeof p, size_t(408));
    QVERIFY(p.callback == own_search_result);
    QVERIFY(p.context == &context);
    QCOMPARE(int(bytes[16]), 16);
    QCOMPARE(int(bytes[17] | bytes[18] | bytes[19]), 0);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(bytes + 20)), QByteArray("192.168.1.2"));
    QVERIFY(std::all_of(bytes + 20 + 11, bytes + 84, [](uint8_t b) { return b == 0; }));
    // A text longer than its field keeps a NUL at the field's end, as the library reads C texts.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(bytes + 84)), QByteArray(63, '9'));
    QCOMPARE(int(bytes[147]), 0);
    QCOMPARE(int(bytes[148] | bytes[149] << 8), 300);
    QVERIFY(std::all_of(bytes + 150, bytes + 408, [](uint8_t b) { return b == 0; }));
}

// ---- Result record ------------------------------------------------------------------------------------------

void tst_wrapperlansearch::resultRecord()
{
    zqTestRecord b(sizeof(ZQNET_SEARCH_RESULT));
    b.text(0, "192.168.1.20").text(16, "nvr-hall").text(52, "255.255.255.0").text(68, "192.168.1.1");
    b.text(84, "8.8.8.8").text(100, "1.1.1.1").u32(116, 9000).u32(120, 80).u32(124, 2).text(128, "NVR");
    b.u64(156, 0x0003030000000042ull).text(164, "V5.1.0").u32(200, 7).text(204, "Hall").text(240, "00:11:22:33:44:55");
    b.u32(276, 16).u8(280, 3).u8(281, 0xFF).text(282, "ZQ0001ABCD").text(320, "ZQ").u16(352, 554).u8(354, 4);
    b.u16(356, 2024).u8(358, 3).u8(359, 9).u8(360, 8).u8(361, 7).u8(362, 6).u8(364, 1);
    b.u8(365, 4).u8(366, 2).u8(367, 1).text(368, "1.0").u32(384, 443).u8(388, 1).u32(392, 16).text(396, "SN42");
    const Json::Value v = own_search_result_json(resultOf(b), 0);
    QCOMPARE(zqCompact(v),
             QString(R"({"analogy channel number":4,"channel number":16,"device id":7,"device name":"Hall",)"
                     R"("device type":"NVR","device type ull":847723465015362,"device version":"V5.1.0",)"
                     R"("dns1":"8.8.8.8","dns2":"1.1.1.1","gateway":"192.168.1.1","host name":"nvr-hall",)"
                     R"("http_api_version":"1.0","https_port":443,"ip":"192.168.1.20","is first login":1,)"
                     R"("mac addr":"00:11:22:33:44:55","manufacture":"ZQ","media port":9000,"net interface":-1,)"
                     R"("netmask":"255.255.255.0","network mode":"static","p2p id":"ZQ0001ABCD","rtsp port":554,)"
                     R"("serialnum":"SN42","support_http_api_config_net":1,"sys_channel_num":16,)"
                     R"("system time":"2024-03-09 08:07:06","version":3,"web port":80})"));
    // The text handed to the caller is the writer's default form.
    QVERIFY(wrapper_json::styled(v).find("\n\t\"ip\" : \"192.168.1.20\"") != std::string::npos);
}

void tst_wrapperlansearch::resultTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::newRow("ip") << "ip" << 0 << 16;
    QTest::newRow("host name") << "host name" << 16 << 36;
    QTest::newRow("netmask") << "netmask" << 52 << 16;
    QTest::newRow("gateway") << "gateway" << 68 << 16;
    QTest::newRow("dns1") << "dns1" << 84 << 16;
    QTest::newRow("dns2") << "dns2" << 100 << 16;
    QTest::newRow("device type") << "device type" << 128 << 28;
    QTest::newRow("device version") << "device version" << 164 << 36;
    QTest::newRow("device name") << "device name" << 204 << 36;
    QTest::newRow("mac addr") << "mac addr" << 240 << 36;
    QTest::newRow("p2p id") << "p2p id" << 282 << 38;
    QTest::newRow("manufacture") << "manufacture" << 320 << 32;
    QTest::newRow("http_api_version") << "http_api_version" << 368 << 16;
    QTest::newRow("serialnum") << "serialnum" << 396 << 32;
}

void tst_wrapperlansearch::resultTexts()
{
    QFETCH(QString, key);
    QFETCH(int, offset);
    QFETCH(int, width);
    // Every byte of the record a letter: no text has a NUL, and each ends with its field.
    zqTestRecord b(sizeof(ZQNET_SEARCH_RESULT));
    for (size_t i = 0; i < b.size(); ++i)
        b.u8(i, uint8_t('a' + i % 26));
    const Json::Value v = own_search_result_json(resultOf(b), 0);
    const std::string text = v[key.toStdString()].asString();
    QCOMPARE(int(text.size()), width);
    QCOMPARE(int(text.front()), 'a' + offset % 26);
}

void tst_wrapperlansearch::networkMode_data()
{
    QTest::addColumn<uint>("mode");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0u << "dhcp";
    QTest::newRow("1") << 1u << "pppoe";
    QTest::newRow("2") << 2u << "static";
    QTest::newRow("3") << 3u << "unknown";
    QTest::newRow("large") << 0xFFFFFFFFu << "unknown";
}

void tst_wrapperlansearch::networkMode()
{
    QFETCH(uint, mode);
    QFETCH(QString, text);
    zqTestRecord b(sizeof(ZQNET_SEARCH_RESULT));
    b.u32(124, mode);
    QCOMPARE(QString::fromStdString(own_search_result_json(resultOf(b), 0)["network mode"].asString()), text);
}

void tst_wrapperlansearch::systemTime_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << 2024 << 3 << 9 << 8 << 7 << 6 << "\"2024-03-09 08:07:06\"";
    QTest::newRow("day not checked against the month") << 2024 << 2 << 30 << 23 << 59 << 59
                                                        << "\"2024-02-30 23:59:59\"";
    QTest::newRow("year 0") << 0 << 1 << 1 << 0 << 0 << 0 << "\"0000-01-01 00:00:00\"";
    QTest::newRow("year 9999") << 9999 << 12 << 31 << 23 << 59 << 59 << "\"9999-12-31 23:59:59\"";
    QTest::newRow("month 0") << 2024 << 0 << 9 << 8 << 7 << 6 << "(none)";
    QTest::newRow("month 13") << 2024 << 13 << 9 << 8 << 7 << 6 << "(none)";
    QTest::newRow("day 0") << 2024 << 3 << 0 << 8 << 7 << 6 << "(none)";
    QTest::newRow("day 32") << 2024 << 3 << 32 << 8 << 7 << 6 << "(none)";
    QTest::newRow("hour 24") << 2024 << 3 << 9 << 24 << 7 << 6 << "(none)";
    QTest::newRow("minute 60") << 2024 << 3 << 9 << 8 << 60 << 6 << "(none)";
    QTest::newRow("second 60") << 2024 << 3 << 9 << 8 << 7 << 60 << "(none)";
    QTest::newRow("five-digit year") << 10000 << 3 << 9 << 8 << 7 << 6 << "(none)";
    QTest::newRow("year 65535") << 65535 << 3 << 9 << 8 << 7 << 6 << "(none)";
}

void tst_wrapperlansearch::systemTime()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(QString, text);
    zqTestRecord b(sizeof(ZQNET_SEARCH_RESULT));
    b.u16(356, uint16_t(year)).u8(358, uint8_t(month)).u8(359, uint8_t(day)).u8(360, uint8_t(hour));
    b.u8(361, uint8_t(minute)).u8(362, uint8_t(second));
    QCOMPARE(keyText(own_search_result_json(resultOf(b), 0), "system time"), text);
}

void tst_wrapperlansearch::pins_data()
{
    QTest::addColumn<int>("oem");
    QTest::addColumn<bool>("present");
    QTest::newRow("OEM 11") << 11 << true;
    QTest::newRow("OEM 0") << 0 << false;
    QTest::newRow("OEM 12") << 12 << false;
    QTest::newRow("OEM 2") << 2 << false;
}

void tst_wrapperlansearch::pins()
{
    QFETCH(int, oem);
    QFETCH(bool, present);
    zqTestRecord b(sizeof(ZQNET_SEARCH_RESULT));
    b.u8(365, 8).u8(366, 3).u8(367, 0xFF);
    const Json::Value v = own_search_result_json(resultOf(b), oem);
    QCOMPARE(keyText(v, "input pin count"), present ? QString("8") : QString("(none)"));
    QCOMPARE(keyText(v, "output pin count"), present ? QString("3") : QString("(none)"));
    QCOMPARE(keyText(v, "support two way talk"), present ? QString("-1") : QString("(none)"));
}

void tst_wrapperlansearch::ipv6_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("documentation prefix") << QByteArray::fromHex("20010db8") + QByteArray(12, '\0')
                                          << "\"2001:0db8:0000:0000:0000:0000:0000:0000\"";
    QTest::newRow("link local") << QByteArray::fromHex("fe800000000000000211223344556677")
                                << "\"fe80:0000:0000:0000:0211:2233:4455:6677\"";
    QTest::newRow("all ones") << QByteArray(16, '\xff') << "\"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff\"";
    QTest::newRow("first byte zero") << QByteArray::fromHex("00010db8") + QByteArray(12, '\x01') << "(none)";
    QTest::newRow("all zero") << QByteArray(16, '\0') << "(none)";
}

void tst_wrapperlansearch::ipv6()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    zqTestRecord b(sizeof(ZQNET_SEARCH_RESULT));
    b.bytes(428, bytes);
    QCOMPARE(keyText(own_search_result_json(resultOf(b), 0), "ipv6"), text);
}

void tst_wrapperlansearch::resultWithoutContext()
{
    ZQNET_SEARCH_RESULT r{};
    QCOMPARE(own_search_result(&r, nullptr), 1);
    QCOMPARE(own_search_result(nullptr, nullptr), 1);
}

// ---- Searches on 127.0.0.1 ----------------------------------------------------------------------------------

void tst_wrapperlansearch::search()
{
    searchProbe probe;
    QCOMPARE(searchStart(R"({"oem type":"default","recv timeout millisecond":400})", &probe), 0);
    QCOMPARE(entriesOf(*m_log), std::vector<std::string>{"[:] call <searh_device normal> result:success\n"});
    QVERIFY(probe.waitEnd());
    // The end comes once, after every result.
    QCOMPARE(probe.ends(), 1);
    QCOMPARE(probe.reports.items().back(), std::string(kEnd));
    const std::vector<Json::Value> found = probe.found();
    QCOMPARE(found.size(), size_t(2));
    const Json::Value recorder = found[0]["mac addr"].asString() == m_recorder->mac() ? found[0] : found[1];
    const Json::Value camera = found[0]["mac addr"].asString() == m_recorder->mac() ? found[1] : found[0];
    QCOMPARE(recorder["ip"].asString(), std::string("127.0.0.1"));
    QCOMPARE(recorder["media port"].asInt(), m_recorder->mediaPort());
    QCOMPARE(recorder["web port"].asInt(), m_recorder->httpPort());
    QCOMPARE(recorder["p2p id"].asString(), m_recorder->p2pId());
    QCOMPARE(recorder["channel number"].asInt(), 8);
    QCOMPARE(recorder["network mode"].asString(), std::string("static"));
    QCOMPARE(recorder["device type ull"].asUInt64(), Json::UInt64(m_recorder->deviceType()));
    QCOMPARE(recorder["device name"].asString(), m_recorder->config().name);
    QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                .match(QString::fromStdString(recorder["system time"].asString()))
                .hasMatch());
    QVERIFY(!recorder.isMember("ipv6"));
    QVERIFY(!recorder.isMember("input pin count"));
    QCOMPARE(camera["ipv6"].asString(), std::string("2001:0db8:0000:0000:0000:0000:0000:0007"));
    QCOMPARE(camera["channel number"].asInt(), 1);
}

void tst_wrapperlansearch::searchWithPins()
{
    searchProbe probe;
    QCOMPARE(searchStart(R"({"oem type":"pellon","recv timeout millisecond":400})", &probe), 0);
    QVERIFY(probe.waitEnd());
    const std::vector<Json::Value> found = probe.found();
    QCOMPARE(found.size(), size_t(2));
    for (const Json::Value &d : found) {
        const bool recorder = d["mac addr"].asString() == m_recorder->mac();
        QCOMPARE(d["input pin count"].asInt(), recorder ? 4 : 1);
        QCOMPARE(d["output pin count"].asInt(), 1);
        QCOMPARE(d["support two way talk"].asInt(), 1);
    }
}

void tst_wrapperlansearch::pointToPointSearch()
{
    searchProbe probe;
    QCOMPARE(searchStart(R"({"start ip":"127.0.0.1","stop ip":"127.0.0.2","recv timeout millisecond":400})", &probe),
             0);
    QCOMPARE(entriesOf(*m_log),
             std::vector<std::string>{"[:] call <searh_device udp_point_to_point> result:success\n"});
    QVERIFY(probe.waitEnd());
    QCOMPARE(probe.found().size(), size_t(2));
    QCOMPARE(probe.ends(), 1);
}

void tst_wrapperlansearch::onlyStartIp()
{
    searchProbe probe;
    QCOMPARE(searchStart(R"({"start ip":"127.0.0.9","recv timeout millisecond":300})", &probe), 0);
    QCOMPARE(entriesOf(*m_log), std::vector<std::string>{"[:] call <searh_device normal> result:success\n"});
    QVERIFY(probe.waitEnd());
    QCOMPARE(probe.found().size(), size_t(2));
}

void tst_wrapperlansearch::refusedRange()
{
    // A range the library does not take is a failure, and no callback ever comes for it.
    searchProbe refused;
    QCOMPARE(searchStart(R"({"start ip":"127.0.0.9","stop ip":"127.0.0.1"})", &refused), -1);
    QCOMPARE(searchStart(R"({"start ip":"not an address","stop ip":"127.0.0.1"})", &refused), -1);
    QCOMPARE(entriesOf(*m_log),
             (std::vector<std::string>{"[:] call <searh_device udp_point_to_point> result:fail\n",
                                       "[:] call <searh_device udp_point_to_point> result:fail\n"}));
    // A later search runs to its end; by then the refused ones would have ended too.
    searchProbe later;
    QCOMPARE(searchStart(R"({"recv timeout millisecond":300})", &later), 0);
    QVERIFY(later.waitEnd());
    QCOMPARE(refused.reports.size(), size_t(0));
}

void tst_wrapperlansearch::badRequest_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("not JSON") << QByteArray("{oem type}");
    QTest::newRow("list") << QByteArray("[]");
    QTest::newRow("time-out as text") << QByteArray(R"({"recv timeout millisecond":"400"})");
    QTest::newRow("null") << QByteArray();
}

void tst_wrapperlansearch::badRequest()
{
    QFETCH(QByteArray, request);
    searchProbe probe;
    QCOMPARE(searchStart(request.isNull() ? nullptr : request.constData(), &probe), -3);
    QCOMPARE(entriesOf(*m_log), std::vector<std::string>{"[:] call <searh_device> error:zq_parse_json_error\n"});
    QCOMPARE(probe.reports.size(), size_t(0));
}

void tst_wrapperlansearch::searchWithoutCallback()
{
    // Nobody listens, but the search still frees its context at its end (the leak check would tell).
    QCOMPARE(searchStart(R"({"recv timeout millisecond":200})", nullptr), 0);
    searchProbe later;
    QCOMPARE(searchStart(R"({"recv timeout millisecond":400})", &later), 0);
    QVERIFY(later.waitEnd());
}

void tst_wrapperlansearch::searchesAtOnce()
{
    searchProbe a, b;
    QCOMPARE(searchStart(R"({"recv timeout millisecond":400})", &a), 0);
    QCOMPARE(searchStart(R"({"oem type":"pellon","recv timeout millisecond":500})", &b), 0);
    QVERIFY(a.waitEnd());
    QVERIFY(b.waitEnd());
    QCOMPARE(a.ends(), 1);
    QCOMPARE(b.ends(), 1);
    QCOMPARE(a.found().size(), size_t(2));
    QCOMPARE(b.found().size(), size_t(2));
    QVERIFY(!a.found()[0].isMember("input pin count"));
    QVERIFY(b.found()[0].isMember("input pin count"));
}

ZQ_TEST_MAIN(tst_wrapperlansearch)
#include "tst_wrapperlansearch.moc"
