#include "zqmediafile.h"
#include "zqmrfile.h"
#include "zqplay.h"
#include "zqplayframe.h"
#include "zqteststream.h"
#include "zqtesthome.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>

using zqmedia::Frame;

// The network frame format, our record container, other containers, conversion, and broken input.
class tst_zqplayfiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void frameHeaderRoundTrip();
    void brokenFrames_data();
    void brokenFrames();
    void bareAnnexB_data();
    void bareAnnexB();
    void recordFileRoundTrip();
    void recordFileWithoutIndex();
    void emptyPayload();
    void recordFileDamage();
    void recordFilePassword();
    void openResults_data();
    void openResults();
    void convert_data();
    void convert();
    void brokenInputToPlayer();

private:
    QString writeRecord(const QString &name, const std::vector<Frame> &frames, const std::string &password = {});
    QTemporaryDir m_dir;
    std::vector<Frame> m_stream;
};

void tst_zqplayfiles::initTestCase()
{
    ZQPlayInitPlayLib(4, 0, 0);
    QVERIFY(m_dir.isValid());
    m_dir.setAutoRemove(!qEnvironmentVariableIsSet("ZQ_KEEP"));
    m_stream = zqtest::encodeTestStream(zqmedia::CodecH264, 320, 240, 50, 25, zqtest::kBaseTime, 1, 10);
    // Sound between the pictures, as a device sends it.
    std::vector<Frame> mixed;
    for (size_t i = 0; i < m_stream.size(); ++i) {
        mixed.push_back(m_stream[i]);
        Frame audio;
        audio.header.kind = zqmedia::FrameAudio;
        audio.header.codec = zqmedia::CodecG711A;
        audio.header.sampleRate = 8000;
        audio.header.audioChannels = 1;
        audio.header.time = m_stream[i].header.time + 1000;
        audio.payload.assign(320, 0xd5);
        audio.header.payloadLength = 320;
        mixed.push_back(audio);
    }
    m_stream = mixed;
}

void tst_zqplayfiles::cleanupTestCase() { ZQPlayDeinitPlayLib(); }

QString tst_zqplayfiles::writeRecord(const QString &name, const std::vector<Frame> &frames, const std::string &password)
{
    const QString path = m_dir.filePath(name);
    zqmedia::ZQMRFileWriter writer;
    if (!writer.open(path.toStdString(), password))
        return QString();
    for (const Frame &f : frames)
        if (!writer.write(f))
            return QString();
    return writer.close() ? path : QString();
}

void tst_zqplayfiles::frameHeaderRoundTrip()
{
    const Frame &f = m_stream.front();
    const std::vector<uint8_t> bytes = zqtest::netFrame(f);
    QCOMPARE(int(bytes.size()), int(zqmedia::kHeaderSize) + int(f.payload.size()));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(bytes.data()), 4), QByteArray("ZQMF"));
    Frame back;
    QVERIFY(zqplay::parseNetFrame(bytes.data(), bytes.size(), &back));
    QCOMPARE(back.header.kind, uint8_t(zqmedia::FrameKey));
    QCOMPARE(back.header.codec, uint8_t(zqmedia::CodecH264));
    QCOMPARE(back.header.time, f.header.time);
    QCOMPARE(back.header.width, uint16_t(320));
    QCOMPARE(back.header.channel, uint16_t(1));
    QCOMPARE(back.header.fps, uint8_t(25));
    QVERIFY(back.payload == f.payload);
    // A longer header of a later version is skipped over.
    std::vector<uint8_t> longer(bytes.begin(), bytes.begin() + zqmedia::kHeaderSize);
    longer[6] = uint8_t(zqmedia::kHeaderSize + 8);
    longer.insert(longer.end(), 8, 0xee);
    longer.insert(longer.end(), f.payload.begin(), f.payload.end());
    QVERIFY(zqplay::parseNetFrame(longer.data(), longer.size(), &back));
    QVERIFY(back.payload == f.payload);
}

void tst_zqplayfiles::brokenFrames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const std::vector<uint8_t> good = zqtest::netFrame(m_stream.front());
    const QByteArray whole(reinterpret_cast<const char *>(good.data()), int(good.size()));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header cut") << whole.left(20);
    QTest::newRow("payload cut") << whole.left(whole.size() - 1);
    QTest::newRow("bytes after the payload") << whole + QByteArray(3, '\0');
    QByteArray kind = whole;
    kind[5] = char(9);
    QTest::newRow("unknown kind") << kind;
    QByteArray codec = whole;
    codec[4] = char(77);
    QTest::newRow("unknown codec") << codec;
    QByteArray audio = whole;
    audio[5] = char(zqmedia::FrameAudio);
    QTest::newRow("video codec in an audio frame") << audio;
    QByteArray huge = whole;
    huge[15] = char(0x7f);
    QTest::newRow("oversize length") << huge;
    QByteArray shortHeader = whole;
    shortHeader[6] = char(20);
    QTest::newRow("header size too small") << shortHeader;
    QTest::newRow("garbage") << QByteArray("this is no video at all, just text");
}

