#include "zqaudio.h"
#include "zqmediaframe.h"
#include "zqplay.h"
#include "zqtesthome.h"

#include <QAudioDeviceInfo>

#include <atomic>
#include <cmath>
#include <mutex>

namespace {

// What a talk instance produced: encoded packets to send, decoded sound, levels.
struct TalkEvents {
    std::mutex mutex;
    std::vector<QByteArray> packets;
    std::vector<int16_t> decoded;
    int decodedRate = 0;
    std::vector<std::pair<int, int>> levels;
};

void onDual(int length, const void *data, void *user)
{
    TalkEvents *e = static_cast<TalkEvents *>(user);
    std::lock_guard<std::mutex> lock(e->mutex);
    e->packets.emplace_back(static_cast<const char *>(data), length);
}

void onPcm(const short *samples, int count, int rate, int, void *user)
{
    TalkEvents *e = static_cast<TalkEvents *>(user);
    std::lock_guard<std::mutex> lock(e->mutex);
    e->decoded.insert(e->decoded.end(), samples, samples + count);
    e->decodedRate = rate;
}

void onLevels(int recordDb, int playDb, void *user)
{
    TalkEvents *e = static_cast<TalkEvents *>(user);
    std::lock_guard<std::mutex> lock(e->mutex);
    e->levels.emplace_back(recordDb, playDb);
}

std::vector<int16_t> tone(int rate, double seconds, double amplitude)
{
    std::vector<int16_t> s(size_t(rate * seconds));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = int16_t(amplitude * std::sin(2 * M_PI * 440.0 * double(i) / rate));
    return s;
}

double rms(const std::vector<int16_t> &s, size_t from)
{
    double sum = 0;
    for (size_t i = from; i < s.size(); ++i)
        sum += double(s[i]) * s[i];
    return s.size() > from ? std::sqrt(sum / double(s.size() - from)) : 0;
}

// Destroys the instance when a failed check leaves the test early.
struct Instance {
    explicit Instance(int kind) : handle(ZQPlayCreatePlayInstance(kind)) {}
    ~Instance() { ZQPlayDestroyPlayInstance(handle); }
    operator void *() const { return handle; }
    void *handle;
};

} // namespace

// Two-way talk without a sound device: encoding of what is sent, decoding of what comes back, levels.
class tst_zqplaytalk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { ZQPlayInitPlayLib(4, 0, 0); }
    void cleanupTestCase() { ZQPlayDeinitPlayLib(); }
    void levels();
    void roundTrip_data();
    void roundTrip();
    void oneTalkAtATime();
    void stopFromInsideDualCallback();
    void soundAndVolume();
    void startUpOptions();
};

void tst_zqplaytalk::levels()
{
    QCOMPARE(zqplay::levelDb(nullptr, 0), 0);
    const std::vector<int16_t> silence(800, 0);
    QCOMPARE(zqplay::levelDb(silence.data(), silence.size()), 0);
    // A sine of amplitude A has an RMS of A / sqrt(2): 8000 gives 75 dB.
    const std::vector<int16_t> loud = tone(8000, 0.1, 8000);
    QCOMPARE(zqplay::levelDb(loud.data(), loud.size()), 75);
}

void tst_zqplaytalk::roundTrip_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bitsPerSample");
    QTest::newRow("G.711 A-law") << 1 << 8000 << 8;
    QTest::newRow("G.726 32 kbit/s") << 38 << 8000 << 4;
    QTest::newRow("G.726 16 kbit/s") << 36 << 8000 << 2;
    QTest::newRow("AAC LC") << 10 << 16000 << 0;
}

