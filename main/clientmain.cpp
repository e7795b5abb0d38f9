#include "clientmain.h"

#include "adaptivedpiserver.h"
#include "csingleapp.h"
#include "databasewrap.h"
#include "devbase.h"
#include "mainwindow.h"
#include "model_servicelocator.h"
#include "monitormanage.h"
#include "widget_newuserlogin.h"
#include "widget_superuser_register.h"
#include "zqaccounttablemodel.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqcloudmanage.h"
#include "zqdiagnostics.h"
#include "zqdialogbase.h"
#include "zqdoublecheckpross.h"
#include "zqequipmentmodel.h"
#include "zqinstallationkeys.h"
#include "zqlanguagetable.h"
#include "zqlegacymigration.h"
#include "zqlog.h"
#include "zqloginmode.h"
#include "zqmigration.h"
#include "zqnet.h"
#include "zqonvif.h"
#include "zqplay.h"
#include "zqrestart.h"
#include "zqremotelogobj.h"
#include "zqsqlcipherdriver.h"
#include "zqsplashscreen.h"
#include "zqstatics.h"
#include "zqthemepath.h"
#include "zqusertable.h"
#include "zqvehicleattrdict.h"

#include "tnsingleton.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTextCodec>
#include <QTranslator>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const QFileDevice::Permissions kDbPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
const int kPopupSeconds = 6;
const int kRestartWaitMs = 60000;
const char *const kApplicationName = "Norvel Plarix";
const char *const kLegacyConnection = "dovrel security";
const char *const kConnections[] = {"base", "Alarm", "Local"};
const int kCannotOpenText = 5401;
const int kCannotUpgradeText = 5402;
const int kRegistrationFailedText = 5403;

zqdoublecheckpross *p2pHelper() { return tnSingleton<zqdoublecheckpross>::getInstance(); }

void stopHelpers()
{
    p2pHelper()->ExitCurP2pPross();
    stopWebProxyHelper();
}

// Set when a connection did not close: its worker still runs a job.
bool g_connectionLeftRunning = false;

// Each connection gets a bounded time to write its batch; one that does not finish is named and left running.
void closeDataBases()
{
    QStringList names;
    for (const char *name : kConnections)
        names << QString::fromLatin1(name);
    if (zqClientConfig::instance()->isCustomer(CUSTOMER_DOVREL))
        names << QString::fromLatin1(kLegacyConnection);
    for (const QString &name : qAsConst(names)) {
        const QString file = DataBaseWrap::getDataBase(name)->getDbPath();
        if (!DataBaseWrap::closeDataBase(name)) {
            qCritical() << "clientMain: the database connection" << name << "did not close:" << file;
            g_connectionLeftRunning = true;
        }
    }
}

// The program's end. With a worker still inside a job, tearing the process down around it would crash it:
// the process then ends at once; every committed transaction is already in the files.
int leave(int code)
{
    if (g_connectionLeftRunning) {
        qCritical() << "clientMain: ending with a database connection still busy";
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(code);
    }
    return code;
}

// A fatal start-up message, shown modally before the program ends.
void showStartUpError(const QString &text)
{
    auto *content = new Widget_DialogBase;
    auto *label = new QLabel(text, content);
    label->setWordWrap(true);
    auto *ok = new QPushButton(getLangText(715), content);
    auto *layout = new QVBoxLayout(content);
    layout->addWidget(label);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, content, [content] { emit content->doneRequest(1, nullptr); });
    zqdialogbase dialog(content, QCoreApplication::applicationName());
    dialog.setStayOnTop(true);
    dialog.exec();
}

// Exits of start-up after the helpers have started: none leaves a helper running.
int cancelStartUp(bool releaseSdks, bool shutdownCloud)
{
    stopHelpers();
    closeDataBases();
    if (releaseSdks)
        releaseDeviceSdks();
    if (shutdownCloud)
        zqcloudmanage::getInstance()->shutdownCloud();
    return kExitOk;
}

void readDebugIni(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qInfo() << "no debug path:" << path;
        setLogLevels(false, false, false);
        return;
    }
    file.close();
    QSettings ini(path, QSettings::IniFormat);
    setLogLevels(settingToBool(ini.value(QStringLiteral("function-customize/DebugMsg"), false)),
                 settingToBool(ini.value(QStringLiteral("function-customize/InfoMsg"), false)),
                 settingToBool(ini.value(QStringLiteral("function-customize/WarnMsg"), false)));
    const QString cloudLogDir =
        settingToString(ini.value(QStringLiteral("function-customize/cloudlogdirectory"), QString()));
    setCloudLogDirectory(cloudLogDir);
    if (!cloudLogDir.isEmpty() && !QDir(cloudLogDir).exists())
        QDir().mkdir(cloudLogDir);
    zqcloudmanage::getInstance()->Init();
}

