#include "zqmediafile.h"
#include "zqmrfile.h"
#include "zqplay.h"
#include "zqteststream.h"
#include "zqtesthome.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <mutex>

using zqmedia::Frame;

namespace {

// What an instance reported, gathered from its callbacks.
struct Events {
    std::mutex mutex;
    std::vector<int> messages;
    std::vector<long long> times;
    std::vector<long long> walls;  // steady clock, microseconds, when each time was shown
    std::vector<long long> clocks; // the synchronous clock then, when one is watched
    void *sync = nullptr;
    QStringList texts;

    bool has(int code)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::find(messages.begin(), messages.end(), code) != messages.end();
    }
    std::vector<long long> shownTimes()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return times;
    }
};

void onMessage(int code, void *user, long long, long long)
{
    Events *e = static_cast<Events *>(user);
    std::lock_guard<std::mutex> lock(e->mutex);
    e->messages.push_back(code);
}

void onTime(long long time, void *user)
{
    Events *e = static_cast<Events *>(user);
    const long long clock = e->sync ? (long long)ZQPlayGetCurPlayedTime(e->sync) : 0;
    std::lock_guard<std::mutex> lock(e->mutex);
    e->times.push_back(time);
    e->walls.push_back(std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count());
    e->clocks.push_back(clock);
}

void onText(const char *text, void *user)
{
    Events *e = static_cast<Events *>(user);
    std::lock_guard<std::mutex> lock(e->mutex);
    e->texts << QString::fromUtf8(text);
}

// Destroys the instance when a failed check leaves the test early, before the events it reports to go.
struct Instance {
    explicit Instance(int kind) : handle(ZQPlayCreatePlayInstance(kind)) {}
    ~Instance() { ZQPlayDestroyPlayInstance(handle); }
    operator void *() const { return handle; }
    void *handle;
};

void watch(void *play, Events *events)
{
    ZQPlaySetCallbackMessageEx(play, &onMessage, events);
    ZQPlayCallbackTable table{};
    table.user = events;
    table.playedTime = &onTime;
    table.text = &onText;
    table.textUser = events;
    ZQPlayRegisterManyCallbacks(play, &table);
    // Pictures are decoded and paced only when something takes them.
    ZQPlayPictureRecord record{};
    record.callback = [](const ZQPlayPicture *, void *) {};
    ZQPlayRegisterPictureCallback(play, &record);
}

int openFile(void *play, const QString &path)
{
    ZQPlayFileEntry entry{};
    qstrncpy(entry.path, path.toUtf8().constData(), sizeof entry.path);
    ZQPlayFileList list{};
    list.entries = &entry;
    list.count = 1;
    return ZQPlayNewOpenPlayFileListExV1(play, &list);
}

void input(void *play, const Frame &f)
{
    const std::vector<uint8_t> bytes = zqtest::netFrame(f);
    ZQPlayInputNetFrame(play, bytes.data(), int(bytes.size()));
}

} // namespace

// Buffering, speed, direction, position, synchronous play and clip recording against known frame times.
class tst_zqplaytime : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void bufferFullAndReset();
    void liveNeverFull();
    void speed_data();
    void speed();
    void seek_data();
    void seek();
    void seekByKeyFrame();
    void singleFrame();
    void reverse();
    void synchronousPlay();
    void recordClip();
    void recordSwitchAndSizeLimit();

private:
    QTemporaryDir m_dir;
    std::vector<Frame> m_second; // one second at 25 frames, a key frame every 10
    QString m_file;
};

void tst_zqplaytime::initTestCase()
{
    ZQPlayInitPlayLib(4, 0, 0);
    QVERIFY(m_dir.isValid());
    m_second = zqtest::encodeTestStream(zqmedia::CodecH264, 160, 120, 25, 25, zqtest::kBaseTime, 1, 10);
    m_file = m_dir.filePath(QStringLiteral("second.avf"));
    zqmedia::ZQMRFileWriter writer;
    QVERIFY(writer.open(m_file.toStdString(), std::string()));
    for (const Frame &f : m_second)
        QVERIFY(writer.write(f));
    QVERIFY(writer.close());
}

