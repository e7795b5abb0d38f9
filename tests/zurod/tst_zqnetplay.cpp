// The network library's frames and downloads in the player: live frames straight into a play instance, and
// downloaded recordings opened as record files, against a virtual device on 127.0.0.1.

#include "zqnettestkit.h"
#include "zqplay.h"
#include "zqtesthome.h"

#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include <ctime>

namespace {

constexpr int64_t kSecond = 1000000;

// Yesterday at the given hour, as the device's time text and in microseconds (UTC, as the device keeps it).
struct dayTime
{
    ZQNET_TIME time{};
    int64_t us = 0;
};

dayTime yesterdayAt(int hour, int minute, int second)
{
    const time_t t = time(nullptr) - 86400;
    tm parts{};
    gmtime_r(&t, &parts);
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    dayTime d;
    d.us = int64_t(timegm(&parts)) * kSecond;
    d.time.year = uint16_t(parts.tm_year + 1900);
    d.time.month = uint8_t(parts.tm_mon + 1);
    d.time.day = uint8_t(parts.tm_mday);
    d.time.hour = uint8_t(hour);
    d.time.minute = uint8_t(minute);
    d.time.second = uint8_t(second);
    return d;
}

struct downloadProbe
{
    zqRecorder<int> statuses;
    static int status(int code, unsigned, void *, void *user)
    {
        static_cast<downloadProbe *>(user)->statuses.add(code);
        return 0;
    }
    // The first end status: "download ok", "download close", "storage record file err", ...
    int end(int timeoutMs = 30000) const
    {
        int code = 0;
        statuses.waitFor(
            [&](const std::vector<int> &v) {
                for (int c : v)
                    if (c != 295)
                        return (code = c), true;
                return false;
            },
            timeoutMs);
        return code;
    }
};

// The time range the player reads from record files, or the open result when it refuses them.
struct opened
{
    int result = -1;
    int64_t begin = 0;
    int64_t end = 0;
};

opened openInPlayer(const QStringList &paths, const QString &password = QString())
{
    std::vector<ZQPlayFileEntry> entries(size_t(paths.size()));
    for (int i = 0; i < paths.size(); ++i) {
        qstrncpy(entries[size_t(i)].path, paths[i].toUtf8().constData(), sizeof entries[size_t(i)].path);
        qstrncpy(entries[size_t(i)].password, password.toUtf8().constData(), sizeof entries[size_t(i)].password);
    }
    ZQPlayFileList list{};
    list.entries = entries.data();
    list.count = int(entries.size());
    void *play = ZQPlayCreatePlayInstance(ZQPLAY_KIND_FILE);
    opened o;
    o.result = ZQPlayNewOpenPlayFileListExV1(play, &list);
    unsigned long long begin = 0, end = 0;
    if (o.result == 0 && ZQPlayGetPlayFileTimeRange(play, &begin, &end) == 0) {
        o.begin = int64_t(begin);
        o.end = int64_t(end);
    }
    ZQPlayDestroyPlayInstance(play);
    return o;
}

}  // namespace

class tst_zqnetplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void liveFramesIntoPlayer();
    void downloadOpensInPlayer_data();
    void downloadOpensInPlayer();
    void downloadInPartsByKeyFrames();
    void downloadToFolderThatCannotBeWritten();

private:
    ZQNET_HANDLE startDownload(const dayTime &begin, const dayTime &end, const QString &path, downloadProbe &probe,
                               const char *password = nullptr, int maxMb = 0);

    zqdevsim m_sim;
    QTemporaryDir m_dir;
    std::unique_ptr<zqTestConnection> m_conn;
};

