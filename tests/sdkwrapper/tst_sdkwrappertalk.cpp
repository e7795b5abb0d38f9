// Talk sessions of the own kind against a virtual device on 127.0.0.1: what the talk request sets, sound sent that
// comes back from the device, level reports, the device's texts, refusals, stop while callbacks run and logout.

#include "talk.h"
#include "wrapper_device.h"
#include "zqnetproto.h"
#include "zqtesthome.h"
#include "zqwrappertestkit.h"

#include <QtTest>

#include <cmath>
#include <future>

namespace {

// One talk's callbacks; any that comes after its stop returned is counted as late.
struct talkProbe : zqWrapperProbe
{
    std::atomic<bool> stopped{false};
    std::atomic<int> late{0};
    std::atomic<int> slowUs{0};
    // Set: the first level report stops this session from inside, once the start has handed it out.
    std::atomic<bool> stopInside{false};
    std::atomic<void *> session{nullptr};
    std::atomic<int> insideStopResult{1};

    static void onStatus(const char *text, void *user)
    {
        auto *self = static_cast<talkProbe *>(user);
        if (self->stopped)
            ++self->late;
        if (self->slowUs)
            std::this_thread::sleep_for(std::chrono::microseconds(self->slowUs));
        const bool level = zqJsonOf(text).contains("record db");
        self->statuses.add(text);
        if (level && self->stopInside.exchange(false)) {
            while (!self->session.load())
                std::this_thread::yield();
            self->insideStopResult = sdkwrapper_stop_talk(0, self->session.load());
            self->stopped = true;
        }
    }
    // The level reports so far as (record level, play level).
    std::vector<std::pair<int, int>> levels() const
    {
        std::vector<std::pair<int, int>> out;
        for (const std::string &t : statuses.items()) {
            const QJsonObject o = zqJsonOf(t);
            if (o.contains("record db"))
                out.emplace_back(o.value("record db").toInt(), o.value("play db").toInt());
        }
        return out;
    }
    std::pair<int, int> loudest() const
    {
        std::pair<int, int> top(0, 0);
        for (const auto &l : levels())
            top = {std::max(top.first, l.first), std::max(top.second, l.second)};
        return top;
    }
    bool waitLevels(size_t count, int timeoutMs = 15000) const
    {
        return zqWaitUntil([&] { return levels().size() >= count; }, timeoutMs);
    }
};

// A sine of 440 Hz; an amplitude of 8000 is a level of 75 dB.
std::vector<int16_t> tone(double seconds)
{
    std::vector<int16_t> s(size_t(8000 * seconds));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = int16_t(8000 * std::sin(2 * M_PI * 440.0 * double(i) / 8000));
    return s;
}

// Hands the samples to the talk in blocks of 20 ms; paced, they take as long as they last.
void say(void *session, const std::vector<int16_t> &samples, bool paced)
{
    const size_t block = 160;
    for (size_t at = 0; at < samples.size(); at += block) {
        const int bytes = int(std::min(block, samples.size() - at) * sizeof(int16_t));
        QCOMPARE(base_instance::of(session)->send_talk_data(samples.data() + at, bytes, 0), 0);
        if (paced)
            QTest::qWait(20);
    }
}

// A session of none of the library's, reporting from the test's threads.
class reportingSession : public base_instance
{
public:
    reportingSession() : base_instance(nullptr, kind_http_client, "reporting") { m_running = true; }
    ~reportingSession() override { reportingSession::stop(); }
    int stop() override
    {
        m_running = false;
        quiesce_reports();
        return 0;
    }
    void say(sdkwrapper_status_callback callback, void *user, const char *text) { report_text(callback, user, text); }
};

}  // namespace

class tst_sdkwrappertalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void talkSetup_data();
    void talkSetup();
    void soundComesBack();
    void levelReports_data();
    void levelReports();
    void startRefusals_data();
    void startRefusals();
    void oneTalkAtATime();
    void deviceClosesTalk();
    void deviceRefusesTalk();
    void reportWaitingGivesWayToStop();
    void stopWhileCallbacksRun();
    void logoutWithTalk();

