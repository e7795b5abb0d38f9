// Sessions of the own kind without a device: record files on the PC played into widgets, several playbacks played
// in step (remote playbacks of virtual devices on 127.0.0.1, or local ones), and record files converted.

#include "local_playback.h"
#include "sync_playback.h"
#include "zqmediafile.h"
#include "zqplay.h"
#include "zqteststream.h"
#include "zqtesthome.h"
#include "zqwrappertestkit.h"

#include <QElapsedTimer>
#include <QtTest>

#include <QWidget>

namespace {

// The first file: ten seconds from 2024-02-28 23:59:55 UTC, so that it holds the leap day's midnight.
constexpr qint64 kFirstMs = 1709164795000;
constexpr qint64 kMidnightMs = 1709164800000;
constexpr int kFps = 10;

QString yesterdayAt(const char *time) { return QString::fromStdString(zqYesterday()) + " " + time; }

qint64 utcMs(const QString &text)
{
    QDateTime t = QDateTime::fromString(text, "yyyy-MM-dd hh:mm:ss");
    t.setTimeSpec(Qt::UTC);
    return t.toMSecsSinceEpoch();
}

QByteArray json(const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// Frees what a test leaves behind when it ends early, synchronous playbacks (added last) first.
struct sessionsAtEnd
{
    std::vector<void *> handles;
    ~sessionsAtEnd()
    {
        for (auto it = handles.rbegin(); it != handles.rend(); ++it) {
            base_instance *s = base_instance::of(*it);
            if (!s)
                continue;
            if (!s->in_sync()) {
                sdkwrapper_stop_remote_playback(0, *it);
                continue;
            }
            s->detach_from_device();
            delete s;
        }
    }
};

struct progressProbe
{
    zqRecorder<int> progress;
    std::atomic<void *> session{nullptr};
    std::atomic<int> stopResult{1};
    bool stopInside = false;

    static void report(const char *text, void *user)
    {
        auto *self = static_cast<progressProbe *>(user);
        const QJsonObject o = zqJsonOf(text);
        self->progress.add(o.size() == 1 && o.contains("progress") ? o.value("progress").toInt() : -1000);
        if (self->stopInside && self->stopResult == 1) {
            // The first report may come before the start has handed out the handle.
            zqWaitUntil([&] { return self->session.load() != nullptr; });
            self->stopResult = sdkwrapper_stop_remote_playback(0, self->session.load());
        }
    }
    bool finished() const
    {
        return progress.waitFor([](const std::vector<int> &v) { return !v.empty() && (v.back() == 100 || v.back() < 0); },
                                30000);
    }
};

}  // namespace

class tst_sdkwrapperlocal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void playsRecordFile();
    void seekTimes_data();
    void seekTimes();
    void fileNameOrList();
    void startResults_data();
    void startResults();
    void statusWords();
    void membersInStep_data();
    void membersInStep();
    void failedSyncStart_data();
    void failedSyncStart();
    void membersOutliveTheirDevice();
    void removedMembers();
    void conversion_data();
    void conversion();
    void conversionRefusals_data();
    void conversionRefusals();
    void conversionStopped_data();
    void conversionStopped();

private:
    QString writeRecord(const QString &name, qint64 startMs, int seconds, int channel,
                        const std::string &password = std::string());
    void *startLocal(zqWrapperProbe &probe, const QByteArray &json, QWidget *window, int *result = nullptr);
    void *startRemote(zqWrapperProbe &probe, int channel, bool sync, QWidget *window, void *device = nullptr);
    void *startSync(zqWrapperProbe &probe, std::vector<void *> members);
    void *login(zqWrapperProbe &probe);
    static qint64 playedMs(void *session) { return sdkwrapper_get_current_time_ms(0, session); }

