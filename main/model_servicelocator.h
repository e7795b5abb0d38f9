#pragma once

#include <QObject>
#include <QStringList>

class DevMsgDistributor;
class MainWindow;
class QNetworkAccessManager;
class QWidget;
class zqaccounttablemodel;
class zqClientConfig;
class zqclouduserforcmslogin;
class zqCurUserRight;
class zqEquipmentModel;
class zqdevthread;
class zqrightsmodel;
class zqsplashscreen;
struct zquser;

// The process-wide holder of the shared models and managers; main creates exactly one.
class Model_ServiceLocator : public QObject
{
    Q_OBJECT
public:
    explicit Model_ServiceLocator(QObject *parent = nullptr);
    ~Model_ServiceLocator() override;

    // The start-up schema checks, one blocking job per connection; false when a check failed (its changes are
    // then rolled back). failed receives the names of those connections.
    bool checkDbTables(QStringList *failed = nullptr);
    void initBaseServices();
    void refreshRights();
    void checkLocalDbTables();
    void initServices();
    void startUpAfterMainWindow();

    static Model_ServiceLocator *instance();
    static void setMainWindow(QWidget *window);
    static QWidget *mainWindow();
    // Makes a copy of the account the logged-in one and rebuilds its rights.
    static void setCurUser(const zquser *user);
    static zquser *getCurUser();
    static zqCurUserRight *getCurUserRight();
    static zqClientConfig *getClientConfig();
    static zqaccounttablemodel *getAccountTableModel();
    static zqrightsmodel *getRightsModel();
    // The remembered cloud accounts, made by initBaseServices; null before.
    static zqclouduserforcmslogin *getCloudUserForCmsLogin();
    static zqEquipmentModel *getEquipmentModel();
    // The device work thread, made on the first call; the locator deletes it.
    static zqdevthread *getDevThread();
    // The alarm distributor, made by initServices; null before and after.
    static DevMsgDistributor *getDevMsgDistributor();
    static zqsplashscreen *getSplashScreen();
    // The one network manager of the device HTTP traffic, made at the first call; null once the locator
    // has released it at its end.
    static QNetworkAccessManager *getNetworkAccessManager();

    // Posted to the main window when the start-up loading of the shared models has ended.
    static constexpr int kStartUpLoadedEvent = 1039;

    // Device settings windows
    // What opens the settings of a device: a browser view for a device reached only by its web address, the
    // ONVIF parameter window, the PoE switch settings dialog, or else the device's web pages.
    enum DeviceSettingsKind { SettingsBrowser, SettingsOnvif, SettingsSwitch, SettingsWebPage };
    static DeviceSettingsKind deviceSettingsKind(const class DeviceIteminfo &device);
    // Opens the settings window of the device's kind, or brings the open one forward; owner is handed to
    // the web pages. Users other than the administrator type the device's password first.
    static void openDeviceWebOrRemoteSetting(class DeviceIteminfo *device, QWidget *owner = nullptr);
    // Opens the remote advanced settings of the device, or brings the open window forward.
    static void openRemoteSettingDialog(class DeviceIteminfo *device);
    // True when the current user opens device settings without the device's password: the administrator
    // by user type, or a user of the built-in rights group. Nobody logged in, or no rights object, asks.
    static bool settingsNeedNoPassword();
    // The web page window closed: it goes at the next turn of the event loop.
    static void webPageClosed(class DeviceIteminfo *device);
    static void deleteWebPageWindow();
    // The open windows; null when none is open.
    static QWidget *webPageWindow();
    static QWidget *onvifParamWindow();
    static QWidget *remoteSettingWindow();
};
