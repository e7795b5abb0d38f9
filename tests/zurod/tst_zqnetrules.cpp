// The rules callers of the network library rely on, under load: no callback before a start returns or
// after a stop returns, calls made from inside callbacks, and inputs copied before a call returns.

#include "zqnettestkit.h"
#include "zqnetproto.h"
#include "zqtesthome.h"

#include <QtTest>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <ctime>
#include <random>

namespace {

// A device whose name lookup never ends, next to zqDeadPeer's kinds.
constexpr int kLookupHangs = -1;

// Counts the callbacks of one session and those that came after its stop returned.
struct watch
{
    std::atomic<bool> stopped{false};
    std::atomic<int> calls{0};
    std::atomic<int> late{0};
    std::atomic<ZQNET_HANDLE> handle{0};
    void on()
    {
        ++calls;
        if (stopped)
            ++late;
    }
};

int frameCallback(const unsigned char *, unsigned, void *user, void *)
{
    static_cast<watch *>(user)->on();
    return 1;
}

int statusCallback(int, void *user)
{
    static_cast<watch *>(user)->on();
    return 0;
}

ZQNET_TIME at(const std::string &day, int hour, int minute, int second)
{
    ZQNET_TIME t{};
    unsigned y, mo, d;
    std::sscanf(day.c_str(), "%u-%u-%u", &y, &mo, &d);
    t.year = uint16_t(y);
    t.month = uint8_t(mo);
    t.day = uint8_t(d);
    t.hour = uint8_t(hour);
    t.minute = uint8_t(minute);
    t.second = uint8_t(second);
    return t;
}

}  // namespace

class tst_zqnetrules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void noCallbackBeforeStartReturns();
    void noStreamCallbackAfterStop();
    void noSearchOrDownloadCallbackAfterStop();
    void noConnectionCallbackAfterStop();
    void noAnswerAfterStop();
    void stopFromInsideOwnCallback();
    void callsFromInsideCallbacks();
    void inputsAreCopied();
    void concurrentStartsAndStops();
    void stopReturnsPromptly_data();
    void stopReturnsPromptly();

private:
    // Drops the device's connections and waits until the shared connection is logged in again.
    void dropAndWait();

    zqdevsim m_sim;
    zqdevsimdevice *m_device = nullptr;
    QTemporaryDir m_dir;
    std::unique_ptr<zqTestConnection> m_conn;
};

void tst_zqnetrules::initTestCase()
{
    QVERIFY(m_dir.isValid());
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    zqdevsimdeviceconfig d = zqTestDevice("recorder", 8);
    // Live frames as fast as they are taken: callbacks come as thick as they can.
    d.livePacing = false;
    QCOMPARE(m_sim.addDevice(d, &error), 0);
    m_device = m_sim.device(0);
    ZQNetInit();
    m_conn = std::make_unique<zqTestConnection>();
    m_conn->start("127.0.0.1", m_device->mediaPort(), "admin", "admin123");
    QVERIFY(m_conn->waitStatus(101));
}

void tst_zqnetrules::dropAndWait()
{
    m_conn->statuses.clear();
    m_device->dropConnections();
    QVERIFY(m_conn->waitStatus(2));
    QVERIFY(m_conn->waitStatus(101, 20000));
}

void tst_zqnetrules::cleanupTestCase()
{
    m_conn.reset();
    ZQNetRelease();
    m_sim.stop();
}

void tst_zqnetrules::noCallbackBeforeStartReturns()
{
    std::vector<std::unique_ptr<zqTestConnection>> connections;
    for (int i = 0; i < 12; ++i) {
        connections.push_back(std::make_unique<zqTestConnection>());
        QVERIFY(connections.back()->start("127.0.0.1", m_device->mediaPort(), "admin", "admin123") != 0);
    }
    for (auto &c : connections) {
        QVERIFY(c->waitStatus(101));
        QCOMPARE(c->earlyCallbacks.load(), 0);
    }
    // Refusals come as fast as a device can answer; they too wait for the start to return.
    for (int i = 0; i < 12; ++i) {
        m_device->refuseLogins(zqnp::LoginIpFilter, 1);
        zqTestConnection c;
        c.start("127.0.0.1", m_device->mediaPort(), "admin", "admin123");
        QVERIFY(c.waitStatus(zqnp::LoginIpFilter));
        QCOMPARE(c.earlyCallbacks.load(), 0);
    }
}

