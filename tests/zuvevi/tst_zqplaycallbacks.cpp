#include "zqmrfile.h"
#include "zqplay.h"
#include "zqteststream.h"
#include "zqtesthome.h"

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>

using zqmedia::Frame;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The user value of a callback. A held one stands for memory the caller frees as soon as StopPlay or the callback's
// replacement returns; each of its calls keeps its thread until the test goes to stop or replace it, so that one is
// running then. A counting one only counts.
struct Probe {
    bool counting = false;
    std::atomic<int> calls{0};
    std::atomic<bool> leaving{false};
    std::atomic<bool> released{false};
    std::atomic<bool> usedAfterRelease{false};
};

void visit(void *user)
{
    Probe *p = static_cast<Probe *>(user);
    ++p->calls;
    if (p->counting)
        return;
    if (p->released.load())
        p->usedAfterRelease = true;
    const Clock::time_point until = Clock::now() + std::chrono::seconds(5);
    while (!p->leaving.load() && Clock::now() < until)
        std::this_thread::sleep_for(milliseconds(1));
    // A stop that does not wait for this call returns meanwhile; one that does cannot, and this goes on alone.
    const Clock::time_point grace = Clock::now() + milliseconds(100);
    while (!p->released.load() && Clock::now() < grace)
        std::this_thread::sleep_for(milliseconds(1));
    if (p->released.load())
        p->usedAfterRelease = true;
}

void onMessage(int, void *user, long long, long long) { visit(user); }
void onStream(int, int, long long, const void *, int, void *user) { visit(user); }
void onTime(long long, void *user) { visit(user); }
void onPicture(const ZQPlayPicture *, void *user) { visit(user); }
void onYuv(const ZQPlayYuvFrame *, void *user) { visit(user); }
void onPcm(const short *, int, int, int, void *user) { visit(user); }
void onZoom(const ZQPlayZoomInfo *, void *user) { visit(user); }
void onDual(int, const void *, void *user) { visit(user); }
void onLevels(int, int, void *user) { visit(user); }

bool isTalk(const QByteArray &kind) { return kind == "dual" || kind == "levels"; }

void registerProbe(void *play, const QByteArray &kind, Probe *probe)
{
    if (kind == "message") {
        ZQPlaySetCallbackMessageEx(play, &onMessage, probe);
    } else if (kind == "zoom") {
        ZQPlayZoomRecord record{};
        record.callback = &onZoom;
        record.user = probe;
        ZQPlaySetZoomCallback(play, &record);
    } else if (kind == "picture") {
        ZQPlayPictureRecord record{};
        record.callback = &onPicture;
        record.user = probe;
        ZQPlayRegisterPictureCallback(play, &record);
    } else if (kind == "dual") {
        ZQPlayRegisterSetDualCallback(play, &onDual, probe);
    } else if (kind == "levels") {
        ZQPlayRegisterSetAudioDbCallback(play, &onLevels, probe);
    } else {
        ZQPlayCallbackTable table{};
        table.user = probe;
        table.streamFrame = kind == "stream" ? &onStream : nullptr;
        table.playedTime = kind == "time" ? &onTime : nullptr;
        table.yuvFrame = kind == "yuv" ? &onYuv : nullptr;
        table.pcm = kind == "pcm" ? &onPcm : nullptr;
        ZQPlayRegisterManyCallbacks(play, &table);
    }
}

Frame soundFrame(int64_t time)
{
    Frame audio;
    audio.header.kind = zqmedia::FrameAudio;
    audio.header.codec = zqmedia::CodecG711A;
    audio.header.sampleRate = 8000;
    audio.header.audioChannels = 1;
    audio.header.time = time;
    audio.payload.assign(320, 0x55);
    audio.header.payloadLength = 320;
    return audio;
}

void input(void *play, const Frame &f)
{
    const std::vector<uint8_t> bytes = zqtest::netFrame(f);
    ZQPlayInputNetFrame(play, bytes.data(), int(bytes.size()));
}

// What makes the callbacks of the kind run, over and over until done: a live stream with sound, and the calls that
// answer on the caller's thread.
void provoke(void *play, const QByteArray &kind, const std::vector<Frame> &stream, const std::atomic<bool> &done)
{
    const int16_t silence[160] = {};
    for (size_t i = 0; !done.load(); ++i) {
        if (kind == "message") {
            ZQPlayLostPlay(play, nullptr);
        } else if (kind == "zoom") {
            ZQPlayAdjustViewArea(play, 0, 0, 0, 0);
        } else if (kind == "dual") {
            ZQPlayTalkData block{silence, int(sizeof silence), 1};
            ZQPlaySendDualTalkData(play, &block);
        } else if (!isTalk(kind)) {
            Frame f = stream[i % stream.size()];
            f.header.time = zqtest::kBaseTime + int64_t(i) * 40000;
            input(play, f);
            input(play, soundFrame(f.header.time + 1000));
        }
        std::this_thread::sleep_for(milliseconds(10));
    }
}

