#include "databasewrap.h"
#include "zqbatchclock.h"
#include "zqdbtestutil.h"
#include "zqtesthome.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {
const int kRowsPerBatch = 2000;
const int kBatchesBeforeKill = 3;
} // namespace

// A child writes batches through the worker and is killed with SIGKILL at a moment of our choosing;
// every batch it reported as committed must be in the file, and the file must open and be intact.
class tst_dbcrash : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void killInTheMiddleOfBatchesLosesNoCommittedRow_data();
    void killInTheMiddleOfBatchesLosesNoCommittedRow();

private:
    QTemporaryDir m_dir;
};

void tst_dbcrash::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
}

void tst_dbcrash::killInTheMiddleOfBatchesLosesNoCommittedRow_data()
{
    QTest::addColumn<int>("delayMs"); // after the last reported commit
    QTest::newRow("at once") << 0;
    QTest::newRow("during the next batch") << 15;
}

void tst_dbcrash::killInTheMiddleOfBatchesLosesNoCommittedRow()
{
    QFETCH(int, delayMs);
    const QString path = zqCopyTemplate(QStringLiteral("Alarm"), m_dir.path(),
                                        QStringLiteral("crash-%1.db").arg(delayMs));
    QVERIFY(zqOpenConnection(QStringLiteral("Alarm"), path));
    QVERIFY(zqExec(QStringLiteral("Alarm"), QStringLiteral("CREATE TABLE T(V INTEGER NOT NULL)")));
    QVERIFY(DataBaseWrap::closeDataBase(QStringLiteral("Alarm")));

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), path});
    QVERIFY(child.waitForStarted());
    int reported = -1;
    int commits = 0;
    QByteArray pending;
    while (commits < kBatchesBeforeKill && child.state() == QProcess::Running) {
        child.waitForReadyRead(10000);
        pending += child.readAllStandardOutput();
        int newline;
        while ((newline = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(newline);
            pending.remove(0, newline + 1);
            if (line.startsWith("committed ")) {
                reported = line.mid(10).toInt();
                ++commits;
            }
        }
    }
    QCOMPARE(commits, kBatchesBeforeKill);
    if (delayMs > 0)
        QThread::msleep(static_cast<unsigned long>(delayMs));
    child.kill();
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    QVERIFY(zqOpenConnection(QStringLiteral("Alarm"), path));
    QCOMPARE(zqQueryColumn(QStringLiteral("Alarm"), QStringLiteral("PRAGMA integrity_check")),
             QVariantList{QStringLiteral("ok")});
    const QVariantList stats =
        zqQueryColumn(QStringLiteral("Alarm"), QStringLiteral("SELECT count(*) || ' ' || ifnull(max(V), -1) FROM T"));
    QCOMPARE(stats.size(), 1);
    const QStringList parts = stats.first().toString().split(QLatin1Char(' '));
    const int count = parts.at(0).toInt();
    const int max = parts.at(1).toInt();
    // Rows go in whole batches and in order: nothing missing below the last one written.
    QVERIFY2(max >= reported, qPrintable(QStringLiteral("max %1, reported %2").arg(max).arg(reported)));
    QCOMPARE(count, max + 1);
    QCOMPARE(count % kRowsPerBatch, 0);
    QVERIFY(DataBaseWrap::closeDataBase(QStringLiteral("Alarm")));
}

int zqChildMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    zqDbTestInit();
    auto *clock = new zqManualBatchClock;
    if (!zqOpenConnection(QStringLiteral("Alarm"), QString::fromLocal8Bit(argv[2]), false, clock))
        return 3;
    DataBaseWrap *wrap = DataBaseWrap::getDataBase(QStringLiteral("Alarm"));
    const QString insert = QStringLiteral("INSERT INTO T(V) VALUES(?)");
    for (int next = 0;;) {
        for (int i = 0; i < kRowsPerBatch; ++i)
            wrap->msgSql({insert, {next++}});
        wrap->sendSql([](zqdatabase *) {}); // the worker has started its clock
        clock->advance(DataBaseWrap::kBatchIntervalMs);
        wrap->sendSql([](zqdatabase *) {}); // returns once the batch before it is written
        std::printf("committed %d\n", next - 1);
        std::fflush(stdout);
    }
}

ZQ_TEST_MAIN_WITH_CHILD(tst_dbcrash)
#include "tst_dbcrash.moc"
