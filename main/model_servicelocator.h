#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QObject>
#include <QStringList>

class DeviceIteminfo;
class DevMsgDistributor;
class FaceOperateObj;
class MainWindow;
class QNetworkAccessManager;
class QWidget;
class TNOnlineDevicesModel;
class localrecordscheduleModelMng;
class zqaccounttablemodel;
class zqapplytodevicemodel;
class zqattendanceconfigtable;
class zqattendancetablemodel;
class zqattentdancescenetable;
class zqchannelalarm;
class zqchanneldata;
class zqClientConfig;
class zqclouduserforcmslogin;
class zqcruiseplans;
class zqCurUserRight;
class zqdevforcmslogins;
class zqdevthread;
class zqemapsmodel;
class zqemaptreemodel;
class zqEquipmentModel;
class zqeventhandlingmodel;
class zqfacemodelconfiguration;
class zqipcrelationmodel;
class zqitemdata;
class zqlocalalarmrecordfileinfotable;
class zqlocalalarmtable;
class zqlocalmanualrecordfileinfotable;
class zqLocalRecordFileInfosMng;
class zqlocaltreemodel;
class zqlogtimer;
class zqpbbackuprecordmodel;
class zqpeseonmanagementmodel;
class zqpicoperateobj;
class zqrepeatvisitorstablemodel;
class zqrightsmodel;
class zqschedulemodel;
class zqspeakeralarmconfig;
class zqspeakerrelation;
class zqsplashscreen;
class zqtreemodel;
class zqTreeViewModel;
class zqwaitingdialog;
struct zquser;

// The process-wide holder of the shared models and managers; main creates exactly one. GUI thread.
class Model_ServiceLocator : public QObject
{
    Q_OBJECT
public:
    // Posted to the main window when the start-up loading of the shared models has ended.
    static constexpr int kStartUpLoadedEvent = 1039;
    // The page the chain opens first.
    static constexpr int kLiveViewPage = 0;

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
    // The first window set stays.
    static void setMainWindow(QWidget *window);
    static QWidget *mainWindow();
    static QString programFolder();
    // Makes a copy of the account the logged-in one and rebuilds its rights.
    static void setCurUser(const zquser *user);
    static zquser *getCurUser();
    static zqCurUserRight *getCurUserRight();
    static zqClientConfig *getClientConfig();

    // Made by initBaseServices; null before.
    static zqlogtimer *getLogTimer();
    static zqaccounttablemodel *getAccountTableModel();
    static DeviceIteminfo *getCurDevice();
    static zqpeseonmanagementmodel *getPeseonManagementModel();
    static zqclouduserforcmslogin *getCloudUserForCmsLogin();
    static zqrightsmodel *getRightsModel();

    // Made by initServices after the login; null before.
    static zqEquipmentModel *getEquipmentModel();
    static zqtreemodel *getTreeModel();
    static zqTreeViewModel *getTreeViewModel();
    static zqipcrelationmodel *getIpcRelationModel();
    static zqemapsmodel *getEmapsModel();
    static zqLocalRecordFileInfosMng *getLocalRecordFileInfosMng();
    static localrecordscheduleModelMng *getLocalRecordScheduleModelMng();
    static zqattentdancescenetable *getAttendanceSceneTable();
    static zqattendanceconfigtable *getAttendanceConfigTable();
    static zqchannelalarm *getChannelAlarm();
    static zqlocalmanualrecordfileinfotable *getLocalManualRecordFileInfoTable();
    static zqlocalalarmrecordfileinfotable *getLocalAlarmRecordFileInfoTable();
    static DevMsgDistributor *getDevMsgDistributor();
    static zqcruiseplans *getCruisePlans();
    static bool getRecordPathFlagA();
    static bool getRecordPathFlagB();
    static zqeventhandlingmodel *getEventHandlingModel();
    static zqpicoperateobj *getPicOperateObj();
    static zqlocaltreemodel *getLocalTreeModel();
    static zqlocalalarmtable *getLocalAlarmTable();
    static zqpbbackuprecordmodel *getPbBackupRecordModel();
    static zqspeakerrelation *getSpeakerRelation();
    static zqspeakeralarmconfig *getSpeakerAlarmConfig();

    // Made by initServices or at the first call.
    static FaceOperateObj *getFaceOperateObj();
    // The one network manager of the device HTTP traffic; null once the locator has released it at its end.
    static QNetworkAccessManager *getNetworkAccessManager();

    // Made at the first call; the locator deletes them.
    static zqapplytodevicemodel *getApplyToDeviceModelEx();
    static zqschedulemodel *getScheduleModel();
    static zqemaptreemodel *getEmapTreeModel();
    static zqwaitingdialog *getWaitingDialog();
    static zqsplashscreen *getSplashScreen();
    // The start splash when one was made, else null; never makes one.
    static zqsplashscreen *existingSplashScreen();
    static zqdevthread *getDevThread();

    // Made at the first call; they end with the process.
    static zqapplytodevicemodel *getApplyToDeviceModel();
    static zqattendancetablemodel *getAttendanceTableModel();
    static zqfacemodelconfiguration *getFaceModelConfiguration();
    static zqrepeatvisitorstablemodel *getRepeatVisitorsTableModel();

    // Icons and pictures of the theme, loaded by initServices.
    static QIcon getChannelOnlineIcon(bool online, bool dome);
    // 0 offline, 1 online, 2 online playing, 3 offline playing, 4 alarm, 6 asleep, 7 and 8 recording locally
    // (online, offline), 9 and 10 on a map (online, offline); anything else alarm while playing.
    static QIcon getChannelIcon(int state, bool dome);
    static QIcon getGroupIcon(bool offline);
    static QIcon getSpeakerIcon(bool offline);
    static QIcon getNoPermissionIcon();
    // 0 red, 1 green, 2 grey, 3 black, 4 yellow, 5 blue, 6 white; a null icon for any other index.
    static QIcon getEmapColorIcon(int index);
    static QList<QImage> getStreamImages();
    static QList<QImage> getStatusImages();
    // The theme path of the tour layout icon of the index (0 to 18); empty for any other index.
    static QString getCruiseIconNames(int index);
    // The theme names behind the icons, for the icons' tests.
    static QString channelIconName(int state, bool dome);

    static int getItemSdkKind(zqitemdata *item);
    static bool isItemDevSpecial(zqitemdata *item);
    static QString getChannelDisplayName(zqchanneldata *channel);
    // In megabytes.
    static int getMaxRecordFileSize();
    static QString getLastDownloadPath();
    static void setLastDownloadPath(const QString &path);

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

protected:
    void customEvent(QEvent *event) override;

private:
    // In local-account mode, a remembered cloud sign-in of the running client is renewed in the background.
    void resumeCloudSignIn();
    void loadIcons();
    void cleanUpOldRecordings();
};

// "yyyy-MM-dd hh:mm:ss" packed as year (16 bits, little-endian), month, day, hour, minute, second and a zero
// byte; a text that does not parse gives year, month and day 0 and hour, minute and second 255.
QByteArray parseDateTimeToStruct(const QString &text);
QDateTime structToDateTime(const QByteArray &packed);
// 4 for a missing file; else, after the last "_" of the path, 1 for "hik", 2 for "dh", 0 otherwise.
int parseRecordFileVendor(const QString &filePath);
