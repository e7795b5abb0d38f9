// The crash report in a child process that dies: on the main thread or on a thread of its own, by a fault,
// an abort or a stack overflow; the report's name and time stamp give the time of the crash.

#include "zqcrash.h"
#include "zqtesthome.h"
#include "zqtestprocess.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

// A fixed zone east of UTC without daylight saving time, so that the stamp shows which time it took.
constexpr int kZoneOffset = 5 * 3600 + 30 * 60;
const char kZone[] = "ZQT-05:30";
// A handler that deadlocks leaves the child hanging; it is killed after this.
constexpr int kChildTimeoutMs = 20000;

int g_depth = 0;

__attribute__((noinline)) int overflow(int depth)
{
    volatile char frame[1024];
    frame[0] = char(depth);
    g_depth = depth;
    if (depth == std::numeric_limits<int>::max())
        return frame[0];
    return overflow(depth + 1) + frame[0];
}

void crash(const QByteArray &how)
{
    if (how == "overflow")
        overflow(0);
    else if (how == "abort")
        std::abort();
    else
        std::raise(SIGSEGV);
}

}  // namespace

class tst_zqcrash : public QObject
{
    Q_OBJECT
private slots:
    void crashLeavesReport_data();
    void crashLeavesReport();
};

void tst_zqcrash::crashLeavesReport_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("ownThread");
    QTest::addColumn<int>("signal");
    QTest::newRow("stack overflow on a second thread") << "overflow" << true << int(SIGSEGV);
    QTest::newRow("stack overflow on the main thread") << "overflow" << false << int(SIGSEGV);
    QTest::newRow("abort on a second thread") << "abort" << true << int(SIGABRT);
    QTest::newRow("fault on the main thread") << "segv" << false << int(SIGSEGV);
    // A handler must not need a lock the crashed code held, as the local time's is while in localtime_r.
    QTest::newRow("fault inside localtime_r") << "in localtime" << true << int(SIGSEGV);
}

void tst_zqcrash::crashLeavesReport()
{
    QFETCH(QString, how);
    QFETCH(bool, ownThread);
    QFETCH(int, signal);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment env = zqHomeEnvironment(home.path());
    env.insert(QStringLiteral("TZ"), QLatin1String(kZone));
    // A sanitizer's own alternate stacks would hide a thread without one.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":use_sigaltstack=0"));
    const QString dir = home.filePath(QStringLiteral("crash"));
    QVERIFY(QDir().mkpath(dir));
    const zqChildResult run = zqRunChild(QCoreApplication::applicationFilePath(),
                                         {QStringLiteral("--child"), dir, how, ownThread ? "thread" : "main"}, env,
                                         kChildTimeoutMs);
    QVERIFY(run.finished);
    QVERIFY2(run.crashed, run.output.constData());

    // The child said who it is and when it was about to crash.
    const QRegularExpressionMatch said =
        QRegularExpression(QStringLiteral("pid (\\d+) time (\\d+)")).match(QString::fromLatin1(run.output));
    QVERIFY2(said.hasMatch(), run.output.constData());
    const qint64 before = said.captured(2).toLongLong();

    const QFileInfoList reports = QDir(dir).entryInfoList({QStringLiteral("*.crash")}, QDir::Files);
    QCOMPARE(reports.size(), 1);
    const QFileInfo file = reports.first();
    const QRegularExpressionMatch name =
        QRegularExpression(QStringLiteral("^child_(\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d)\\.crash$")).match(file.fileName());
    QVERIFY2(name.hasMatch(), qPrintable(file.fileName()));
    const QDateTime stamp = QDateTime::fromString(name.captured(1), QStringLiteral("yyyy_MM_dd_hh_mm_ss"));
    QVERIFY(stamp.isValid());
    // The stamp is local time in the child's zone, the second of the crash (a slow child may take one more).
    const qint64 crashed = QDateTime(stamp.date(), stamp.time(), Qt::OffsetFromUTC, kZoneOffset).toSecsSinceEpoch();
    QVERIFY2(crashed >= before && crashed <= before + 2,
             qPrintable(QStringLiteral("%1 against %2").arg(crashed).arg(before)));
    QCOMPARE(file.permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                    QFileDevice::WriteUser),
             QFileDevice::Permissions());

    QFile text(file.filePath());
    QVERIFY(text.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = text.readAll().split('\n');
    QVERIFY(lines.size() > 5);
    QCOMPARE(lines[0], QByteArray("signal ") + QByteArray::number(signal) + (signal == SIGABRT ? " (ABRT)" : " (SEGV)"));
    QCOMPARE(lines[1], "time " + stamp.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1());
    QCOMPARE(lines[2], "pid " + said.captured(1).toLatin1());
    QCOMPARE(lines[3], QByteArray("backtrace:"));
    QVERIFY(!lines[4].isEmpty());
}

// Child: installs the handler, says who it is and when, and dies as it was asked to.
int zqChildMain(int, char **argv)
{
    if (!zqosInstallCrashHandler(argv[2], "child"))
        return 2;
    const QByteArray how = argv[3];
    std::printf("pid %d time %lld\n", int(::getpid()), (long long)std::time(nullptr));
    std::fflush(stdout);
    if (how == "in localtime") {
        // A thread that does nothing but read the local time is hit by a fault from outside.
        std::atomic<bool> running{false};
        std::thread reader([&running] {
            running = true;
            const time_t now = std::time(nullptr);
            struct tm parts;
            for (;;)
                localtime_r(&now, &parts);
        });
        while (!running)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pthread_kill(reader.native_handle(), SIGSEGV);
        reader.join();
        return 5;
    }
    if (qstrcmp(argv[4], "thread") == 0) {
        std::thread([how] { crash(how); }).join();
        return 3;
    }
    crash(how);
    return 4;
}

ZQ_TEST_MAIN_WITH_CHILD(tst_zqcrash)
#include "tst_zqcrash.moc"