bool copyWithPermissions(const QString &from, const QString &to)
{
    if (!QFile::copy(from, to))
        return false;
    QFile::setPermissions(to, kDbPermissions);
    return true;
}

// Step 15: the main settings file, created from "default.ini" and merged with a backup.
bool prepareMainSettings(const QString &programDir)
{
    const QString mainIni = getMainSettingsFile();
    if (QFile::exists(mainIni))
        return true;
    if (!QDir().mkpath(QFileInfo(mainIni).absolutePath()))
        return false;
    if (!QFile::copy(programDir + QStringLiteral("/default.ini"), mainIni))
        return false;
    // It holds the installation's keys.
    if (!makeMainSettingsPrivate())
        return false;
    const QDir backup(getBackupDir());
    if (backup.exists())
        mergeOldIni(mainIni, backup.filePath(QFileInfo(mainIni).fileName()), true);
    syncMainSettings();
    return true;
}

// Step 16: the three databases, copied from their templates when missing, then opened. A file that did not open
// goes into unopened; it is never read as empty.
bool prepareDataBases(const QString &programDir, QString *legacyDb, QStringList *unopened)
{
    const QDir data(getDataDir());
    if (!data.exists() && !QDir().mkpath(data.absolutePath()))
        return false;
    const QString base = data.filePath(QStringLiteral("base.db"));
    DataBaseWrap *baseWrap = DataBaseWrap::getDataBase(QStringLiteral("base"));
    if (!QFile::exists(base)) {
        if (!copyWithPermissions(programDir + QStringLiteral("/sqldatabase/base.db"), base))
            return false;
        const QDir backup(getBackupDir());
        if (backup.exists() && !mergeOldDatabase(base, backup.filePath(QStringLiteral("base.db")), true)) {
            QFile::remove(base);
            if (!copyWithPermissions(programDir + QStringLiteral("/base.db"), base))
                return false;
        }
        const QString legacy = data.filePath(QStringLiteral("dovrel security.db"));
        if (QFile::exists(legacy)) {
            QFile::setPermissions(legacy, kDbPermissions);
            *legacyDb = legacy;
        }
    }
    // A copy of the plain template that was not encrypted yet (also after an interrupted first start).
    baseWrap->setCreateKey(zqIsPlainSqliteFile(base));
    baseWrap->open(base);

    for (const char *name : {"Alarm", "Local"}) {
        const QString connection = QString::fromLatin1(name);
        const QString file = data.filePath(connection + QStringLiteral(".db"));
        if (!QFile::exists(file)
            && !copyWithPermissions(programDir + QStringLiteral("/sqldatabase/") + connection + QStringLiteral(".db"),
                                    file))
            return false;
        DataBaseWrap::getDataBase(connection)->open(file);
    }
    for (const char *name : kConnections) {
        DataBaseWrap *wrap = DataBaseWrap::getDataBase(QString::fromLatin1(name));
        QString error;
        if (!wrap->isOpen(&error)) {
            qCritical() << "clientMain: cannot open the database" << wrap->getDbPath() << error;
            *unopened << QDir::toNativeSeparators(wrap->getDbPath());
        }
    }
    // Before anything reads a stored password.
    if (baseWrap->isOpen())
        zqInstallationKeys::finish();
    if (!legacyDb->isEmpty() && unopened->isEmpty() && zqClientConfig::instance()->isCustomer(CUSTOMER_DOVREL))
        zqMigrateLegacyDatabase(*legacyDb);
    return true;
}