private:
    void *start(talkProbe &probe, const QString &json, void *device = nullptr);
    void *login(zqWrapperProbe &probe);
    // The device closes every connection; the next "success" of the device probe is its login again.
    void dropConnections();

    zqdevsim m_sim;
    zqdevsimdevice *m_recorder = nullptr;
    zqWrapperProbe m_deviceProbe;
    void *m_device = nullptr;
    std::unique_ptr<zqDeviceLog> m_log;
};

void tst_sdkwrappertalk::initTestCase()
{
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    QCOMPARE(m_sim.addDevice(zqTestDevice("recorder", 4), &error), 0);
    m_recorder = m_sim.device(0);
    ZQNetInit();
    ZQPlayInitPlayLib(4, 0, 0);
    m_device = login(m_deviceProbe);
    QVERIFY(m_device);
    QVERIFY(m_deviceProbe.waitWord("success"));
}

void tst_sdkwrappertalk::cleanupTestCase()
{
    QCOMPARE(sdkwrapper_destroy_device(0, m_device), 0);
    ZQPlayDeinitPlayLib();
    ZQNetRelease();
    m_sim.stop();
}

void tst_sdkwrappertalk::init()
{
    m_log.reset();
    m_log = std::make_unique<zqDeviceLog>();
}

void *tst_sdkwrappertalk::login(zqWrapperProbe &probe)
{
    void *device = sdkwrapper_create_device(0);
    const std::string json = zqLoginJson(m_recorder->mediaPort());
    if (sdkwrapper_device_login(0, device, json.c_str(), zqWrapperProbe::status, nullptr, nullptr, &probe) != 0)
        return nullptr;
    return device;
}

void tst_sdkwrappertalk::dropConnections()
{
    m_deviceProbe.statuses.clear();
    m_recorder->dropConnections();
}

void *tst_sdkwrappertalk::start(talkProbe &probe, const QString &json, void *device)
{
    return sdkwrapper_start_talk(0, device ? device : m_device, json.toUtf8().constData(), talkProbe::onStatus, &probe);
}

void tst_sdkwrappertalk::talkSetup_data()
{
    QTest::addColumn<QString>("json");
    // two way, full duplex, analogue, speaker; duplex, echo canceller, plain capture; sample rate, format
    QTest::addColumn<QVector<int>>("expected");
    QTest::newRow("nothing") << "{}" << QVector<int>{1, 0, 0, 0, 2, 0, 1, 8000, 1};
    QTest::newRow("full duplex, own canceller")
        << R"({"talk mode": "full duplex", "enable zq aec": true, "enable aec": true})"
        << QVector<int>{1, 1, 0, 0, 1, 2, 0, 8000, 1};
    QTest::newRow("full duplex, canceller") << R"({"talk mode": "full duplex", "enable aec": true})"
                                            << QVector<int>{1, 1, 0, 0, 1, 1, 0, 8000, 1};
    QTest::newRow("full duplex, none") << R"({"talk mode": "full duplex"})" << QVector<int>{1, 1, 0, 0, 1, 0, 1, 8000, 1};
    QTest::newRow("half duplex, own canceller") << R"({"talk mode": "half duplex", "enable zq aec": true})"
                                                << QVector<int>{1, 0, 0, 0, 2, 1, 1, 8000, 1};
    QTest::newRow("old mode") << R"({"talk mode": "old mode", "sample rate": 16000})"
                              << QVector<int>{0, 0, 0, 0, 1, 0, 1, 16000, 1};
    QTest::newRow("analogue audio") << R"({"talk mode": "analogue audio", "audio format": "aac lc"})"
                                    << QVector<int>{0, 0, 1, 0, 1, 0, 1, 8000, 10};
    QTest::newRow("speaker audio") << R"({"talk mode": "speaker audio", "audio format": "g726 asf 40"})"
                                   << QVector<int>{0, 0, 0, 1, 1, 0, 1, 8000, 39};
    QTest::newRow("unknown mode") << R"({"talk mode": "FULL DUPLEX", "audio format": "g726 asf"})"
                                  << QVector<int>{1, 0, 0, 0, 2, 0, 1, 8000, 38};
    QTest::newRow("g726 asf 32") << R"({"audio format": "g726 asf 32", "sample rate": 0})"
                                 << QVector<int>{1, 0, 0, 0, 2, 0, 1, 8000, 38};
    QTest::newRow("g726 asf 24") << R"({"audio format": "g726 asf 24"})" << QVector<int>{1, 0, 0, 0, 2, 0, 1, 8000, 37};
    QTest::newRow("g726 asf 16") << R"({"audio format": "g726 asf 16"})" << QVector<int>{1, 0, 0, 0, 2, 0, 1, 8000, 36};
    QTest::newRow("other format") << R"({"audio format": "pcm"})" << QVector<int>{1, 0, 0, 0, 2, 0, 1, 8000, 1};
}