void tst_zqplaytalk::roundTrip()
{
    QFETCH(int, format);
    QFETCH(int, rate);
    QFETCH(int, bitsPerSample);
    TalkEvents events;
    Instance talk(ZQPLAY_KIND_TALK);
    QVERIFY(talk.handle);
    ZQPlayCallbackTable table{};
    table.user = &events;
    table.pcm = &onPcm;
    QCOMPARE(ZQPlayRegisterManyCallbacks(talk, &table), 0);
    QCOMPARE(ZQPlayRegisterSetDualCallback(talk, &onDual, &events), 0);
    QCOMPARE(ZQPlayRegisterSetAudioDbCallback(talk, &onLevels, &events), 0);
    ZQPlayTalkInfo info{};
    info.sampleRate = rate;
    info.sampleBits = 16;
    info.audioFormat = format;
    info.duplex = 1;
    QCOMPARE(ZQPlayStartDualTalk_V1(talk, &info), 0);

    // What the caller hands in is encoded in the talk format and given back to be sent.
    const std::vector<int16_t> sent = tone(rate, 1.0, 8000);
    for (size_t at = 0; at < sent.size(); at += size_t(rate) / 50) {
        ZQPlayTalkData block{sent.data() + at, int(std::min<size_t>(size_t(rate) / 50, sent.size() - at) * 2), 0};
        QCOMPARE(ZQPlaySendDualTalkData(talk, &block), 0);
    }
    std::vector<QByteArray> packets;
    {
        std::lock_guard<std::mutex> lock(events.mutex);
        packets = events.packets;
    }
    QVERIFY(!packets.empty());
    int total = 0;
    for (const QByteArray &p : packets)
        total += p.size();
    // G.726 goes out in the encoder's blocks (2048 samples at 32 kbit/s), so part of the second may wait.
    size_t expected = sent.size() * 8 / 10;
    if (bitsPerSample) {
        expected = size_t(total) * 8 / size_t(bitsPerSample);
        QVERIFY2(expected <= sent.size() && expected >= sent.size() / 4, qPrintable(QString::number(total)));
    } else {
        QVERIFY(packets.front().startsWith("\xff")); // ADTS, so that the far end needs no side information
    }

    // The device's sound comes back in the same format, bare or in a media frame without a codec as the network
    // library hands it on, and is decoded.
    for (size_t i = 0; i < packets.size(); ++i) {
        const QByteArray &p = packets[i];
        if (i % 2 == 0) {
            QCOMPARE(ZQPlayInputNetFrame(talk, p.constData(), p.size()), 0);
            continue;
        }
        zqmedia::FrameHeader h;
        h.kind = zqmedia::FrameAudio;
        h.codec = zqmedia::CodecNone;
        const std::vector<uint8_t> framed = zqmedia::encodeFrame(h, p.constData(), size_t(p.size()));
        QCOMPARE(ZQPlayInputNetFrame(talk, framed.data(), int(framed.size())), 0);
    }
    // A picture is no sound.
    zqmedia::FrameHeader video;
    video.kind = zqmedia::FrameKey;
    video.codec = zqmedia::CodecH264;
    const std::vector<uint8_t> picture = zqmedia::encodeFrame(video, packets.front().constData(), size_t(packets.front().size()));
    QCOMPARE(ZQPlayInputNetFrame(talk, picture.data(), int(picture.size())), -1);
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 std::lock_guard<std::mutex> lock(events.mutex);
                                 return events.decoded.size() >= expected * 9 / 10;
                             }()),
                             10000);
    // The levels report the loudest block of each side per report: what was said and what came back.
    auto loudest = [&] {
        std::lock_guard<std::mutex> lock(events.mutex);
        std::pair<int, int> top(0, 0);
        for (const std::pair<int, int> &l : events.levels)
            top = {std::max(top.first, l.first), std::max(top.second, l.second)};
        return top;
    };
    QTRY_VERIFY2(std::abs(loudest().first - 75) <= 1 && std::abs(loudest().second - 75) <= 3,
                 qPrintable(QStringLiteral("%1 %2").arg(loudest().first).arg(loudest().second)));
    {
        std::lock_guard<std::mutex> lock(events.mutex);
        QCOMPARE(events.decodedRate, rate);
        const double level = rms(events.decoded, events.decoded.size() / 4);
        QVERIFY2(level > 8000 / std::sqrt(2.0) * 0.7 && level < 8000 / std::sqrt(2.0) * 1.3, qPrintable(QString::number(level)));
    }
    QCOMPARE(ZQPlayStopDualTalk(talk), 0);
}

void tst_zqplaytalk::oneTalkAtATime()
{
    Instance first(ZQPLAY_KIND_TALK);
    Instance second(ZQPLAY_KIND_TALK);
    ZQPlayTalkInfo info{};
    info.audioFormat = 1;
    QCOMPARE(ZQPlayStartDualTalk_V1(first, &info), 0);
    QCOMPARE(ZQPlayStartDualTalk_V1(second, &info), ZQPLAY_TALK_BUSY);
    ZQPlayTalkData empty{nullptr, 0, 0};
    QCOMPARE(ZQPlaySendDualTalkData(second, &empty), -1);
    QCOMPARE(ZQPlayStopDualTalk(first), 0);
    QCOMPARE(ZQPlayStartDualTalk_V1(second, &info), 0);
    ZQPlayDestroyPlayInstance(second); // destroying a talking instance frees the sound devices
    QCOMPARE(ZQPlayStartDualTalk_V1(first, &info), 0);
    // Only a talk instance talks.
    void *live = ZQPlayCreatePlayInstance(ZQPLAY_KIND_LIVE);
    QCOMPARE(ZQPlayStartDualTalk_V1(live, &info), -1);
    ZQPlayDestroyPlayInstance(live);
}

