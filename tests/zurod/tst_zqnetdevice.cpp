// Every call of the network library against virtual devices on 127.0.0.1.

#include "zqmrfile.h"
#include "zqnettestkit.h"
#include "zqnetproto.h"
#include "zqtesthome.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ctime>

namespace {

ZQNET_TIME timeOf(const std::string &text)
{
    ZQNET_TIME t{};
    unsigned y, mo, d, h, mi, s;
    std::sscanf(text.c_str(), "%u-%u-%u %u:%u:%u", &y, &mo, &d, &h, &mi, &s);
    t.year = uint16_t(y);
    t.month = uint8_t(mo);
    t.day = uint8_t(d);
    t.hour = uint8_t(h);
    t.minute = uint8_t(mi);
    t.second = uint8_t(s);
    return t;
}

std::string textOf(const ZQNET_TIME &t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", unsigned(t.year), unsigned(t.month),
                  unsigned(t.day), unsigned(t.hour), unsigned(t.minute), unsigned(t.second));
    return text;
}

zqFrame frameOf(const unsigned char *data, unsigned length)
{
    zqFrame f;
    zqmedia::FrameHeader m;
    const uint8_t *payload = nullptr;
    f.length = length;
    if (zqmedia::readFrame(data, length, &m, &payload)) {
        f.sequence = m.sequence;
        f.timeUs = uint64_t(m.time);
        f.channel = m.channel;
        f.codec = m.codec;
        f.type = m.kind;
    }
    return f;
}

// A stream's callbacks, recorded.
struct streamProbe
{
    zqRecorder<zqFrame> frames;
    zqRecorder<int> statuses;
    std::atomic<int> fullAfter{-1};  // answer "full" once, at this frame
    std::atomic<int> delivered{0};

    static int frame(const unsigned char *data, unsigned length, void *user, void *)
    {
        auto *self = static_cast<streamProbe *>(user);
        const int n = self->delivered++;
        if (n == self->fullAfter) {
            self->fullAfter = -1;
            return 0;
        }
        self->frames.add(frameOf(data, length));
        return 1;
    }
    static int status(int code, void *user)
    {
        static_cast<streamProbe *>(user)->statuses.add(code);
        return 0;
    }
};

struct recordBatch
{
    std::vector<std::string> begins, ends, names, typeLists;
    std::vector<uint32_t> types, ids;
    std::vector<std::vector<uint8_t>> raw;
    int count = 0;
    bool operator==(const recordBatch &) const { return false; }
};

template <class R>
void takeRecords(recordBatch &b, const R *records, int count)
{
    for (int i = 0; i < count; ++i) {
        const R &r = records[i];
        b.raw.emplace_back(reinterpret_cast<const uint8_t *>(&r), reinterpret_cast<const uint8_t *>(&r) + sizeof r);
    }
}

struct searchProbe
{
    zqRecorder<recordBatch> batches;
    zqRecorder<std::string> refusals;
    int format = 4;

    static int day(const void *records, int count, void *user)
    {
        auto *self = static_cast<searchProbe *>(user);
        recordBatch b;
        b.count = count;
        for (int i = 0; i < count; ++i) {
            const auto *base = static_cast<const uint8_t *>(records) +
                               size_t(i) * (self->format == 3 ? 56 : self->format == 4 ? 76 : 84);
            ZQNET_RECORD_V4 r4;
            std::memcpy(&r4, base, self->format == 3 ? 56 : 76);
            b.begins.push_back(textOf(r4.beginTime));
            b.ends.push_back(textOf(r4.endTime));
            b.types.push_back(r4.type);
            if (self->format == 3) {
                ZQNET_RECORD_V3 r3;
                std::memcpy(&r3, base, sizeof r3);
                b.ids.push_back(r3.recordId);
                b.names.push_back("");
            } else {
                b.ids.push_back(uint32_t(r4.recordId));
                b.names.push_back(std::string(r4.typeName, strnlen(r4.typeName, sizeof r4.typeName)));
            }
            if (self->format == 5) {
                ZQNET_RECORD_V5 r5;
                std::memcpy(&r5, base, sizeof r5);
                b.typeLists.push_back(r5.recordTypeJson ? r5.recordTypeJson : "");
            }
            b.raw.emplace_back(base, base + (self->format == 3 ? 56 : self->format == 4 ? 76 : 84));
        }
        self->batches.add(b);
        return 0;
    }
    static int month(const void *records, int count, void *user)
    {
        auto *self = static_cast<searchProbe *>(user);
        recordBatch b;
        b.count = count;
        const auto *days = static_cast<const ZQNET_MONTH_DAY *>(records);
        for (int i = 0; i < count; ++i) {
            b.ids.push_back(days[i].day);
            b.types.push_back(days[i].typeMask);
        }
        self->batches.add(b);
        return 0;
    }
    static int noAuthority(const char *text, void *user)
    {
        static_cast<searchProbe *>(user)->refusals.add(text);
        return 0;
    }
};

}  // namespace

class tst_zqnetdevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void loginAndDeviceInformation();
    void loginRefusals_data();
    void loginRefusals();
    void loginLocksAfterFailures();
    void startRefusesBadRequests();
    void reconnectsAfterDrop();
    void rebootIsReported();
    void slowAndMalformedAnswers();

    void previewFramesInOrder();
    void previewH265();
    void previewRefusals_data();
    void previewRefusals();
    void playbackWithFlowControl();
    void playbackFastAndReverse();
    void searchByDay_data();
    void searchByDay();
    void searchByDayInBatches();
    void searchByMonth();
    void searchNoAuthority();
    void downloadByFile();
    void downloadByTimeWithPause();
    void downloadMissingFile();
    void talkEchoes();
    void upgradeProgress_data();
    void upgradeProgress();
    void ptzControl();
    void capture();
    void alarmsAndMessages();
    void simpleCommands();
    void parameters();
    void aiReportsAndParameters();

private:
    zqdevsim m_sim;
    QTemporaryDir m_dir;
    zqdevsimdevice *m_recorder = nullptr;
    zqdevsimdevice *m_camera = nullptr;
    std::unique_ptr<zqTestConnection> m_conn;
    std::unique_ptr<zqTestConnection> m_cameraConn;
};

