// Firmware upgrade sessions of the own kind against a virtual device on 127.0.0.1: progress to the end for a device
// and for the cameras behind a recorder, the device's refusals, the start's own refusals and a stop half-way.

#include "upgrade.h"
#include "wrapper_device.h"
#include "zqtesthome.h"
#include "zqwrappertestkit.h"

#include <QtTest>

namespace {

// One upgrade's texts; any that comes after its stop returned is counted as late.
struct upgradeProbe : zqWrapperProbe
{
    std::atomic<bool> stopped{false};
    std::atomic<int> late{0};
    std::atomic<int> reservedSet{0};

    static void onStatus(const char *text, void *reserved, void *user)
    {
        auto *self = static_cast<upgradeProbe *>(user);
        if (self->stopped)
            ++self->late;
        if (reserved)
            ++self->reservedSet;
        self->statuses.add(text);
    }
};

QString compactJson(const std::string &text)
{
    return QString::fromUtf8(QJsonDocument::fromJson(QByteArray::fromStdString(text)).toJson(QJsonDocument::Compact));
}

}  // namespace

class tst_sdkwrapperupgrade : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void statusTexts_data();
    void statusTexts();
    void channelBits_data();
    void channelBits();
    void progress_data();
    void progress();
    void startRefusals_data();
    void startRefusals();
    void stopHalfWay();

private:
    QString firmware(const QByteArray &content);

    zqdevsim m_sim;
    zqdevsimdevice *m_recorder = nullptr;
    zqWrapperProbe m_deviceProbe;
    void *m_device = nullptr;
    std::unique_ptr<zqDeviceLog> m_log;
    QTemporaryDir m_dir;
};

void tst_sdkwrapperupgrade::initTestCase()
{
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    QCOMPARE(m_sim.addDevice(zqTestDevice("recorder", 4), &error), 0);
    m_recorder = m_sim.device(0);
    ZQNetInit();
    m_device = sdkwrapper_create_device(0);
    const std::string json = zqLoginJson(m_recorder->mediaPort());
    QCOMPARE(sdkwrapper_device_login(0, m_device, json.c_str(), zqWrapperProbe::status, nullptr, nullptr, &m_deviceProbe),
             0);
    QVERIFY(m_deviceProbe.waitWord("success"));
}

void tst_sdkwrapperupgrade::cleanupTestCase()
{
    QCOMPARE(sdkwrapper_destroy_device(0, m_device), 0);
    ZQNetRelease();
    m_sim.stop();
}

void tst_sdkwrapperupgrade::init()
{
    m_log.reset();
    m_log = std::make_unique<zqDeviceLog>();
    m_recorder->setUpgradeResult(0);
    m_recorder->setSlowMs(0);
}

QString tst_sdkwrapperupgrade::firmware(const QByteArray &content)
{
    const QString path = m_dir.filePath("firmware.bin");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
    return path;
}

void tst_sdkwrapperupgrade::statusTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("state");  // of the camera's record for 402; -1 for no record
    QTest::addColumn<QString>("expected");
    QTest::newRow("390") << 390 << 0 << R"({"status":"upgrade close"})";
    QTest::newRow("391") << 391 << 0 << R"({"status":"upgrade ok"})";
    QTest::newRow("392") << 392 << 0 << R"({"status":"read file error"})";
    QTest::newRow("393") << 393 << 0 << R"({"status":"invalid file"})";
    QTest::newRow("394") << 394 << 0 << R"({"percent":40,"status":"percent"})";
    QTest::newRow("395") << 395 << 0 << R"({"status":"version error"})";
    QTest::newRow("396") << 396 << 0 << R"({"status":"upgrading"})";
    QTest::newRow("397") << 397 << 0 << R"({"status":"version same"})";
    QTest::newRow("398") << 398 << 0 << R"({"status":"language error"})";
    QTest::newRow("399") << 399 << 0 << R"({"status":"user interface"})";
    QTest::newRow("400") << 400 << 0 << R"({"status":"unknown error"})";
    QTest::newRow("401") << 401 << 0 << R"({"status":"unknown error"})";
    QTest::newRow("764") << 764 << 0 << R"({"status":"write flash progress"})";
    QTest::newRow("camera running") << 402 << 0 << R"({"channel":2,"percent":40,"status":"ipc upgrade percent"})";
    QTest::newRow("camera done") << 402 << 1 << R"({"channel":2,"status":"ipc upgrade success"})";
    QTest::newRow("camera error") << 402 << 254 << R"({"channel":2,"status":"ipc upgrade error"})";
    QTest::newRow("camera failed") << 402 << 255 << R"({"channel":2,"status":"ipc upgrade fail"})";
    QTest::newRow("camera unknown") << 402 << 7 << R"({"channel":2,"status":"ipc upgrade unknown error"})";
    QTest::newRow("camera without record") << 402 << -1 << R"({"status":"ipc upgrade unknown error"})";
}