void tst_zqplaytime::cleanupTestCase() { ZQPlayDeinitPlayLib(); }

void tst_zqplaytime::bufferFullAndReset()
{
    const auto frames = zqtest::encodeTestStream(zqmedia::CodecH264, 160, 120, 200, 25, zqtest::kBaseTime, 1, 10);
    Events events;
    Instance play(ZQPLAY_KIND_PLAYBACK);
    watch(play, &events);
    QCOMPARE(ZQPlayStartPlay(play), 0);
    size_t accepted = 0;
    int result = 0;
    for (; accepted < frames.size(); ++accepted) {
        const auto bytes = zqtest::netFrame(frames[accepted]);
        result = ZQPlayInputNetFrame(play, bytes.data(), int(bytes.size()));
        if (result != 0)
            break;
    }
    QCOMPARE(result, ZQPLAY_E_OUTOFMEMORY); // the answer comes at once instead of blocking
    QVERIFY(accepted >= 100 && accepted < 200);
    QVERIFY(!events.has(ZQPLAY_MSG_NEED_DATA));
    // Played fast the buffer drains and the player asks for more.
    QCOMPARE(ZQPlaySetPlayModeEx(play, ZQPLAY_MODE_FAST16, 0), 0);
    QTRY_VERIFY_WITH_TIMEOUT(events.has(ZQPLAY_MSG_NEED_DATA), 10000);
    // Cleared, it takes frames again at once, from a key frame.
    QCOMPARE(ZQPlayClearFrameBuffer(play), 0);
    QCOMPARE(ZQPlayClearFlagEx(play, 1), 0);
    input(play, frames[10]);
    QCOMPARE(ZQPlayLostPlay(play, nullptr), 0);
    QCOMPARE(ZQPlayResetPlay(play, nullptr), 0);
    QTRY_VERIFY(events.has(ZQPLAY_MSG_DEVICE_LOST) && events.has(ZQPLAY_MSG_DEVICE_RESET));
    QCOMPARE(ZQPlayClearTime(play), 0);
    QCOMPARE(ZQPlayGetCurPlayedTime(play), 0ull);
    QCOMPARE(ZQPlayDestroyPlayInstance(play), 0);
}

void tst_zqplaytime::liveNeverFull()
{
    void *play = ZQPlayCreatePlayInstance(ZQPLAY_KIND_LIVE);
    QCOMPARE(ZQPlaySetCushionRange(play, 1, 200), 0);
    QCOMPARE(ZQPlaySetCushionRange(play, 5, 1), -1);
    // Not started, so nothing is taken out: the oldest frames give way.
    Frame f = m_second.front();
    for (int i = 0; i < 1500; ++i) {
        f.header.time = zqtest::kBaseTime + i * 40000LL;
        const auto bytes = zqtest::netFrame(f);
        QCOMPARE(ZQPlayInputNetFrame(play, bytes.data(), int(bytes.size())), 0);
    }
    ZQPlayDestroyPlayInstance(play);
}

void tst_zqplaytime::speed_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("speed");
    QTest::newRow("normal") << int(ZQPLAY_MODE_NORMAL) << 1.0;
    QTest::newRow("2 times slower") << int(ZQPLAY_MODE_SLOW2) << 0.5;
    QTest::newRow("4 times faster") << int(ZQPLAY_MODE_FAST4) << 4.0;
}

