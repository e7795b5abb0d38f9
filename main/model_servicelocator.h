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
};
