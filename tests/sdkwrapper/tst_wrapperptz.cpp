// PTZ commands and device snapshots of the own kind, as the virtual device receives them.

#include "zqtesthome.h"
#include "zqwrappertestkit.h"

#include <QtTest>

#include <string>
#include <vector>

class tst_wrapperptz : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void commands_data();
    void commands();
    void refused_data();
    void refused();
    void badJson();
    void tourRefused();
    void tourPresets_data();
    void tourPresets();
    void capture();
    void captureLongName();
    void captureRefused();

private:
    // The PTZ lines the device logged since the last init(), record lines apart.
    std::vector<std::string> ptzLines(bool records = false) const;
    void *deviceAt(int version) const { return version == 0 ? m_old : m_new; }

    zqdevsim m_sim;
    zqdevsimdevice *m_version0 = nullptr;
    zqdevsimdevice *m_version1 = nullptr;
    zqWrapperProbe m_probe0, m_probe1;
    void *m_old = nullptr;
    void *m_new = nullptr;
    std::unique_ptr<zqDeviceLog> m_log;
    size_t m_seen0 = 0, m_seen1 = 0;
};

void tst_wrapperptz::initTestCase()
{
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    QCOMPARE(m_sim.addDevice(zqTestDevice("recorder", 4), &error), 0);
    zqdevsimdeviceconfig newer = zqTestDevice("ipc", 4);
    newer.ptzVersion = 1;
    QCOMPARE(m_sim.addDevice(newer, &error), 1);
    m_version0 = m_sim.device(0);
    m_version1 = m_sim.device(1);
    ZQNetInit();
    m_old = zqLoggedIn(m_probe0, m_version0->mediaPort());
    m_new = zqLoggedIn(m_probe1, m_version1->mediaPort());
    QVERIFY(m_old && m_new);
}

void tst_wrapperptz::cleanupTestCase()
{
    sdkwrapper_destroy_device(0, m_old);
    sdkwrapper_destroy_device(0, m_new);
    ZQNetRelease();
    m_sim.stop();
}

void tst_wrapperptz::init()
{
    m_log.reset();  // closes the process-wide log, so it goes before the next opens it
    m_log = std::make_unique<zqDeviceLog>();
    m_seen0 = m_version0->log().size();
    m_seen1 = m_version1->log().size();
    m_version0->refusePtz(0);
}

std::vector<std::string> tst_wrapperptz::ptzLines(bool records) const
{
    std::vector<std::string> out;
    for (const auto &[device, seen] : {std::make_pair(m_version0, m_seen0), std::make_pair(m_version1, m_seen1)}) {
        const std::vector<std::string> all = device->log();
        for (size_t i = seen; i < all.size(); ++i)
            if (all[i].rfind(records ? "ptz record=" : "ptz op=", 0) == 0)
                out.push_back(all[i]);
    }
    return out;
}

void tst_wrapperptz::commands_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("sent");
    const auto normal = [](const char *operation, const char *flag, int channel = 0, int speed = 3) {
        return QString(R"({"ptz type":"normal","channel":%1,"operation":"%2","flag":"%3","speed":%4})")
            .arg(channel).arg(operation, flag).arg(speed);
    };
    QTest::newRow("zoom in, v0") << 0 << normal("zoom in", "start") << QStringList{"ptz op=11 ch=0 values=0,3,0,0"};
    QTest::newRow("zoom stop, v0") << 0 << normal("zoom in", "stop") << QStringList{"ptz op=11 ch=0 values=1,3,0,0"};
    QTest::newRow("zoom in, v1") << 1 << normal("zoom in", "start") << QStringList{"ptz op=103 ch=0 values=1,3,0,0"};
    QTest::newRow("zoom stop, v1") << 1 << normal("zoom in", "stop") << QStringList{"ptz op=103 ch=0 values=2,3,0,0"};
    QTest::newRow("zoom out, v1") << 1 << normal("zoom out", "start") << QStringList{"ptz op=103 ch=0 values=0,3,0,0"};
    QTest::newRow("focus far, v1") << 1 << normal("focus far", "start") << QStringList{"ptz op=104 ch=0 values=1,3,0,0"};
    QTest::newRow("auto scan, v1") << 1 << normal("auto scan", "start") << QStringList{"ptz op=105 ch=0 values=0,3,0,0"};
    QTest::newRow("left") << 0 << normal("left", "start", 2, 5) << QStringList{"ptz op=3 ch=2 values=0,5,0,0"};
    QTest::newRow("preset call") << 0
                                 << R"({"ptz type":"preset","channel":1,"operation":"call","index":0,"time":7})"
                                 << QStringList{"ptz op=93 ch=1 values=1,7,0,0"};
    QTest::newRow("preset clear") << 0 << R"({"ptz type":"preset","channel":1,"operation":"clear","index":4})"
                                  << QStringList{"ptz op=92 ch=1 values=5,0,0,0"};
    QTest::newRow("cruise, other flag") << 0
                                        << R"({"ptz type":"cruise","channel":3,"flag":"go","speed":6,"time":9})"
                                        << QStringList{"ptz op=51 ch=3 values=0,1,9,6"};
    QTest::newRow("cruise stop") << 0 << R"({"ptz type":"cruise","channel":3,"flag":"stop","speed":6,"time":9})"
                                 << QStringList{"ptz op=51 ch=3 values=1,1,9,6"};
    QTest::newRow("tour stop") << 1 << R"({"ptz type":"ptzcruise","channel":1,"flag":"stop","PpCount":2})"
                               << QStringList{"ptz op=51 ch=1 values=1,1,0,0"};
    // Count 2, time 4, 50 and a zero byte; presets 7 and 8.
    QTest::newRow("tour start") << 0
                                << R"({"ptz type":"ptzcruise","channel":1,"flag":"start","PpCount":2,"time":4,)"
                                   R"("Ppsarray":[7,8]})"
                                << QStringList{"ptz op=53 ch=1 values=1,3277826,2055,0", "ptz op=54 ch=1 values=1,0,0,0"};
}