// Step 17: the language table and Qt's own translation.
void loadLanguage(const QString &programDir, QTranslator &translator)
{
    zqClientConfig *config = zqClientConfig::instance();
    zqLanguageChoice choice = chooseLanguage(readIntSetting(config->languageCurrent), *config);
    config->curLanguageCode = choice.code;
    // Only English ships complete; a language without its table shows English rather than nothing.
    if (!QFile::exists(programDir + choice.file))
        choice.file = chooseLanguage(1, *config).file;
    loadLanguageTable(programDir + choice.file);
    if (!choice.qtLocale.isEmpty())
        translator.load(QStringLiteral("qt_") + choice.qtLocale, QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    QCoreApplication::installTranslator(&translator);
}

QByteArray sdkOptions()
{
    QJsonObject options;
    const zqClientConfig *config = zqClientConfig::instance();
    options.insert(QStringLiteral("max hardware decode num"),
                   readUserConfigInt(config->decodeType) == 1 ? readUserConfigInt(config->decodeNum) : 0);
    options.insert(QStringLiteral("enable hw render"), true);
    options.insert(QStringLiteral("cache_directory"), QDir(getDataDir()).absolutePath());
    options.insert(QStringLiteral("port"), getLocalP2pPort());
    return QJsonDocument(options).toJson(QJsonDocument::Compact);
}

void raiseAndRun(zqdialogbase &dialog) {
    dialog.raise();
    dialog.activateWindow();
    dialog.setStayOnTop(true);
}

} // namespace