void tst_zqplaytime::speed()
{
    QFETCH(int, mode);
    QFETCH(double, speed);
    Events events;
    Instance play(ZQPLAY_KIND_FILE);
    watch(play, &events);
    QCOMPARE(openFile(play, m_file), 0);
    QCOMPARE(ZQPlaySetPlayModeEx(play, mode, 0), 0);
    QCOMPARE(ZQPlayStartPlay(play), 0);
    QTRY_VERIFY_WITH_TIMEOUT(events.has(ZQPLAY_MSG_FILE_END), 10000);
    // Every position reported is the time of a frame, in order, up to the end. A picture later than the
    // player allows is skipped, which a loaded machine may cause now and then: most must show.
    const std::vector<long long> shown = events.shownTimes();
    QVERIFY2(shown.size() >= 20, qPrintable(QString::number(shown.size())));
    QVERIFY(std::adjacent_find(shown.begin(), shown.end(), std::greater_equal<long long>()) == shown.end());
    for (long long t : shown)
        QVERIFY((t - zqtest::kBaseTime) % 40000 == 0 && t >= zqtest::kBaseTime && t <= m_second.back().header.time);
    QVERIFY(shown.back() >= m_second[22].header.time);
    QCOMPARE(ZQPlayGetCurPlayedTime(play), static_cast<unsigned long long>(shown.back()));
    // The pace: a picture shows once the clock, running at the speed, reaches its time, late by no more than a busy
    // machine's scheduling. Measured from the picture that came earliest, so that the start is not counted, most are
    // on time; at a wrong speed most would be off by a large part of the playing time.
    std::vector<double> lateness;
    {
        std::lock_guard<std::mutex> lock(events.mutex);
        for (size_t i = 0; i < events.times.size(); ++i)
            lateness.push_back(double(events.walls[i] - events.walls[0]) / 1e6 -
                               double(events.times[i] - events.times[0]) / 1e6 / speed);
    }
    const double earliest = *std::min_element(lateness.begin(), lateness.end());
    for (double &l : lateness)
        l -= earliest;
    std::nth_element(lateness.begin(), lateness.begin() + long(lateness.size() / 2), lateness.end());
    const double typical = lateness[lateness.size() / 2];
    QVERIFY2(typical < 0.1, qPrintable(QString::number(typical)));
    QCOMPARE(ZQPlaySetPlayModeEx(play, 99, 0), -1);
    ZQPlayDestroyPlayInstance(play);
}

void tst_zqplaytime::seek_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<bool>("record");
    QTest::newRow("key frame") << qint64(400000) << false;
    QTest::newRow("between key frames") << qint64(520000) << false;
    QTest::newRow("by record") << qint64(880000) << true;
}

void tst_zqplaytime::seek()
{
    QFETCH(qint64, offset);
    QFETCH(bool, record);
    Events events;
    Instance play(ZQPLAY_KIND_FILE);
    watch(play, &events);
    QCOMPARE(openFile(play, m_file), 0);
    QCOMPARE(ZQPlaySetPlayModeEx(play, ZQPLAY_MODE_PAUSE, 0), 0);
    QCOMPARE(ZQPlayStartPlay(play), 0);
    const long long target = zqtest::kBaseTime + offset;
    if (record) {
        ZQPlaySeekRecord r{};
        r.time = target;
        r.index = -1;
        QCOMPARE(ZQPlaySetCurPlayedTimeV1(play, &r), 0);
    } else {
        QCOMPARE(ZQPlaySetCurPlayedTimeEX(play, target), 0);
    }
    // Paused, the picture at the new time shows; the frames before it are decoded but not shown.
    QTRY_VERIFY(!events.shownTimes().empty() && events.shownTimes().back() == target);
    QCOMPARE(ZQPlayGetCurPlayedTime(play), static_cast<unsigned long long>(target));
    QCOMPARE(ZQPlaySetPlayModeEx(play, ZQPLAY_MODE_FAST4, 0), 0);
    QTRY_VERIFY(events.has(ZQPLAY_MSG_FILE_END));
    // The first picture may have shown before the jump; from the jump on, the frames follow in order.
    std::vector<long long> shown = events.shownTimes();
    const auto at = std::find(shown.begin(), shown.end(), target);
    QVERIFY(at != shown.end());
    shown.erase(shown.begin(), at);
    QVERIFY(std::is_sorted(shown.begin(), shown.end()));
    QVERIFY(shown.back() >= m_second[22].header.time);
    QVERIFY(int(shown.size()) >= int(25 - offset / 40000) - 3);
    ZQPlayDestroyPlayInstance(play);
}

