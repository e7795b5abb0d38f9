// Remote playback sessions of the own kind against virtual devices on 127.0.0.1: recordings drawn into widgets,
// speed and direction (which changes ask the device for a new stream), time jumps, stream switches, and the
// lifetimes of synchronous members.

#include "remote_playback.h"
#include "zqplay.h"
#include "zqtesthome.h"
#include "zqwrappertestkit.h"

#include <QtTest>

#include <QWidget>

#include <ctime>

namespace {

QString at(const char *time) { return QString::fromStdString(zqYesterday()) + " " + time; }

// Stops a session still running when a test ends early, before its window goes.
struct stopAtEnd
{
    void *&session;
    ~stopAtEnd()
    {
        if (base_instance *s = base_instance::of(session)) {
            if (s->in_sync())
                delete s;
            else
                sdkwrapper_stop_remote_playback(0, session);
        }
    }
};

struct playbackProbe : zqWrapperProbe
{
    std::atomic<int> frames{0};
    static int filter(const unsigned char *, unsigned int, void *user, void *)
    {
        ++static_cast<playbackProbe *>(user)->frames;
        return 1;
    }
};

}  // namespace

class tst_sdkwrapperplayback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void playsIntoWidget();
    void startRefusals_data();
    void startRefusals();
    void playModes_data();
    void playModes();
    void playModeRefusals();
    void timeJumps();
    void streamSwitch();
    void statusTables();
    void playerEndsWhileFramesFlow();
    void synchronousMembers();

private:
    void *start(playbackProbe &probe, const QString &json, QWidget *window, void *device = nullptr);
    // The device's playback openings so far ("playback ch=... mode=... begin=...").
    std::vector<std::string> openings() const;
    bool waitOpenings(size_t count) const;

    zqdevsim m_sim;
    zqdevsimdevice *m_recorder = nullptr;
    zqdevsimdevice *m_camera = nullptr;
    zqWrapperProbe m_recorderProbe, m_cameraProbe;
    void *m_device = nullptr;
    void *m_cameraDevice = nullptr;
    std::unique_ptr<zqDeviceLog> m_log;
};

void tst_sdkwrapperplayback::initTestCase()
{
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    QCOMPARE(m_sim.addDevice(zqTestDevice("recorder", 4), &error), 0);
    zqdevsimdeviceconfig camera = zqTestDevice("ipc", 1);
    camera.playbackType = 0;
    camera.controlBit2 = 0;
    QCOMPARE(m_sim.addDevice(camera, &error), 1);
    m_recorder = m_sim.device(0);
    m_camera = m_sim.device(1);
    ZQNetInit();
    for (auto d : {std::make_tuple(&m_device, m_recorder, &m_recorderProbe),
                   std::make_tuple(&m_cameraDevice, m_camera, &m_cameraProbe)}) {
        *std::get<0>(d) = sdkwrapper_create_device(0);
        const std::string json = zqLoginJson(std::get<1>(d)->mediaPort());
        QCOMPARE(sdkwrapper_device_login(0, *std::get<0>(d), json.c_str(), zqWrapperProbe::status, nullptr, nullptr,
                                         std::get<2>(d)),
                 0);
        QVERIFY(std::get<2>(d)->waitWord("success"));
    }
}

void tst_sdkwrapperplayback::cleanupTestCase()
{
    sdkwrapper_destroy_device(0, m_device);
    sdkwrapper_destroy_device(0, m_cameraDevice);
    ZQNetRelease();
    m_sim.stop();
}

void tst_sdkwrapperplayback::init()
{
    m_log.reset();
    m_log = std::make_unique<zqDeviceLog>();
}

void *tst_sdkwrapperplayback::start(playbackProbe &probe, const QString &json, QWidget *window, void *device)
{
    const QByteArray text = json.toUtf8();
    sdkwrapper_playback_request r{};
    r.device = device ? device : m_device;
    r.json = text.constData();
    r.window = window;
    r.statusCallback = zqWrapperProbe::status;
    r.user = &probe;
    r.frameFilter = playbackProbe::filter;
    return sdkwrapper_start_remote_playback(0, &r);
}