    QTemporaryDir m_dir;
    QString m_first, m_later, m_short, m_locked;
    zqdevsim m_sim;
    zqdevsimdevice *m_recorder = nullptr;
    zqWrapperProbe m_deviceProbe;
    void *m_device = nullptr;
    std::unique_ptr<zqDeviceLog> m_log;
};

void tst_sdkwrapperlocal::initTestCase()
{
    ZQPlayInitPlayLib(64, 0, 0);
    QVERIFY(m_dir.isValid());
    m_first = writeRecord("first.zqmr", kFirstMs, 10, 1);
    m_later = writeRecord("later.zqmr", kFirstMs + 3000, 10, 2);
    m_short = writeRecord("short.zqmr", kFirstMs + 86400000, 1, 3);
    m_locked = writeRecord("locked.zqmr", kFirstMs, 1, 4, "secret");
    QVERIFY(!m_first.isEmpty() && !m_later.isEmpty() && !m_short.isEmpty() && !m_locked.isEmpty());

    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    QCOMPARE(m_sim.addDevice(zqTestDevice("recorder", 4), &error), 0);
    m_recorder = m_sim.device(0);
    ZQNetInit();
    m_device = login(m_deviceProbe);
    QVERIFY(m_device);
}

void tst_sdkwrapperlocal::cleanupTestCase()
{
    sdkwrapper_destroy_device(0, m_device);
    ZQNetRelease();
    m_sim.stop();
}

void tst_sdkwrapperlocal::init()
{
    m_log.reset();
    m_log = std::make_unique<zqDeviceLog>();
}

QString tst_sdkwrapperlocal::writeRecord(const QString &name, qint64 startMs, int seconds, int channel,
                                         const std::string &password)
{
    const QString path = m_dir.filePath(name);
    const auto frames = zqtest::encodeTestStream(zqmedia::CodecH264, 160, 96, seconds * kFps, kFps, startMs * 1000,
                                                 channel, kFps);
    std::unique_ptr<zqmedia::RecordWriter> writer = zqmedia::createRecordWriter(path.toStdString(), password);
    if (!writer)
        return QString();
    for (const zqmedia::Frame &f : frames)
        if (!writer->write(f))
            return QString();
    return writer->close() ? path : QString();
}

void *tst_sdkwrapperlocal::startLocal(zqWrapperProbe &probe, const QByteArray &json, QWidget *window, int *result)
{
    sdkwrapper_local_playback_request r{};
    r.json = json.constData();
    r.window = window;
    r.statusCallback = zqWrapperProbe::status;
    r.user = &probe;
    return sdkwrapper_start_local_playback(0, &r, result);
}

void *tst_sdkwrapperlocal::startRemote(zqWrapperProbe &probe, int channel, bool sync, QWidget *window, void *device)
{
    QJsonObject o;
    o.insert("channel", channel);
    o.insert("sync play", sync);
    o.insert("begin time", yesterdayAt("10:00:00"));
    o.insert("end time", yesterdayAt("10:30:00"));
    const QByteArray text = json(o);
    sdkwrapper_playback_request r{};
    r.device = device ? device : m_device;
    r.json = text.constData();
    r.window = window;
    r.statusCallback = zqWrapperProbe::status;
    r.user = &probe;
    return sdkwrapper_start_remote_playback(0, &r);
}

void *tst_sdkwrapperlocal::startSync(zqWrapperProbe &probe, std::vector<void *> members)
{
    sdkwrapper_sync_playback_request r{};
    r.members = members.data();
    r.memberCount = int32_t(members.size());
    r.statusCallback = zqWrapperProbe::status;
    r.user = &probe;
    return sdkwrapper_start_sync_playback(0, &r);
}

void *tst_sdkwrapperlocal::login(zqWrapperProbe &probe)
{
    return zqLoggedIn(probe, m_recorder->mediaPort());
}