void tst_zqnetrules::noStreamCallbackAfterStop()
{
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        watch w;
        ZQNET_PREVIEW_REQUEST r{};
        r.channel = uint32_t(round % 8);
        r.streamCode = uint8_t(round % 2);
        r.frameCallback = frameCallback;
        r.statusCallback = statusCallback;
        r.userValue = &w;
        ZQNET_HANDLE stream = ZQNetStartPreviewV1(m_conn->handle, &r);
        QVERIFY(stream != 0);
        // Stops at a random moment: before the stream opened, or while frames pour in.
        const int target = int(random() % 50);
        QVERIFY(zqWaitUntil([&] { return w.calls >= target; }));
        ZQNetStopPreview(m_conn->handle, &stream);
        w.stopped = true;
        QTest::qWait(10);
        QCOMPARE(w.late.load(), 0);
    }
    for (int round = 0; round < 10; ++round) {
        watch w;
        ZQNET_RECORD_PLAY_REQUEST r{};
        r.channel = uint32_t(round % 8);
        r.beginTime = at(zqYesterday(), 10, 0, 0);
        r.endTime = at(zqYesterday(), 11, 0, 0);
        r.frameCallback = frameCallback;
        r.statusCallback = statusCallback;
        r.userValue = &w;
        ZQNET_HANDLE stream = ZQNetStartRecordPlayV2(m_conn->handle, &r);
        QVERIFY(stream != 0);
        QVERIFY(zqWaitUntil([&] { return w.calls >= round * 20; }));
        ZQNetStopRecordPlay(&stream);
        w.stopped = true;
        QTest::qWait(10);
        QCOMPARE(w.late.load(), 0);
    }
}

void tst_zqnetrules::noSearchOrDownloadCallbackAfterStop()
{
    for (int round = 0; round < 8; ++round) {
        watch w;
        ZQNET_QUERY_DAY_REQUEST q{};
        q.beginTime = at(zqYesterday(), 0, 0, 0);
        q.endTime = at(zqYesterday(), 23, 59, 59);
        q.recordFormat = 5;
        q.count = 1;  // one batch a record: many callbacks
        q.resultCallback = [](const void *, int, void *user) {
            static_cast<watch *>(user)->on();
            return 0;
        };
        q.userValue = &w;
        ZQNET_HANDLE query = ZQNetAsyncQueryRecordFileByDayV1(m_conn->handle, &q);
        QVERIFY(query != 0);
        QVERIFY(zqWaitUntil([&] { return w.calls >= round * 30; }));
        ZQNetAsyncQueryRecordFileStopV1(m_conn->handle, query);
        w.stopped = true;
        QTest::qWait(10);
        QCOMPARE(w.late.load(), 0);
    }
    for (int round = 0; round < 8; ++round) {
        watch w;
        ZQNET_DOWNLOAD_TIME_REQUEST d{};
        d.beginTime = at(zqYesterday(), 6, 0, 0);
        d.endTime = at(zqYesterday(), 7, 0, 0);
        d.statusCallback = [](int, unsigned, void *, void *user) {
            static_cast<watch *>(user)->on();
            return 0;
        };
        d.dataCallback = [](const unsigned char *, unsigned, void *user, void *) {
            static_cast<watch *>(user)->on();
            return 1;
        };
        d.userValue = &w;
        ZQNET_HANDLE download = ZQNetStartDownloadByTime(m_conn->handle, &d);
        QVERIFY(download != 0);
        QVERIFY(zqWaitUntil([&] { return w.calls >= round * 5; }));
        ZQNetStopDownloadFile(&download);
        w.stopped = true;
        QTest::qWait(10);
        QCOMPARE(w.late.load(), 0);
    }
    // Talk: the device echoes what a second thread keeps sending while the talk stops.
    for (int round = 0; round < 8; ++round) {
        watch w;
        ZQNET_TALK_REQUEST t{};
        t.audioCallback = frameCallback;
        t.statusCallback = statusCallback;
        t.userValue = &w;
        ZQNET_HANDLE talk = ZQNetStartDualtalk(m_conn->handle, &t);
        QVERIFY(talk != 0);
        w.handle = talk;
        std::atomic<bool> sending{true};
        std::thread sender([&] {
            while (sending)
                ZQNetSendDualtalkData(w.handle, "pcm", 3);
        });
        QVERIFY(zqWaitUntil([&] { return w.calls >= 20; }));
        ZQNetStopDualtalk(&talk);
        w.stopped = true;
        QTest::qWait(10);
        sending = false;
        sender.join();
        QCOMPARE(w.late.load(), 0);
    }
}