std::vector<std::string> tst_sdkwrapperplayback::openings() const
{
    std::vector<std::string> out;
    for (const std::string &l : m_recorder->log())
        if (l.rfind("playback ch=", 0) == 0)
            out.push_back(l);
    return out;
}

bool tst_sdkwrapperplayback::waitOpenings(size_t count) const
{
    return zqWaitUntil([&] { return openings().size() >= count; }, 15000);
}

void tst_sdkwrapperplayback::playsIntoWidget()
{
    QWidget window;
    window.resize(160, 96);
    window.show();
    playbackProbe probe;
    const size_t before = openings().size();
    void *session =
        start(probe, QString(R"({"channel": 1, "begin time": "%1", "end time": "%2"})").arg(at("10:00:00"), at("10:10:00")),
              &window);
    stopAtEnd guard{session};
    QVERIFY(session);
    QVERIFY(probe.waitWord("open stream success"));
    QCOMPARE(probe.report("open stream success").value("channel").toInt(), 1);
    QVERIFY(waitOpenings(before + 1));
    QCOMPARE(QString::fromStdString(openings().back()), QString("playback ch=1 mode=0 begin=") + at("10:00:00"));
    QTRY_VERIFY_WITH_TIMEOUT(sdkwrapper_get_current_time_ms(0, session) > 0, 15000);
    char text[32];
    QCOMPARE(sdkwrapper_get_current_time(0, session, text, int(sizeof text)), 0);
    QVERIFY2(QString(text).startsWith(at("10:0")), text);
    QTRY_VERIFY_WITH_TIMEOUT(window.grab().toImage() != QImage(), 15000);
    QCOMPARE(sdkwrapper_stop_remote_playback(0, session), 0);
    QVERIFY(m_log->text().contains("[127.0.0.1 ch:1] call <remote_playback start> result:success\n"));
    QVERIFY(m_log->text().contains("[127.0.0.1 ch:1] call <remote_playback stop> result:success\n"));
    QCOMPARE(sdkwrapper_stop_remote_playback(0, session), -5);
}

void tst_sdkwrapperplayback::startRefusals_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("entry");
    QTest::newRow("date without time") << QString(R"({"begin time": "%1", "end time": "%2"})").arg(QString::fromStdString(zqYesterday()), at("10:00:00")) << "";
    QTest::newRow("day that does not exist") << QString(R"({"begin time": "2023-02-30 10:00:00", "end time": "2023-03-01 10:00:00"})") << "";
    QTest::newRow("array") << "[]" << "[127.0.0.1] call <remote_playback start> error:zq_parse_json_error";
    QTest::newRow("record type ex not a list") << R"({"record type ex": "x"})" << "error:zq_parse_json_error";
    QTest::newRow("channel the device lacks") << QString(R"({"channel": 9, "begin time": "%1", "end time": "%2"})").arg(at("10:00:00"), at("10:10:00"))
                                               << "[127.0.0.1 ch:9] call <remote_playback start> result:fail";
}

void tst_sdkwrapperplayback::startRefusals()
{
    QFETCH(QString, json);
    QFETCH(QString, entry);
    playbackProbe probe;
    QWidget window;
    QVERIFY(!start(probe, json, &window));
    if (entry.isEmpty())
        QVERIFY(!m_log->text().contains("remote_playback start"));
    else
        QVERIFY2(m_log->text().contains(entry), qPrintable(m_log->text()));
}

