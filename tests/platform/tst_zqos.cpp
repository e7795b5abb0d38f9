// The operating-system services: load figures from kernel texts (fixed ones and this machine's), the overload
// rule, the autostart entry, the plan run at process end with its restart, and showing a file in its folder.

#include "zqautostart.h"
#include "zqrestart.h"
#include "zqshowinfolder.h"
#include "zqsystemfigures.h"
#include "zqtesthome.h"
#include "zqtestprocess.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QByteArray kNetHeader = "Inter-|   Receive                                                |  Transmit\n"
                              " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets "
                              "errs drop fifo colls carrier compressed\n";

QByteArray netLine(const char *name, quint64 rx, quint64 tx)
{
    return QByteArray("  ") + name + ": " + QByteArray::number(rx) + " 5 0 0 0 0 0 0 " + QByteArray::number(tx)
           + " 4 0 0 0 0 0 0\n";
}

zqCpuTimes cpuTimes(const QByteArray &numbers)
{
    zqCpuSample sample;
    zqParseProcStat("cpu " + numbers, &sample, nullptr);
    return sample.total;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

}  // namespace

// Receives the URLs the desktop would open.
class zqUrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

// The file manager's D-Bus service as a desktop offers it; refuses when told to.
class zqFakeFileManager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    bool refuse = false;
    QStringList shown;
public slots:
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        Q_UNUSED(startupId)
        if (refuse)
            sendErrorReply(QDBusError::Failed, QStringLiteral("refused"));
        else
            shown << uris;
    }
};

class tst_zqos : public QObject
{
    Q_OBJECT
private slots:
    void parseProcStat_data();
    void parseProcStat();
    void cpuPercent_data();
    void cpuPercent();
    void parseMeminfo_data();
    void parseMeminfo();
    void parseNetDev_data();
    void parseNetDev();
    void counterDelta_data();
    void counterDelta();
    void networkPercent_data();
    void networkPercent();
    void sampleFromFiles();
    void sampleThisMachine();
    void overloadRule();

    void execLine_data();
    void execLine();
    void execLineRefused_data();
    void execLineRefused();
    void autostartEntry();

    void restartRunsPlan();
    void restartRefusesUnsafeRemovals_data();
    void restartRefusesUnsafeRemovals();
    void waitForProcessEnd();
    void swapInStagedFile_data();
    void swapInStagedFile();

    void showInFolderWithoutBus();
    void showInFolderThroughFileManager();
};

void tst_zqos::parseProcStat_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("cores");
    QTest::addColumn<quint64>("totalIdle");
    QTest::newRow("one processor") << QByteArray("cpu  10 0 5 85 0 0 0 0 0 0\ncpu0 10 0 5 85 0 0 0 0 0 0\nintr 1 2\n")
                                   << true << 1 << quint64(85);
    QTest::newRow("several processors")
        << QByteArray("cpu  40 4 20 300 8 0 1 0 0 0\ncpu0 10 1 5 75 2 0 0 0 0 0\ncpu1 10 1 5 75 2 0 1 0 0 0\n"
                      "cpu2 10 1 5 75 2 0 0 0 0 0\ncpu3 10 1 5 75 2 0 0 0 0 0\nctxt 99\nbtime 1\n")
        << true << 4 << quint64(300);
    QTest::newRow("old kernel, four fields") << QByteArray("cpu 1 2 3 4\n") << true << 0 << quint64(4);
    QTest::newRow("no total line") << QByteArray("cpu0 1 2 3 4\n") << false << 0 << quint64(0);
    QTest::newRow("too few fields") << QByteArray("cpu 1 2 3\n") << false << 0 << quint64(0);
    QTest::newRow("field not a number") << QByteArray("cpu 1 2 x 4\n") << false << 0 << quint64(0);
    QTest::newRow("negative field") << QByteArray("cpu 1 2 -3 4\n") << false << 0 << quint64(0);
    QTest::newRow("field too large") << QByteArray("cpu 99999999999999999999 0 0 0\n") << false << 0 << quint64(0);
    QTest::newRow("bad processor name") << QByteArray("cpu 1 2 3 4\ncpuX 1 2 3 4\n") << false << 0 << quint64(0);
    QTest::newRow("two total lines") << QByteArray("cpu 1 2 3 4\ncpu 1 2 3 4\n") << false << 0 << quint64(0);
    QTest::newRow("empty") << QByteArray() << false << 0 << quint64(0);
    QTest::newRow("garbage") << QByteArray("\x01\xff\ncpu\n\0\0", 10) << false << 0 << quint64(0);
}