int clientMain(int argc, char **argv)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);

    MiniDumper dumper(true);

    // A restarted client waits for the one that started it, so that the single-instance guard lets it in.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const qint64 previous = zqRestart::previousProcess(arguments))
        if (!zqRestart::waitForProcessEnd(previous, kRestartWaitMs))
            qWarning() << "clientMain: the client that asked for the restart still runs:" << previous;

    CSingleApp app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationName));
    static MyFilter filter; // installed for the whole process
    app.installNativeEventFilter(&filter);
    if (app.m_bRunning) {
        MiniDumper::setDumpEnabled(false);
        return kExitOk;
    }

    adaptiveDpiServer::instance()->watchScreens();

    const QString programDir = QCoreApplication::applicationDirPath();
    const QString debugIni = programDir + QStringLiteral("/debug.ini");
    qInfo() << "qapp path:" << QCoreApplication::applicationFilePath() << "debugPath:" << debugIni;
    installMessageHandler();
    readDebugIni(debugIni);

    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);

    markNetPlayInitialising();
    ZQNetInit();
    ZQPlayInitPlayLib(4, 0, 0);
    markOnvifInitialising();
    ZQOnvifInit();

    QCoreApplication::addLibraryPath(programDir + QStringLiteral("/plugins"));
    QTextCodec::setCodecForLocale(QTextCodec::codecForLocale());

    const QString exeBase = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QSettings defaults(programDir + QStringLiteral("/default.ini"), QSettings::IniFormat);
    const QString company =
        settingToString(defaults.value(QStringLiteral("function-customize/company_name"), QStringLiteral("Vendrik")));
    const QString version =
        settingToString(defaults.value(QStringLiteral("function-customize/version"), QStringLiteral("1.0.0")));
    const bool fullEdition = settingToBool(defaults.value(QStringLiteral("function-customize/complete_version"), false));
    setConfigNames(exeBase, programDir, company);
    setMaxPlaybackChannels(16);
    zqClientConfig *config = zqClientConfig::instance();
    config->setCompanyName(company, version, fullEdition);

    p2pHelper()->StartPross();

    if (config->isCustomer(CUSTOMER_QUENTA))
        setMaxPlaybackChannels(4);
    setThemeName(readUserConfigInt(config->skinIndex));

    QString legacyDb;
    QStringList unopened;
    if (!prepareMainSettings(programDir) || !zqInstallationKeys::prepare()
        || !prepareDataBases(programDir, &legacyDb, &unopened)) {
        // Connections already started end here rather than with the process, under their jobs.
        stopHelpers();
        closeDataBases();
        return leave(kExitFailure);
    }

    QTranslator translator;
    loadLanguage(programDir, translator);
    if (!unopened.isEmpty()) {
        showStartUpError(getLangText(kCannotOpenText).arg(unopened.join(QStringLiteral(", "))));
        cancelStartUp(false, false);
        return leave(kExitFailure);
    }

    initVehicleAttrDict();
    zqremotelogobj::initLogTypeNames();

    Model_ServiceLocator locator;
    QStringList notUpgraded;
    if (!locator.checkDbTables(&notUpgraded)) {
        const QString text = getLangText(kCannotUpgradeText).arg(notUpgraded.join(QStringLiteral(", ")));
        zqclientmsgpopup::getInstance()->showMessage(text, false, 0, 0, kPopupSeconds);
    }
    locator.initBaseServices();
    locator.refreshRights();
    zqLog::getInstance()->deleteExpiredLogs();

    devBase::sdkInit(sdkOptions());

    zqaccounttablemodel *accounts = Model_ServiceLocator::getAccountTableModel();
    const bool noAdministrator = accounts->getSuperUser() == nullptr;
    bool registeredAutoLogin = false;
    if (noAdministrator && fullEdition) {
        zquser admin;
        admin.name = QStringLiteral("admin");
        admin.type = 0;
        auto *wizard = new Widget_SuperUser_register;
        zqdialogbase dialog(wizard, getLangText(config->isCustomer(CUSTOMER_DOVREL) ? 2612 : 1719));
        raiseAndRun(dialog);
        if (dialog.exec() != 1)
            return leave(cancelStartUp(true, true));
        admin.password = wizard->encodedPassword();
        admin.pwdLength = wizard->pwdLength();
        if (!accounts->addUser(admin)) {
            qCritical() << "clientMain: the administrator could not be added";
            showStartUpError(getLangText(kRegistrationFailedText));
            cancelStartUp(true, true);
            return leave(kExitFailure);
        }
        const std::unique_ptr<zquser> added = accounts->getSuperUser();
        Model_ServiceLocator::setCurUser(added.get());
        if (wizard->isAutoLogin())
            registeredAutoLogin =
                accounts->login(admin.name, wizard->password(), false, false, false) == zqaccounttablemodel::kLoggedIn;
    }

    // After a registration without its automatic login the administrator logs in like anybody else.
    const bool skipLogin = registeredAutoLogin && fullEdition;
    if (!skipLogin) {
        const bool cloudType =
            fullEdition ? readIntSetting(config->lastCloudLoginType) != 0 : true;
        auto *content = new Widget_NewUserLogin(nullptr, fullEdition, cloudType, 0, false);
        content->setAccounts(accounts);
        content->setCloudAccounts(Model_ServiceLocator::getCloudUserForCmsLogin());
        auto dialog = std::make_unique<zqdialogbase>(content, QString());
        content->setHostDialog(dialog.get());
        dialog->getTitleBar()->hide();
        dialog->setWindowTitle(QCoreApplication::applicationName());
        zquser *current = Model_ServiceLocator::getCurUser();
        if (fullEdition && current && current->autoLogin && !cloudType) {
            if (!accounts->isRememberedPwdValid(current)) {
                zqclientmsgpopup::getInstance()->showMessage(getLangText(888), false, 0, 0, kPopupSeconds);
                raiseAndRun(*dialog);
                if (dialog->exec() != 1) {
                    dialog.reset();
                    return leave(cancelStartUp(false, false));
                }
            }
        } else {
            dialog->setWindowModality(Qt::ApplicationModal);
            content->show();
            content->raise();
            content->activateWindow();
            content->focusUserName();
            dialog->setStayOnTop(true);
            if (current && current->autoLogin && cloudType)
                content->autoLogin();
            const int result = dialog->exec();
            if (result != 1) {
                content->cancelCloudLogin();
                dialog.reset();
                return leave(cancelStartUp(true, result == -1));
            }
        }
    }

    zqsplashscreen *splash = Model_ServiceLocator::getSplashScreen();
    splash->raise();
    splash->show();
    locator.checkLocalDbTables();
    locator.initServices();

    MainWindow mainWindow;
    app.m_pMainWindow = &mainWindow;
    Model_ServiceLocator::setMainWindow(&mainWindow);
    locator.startUpAfterMainWindow();
    mainWindow.waitStartUp();
    if (!mainWindow.isReady()) {
        zqclientmsgpopup::getInstance()->showMessage(getLangText(1036), false, 0, 0, kPopupSeconds);
        if (zqEquipmentModel *devices = Model_ServiceLocator::getEquipmentModel())
            devices->logoutAllDevices();
        splash->finish(&mainWindow);
        stopHelpers();
        closeDataBases();
        return leave(kExitFailure);
    }
    mainWindow.openStartPages();
    mainWindow.show();
    mainWindow.activateWindow();
    mainWindow.raise();
    mainWindow.setReady(true);
    splash->finish(&mainWindow);

    const int result = QApplication::exec();

    stopHelpers();
    MonitorManage::instance()->stop();
    zqcloudmanage::getInstance()->shutdownCloud();
    closeDataBases();
    releaseDeviceSdks();
    return leave(result);
}