void tst_sdkwrapperplayback::playModes_data()
{
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<int>("strategy");
    QTest::addColumn<bool>("harlin");
    QTest::addColumn<QList<int>>("streamModes");  // of the stream each operation opens, -1 for none
    QTest::newRow("normal to 2 times faster: same group") << QStringList{"2 times faster"} << 0 << false << QList<int>{-1};
    QTest::newRow("normal to 8 times faster: new stream") << QStringList{"8 times faster"} << 0 << false << QList<int>{4};
    QTest::newRow("4 times faster") << QStringList{"4 times faster"} << 0 << false << QList<int>{2};
    QTest::newRow("4 times faster, strategy 2") << QStringList{"4 times faster"} << 2 << false << QList<int>{-1};
    QTest::newRow("reverse, then faster reverse stays") << QStringList{"1 times reverse", "2 times reverse"} << 0 << false
                                                       << QList<int>{20, -1};
    QTest::newRow("reverse to 4 times reverse") << QStringList{"1 times reverse", "4 times reverse"} << 0 << false
                                               << QList<int>{20, 21};
    QTest::newRow("pause keeps the mode before it") << QStringList{"pause", "normal"} << 0 << false << QList<int>{-1, -1};
    QTest::newRow("player alone with isHarlin") << QStringList{"8 times faster", "1 times reverse"} << 0 << true
                                               << QList<int>{-1, -1};
    QTest::newRow("player alone with strategy 1") << QStringList{"16 times faster", "2 times reverse"} << 1 << false
                                                 << QList<int>{-1, -1};
}

void tst_sdkwrapperplayback::playModes()
{
    QFETCH(QStringList, operations);
    QFETCH(int, strategy);
    QFETCH(bool, harlin);
    QFETCH(QList<int>, streamModes);
    playbackProbe probe;
    QWidget window;
    window.resize(96, 64);
    window.show();
    const size_t before = openings().size();
    void *session = start(probe,
                          QString(R"({"channel": 0, "begin time": "%1", "end time": "%2", "strategy": %3})")
                              .arg(at("10:00:00"), at("10:30:00"))
                              .arg(strategy),
                          &window);
    stopAtEnd guard{session};
    QVERIFY(session);
    QVERIFY(waitOpenings(before + 1));
    QTRY_VERIFY_WITH_TIMEOUT(sdkwrapper_get_current_time_ms(0, session) > 0, 15000);
    size_t expected = before + 1;
    int lastMode = 0;
    for (int i = 0; i < operations.size(); ++i) {
        const QByteArray json = QString(R"({"operation type": "%1", "isHarlin": %2})")
                                    .arg(operations[i], harlin ? "true" : "false")
                                    .toUtf8();
        QCOMPARE(sdkwrapper_set_play_mode(0, session, json.constData()), 0);
        if (streamModes[i] < 0)
            continue;
        // The device has the new stream open before the next change may close it.
        QVERIFY(waitOpenings(++expected));
        QVERIFY2(openings().back().find(" mode=" + std::to_string(streamModes[i]) + " ") != std::string::npos,
                 openings().back().c_str());
        lastMode = streamModes[i];
    }
    // A time jump always opens a new stream, in the stream mode of the mode in force; nothing opened between.
    const QByteArray jump = QString(R"({"curDateTime": "%1", "isHarlin": %2})").arg(at("10:20:00"), harlin ? "true" : "false").toUtf8();
    QCOMPARE(sdkwrapper_seek_by_time(0, session, jump.constData()), 0);
    QVERIFY(waitOpenings(expected + 1));
    const std::vector<std::string> all = openings();
    QCOMPARE(all.size(), expected + 1);
    QVERIFY2(all.back() == "playback ch=0 mode=" + std::to_string(lastMode) + " begin=" + at("10:20:00").toStdString(),
             all.back().c_str());
    QCOMPARE(sdkwrapper_stop_remote_playback(0, session), 0);
}

