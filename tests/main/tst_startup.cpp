#include "clientmain.h"
#include "mainwindow.h"
#include "widget_newuserlogin.h"
#include "widget_superuser_register.h"
#include "zqclientconfig.h"
#include "zqcredentials.h"
#include "zqdbtestutil.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"
#include "zqsqlcipherdriver.h"
#include "zqtesthome.h"
#include "zqtestprocess.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>

#include <csignal>
#include <unistd.h>
#include <cstdio>

namespace {
// A start of the client under the sanitizers on a busy machine; the first one also encrypts "base.db".
const int kChildTimeoutMs = 240000;
} // namespace

// Start-up runs in child processes started from a private program folder, each with its own home.
class tst_startup : public QObject
{
    Q_OBJECT
private slots:
    void firstStartCreatesFilesAndCancelExitsZero();
    void freshInstallationsGetKeysOfTheirOwn();
    void earlierVersionFilesMoveUnderOwnKeys();
    void missingTemplateExitsMinusOne();
    void logLevelsFromDebugIni_data();
    void logLevelsFromDebugIni();
    void registrationLeadsToMainWindow();
    void secondInstanceHandsOver();
    void registrationOnlyOnFirstStartThenAutomaticLogin();
    void unreadableBaseStopsStartUp_data();
    void unreadableBaseStopsStartUp();

private:
    struct Run
    {
        QString root;
        QString program;
        QProcessEnvironment env;
    };
    Run prepare(QTemporaryDir &dir);
    static bool helperStopped(const Run &run);
    static QString mainIni(const Run &run);
    static QString baseFile(const Run &run);
    static bool logEverything(const Run &run);
    static zqChildResult start(Run &run, const QString &scenario);
};

zqChildResult tst_startup::start(Run &run, const QString &scenario)
{
    run.env.insert(QStringLiteral("ZQ_TEST_SCENARIO"), scenario);
    return zqRunChild(run.program, {QStringLiteral("--child")}, run.env, kChildTimeoutMs);
}

// Every level, so that a check of what the log holds is not vacuous.
bool tst_startup::logEverything(const Run &run)
{
    QFile file(QFileInfo(run.program).path() + QStringLiteral("/debug.ini"));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write("[function-customize]\nDebugMsg=true\nInfoMsg=true\nWarnMsg=true\n") > 0;
}

QString tst_startup::mainIni(const Run &run)
{
    return run.env.value(QStringLiteral("XDG_CONFIG_HOME")) + QStringLiteral("/Norvel/tst_startup/tst_startup.ini");
}

QString tst_startup::baseFile(const Run &run)
{
    return run.env.value(QStringLiteral("XDG_DATA_HOME")) + QStringLiteral("/Norvel/tst_startup/base.db");
}

tst_startup::Run tst_startup::prepare(QTemporaryDir &dir)
{
    Run run;
    run.root = dir.path();
    const QString programDir = zqMakeProgramDir(run.root, QCoreApplication::applicationFilePath());
    run.program = programDir + QStringLiteral("/tst_startup");
    run.env = zqHomeEnvironment(run.root);
    // New password hashes take the fewest rounds allowed, as in the other tests.
    QFile defaults(programDir + QStringLiteral("/default.ini"));
    if (defaults.open(QIODevice::Append))
        defaults.write("\n[security]\npasswordHashIterations=1000\n");
    defaults.close();
    // A stand-in helper that tells where it runs.
    QFile helper(programDir + QStringLiteral("/zqp2phelper"));
    if (helper.open(QIODevice::WriteOnly)) {
        helper.write("#!/bin/sh\necho $$ > \"$HOME/helper.pid\"\nexec sleep 120\n");
        helper.close();
        helper.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return run;
}

bool tst_startup::helperStopped(const Run &run)
{
    // Every process of this run has its HOME; once the client has ended, any left is the helper. Its pid file
    // is not enough: an early exit may stop the helper before the helper wrote it.
    const QByteArray home = "HOME=" + QFile::encodeName(run.root) + '\0';
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        bool isPid = false;
        if (pid.toInt(&isPid) == int(::getpid()) || !isPid)
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environ.open(QIODevice::ReadOnly) && ('\0' + environ.readAll()).contains('\0' + home))
            return false;
    }
    return true;
}