void tst_zqos::parseProcStat()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    zqCpuSample sample;
    QString error;
    QCOMPARE(zqParseProcStat(text, &sample, &error), ok);
    QCOMPARE(error.isEmpty(), ok);
    if (ok) {
        QTEST(sample.cores.size(), "cores");
        QTEST(sample.total.fields[zqCpuTimes::Idle], "totalIdle");
        for (int i = 0; i < sample.cores.size(); ++i)
            QCOMPARE(sample.cores.at(i).core, i);
    }
}

void tst_zqos::cpuPercent_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("percent");
    QTest::newRow("half busy") << QByteArray("100 0 100 800 0 0 0 0") << QByteArray("130 0 120 850 0 0 0 0") << 50;
    QTest::newRow("irq and steal are busy") << QByteArray("0 0 0 0 0 0 0 0") << QByteArray("0 0 0 75 0 5 10 10") << 25;
    QTest::newRow("iowait is idle") << QByteArray("0 0 0 0 0 0 0 0") << QByteArray("10 0 0 0 90 0 0 0") << 10;
    QTest::newRow("iowait went back") << QByteArray("0 0 0 0 500 0 0 0") << QByteArray("50 0 0 50 400 0 0 0") << 50;
    QTest::newRow("no time passed") << QByteArray("5 5 5 5 5 5 5 5") << QByteArray("5 5 5 5 5 5 5 5") << -1;
    QTest::newRow("everything went back") << QByteArray("9 9 9 9 9 9 9 9") << QByteArray("1 1 1 1 1 1 1 1") << -1;
    QTest::newRow("fully busy") << QByteArray("0 0 0 0 0 0 0 0") << QByteArray("60 20 20 0 0 0 0 0") << 100;
}

void tst_zqos::cpuPercent()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTEST(zqCpuPercent(cpuTimes(before), cpuTimes(after)), "percent");
}

void tst_zqos::parseMeminfo_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("percent");  // -1: a failure
    QTest::newRow("normal") << QByteArray("MemTotal:  1000 kB\nMemFree:  100 kB\nMemAvailable:  250 kB\nBuffers: 5 kB\n")
                            << 75;
    QTest::newRow("all in use") << QByteArray("MemTotal: 1000 kB\nMemAvailable: 0 kB\n") << 100;
    QTest::newRow("old kernel without MemAvailable")
        << QByteArray("MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 100 kB\nCached: 200 kB\n") << 60;
    QTest::newRow("no MemTotal") << QByteArray("MemFree: 100 kB\nMemAvailable: 250 kB\n") << -1;
    QTest::newRow("MemTotal zero") << QByteArray("MemTotal: 0 kB\nMemAvailable: 0 kB\n") << -1;
    QTest::newRow("nothing available to read") << QByteArray("MemTotal: 1000 kB\n") << -1;
    QTest::newRow("value not a number") << QByteArray("MemTotal: lots kB\nMemAvailable: 1 kB\n") << -1;
    QTest::newRow("wrong unit") << QByteArray("MemTotal: 1000 MB\nMemAvailable: 1 kB\n") << -1;
    QTest::newRow("more available than total") << QByteArray("MemTotal: 1000 kB\nMemAvailable: 2000 kB\n") << -1;
    QTest::newRow("garbage") << QByteArray("\xff\xfe garbage : : :\n") << -1;
}

void tst_zqos::parseMeminfo()
{
    QFETCH(QByteArray, text);
    QFETCH(int, percent);
    zqMemorySample sample;
    QString error;
    QCOMPARE(zqParseMeminfo(text, &sample, &error), percent >= 0);
    QCOMPARE(error.isEmpty(), percent >= 0);
    if (percent >= 0)
        QCOMPARE(zqMemoryPercent(sample), percent);
}