void tst_sdkwrapperplayback::playModeRefusals()
{
    playbackProbe probe;
    QWidget window;
    void *session = start(probe,
                          QString(R"({"channel": 0, "begin time": "%1", "end time": "%2"})").arg(at("10:00:00"), at("10:10:00")),
                          &window, m_cameraDevice);
    stopAtEnd guard{session};
    QVERIFY(session);
    QCOMPARE(sdkwrapper_set_play_mode(0, session, R"({"operation type": "8 times reverse"})"), -19);
    QCOMPARE(sdkwrapper_set_play_mode(0, session, R"({"operation type": "3 times faster"})"), -1);
    QCOMPARE(sdkwrapper_set_play_mode(0, session, R"({"operation type": 5})"), -1);
    QCOMPARE(sdkwrapper_set_play_mode(0, session, "[1]"), -3);
    // A device of playback type 0: the player alone changes speed.
    QCOMPARE(sdkwrapper_set_play_mode(0, session, R"({"operation type": "16 times faster"})"), 0);
    QCOMPARE(sdkwrapper_stop_remote_playback(0, session), 0);
}

void tst_sdkwrapperplayback::timeJumps()
{
    playbackProbe probe;
    QWidget window;
    window.show();
    const size_t before = openings().size();
    void *session = start(probe,
                          QString(R"({"channel": 2, "begin time": "%1", "end time": "%2"})").arg(at("09:00:00"), at("09:30:00")),
                          &window);
    stopAtEnd guard{session};
    QVERIFY(session);
    QVERIFY(waitOpenings(before + 1));
    QCOMPARE(sdkwrapper_seek_by_time(0, session, R"({"curDateTime": "not a time"})"), -1);
    QCOMPARE(sdkwrapper_seek_by_time(0, session, "{"), -3);
    const QByteArray jump = QString(R"({"curDateTime": "%1"})").arg(at("09:20:00")).toUtf8();
    QCOMPARE(sdkwrapper_seek_by_time(0, session, jump.constData()), 0);
    QVERIFY(waitOpenings(before + 2));
    QCOMPARE(QString::fromStdString(openings().back()), QString("playback ch=2 mode=0 begin=") + at("09:20:00"));
    char text[32];
    QTRY_VERIFY_WITH_TIMEOUT(sdkwrapper_get_current_time(0, session, text, int(sizeof text)) == 0 &&
                                 QString(text) >= at("09:20:00"),
                             15000);
    // seek carries a time jump as the JSON text of its "time".
    QJsonObject inner;
    inner.insert("curDateTime", at("09:25:00"));
    QJsonObject outer;
    outer.insert("time", QString(QJsonDocument(inner).toJson(QJsonDocument::Compact)));
    QCOMPARE(sdkwrapper_seek(0, session, QJsonDocument(outer).toJson(QJsonDocument::Compact).constData()), 0);
    QVERIFY(waitOpenings(before + 3));
    QCOMPARE(QString::fromStdString(openings().back()), QString("playback ch=2 mode=0 begin=") + at("09:25:00"));
    QCOMPARE(sdkwrapper_seek(0, session, R"({"time": "2024-03-05 10:00:00"})"), -3);
    QCOMPARE(sdkwrapper_seek(0, session, "nonsense"), -3);
    QVERIFY(m_log->text().contains("[:] call <remote_playback seek> error:zq_parse_json_error\n"));
    QCOMPARE(sdkwrapper_stop_remote_playback(0, session), 0);
}

void tst_sdkwrapperplayback::streamSwitch()
{
    playbackProbe probe;
    QWidget window;
    const size_t before = openings().size();
    void *session = start(probe,
                          QString(R"({"channel": 3, "begin time": "%1", "end time": "%2"})").arg(at("11:00:00"), at("11:30:00")),
                          &window);
    stopAtEnd guard{session};
    QVERIFY(session);
    QVERIFY(waitOpenings(before + 1));
    QCOMPARE(sdkwrapper_switch_stream_type(0, session, R"({"stream type": "main stream"})"), 0);
    QCOMPARE(sdkwrapper_switch_stream_type(0, session, R"({"stream type": "sub stream"})"), 0);
    QVERIFY(waitOpenings(before + 2));
    QCOMPARE(openings().size(), before + 2);  // the first switch opened nothing
    QCOMPARE(sdkwrapper_switch_stream_type(0, session, "[]"), -3);
    QCOMPARE(sdkwrapper_stop_remote_playback(0, session), 0);
}

