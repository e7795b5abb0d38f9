// The record file reader on files put together by hand: whatever a file claims, reading stays within its
// records and ends with a clear end or error.

#include "zqmrfile.h"
#include "zqtesthome.h"

#include <QTemporaryDir>

#include <zlib.h>

namespace {

using namespace zqmedia;

constexpr int64_t kTime = 1700000000000000LL;
constexpr int64_t kFrameUs = 40000;

QByteArray le(uint64_t value, int bytes)
{
    QByteArray out(bytes, '\0');
    for (int i = 0; i < bytes; ++i)
        out[i] = char(value >> (8 * i));
    return out;
}

uint32_t checksum(const QByteArray &data)
{
    return uint32_t(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
}

// The 64-byte file header of a plain file, as the writer makes it.
QByteArray fileHeader(const QString &folder)
{
    const QString path = folder + QStringLiteral("/header.zqmr");
    ZQMRFileWriter writer;
    if (!writer.open(path.toStdString(), std::string()) || !writer.close())
        return QByteArray();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(kZQMRHeaderSize) : QByteArray();
}

// A record: frame header, check sum of the payload, payload. length is what the header claims.
QByteArray record(FrameKind kind, int n, const QByteArray &payload, int64_t length = -1)
{
    FrameHeader h;
    h.kind = kind;
    h.codec = CodecH264;
    h.time = kTime + n * kFrameUs;
    h.payloadLength = uint32_t(length < 0 ? payload.size() : length);
    QByteArray out(kZQMRRecordHeaderSize, '\0');
    writeHeader(h, reinterpret_cast<uint8_t *>(out.data()));
    return out.left(int(kHeaderSize)) + le(checksum(payload), 4) + payload;
}

QByteArray payloadOf(int n) { return QByteArray("frame ") + QByteArray::number(n) + QByteArray(60, char('a' + n)); }

// The key-frame index and the tail a writer closes a file with; the tail names indexAt as the index's offset.
QByteArray indexAndTail(uint64_t indexAt, const QVector<QPair<int64_t, uint64_t>> &entries)
{
    QByteArray list;
    for (const auto &e : entries)
        list += le(uint64_t(e.first), 8) + le(e.second, 8);
    const QByteArray count = le(uint64_t(entries.size()), 4);
    const QByteArray crc = le(checksum(list), 4);
    return "ZQMRIndx" + count + crc + list + "ZQMRTail" + le(indexAt, 8) + count + crc + le(uint64_t(kTime), 8) +
           le(uint64_t(kTime + 2 * kFrameUs), 8);
}

}  // namespace

class tst_zqmrfile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void craftedFiles_data();
    void craftedFiles();

private:
    QTemporaryDir m_dir;
    QByteArray m_header;
};

void tst_zqmrfile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_header = fileHeader(m_dir.path());
    QCOMPARE(m_header.size(), kZQMRHeaderSize);
}

void tst_zqmrfile::craftedFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("seekKey");         // key frame to start at, -1 the start of the file
    QTest::addColumn<QList<int>>("results");  // read() until the end or an error

    const QByteArray twoFrames = m_header + record(FrameKey, 0, payloadOf(0)) + record(FrameDelta, 1, payloadOf(1));
    const uint64_t second = uint64_t(m_header.size() + record(FrameKey, 0, payloadOf(0)).size());
    const uint64_t after = uint64_t(twoFrames.size());

    {
        // The index begins 20 bytes into a record's header; its only entry names that record, whose claimed
        // payload is the entry's own offset, with a check sum to match, placed by the entry's time.
        const uint64_t at = after + 20;
        const uint32_t crc = checksum(le(after, 8));
        const QByteArray content = twoFrames + record(FrameKey, 2, QByteArray(), 8).left(20) +
                                   indexAndTail(at, {{int64_t(uint64_t(crc) << 32), after}});
        QTest::newRow("index begins inside a record header") << content << -1 << QList<int>{1, 1, 0};
        QTest::newRow("key frame inside a record header") << content << 0 << QList<int>{1, 1, 0};
    }
    {
        const QByteArray content = m_header + record(FrameKey, 0, payloadOf(0)) +
                                   record(FrameKey, 1, payloadOf(1).left(10), 1000);
        QTest::newRow("payload running into the index")
            << content + indexAndTail(uint64_t(content.size()), {{kTime, uint64_t(m_header.size())}}) << -1
            << QList<int>{1, -1};
    }
    QTest::newRow("key frame inside a payload")
        << twoFrames + indexAndTail(after, {{kTime, uint64_t(m_header.size())}, {kTime + kFrameUs, second + 50}})
        << 1 << QList<int>{-1};
    QTest::newRow("key frame past the index")
        << twoFrames + indexAndTail(after, {{kTime, after + 16}}) << -1 << QList<int>{1, 1, 0};
    QTest::newRow("tail naming an index past the file")
        << twoFrames + indexAndTail(after + 4096, {{kTime, uint64_t(m_header.size())}}) << -1 << QList<int>{1, 1, 0};
    QTest::newRow("cut inside a record header, no index")
        << twoFrames + record(FrameKey, 2, payloadOf(2)).left(20) << -1 << QList<int>{1, 1, 0};
}

void tst_zqmrfile::craftedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, seekKey);
    QFETCH(QList<int>, results);
    const QString path = m_dir.filePath(QStringLiteral("crafted.zqmr"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), qint64(content.size()));
    file.close();

    ZQMRFileReader reader;
    QCOMPARE(reader.open(path.toStdString(), std::string()), 0);
    if (seekKey >= 0)
        QVERIFY(reader.seekKeyIndex(seekKey));
    QList<int> got;
    Frame frame;
    while (got.size() < 8) {
        const int r = reader.read(&frame);
        got << r;
        if (r == 1) {
            // Only the payloads written as media ever come out.
            const QByteArray payload(reinterpret_cast<const char *>(frame.payload.data()), int(frame.payload.size()));
            QVERIFY2(payload.startsWith("frame ") && content.contains(payload), payload.toHex().constData());
        }
        if (r == 0 || r == -1)
            break;
    }
    QCOMPARE(got, results);
    QCOMPARE(reader.read(&frame), 0);
}

ZQ_TEST_MAIN(tst_zqmrfile)
#include "tst_zqmrfile.moc"