void tst_startup::firstStartCreatesFilesAndCancelExitsZero()
{
    QTemporaryDir dir;
    Run run = prepare(dir);
    const QString data = run.env.value(QStringLiteral("XDG_DATA_HOME"));
    const QString backupIni = data + QStringLiteral("/tst_startup/backup/tst_startup.ini");
    QDir().mkpath(QFileInfo(backupIni).path());
    QFile backup(backupIni);
    QVERIFY(backup.open(QIODevice::WriteOnly));
    backup.write("[GeneralConfig]\nfromBackup=yes\n[function-customize]\ncompany_name=Other\n");
    backup.close();

    const zqChildResult result = start(run, QStringLiteral("cancel"));
    QVERIFY2(result.finished, result.output.constData());
    QVERIFY2(!result.crashed && result.exitCode == 0, result.output.constData());

    const QString mainIni = run.env.value(QStringLiteral("XDG_CONFIG_HOME")) + QStringLiteral("/Norvel/tst_startup/tst_startup.ini");
    QSettings ini(mainIni, QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("function-customize/company_name")).toString(), QStringLiteral("Norvel"));
    QCOMPARE(ini.value(QStringLiteral("function-customize/complete_version")).toString(), QStringLiteral("true"));
    QCOMPARE(ini.value(QStringLiteral("GeneralConfig/fromBackup")).toString(), QStringLiteral("yes"));
    QVERIFY(!QFile::exists(backupIni));
    for (const char *db : {"base.db", "Alarm.db", "Local.db"}) {
        const QFileInfo file(data + QStringLiteral("/Norvel/tst_startup/") + QLatin1String(db));
        QVERIFY2(file.exists(), db);
        QCOMPARE(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    }
    QVERIFY(helperStopped(run));
}

void tst_startup::freshInstallationsGetKeysOfTheirOwn()
{
    QStringList seen;
    for (int installation = 0; installation < 2; ++installation) {
        QTemporaryDir dir;
        Run run = prepare(dir);
        QVERIFY(logEverything(run));
        const zqChildResult result = start(run, QStringLiteral("cancel"));
        QVERIFY2(result.finished && !result.crashed && result.exitCode == 0, result.output.constData());

        QCOMPARE(zqFileMode(mainIni(run)), 0600);
        QCOMPARE(zqFileMode(QFileInfo(mainIni(run)).path()), 0700);
        QSettings ini(mainIni(run), QSettings::IniFormat);
        const QString databaseKey = ini.value(QStringLiteral("database/key")).toString();
        const QString passwordKey = ini.value(QStringLiteral("security/passwordKey")).toString();
        QVERIFY2(QRegularExpression(QStringLiteral("^x'[0-9a-f]{64}'$")).match(databaseKey).hasMatch(), qPrintable(databaseKey));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(passwordKey).hasMatch());
        QVERIFY(!databaseKey.contains(passwordKey));
        QVERIFY(!seen.contains(databaseKey) && !seen.contains(passwordKey));
        seen << databaseKey << passwordKey;
        // A file has one key; that the built-in one no longer opens is shown with an earlier version's files.
        QVERIFY(!zqReadsWithKey(baseFile(run), QString()));
        QVERIFY(zqReadsWithKey(baseFile(run), databaseKey));

        QVERIFY(result.output.contains("new keys made"));
        for (const QString &key : {databaseKey.mid(2, 64), passwordKey})
            QVERIFY(!result.output.contains(key.toLatin1()));
    }
}