void tst_zqos::parseNetDev_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<quint64>("lastReceived");
    QTest::addColumn<quint64>("lastSent");
    QTest::newRow("normal") << kNetHeader + netLine("lo", 621551446680, 621551446680) + netLine("eth0", 170926653, 320883)
                            << true << QStringList{"lo", "eth0"} << quint64(170926653) << quint64(320883);
    QTest::newRow("no space after the colon")
        << kNetHeader + "  eth0:4294967295 1 0 0 0 0 0 0 12 1 0 0 0 0 0 0\n" << true << QStringList{"eth0"}
        << quint64(4294967295u) << quint64(12);
    QTest::newRow("no interfaces") << kNetHeader << true << QStringList() << quint64(0) << quint64(0);
    QTest::newRow("no header") << netLine("eth0", 1, 2) << false << QStringList() << quint64(0) << quint64(0);
    QTest::newRow("missing columns") << kNetHeader + "  eth0: 1 2 3 4 5 6 7 8 9\n" << false << QStringList() << quint64(0)
                                     << quint64(0);
    QTest::newRow("no interface name") << kNetHeader + "  1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n" << false
                                       << QStringList() << quint64(0) << quint64(0);
    QTest::newRow("column not a number") << kNetHeader + "  eth0: 1 2 3 4 5 6 7 8 nine 10 11 12 13 14 15 16\n" << false
                                         << QStringList() << quint64(0) << quint64(0);
    QTest::newRow("garbage") << QByteArray("\x01|\x02\n|bytes\n\xff:\xfe\n") << false << QStringList() << quint64(0)
                             << quint64(0);
}

void tst_zqos::parseNetDev()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(QStringList, names);
    QVector<zqInterfaceCounters> interfaces;
    QString error;
    QCOMPARE(zqParseNetDev(text, &interfaces, &error), ok);
    QCOMPARE(error.isEmpty(), ok);
    QStringList found;
    for (const zqInterfaceCounters &i : interfaces)
        found << i.name;
    QCOMPARE(found, names);
    if (!interfaces.isEmpty()) {
        QTEST(interfaces.last().receivedBytes, "lastReceived");
        QTEST(interfaces.last().sentBytes, "lastSent");
    }
}

void tst_zqos::counterDelta_data()
{
    QTest::addColumn<quint64>("before");
    QTest::addColumn<quint64>("after");
    QTest::addColumn<quint64>("delta");
    QTest::newRow("growth") << quint64(1000) << quint64(1500) << quint64(500);
    QTest::newRow("32-bit wrap") << quint64(0xFFFFFF00u) << quint64(0x100) << quint64(0x200);
    QTest::newRow("reset from low") << quint64(5000) << quint64(10) << quint64(0);
    QTest::newRow("64-bit went back") << quint64(1) << quint64(0) << quint64(0);
    QTest::newRow("large 64-bit went back") << (quint64(1) << 40) << quint64(7) << quint64(0);
}

void tst_zqos::counterDelta()
{
    QFETCH(quint64, before);
    QFETCH(quint64, after);
    QTEST(zqCounterDelta(before, after), "delta");
}

void tst_zqos::networkPercent_data()
{
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("secondUp");
    QTest::addColumn<qint64>("speedMbps");
    QTest::addColumn<int>("percent");
    QTest::addColumn<qint64>("receivedPerSecond");
    // eth0 receives 12.5 MB in 500 ms (200 Mbit/s); eth1 has the same totals and comes later.
    QTest::newRow("busiest at 1 Gbit/s") << false << true << qint64(1000) << 20 << qint64(25000000);
    QTest::newRow("first reading") << true << true << qint64(1000) << 0 << qint64(0);
    QTest::newRow("link without speed") << false << true << qint64(0) << 0 << qint64(25000000);
    QTest::newRow("above the link speed") << false << true << qint64(100) << 100 << qint64(25000000);
}