void tst_zqplaytime::seekByKeyFrame()
{
    Events events;
    Instance play(ZQPLAY_KIND_FILE);
    watch(play, &events);
    QCOMPARE(openFile(play, m_file), 0);
    QCOMPARE(ZQPlaySetPlayModeEx(play, ZQPLAY_MODE_PAUSE, 0), 0);
    QCOMPARE(ZQPlayStartPlay(play), 0);
    QCOMPARE(ZQPlaySeekByKeyFrameIndex(play, 0, 2, 0), 0);
    QTRY_COMPARE(ZQPlayGetCurPlayedTime(play), static_cast<unsigned long long>(zqtest::kBaseTime + 800000));
    QCOMPARE(ZQPlaySeekByKeyFrameIndex(play, 3, 0, 0), -1);
    // Opening again while playing replaces the files.
    QCOMPARE(openFile(play, m_file), 0);
    QCOMPARE(ZQPlayStartPlay(play), 0);
    QCOMPARE(ZQPlaySetPlayModeEx(play, ZQPLAY_MODE_FAST4, 0), 0);
    QTRY_VERIFY(events.has(ZQPLAY_MSG_FILE_END));
    ZQPlayDestroyPlayInstance(play);
}

void tst_zqplaytime::singleFrame()
{
    Events events;
    Instance play(ZQPLAY_KIND_FILE);
    watch(play, &events);
    QCOMPARE(openFile(play, m_file), 0);
    QCOMPARE(ZQPlaySetPlayModeEx(play, ZQPLAY_MODE_PAUSE, 0), 0);
    QCOMPARE(ZQPlayStartPlay(play), 0);
    QTRY_COMPARE(int(events.shownTimes().size()), 1);
    for (int step = 1; step <= 3; ++step) {
        QCOMPARE(ZQPlaySetPlayModeEx(play, ZQPLAY_MODE_SINGLE_FRAME, 0), 0);
        QTRY_COMPARE(int(events.shownTimes().size()), step + 1);
        QCOMPARE(events.shownTimes().back(), m_second[size_t(step)].header.time);
    }
    QTest::qWait(200);
    QCOMPARE(int(events.shownTimes().size()), 4); // still paused
    ZQPlayDestroyPlayInstance(play);
}

void tst_zqplaytime::reverse()
{
    Events events;
    Instance play(ZQPLAY_KIND_FILE);
    watch(play, &events);
    QCOMPARE(openFile(play, m_file), 0);
    QCOMPARE(ZQPlaySetPlayModeEx(play, ZQPLAY_MODE_PAUSE, 0), 0);
    QCOMPARE(ZQPlayStartPlay(play), 0);
    QCOMPARE(ZQPlaySetCurPlayedTimeEX(play, m_second.back().header.time), 0);
    QTRY_VERIFY(!events.shownTimes().empty() && events.shownTimes().back() == m_second.back().header.time);
    const size_t before = events.shownTimes().size();
    {
        std::lock_guard<std::mutex> lock(events.mutex);
        events.messages.clear();
    }
    QCOMPARE(ZQPlaySetPlayModeEx(play, ZQPLAY_MODE_REVERSE, 0), 0);
    QCOMPARE(ZQPlaySetPlayModeEx(play, ZQPLAY_MODE_FAST2, 0), 0);
    QTRY_VERIFY_WITH_TIMEOUT(events.has(ZQPLAY_MSG_FILE_END), 10000);
    std::vector<long long> shown = events.shownTimes();
    shown.erase(shown.begin(), shown.begin() + long(before));
    // The earlier frames, newest first, down to the first (a late one may be skipped on a loaded machine).
    QVERIFY2(shown.size() >= 19, qPrintable(QString::number(shown.size())));
    QVERIFY(std::adjacent_find(shown.begin(), shown.end(), std::less_equal<long long>()) == shown.end());
    QVERIFY(shown.front() < m_second.back().header.time);
    QVERIFY(shown.back() <= m_second[2].header.time);
    for (long long t : shown)
        QVERIFY((t - zqtest::kBaseTime) % 40000 == 0 && t >= zqtest::kBaseTime);
    ZQPlayDestroyPlayInstance(play);
}