void tst_zqnetrules::noConnectionCallbackAfterStop()
{
    for (int round = 0; round < 5; ++round) {
        struct counted : zqTestConnection
        {
            watch w;
        };
        auto c = std::make_unique<counted>();
        c->onStatus = [&c](int) { c->w.on(); };
        c->start("127.0.0.1", m_device->mediaPort(), "admin", "admin123");
        QVERIFY(c->waitStatus(101));
        // Messages keep coming from another thread while the connection stops.
        std::atomic<bool> flooding{true};
        std::thread flood([&] {
            while (flooding)
                m_device->injectMessage(5000, {1, 2, 3}, false);
        });
        QVERIFY(c->messages.waitForCount(size_t(round * 10)));
        const size_t before = c->messages.size();
        c->stop();
        const size_t after = c->messages.size();
        QTest::qWait(20);
        flooding = false;
        flood.join();
        QCOMPARE(c->messages.size(), after);
        QVERIFY(after >= before);
        c->w.stopped = true;
        dropAndWait();
        QCOMPARE(c->w.late.load(), 0);
    }
}

void tst_zqnetrules::noAnswerAfterStop()
{
    struct asked
    {
        watch w;
        ZQNET_PARAM_JSON_REQUEST request{};
    };
    m_device->setSlowMs(5);
    std::vector<std::unique_ptr<asked>> queries;
    const std::string data = "{\"cmd\":\"x\"}";
    for (int i = 0; i < 40; ++i) {
        queries.push_back(std::make_unique<asked>());
        asked &a = *queries.back();
        a.request.message = 429;
        a.request.data = data.c_str();
        a.request.length = int(data.size());
        a.request.userValue = &a.w;
        a.request.answerCallback = [](const char *, int, void *user) {
            static_cast<watch *>(user)->on();
            return 0;
        };
        QCOMPARE(ZQNetAsyncStartQueryParamJson(m_conn->handle, &a.request), 1);
    }
    // Half are stopped at once; the rest are answered.
    for (int i = 0; i < 40; i += 2) {
        ZQNetAsyncStopQueryParamJson(m_conn->handle, &queries[size_t(i)]->request);
        queries[size_t(i)]->w.stopped = true;
    }
    QVERIFY(zqWaitUntil([&] {
        for (int i = 1; i < 40; i += 2)
            if (queries[size_t(i)]->w.calls == 0)
                return false;
        return true;
    }));
    m_device->setSlowMs(0);
    // Stopping the answered ones too waits for any callback still on its way out.
    for (int i = 1; i < 40; i += 2)
        ZQNetAsyncStopQueryParamJson(m_conn->handle, &queries[size_t(i)]->request);
    for (int i = 0; i < 40; i += 2)
        QCOMPARE(queries[size_t(i)]->w.late.load(), 0);
}