void tst_zqos::networkPercent()
{
    QFETCH(bool, first);
    QFETCH(bool, secondUp);
    QFETCH(qint64, speedMbps);
    auto make = [&](quint64 received) {
        QVector<zqInterfaceCounters> net(3);
        net[0].name = QStringLiteral("lo");  // busiest of all, but down
        net[0].receivedBytes = quint64(1) << 50;
        net[1].name = QStringLiteral("eth0");
        net[1].receivedBytes = received;
        net[1].up = true;
        net[1].linkSpeedMbps = speedMbps;
        net[2] = net[1];
        net[2].name = QStringLiteral("eth1");
        net[2].up = secondUp;
        net[2].linkSpeedMbps = 1;
        return net;
    };
    const QVector<zqInterfaceCounters> before = make(1000), after = make(1000 + 12500000);
    zqCpuSample cpu;
    const zqSystemLoad load = zqSystemFigures::compute(nullptr, cpu, first ? nullptr : &before, after,
                                                       zqMemorySample{100, 50}, 500);
    QVERIFY(load.valid);
    QTEST(load.networkPercent, "percent");
    QCOMPARE(load.interfaces.size(), 3);
    QTEST(load.interfaces.at(1).receivedPerSecond, "receivedPerSecond");
    QCOMPARE(load.memoryPercent, 50);
}

void tst_zqos::sampleFromFiles()
{
    QTemporaryDir root;
    const QString proc = root.filePath(QStringLiteral("proc")), net = root.filePath(QStringLiteral("net"));
    QVERIFY(writeFile(proc + "/stat", "cpu 100 0 0 100 0 0 0 0\ncpu0 50 0 0 50 0 0 0 0\ncpu1 50 0 0 50 0 0 0 0\n"));
    QVERIFY(writeFile(proc + "/meminfo", "MemTotal: 4000 kB\nMemAvailable: 1000 kB\n"));
    QVERIFY(writeFile(proc + "/net/dev", kNetHeader + netLine("eth0", 0, 0)));
    QVERIFY(writeFile(net + "/eth0/operstate", "up\n"));
    QVERIFY(writeFile(net + "/eth0/speed", "1000\n"));

    zqSystemFigures figures(proc, net);
    zqSystemLoad load = figures.sample();
    QVERIFY2(load.valid, qPrintable(load.error));
    QCOMPARE(load.cpuPercent, 50);
    QCOMPARE(load.corePercent, QVector<int>({50, 50}));
    QCOMPARE(load.memoryPercent, 75);
    QCOMPARE(load.networkPercent, 0);

    QVERIFY(writeFile(proc + "/stat", "cpu 190 0 0 110 0 0 0 0\ncpu0 140 0 0 60 0 0 0 0\ncpu1 50 0 0 50 0 0 0 0\n"));
    load = figures.sample();
    QVERIFY(load.valid);
    QCOMPARE(load.cpuPercent, 90);
    QCOMPARE(load.corePercent, QVector<int>({90, 0}));

    // A file that cannot be understood is a failure naming it, not a figure.
    QVERIFY(writeFile(proc + "/meminfo", "MemTotal: many kB\n"));
    load = figures.sample();
    QVERIFY(!load.valid);
    QVERIFY2(load.error.contains("meminfo"), qPrintable(load.error));
    QVERIFY(QFile::remove(proc + "/net/dev"));
    load = figures.sample();
    QVERIFY(!load.valid);
    QVERIFY2(load.error.contains("net/dev"), qPrintable(load.error));
}

void tst_zqos::sampleThisMachine()
{
    zqSystemFigures figures;
    const zqSystemLoad first = figures.sample();
    QVERIFY2(first.valid, qPrintable(first.error));
    const zqSystemLoad second = figures.sample();
    QVERIFY2(second.valid, qPrintable(second.error));
    QVERIFY(second.cpuPercent >= 0 && second.cpuPercent <= 100);
    QVERIFY(!second.corePercent.isEmpty());
    for (int p : second.corePercent)
        QVERIFY(p >= 0 && p <= 100);
    QVERIFY(second.memoryPercent > 0 && second.memoryPercent <= 100);
    QVERIFY(second.networkPercent >= 0 && second.networkPercent <= 100);
    QVERIFY(std::any_of(second.interfaces.begin(), second.interfaces.end(),
                        [](const zqInterfaceRate &r) { return r.name == QLatin1String("lo"); }));
}

void tst_zqos::overloadRule()
{
    zqOverloadRule rule;
    // Limit 0 (the default) never closes anything.
    for (qint64 t = 0; t <= 20000; t += 1000)
        QVERIFY(!rule.update(100, 0, 0, t));
    // Above the limit from t = 0: nothing for 4 s, streams close at 5 s and again every 5 s.
    QList<qint64> fired;
    for (qint64 t = 0; t <= 16000; t += 1000) {
        if (rule.update(t < 10500 ? 90 : 95, 0, 80, t + 30000))
            fired << t;
    }
    QCOMPARE(fired, QList<qint64>({5000, 10000, 15000}));
    // Falling to the limit starts the count again; the GPU figure counts alike.
    QVERIFY(!rule.update(80, 80, 80, 50000));
    QVERIFY(!rule.update(10, 81, 80, 51000));
    QVERIFY(!rule.update(10, 81, 80, 55999));
    QVERIFY(rule.update(10, 81, 80, 56000));
}