void tst_zqnetdevice::initTestCase()
{
    QVERIFY(m_dir.isValid());
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    zqdevsimdeviceconfig recorder = zqTestDevice("recorder", 4);
    zqdevsimuser viewer;
    viewer.name = "viewer";
    viewer.password = "viewer123";
    viewer.noRight = true;
    zqdevsimuser off;
    off.name = "off";
    off.password = "off12345";
    off.disabled = true;
    zqdevsimuser fresh;
    fresh.name = "fresh";
    fresh.password = "fresh123";
    fresh.forceChange = true;
    zqdevsimuser locked;
    locked.name = "locky";
    locked.password = "locky123";
    recorder.users.push_back(viewer);
    recorder.users.push_back(off);
    recorder.users.push_back(fresh);
    recorder.users.push_back(locked);
    QCOMPARE(m_sim.addDevice(recorder, &error), 0);
    zqdevsimdeviceconfig camera = zqTestDevice("aicamera", 1);
    camera.ptzVersion = 1;
    camera.mainCodec = "h265";
    camera.playbackType = 0;
    camera.controlBit2 = 0;
    QCOMPARE(m_sim.addDevice(camera, &error), 1);
    m_recorder = m_sim.device(0);
    m_camera = m_sim.device(1);
    ZQNetInit();

    m_conn = std::make_unique<zqTestConnection>();
    QVERIFY(m_conn->start("127.0.0.1", m_recorder->mediaPort(), "admin", "admin123") != 0);
    QVERIFY(m_conn->waitStatus(101));
    m_cameraConn = std::make_unique<zqTestConnection>();
    QVERIFY(m_cameraConn->start("127.0.0.1", m_camera->mediaPort(), "admin", "admin123") != 0);
    QVERIFY(m_cameraConn->waitStatus(101));
}

void tst_zqnetdevice::init()
{
    // Tests that drop or reboot the device leave the shared connections to log in again.
    for (zqTestConnection *c : {m_conn.get(), m_cameraConn.get()})
        QVERIFY(c->statuses.waitFor([](const std::vector<int> &v) { return !v.empty() && v.back() == 101; }, 20000));
}

void tst_zqnetdevice::cleanupTestCase()
{
    m_conn.reset();
    m_cameraConn.reset();
    ZQNetRelease();
    m_sim.stop();
}

void tst_zqnetdevice::loginAndDeviceInformation()
{
    zqTestConnection c;
    QVERIFY(c.start("127.0.0.1", m_recorder->mediaPort(), "admin", "admin123") != 0);
    QVERIFY(c.waitStatus(101));
    QCOMPARE(c.earlyCallbacks.load(), 0);
    // The first attempt is not announced: the caller knows it is under way.
    QCOMPARE(c.statuses.items().front(), 101);
    std::vector<uint8_t> info(ZQNET_DEVICE_INFO_SIZE, 0xEE);
    QCOMPARE(ZQNetGetDevInfo(c.handle, info.data(), int(info.size())), 1);
    const uint64_t type = zqnp::getU64(info.data());
    QCOMPARE(int((type >> 40) & 0xF), 3);
    QCOMPARE(int(type >> 48), 0x544E);
    QCOMPARE(int(info[166]), 4);
    QCOMPARE(std::string(reinterpret_cast<const char *>(info.data()) + 44), std::string("Test recorder"));
    QCOMPARE(std::string(reinterpret_cast<const char *>(info.data()) + 248), m_recorder->p2pId());
    QCOMPARE(int(info[282]), 2);
    QCOMPARE(zqnp::getU32(info.data() + 500), 2u);
    ZQNET_HTTP_DEVICE_INFO http;
    QCOMPARE(ZQNetGetHttpDevInfo(c.handle, &http, int(sizeof http)), 1);
    QCOMPARE(std::string(http.protocol), std::string("media"));
    QCOMPARE(std::string(http.address), std::string("127.0.0.1"));
    QCOMPARE(http.port, m_recorder->mediaPort());
    // A short buffer gets what fits.
    uint8_t small[8];
    QCOMPARE(ZQNetGetDevInfo(c.handle, small, int(sizeof small)), 1);
    QCOMPARE(zqnp::getU64(small), type);
    c.stop();
    QCOMPARE(ZQNetGetDevInfo(c.handle, info.data(), int(info.size())), 0);
}

void tst_zqnetdevice::loginRefusals_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("injected");  // refusal the device is told to give; 0 for none
    QTest::addColumn<int>("code");
    QTest::newRow("wrong password") << "admin" << "wrong" << 0 << 103;
    QTest::newRow("unknown user") << "nobody" << "admin123" << 0 << 103;
    QTest::newRow("user without right") << "viewer" << "viewer123" << 0 << 106;
    QTest::newRow("disabled user") << "off" << "off12345" << 0 << 110;
    QTest::newRow("password must change") << "fresh" << "fresh123" << 0 << 111;
    for (int code : {102, 104, 106, 107, 108, 110, 111, 112, 113, 153, 162, 163, 164})
        QTest::newRow(qPrintable(QString("device refuses %1").arg(code))) << "admin" << "admin123" << code << code;
}

void tst_zqnetdevice::loginRefusals()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, injected);
    QFETCH(int, code);
    if (injected)
        m_recorder->refuseLogins(injected, 1);
    zqTestConnection c;
    QVERIFY(c.start("127.0.0.1", m_recorder->mediaPort(), user.toStdString(), password.toStdString()) != 0);
    QVERIFY2(c.waitStatus(code), qPrintable(QString("statuses: %1").arg(c.statuses.size())));
    QVERIFY(!c.statuses.waitForItem(101, 200));
    m_recorder->refuseLogins(0, 0);
}

void tst_zqnetdevice::loginLocksAfterFailures()
{
    for (int i = 0; i < 5; ++i) {
        zqTestConnection c;
        c.start("127.0.0.1", m_recorder->mediaPort(), "locky", "bad");
        QVERIFY(c.waitStatus(103));
    }
    zqTestConnection c;
    c.start("127.0.0.1", m_recorder->mediaPort(), "locky", "locky123");
    QVERIFY(c.waitStatus(153));
}

void tst_zqnetdevice::startRefusesBadRequests()
{
    QCOMPARE(ZQNetConnectionStartV1(nullptr), ZQNET_HANDLE(0));
    ZQNET_CONNECT_REQUEST r{};
    QCOMPARE(ZQNetConnectionStartV1(&r), ZQNET_HANDLE(0));
    r.address = "127.0.0.1";
    r.port = 70000;
    QCOMPARE(ZQNetConnectionStartV1(&r), ZQNET_HANDLE(0));
    ZQNET_HANDLE none = 0;
    QCOMPARE(ZQNetConnectionStop(&none), 0);
    ZQNET_HANDLE stale = 12345;
    QCOMPARE(ZQNetConnectionStop(&stale), 0);
    QCOMPARE(stale, ZQNET_HANDLE(0));
    QCOMPARE(ZQNetGetDevInfo(12345, &r, int(sizeof r)), 0);
    QCOMPARE(ZQNetResetConnection(12345), 0);
}