void tst_zqnetrules::stopFromInsideOwnCallback()
{
    // A preview that stops itself from its frame callback.
    struct selfStop
    {
        std::atomic<ZQNET_HANDLE> handle{0};
        std::atomic<ZQNET_HANDLE> connection{0};
        std::atomic<int> frames{0};
        std::atomic<bool> returned{false};
        std::atomic<bool> afterStop{false};
    } s;
    ZQNET_PREVIEW_REQUEST r{};
    r.userValue = &s;
    r.frameCallback = [](const unsigned char *, unsigned, void *user, void *) {
        auto *self = static_cast<selfStop *>(user);
        if (self->returned)
            self->afterStop = true;
        if (++self->frames == 3) {
            ZQNET_HANDLE h = self->handle.exchange(0);
            ZQNetStopPreview(self->connection, &h);
            self->returned = true;
        }
        return 1;
    };
    s.connection = m_conn->handle.load();
    ZQNET_HANDLE stream = ZQNetStartPreviewV1(m_conn->handle, &r);
    s.handle = stream;
    QVERIFY(zqWaitUntil([&] { return s.returned.load(); }));
    QTest::qWait(100);
    QCOMPARE(s.frames.load(), 3);
    QVERIFY(!s.afterStop);

    // A connection that stops itself from one of its callbacks.
    auto c = std::make_unique<zqTestConnection>();
    std::atomic<bool> stopped{false};
    c->start("127.0.0.1", m_device->mediaPort(), "admin", "admin123");
    QVERIFY(c->waitStatus(101));
    c->onStatus = nullptr;
    zqTestConnection *raw = c.get();
    // The answer callback stops the connection.
    static zqTestConnection *s_closing = nullptr;
    static std::atomic<bool> *s_stopped = nullptr;
    s_closing = raw;
    s_stopped = &stopped;
    ZQNET_TEMP_PARAM_REQUEST t{};
    t.message = 900;
    t.answerCallback = [](const char *, int, void *) {
        ZQNET_HANDLE h = s_closing->handle.exchange(0);
        ZQNetConnectionStop(&h);
        *s_stopped = true;
        return 0;
    };
    QCOMPARE(ZQNetQueryTemporaryParam(raw->handle, &t), 1);
    QVERIFY(zqWaitUntil([&] { return stopped.load(); }));
    const size_t statuses = raw->statuses.size();
    dropAndWait();
    QCOMPARE(raw->statuses.size(), statuses);
}

void tst_zqnetrules::callsFromInsideCallbacks()
{
    // The connection's own success status asks the device from inside the callback: the blocking query
    // still answers before it returns, and a stream started there runs.
    struct inside
    {
        std::atomic<ZQNET_HANDLE> handle{0};
        std::atomic<int> infoOk{-1};
        std::atomic<int> queryOk{-1};
        std::atomic<int> ptz{-1};
        std::string answer;
        std::atomic<ZQNET_HANDLE> stream{0};
        std::atomic<int> frames{0};
    } in;
    zqTestConnection c;
    static inside *s_in = nullptr;
    s_in = &in;
    c.onStatus = [&c](int code) {
        if (code != 101 || s_in->stream)
            return;
        // The handle is stored by the time a callback can come.
        const ZQNET_HANDLE h = c.handle;
        std::vector<uint8_t> info(ZQNET_DEVICE_INFO_SIZE);
        s_in->infoOk = ZQNetGetDevInfo(h, info.data(), int(info.size()));
        ZQNET_PARAM_JSON_REQUEST r{};
        r.message = 429;
        r.data = "{}";
        r.length = 2;
        r.userValue = s_in;
        r.answerCallback = [](const char *data, int length, void *user) {
            static_cast<inside *>(user)->answer.assign(data, size_t(length));
            return 0;
        };
        s_in->queryOk = ZQNetQueryParamJson(h, &r);
        ZQNET_PTZ_REQUEST p{};
        s_in->ptz = ZQNetPTZControl(h, 1, &p);
        ZQNET_PREVIEW_REQUEST pr{};
        pr.userValue = s_in;
        pr.frameCallback = [](const unsigned char *, unsigned, void *user, void *) {
            ++static_cast<inside *>(user)->frames;
            return 1;
        };
        s_in->stream = ZQNetStartPreviewV1(h, &pr);
    };
    c.start("127.0.0.1", m_device->mediaPort(), "admin", "admin123");
    QVERIFY(zqWaitUntil([&] { return in.frames >= 10; }));
    QCOMPARE(in.infoOk.load(), 1);
    QCOMPARE(in.queryOk.load(), 1);
    QVERIFY(in.answer.find("success") != std::string::npos);
    QCOMPARE(in.ptz.load(), 1);
    ZQNET_HANDLE stream = in.stream;
    ZQNetStopPreview(c.handle, &stream);

    // A playback callback that answers "full" and asks for more data before it returns does not hold.
    struct release
    {
        std::atomic<ZQNET_HANDLE> stream{0};
        std::atomic<int> offered{0};
    } rel;
    ZQNET_RECORD_PLAY_REQUEST r{};
    r.beginTime = at(zqYesterday(), 9, 0, 0);
    r.endTime = at(zqYesterday(), 9, 0, 10);
    r.userValue = &rel;
    r.frameCallback = [](const unsigned char *, unsigned, void *user, void *) {
        auto *self = static_cast<release *>(user);
        if (++self->offered % 2)
            return 1;
        while (!self->stream)
            std::this_thread::yield();
        ZQNetReqRecordData(self->stream, 0, 0, 0);
        return 0;
    };
    ZQNET_HANDLE play = ZQNetStartRecordPlayV2(m_conn->handle, &r);
    QVERIFY(play != 0);
    rel.stream = play;
    // 50 frames, every second one offered twice.
    QVERIFY(zqWaitUntil([&] { return rel.offered >= 75; }));
    ZQNetStopRecordPlay(&play);

    // A search that stops itself from its first batch.
    struct searchSelf
    {
        std::atomic<ZQNET_HANDLE> connection{0};
        std::atomic<ZQNET_HANDLE> query{0};
        std::atomic<int> batches{0};
    } ss;
    ss.connection = m_conn->handle.load();
    ZQNET_QUERY_DAY_REQUEST q{};
    q.beginTime = at(zqYesterday(), 0, 0, 0);
    q.endTime = at(zqYesterday(), 23, 59, 59);
    q.recordFormat = 3;
    q.count = 10;
    q.userValue = &ss;
    q.resultCallback = [](const void *, int, void *user) {
        auto *self = static_cast<searchSelf *>(user);
        ++self->batches;
        while (!self->query)
            std::this_thread::yield();
        ZQNetAsyncQueryRecordFileStopV1(self->connection, self->query);
        return 0;
    };
    ss.query = ZQNetAsyncQueryRecordFileByDayV1(m_conn->handle, &q);
    QVERIFY(ss.query != 0);
    QVERIFY(zqWaitUntil([&] { return ss.batches >= 1; }));
    QTest::qWait(100);
    QCOMPARE(ss.batches.load(), 1);
}