void tst_zqos::execLine_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/usr/bin/plarix" << QStringList() << "/usr/bin/plarix";
    QTest::newRow("space") << "/opt/my apps/plarix" << QStringList{"--x"} << "\"/opt/my apps/plarix\" --x";
    QTest::newRow("quote, dollar, backtick")
        << "/opt/a\"b$c`d" << QStringList() << "\"/opt/a\\\\\"b\\\\$c\\\\`d\"";
    QTest::newRow("backslash") << "/opt/a\\b" << QStringList() << "\"/opt/a\\\\\\\\b\"";
    QTest::newRow("percent") << "/opt/50%" << QStringList{"a b%"} << "/opt/50%% \"a b%%\"";
    QTest::newRow("empty argument") << "/p" << QStringList{""} << "/p \"\"";
}

void tst_zqos::execLine()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, exec);
    QCOMPARE(zqAutostart::execLine(program, arguments), exec);
    QStringList back;
    QVERIFY(zqAutostart::parseExecLine(exec, &back));
    QCOMPARE(back, QStringList(program) + arguments);
}

void tst_zqos::execLineRefused_data()
{
    QTest::addColumn<QString>("exec");
    QTest::newRow("empty") << "";
    QTest::newRow("open quote") << "\"/opt/a b";
    QTest::newRow("field code") << "/opt/a %f";
    QTest::newRow("lone percent at the end") << "/opt/a %";
    QTest::newRow("backslash at the end") << "/opt/a\\";
    QTest::newRow("unknown escape") << "/opt/\\q";
}

void tst_zqos::execLineRefused()
{
    QFETCH(QString, exec);
    QStringList command{QStringLiteral("untouched")};
    QVERIFY(!zqAutostart::parseExecLine(exec, &command));
    QCOMPARE(command, QStringList{QStringLiteral("untouched")});
}

void tst_zqos::autostartEntry()
{
    QTemporaryDir config;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const QString name = QStringLiteral("Norvel_Plarix-1.0");
    const QString entry = config.path() + QStringLiteral("/autostart/") + name + QStringLiteral(".desktop");
    const QString program = QStringLiteral("/opt/Norvel Plarix/it's \"the\" $client\\bin");
    const QStringList arguments{QStringLiteral("--minimized"), QStringLiteral("two words"), QStringLiteral("tab\there")};

    QCOMPARE(zqAutostart::entryPath(name), entry);
    QVERIFY(!zqAutostart::isEnabled(name));
    QVERIFY(zqAutostart::setEnabled(name, true, program, arguments));
    QVERIFY(QFile::exists(entry));
    QVERIFY(zqAutostart::isEnabled(name));
    QCOMPARE(zqAutostart::command(name), QStringList(program) + arguments);
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.startsWith("[Desktop Entry]\n"));
    QVERIFY(text.contains("\nType=Application\n"));
    QCOMPARE(text.count('\n'), 5);  // the tab stays an escape inside its line

    // The desktop's own switch in the entry turns it off without removing it.
    QVERIFY(writeFile(entry, text + "Hidden=true\n"));
    QVERIFY(!zqAutostart::isEnabled(name));

    QVERIFY(zqAutostart::setEnabled(name, false, program));
    QVERIFY(!QFile::exists(entry));
    QVERIFY(!zqAutostart::isEnabled(name));
    QVERIFY(zqAutostart::setEnabled(name, false, program));  // already gone

    QVERIFY(!zqAutostart::setEnabled(QStringLiteral("../escape"), true, program));
    QVERIFY(!zqAutostart::setEnabled(QStringLiteral(".hidden"), true, program));
    QVERIFY(!zqAutostart::setEnabled(name, true, QStringLiteral("relative/program")));
    QVERIFY(!QFile::exists(entry));
    qputenv("XDG_CONFIG_HOME", saved);
}

