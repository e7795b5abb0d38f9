#include "zqstatics.h"
#include "zqtesthome.h"
#include "zqtestprocess.h"

#include <cstdio>

namespace {
QStringList g_calls;
int recordPlay() { g_calls << QStringLiteral("play"); return 0; }
int recordNet() { g_calls << QStringLiteral("net"); return 0; }
int recordOnvif() { g_calls << QStringLiteral("onvif"); return 0; }

// In a child the calls go to standard output, since they happen after main returns.
int printPlay() { std::fputs("play;", stdout); return 0; }
int printNet() { std::fputs("net;", stdout); return 0; }
int printOnvif() { std::fputs("onvif;", stdout); return 0; }
} // namespace

class tst_statics : public QObject
{
    Q_OBJECT
private slots:
    void releaseOnlyWhatWasInitialised();
    void exitHooks_data();
    void exitHooks();
};

void tst_statics::releaseOnlyWhatWasInitialised()
{
    const zqSdkReleaseFunctions previous = setSdkReleaseFunctions({recordPlay, recordNet, recordOnvif});
    g_calls.clear();
    releaseDeviceSdks();
    QVERIFY(g_calls.isEmpty());

    markNetPlayInitialising();
    markOnvifInitialising();
    releaseDeviceSdks();
    releaseDeviceSdks();
    QCOMPARE(g_calls, QStringList({"play", "net", "onvif"}));

    g_calls.clear();
    releaseNetPlayAtExit();
    releaseOnvifAtExit();
    QVERIFY(g_calls.isEmpty());
    setSdkReleaseFunctions(previous);
}

void tst_statics::exitHooks_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("calls");
    QTest::newRow("never initialised") << "none" << "";
    QTest::newRow("released during the run") << "released" << "play;net;onvif;";
    QTest::newRow("left to the exit hooks") << "initialised" << "onvif;play;net;";
}

void tst_statics::exitHooks()
{
    QFETCH(QString, mode);
    QFETCH(QString, calls);
    const zqChildResult run = zqRunChild(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromLatin1(run.output), calls);
}

int zqChildMain(int, char **argv)
{
    setSdkReleaseFunctions({printPlay, printNet, printOnvif});
    const QByteArray mode = argv[2];
    if (mode != "none") {
        markNetPlayInitialising();
        markOnvifInitialising();
    }
    if (mode == "released")
        releaseDeviceSdks();
    return 0;
}

ZQ_TEST_MAIN_WITH_CHILD(tst_statics)
#include "tst_statics.moc"