void tst_zqnetrules::inputsAreCopied()
{
    // Every text handed in lives in a buffer that is scribbled over as soon as the call returns.
    auto scribble = [](std::vector<char> &buffer) { std::fill(buffer.begin(), buffer.end(), '#'); };
    auto text = [](const std::string &s) { return std::vector<char>(s.c_str(), s.c_str() + s.size() + 1); };

    zqTestConnection c;
    std::vector<char> address = text("127.0.0.1"), user = text("admin"), password = text("admin123");
    ZQNET_CONNECT_REQUEST cr{};
    cr.address = address.data();
    cr.port = m_device->mediaPort();
    cr.user = user.data();
    cr.password = password.data();
    cr.userValue = &c;
    cr.statusCallback = zqTestConnection::statusCallback;
    cr.messageCallback = zqTestConnection::messageCallback;
    cr.autoReconnect = 1;
    cr.keepAlive = 1;
    c.handle = ZQNetConnectionStartV1(&cr);
    scribble(address);
    scribble(user);
    scribble(password);
    std::memset(&cr, 0xAB, sizeof cr);
    QVERIFY(c.waitStatus(101));

    const QString path = m_dir.filePath("copied.rec");
    std::vector<char> file = text(path.toStdString());
    struct done
    {
        std::atomic<int> code{0};
    } d;
    ZQNET_DOWNLOAD_TIME_REQUEST dr{};
    dr.beginTime = at(zqYesterday(), 9, 0, 0);
    dr.endTime = at(zqYesterday(), 9, 0, 2);
    std::strcpy(dr.fileName, file.data());
    dr.statusCallback = [](int code, unsigned, void *, void *user) {
        if (code == 291)
            static_cast<done *>(user)->code = code;
        return 0;
    };
    dr.userValue = &d;
    std::vector<char> request = text("{\"channel\":0}");
    dr.requestText = request.data();
    ZQNET_HANDLE download = ZQNetStartDownloadByTime(c.handle, &dr);
    std::memset(&dr, 0, sizeof dr);
    scribble(request);
    QVERIFY(zqWaitUntil([&] { return d.code == 291; }));
    ZQNetStopDownloadFile(&download);
    QVERIFY(QFile::exists(path));

    // The firmware file is read after the start returned, from the copied name.
    const QString firmware = m_dir.filePath("fw.bin");
    QFile f(firmware);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("ZQFW0123456789");
    f.close();
    std::vector<char> fwName = text(firmware.toStdString());
    struct upgraded
    {
        std::atomic<int> code{0};
    } u;
    ZQNET_UPGRADE_REQUEST ur{};
    ur.fileName = fwName.data();
    ur.fileType = 3;
    ur.userValue = &u;
    ur.statusCallback = [](int code, intptr_t, void *user) {
        static_cast<upgraded *>(user)->code = code;
        return 0;
    };
    ZQNET_HANDLE upgrade = ZQNetStartRemoteUpgradeEx(c.handle, &ur);
    scribble(fwName);
    QVERIFY(zqWaitUntil([&] { return u.code == 391; }));
    ZQNetStopRemoteUpgrade(&upgrade);

    // The address and the request of an HTTP client.
    std::vector<char> url = text("http://127.0.0.1:" + std::to_string(m_device->httpPort()) + "/API/Login/Range");
    std::vector<char> body = text("{\"version\":\"1.0\",\"data\":{}}");
    struct answered
    {
        std::atomic<int> state{-2};
        std::string data;
    } a;
    ZQNET_HTTP_CLIENT_REQUEST hr{};
    hr.url = url.data();
    hr.postData = body.data();
    hr.method = 1;
    hr.userValue = &a;
    hr.answerCallback = [](const ZQNET_HTTP_ANSWER *answer, int, int length, int state) {
        auto *self = static_cast<answered *>(answer->userValue);
        self->data.append(answer->data, size_t(length));
        self->state = state;
        return 0;
    };
    ZQNET_HANDLE client = ZQNetStartHttpClient(&hr);
    scribble(url);
    scribble(body);
    QVERIFY(zqWaitUntil([&] { return a.state == 1; }));
    ZQNetStopHttpClient(&client);
    QVERIFY(a.data.find("success") != std::string::npos);
}