void tst_zqnetdevice::reconnectsAfterDrop()
{
    zqTestConnection c;
    c.start("127.0.0.1", m_recorder->mediaPort(), "admin", "admin123");
    QVERIFY(c.waitStatus(101));
    c.statuses.clear();
    m_recorder->dropConnections();
    QVERIFY(c.waitStatus(2));
    QVERIFY(c.waitStatus(0));
    QVERIFY(c.waitStatus(101));
    // A reset connects again at once.
    c.statuses.clear();
    QCOMPARE(ZQNetResetConnection(c.handle), 1);
    QVERIFY(c.waitStatus(2));
    QVERIFY(c.waitStatus(101));
}

void tst_zqnetdevice::rebootIsReported()
{
    zqTestConnection c;
    c.start("127.0.0.1", m_recorder->mediaPort(), "admin", "admin123");
    QVERIFY(c.waitStatus(101));
    c.statuses.clear();
    m_recorder->reboot(800);
    QVERIFY(c.waitStatus(163));
    QVERIFY(c.waitStatus(2));
    QVERIFY(c.waitStatus(101, 20000));
    QVERIFY(c.messages.waitForItem(zqMessage{zqnp::MsgDeviceReboot, ""}));
}

void tst_zqnetdevice::slowAndMalformedAnswers()
{
    zqTestConnection c;
    c.start("127.0.0.1", m_recorder->mediaPort(), "admin", "admin123");
    QVERIFY(c.waitStatus(101));
    struct answer
    {
        std::string text;
        static int received(const char *data, int length, void *user)
        {
            static_cast<answer *>(user)->text.assign(data, size_t(length));
            return 0;
        }
    } a;
    ZQNET_PARAM_JSON_REQUEST r{};
    const char data[] = "{\"cmd\":\"slow\"}";
    r.message = 429;
    r.data = data;
    r.length = int(sizeof data - 1);
    r.answerCallback = answer::received;
    r.userValue = &a;
    m_recorder->setSlowMs(400);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(ZQNetQueryParamJson(c.handle, &r), 1);
    QVERIFY(timer.elapsed() >= 350);
    QVERIFY(a.text.find("success") != std::string::npos);
    m_recorder->setSlowMs(0);

    // Answers that are not frames end the connection; the call fails, and the library logs in again.
    c.statuses.clear();
    a.text.clear();
    m_recorder->setMalformed(true);
    QCOMPARE(ZQNetQueryParamJson(c.handle, &r), 0);
    QVERIFY(a.text.empty());
    QVERIFY(c.waitStatus(2));
    m_recorder->setMalformed(false);
    QVERIFY(c.waitStatus(101, 20000));
    QCOMPARE(ZQNetQueryParamJson(c.handle, &r), 1);
}

void tst_zqnetdevice::previewFramesInOrder()
{
    streamProbe probe;
    ZQNET_PREVIEW_REQUEST r{};
    r.channel = 2;
    r.streamCode = 1;
    r.frameCallback = streamProbe::frame;
    r.statusCallback = streamProbe::status;
    r.userValue = &probe;
    r.requestText = "{\"channel\":2,\"stream type\":\"sub stream\"}";
    ZQNET_HANDLE stream = ZQNetStartPreviewV1(m_conn->handle, &r);
    QVERIFY(stream != 0);
    QVERIFY(probe.frames.waitForCount(30));
    ZQNetStopPreview(m_conn->handle, &stream);
    QCOMPARE(stream, ZQNET_HANDLE(0));
    const size_t after = probe.frames.size();
    const std::vector<zqFrame> frames = probe.frames.items();
    QCOMPARE(frames.front().type, int(zqmedia::FrameKey));
    for (size_t i = 0; i < frames.size(); ++i) {
        QCOMPARE(frames[i].channel, 2);
        QCOMPARE(frames[i].codec, int(zqmedia::CodecH264));
        QCOMPARE(frames[i].sequence, uint32_t(i));
        if (i > 0)
            QCOMPARE(frames[i].timeUs, frames[i - 1].timeUs + 40000);
    }
    // Live frames come at the device's pace: 30 frames take about 1.2 s.
    QVERIFY(frames.back().timeUs - frames.front().timeUs >= 29 * 40000);
    const std::vector<int> statuses = probe.statuses.items();
    QCOMPARE(statuses.size() >= 3u, true);
    QCOMPARE(statuses[0], 201);
    QCOMPARE(statuses[1], 202);
    QCOMPARE(statuses[2], 209);
    QTest::qWait(150);
    QCOMPARE(probe.frames.size(), after);
}

void tst_zqnetdevice::previewH265()
{
    streamProbe probe;
    ZQNET_PREVIEW_REQUEST r{};
    r.channel = 0;
    r.streamCode = 0;
    r.frameCallback = streamProbe::frame;
    r.statusCallback = streamProbe::status;
    r.userValue = &probe;
    ZQNET_HANDLE stream = ZQNetStartPreviewV1(m_cameraConn->handle, &r);
    QVERIFY(stream != 0);
    QVERIFY(probe.frames.waitForCount(3));
    ZQNetStopPreview(m_cameraConn->handle, &stream);
    QCOMPARE(probe.frames.items().front().codec, int(zqmedia::CodecH265));
}

void tst_zqnetdevice::previewRefusals_data()
{
    QTest::addColumn<int>("refusal");
    QTest::addColumn<int>("code");
    QTest::newRow("too many streams") << int(zqnp::StatusMaxStreams) << 208;
    QTest::newRow("no authority") << int(zqnp::StatusNoAuthority) << 309;
    QTest::newRow("not enough bandwidth") << int(zqnp::StatusNoBandwidth) << 308;
    QTest::newRow("device busy with playback") << int(zqnp::StatusDevicePlayback) << 306;
    QTest::newRow("other failure") << int(zqnp::StatusFailed) << 203;
}

void tst_zqnetdevice::previewRefusals()
{
    QFETCH(int, refusal);
    QFETCH(int, code);
    m_recorder->setStreamRefusal(refusal);
    streamProbe probe;
    ZQNET_PREVIEW_REQUEST r{};
    r.frameCallback = streamProbe::frame;
    r.statusCallback = streamProbe::status;
    r.userValue = &probe;
    ZQNET_HANDLE stream = ZQNetStartPreviewV1(m_conn->handle, &r);
    QVERIFY(stream != 0);
    QVERIFY(probe.statuses.waitForItem(code));
    m_recorder->setStreamRefusal(0);
    ZQNetStopPreview(m_conn->handle, &stream);
    QCOMPARE(probe.frames.size(), size_t(0));
}