void tst_sdkwrappertalk::talkSetup()
{
    QFETCH(QString, json);
    QFETCH(QVector<int>, expected);
    talk_setup s;
    QVERIFY(talk_setup_of(zqParse(json.toStdString()), s));
    const QVector<int> got{s.network.twoWay,   s.network.fullDuplex,   s.network.analogue,
                           s.network.speaker,  s.player.duplex,        s.player.echoCanceller,
                           s.player.plainCapture, s.player.sampleRate, s.player.audioFormat};
    QCOMPARE(got, expected);
    QCOMPARE(s.player.sampleBits, 16);
}

void tst_sdkwrappertalk::soundComesBack()
{
    talkProbe probe;
    void *session = start(probe, R"({"talk mode": "full duplex", "channel": 1, "enable db": true})");
    QVERIFY(session);
    QVERIFY(m_log->text().contains("[127.0.0.1] call <talk start> result:success\n"));
    QVERIFY(zqWaitUntil([&] {
        const std::vector<std::string> log = m_recorder->log();
        return std::find(log.begin(), log.end(), "talk ch=1 two way=1 full duplex=1 analogue=0 speaker=0") != log.end();
    }));
    // The device's text comes as it was sent.
    QVERIFY(probe.statuses.waitFor([](const std::vector<std::string> &v) {
        return std::any_of(v.begin(), v.end(), [](const std::string &t) {
            return zqJsonOf(t).value("talk format").toObject().value("audio format").toString() == "g711a";
        });
    }));
    // What is said goes out encoded, the device plays it back, and the talk hears it as loud as it was said.
    say(session, tone(1.0), false);
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(probe.loudest().first - 75) <= 1 && std::abs(probe.loudest().second - 75) <= 3,
                             15000);
    QCOMPARE(QString::fromStdString(probe.statuses.items().back()).count("\"record db\": "), 1);
    QCOMPARE(base_instance::of(session)->send_talk_data(nullptr, 10, 0), -1);
    QCOMPARE(base_instance::of(session)->send_talk_data("x", 0, 0), -1);
    QCOMPARE(sdkwrapper_stop_talk(0, session), 0);
    probe.stopped = true;
    QCOMPARE(sdkwrapper_stop_talk(0, session), -5);
    QCOMPARE(m_log->count("[127.0.0.1] call <talk stop> result:success\n"), 1);
}

void tst_sdkwrappertalk::levelReports_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("enable db") << true;
    QTest::newRow("no enable db") << false;
}

void tst_sdkwrappertalk::levelReports()
{
    QFETCH(bool, enabled);
    talkProbe probe;
    void *session = start(probe, QString(R"({"enable db": %1})").arg(enabled ? "true" : "false"));
    QVERIFY(session);
    // Half a second of talk, at the pace of speech, then the device closes the talk: levels of that time came
    // before the close.
    say(session, tone(0.5), true);
    dropConnections();
    QVERIFY(probe.waitWord("talk close"));
    QCOMPARE(probe.levels().size() >= 2, enabled);
    QCOMPARE(sdkwrapper_stop_talk(0, session), 0);
    // The device logs in again before the next test talks to it.
    QVERIFY(m_deviceProbe.waitWord("success"));
}