void tst_sdkwrapperlocal::playsRecordFile()
{
    QWidget window;
    window.resize(160, 96);
    window.show();
    zqWrapperProbe probe;
    int result = 1;
    sessionsAtEnd guard;
    void *session = startLocal(probe, json({{"file name", m_first}}), &window, &result);
    guard.handles.push_back(session);
    QVERIFY(session);
    QCOMPARE(result, 0);
    QTRY_VERIFY_WITH_TIMEOUT(playedMs(session) >= kFirstMs, 15000);
    QVERIFY(playedMs(session) < kFirstMs + 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!window.grab().toImage().isNull(), 15000);

    // A jump by JSON: to a time, in the first file of the list.
    QCOMPARE(sdkwrapper_seek(0, session, json({{"time", "2024-02-28 23:59:56"}, {"index", 0}}).constData()), 0);
    QTRY_VERIFY_WITH_TIMEOUT(playedMs(session) >= kFirstMs + 1000 && playedMs(session) < kMidnightMs, 15000);
    QCOMPARE(sdkwrapper_seek(0, session, R"({"time": "2024-02-30 00:00:00"})"), -1);
    QCOMPARE(sdkwrapper_seek(0, session, R"({"time": "2024-02-28 23:59:56", "index": -1})"), -3);
    QCOMPARE(sdkwrapper_seek(0, session, "nonsense"), -3);
    QVERIFY(m_log->text().contains("[:] call <local_playback seek> error:zq_parse_json_error\n"));

    // Eight times faster: four seconds of the file pass in well under four seconds.
    const qint64 before = playedMs(session);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(sdkwrapper_set_play_mode(0, session, R"({"operation type": "8 times faster"})"), 0);
    QTRY_VERIFY_WITH_TIMEOUT(playedMs(session) >= before + 4000, 15000);
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(sdkwrapper_set_play_mode(0, session, R"({"operation type": "normal"})"), 0);
    QCOMPARE(sdkwrapper_set_play_mode(0, session, R"({"operation type": "1 times reverse"})"), -1);
    QCOMPARE(sdkwrapper_set_play_mode(0, session, R"({"operation type": "3 times faster"})"), -1);
    QCOMPARE(sdkwrapper_set_play_mode(0, session, "[1]"), -3);

    // Sessions without a device stop only through the stop of a playback.
    QCOMPARE(sdkwrapper_stop_preview(0, session), -5);
    QVERIFY(base_instance::of(session)->running());
    QCOMPARE(sdkwrapper_stop_remote_playback(0, session), 0);
    QVERIFY(m_log->text().contains("[:] call <local_playback start> result:success\n"));
    QVERIFY(m_log->text().contains("[:] call <local_playback stop> result:success\n"));
    QCOMPARE(sdkwrapper_stop_remote_playback(0, session), -5);
    QVERIFY(!sdkwrapper_start_local_playback(0, nullptr, &result));
    QCOMPARE(result, -1);
}

void tst_sdkwrapperlocal::seekTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("atLeastMs");  // 0: refused
    QTest::newRow("leap day's midnight") << "2024-02-29 00:00:00" << kMidnightMs;
    QTest::newRow("single digits") << "2024-2-29 0:0:2" << kMidnightMs + 2000;
    QTest::newRow("month 13") << "2024-13-01 00:00:00" << qint64(0);
    QTest::newRow("a day the month lacks") << "2023-02-29 00:00:00" << qint64(0);
    QTest::newRow("date alone") << "2024-02-29" << qint64(0);
    QTest::newRow("not a time") << "soon" << qint64(0);
}

void tst_sdkwrapperlocal::seekTimes()
{
    QFETCH(QString, text);
    QFETCH(qint64, atLeastMs);
    zqWrapperProbe probe;
    sessionsAtEnd guard;
    void *session = startLocal(probe, json({{"file name", m_first}}), nullptr);
    guard.handles.push_back(session);
    QVERIFY(session);
    QTRY_VERIFY_WITH_TIMEOUT(playedMs(session) >= kFirstMs, 15000);
    QCOMPARE(sdkwrapper_seek_by_time(0, session, text.toUtf8().constData()), atLeastMs ? 0 : -1);
    if (atLeastMs)
        QTRY_VERIFY_WITH_TIMEOUT(playedMs(session) >= atLeastMs && playedMs(session) < kFirstMs + 10000, 15000);
}