void tst_zqnetdevice::playbackWithFlowControl()
{
    streamProbe probe;
    probe.fullAfter = 10;
    ZQNET_RECORD_PLAY_REQUEST r{};
    r.channel = 1;
    const std::string day = zqYesterday();
    r.beginTime = timeOf(day + " 10:00:00");
    r.endTime = timeOf(day + " 10:00:20");
    r.startBegin = r.beginTime;
    r.startEnd = r.endTime;
    r.streamCode = 1;
    r.frameCallback = streamProbe::frame;
    r.statusCallback = streamProbe::status;
    r.userValue = &probe;
    ZQNET_HANDLE stream = ZQNetStartRecordPlayV2(m_conn->handle, &r);
    QVERIFY(stream != 0);
    // The eleventh frame is answered "full": nothing more comes until more data is asked for.
    QVERIFY(zqWaitUntil([&] { return probe.delivered >= 11; }));
    QTest::qWait(300);
    QCOMPARE(probe.frames.size(), size_t(10));
    QCOMPARE(probe.delivered.load(), 11);
    QCOMPARE(ZQNetReqRecordData(stream, 0, 0, 0), 1);
    // 20 seconds at 5 frames a second; the held frame is offered again, not lost.
    QVERIFY(probe.frames.waitForCount(100));
    QVERIFY(probe.statuses.waitForItem(300));
    const std::vector<zqFrame> frames = probe.frames.items();
    QCOMPARE(frames.size(), size_t(100));
    for (size_t i = 0; i < frames.size(); ++i) {
        QCOMPARE(frames[i].sequence, uint32_t(i));
        QCOMPARE(frames[i].channel, 1);
    }
    QCOMPARE(frames.front().timeUs % 1000000, uint64_t(0));
    QCOMPARE((frames.back().timeUs - frames.front().timeUs) / 1000, uint64_t(19800));
    const std::vector<int> statuses = probe.statuses.items();
    QCOMPARE(statuses.front(), 303);
    QVERIFY(std::find(statuses.begin(), statuses.end(), 304) != statuses.end());
    QVERIFY(std::find(statuses.begin(), statuses.end(), 324) != statuses.end());
    ZQNetStopRecordPlay(&stream);
    QCOMPARE(ZQNetReqRecordData(stream, 0, 0, 0), 0);
}

void tst_zqnetdevice::playbackFastAndReverse()
{
    const std::string day = zqYesterday();
    struct run
    {
        int mode;
        bool descending;
        int frames;
    };
    for (const run &x : {run{4, false, 15}, run{20, true, 61}}) {
        streamProbe probe;
        ZQNET_RECORD_PLAY_REQUEST r{};
        r.channel = 0;
        r.beginTime = timeOf(day + " 10:01:00");
        r.endTime = timeOf(day + " 10:02:00");
        r.startBegin = timeOf(day + " 10:00:00");
        r.streamCode = 1;
        r.streamMode = uint8_t(x.mode);
        r.frameCallback = streamProbe::frame;
        r.statusCallback = streamProbe::status;
        r.userValue = &probe;
        ZQNET_HANDLE stream = ZQNetStartRecordPlayV2(m_conn->handle, &r);
        QVERIFY(stream != 0);
        QVERIFY(probe.statuses.waitForItem(300));
        ZQNetStopRecordPlay(&stream);
        const std::vector<zqFrame> frames = probe.frames.items();
        QCOMPARE(int(frames.size()), x.frames);
        for (size_t i = 1; i < frames.size(); ++i) {
            QCOMPARE(frames[i].type, int(zqmedia::FrameKey));
            QVERIFY(x.descending ? frames[i].timeUs < frames[i - 1].timeUs : frames[i].timeUs > frames[i - 1].timeUs);
        }
        if (x.mode == 4)
            QVERIFY(probe.statuses.waitForItem(309));
    }
    // A device without reverse streams refuses them.
    streamProbe probe;
    ZQNET_RECORD_PLAY_REQUEST r{};
    r.beginTime = timeOf(day + " 10:01:00");
    r.endTime = timeOf(day + " 10:02:00");
    r.streamMode = 21;
    r.statusCallback = streamProbe::status;
    r.frameCallback = streamProbe::frame;
    r.userValue = &probe;
    ZQNET_HANDLE stream = ZQNetStartRecordPlayV2(m_cameraConn->handle, &r);
    QVERIFY(probe.statuses.waitForItem(305));
    ZQNetStopRecordPlay(&stream);
    // No recording in the range.
    streamProbe empty;
    r.beginTime = timeOf("2001-01-01 10:00:00");
    r.endTime = timeOf("2001-01-01 11:00:00");
    r.streamMode = 0;
    r.userValue = &empty;
    stream = ZQNetStartRecordPlayV2(m_conn->handle, &r);
    QVERIFY(empty.statuses.waitForItem(301));
    ZQNetStopRecordPlay(&stream);
}

void tst_zqnetdevice::searchByDay_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<uint>("type");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("first");
    // Recordings in files of one minute, cut by motion at 08:00:00 for 5 minutes, alarm at 14:30:00 for 2
    // minutes and motion at 20:00:00 for a minute.
    QTest::newRow("format 3, all types") << 3 << 0u << 11 << "07:55:00";
    QTest::newRow("format 4, all types") << 4 << 0xFFFFFFFFu << 11 << "07:55:00";
    QTest::newRow("format 5, all types") << 5 << 0u << 11 << "07:55:00";
    QTest::newRow("format 4, motion only") << 4 << 2u << 1 << "08:00:00";
    QTest::newRow("format 4, alarm only") << 4 << 4u << 0 << "";
}

