#include "zqmrfile.h"
#include "zqplay.h"
#include "zqteststream.h"
#include "zqtesthome.h"

#include <QTemporaryDir>

#include <atomic>

using zqmedia::Frame;

namespace {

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