void tst_sdkwrapperlocal::fileNameOrList()
{
    zqWrapperProbe named, listed;
    sessionsAtEnd guard;
    QJsonObject both{{"file name", m_first}, {"file list", QJsonArray{QJsonObject{{"path", m_short}}}}};
    void *a = startLocal(named, json(both), nullptr);
    both.remove("file name");
    void *b = startLocal(listed, json(both), nullptr);
    guard.handles = {a, b};
    QVERIFY(a && b);
    QTRY_VERIFY_WITH_TIMEOUT(playedMs(a) >= kFirstMs, 15000);
    QVERIFY(playedMs(a) < kFirstMs + 10000);
    // The list's one file of a second plays to its end.
    QVERIFY(listed.waitWord("file play end"));
    QVERIFY(playedMs(b) >= kFirstMs + 86400000);
}

void tst_sdkwrapperlocal::startResults_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("entry");
    const QString missing = m_dir.filePath("missing.zqmr");
    QFile text(m_dir.filePath("notes.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a recording") > 0);
    text.close();
    const QString parse = "[:] call <local_playback start> error:zq_parse_json_error\n";
    const QString fail = "[:] call <local_playback start> result:fail\n";
    const QString noList = "[:] call <local_playback start> result:\"file list\" is empty\n";
    QTest::newRow("array") << QByteArray("[]") << -3 << parse;
    QTest::newRow("file list not a list") << json({{"file list", 5}}) << -3 << parse;
    QTest::newRow("file list entry not an object") << json({{"file list", QJsonArray{5}}}) << -3 << parse;
    QTest::newRow("missing file") << json({{"file name", missing}}) << -8
                                  << "[:] call <local_playback start> error:zq_file_not_found\n";
    QTest::newRow("password needed") << json({{"file name", m_locked}}) << -10
                                     << "[:] call <local_playback start> error:zq_need_input_password\n";
    QTest::newRow("wrong password") << json({{"file name", m_locked}, {"password", "guess"}}) << -10
                                    << "[:] call <local_playback start> error:zq_need_input_password\n";
    QFile damaged(m_dir.filePath("damaged.zqmr"));
    QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write(QByteArray("ZQMRFile") + QByteArray(120, '\xff')) > 0);
    damaged.close();
    QTest::newRow("not a recording") << json({{"file name", text.fileName()}}) << -16
                                     << "[:] call <local_playback start> error:zq_unknown_mp4_file\n";
    QTest::newRow("damaged record file") << json({{"file name", damaged.fileName()}}) << -2
                                         << "[:] call <local_playback start> error:zq_unknown_error\n";
    QTest::newRow("no file") << QByteArray("{}") << -1 << noList;
    QTest::newRow("empty file list") << json({{"file list", QJsonArray()}}) << -1 << noList;
    QTest::newRow("path longer than its field") << json({{"file name", "/" + QString(1100, 'p')}}) << -1 << fail;
    QTest::newRow("password longer than its field")
        << json({{"file name", m_locked}, {"password", QString(70, 's')}}) << -1 << fail;
    QTest::newRow("listed path longer than its field")
        << json({{"file list", QJsonArray{QJsonObject{{"path", m_short}}, QJsonObject{{"path", QString(1024, 'p')}}}}})
        << -1 << fail;
    QJsonArray tooMany;
    for (unsigned i = 0; i <= local_playback::kMaxFiles; ++i)
        tooMany.append(QJsonObject{{"path", m_short}});
    QTest::newRow("more files than one start takes") << json({{"file list", tooMany}}) << -1 << fail;
    QTest::newRow("right password") << json({{"file name", m_locked}, {"password", "secret"}}) << 0
                                    << "[:] call <local_playback start> result:success\n";
}