void tst_sdkwrappertalk::startRefusals_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("entry");
    QTest::newRow("channel the device lacks") << R"({"channel": 4})" << "[127.0.0.1] call <talk start> result:fail";
    QTest::newRow("array") << "[1]" << "[127.0.0.1] call <talk start> error:zq_parse_json_error";
    QTest::newRow("not JSON") << "{" << "[127.0.0.1] call <talk start> error:zq_parse_json_error";
    QTest::newRow("negative channel") << R"({"channel": -1})" << "call <talk start> error:zq_parse_json_error";
    QTest::newRow("rate as text") << R"({"sample rate": "fast"})" << "call <talk start> error:zq_parse_json_error";
    QTest::newRow("rate too large") << R"({"sample rate": 4294967296})" << "call <talk start> error:zq_parse_json_error";
}

void tst_sdkwrappertalk::startRefusals()
{
    QFETCH(QString, json);
    QFETCH(QString, entry);
    talkProbe probe;
    QVERIFY(!start(probe, json));
    QVERIFY2(m_log->text().contains(entry), qPrintable(m_log->text()));
    QVERIFY(!sdkwrapper_start_talk(0, nullptr, "{}", talkProbe::onStatus, &probe));
    QVERIFY(!sdkwrapper_start_talk(4, m_device, "{}", talkProbe::onStatus, &probe));
    // A device that is not logged in has no talk to give.
    void *idle = sdkwrapper_create_device(0);
    QVERIFY(!start(probe, "{}", idle));
    QVERIFY(m_log->text().contains("[] call <talk start> result:fail\n"));
    QCOMPARE(sdkwrapper_destroy_device(0, idle), 0);
    QCOMPARE(probe.statuses.size(), size_t(0));
}

void tst_sdkwrappertalk::oneTalkAtATime()
{
    talkProbe first, second;
    void *session = start(first, "{}");
    QVERIFY(session);
    // The player's sound devices are taken: the second talk is refused and its device talk closed again.
    QVERIFY(!start(second, R"({"channel": 2})"));
    talk refused(wrapper_device::of(m_device));
    QCOMPARE(refused.start("{}", talkProbe::onStatus, &second), talk::kPlayerBusy);
    QCOMPARE(m_log->count("[127.0.0.1] call <talk start> result:fail\n"), 2);
    QCOMPARE(sdkwrapper_stop_talk(0, session), 0);
    QCOMPARE(refused.start("{}", talkProbe::onStatus, &second), 0);
    QCOMPARE(refused.stop(), 0);
}

void tst_sdkwrappertalk::deviceClosesTalk()
{
    talkProbe probe;
    void *session = start(probe, R"({"channel": 3})");
    QVERIFY(session);
    QVERIFY(probe.statuses.waitForCount(1));
    dropConnections();
    QVERIFY(probe.waitWord("talk close"));
    QCOMPARE(zqJsonOf(probe.statuses.items().back()).keys(), QStringList{"status"});
    // The session stays until its caller stops it.
    QVERIFY(base_instance::of(session));
    QCOMPARE(sdkwrapper_stop_talk(0, session), 0);
    // The device logs in again before the next test talks to it.
    QVERIFY(m_deviceProbe.waitWord("success"));
}

void tst_sdkwrappertalk::deviceRefusesTalk()
{
    m_recorder->setStreamRefusal(zqnp::StatusNoAuthority);
    talkProbe probe;
    void *session = start(probe, "{}");
    QVERIFY(session);
    QVERIFY(probe.waitWord("talk close"));
    m_recorder->setStreamRefusal(0);
    QCOMPARE(probe.statuses.size(), size_t(1));
    QCOMPARE(sdkwrapper_stop_talk(0, session), 0);
}