void tst_sdkwrapperplayback::statusTables()
{
    playbackProbe probe;
    QWidget window;
    // A member of a synchronous playback runs without a stream: only these reports come.
    void *session = start(probe, R"({"channel": 0, "sync play": true})", &window);
    stopAtEnd guard{session};
    QVERIFY(session);
    remote_playback::streamStatusCallback(302, base_instance::of(session));
    remote_playback::streamStatusCallback(399, base_instance::of(session));
    remote_playback::streamStatusCallback(309, base_instance::of(session));
    remote_playback::playerMessageCallback(11, base_instance::of(session), 0, 0);
    const std::vector<std::string> words = probe.words();
    QCOMPARE(words, (std::vector<std::string>{"unknown error", "record I frame end", "file play end"}));
    QCOMPARE(zqJsonOf(probe.statuses.items().front()).value("channel").toInt(), 0);
    QCOMPARE(sdkwrapper_stop_remote_playback(0, session), 0);
    delete base_instance::of(session);
}

void tst_sdkwrapperplayback::playerEndsWhileFramesFlow()
{
    playbackProbe probe;
    QWidget window;
    window.show();
    void *session = start(probe,
                          QString(R"({"channel": 1, "begin time": "%1", "end time": "%2"})").arg(at("13:00:00"), at("13:30:00")),
                          &window);
    stopAtEnd guard{session};
    QVERIFY(session);
    QTRY_VERIFY_WITH_TIMEOUT(probe.frames.load() > 5, 15000);
    // The player's end, told on a thread of its own while the device streams: the stream ends there, the player
    // stays until the caller stops the session.
    std::thread player([&] { remote_playback::playerMessageCallback(33, base_instance::of(session), 0, 0); });
    player.join();
    QVERIFY(base_instance::of(session)->play_handle());
    QCOMPARE(sdkwrapper_seek_by_time(0, session, QString(R"({"curDateTime": "%1"})").arg(at("13:10:00")).toUtf8().constData()), -1);
    QCOMPARE(sdkwrapper_stop_remote_playback(0, session), 0);
}

void tst_sdkwrapperplayback::synchronousMembers()
{
    zqWrapperProbe deviceProbe;
    void *device = sdkwrapper_create_device(0);
    const std::string json = zqLoginJson(m_recorder->mediaPort());
    QCOMPARE(sdkwrapper_device_login(0, device, json.c_str(), zqWrapperProbe::status, nullptr, nullptr, &deviceProbe), 0);
    QVERIFY(deviceProbe.waitWord("success"));
    playbackProbe a, b;
    QWidget window;
    const QString request = QString(R"({"channel": 0, "sync play": true, "begin time": "%1", "end time": "%2"})")
                                .arg(at("10:00:00"), at("10:10:00"));
    void *first = start(a, request, &window, device);
    void *second = start(b, request, &window, device);
    QVERIFY(first && second);
    QVERIFY(base_instance::of(first)->in_sync());
    // Until a synchronous playback takes them they are ordinary sessions of their device: stopped and freed there.
    QCOMPARE(sdkwrapper_stop_remote_playback(0, first), 0);
    QVERIFY(!base_instance::of(first));
    QCOMPARE(sdkwrapper_device_logout(0, device), 0);
    QCOMPARE(m_log->count("call <logout_clear_instance> name:remote_playback"), 1);
    QVERIFY(!base_instance::of(second));
    QCOMPARE(sdkwrapper_destroy_device(0, device), 0);
}

ZQ_TEST_MAIN(tst_sdkwrapperplayback)
#include "tst_sdkwrapperplayback.moc"