void tst_sdkwrapperlocal::startResults()
{
    QFETCH(QByteArray, request);
    QFETCH(int, result);
    QFETCH(QString, entry);
    zqWrapperProbe probe;
    int written = 1;
    void *session = startLocal(probe, request, nullptr, &written);
    QCOMPARE(written, result);
    QCOMPARE(session != nullptr, result == 0);
    QVERIFY2(m_log->text().contains(entry), qPrintable(m_log->text()));
    if (session)
        QCOMPARE(sdkwrapper_stop_remote_playback(0, session), 0);
}

void tst_sdkwrapperlocal::statusWords()
{
    zqWrapperProbe probe;
    // Waiting for a synchronous playback, its player does not run: only these reports come.
    void *session = startLocal(probe, json({{"file name", m_first}, {"sync play", true}}), nullptr);
    QVERIFY(session);
    for (int code : {1, 36, 38, 43, 99, 11})
        local_playback::playerMessageCallback(code, base_instance::of(session), 0, 0);
    QCOMPARE(probe.words(), (std::vector<std::string>{"net file not enough", "decode failed", "need password",
                                                       "file play next", "unknown error", "file play end"}));
    // Never taken by a synchronous playback, it is its caller's to stop and free.
    QCOMPARE(sdkwrapper_stop_remote_playback(0, session), 0);
    QVERIFY(!base_instance::of(session));
}

void tst_sdkwrapperlocal::membersInStep_data()
{
    QTest::addColumn<bool>("remote");
    QTest::newRow("remote playbacks") << true;
    QTest::newRow("local playbacks") << false;
}

void tst_sdkwrapperlocal::membersInStep()
{
    QFETCH(bool, remote);
    QWidget left, right;
    for (QWidget *w : {&left, &right}) {
        w->resize(96, 64);
        w->show();
    }
    zqWrapperProbe a, b, syncProbe;
    sessionsAtEnd guard;
    // The local files start three seconds apart: played alone they would stay that far apart.
    void *first = remote ? startRemote(a, 0, true, &left) : startLocal(a, json({{"file name", m_first}, {"sync play", true}}), &left);
    void *second = remote ? startRemote(b, 1, true, &right) : startLocal(b, json({{"file name", m_later}, {"sync play", true}}), &right);
    guard.handles = {first, second};
    QVERIFY(first && second);
    void *sync = startSync(syncProbe, {first, second});
    guard.handles.push_back(sync);
    QVERIFY(sync);
    QVERIFY(m_log->text().contains("[:] call <sync_playback start> result:success\n"));
    const auto inStep = [&](qint64 fromMs) {
        const qint64 x = playedMs(first), y = playedMs(second);
        return x >= fromMs && y >= fromMs && qAbs(x - y) <= 1000;
    };
    const qint64 beginMs = remote ? utcMs(yesterdayAt("10:00:00")) : kFirstMs + 3000;
    QTRY_VERIFY_WITH_TIMEOUT(inStep(beginMs), 20000);

    // A jump of the whole: every member goes.
    const QByteArray jump = remote ? json({{"curDateTime", yesterdayAt("10:20:00")}}) : QByteArray("2024-02-29 00:00:02");
    const qint64 jumpMs = remote ? beginMs + 20 * 60000 : kMidnightMs + 2000;
    QCOMPARE(sdkwrapper_seek_by_time(0, sync, jump.constData()), 0);
    QTRY_VERIFY_WITH_TIMEOUT(inStep(jumpMs), 20000);
    QCOMPARE(sdkwrapper_seek(0, sync, json({{"time", QString(jump)}}).constData()), 0);
    QCOMPARE(sdkwrapper_seek(0, sync, "[]"), -3);
    QVERIFY(m_log->text().contains("[:] call <sync_remote_playback seek> error:zq_parse_json_error\n"));

    QCOMPARE(sdkwrapper_set_play_mode(0, sync, R"({"operation type": "2 times faster"})"), 0);
    QCOMPARE(sdkwrapper_set_play_mode(0, sync, R"({"operation type": "1 times reverse"})"), -1);
    QCOMPARE(sdkwrapper_set_play_mode(0, sync, "{"), -3);
    sync_playback::syncMessageCallback(11, base_instance::of(sync), 0, 0);
    QCOMPARE(syncProbe.report("file play end").value("channel").toDouble(), 4294967295.0);

    // Its members belong to it: a stop of theirs is refused, and its stop frees them.
    if (!remote)
        QCOMPARE(sdkwrapper_stop_remote_playback(0, first), -5);
    QCOMPARE(sdkwrapper_stop_remote_playback(0, sync), 0);
    QVERIFY(!base_instance::of(first) && !base_instance::of(second));
    QVERIFY(m_log->text().contains("[:] call <sync_playback stop> result:success\n"));
}