void tst_zqos::restartRunsPlan()
{
    QTemporaryDir root;
    const QString cache = root.filePath(QStringLiteral("facePicChche"));
    const QString keep = root.filePath(QStringLiteral("keep"));
    QVERIFY(writeFile(cache + "/a/b/face.jpg", "x"));
    QVERIFY(writeFile(keep + "/precious", "y"));
    // A link inside the folder goes with it; what it points to stays.
    QVERIFY(QFile::link(keep, cache + "/link"));
    const QString file = root.filePath(QStringLiteral("stale.tmp"));
    QVERIFY(writeFile(file, "z"));
    const QString proof = root.filePath(QStringLiteral("proof"));

    zqRestart plan;
    plan.removeAtExit(cache);
    plan.removeAtExit(file);
    plan.removeAtExit(root.filePath(QStringLiteral("never there")));
    plan.setProgram(QCoreApplication::applicationFilePath(),
                    {"--child", "restart", proof, "two words", zqRestart::kRestartAfterOption, "999"});
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QStringList expected{"--child", "restart", proof, "two words", zqRestart::kRestartAfterOption, pid};
    QCOMPARE(plan.restartArguments(), expected);
    QCOMPARE(zqRestart::previousProcess(expected), QCoreApplication::applicationPid());

    // Without the restart flag only the removals run.
    QStringList errors;
    QVERIFY(plan.runAtExit(&errors));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    QVERIFY(!QFileInfo::exists(cache));
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(QFileInfo::exists(keep + "/precious"));
    QVERIFY(!QFileInfo::exists(proof));

    plan.setRestartRequested(true);
    qint64 started = 0;
    QVERIFY(plan.runAtExit(&errors, &started));
    QVERIFY(started > 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(proof), 20000);
    QFile written(proof);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(written.readAll()).split('\n'), expected);

    zqRestart missing;
    missing.setProgram(root.filePath(QStringLiteral("no such program")), {});
    missing.setRestartRequested(true);
    QVERIFY(!missing.runAtExit(&errors));
    QCOMPARE(errors.size(), 1);
}

void tst_zqos::restartRefusesUnsafeRemovals_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("root") << "/";
    QTest::newRow("root, spelt long") << "/tmp/..";
    QTest::newRow("home") << QDir::homePath();
    QTest::newRow("home's parent") << QFileInfo(QDir::homePath()).absolutePath();
    QTest::newRow("relative") << "some/folder";
    QTest::newRow("empty") << "";
}

void tst_zqos::restartRefusesUnsafeRemovals()
{
    QFETCH(QString, path);
    QVERIFY(!zqRestart::isSafeToRemove(path));
    QTemporaryDir dir;
    QVERIFY(zqRestart::isSafeToRemove(dir.path()));
    zqRestart plan;
    plan.removeAtExit(path);
    QStringList errors;
    QCOMPARE(plan.runAtExit(&errors), path.isEmpty() || !QFileInfo::exists(path));
    QVERIFY(QFileInfo::exists(QDir::homePath()));
}

void tst_zqos::waitForProcessEnd()
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--child", "wait-stdin"});
    QVERIFY(child.waitForStarted());
    QVERIFY(!zqRestart::waitForProcessEnd(child.processId(), 50));  // still runs
    child.closeWriteChannel();
    QVERIFY(zqRestart::waitForProcessEnd(child.processId(), 20000));
    QVERIFY(child.waitForFinished());
    // A process of another program is not waited for.
    QProcess other;
    other.start(QStringLiteral("cat"), QStringList());
    QVERIFY(other.waitForStarted());
    QVERIFY(zqRestart::waitForProcessEnd(other.processId(), 20000));
    other.closeWriteChannel();
    QVERIFY(other.waitForFinished());

    QCOMPARE(zqRestart::previousProcess({"--x"}), qint64(0));
    QCOMPARE(zqRestart::previousProcess({zqRestart::kRestartAfterOption}), qint64(0));
    QCOMPARE(zqRestart::previousProcess({zqRestart::kRestartAfterOption, "-4"}), qint64(0));
    QCOMPARE(zqRestart::previousProcess({zqRestart::kRestartAfterOption, "12"}), qint64(12));
}

