#include "zqdiagnostics.h"
#include "zqtesthome.h"
#include "zqtestprocess.h"

#include <QDir>
#include <QRegularExpression>

#include <csignal>

class tst_diagnostics : public QObject
{
    Q_OBJECT
private slots:
    void levels_data();
    void levels();
    void emptyContext();
    void crashLeavesReport_data();
    void crashLeavesReport();
};

void tst_diagnostics::levels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<bool>("info");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QString>("pattern"); // empty: nothing written

    const QString stamp = QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}");
    QTest::newRow("debug on") << int(QtDebugMsg) << true << false << false
                              << "^\\x1b\\[0m Debug:\\[" + stamp + "\\] hello \\(f\\.cpp:42, fn\\)\\x1b\\[0m\\n$";
    QTest::newRow("debug off") << int(QtDebugMsg) << false << true << true << "";
    QTest::newRow("info on") << int(QtInfoMsg) << false << true << false
                             << "^\\x1b\\[31m Info:\\[" + stamp + "\\] hello \\(f\\.cpp:42, fn\\)\\x1b\\[0m\\n$";
    QTest::newRow("info off") << int(QtInfoMsg) << true << false << true << "";
    QTest::newRow("warning on") << int(QtWarningMsg) << false << false << true
                                << "^\\x1b\\[33m Warning:\\[" + stamp + "\\] hello\\x1b\\[0m\\n$";
    QTest::newRow("warning off") << int(QtWarningMsg) << true << true << false << "";
    QTest::newRow("critical always") << int(QtCriticalMsg) << false << false << false
                                     << "^Critical:\\[" + stamp + "\\] hello\\n$";
    QTest::newRow("fatal always") << int(QtFatalMsg) << false << false << false << "^Fatal:\\[" + stamp + "\\] hello\\n$";
}

void tst_diagnostics::levels()
{
    QFETCH(int, type);
    QFETCH(bool, debug);
    QFETCH(bool, info);
    QFETCH(bool, warning);
    QFETCH(QString, pattern);
    setLogLevels(debug, info, warning);
    const QMessageLogContext context("f.cpp", 42, "fn", "default");
    const QString out = QString::fromLocal8Bit(formatLogMessage(QtMsgType(type), context, QStringLiteral("hello")));
    if (pattern.isEmpty())
        QVERIFY(out.isEmpty());
    else
        QVERIFY2(QRegularExpression(pattern).match(out).hasMatch(), qPrintable(out));
    setLogLevels(true, true, true);
}

void tst_diagnostics::emptyContext()
{
    const QMessageLogContext context;
    const QString out = QString::fromLocal8Bit(formatLogMessage(QtDebugMsg, context, QStringLiteral("x")));
    QVERIFY2(out.contains(QStringLiteral("x (:0, )")), qPrintable(out));
}

void tst_diagnostics::crashLeavesReport_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("report");
    QTest::newRow("segv") << "segv" << true;
    QTest::newRow("abort") << "abort" << true;
    QTest::newRow("dumps disabled") << "disabled" << false;
}

void tst_diagnostics::crashLeavesReport()
{
    QFETCH(QString, how);
    QFETCH(bool, report);
    QTemporaryDir home;
    const QProcessEnvironment env = zqHomeEnvironment(home.path());
    const zqChildResult run = zqRunChild(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), how}, env);
    QVERIFY(run.finished);
    QVERIFY2(run.crashed || run.exitCode != 0, run.output.constData());

    QDir crashDir(env.value(QStringLiteral("XDG_DATA_HOME")) + QStringLiteral("/tst_diagnostics/crash"));
    const QFileInfoList reports = crashDir.entryInfoList({QStringLiteral("*.crash")}, QDir::Files);
    QCOMPARE(reports.size(), report ? 1 : 0);
    if (!report)
        return;
    const QFileInfo file = reports.first();
    QVERIFY(QRegularExpression(QStringLiteral("^tst_diagnostics_\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.crash$"))
                .match(file.fileName())
                .hasMatch());
    QCOMPARE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    QFile text(file.filePath());
    QVERIFY(text.open(QIODevice::ReadOnly));
    const QByteArray content = text.readAll();
    QVERIFY(content.startsWith(how == QLatin1String("abort") ? "signal 6 (ABRT)" : "signal 11 (SEGV)"));
    QVERIFY(content.contains("backtrace:"));
}

// Child: installs the crash handler and dies the way it was asked to.
int zqChildMain(int, char **argv)
{
    MiniDumper dumper(true);
    const QByteArray how = argv[2];
    if (how == "disabled")
        MiniDumper::setDumpEnabled(false);
    if (how == "abort")
        std::abort();
    std::raise(SIGSEGV);
    return 0;
}

ZQ_TEST_MAIN_WITH_CHILD(tst_diagnostics)
#include "tst_diagnostics.moc"