void tst_sdkwrapperlocal::failedSyncStart_data()
{
    QTest::addColumn<QString>("fault");
    for (const char *fault : {"a null member", "the same member twice", "a member not started for it",
                              "a member its device's logout freed", "a member another one holds", "too many members",
                              "no members"})
        QTest::newRow(fault) << fault;
}

void tst_sdkwrapperlocal::failedSyncStart()
{
    QFETCH(QString, fault);
    QWidget window;
    zqWrapperProbe probe, otherProbe, syncProbe, holderProbe, deviceProbe;
    sessionsAtEnd guard;
    void *member = startRemote(probe, 0, true, &window);
    guard.handles.push_back(member);
    QVERIFY(member);
    std::vector<void *> members{member};
    void *other = nullptr, *holder = nullptr, *device = nullptr;
    if (fault == "a null member") {
        members.push_back(nullptr);
    } else if (fault == "the same member twice") {
        members.push_back(member);
    } else if (fault == "a member not started for it") {
        other = startRemote(otherProbe, 1, false, &window);
        members.push_back(other);
    } else if (fault == "a member its device's logout freed") {
        device = login(deviceProbe);
        QVERIFY(device);
        other = startRemote(otherProbe, 1, true, &window, device);
        QCOMPARE(sdkwrapper_device_logout(0, device), 0);
        // Not yet taken, it went with its device: the handle names no session now.
        QVERIFY(!base_instance::of(other));
        members.push_back(other);
    } else if (fault == "a member another one holds") {
        other = startRemote(otherProbe, 1, true, &window);
        holder = startSync(holderProbe, {other});
        QVERIFY(holder);
        members.push_back(other);
    } else if (fault == "too many members") {
        members.assign(sync_playback::kMaxMembers + 1, member);
    } else {
        members.clear();
    }
    guard.handles.push_back(other);
    guard.handles.push_back(holder);
    QVERIFY(!startSync(syncProbe, members));
    QVERIFY(m_log->text().contains("[:] call <sync_playback start> result:fail\n"));
    if (fault == "no members") {
        QVERIFY(base_instance::of(member)->in_sync());
        return;
    }
    // The caller gets its members back as ordinary sessions, which its stop frees.
    QVERIFY(base_instance::of(member));
    QVERIFY(!base_instance::of(member)->in_sync());
    QCOMPARE(sdkwrapper_stop_remote_playback(0, member), 0);
    QVERIFY(!base_instance::of(member));
    if (holder) {
        // What another synchronous playback holds stays its own.
        QVERIFY(base_instance::of(other)->in_sync());
        QCOMPARE(sdkwrapper_stop_remote_playback(0, holder), 0);
        QVERIFY(!base_instance::of(other));
    } else if (other && !device) {
        QCOMPARE(sdkwrapper_stop_remote_playback(0, other), 0);
        QVERIFY(!base_instance::of(other));
    }
    if (device)
        QCOMPARE(sdkwrapper_destroy_device(0, device), 0);
}