void tst_startup::earlierVersionFilesMoveUnderOwnKeys()
{
    QTemporaryDir dir;
    Run run = prepare(dir);
    // An earlier version made its settings from the same defaults and kept no keys in them.
    QVERIFY(QDir().mkpath(QFileInfo(mainIni(run)).path()));
    QVERIFY(QFile::copy(QFileInfo(run.program).path() + QStringLiteral("/default.ini"), mainIni(run)));
    QVERIFY(QDir().mkpath(QFileInfo(baseFile(run)).path()));
    QVERIFY(zqWriteEarlierBase(baseFile(run), builtInDatabaseKey(), builtInPasswordKey()));
    QVERIFY(logEverything(run));

    // Its administrator exists, so the start ends at the login.
    const zqChildResult result = start(run, QStringLiteral("cancel"));
    QVERIFY2(result.finished && !result.crashed && result.exitCode == 0, result.output.constData());
    QVERIFY2(!result.output.contains("wizard shown"), result.output.constData());

    QCOMPARE(zqFileMode(mainIni(run)), 0600);
    QSettings ini(mainIni(run), QSettings::IniFormat);
    const QString databaseKey = ini.value(QStringLiteral("database/key")).toString();
    const QByteArray passwordKey = QByteArray::fromHex(ini.value(QStringLiteral("security/passwordKey")).toByteArray());
    QVERIFY(databaseKey.startsWith(QLatin1String("x'")));
    QCOMPARE(passwordKey.size(), 16);
    QVERIFY(!zqReadsWithKey(baseFile(run), builtInDatabaseKey()));
    const QVariantList stored = zqQueryFile(baseFile(run), databaseKey, {QString::fromLatin1(kEarlierTextsQuery)});
    const QStringList texts = zqEarlierTexts();
    QCOMPARE(stored.size(), texts.size());
    QCOMPARE(decodeDeviceText(stored.at(0).toString(), passwordKey), texts.at(0));
    QCOMPARE(decodeDeviceText(stored.at(1).toString(), passwordKey), texts.at(1));
    QVERIFY(decodeDeviceText(stored.at(1).toString(), builtInPasswordKey()) != texts.at(1));
    // The local password and the answer were read under the new key before they were hashed.
    QVERIFY(zqCredentials::verifySecret(texts.at(2), stored.at(2).toString()));
    QVERIFY(zqCredentials::verifySecret(texts.at(3), stored.at(3).toString()));
    QCOMPARE(decodeDeviceText(stored.at(4).toString(), passwordKey), texts.at(4));
    QCOMPARE(decodeDeviceText(stored.at(5).toString(), passwordKey), texts.at(5));
    QVERIFY(result.output.contains("stored texts moved"));
    for (const QByteArray &key : {databaseKey.mid(2, 64).toLatin1(), passwordKey.toHex()})
        QVERIFY(!result.output.contains(key));
}

void tst_startup::missingTemplateExitsMinusOne()
{
    QTemporaryDir dir;
    Run run = prepare(dir);
    QVERIFY(QFile::remove(QFileInfo(run.program).path() + QStringLiteral("/sqldatabase/Alarm.db")));
    const zqChildResult result = start(run, QStringLiteral("cancel"));
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 255);
    QVERIFY(helperStopped(run));
}

void tst_startup::logLevelsFromDebugIni_data()
{
    QTest::addColumn<QByteArray>("debugIni"); // empty: no file
    QTest::addColumn<QByteArrayList>("present");
    QTest::addColumn<QByteArrayList>("absent");
    QTest::newRow("no file") << QByteArray() << QByteArrayList{" Info:[", "no debug path:"}
                             << QByteArrayList{" Warning:["};
    QTest::newRow("warnings only")
        << QByteArray("[function-customize]\nDebugMsg=false\nInfoMsg=false\nWarnMsg=true\n")
        << QByteArrayList{" Warning:[", "no P2P helper"} << QByteArrayList{" Info:[", " Debug:["};
}