void tst_zqnetplay::initTestCase()
{
    QCOMPARE(ZQPlayInitPlayLib(4, 0, 0), 0);
    QVERIFY(m_dir.isValid());
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    // Main-stream recordings at 25 frames a second: a minute is a few megabytes, enough to cut into parts.
    zqdevsimdeviceconfig recorder = zqTestDevice("recorder", 2);
    recorder.mainWidth = 640;
    recorder.mainHeight = 360;
    recorder.recordFps = 25;
    QCOMPARE(m_sim.addDevice(recorder, &error), 0);
    ZQNetInit();
    m_conn = std::make_unique<zqTestConnection>();
    QVERIFY(m_conn->start("127.0.0.1", m_sim.device(0)->mediaPort(), "admin", "admin123") != 0);
    QVERIFY(m_conn->waitStatus(101));
}

void tst_zqnetplay::cleanupTestCase()
{
    m_conn.reset();
    ZQNetRelease();
    m_sim.stop();
    QCOMPARE(ZQPlayDeinitPlayLib(), 0);
}

ZQNET_HANDLE tst_zqnetplay::startDownload(const dayTime &begin, const dayTime &end, const QString &path,
                                          downloadProbe &probe, const char *password, int maxMb)
{
    ZQNET_DOWNLOAD_TIME_REQUEST r{};
    r.channel = 1;
    r.streamKind = 0;
    r.beginTime = begin.time;
    r.endTime = end.time;
    qstrncpy(r.fileName, path.toUtf8().constData(), sizeof r.fileName);
    r.one = 1;
    r.statusCallback = downloadProbe::status;
    r.userValue = &probe;
    r.password = password;
    r.maxSingleFileSize = maxMb;
    return ZQNetStartDownloadByTime(m_conn->handle, &r);
}

namespace {

struct livePlayer
{
    void *play = nullptr;
    std::atomic<int> accepted{0};
    std::atomic<int> refused{0};
    std::atomic<int> pictures{0};
    std::atomic<int> width{0};

    static int frame(const unsigned char *data, unsigned length, void *user, void *)
    {
        auto *self = static_cast<livePlayer *>(user);
        if (ZQPlayInputNetFrame(self->play, data, int(length)) == 0)
            ++self->accepted;
        else
            ++self->refused;
        return 1;
    }
    static void picture(const ZQPlayPicture *p, void *user)
    {
        auto *self = static_cast<livePlayer *>(user);
        self->width = p->width;
        ++self->pictures;
    }
};

}  // namespace

void tst_zqnetplay::liveFramesIntoPlayer()
{
    livePlayer live;
    live.play = ZQPlayCreatePlayInstance(ZQPLAY_KIND_LIVE);
    ZQPlayPictureRecord record{};
    record.callback = &livePlayer::picture;
    record.user = &live;
    QCOMPARE(ZQPlayRegisterPictureCallback(live.play, &record), 0);
    QCOMPARE(ZQPlayStartPlay(live.play), 0);
    ZQNET_PREVIEW_REQUEST r{};
    r.channel = 1;
    r.streamCode = 0;
    r.frameCallback = &livePlayer::frame;
    r.userValue = &live;
    ZQNET_HANDLE stream = ZQNetStartPreviewV1(m_conn->handle, &r);
    QVERIFY(stream != 0);
    QTRY_VERIFY_WITH_TIMEOUT(live.pictures.load() >= 10, 15000);
    ZQNetStopPreview(m_conn->handle, &stream);
    // Every frame the library delivered went into the player as it was.
    QVERIFY(live.accepted.load() >= 10);
    QCOMPARE(live.refused.load(), 0);
    QCOMPARE(live.width.load(), 640);
    QCOMPARE(ZQPlayDestroyPlayInstance(live.play), 0);
}

void tst_zqnetplay::downloadOpensInPlayer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("magic");  // first bytes of the file
    QTest::newRow("own container") << QStringLiteral("own.rec") << QString() << QByteArray("ZQMRFile");
    QTest::newRow("own container, password") << QStringLiteral("locked.zqmr") << QStringLiteral("rec-pass")
                                             << QByteArray("ZQMRFile");
    QTest::newRow("MP4") << QStringLiteral("clip.mp4") << QString() << QByteArray();
    QTest::newRow("AVI") << QStringLiteral("clip.avi") << QString() << QByteArray("RIFF");
}