void tst_sdkwrappertalk::reportWaitingGivesWayToStop()
{
    // One report is under way and a second waits for its turn when the first one's callback stops and deletes
    // the session: the stop returns, and the second report is dropped.
    struct state
    {
        std::atomic<int> calls{0};
        std::atomic<bool> secondWaiting{false};
        reportingSession *session = nullptr;
    } s;
    s.session = new reportingSession;
    auto callback = [](const char *, void *user) {
        auto *st = static_cast<state *>(user);
        ++st->calls;
        while (!st->secondWaiting)
            std::this_thread::yield();
        // Gives the second report the time to reach its wait for the turn.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        delete st->session;
    };
    std::thread first([&] { s.session->say(callback, &s, "first"); });
    QVERIFY(zqWaitUntil([&] { return s.calls == 1; }));
    reportingSession *session = s.session;
    std::thread second([&] {
        s.secondWaiting = true;
        session->say(callback, &s, "second");
    });
    auto done = std::async(std::launch::async, [&] {
        first.join();
        second.join();
    });
    QVERIFY(done.wait_for(std::chrono::seconds(20)) == std::future_status::ready);
    QCOMPARE(s.calls.load(), 1);
}

void tst_sdkwrappertalk::stopWhileCallbacksRun()
{
    // Stops on the GUI thread, on a thread of their own and from inside a level report, while the reports are
    // slowed down so that they are under way when the stop comes: none may come after a stop has returned.
    std::vector<std::unique_ptr<talkProbe>> probes;
    const int rounds = 9;
    const std::vector<int16_t> sound = tone(0.2);
    for (int i = 0; i < rounds; ++i) {
        probes.push_back(std::make_unique<talkProbe>());
        talkProbe &probe = *probes.back();
        probe.slowUs = 2000;
        probe.stopInside = i % 3 == 2;
        void *session = start(probe, QString(R"({"enable db": true, "channel": %1})").arg(i % 4));
        QVERIFY(session);
        probe.session = session;
        if (i % 3 == 2) {
            QVERIFY(zqWaitUntil([&] { return probe.stopped.load(); }));
            QCOMPARE(probe.insideStopResult.load(), 0);
            continue;
        }
        say(session, sound, false);
        QVERIFY(probe.waitLevels(1));
        if (i % 3 == 1) {
            std::thread stopper([&] {
                sdkwrapper_stop_talk(0, session);
                probe.stopped = true;
            });
            stopper.join();
        } else {
            QCOMPARE(sdkwrapper_stop_talk(0, session), 0);
            probe.stopped = true;
        }
    }
    // A later talk's levels come, so the earlier ones have had their chance to be late.
    talkProbe last;
    void *session = start(last, R"({"enable db": true})");
    QVERIFY(session);
    QVERIFY(last.waitLevels(3));
    QCOMPARE(sdkwrapper_stop_talk(0, session), 0);
    for (const auto &p : probes)
        QCOMPARE(p->late.load(), 0);
    QCOMPARE(m_log->count("call <talk stop> result:success"), rounds + 1);
}

void tst_sdkwrappertalk::logoutWithTalk()
{
    zqWrapperProbe deviceProbe;
    void *device = login(deviceProbe);
    QVERIFY(deviceProbe.waitWord("success"));
    talkProbe probe;
    void *session = start(probe, R"({"enable db": true})", device);
    QVERIFY(session);
    QVERIFY(probe.waitLevels(1));
    QCOMPARE(sdkwrapper_device_logout(0, device), 0);
    probe.stopped = true;
    QCOMPARE(m_log->count("[127.0.0.1] call <logout_clear_instance> name:talk\n"), 1);
    QCOMPARE(m_log->count("[127.0.0.1] call <talk stop> result:success\n"), 1);
    QCOMPARE(sdkwrapper_stop_talk(0, session), -5);
    // The player is free again, and a talk of the other device reports after any the gone one could send.
    talkProbe other;
    void *next = start(other, R"({"enable db": true})");
    QVERIFY(next);
    QVERIFY(other.waitLevels(2));
    QCOMPARE(probe.late.load(), 0);
    QCOMPARE(sdkwrapper_stop_talk(0, next), 0);
    QCOMPARE(sdkwrapper_destroy_device(0, device), 0);
}

ZQ_TEST_MAIN(tst_sdkwrappertalk)
#include "tst_sdkwrappertalk.moc"