void tst_sdkwrapperupgrade::statusTexts()
{
    QFETCH(int, code);
    QFETCH(int, state);
    QFETCH(QString, expected);
    ZQNET_IPC_UPGRADE_STATE camera{};
    camera.channel = 2;
    camera.state = uint8_t(state);
    camera.percent = 40;
    const intptr_t detail = code == 402 ? (state < 0 ? 0 : reinterpret_cast<intptr_t>(&camera)) : 40;
    QCOMPARE(zqCompact(upgrade_status_of(code, detail)), expected);
}

void tst_sdkwrapperupgrade::channelBits_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<uint>("word");
    QTest::addColumn<int>("extendedWord");
    QTest::addColumn<uint>("extendedBits");
    QTest::newRow("0 1 33") << "0 1 33" << 64 << true << 3u << 1 << 2u;
    QTest::newRow("blanks at the ends") << " 2  3 " << 4 << true << 12u << 0 << 0u;
    QTest::newRow("last place") << "543" << 0 << true << 0u << 16 << 0x80000000u;
    QTest::newRow("beyond the last place") << "544" << 0 << false << 0u << 0 << 0u;
    QTest::newRow("beyond the device") << "0 4" << 4 << false << 0u << 0 << 0u;
    QTest::newRow("negative") << "-1" << 4 << false << 0u << 0 << 0u;
    QTest::newRow("not a number") << "1 a" << 4 << false << 0u << 0 << 0u;
    QTest::newRow("digits beyond any channel") << "00000000001" << 4 << false << 0u << 0 << 0u;
    QTest::newRow("blanks only") << "  " << 4 << false << 0u << 0 << 0u;
}

void tst_sdkwrapperupgrade::channelBits()
{
    QFETCH(QString, list);
    QFETCH(int, channels);
    QFETCH(bool, taken);
    QFETCH(uint, word);
    QFETCH(int, extendedWord);
    QFETCH(uint, extendedBits);
    ZQNET_UPGRADE_REQUEST block{};
    QCOMPARE(upgrade_channel_bits(list.toStdString(), channels, block), taken);
    if (!taken)
        return;
    QCOMPARE(uint(block.channelWord), word);
    QCOMPARE(uint(block.channelWordsEx[extendedWord]), extendedBits);
    QCOMPARE(block.channelWordsEx[0], 0u);
}

void tst_sdkwrapperupgrade::progress_data()
{
    const QByteArray image = QByteArray("ZQFW") + QByteArray(300000, 'f');
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("request");  // %1: the file
    QTest::addColumn<int>("injected");
    QTest::addColumn<QStringList>("last");  // the last texts, compact
    QTest::newRow("device") << image << R"({"file name": "%1", "file type": "normal", "channel": "all"})" << 0
                            << QStringList{R"({"status":"write flash progress"})", R"({"status":"upgrade ok"})"};
    QTest::newRow("cameras behind the recorder")
        << image << R"({"file name": "%1", "file type": "fennox ipc", "channel": "1 3", "sleep time": 5})" << 0
        << QStringList{R"({"channel":1,"percent":50,"status":"ipc upgrade percent"})",
                       R"({"channel":1,"status":"ipc upgrade success"})",
                       R"({"channel":3,"percent":50,"status":"ipc upgrade percent"})",
                       R"({"channel":3,"status":"ipc upgrade success"})", R"({"status":"write flash progress"})",
                       R"({"status":"write flash progress"})", R"({"status":"write flash progress"})",
                       R"({"status":"upgrade ok"})"};
    QTest::newRow("not a firmware file") << QByteArray(1000, 'x') << R"({"file name": "%1", "file type": "98c"})" << 0
                                         << QStringList{R"({"status":"invalid file"})"};
    QTest::newRow("same version") << image << R"({"file name": "%1", "file type": "srp6"})" << 397
                                  << QStringList{R"({"status":"version same"})"};
    QTest::newRow("file that is not there") << image << R"({"file name": "%1.missing", "file type": "normal"})" << 0
                                            << QStringList{R"({"status":"read file error"})"};
}

void tst_sdkwrapperupgrade::progress()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, request);
    QFETCH(int, injected);
    QFETCH(QStringList, last);
    m_recorder->setUpgradeResult(injected);
    const QByteArray json = request.arg(firmware(content)).toUtf8();
    upgradeProbe probe;
    void *session = sdkwrapper_start_upgrade(0, m_device, json.constData(), upgradeProbe::onStatus, &probe);
    QVERIFY(session);
    QVERIFY(probe.statuses.waitFor([&](const std::vector<std::string> &v) {
        return !v.empty() && compactJson(v.back()) == last.back();
    }));
    QCOMPARE(sdkwrapper_stop_session(0, session), 0);
    QCOMPARE(sdkwrapper_stop_session(0, session), -5);
    QStringList texts;
    for (const std::string &t : probe.statuses.items())
        texts << compactJson(t);
    QVERIFY2(texts.size() >= last.size() && texts.mid(texts.size() - last.size()) == last, qPrintable(texts.join(' ')));
    // The percent of the file the device has, up to all of it.
    if (last.back() == R"({"status":"upgrade ok"})") {
        QCOMPARE(zqJsonOf(probe.statuses.items().front()).value("status").toString(), QString("percent"));
        QVERIFY(texts.contains(R"({"percent":100,"status":"percent"})"));
    }
    QCOMPARE(probe.reservedSet.load(), 0);
    QVERIFY(m_log->text().contains("[127.0.0.1] call <upgrade start> result:success\n"));
    QCOMPARE(m_log->count("[127.0.0.1] call <upgrade stop> result:success\n"), 1);
}