// A conversion whose progress callback destroys the instance.
struct Conversion {
    void *play = nullptr;
    std::atomic<bool> destroyed{false};
    std::atomic<int> callsAfterDestroy{0};
};

void destroyOnProgress(int, void *user)
{
    Conversion *c = static_cast<Conversion *>(user);
    if (c->destroyed.load()) {
        ++c->callsAfterDestroy;
        return;
    }
    ZQPlayDestroyPlayInstance(c->play);
    c->destroyed = true;
}

} // namespace

// How long a callback may run: never after the call that stops or replaces it has returned, nor after its instance
// is gone.
class tst_zqplaycallbacks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void noCallbackAfterStopOrReplace_data();
    void noCallbackAfterStopOrReplace();
    void destroyFromProgressCallback();

private:
    QTemporaryDir m_dir;
    std::vector<Frame> m_stream;
};

void tst_zqplaycallbacks::initTestCase()
{
    ZQPlayInitPlayLib(4, 0, 0);
    QVERIFY(m_dir.isValid());
    m_stream = zqtest::encodeTestStream(zqmedia::CodecH264, 160, 120, 50, 25, zqtest::kBaseTime, 1, 10);
}

void tst_zqplaycallbacks::cleanupTestCase() { ZQPlayDeinitPlayLib(); }

void tst_zqplaycallbacks::noCallbackAfterStopOrReplace_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<bool>("replace");
    for (const char *kind : {"message", "stream", "time", "picture", "yuv", "pcm", "zoom", "dual", "levels"}) {
        QTest::addRow("%s stopped", kind) << QByteArray(kind) << false;
        QTest::addRow("%s replaced", kind) << QByteArray(kind) << true;
    }
}

void tst_zqplaycallbacks::noCallbackAfterStopOrReplace()
{
    QFETCH(QByteArray, kind);
    QFETCH(bool, replace);
    void *play = ZQPlayCreatePlayInstance(isTalk(kind) ? ZQPLAY_KIND_TALK : ZQPLAY_KIND_LIVE);
    Probe held, replacement;
    replacement.counting = true;
    // Pictures are decoded only when something takes them.
    ZQPlayPictureRecord anyPicture{};
    anyPicture.callback = [](const ZQPlayPicture *, void *) {};
    ZQPlayRegisterPictureCallback(play, &anyPicture);
    registerProbe(play, kind, &held);
    if (isTalk(kind)) {
        ZQPlayTalkInfo info{};
        info.audioFormat = 1;
        QCOMPARE(ZQPlayStartDualTalk_V1(play, &info), 0);
    } else {
        QCOMPARE(ZQPlayStartPlay(play), 0);
    }
    std::atomic<bool> done{false};
    std::thread provoker([&] { provoke(play, kind, m_stream, done); });
    QTRY_VERIFY(held.calls.load() > 0);

    held.leaving = true;
    if (replace)
        registerProbe(play, kind, &replacement);
    else if (isTalk(kind))
        ZQPlayStopDualTalk(play);
    else
        ZQPlayStopPlay(play);
    held.released = true;

    // Anything still to come of the held callback comes before these: the replacement's calls, then the end of the
    // provoker and of the instance's threads.
    if (replace)
        QTRY_VERIFY(replacement.calls.load() > 0);
    done = true;
    provoker.join();
    QCOMPARE(ZQPlayDestroyPlayInstance(play), 0);
    QVERIFY(!held.usedAfterRelease.load());
}

void tst_zqplaycallbacks::destroyFromProgressCallback()
{
    const QString source = m_dir.filePath(QStringLiteral("source.avf"));
    const QString target = m_dir.filePath(QStringLiteral("target.mp4"));
    {
        zqmedia::ZQMRFileWriter writer;
        QVERIFY(writer.open(source.toStdString(), std::string()));
        for (const Frame &f : m_stream)
            QVERIFY(writer.write(f));
        QVERIFY(writer.close());
    }
    Conversion conversion;
    conversion.play = ZQPlayCreatePlayInstance(ZQPLAY_KIND_FILE);
    QCOMPARE(ZQPlayConvertFileStart(conversion.play, source.toUtf8().constData(), target.toUtf8().constData(),
                                    &conversion, &destroyOnProgress),
             0);
    // The conversion of a destroyed instance stops and takes away what it wrote, the last thing its thread does.
    QTRY_VERIFY(conversion.destroyed.load() && !QFile::exists(target));
    QCOMPARE(conversion.callsAfterDestroy.load(), 0);
}

ZQ_TEST_MAIN(tst_zqplaycallbacks)
#include "tst_zqplaycallbacks.moc"