void tst_zqnetrules::concurrentStartsAndStops()
{
    // Several threads start and stop streams on shared connections while the device drops them now and then.
    std::vector<std::unique_ptr<zqTestConnection>> connections;
    for (int i = 0; i < 3; ++i) {
        connections.push_back(std::make_unique<zqTestConnection>());
        connections.back()->start("127.0.0.1", m_device->mediaPort(), "admin", "admin123");
        QVERIFY(connections.back()->waitStatus(101));
    }
    std::atomic<int> late{0};
    std::atomic<int> started{0};
    std::vector<std::thread> workers;
    // At least 2.5 s and 20 streams: a loaded machine gets more time rather than a failure.
    constexpr int kStreams = 20;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    const auto deadline = until + std::chrono::seconds(60);
    auto running = [&] {
        const auto now = std::chrono::steady_clock::now();
        return now < until || (started < kStreams && now < deadline);
    };
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&, t] {
            std::mt19937 random(unsigned(t + 1));
            while (running()) {
                zqTestConnection &c = *connections[random() % connections.size()];
                watch w;
                ZQNET_PREVIEW_REQUEST r{};
                r.channel = uint32_t(random() % 8);
                r.autoConnect = random() % 2;
                r.frameCallback = frameCallback;
                r.statusCallback = statusCallback;
                r.userValue = &w;
                ZQNET_HANDLE stream = ZQNetStartPreviewV1(c.handle, &r);
                if (stream)
                    ++started;
                std::this_thread::sleep_for(std::chrono::milliseconds(random() % 30));
                ZQNetStopPreview(c.handle, &stream);
                w.stopped = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                late += w.late;
            }
        });
    }
    workers.emplace_back([&] {
        while (running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            ZQNetResetConnection(connections[0]->handle);
        }
    });
    for (std::thread &w : workers)
        w.join();
    QCOMPARE(late.load(), 0);
    QVERIFY(started >= kStreams);
}

void tst_zqnetrules::stopReturnsPromptly_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("peer");  // how the device is gone: lookup hangs, or one of zqDeadPeer::Kind
    for (const char *what : {"connection", "web connection", "preview", "http client", "tunnel"}) {
        const QString name = QLatin1String(what);
        QTest::newRow(qPrintable(name + QStringLiteral(", lookup hangs"))) << name << int(kLookupHangs);
        QTest::newRow(qPrintable(name + QStringLiteral(", no handshake"))) << name << int(zqDeadPeer::NoHandshake);
        QTest::newRow(qPrintable(name + QStringLiteral(", silent peer"))) << name << int(zqDeadPeer::Silent);
    }
}