void tst_zqplaytime::synchronousPlay()
{
    // Two members whose recordings cover the same seconds, and the clock they follow.
    const auto longer = zqtest::encodeTestStream(zqmedia::CodecH264, 160, 120, 75, 25, zqtest::kBaseTime, 2, 25);
    const QString second = m_dir.filePath(QStringLiteral("three.avf"));
    {
        zqmedia::ZQMRFileWriter writer;
        QVERIFY(writer.open(second.toStdString(), std::string()));
        for (const Frame &f : longer)
            writer.write(f);
        QVERIFY(writer.close());
    }
    Events ea, eb, es;
    Instance sync(ZQPLAY_KIND_SYNC);
    Instance a(ZQPLAY_KIND_FILE);
    Instance b(ZQPLAY_KIND_FILE);
    watch(a, &ea);
    watch(b, &eb);
    ZQPlaySetCallbackMessageEx(sync, &onMessage, &es);
    QCOMPARE(openFile(a, second), 0);
    QCOMPARE(openFile(b, second), 0);
    QCOMPARE(ZQPlaySetCurPlayedTimeEX(b, zqtest::kBaseTime + 1000000), 0); // b starts a second ahead
    QCOMPARE(ZQPlayAddSyncPlayInstance(sync, a), 0);
    QCOMPARE(ZQPlayAddSyncPlayInstance(sync, b), 0);
    QCOMPARE(ZQPlayAddSyncPlayInstance(sync, sync), -1);
    QCOMPARE(ZQPlayStartPlay(sync), 0);
    // A jump of the synchronous play moves both to one time.
    {
        std::lock_guard<std::mutex> la(ea.mutex), lb(eb.mutex);
        ea.sync = eb.sync = sync;
    }
    QCOMPARE(ZQPlaySetCurPlayedTimeEX(sync, zqtest::kBaseTime + 400000), 0);
    auto afterJump = [&](Events &e) {
        std::vector<long long> lags;
        std::lock_guard<std::mutex> lock(e.mutex);
        for (size_t i = 0; i < e.times.size(); ++i)
            if (e.times[i] > zqtest::kBaseTime + 400000 && e.clocks[i] != 0)
                lags.push_back(e.clocks[i] - e.times[i]);
        return lags;
    };
    QTRY_VERIFY_WITH_TIMEOUT(afterJump(ea).size() >= 10 && afterJump(eb).size() >= 10, 10000);
    // Each picture shows once the shared clock has reached its time, and typically within two frames of it on a
    // busy machine (a member a second apart would be 25 frames off); the median keeps a thread held up now and then
    // from deciding the result.
    for (Events *e : {&ea, &eb}) {
        std::vector<long long> lags = afterJump(*e);
        QVERIFY(*std::min_element(lags.begin(), lags.end()) >= -5000);
        std::nth_element(lags.begin(), lags.begin() + long(lags.size() / 2), lags.end());
        QVERIFY2(lags[lags.size() / 2] <= 80000, qPrintable(QString::number(lags[lags.size() / 2])));
    }
    // Paused together.
    QCOMPARE(ZQPlaySetPlayMode(sync, ZQPLAY_MODE_PAUSE, 0), 0);
    QTest::qWait(150);
    const auto pa = ZQPlayGetCurPlayedTime(a);
    const auto pb = ZQPlayGetCurPlayedTime(b);
    QTest::qWait(200);
    QCOMPARE(ZQPlayGetCurPlayedTime(a), pa);
    QCOMPARE(ZQPlayGetCurPlayedTime(b), pb);
    QCOMPARE(ZQPlaySetPlayMode(sync, ZQPLAY_MODE_REVERSE, 0), -1);
    QCOMPARE(ZQPlayDelSyncPlayInstance(sync, b), 0);
    QCOMPARE(ZQPlayDelSyncPlayInstance(sync, b), -1);
    QCOMPARE(ZQPlayStopPlay(sync), 0);
    ZQPlayDestroyPlayInstance(a);
    ZQPlayDestroyPlayInstance(b);
    ZQPlayDestroyPlayInstance(sync);
}