void tst_zqnetdevice::searchByDay()
{
    QFETCH(int, format);
    QFETCH(uint, type);
    QFETCH(int, records);
    QFETCH(QString, first);
    const std::string day = zqYesterday();
    searchProbe probe;
    probe.format = format;
    ZQNET_QUERY_DAY_REQUEST r{};
    r.channel = 3;
    r.recordType = type;
    r.beginTime = timeOf(day + " 07:55:00");
    r.endTime = timeOf(day + " 08:09:59");
    r.recordFormat = uint32_t(format);
    r.resultCallback = searchProbe::day;
    r.userValue = &probe;
    ZQNET_HANDLE query = ZQNetAsyncQueryRecordFileByDayV1(m_conn->handle, &r);
    QVERIFY(query != 0);
    QVERIFY(probe.batches.waitForCount(1));
    QTest::qWait(50);
    ZQNetAsyncQueryRecordFileStopV1(m_conn->handle, query);
    const std::vector<recordBatch> batches = probe.batches.items();
    QCOMPARE(batches.size(), size_t(1));
    const recordBatch &b = batches.front();
    QCOMPARE(b.count, records);
    if (records == 0)
        return;
    QCOMPARE(b.begins.front(), day + " " + first.toStdString());
    if (type == 0 || type == 0xFFFFFFFFu) {
        // 07:55 to 08:00 in five files, the motion file, then 08:05 to 08:10 in five files.
        QCOMPARE(b.begins[5], day + " 08:00:00");
        QCOMPARE(b.ends[5], day + " 08:05:00");
        QCOMPARE(b.types[5], 2u);
        QCOMPARE(b.types[0], 1u);
    } else {
        QCOMPARE(b.ends.front(), day + " 08:05:00");
    }
    if (format >= 4)
        QCOMPARE(b.names[type == 2 ? 0 : 5], std::string("md"));
    if (format == 5)
        QVERIFY(b.typeLists[type == 2 ? 0 : 5].find("\"md\"") != std::string::npos);
    for (const auto &raw : b.raw)
        QCOMPARE(int(zqnp::getU32(raw.data())), format == 3 ? 56 : format == 4 ? 76 : 84);
}

void tst_zqnetdevice::searchByDayInBatches()
{
    const std::string day = zqYesterday();
    searchProbe probe;
    ZQNET_QUERY_DAY_REQUEST r{};
    r.beginTime = timeOf(day + " 00:00:00");
    r.endTime = timeOf(day + " 23:59:59");
    r.recordFormat = 4;
    r.count = 500;
    r.resultCallback = searchProbe::day;
    r.userValue = &probe;
    ZQNET_HANDLE query = ZQNetAsyncQueryRecordFileByDayV1(m_conn->handle, &r);
    QVERIFY(query != 0);
    // A whole day of one-minute files: 1440 minutes, the event files counted in, in batches of 500.
    QVERIFY(probe.batches.waitForCount(3));
    ZQNetAsyncQueryRecordFileStopV1(m_conn->handle, query);
    const std::vector<recordBatch> batches = probe.batches.items();
    QCOMPARE(batches[0].count, 500);
    QCOMPARE(batches[1].count, 500);
    QCOMPARE(batches[0].begins.front(), day + " 00:00:00");
    int total = 0;
    for (const recordBatch &b : batches)
        total += b.count;
    QCOMPARE(total, 1440 - 5 + 1 - 2 + 1 - 1 + 1);
}

void tst_zqnetdevice::searchByMonth()
{
    const time_t now = time(nullptr);
    tm parts{};
    gmtime_r(&now, &parts);
    searchProbe probe;
    ZQNET_QUERY_MONTH_REQUEST r{};
    std::memset(r.channelMask, 0xFF, sizeof r.channelMask);
    r.beginTime.year = uint16_t(parts.tm_year + 1900);
    r.beginTime.month = uint8_t(parts.tm_mon + 1);
    r.beginTime.day = 1;
    r.endTime = r.beginTime;
    r.endTime.day = 28;
    r.dayCallback = searchProbe::month;
    r.userValue = &probe;
    ZQNET_HANDLE query = ZQNetAsyncQueryRecordFileByMonthV1(m_conn->handle, &r);
    QVERIFY(query != 0);
    QVERIFY(probe.batches.waitForCount(1));
    ZQNetAsyncQueryRecordFileStopV1(m_conn->handle, query);
    const recordBatch b = probe.batches.items().front();
    // Two days of recordings: today and, when it is in this month, yesterday.
    const int expected = parts.tm_mday >= 2 ? 2 : 1;
    QCOMPARE(b.count, expected);
    QCOMPARE(int(b.ids.back()), parts.tm_mday);
    QCOMPARE(b.types.back() & 1u, 1u);
}

void tst_zqnetdevice::searchNoAuthority()
{
    m_recorder->setStreamRefusal(zqnp::StatusNoAuthority);
    searchProbe probe;
    ZQNET_QUERY_DAY_REQUEST r{};
    r.beginTime = timeOf(zqYesterday() + " 00:00:00");
    r.endTime = timeOf(zqYesterday() + " 01:00:00");
    r.recordFormat = 4;
    r.resultCallback = searchProbe::day;
    r.noAuthorityCallback = searchProbe::noAuthority;
    r.userValue = &probe;
    ZQNET_HANDLE query = ZQNetAsyncQueryRecordFileByDayV1(m_conn->handle, &r);
    QVERIFY(probe.refusals.waitForCount(1));
    m_recorder->setStreamRefusal(0);
    ZQNetAsyncQueryRecordFileStopV1(m_conn->handle, query);
    QCOMPARE(probe.refusals.items().front(), std::string("no authority"));
}

namespace {

struct downloadProbe
{
    zqRecorder<std::pair<int, unsigned>> statuses;
    static int status(int code, unsigned percent, void *, void *user)
    {
        static_cast<downloadProbe *>(user)->statuses.add({code, percent});
        return 0;
    }
    bool finished(int code, int timeoutMs = 20000) const
    {
        return statuses.waitFor(
            [code](const std::vector<std::pair<int, unsigned>> &v) {
                for (const auto &s : v)
                    if (s.first == code)
                        return true;
                return false;
            },
            timeoutMs);
    }
};

// Frames of a downloaded record file, every one of the channel; -1 when the file is no record file, is damaged
// or holds another channel.
int framesInFile(const QString &path, int channel)
{
    zqmedia::ZQMRFileReader reader;
    if (reader.open(path.toStdString(), std::string()) != 0)
        return -1;
    zqmedia::Frame f;
    int frames = 0;
    int r;
    while ((r = reader.read(&f)) == 1) {
        if (f.header.channel != channel)
            return -1;
        ++frames;
    }
    return r == 0 ? frames : -1;
}

}  // namespace