void tst_zqnetrules::stopReturnsPromptly()
{
    // Removing a device that has gone away must not hold up the caller's thread: a stop does not wait for
    // the lookup, the connect or the first answer under way, whose own time-outs last 5 s and more.
    constexpr qint64 kPromptMs = 2000;
    QFETCH(QString, what);
    QFETCH(int, peer);
    zqDeadPeer dead(peer == zqDeadPeer::Silent ? zqDeadPeer::Silent : zqDeadPeer::NoHandshake);
    QVERIFY(dead.port() != 0);
    zqTestNames names;
    const std::string name = "gone.device.test";
    const int port = 8000;  // the names lead elsewhere
    auto goAway = [&] {
        if (peer == kLookupHangs)
            names.hang(name);
        else
            names.lead(name, dead.port());
    };

    watch w;
    std::function<void()> stop;
    zqTestConnection connection;
    ZQNET_HANDLE handle = 0;
    if (what == QLatin1String("connection") || what == QLatin1String("web connection")) {
        connection.onStatus = [&w](int) { w.on(); };
        goAway();
        const int flags = what == QLatin1String("connection") ? ZQNET_PROTOCOL_MEDIA : ZQNET_PROTOCOL_HTTP;
        QVERIFY(connection.start(name, port, "admin", "admin123", flags) != 0);
        stop = [&] { connection.stop(); };
    } else if (what == QLatin1String("preview")) {
        // The connection logs in by the name; then the name goes dark for the stream's own connection.
        names.lead(name, m_device->mediaPort());
        QVERIFY(connection.start(name, port, "admin", "admin123") != 0);
        QVERIFY(connection.waitStatus(101));
        goAway();
        ZQNET_PREVIEW_REQUEST r{};
        r.frameCallback = frameCallback;
        r.statusCallback = statusCallback;
        r.userValue = &w;
        handle = ZQNetStartPreviewV1(connection.handle, &r);
        QVERIFY(handle != 0);
        stop = [&] { ZQNetStopPreview(connection.handle, &handle); };
    } else if (what == QLatin1String("http client")) {
        goAway();
        const std::string url = "http://" + name + ":" + std::to_string(port) + "/API/Login/Range";
        ZQNET_HTTP_CLIENT_REQUEST r{};
        r.url = url.c_str();
        r.userValue = &w;
        r.answerCallback = [](const ZQNET_HTTP_ANSWER *answer, int, int, int) {
            static_cast<watch *>(answer->userValue)->on();
            return 0;
        };
        handle = ZQNetStartHttpClient(&r);
        QVERIFY(handle != 0);
        stop = [&] { ZQNetStopHttpClient(&handle); };
    } else {
        goAway();
        ZQNET_P2P_TUNNEL_REQUEST r{};
        r.address = name.c_str();
        r.port = port;
        r.p2pType = ZQNET_P2P_IP;
        r.userValue = &w;
        r.statusCallback = [](const ZQNET_P2P_TUNNEL_STATUS *status) {
            static_cast<watch *>(status->userValue)->on();
            return 0;
        };
        handle = ZQNetStartP2PTunnel(&r);
        QVERIFY(handle != 0);
        stop = [&] { ZQNetStopP2PTunnel(&handle); };
    }
    // The lookup of the dark name has begun (the preview's connection made one before).
    QVERIFY(names.waitStarted(what == QLatin1String("preview") ? 2 : 1));
    QElapsedTimer timer;
    timer.start();
    stop();
    const qint64 took = timer.elapsed();
    w.stopped = true;
    QVERIFY2(took < kPromptMs, qPrintable(QStringLiteral("the stop took %1 ms").arg(took)));
    // The abandoned lookup ends after the stop and calls nobody back.
    names.release();
    QVERIFY(names.waitIdle());
    connection.stop();
    QCOMPARE(w.late.load(), 0);
}

ZQ_TEST_MAIN(tst_zqnetrules)
#include "tst_zqnetrules.moc"