void tst_zqos::swapInStagedFile_data()
{
    QTest::addColumn<bool>("staged");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("base");
    QTest::newRow("swap") << true << false << int(zqRestart::Swapped) << QByteArray("new");
    QTest::newRow("swap over an earlier old base") << true << true << int(zqRestart::Swapped) << QByteArray("new");
    QTest::newRow("nothing staged") << false << true << int(zqRestart::NothingStaged) << QByteArray("current");
}

void tst_zqos::swapInStagedFile()
{
    QFETCH(bool, staged);
    QFETCH(bool, previous);
    QTemporaryDir dir;
    const QString base = dir.filePath("base.db"), newBase = dir.filePath("newbase.db"), old = dir.filePath("oldbase.db");
    QVERIFY(writeFile(base, "current"));
    if (staged)
        QVERIFY(writeFile(newBase, "new"));
    if (previous)
        QVERIFY(writeFile(old, "older"));
    QString error;
    QTEST(int(zqRestart::swapInStagedFile(base, newBase, old, &error)), "result");
    QVERIFY(error.isEmpty());
    QFile file(base);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QTEST(file.readAll(), "base");
    QCOMPARE(QFileInfo::exists(old), staged);
    QVERIFY(!QFileInfo::exists(newBase));
}

void tst_zqos::showInFolderWithoutBus()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Alarm.WAV"));
    QVERIFY(writeFile(file, "RIFF"));
    const QString busName = QStringLiteral("zq-no-bus");
    QVERIFY(!QDBusConnection::connectToBus(QStringLiteral("unix:path=") + dir.filePath("no-bus"), busName).isConnected());

    zqUrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    QVERIFY(zqShowInFolder(file, busName));
    QVERIFY(zqShowInFolder(dir.filePath(QStringLiteral("gone.wav")), busName));  // its folder still shows
    QVERIFY(!zqShowInFolder(dir.filePath(QStringLiteral("no folder/x.wav")), busName));
    QVERIFY(!zqShowInFolder(QString(), busName));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDBusConnection::disconnectFromBus(busName);
    QCOMPARE(recorder.urls, QList<QUrl>({QUrl::fromLocalFile(dir.path()), QUrl::fromLocalFile(dir.path())}));
}

void tst_zqos::showInFolderThroughFileManager()
{
    // A private bus of our own, so that no desktop's file manager opens.
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
    QVERIFY2(daemon.waitForStarted(), "dbus-daemon is missing (scripts/deps.sh installs it)");
    QVERIFY(daemon.waitForReadyRead(20000));
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    {
        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("zq-file-manager"));
        QDBusConnection client = QDBusConnection::connectToBus(address, QStringLiteral("zq-client"));
        QVERIFY(service.isConnected() && client.isConnected());
        zqUrlRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("alarm sound #1.wav"));
        QVERIFY(writeFile(file, "RIFF"));

        // Without the service on the bus the folder opens.
        QVERIFY(zqShowInFolder(file, client.name()));
        QCOMPARE(recorder.urls, QList<QUrl>({QUrl::fromLocalFile(dir.path())}));

        zqFakeFileManager manager;
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        QVERIFY(zqShowInFolder(file, client.name()));
        QTRY_COMPARE(manager.shown, QStringList(QUrl::fromLocalFile(file).toString()));

        // A file manager that refuses leaves the folder shown.
        manager.refuse = true;
        QVERIFY(zqShowInFolder(file, client.name()));
        QTRY_COMPARE(recorder.urls.size(), 2);
        QCOMPARE(recorder.urls.last(), QUrl::fromLocalFile(dir.path()));
        QCOMPARE(manager.shown.size(), 1);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("zq-client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("zq-file-manager"));
    daemon.kill();
    QVERIFY(daemon.waitForFinished());
}

int zqChildMain(int argc, char **argv)
{
    const QByteArray mode = argc > 2 ? argv[2] : "";
    if (mode == "restart" && argc > 3) {
        QStringList args;
        for (int i = 1; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        QSaveFile proof(QString::fromLocal8Bit(argv[3]));
        if (!proof.open(QIODevice::WriteOnly))
            return 1;
        proof.write(args.join('\n').toUtf8());
        return proof.commit() ? 0 : 1;
    }
    if (mode == "wait-stdin") {
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    return 2;
}

ZQ_TEST_MAIN_WITH_CHILD(tst_zqos)
#include "tst_zqos.moc"