void tst_zqnetdevice::downloadByFile()
{
    const std::string day = zqYesterday();
    searchProbe search;
    ZQNET_QUERY_DAY_REQUEST q{};
    q.channel = 2;
    q.beginTime = timeOf(day + " 12:00:00");
    q.endTime = timeOf(day + " 12:02:59");
    q.recordFormat = 4;
    q.resultCallback = searchProbe::day;
    q.userValue = &search;
    ZQNET_HANDLE query = ZQNetAsyncQueryRecordFileByDayV1(m_conn->handle, &q);
    QVERIFY(search.batches.waitForCount(1));
    ZQNetAsyncQueryRecordFileStopV1(m_conn->handle, query);
    const recordBatch found = search.batches.items().front();
    QCOMPARE(found.count, 3);

    downloadProbe probe;
    const QString path = m_dir.filePath("by-file.rec");
    const std::string name = path.toStdString();
    ZQNET_DOWNLOAD_FILE_REQUEST r{};
    r.channel = 2;
    r.unionFlag = 2;
    r.record = found.raw[1].data();
    r.fileName = name.c_str();
    r.statusCallback = downloadProbe::status;
    r.userValue = &probe;
    ZQNET_HANDLE download = ZQNetStartDownloadByFile(m_conn->handle, &r);
    QVERIFY(download != 0);
    QVERIFY(probe.finished(291));
    ZQNetStopDownloadFile(&download);
    // One minute at 5 frames a second.
    QCOMPARE(framesInFile(path, 2), 300);
    const auto statuses = probe.statuses.items();
    QCOMPARE(statuses.back(), (std::pair<int, unsigned>(291, 100)));
    unsigned last = 0;
    for (const auto &s : statuses) {
        QVERIFY(s.first == 295 || s.first == 291);
        QVERIFY(s.second >= last);
        last = s.second;
    }
    QVERIFY(statuses.size() > 3);
}

void tst_zqnetdevice::downloadByTimeWithPause()
{
    const std::string day = zqYesterday();
    downloadProbe probe;
    const QString path = m_dir.filePath("by-time.rec");
    ZQNET_DOWNLOAD_TIME_REQUEST r{};
    r.channel = 1;
    r.beginTime = timeOf(day + " 08:04:50");
    r.endTime = timeOf(day + " 08:05:10");
    std::strncpy(r.fileName, path.toUtf8().constData(), sizeof r.fileName - 1);
    r.statusCallback = downloadProbe::status;
    r.userValue = &probe;
    ZQNET_HANDLE download = ZQNetStartDownloadByTime(m_conn->handle, &r);
    QVERIFY(download != 0);
    QCOMPARE(ZQNetPauseDownloadFile(&download), 1);
    QTest::qWait(300);
    QVERIFY(!probe.finished(291, 0));
    QCOMPARE(ZQNetResumeDownloadFile(&download), 1);
    QVERIFY(probe.finished(291));
    ZQNetStopDownloadFile(&download);
    // 20 seconds across the end of a motion file and the start of a normal one.
    QCOMPARE(framesInFile(path, 1), 100);
    QCOMPARE(ZQNetPauseDownloadFile(&download), 0);
}

void tst_zqnetdevice::downloadMissingFile()
{
    ZQNET_RECORD_V4 bogus{};
    bogus.size = sizeof bogus;
    bogus.beginTime = timeOf(zqYesterday() + " 12:00:07");
    bogus.endTime = timeOf(zqYesterday() + " 12:01:00");
    bogus.recordId = 424242;
    downloadProbe probe;
    const std::string name = m_dir.filePath("missing.rec").toStdString();
    ZQNET_DOWNLOAD_FILE_REQUEST r{};
    r.unionFlag = 2;
    r.record = &bogus;
    r.fileName = name.c_str();
    r.statusCallback = downloadProbe::status;
    r.userValue = &probe;
    ZQNET_HANDLE download = ZQNetStartDownloadByFile(m_conn->handle, &r);
    QVERIFY(download != 0);
    QVERIFY(probe.finished(292));
    ZQNetStopDownloadFile(&download);
    r.unionFlag = 4;
    QCOMPARE(ZQNetStartDownloadByFile(m_conn->handle, &r), ZQNET_HANDLE(0));
}

void tst_zqnetdevice::talkEchoes()
{
    struct talkProbe
    {
        zqRecorder<std::string> audio;
        zqRecorder<int> statuses;
        static int received(const unsigned char *data, unsigned length, void *user, void *)
        {
            zqmedia::FrameHeader m;
            const uint8_t *payload = nullptr;
            if (zqmedia::readFrame(data, length, &m, &payload))
                static_cast<talkProbe *>(user)->audio.add(
                    std::string(reinterpret_cast<const char *>(payload), m.payloadLength));
            return 0;
        }
        static int status(int code, void *user)
        {
            static_cast<talkProbe *>(user)->statuses.add(code);
            return 0;
        }
    } probe;
    ZQNET_TALK_REQUEST r{};
    r.audioCallback = talkProbe::received;
    r.statusCallback = talkProbe::status;
    r.userValue = &probe;
    r.twoWay = 1;
    ZQNET_HANDLE talk = ZQNetStartDualtalk(m_conn->handle, &r);
    QVERIFY(talk != 0);
    QVERIFY(zqWaitUntil([&] { return ZQNetSendDualtalkData(talk, "x", 1) == 1; }));
    probe.audio.clear();
    for (int i = 0; i < 5; ++i) {
        const std::string piece = "audio " + std::to_string(i);
        QCOMPARE(ZQNetSendDualtalkData(talk, piece.data(), unsigned(piece.size())), 1);
    }
    QVERIFY(probe.audio.waitFor([](const std::vector<std::string> &v) {
        return std::find(v.begin(), v.end(), "audio 4") != v.end();
    }));
    std::vector<std::string> got = probe.audio.items();
    got.erase(std::remove(got.begin(), got.end(), "x"), got.end());
    QCOMPARE(got, (std::vector<std::string>{"audio 0", "audio 1", "audio 2", "audio 3", "audio 4"}));
    ZQNetStopDualtalk(&talk);
    QCOMPARE(ZQNetSendDualtalkData(talk, "x", 1), 0);
    // A device that closes the talk says so.
    ZQNET_HANDLE again = ZQNetStartDualtalk(m_conn->handle, &r);
    QVERIFY(zqWaitUntil([&] { return ZQNetSendDualtalkData(again, "x", 1) == 1; }));
    m_conn->statuses.clear();
    m_recorder->dropConnections();
    QVERIFY(probe.statuses.waitForItem(350));
    ZQNetStopDualtalk(&again);
    QVERIFY(m_conn->waitStatus(101));
}