void tst_sdkwrapperlocal::membersOutliveTheirDevice()
{
    zqWrapperProbe deviceProbe, a, b, syncProbe;
    void *device = login(deviceProbe);
    QVERIFY(device);
    QWidget window;
    sessionsAtEnd guard;
    void *first = startRemote(a, 0, true, &window, device);
    void *second = startRemote(b, 1, true, &window, device);
    guard.handles = {first, second};
    void *sync = startSync(syncProbe, {first, second});
    guard.handles.push_back(sync);
    QVERIFY(sync);
    QVERIFY(a.waitWord("open stream success") && b.waitWord("open stream success"));
    // Stopped through its device a member is only marked; a logout lets the other go; neither is freed there.
    QCOMPARE(sdkwrapper_stop_remote_playback(0, first), 0);
    QVERIFY(base_instance::of(first) && !base_instance::of(first)->running());
    QCOMPARE(sdkwrapper_device_logout(0, device), 0);
    QCOMPARE(m_log->count("call <logout_clear_instance> name:remote_playback\n"), 1);
    QVERIFY(base_instance::of(second) && !base_instance::of(second)->device());
    // The device goes before the synchronous playback, which then touches it no more.
    QCOMPARE(sdkwrapper_destroy_device(0, device), 0);
    QCOMPARE(sdkwrapper_seek_by_time(0, sync, json({{"curDateTime", yesterdayAt("10:05:00")}}).constData()), -1);
    QCOMPARE(sdkwrapper_stop_remote_playback(0, sync), 0);
    QVERIFY(!base_instance::of(first) && !base_instance::of(second));
}

void tst_sdkwrapperlocal::removedMembers()
{
    zqWrapperProbe a, b, syncProbe;
    QWidget window;
    sessionsAtEnd guard;
    void *first = startRemote(a, 2, true, &window);
    void *second = startRemote(b, 3, true, &window);
    guard.handles = {first, second};
    void *sync = startSync(syncProbe, {first, second});
    guard.handles.push_back(sync);
    QVERIFY(sync);
    base_instance *s = base_instance::of(sync);
    // The removed member plays on alone, still the synchronous playback's to free.
    QCOMPARE(s->remove_sync_member(base_instance::of(first)), 0);
    QVERIFY(s->running());
    QCOMPARE(s->remove_sync_member(base_instance::of(first)), -1);
    QCOMPARE(s->remove_sync_member(nullptr), -1);
    QCOMPARE(sdkwrapper_stop_remote_playback(0, first), 0);
    QVERIFY(base_instance::of(first));
    // Without its last member it stops, and its stopped members are freed.
    QCOMPARE(s->remove_sync_member(base_instance::of(second)), 0);
    QVERIFY(!s->running());
    QVERIFY(!base_instance::of(first) && !base_instance::of(second));
    QCOMPARE(sdkwrapper_stop_remote_playback(0, sync), 0);
    QCOMPARE(m_log->count("[:] call <sync_playback stop> result:success\n"), 1);
}

void tst_sdkwrapperlocal::conversion_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("MP4") << "converted.mp4";
    QTest::newRow("AVI") << "converted.avi";
    QTest::newRow("ZQMRFile") << "converted.zqmr";
}