void tst_zqplayfiles::brokenFrames()
{
    QFETCH(QByteArray, bytes);
    Frame f;
    QVERIFY(!zqplay::parseNetFrame(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()), &f));
}

void tst_zqplayfiles::bareAnnexB_data()
{
    QTest::addColumn<int>("codec");
    QTest::newRow("H.264") << int(zqmedia::CodecH264);
    QTest::newRow("H.265") << int(zqmedia::CodecH265);
}

void tst_zqplayfiles::bareAnnexB()
{
    QFETCH(int, codec);
    const auto frames = zqtest::encodeTestStream(codec, 160, 120, 3, 25, zqtest::kBaseTime, 1, 10);
    Frame f;
    QVERIFY(zqplay::parseNetFrame(frames[0].payload.data(), frames[0].payload.size(), &f));
    QCOMPARE(int(f.header.codec), codec);
    QVERIFY(f.header.isKey());
    QVERIFY(zqplay::parseNetFrame(frames[1].payload.data(), frames[1].payload.size(), &f));
    QCOMPARE(int(f.header.kind), int(zqmedia::FrameDelta));
}

void tst_zqplayfiles::recordFileRoundTrip()
{
    const QString path = writeRecord(QStringLiteral("round.avf"), m_stream);
    QVERIFY(!path.isEmpty());
    QVERIFY(zqmedia::isZQMRFile(path.toStdString()));
    zqmedia::ZQMRFileReader reader;
    QCOMPARE(reader.open(path.toStdString(), std::string()), 0);
    QCOMPARE(reader.beginTime(), m_stream.front().header.time);
    QCOMPARE(reader.endTime(), m_stream.back().header.time);
    QCOMPARE(int(reader.keyFrames().size()), 5);
    Frame f;
    for (const Frame &expected : m_stream) {
        QCOMPARE(reader.read(&f), 1);
        QCOMPARE(f.header.time, expected.header.time);
        QVERIFY(f.payload == expected.payload);
    }
    QCOMPARE(reader.read(&f), 0);
    // A time between key frames lands on the key frame before it.
    QVERIFY(reader.seekTime(zqtest::kBaseTime + 1000000));
    QCOMPARE(reader.read(&f), 1);
    QCOMPARE(f.header.time, zqtest::kBaseTime + 800000);
    QVERIFY(f.header.isKey());
}

void tst_zqplayfiles::recordFileWithoutIndex()
{
    // A recording cut off by a power loss: no index, and the last record half written.
    const QString path = writeRecord(QStringLiteral("cut.avf"), m_stream);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QByteArray all = file.readAll();
    const int cut = all.indexOf("ZQMRIndx") - 100;
    QVERIFY(cut > 0);
    QVERIFY(file.resize(cut));
    file.close();
    zqmedia::ZQMRFileReader reader;
    QCOMPARE(reader.open(path.toStdString(), std::string()), 0);
    QCOMPARE(reader.beginTime(), m_stream.front().header.time);
    QVERIFY(reader.endTime() < m_stream.back().header.time);
    QCOMPARE(int(reader.keyFrames().size()), 5);
    int frames = 0;
    Frame f;
    while (reader.read(&f) == 1)
        ++frames;
    QVERIFY(frames >= int(m_stream.size()) - 2);
}

void tst_zqplayfiles::emptyPayload()
{
    // Found by fuzzing: the check sum of an empty payload read outside the buffer.
    Frame empty = m_stream[1];
    empty.payload.clear();
    empty.header.payloadLength = 0;
    const QString path = m_dir.filePath(QStringLiteral("empty.avf"));
    {
        zqmedia::ZQMRFileWriter writer;
        QVERIFY(writer.open(path.toStdString(), std::string()));
        QVERIFY(writer.write(m_stream[0]));
        // A frame no player decodes would read as damage and hide what follows: it is refused.
        Frame odd = m_stream[0];
        odd.header.codec = zqmedia::CodecNone;
        QVERIFY(!writer.write(odd));
        QVERIFY(writer.write(empty));
        QVERIFY(writer.close());
    }
    zqmedia::ZQMRFileReader reader;
    QCOMPARE(reader.open(path.toStdString(), std::string()), 0);
    Frame f;
    QCOMPARE(reader.read(&f), 1);
    QCOMPARE(reader.read(&f), 1);
    QVERIFY(f.payload.empty());
    QCOMPARE(reader.read(&f), 0);
}