void tst_wrapperptz::commands()
{
    QFETCH(int, version);
    QFETCH(QString, json);
    QFETCH(QStringList, sent);
    QCOMPARE(sdkwrapper_ptz_control(0, deviceAt(version), json.toUtf8().constData()), 0);
    QStringList lines;
    for (const std::string &l : ptzLines())
        lines << QString::fromStdString(l);
    QCOMPARE(lines, sent);
    QVERIFY(m_log->text().contains("call <ptz_control start ") && m_log->text().contains("> result:success"));
}

void tst_wrapperptz::refused_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("json");
    QTest::newRow("letter case") << 0 << R"({"ptz type":"normal","channel":0,"operation":"Left","flag":"start"})";
    QTest::newRow("preset at v1") << 1 << R"({"ptz type":"preset","channel":0,"operation":"call","index":0})";
    QTest::newRow("cruise at v1") << 1 << R"({"ptz type":"cruise","channel":0,"flag":"start"})";
    QTest::newRow("unknown type") << 0 << R"({"ptz type":"Normal","channel":0,"operation":"left"})";
    QTest::newRow("negative channel") << 0
                                      << R"({"ptz type":"normal","channel":4294967295,"operation":"left","flag":"start"})";
    QTest::newRow("channel past the device's") << 0
                                               << R"({"ptz type":"normal","channel":4,"operation":"left","flag":"start"})";
    QTest::newRow("preset operation") << 0 << R"({"ptz type":"preset","channel":0,"operation":"goto","index":0})";
}

void tst_wrapperptz::refused()
{
    QFETCH(int, version);
    QFETCH(QString, json);
    QCOMPARE(sdkwrapper_ptz_control(0, deviceAt(version), json.toUtf8().constData()), -12);
    QCOMPARE(m_log->count("call <ptz_control start> error:zq_parse_ptz_param_error"), 1);
    // A later command reaches the device, and it is the only one that did.
    const char *later = R"({"ptz type":"normal","channel":1,"operation":"up","flag":"start","speed":1})";
    QCOMPARE(sdkwrapper_ptz_control(0, deviceAt(version), later), 0);
    QCOMPARE(ptzLines(), std::vector<std::string>{"ptz op=1 ch=1 values=0,1,0,0"});
}

void tst_wrapperptz::badJson()
{
    QCOMPARE(sdkwrapper_ptz_control(0, m_old, "[1]"), -3);
    QCOMPARE(sdkwrapper_ptz_control(0, m_old, "{"), -3);
    QCOMPARE(m_log->count("call <ptz_control start> error:zq_parse_json_error"), 2);
    QCOMPARE(sdkwrapper_ptz_control(0, nullptr, "{}"), -4);
    // A device that is not logged in sends nothing.
    void *idle = sdkwrapper_create_device(0);
    QCOMPARE(sdkwrapper_ptz_control(0, idle, R"({"ptz type":"normal","channel":0,"operation":"up"})"), -12);
    QCOMPARE(sdkwrapper_destroy_device(0, idle), 0);
}

void tst_wrapperptz::tourRefused()
{
    // A tour whose presets the device refuses is not started.
    m_version0->refusePtz(53);
    QCOMPARE(sdkwrapper_ptz_control(0, m_old, R"({"ptz type":"ptzcruise","channel":0,"flag":"start","PpCount":1})"),
             -18);
    m_version0->refusePtz(0);
    QCOMPARE(sdkwrapper_ptz_control(0, m_old, R"({"ptz type":"normal","channel":0,"operation":"up","flag":"x"})"), 0);
    const std::vector<std::string> lines = ptzLines();
    QCOMPARE(lines.size(), size_t(2));
    QVERIFY(lines[0].rfind("ptz op=53 ", 0) == 0);
    QCOMPARE(lines[1], std::string("ptz op=1 ch=0 values=1,0,0,0"));
}