void tst_startup::logLevelsFromDebugIni()
{
    QFETCH(QByteArray, debugIni);
    QFETCH(QByteArrayList, present);
    QFETCH(QByteArrayList, absent);
    QTemporaryDir dir;
    Run run = prepare(dir);
    const QString programDir = QFileInfo(run.program).path();
    // Without the helper start-up warns about it.
    QVERIFY(QFile::remove(programDir + QStringLiteral("/zqp2phelper")));
    if (!debugIni.isEmpty()) {
        QFile file(programDir + QStringLiteral("/debug.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(debugIni);
    }
    const zqChildResult result = start(run, QStringLiteral("cancel"));
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 0);
    for (const QByteArray &text : present)
        QVERIFY2(result.output.contains(text), text.constData());
    for (const QByteArray &text : absent)
        QVERIFY2(!result.output.contains(text), text.constData());
}

void tst_startup::registrationLeadsToMainWindow()
{
    QTemporaryDir dir;
    Run run = prepare(dir);
    QElapsedTimer timer;
    timer.start();
    const zqChildResult result = start(run, QStringLiteral("register"));
    QVERIFY2(result.finished && !result.crashed && result.exitCode == 0, result.output.constData());
    QVERIFY2(result.output.contains("main window shown"), result.output.constData());
    // The splash stays at least four seconds.
    QVERIFY(timer.elapsed() >= MainWindow::kMinimumStartMs);
    QVERIFY(helperStopped(run));
}

void tst_startup::secondInstanceHandsOver()
{
    QTemporaryDir dir;
    Run run = prepare(dir);
    QProcessEnvironment first = run.env;
    first.insert(QStringLiteral("ZQ_TEST_SCENARIO"), QStringLiteral("register-wait"));
    QProcess running;
    running.setProcessEnvironment(first);
    running.setProcessChannelMode(QProcess::MergedChannels);
    running.start(run.program, {QStringLiteral("--child")});
    QVERIFY(running.waitForStarted());
    QElapsedTimer wait;
    wait.start();
    while (!running.readAll().contains("main window shown") && wait.elapsed() < kChildTimeoutMs)
        running.waitForReadyRead(200);
    QVERIFY(wait.elapsed() < kChildTimeoutMs);

    // The second start hands over before any dialog or window of its own.
    const zqChildResult result = zqRunChild(run.program, {QStringLiteral("--child")}, run.env, kChildTimeoutMs);
    QVERIFY(result.finished);
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(!result.output.contains("wizard shown") && !result.output.contains("main window shown"),
             result.output.constData());

    QFile stop(run.root + QStringLiteral("/stop"));
    QVERIFY(stop.open(QIODevice::WriteOnly));
    stop.close();
    QVERIFY(running.waitForFinished(kChildTimeoutMs));
    QCOMPARE(running.exitCode(), 0);
    QVERIFY(running.readAll().contains("main window activated"));
}

void tst_startup::registrationOnlyOnFirstStartThenAutomaticLogin()
{
    QTemporaryDir dir;
    Run run = prepare(dir);
    const struct
    {
        const char *scenario;
        bool wizard;
        bool login;
    } starts[] = {{"register-manual", true, true}, {"login-auto", false, true}, {"register", false, false}};
    for (const auto &step : starts) {
        const zqChildResult result = start(run, QString::fromLatin1(step.scenario));
        QVERIFY2(result.finished && !result.crashed && result.exitCode == 0, result.output.constData());
        QVERIFY2(result.output.contains("main window shown"), result.output.constData());
        QCOMPARE(result.output.contains("wizard shown"), step.wizard);
        QCOMPARE(result.output.contains("login dialog shown"), step.login);
    }
}

void tst_startup::unreadableBaseStopsStartUp_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not a database") << QByteArray(8192, '\x5a');
    QTest::newRow("written with another key") << QByteArray();
}

void tst_startup::unreadableBaseStopsStartUp()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    Run run = prepare(dir);
    const QString dataDir = run.env.value(QStringLiteral("XDG_DATA_HOME")) + QStringLiteral("/Norvel/tst_startup");
    QVERIFY(QDir().mkpath(dataDir));
    const QString base = dataDir + QStringLiteral("/base.db");
    if (content.isEmpty()) {
        // A real database, under the key of another installation.
        QVERIFY(!zqCopyTemplate(QStringLiteral("base"), dataDir).isEmpty());
        QVERIFY(zqQueryFile(base, QString(), {QStringLiteral("INSERT INTO TGroup(Name) VALUES('kept')")}).isEmpty());
        const QByteArray otherKey = "x'" + QByteArray(32, '\x6b').toHex() + "'";
        QCOMPARE(zqRekeyDatabaseFile(base, QByteArray(), otherKey), zqRekeyResult::Done);
    } else {
        QFile file(base);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QFile before(base);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();

    const zqChildResult result = start(run, QStringLiteral("cancel"));
    QVERIFY2(result.finished && !result.crashed, result.output.constData());
    QCOMPARE(result.exitCode, 255);
    QVERIFY2(result.output.contains("dialog text: ") && result.output.contains(QDir::toNativeSeparators(base).toUtf8()),
             result.output.constData());
    QVERIFY(!result.output.contains("wizard shown"));
    QVERIFY(helperStopped(run));
    QFile after(base);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), bytes);
}