void tst_zqplayfiles::recordFileDamage()
{
    const QString path = writeRecord(QStringLiteral("damaged.avf"), m_stream);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.seek(zqmedia::kZQMRHeaderSize + zqmedia::kZQMRRecordHeaderSize + 10);
    file.write("XXXX");
    file.close();
    zqmedia::ZQMRFileReader reader;
    QCOMPARE(reader.open(path.toStdString(), std::string()), 0);
    Frame f;
    QCOMPARE(reader.read(&f), -2); // the damaged frame fails its check
    QCOMPARE(reader.read(&f), 1);  // and the next one reads
}

void tst_zqplayfiles::recordFilePassword()
{
    const QString path = writeRecord(QStringLiteral("secret.avf"), m_stream, "s3cret");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray all = file.readAll();
    const QByteArray plain(reinterpret_cast<const char *>(m_stream.front().payload.data()), 64);
    QVERIFY2(!all.contains(plain), "payloads are not stored in the clear");
    QVERIFY(!all.contains("s3cret"));
    zqmedia::ZQMRFileReader reader;
    QCOMPARE(reader.open(path.toStdString(), std::string()), int(ZQPLAY_OPEN_PASSWORD));
    QCOMPARE(reader.open(path.toStdString(), "wrong"), int(ZQPLAY_OPEN_PASSWORD));
    QCOMPARE(reader.open(path.toStdString(), "s3cret"), 0);
    Frame f;
    QCOMPARE(reader.read(&f), 1);
    QVERIFY(f.payload == m_stream.front().payload);
}

void tst_zqplayfiles::openResults_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("result");
    QTest::newRow("missing") << QByteArray() << QString() << int(ZQPLAY_OPEN_NOT_FOUND);
    QTest::newRow("magic and nothing else") << QByteArray("ZQMRFile") << QString() << int(ZQPLAY_OPEN_UNKNOWN);
    QTest::newRow("Hikvision") << QByteArray("IMKH\x01\x02\x03\x04 and more") << QString() << int(ZQPLAY_OPEN_OTHER_MAKER);
    QTest::newRow("garbage") << QByteArray(4000, 'q') << QString() << int(ZQPLAY_OPEN_UNKNOWN_CONTAINER);
    QTest::newRow("needs password") << QByteArray("secret") << QString() << int(ZQPLAY_OPEN_PASSWORD);
    QTest::newRow("right password") << QByteArray("secret") << QStringLiteral("s3cret") << 0;
    QTest::newRow("plain") << QByteArray("plain") << QString() << 0;
}

void tst_zqplayfiles::openResults()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, password);
    QFETCH(int, result);
    QString path = m_dir.filePath(QStringLiteral("open-%1.avf").arg(QTest::currentDataTag()).replace(' ', '_'));
    if (content == "secret")
        path = writeRecord(QStringLiteral("open-secret.avf"), m_stream, "s3cret");
    else if (content == "plain")
        path = writeRecord(QStringLiteral("open-plain.avf"), m_stream);
    else if (!content.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    void *play = ZQPlayCreatePlayInstance(ZQPLAY_KIND_FILE);
    ZQPlayFileEntry entry{};
    qstrncpy(entry.path, path.toUtf8().constData(), sizeof entry.path);
    qstrncpy(entry.password, password.toUtf8().constData(), sizeof entry.password);
    ZQPlayFileList list{};
    list.entries = &entry;
    list.count = 1;
    QCOMPARE(ZQPlayNewOpenPlayFileListExV1(play, &list), result);
    if (result == 0) {
        unsigned long long begin = 0, end = 0;
        QCOMPARE(ZQPlayGetPlayFileTimeRange(play, &begin, &end), 0);
        QCOMPARE(qint64(begin), m_stream.front().header.time);
        QCOMPARE(qint64(end), m_stream.back().header.time);
        QCOMPARE(ZQPlayClosePlayFile(play), 0);
    }
    QCOMPARE(ZQPlayDestroyPlayInstance(play), 0);
}

namespace {
std::atomic<int> g_progress{-2};
std::atomic<int> g_progressCalls{0};
void onProgress(int progress, void *)
{
    g_progress = progress;
    ++g_progressCalls;
}
} // namespace