void tst_zqnetplay::downloadOpensInPlayer()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QByteArray, magic);
    const dayTime begin = yesterdayAt(9, 0, 10);
    const dayTime end = yesterdayAt(9, 0, 14);
    const QString path = m_dir.filePath(name);
    const QByteArray secret = password.toUtf8();
    downloadProbe probe;
    ZQNET_HANDLE download = startDownload(begin, end, path, probe, password.isEmpty() ? nullptr : secret.constData());
    QVERIFY(download != 0);
    QCOMPARE(probe.end(), 291);
    ZQNetStopDownloadFile(&download);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(8).startsWith(magic));
    if (!password.isEmpty()) {
        QCOMPARE(openInPlayer({path}).result, int(ZQPLAY_OPEN_PASSWORD));
        QCOMPARE(openInPlayer({path}, QStringLiteral("wrong")).result, int(ZQPLAY_OPEN_PASSWORD));
    }
    // Four seconds at 25 frames a second: the last frame starts a frame before the end.
    const opened o = openInPlayer({path}, password);
    QCOMPARE(o.result, 0);
    QCOMPARE(o.begin, begin.us);
    QVERIFY2(std::abs(o.end - (end.us - kSecond / 25)) <= kSecond / 25,
             qPrintable(QString::number(o.end - begin.us)));
}

void tst_zqnetplay::downloadInPartsByKeyFrames()
{
    // A minute of recording cut at 1 MB: "cut.rec", "cut_1.rec", ...; each part starts at a key frame, plays
    // alone, and the parts follow each other without a gap.
    const dayTime begin = yesterdayAt(10, 0, 0);
    const dayTime end = yesterdayAt(10, 1, 0);
    downloadProbe probe;
    ZQNET_HANDLE download = startDownload(begin, end, m_dir.filePath(QStringLiteral("cut.rec")), probe, nullptr, 1);
    QVERIFY(download != 0);
    QCOMPARE(probe.end(), 291);
    ZQNetStopDownloadFile(&download);
    QStringList parts = {m_dir.filePath(QStringLiteral("cut.rec"))};
    for (int i = 1; QFile::exists(m_dir.filePath(QStringLiteral("cut_%1.rec").arg(i))); ++i)
        parts << m_dir.filePath(QStringLiteral("cut_%1.rec").arg(i));
    QVERIFY2(parts.size() >= 2, qPrintable(QString::number(QFileInfo(parts.front()).size())));
    int64_t next = begin.us;
    for (const QString &part : parts) {
        // A part may pass the limit by what follows its last key frame, never by more than a second.
        QVERIFY(QFileInfo(part).size() < 1024 * 1024 + 200 * 1024);
        const opened o = openInPlayer({part});
        QCOMPARE(o.result, 0);
        QCOMPARE(o.begin, next);
        QCOMPARE((o.begin - begin.us) % kSecond, int64_t(0));  // one key frame a second
        next = o.end + kSecond / 25;
    }
    QCOMPARE(next, end.us);
    // Opened as one list, the parts give the whole minute.
    const opened whole = openInPlayer(parts);
    QCOMPARE(whole.result, 0);
    QCOMPARE(whole.begin, begin.us);
    QCOMPARE(whole.end, end.us - kSecond / 25);
}

void tst_zqnetplay::downloadToFolderThatCannotBeWritten()
{
    downloadProbe probe;
    ZQNET_HANDLE download = startDownload(yesterdayAt(9, 0, 10), yesterdayAt(9, 0, 12),
                                          m_dir.filePath(QStringLiteral("no/such/folder/x.rec")), probe);
    QVERIFY(download != 0);
    QCOMPARE(probe.end(), 294);
    ZQNetStopDownloadFile(&download);
}

ZQ_TEST_MAIN(tst_zqnetplay)
#include "tst_zqnetplay.moc"