void tst_sdkwrapperupgrade::startRefusals_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("entry");  // empty: no entry
    QTest::newRow("not JSON") << "{" << -3 << "[127.0.0.1] call <upgrade start> error:zq_parse_json_error";
    QTest::newRow("array") << "[]" << -3 << "[127.0.0.1] call <upgrade start> error:zq_parse_json_error";
    QTest::newRow("sleep time as text") << R"({"file type": "normal", "sleep time": "long"})" << -3
                                        << "[127.0.0.1] call <upgrade start> error:zq_parse_json_error";
    QTest::newRow("unknown file type") << R"({"file type": "NORMAL"})" << -1 << "";
    QTest::newRow("cameras without channels") << R"({"file type": "tn ipc"})" << -14 << "";
    QTest::newRow("cameras, all") << R"({"file type": "vendrik ipc", "channel": "all"})" << -14 << "";
    QTest::newRow("camera the recorder lacks") << R"({"file type": "fennox ipc", "channel": "0 4"})" << -1 << "";
}

void tst_sdkwrapperupgrade::startRefusals()
{
    QFETCH(QString, json);
    QFETCH(int, result);
    QFETCH(QString, entry);
    upgradeProbe probe;
    const QByteArray text = json.toUtf8();
    QVERIFY(!sdkwrapper_start_upgrade(0, m_device, text.constData(), upgradeProbe::onStatus, &probe));
    upgrade session(wrapper_device::of(m_device));
    QCOMPARE(session.start(text.constData(), upgradeProbe::onStatus, &probe), result);
    if (entry.isEmpty())
        QCOMPARE(m_log->text(), QString());
    else
        QCOMPARE(m_log->count(entry), 2);
    QCOMPARE(wrapper_device::of(m_device)->session_count(), size_t(0));
    // A device that is not logged in refuses, and so does a device that is not there.
    void *idle = sdkwrapper_create_device(0);
    QVERIFY(!sdkwrapper_start_upgrade(0, idle, R"({"file type": "normal"})", upgradeProbe::onStatus, &probe));
    QVERIFY(m_log->text().contains("[] call <upgrade start> result:fail\n"));
    QCOMPARE(sdkwrapper_destroy_device(0, idle), 0);
    QVERIFY(!sdkwrapper_start_upgrade(0, idle, R"({"file type": "normal"})", upgradeProbe::onStatus, &probe));
    QVERIFY(!sdkwrapper_start_upgrade(1, m_device, R"({"file type": "normal"})", upgradeProbe::onStatus, &probe));
    QCOMPARE(probe.statuses.size(), size_t(0));
}

void tst_sdkwrapperupgrade::stopHalfWay()
{
    // A slow device reports every step late: the stop comes while the file is still on its way.
    m_recorder->setSlowMs(200);
    const QByteArray json =
        QString(R"({"file name": "%1", "file type": "normal"})").arg(firmware("ZQFW" + QByteArray(600000, 'f'))).toUtf8();
    upgradeProbe probe;
    void *session = sdkwrapper_start_upgrade(0, m_device, json.constData(), upgradeProbe::onStatus, &probe);
    QVERIFY(session);
    QVERIFY(probe.waitWord("percent"));
    QCOMPARE(sdkwrapper_stop_session(0, session), 0);
    probe.stopped = true;
    // A later upgrade runs to its end, so the stopped one has had its chance to be late.
    m_recorder->setSlowMs(0);
    upgradeProbe next;
    session = sdkwrapper_start_upgrade(0, m_device, json.constData(), upgradeProbe::onStatus, &next);
    QVERIFY(session);
    QVERIFY(next.waitWord("upgrade ok"));
    QCOMPARE(sdkwrapper_stop_session(0, session), 0);
    QCOMPARE(probe.late.load(), 0);
    QVERIFY(!probe.report("upgrade ok").contains("status"));
    QCOMPARE(m_log->count("[127.0.0.1] call <upgrade stop> result:success\n"), 2);
}

ZQ_TEST_MAIN(tst_sdkwrapperupgrade)
#include "tst_sdkwrapperupgrade.moc"
