#include "monitormanage.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class tst_monitor : public QObject
{
    Q_OBJECT
private slots:
    void figuresReachTheGuiThread();
};

namespace {

bool writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

const QByteArray kNetDev = "Inter-|   Receive                                                |  Transmit\n"
                           " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets "
                           "errs drop fifo colls carrier compressed\n"
                           "  eth0: 1000 5 0 0 0 0 0 0 2000 4 0 0 0 0 0 0\n";

} // namespace

void tst_monitor::figuresReachTheGuiThread()
{
    QTemporaryDir dir;
    const QString proc = dir.filePath(QStringLiteral("proc"));
    const QString net = dir.filePath(QStringLiteral("net"));
    QVERIFY(writeFile(proc + "/stat", "cpu 100 0 0 100 0 0 0 0\ncpu0 100 0 0 100 0 0 0 0\n"));
    QVERIFY(writeFile(proc + "/meminfo", "MemTotal: 4000 kB\nMemAvailable: 1000 kB\n"));
    QVERIFY(writeFile(proc + "/net/dev", kNetDev));
    QVERIFY(writeFile(net + "/eth0/operstate", "up\n"));
    QVERIFY(writeFile(net + "/eth0/speed", "1000\n"));

    MonitorManage monitor(proc, net);
    QSignalSpy all(&monitor, &MonitorManage::curResourceStatusAll);
    QSignalSpy cpuGpu(&monitor, &MonitorManage::curResourceStatus);
    // The first tick measures against the reading taken at start: no processor time passed yet.
    QVERIFY(all.wait(10000));
    QCOMPARE(all.first(), (QVariantList{0, 0, 75}));

    // 90 of the next 100 jiffies busy.
    QVERIFY(writeFile(proc + "/stat", "cpu 190 0 0 110 0 0 0 0\ncpu0 190 0 0 110 0 0 0 0\n"));
    QTRY_VERIFY_WITH_TIMEOUT(!all.isEmpty() && all.last().at(0).toInt() == 90, 10000);
    QCOMPARE(MonitorManage::lastCpuPercent(), 90);
    QCOMPARE(cpuGpu.last(), (QVariantList{90, 0}));

    // A file that cannot be understood shows as no load, not as the last figures.
    QVERIFY(writeFile(proc + "/meminfo", "MemTotal: many kB\n"));
    QTRY_VERIFY_WITH_TIMEOUT(all.last() == (QVariantList{0, 0, 0}), 10000);

    // Stopping ends the worker's thread: what it sent before is delivered, nothing after.
    monitor.stop();
    QCoreApplication::processEvents();
    const int seen = all.size();
    monitor.stop();
    QCoreApplication::processEvents();
    QCOMPARE(all.size(), seen);
}

QTEST_GUILESS_MAIN(tst_monitor)
#include "tst_monitor.moc"