void tst_zqnetdevice::upgradeProgress_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("fileType");
    QTest::addColumn<int>("injected");
    QTest::addColumn<int>("outcome");
    const QByteArray firmware = QByteArray("ZQFW") + QByteArray(300000, 'f');
    QTest::newRow("firmware") << firmware << 3 << 0 << 391;
    QTest::newRow("not a firmware file") << QByteArray(1000, 'x') << 3 << 0 << 393;
    QTest::newRow("same version") << firmware << 3 << 397 << 397;
    QTest::newRow("wrong version") << firmware << 3 << 395 << 395;
    QTest::newRow("wrong language") << firmware << 3 << 398 << 398;
    QTest::newRow("cameras behind the recorder") << firmware << 4 << 0 << 391;
}

void tst_zqnetdevice::upgradeProgress()
{
    QFETCH(QByteArray, content);
    QFETCH(int, fileType);
    QFETCH(int, injected);
    QFETCH(int, outcome);
    const QString path = m_dir.filePath("firmware.bin");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    f.close();
    m_recorder->setUpgradeResult(injected);
    struct upgradeProbe
    {
        zqRecorder<std::pair<int, int>> states;
        static int status(int code, intptr_t detail, void *user)
        {
            int value = int(detail);
            if (code == 402)
                value = reinterpret_cast<const ZQNET_IPC_UPGRADE_STATE *>(detail)->channel * 1000 +
                        reinterpret_cast<const ZQNET_IPC_UPGRADE_STATE *>(detail)->state;
            static_cast<upgradeProbe *>(user)->states.add({code, value});
            return 0;
        }
    } probe;
    const std::string name = path.toStdString();
    ZQNET_UPGRADE_REQUEST r{};
    r.fileName = name.c_str();
    r.statusCallback = upgradeProbe::status;
    r.userValue = &probe;
    r.fileType = fileType;
    r.channelWord = fileType == 4 ? 0x3u : 0;
    ZQNET_HANDLE upgrade = ZQNetStartRemoteUpgradeEx(m_conn->handle, &r);
    QVERIFY(upgrade != 0);
    QVERIFY(probe.states.waitFor([&](const std::vector<std::pair<int, int>> &v) {
        return !v.empty() && v.back().first == outcome;
    }));
    ZQNetStopRemoteUpgrade(&upgrade);
    m_recorder->setUpgradeResult(0);
    const auto states = probe.states.items();
    QCOMPARE(states.front().first, 394);
    if (outcome == 391) {
        QVERIFY(std::find(states.begin(), states.end(), std::pair<int, int>(394, 100)) != states.end());
        QVERIFY(std::find(states.begin(), states.end(), std::pair<int, int>(764, 100)) != states.end());
    }
    if (fileType == 4) {
        QVERIFY(std::find(states.begin(), states.end(), std::pair<int, int>(402, 1)) != states.end());
        QVERIFY(std::find(states.begin(), states.end(), std::pair<int, int>(402, 1001)) != states.end());
    }
}

void tst_zqnetdevice::ptzControl()
{
    ZQNET_PTZ_REQUEST r{};
    r.values[0] = 2;
    r.values[1] = 0;
    r.values[2] = 5;
    QCOMPARE(ZQNetPTZControl(m_conn->handle, 3, &r), 1);
    const std::vector<std::string> log = m_recorder->log();
    QVERIFY(std::find(log.begin(), log.end(), "ptz op=3 ch=2 values=0,5,0,0") != log.end());
    r.values[0] = 99;
    QCOMPARE(ZQNetPTZControl(m_conn->handle, 3, &r), 2);
    QCOMPARE(ZQNetPTZControl(12345, 3, &r), 0);
}

void tst_zqnetdevice::capture()
{
    const QString path = m_dir.filePath("snapshot.jpg");
    ZQNET_CAPTURE_REQUEST r{};
    r.channel = 1;
    std::strncpy(r.pictureName, path.toUtf8().constData(), sizeof r.pictureName - 1);
    r.eight = 8;
    QCOMPARE(ZQNetCapture(m_conn->handle, &r), 1);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.read(2), QByteArray("\xFF\xD8"));
    const std::vector<std::string> log = m_recorder->log();
    QVERIFY(std::find(log.begin(), log.end(), "capture ch=1") != log.end());
    r.channel = 40;
    QCOMPARE(ZQNetCapture(m_conn->handle, &r), 0);
}

void tst_zqnetdevice::alarmsAndMessages()
{
    m_conn->messages.clear();
    m_recorder->injectAlarm(2, "motion");
    QVERIFY(m_conn->messages.waitFor([](const std::vector<zqMessage> &v) {
        return std::any_of(v.begin(), v.end(), [](const zqMessage &m) {
            return m.number == zqnp::MsgAlarmJsonInfo && m.data.find("\"motion\"") != std::string::npos &&
                   m.data.find("\"channel\":2") != std::string::npos;
        });
    }));
    m_recorder->injectAlarm(33, "videoloss");
    QVERIFY(m_conn->messages.waitFor([](const std::vector<zqMessage> &v) {
        return std::any_of(v.begin(), v.end(), [](const zqMessage &m) {
            return m.number == zqnp::MsgVLossAlarm && m.data.size() == zqnp::vloss::kSize &&
                   zqnp::getU32(reinterpret_cast<const uint8_t *>(m.data.data()) + zqnp::vloss::kChangeMasks) == 2u;
        });
    }));
    m_recorder->setChannelOnline(3, false);
    QVERIFY(m_conn->messages.waitFor([](const std::vector<zqMessage> &v) {
        return std::any_of(v.begin(), v.end(), [](const zqMessage &m) {
            return m.number == zqnp::MsgRemoteCHStatusReq && m.data.size() == 4 * zqnp::chnstatus::kSize &&
                   m.data[3 * zqnp::chnstatus::kSize + zqnp::chnstatus::kState] == 0 &&
                   m.data[zqnp::chnstatus::kState] == 2;
        });
    }));
    QVERIFY(m_conn->messages.waitFor([](const std::vector<zqMessage> &v) {
        return std::any_of(v.begin(), v.end(), [](const zqMessage &m) {
            return m.number == zqnp::MsgDevStatReport && m.data.size() == zqnp::devstat::kShortSize &&
                   m.data[0] == 3;
        });
    }));
    m_recorder->setChannelOnline(3, true);
    m_recorder->injectMessage(4321, {1, 2, 3}, false);
    QVERIFY(m_conn->messages.waitForItem(zqMessage{4321, std::string("\x01\x02\x03", 3)}));
}