void tst_zqplaytime::recordClip()
{
    const auto frames = zqtest::encodeTestStream(zqmedia::CodecH264, 320, 240, 40, 25, zqtest::kBaseTime, 3, 10);
    Events events;
    Instance play(ZQPLAY_KIND_LIVE);
    watch(play, &events);
    QCOMPARE(ZQPlayStartPlay(play), 0);
    const QString clip = m_dir.filePath(QStringLiteral("clip.avf"));
    const QString picture = m_dir.filePath(QStringLiteral("clip.png"));
    const QByteArray clipName = clip.toUtf8();
    const QByteArray pictureName = picture.toUtf8();
    ZQPlayRecordRequest request{};
    request.fileName = clipName.constData();
    request.pictureName = pictureName.constData();
    request.maxFileSizeMb = 1024;
    // The clip starts at the first key frame after the request: frames 3..39.
    for (int i = 0; i < 3; ++i)
        input(play, frames[size_t(i)]);
    QTRY_COMPARE(ZQPlayGetCurPlayedTime(play), static_cast<unsigned long long>(frames[2].header.time));
    QCOMPARE(ZQPlayStartlocalrecordFileEx(play, &request), 0);
    QCOMPARE(ZQPlayStartlocalrecordFileEx(play, &request), -1); // already recording
    for (size_t i = 3; i < frames.size(); ++i)
        input(play, frames[i]);
    QTRY_COMPARE(ZQPlayGetCurPlayedTime(play), static_cast<unsigned long long>(frames.back().header.time));
    unsigned long long begin = 0, end = 0;
    QCOMPARE(ZQPlayStoplocalrecord(play, &begin, &end), 0);
    unsigned long long untouched = 7;
    QCOMPARE(ZQPlayStoplocalrecord(play, &untouched, nullptr), -1);
    QCOMPARE(untouched, 7ull);
    QCOMPARE((long long)begin, frames[10].header.time);
    QCOMPARE((long long)end, frames.back().header.time);
    QVERIFY(!QImage(picture).isNull());
    {
        std::lock_guard<std::mutex> lock(events.mutex);
        QCOMPARE(events.texts.size(), 2);
        const QJsonObject first = QJsonDocument::fromJson(events.texts[0].toUtf8()).object();
        QCOMPARE(first.value(QStringLiteral("record begin")).toObject().value(QStringLiteral("file name")).toString(), clip);
        const QJsonObject last = QJsonDocument::fromJson(events.texts[1].toUtf8()).object().value(QStringLiteral("record end")).toObject();
        QCOMPARE(last.value(QStringLiteral("frame end time")).toString(),
                 QDateTime::fromMSecsSinceEpoch(frames.back().header.time / 1000).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        QVERIFY(last.contains(QStringLiteral("pc end time")));
    }
    ZQPlayDestroyPlayInstance(play);

    // Reopened as a file, with its time range.
    Instance file(ZQPLAY_KIND_FILE);
    QCOMPARE(openFile(file, clip), 0);
    unsigned long long rb = 0, re = 0;
    QCOMPARE(ZQPlayGetPlayFileTimeRange(file, &rb, &re), 0);
    QCOMPARE(rb, begin);
    QCOMPARE(re, end);
    ZQPlayDestroyPlayInstance(file);

    // Converted to MP4 and checked by an independent reader.
    const QString mp4 = m_dir.filePath(QStringLiteral("clip.mp4"));
    std::atomic<bool> stop{false};
    QCOMPARE(zqmedia::convertRecordFile(clip.toStdString(), mp4.toStdString(), stop, nullptr), 0);
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    if (ffprobe.isEmpty())
        QSKIP("ffprobe is not installed");
    QProcess probe;
    probe.start(ffprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                          QStringLiteral("-show_entries"), QStringLiteral("stream=codec_name,nb_read_frames"),
                          QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"), mp4});
    QVERIFY(probe.waitForFinished(60000));
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    QVERIFY2(out.contains(QStringLiteral("codec_name=h264")) && out.contains(QStringLiteral("nb_read_frames=30")),
             qPrintable(out));
}

void tst_zqplaytime::recordSwitchAndSizeLimit()
{
    // Large made-up frames: recording copies frames without decoding them.
    Events events;
    Instance play(ZQPLAY_KIND_LIVE);
    watch(play, &events);
    ZQPlayPictureRecord none{};
    ZQPlayRegisterPictureCallback(play, &none);
    QCOMPARE(ZQPlayStartPlay(play), 0);
    const QString first = m_dir.filePath(QStringLiteral("roll.avf"));
    const QByteArray firstName = first.toUtf8();
    ZQPlayRecordRequest request{};
    request.fileName = firstName.constData();
    request.maxFileSizeMb = 1;
    QCOMPARE(ZQPlayStartlocalrecordFileEx(play, &request), 0);
    Frame f;
    f.header.codec = zqmedia::CodecH264;
    f.payload.assign(100 * 1024, 0x5a);
    f.header.payloadLength = uint32_t(f.payload.size());
    auto feed = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            f.header.kind = i % 5 == 0 ? zqmedia::FrameKey : zqmedia::FrameDelta;
            f.header.time = zqtest::kBaseTime + i * 40000LL;
            input(play, f);
        }
    };
    feed(0, 30);
    QTRY_COMPARE(ZQPlayGetCurPlayedTime(play), static_cast<unsigned long long>(zqtest::kBaseTime + 29 * 40000LL));
    const QString next = m_dir.filePath(QStringLiteral("next.avf"));
    const QByteArray nextName = next.toUtf8();
    ZQPlaySwitchRequest sw{};
    sw.fileName = nextName.constData();
    QCOMPARE(ZQPlaySwitchRecordFileV1(play, &sw), 0);
    feed(30, 40);
    QTRY_COMPARE(ZQPlayGetCurPlayedTime(play), static_cast<unsigned long long>(zqtest::kBaseTime + 39 * 40000LL));
    unsigned long long begin = 0, end = 0;
    QCOMPARE(ZQPlayStoplocalrecord(play, &begin, &end), 0);
    QCOMPARE((long long)begin, zqtest::kBaseTime);
    QCOMPARE((long long)end, zqtest::kBaseTime + 39 * 40000LL);
    ZQPlayDestroyPlayInstance(play);
    // 30 frames of 100 KiB roll over at 1 MiB on key frames: roll.avf, roll_1.avf, roll_2.avf; then next.avf.
    const QStringList parts = {QStringLiteral("roll.avf"), QStringLiteral("roll_1.avf"), QStringLiteral("roll_2.avf"),
                               QStringLiteral("next.avf")};
    long long expectedBegin = zqtest::kBaseTime;
    for (const QString &name : parts) {
        zqmedia::ZQMRFileReader reader;
        QCOMPARE(reader.open(m_dir.filePath(name).toStdString(), std::string()), 0);
        QCOMPARE((long long)reader.beginTime(), expectedBegin);
        Frame first;
        QCOMPARE(reader.read(&first), 1);
        QVERIFY(first.header.isKey());
        QVERIFY(QFileInfo(m_dir.filePath(name)).size() < 1300 * 1024);
        expectedBegin = reader.endTime() + 40000;
    }
    QCOMPARE(expectedBegin, zqtest::kBaseTime + 40 * 40000LL);
    std::lock_guard<std::mutex> lock(events.mutex);
    QCOMPARE(events.texts.size(), 8); // a begin and an end for each of the four files
    QVERIFY(events.texts[1].contains(QStringLiteral("record end")) && events.texts[2].contains(QStringLiteral("record begin")));
}

ZQ_TEST_MAIN(tst_zqplaytime)
#include "tst_zqplaytime.moc"