void tst_wrapperptz::tourPresets_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("presets");
    QByteArray first32;
    for (int i = 1; i <= 32; ++i)
        first32 += char(i);
    QTest::newRow("three") << 3 << QByteArray("\x01\x02\x03", 3) + QByteArray(29, '\0');
    QTest::newRow("forty") << 40 << first32;
}

void tst_wrapperptz::tourPresets()
{
    QFETCH(int, count);
    QFETCH(QByteArray, presets);
    QString list;
    for (int i = 1; i <= count; ++i)
        list += QString(i > 1 ? ",%1" : "%1").arg(i);
    const QString json = QString(R"({"ptz type":"ptzcruise","channel":2,"flag":"start","PpCount":%1,"time":5,)"
                                 R"("Ppsarray":[%2]})")
                             .arg(count)
                             .arg(list);
    QCOMPARE(sdkwrapper_ptz_control(0, m_old, json.toUtf8().constData()), 0);
    const std::vector<std::string> records = ptzLines(true);
    QCOMPARE(records.size(), size_t(2));
    const QByteArray setup = QByteArray::fromHex(QByteArray::fromStdString(records[0].substr(11)));
    QCOMPARE(setup.size(), 44);
    // The count is cut to the presets the record holds.
    const char counted[] = {char(std::min(count, 32)), 5, 50, 0};
    QCOMPARE(setup.mid(8, 4), QByteArray(counted, 4));
    QCOMPARE(setup.mid(12), presets);
}

void tst_wrapperptz::capture()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("snap.jpg");
    const QString json = QString(R"({"channel":1,"picture name":"%1"})").arg(path);
    QCOMPARE(sdkwrapper_capture_from_device(0, m_old, json.toUtf8().constData()), 0);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.read(2), QByteArray("\xFF\xD8"));
    const std::vector<std::string> log = m_version0->log();
    QCOMPARE(log.back(), std::string("capture ch=1"));
}

void tst_wrapperptz::captureLongName()
{
    // A 300-byte name is cut to 259 bytes: the file is written under the cut name.
    QTemporaryDir dir;
    QString folder = dir.path() + "/" + QString(100, 'd');
    QVERIFY(QDir().mkpath(folder));
    const QString full = folder + "/" + QString(300 - folder.size() - 1, 'n');
    QCOMPARE(full.size(), 300);
    const QString json = QString(R"({"channel":0,"picture name":"%1"})").arg(full);
    QCOMPARE(sdkwrapper_capture_from_device(0, m_old, json.toUtf8().constData()), 0);
    QVERIFY(QFile::exists(full.left(259)));
}

void tst_wrapperptz::captureRefused()
{
    QTemporaryDir dir;
    const QString json = QString(R"({"channel":%1,"picture name":"%2"})");
    // A channel the device does not have is not asked for.
    QCOMPARE(sdkwrapper_capture_from_device(0, m_old, json.arg(4).arg(dir.filePath("a.jpg")).toUtf8().constData()),
             -1);
    QCOMPARE(sdkwrapper_capture_from_device(0, m_old, "{"), -3);
    QCOMPARE(m_log->count("call <capture_from_device> error:zq_parse_json_error"), 1);
    // Not logged in: nothing sent.
    void *idle = sdkwrapper_create_device(0);
    QCOMPARE(sdkwrapper_capture_from_device(0, idle, json.arg(1).arg(dir.filePath("b.jpg")).toUtf8().constData()),
             -13);
    QCOMPARE(m_log->count(" ch:1] call <capture_from_device> error:zq_need_login_first"), 1);
    QCOMPARE(sdkwrapper_destroy_device(0, idle), 0);
    // A later snapshot is the only one the device was asked for.
    QCOMPARE(sdkwrapper_capture_from_device(0, m_old, json.arg(2).arg(dir.filePath("c.jpg")).toUtf8().constData()),
             0);
    std::vector<std::string> captures;
    const std::vector<std::string> log = m_version0->log();
    for (size_t i = m_seen0; i < log.size(); ++i)
        if (log[i].rfind("capture ", 0) == 0)
            captures.push_back(log[i]);
    QCOMPARE(captures, std::vector<std::string>{"capture ch=2"});
    QVERIFY(!QFile::exists(dir.filePath("a.jpg")) && !QFile::exists(dir.filePath("b.jpg")));
}

ZQ_TEST_MAIN(tst_wrapperptz)
#include "tst_wrapperptz.moc"