void tst_zqplayfiles::convert_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("format");
    QTest::newRow("MP4") << QStringLiteral("mp4") << QStringLiteral("mov,mp4,m4a,3gp,3g2,mj2");
    QTest::newRow("AVI") << QStringLiteral("avi") << QStringLiteral("avi");
}

void tst_zqplayfiles::convert()
{
    QFETCH(QString, suffix);
    QFETCH(QString, format);
    const QString source = writeRecord(QStringLiteral("convert.avf"), m_stream);
    const QString target = m_dir.filePath(QStringLiteral("converted.") + suffix);
    void *play = ZQPlayCreatePlayInstance(ZQPLAY_KIND_FILE);
    g_progress = -2;
    g_progressCalls = 0;
    QCOMPARE(ZQPlayConvertFileStart(play, m_dir.filePath(QStringLiteral("missing.avf")).toUtf8().constData(),
                                    target.toUtf8().constData(), nullptr, &onProgress),
             -1);
    QCOMPARE(ZQPlayConvertFileStart(play, source.toUtf8().constData(), target.toUtf8().constData(), nullptr, &onProgress),
             0);
    QTRY_COMPARE(g_progress.load(), 100);
    QVERIFY(g_progressCalls.load() > 2);
    QCOMPARE(ZQPlayConvertFileStop(play), 0);
    ZQPlayDestroyPlayInstance(play);

    // The converted file plays in our reader with the same times.
    int result = 0;
    std::unique_ptr<zqmedia::MediaReader> reader = zqmedia::openMediaReader(target.toStdString(), std::string(), &result);
    QVERIFY(reader);
    QCOMPARE(reader->beginTime(), m_stream.front().header.time);
    Frame f;
    int video = 0;
    while (reader->read(&f) == 1)
        video += f.header.isVideo();
    QCOMPARE(video, 50);

    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    if (ffprobe.isEmpty())
        QSKIP("ffprobe is not installed");
    QProcess probe;
    probe.start(ffprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                          QStringLiteral("-show_entries"),
                          QStringLiteral("format=format_name:stream=codec_name,width,height,nb_read_frames"),
                          QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"), target});
    QVERIFY(probe.waitForFinished(60000));
    QCOMPARE(probe.exitCode(), 0);
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    QVERIFY2(out.contains(QStringLiteral("codec_name=h264")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("width=320")) && out.contains(QStringLiteral("height=240")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("nb_read_frames=50")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("format_name=") + format), qPrintable(out));
    if (suffix == QLatin1String("avi"))
        QVERIFY2(out.contains(QStringLiteral("codec_name=pcm_alaw")), qPrintable(out));
}

namespace {
std::atomic<int> g_decodeFailed{0};
void onMessage(int code, void *, long long, long long)
{
    if (code == ZQPLAY_MSG_DECODE_FAILED)
        ++g_decodeFailed;
}
} // namespace

void tst_zqplayfiles::brokenInputToPlayer()
{
    void *play = ZQPlayCreatePlayInstance(ZQPLAY_KIND_LIVE);
    ZQPlaySetCallbackMessageEx(play, &onMessage, nullptr);
    ZQPlayPictureRecord record{};
    record.callback = [](const ZQPlayPicture *, void *) {};
    ZQPlayRegisterPictureCallback(play, &record);
    QCOMPARE(ZQPlayStartPlay(play), 0);
    QCOMPARE(ZQPlayInputNetFrame(play, nullptr, 10), -1);
    QCOMPARE(ZQPlayInputNetFrame(play, "garbage!", 8), -1);
    const std::vector<uint8_t> good = zqtest::netFrame(m_stream.front());
    QCOMPARE(ZQPlayInputNetFrame(play, good.data(), int(good.size()) - 5), -1);
    // A key frame whose payload is noise: accepted as a frame, refused by the decoder.
    Frame noise = m_stream.front();
    for (size_t i = 5; i < noise.payload.size(); ++i)
        noise.payload[i] = uint8_t(i * 7919u);
    const std::vector<uint8_t> bad = zqtest::netFrame(noise);
    QCOMPARE(ZQPlayInputNetFrame(play, bad.data(), int(bad.size())), 0);
    QTRY_VERIFY(g_decodeFailed.load() >= 1);
    // A handle that is no instance.
    int local = 0;
    QCOMPARE(ZQPlayInputNetFrame(&local, good.data(), int(good.size())), -1);
    QCOMPARE(ZQPlayStartPlay(&local), -1);
    QCOMPARE(ZQPlayDestroyPlayInstance(play), 0);
    QVERIFY(!ZQPlayCreatePlayInstance(9));
}

ZQ_TEST_MAIN(tst_zqplayfiles)
#include "tst_zqplayfiles.moc"