// Child side: drives the dialogs of start-up as the scenario says.
namespace {

// The running instance answers a second start by centring its main window.
class MoveReporter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move) {
            std::puts("main window activated");
            std::fflush(stdout);
        }
        return QObject::eventFilter(watched, event);
    }
};

void report(const char *line)
{
    std::puts(line);
    std::fflush(stdout);
}

void driveScenario(const QByteArray &scenario)
{
    static bool shownReported = false;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible())
            continue;
        if (auto *dialog = qobject_cast<zqdialogbase *>(widget)) {
            if (scenario == "cancel") {
                QStringList texts;
                for (QLabel *label : dialog->findChildren<QLabel *>())
                    texts << label->text();
                report(("dialog text: " + texts.join(QLatin1Char('|'))).toUtf8().constData());
                dialog->closeDialog();
                return;
            }
            if (auto *login = dialog->findChild<Widget_NewUserLogin *>()) {
                report("login dialog shown");
                login->findChild<QLineEdit *>(QStringLiteral("m_LocalPassword"))->setText(QStringLiteral("password123"));
                login->findChild<QCheckBox *>(QStringLiteral("m_AutoLogin"))->setChecked(scenario == "login-auto");
                login->findChild<QPushButton *>(QStringLiteral("m_LocalLoginBtn"))->click();
                return;
            }
            if (auto *wizard = dialog->findChild<Widget_SuperUser_register *>()) {
                report("wizard shown");
                for (const char *name : {"m_pEdtPwd", "m_pEdtPwdConfirm"})
                    wizard->findChild<QLineEdit *>(QLatin1String(name))->setText(QStringLiteral("password123"));
                // Without the automatic login the login dialog follows the registration.
                wizard->findChild<QCheckBox *>(QStringLiteral("m_pChkLoginLater"))
                    ->setChecked(scenario != "register-manual");
                wizard->findChild<QPushButton *>(QStringLiteral("m_pBtnNext"))->click();
                for (const char *name : {"m_pEdtAnswer1", "m_pEdtAnswer2"})
                    wizard->findChild<QLineEdit *>(QLatin1String(name))->setText(QStringLiteral("an answer"));
                wizard->findChild<QPushButton *>(QStringLiteral("m_pBtnFinish"))->click();
                return;
            }
        }
        if (auto *window = qobject_cast<MainWindow *>(widget)) {
            if (!shownReported) {
                shownReported = true;
                std::puts("main window shown");
                std::fflush(stdout);
                window->installEventFilter(new MoveReporter(window));
            }
            const QString stop = QString::fromLocal8Bit(qgetenv("HOME")) + QStringLiteral("/stop");
            if (scenario == "register" || scenario == "register-manual" || scenario.startsWith("login")
                || QFile::exists(stop))
                window->close();
        }
    }
}

void installScenario()
{
    const QByteArray scenario = qgetenv("ZQ_TEST_SCENARIO");
    if (scenario.isEmpty())
        return;
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [scenario] { driveScenario(scenario); });
    timer->start(100);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installScenario)

int zqChildMain(int argc, char **argv)
{
    std::vector<char *> args{argv[0]};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    int count = int(args.size());
    args.push_back(nullptr);
    return clientMain(count, args.data());
}

ZQ_TEST_MAIN_WITH_CHILD(tst_startup)
#include "tst_startup.moc"