void tst_zqnetdevice::simpleCommands()
{
    m_conn->messages.clear();
    ZQNET_SIMPLE_CMD c{};
    c.mainCommand = 890;
    c.subCommand = 611;
    QCOMPARE(ZQNetSimpleCmd(m_conn->handle, &c), 1);
    QVERIFY(m_conn->messages.waitFor([](const std::vector<zqMessage> &v) {
        return std::any_of(v.begin(), v.end(), [](const zqMessage &m) {
            return m.number == 611 && m.data.size() == 4 * zqnp::chnstatus::kSize;
        });
    }));
    const char data[] = "abc";
    c.subCommand = 612;
    c.data = data;
    c.length = 3;
    QCOMPARE(ZQNetSimpleCmd(m_conn->handle, &c), 1);
    QVERIFY(m_conn->messages.waitForItem(zqMessage{612, ""}));
    const std::vector<std::string> log = m_recorder->log();
    QVERIFY(std::find(log.begin(), log.end(), "simple main=890 sub=612 bytes=3") != log.end());
    QCOMPARE(ZQNetSimpleCmd(12345, &c), 0);
}

void tst_zqnetdevice::parameters()
{
    struct answers
    {
        zqRecorder<std::string> texts;
        static int received(const char *data, int length, void *user)
        {
            static_cast<answers *>(user)->texts.add(std::string(data, size_t(length)));
            return 0;
        }
    } a;
    m_recorder->setParamAnswer("\"GetNetwork\"", "{\"result\":\"success\",\"data\":{\"ip\":\"127.0.0.1\"}}");
    const std::string query = "{\"cmd\":\"GetNetwork\"}";
    ZQNET_PARAM_JSON_REQUEST r{};
    r.message = 429;
    r.data = query.c_str();
    r.length = int(query.size());
    r.answerCallback = answers::received;
    r.userValue = &a;
    // The blocking query answers before it returns.
    QCOMPARE(ZQNetQueryParamJson(m_conn->handle, &r), 1);
    QCOMPARE(a.texts.size(), size_t(1));
    QVERIFY(a.texts.items().front().find("127.0.0.1") != std::string::npos);

    a.texts.clear();
    QCOMPARE(ZQNetAsyncStartQueryParamJson(m_conn->handle, &r), 1);
    QVERIFY(a.texts.waitForCount(1));
    QVERIFY(a.texts.items().front().find("127.0.0.1") != std::string::npos);

    // Stopped before the answer comes: the answer is never delivered.
    a.texts.clear();
    m_recorder->setSlowMs(300);
    QCOMPARE(ZQNetAsyncStartQueryParamJson(m_conn->handle, &r), 1);
    QCOMPARE(ZQNetAsyncStopQueryParamJson(m_conn->handle, &r), 1);
    QTest::qWait(500);
    m_recorder->setSlowMs(0);
    QCOMPARE(a.texts.size(), size_t(0));

    const std::string set = "{\"cmd\":\"SetNetwork\",\"ip\":\"127.0.0.2\"}";
    ZQNET_SET_PARAM_JSON_REQUEST s{};
    s.message = 429;
    s.data = set.c_str();
    s.length = int(set.size());
    s.answerCallback = answers::received;
    s.userValue = &a;
    QCOMPARE(ZQNetAsyncStartSetParamJson(m_conn->handle, &s), 1);
    QVERIFY(a.texts.waitForCount(1));
    const std::vector<std::string> log = m_recorder->log();
    QVERIFY(std::find(log.begin(), log.end(), "set param message=429 data=" + set) != log.end());

    // A temporary parameter comes back as a device message of its number.
    m_conn->messages.clear();
    ZQNET_TEMP_PARAM_REQUEST t{};
    t.message = 777;
    QCOMPARE(ZQNetQueryTemporaryParam(m_conn->handle, &t), 1);
    QVERIFY(m_conn->messages.waitFor([](const std::vector<zqMessage> &v) {
        return !v.empty() && v.back().number == 777;
    }));
}

void tst_zqnetdevice::aiReportsAndParameters()
{
    struct aiProbe
    {
        zqRecorder<int> statuses;
        zqRecorder<std::string> reports;
        zqRecorder<std::string> answers;
        static int report(const unsigned char *data, unsigned length, const unsigned char *header, void *user)
        {
            static_cast<aiProbe *>(user)->reports.add(std::to_string(header[0]) + "/" + std::to_string(header[1]) +
                                                      "/" + std::to_string(zqnp::getU32(data + 4)) + "/" +
                                                      std::to_string(length > 200));
            return 0;
        }
        static int answer(const unsigned char *data, unsigned length, void *user)
        {
            static_cast<aiProbe *>(user)->answers.add(std::string(reinterpret_cast<const char *>(data), length));
            return 0;
        }
        static int status(int code, void *user)
        {
            static_cast<aiProbe *>(user)->statuses.add(code);
            return 0;
        }
    } probe;
    ZQNET_ALARM_INFO_REQUEST r{};
    r.dataCallback = reinterpret_cast<void *>(&aiProbe::report);
    r.statusCallback = aiProbe::status;
    r.userValue = &probe;
    ZQNET_HANDLE reports = ZQNetStartAlarmRequestInfo(m_cameraConn->handle, &r);
    QVERIFY(reports != 0);
    QVERIFY(probe.statuses.waitForItem(1));
    // Report type 0, version 5, one record. The device lists the report connection only after it has
    // answered the open, so a report made at once may find nobody to go to: it is made again until one comes.
    QVERIFY(zqWaitUntil([&] {
        m_camera->injectFaceReport(0);
        return probe.reports.waitForItem("0/5/1/1", 200);
    }));
    ZQNetStopAlarmRequestInfo(&reports);

    ZQNET_ALARM_INFO_REQUEST p{};
    p.dataCallback = reinterpret_cast<void *>(&aiProbe::answer);
    p.statusCallback = aiProbe::status;
    p.userValue = &probe;
    ZQNET_HANDLE param = ZQNetStartAlarmParamInfo(m_cameraConn->handle, &p);
    QVERIFY(param != 0);
    QVERIFY(zqWaitUntil([&] {
        ZQNET_ALARM_PARAM_SEND s{};
        s.data = "{\"cmd\":\"GetFaceConfig\"}";
        s.length = 23;
        return ZQNetSendAlarmParamJson(param, &s) == 1;
    }));
    QVERIFY(probe.answers.waitForCount(1));
    QVERIFY(probe.answers.items().front().find("success") != std::string::npos);
    ZQNetStopAlarmParamInfo(&param);
    QCOMPARE(param, ZQNET_HANDLE(0));
}

ZQ_TEST_MAIN(tst_zqnetdevice)
#include "tst_zqnetdevice.moc"