namespace {
struct Stopper {
    void *talk = nullptr;
    std::atomic<int> calls{0};
    std::atomic<int> stopResult{1};
};
void stopOnDual(int, const void *, void *user)
{
    Stopper *s = static_cast<Stopper *>(user);
    if (++s->calls == 1)
        s->stopResult = ZQPlayStopDualTalk(s->talk);
}
} // namespace

void tst_zqplaytalk::stopFromInsideDualCallback()
{
    // The caller may end the talk from the callback that hands it a packet; the packets still encoded go nowhere.
    Stopper stopper;
    Instance talk(ZQPLAY_KIND_TALK);
    stopper.talk = talk;
    QCOMPARE(ZQPlayRegisterSetDualCallback(talk, &stopOnDual, &stopper), 0);
    ZQPlayTalkInfo info{};
    info.audioFormat = 1;
    QCOMPARE(ZQPlayStartDualTalk_V1(talk, &info), 0);
    const std::vector<int16_t> said = tone(8000, 0.2, 8000);
    ZQPlayTalkData block{said.data(), int(said.size() * sizeof(int16_t)), 0};
    QCOMPARE(ZQPlaySendDualTalkData(talk, &block), 0);
    QCOMPARE(stopper.stopResult.load(), 0);
    QCOMPARE(stopper.calls.load(), 1);
    QCOMPARE(ZQPlaySendDualTalkData(talk, &block), -1);
}

void tst_zqplaytalk::soundAndVolume()
{
    void *play = ZQPlayCreatePlayInstance(ZQPLAY_KIND_LIVE);
    QCOMPARE(ZQPlayGetPlayVolume_s(play), 50);
    QCOMPARE(ZQPlaySetPlayVolume_s(play, 80), 0);
    QCOMPARE(ZQPlayGetPlayVolume_s(play), 80);
    QCOMPARE(ZQPlaySetPlayVolume_s(play, 101), -1);
    QCOMPARE(ZQPlaySetPlayVolume_s(play, -1), -1);
    QCOMPARE(ZQPlayGetPlayVolume_s(play), 80);
    // Sound opens only where there is a device to play it.
    const bool device = !QAudioDeviceInfo::defaultOutputDevice().isNull();
    QCOMPARE(ZQPlayOpenSound(play), device ? 0 : -1);
    QCOMPARE(ZQPlayCloseSound(play), 0);
    ZQPlayDestroyPlayInstance(play);
    QCOMPARE(ZQPlayGetPlayVolume_s(play), -1);
}

void tst_zqplaytalk::startUpOptions()
{
    // The options the SDK wrapper passes at start-up are taken; decoding stays in software.
    QCOMPARE(ZQPlaySetMaxHardwareDecodeNumber(4), 0);
    ZQPlayInfo info{};
    info.enableHardwareRender = 1;
    QCOMPARE(ZQPlayRegisterPlayInfo(&info), 0);
    QCOMPARE(ZQPlayRegisterPlayInfo(nullptr), -1);
    const QByteArray cache = QDir::tempPath().toUtf8();
    ZQPlayMoreInfo more{};
    more.cacheDirectory = cache.constData();
    QCOMPARE(ZQPlayInitMoreInfo(&more), 0);
    QCOMPARE(ZQPlayClearFlag(1), 0);
    QVERIFY(!ZQPlayCreatePlayInstance(-1));
    void *sync = ZQPlayCreatePlayInstance(ZQPLAY_KIND_SYNC);
    QCOMPARE(ZQPlayInputNetFrame(sync, "x", 1), -1); // a clock takes no frames
    QCOMPARE(ZQPlayGetCurPlayedTime(sync), 0ull);
    QCOMPARE(ZQPlayDestroyPlayInstance(sync), 0);
}

ZQ_TEST_MAIN(tst_zqplaytalk)
#include "tst_zqplaytalk.moc"