void tst_sdkwrapperlocal::conversion()
{
    QFETCH(QString, target);
    const QString path = m_dir.filePath(target);
    progressProbe probe;
    void *session = sdkwrapper_start_convert_file_type(
        0, json({{"source file", m_first}, {"target file", path}}).constData(), progressProbe::report, &probe);
    QVERIFY(session);
    QVERIFY(probe.finished());
    const std::vector<int> progress = probe.progress.items();
    QCOMPARE(progress.back(), 100);
    QVERIFY(std::is_sorted(progress.begin(), progress.end()));
    QVERIFY(progress.front() >= 0);
    // The player operations do not reach a conversion.
    QCOMPARE(sdkwrapper_open_sound(0, session), -1);
    QCOMPARE(sdkwrapper_stop_remote_playback(0, session), 0);
    QVERIFY(m_log->text().contains("[:] call <convert_file_type start> result:success\n"));
    QVERIFY(m_log->text().contains("[:] call <convert_file_type stop> result:success\n"));

    zqWrapperProbe player;
    void *played = startLocal(player, json({{"file name", path}}), nullptr);
    QVERIFY(played);
    QTRY_VERIFY_WITH_TIMEOUT(playedMs(played) >= kFirstMs, 15000);
    QVERIFY(playedMs(played) < kFirstMs + 10000);
    QCOMPARE(sdkwrapper_stop_remote_playback(0, played), 0);
}

void tst_sdkwrapperlocal::conversionRefusals_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("entry");
    const QString fail = "[:] call <convert_file_type start> result:fail\n";
    QTest::newRow("array") << QByteArray("[]") << "[:] call <convert_file_type start> error:zq_parse_json_error\n";
    QTest::newRow("source missing")
        << json({{"source file", m_dir.filePath("missing.zqmr")}, {"target file", m_dir.filePath("x.mp4")}}) << fail;
    QTest::newRow("target is the source") << json({{"source file", m_short}, {"target file", m_short}}) << fail;
    QTest::newRow("no target") << json({{"source file", m_short}}) << fail;
}

void tst_sdkwrapperlocal::conversionRefusals()
{
    QFETCH(QByteArray, request);
    QFETCH(QString, entry);
    const qint64 size = QFileInfo(m_short).size();
    progressProbe probe;
    QVERIFY(!sdkwrapper_start_convert_file_type(0, request.constData(), progressProbe::report, &probe));
    QVERIFY2(m_log->text().contains(entry), qPrintable(m_log->text()));
    QCOMPARE(QFileInfo(m_short).size(), size);
    QCOMPARE(probe.progress.size(), size_t(0));
}

void tst_sdkwrapperlocal::conversionStopped_data()
{
    QTest::addColumn<bool>("inside");
    QTest::newRow("from its callback") << true;
    QTest::newRow("from the caller") << false;
}

void tst_sdkwrapperlocal::conversionStopped()
{
    QFETCH(bool, inside);
    const QString path = m_dir.filePath(inside ? "stopped-inside.mp4" : "stopped-outside.mp4");
    progressProbe probe;
    probe.stopInside = inside;
    void *session = sdkwrapper_start_convert_file_type(
        0, json({{"source file", m_first}, {"target file", path}}).constData(), progressProbe::report, &probe);
    QVERIFY(session);
    probe.session = session;
    QVERIFY(probe.progress.waitForCount(1));
    if (inside) {
        // The conversion removes what it wrote once it sees the stop.
        QTRY_VERIFY_WITH_TIMEOUT(probe.stopResult.load() == 0 && !QFile::exists(path), 15000);
    } else {
        QCOMPARE(sdkwrapper_stop_remote_playback(0, session), 0);
    }
    const size_t reported = probe.progress.size();
    QVERIFY(!base_instance::of(session));
    QVERIFY(m_log->text().contains("[:] call <convert_file_type stop> result:success\n"));
    // Another conversion to its end: no report of the stopped one came meanwhile.
    progressProbe later;
    void *next = sdkwrapper_start_convert_file_type(
        0, json({{"source file", m_short}, {"target file", path + ".later.mp4"}}).constData(), progressProbe::report,
        &later);
    QVERIFY(next && later.finished());
    QCOMPARE(probe.progress.size(), reported);
    QCOMPARE(sdkwrapper_stop_remote_playback(0, next), 0);
}

ZQ_TEST_MAIN(tst_sdkwrapperlocal)
#include "tst_sdkwrapperlocal.moc"
