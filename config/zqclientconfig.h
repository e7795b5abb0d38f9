#pragma once

#include "zqsettingitem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QSettings;

// Positions in the customer list whose flags other areas name by brand.
enum zqCustomer {
    CUSTOMER_QUENTA = 2,
    CUSTOMER_BRISKO = 5,
    CUSTOMER_FENNOX = 11,
    CUSTOMER_NORVEL = 26,
    CUSTOMER_DOVREL = 41,
    CUSTOMER_HARLIN = 52,
};

constexpr int kCustomerCount = 123;
constexpr int kAlarmSoundCount = 33;

// The application-wide client configuration: every setting key with its default, the customer flags
// and the values the customer identity changes. Reads always go to the settings files; nothing is cached.
class zqClientConfig
{
public:
    static zqClientConfig *instance();

    zqClientConfig();
    ~zqClientConfig();
    zqClientConfig(const zqClientConfig &) = delete;
    zqClientConfig &operator=(const zqClientConfig &) = delete;

    void setCompanyName(const QString &company, const QString &version, bool completeVersion);

    // The customer list; position n (1-based) owns customer flag n.
    static const char *customerName(int position);
    bool isCustomer(int position) const;
    // The running configuration's customer flag; false once the configuration is gone at exit.
    static bool customerFlagSet(int position);

    QString getPicturePath() const;
    QString getVideoPath() const;
    int getCaptureType() const;
    bool isSetDiskFree() const;
    int getDiskFree() const;
    int getMaxSize() const;
    int getRecordType() const;
    int getVideoStorageTime() const;

    QString getDefaultPicturePath() const;
    QString getDefaultVideoPath() const;
    int getDefaultCaptureType() const;
    bool getDefaultIsSetDiskFree() const;
    int getDefaultDiskFree() const;
    int getDefaultMaxSize() const;
    int getDefaultRecordType() const;
    int getDefaultVideoStorageTime() const;

    QString storageDir() const { return m_storageDir; }

    // Customer flag block.
    bool identityApplied = false;
    bool customer[kCustomerCount + 1] = {};
    bool switchA = false;
    bool switchB = true;
    bool switchC = true;
    bool switchD = false;
    bool switchE = true;
    bool completeVersion = false;
    bool switchF = true;
    bool switchG = false;
    // Set by the device ability model once a device offers the HD/SD stream choice; never cleared.
    bool streamChoiceOffered = false;

    QString companyName;
    QString version;
    QString curLanguageCode;
    QString facePicCacheDir;
    int channelNodeKind = 1;
    int dockAutoHideSeconds = -1;
    // Cloud brand flags 1 to 4 as one number; 0 for none.
    int cloudBrand = 0;

    // Main settings.
    zqSettingItem languageMask;
    zqSettingItem languageCurrent;
    zqSettingItem languageDefault;
    zqSettingItem lastCloudLoginType;
    // The installation's keys. A new key waits in its "new" item until the files are under it, so that every
    // file opens with a key the settings hold whenever a start is interrupted.
    zqSettingItem databaseKey; // SQLCipher key of "base.db"; absent in the settings of earlier versions
    zqSettingItem newDatabaseKey;
    zqSettingItem passwordKey; // 32 hexadecimal digits: the key the stored device passwords are under
    zqSettingItem newPasswordKey;
    zqSettingItem fileKey; // 64 hexadecimal digits: the key of the file cipher
    zqSettingItem passwordHashIterations; // PBKDF2 rounds of new local password and answer hashes
    zqSettingItem rememberedLogins; // remembered-login tokens by account ID; their verifiers are in "base.db"
    // Cloud session: the domain by cloud brand (index 0 for none), and for private or test servers a host and
    // port that every cloud request goes to instead, and a certificate authority file trusted besides the system's.
    zqSettingItem cloudDomains[5];
    zqSettingItem cloudServerAddress;
    zqSettingItem cloudServerPort;
    zqSettingItem cloudCaFile;
    // UserConfig.
    zqSettingItem parkingSpacesNum;
    zqSettingItem monitoringWindowsNum;
    zqSettingItem logKeepingTime;
    zqSettingItem clientDefaultSize;
    zqSettingItem skinIndex;
    zqSettingItem autoStart;
    zqSettingItem firstAutoLoginDev;
    zqSettingItem synchronize;
    zqSettingItem decodeType;
    zqSettingItem decodeNum;
    zqSettingItem fastPlaybackTime;
    zqSettingItem cpuThreshold;
    zqSettingItem recordType;
    zqSettingItem captureType;
    zqSettingItem maxSize;
    zqSettingItem videoStorageTime;
    zqSettingItem picturePath;
    zqSettingItem videoPath;
    zqSettingItem isSetDiskFreeItem;
    zqSettingItem diskFree;
    zqSettingItem alarmSounds[kAlarmSoundCount];
    zqSettingItem hotkeyRecordType;
    zqSettingItem hotkeyOpenPreview;
    zqSettingItem hotkeyOpenPlayBack;
    zqSettingItem hotkeyOpenSystem;
    zqSettingItem hotkeyOpenEvent;
    zqSettingItem hotkeyOpenMoniton;
    zqSettingItem hotkeyOpenEquipment;
    zqSettingItem hotkeyLockScreen;
    zqSettingItem hotkeySwitchUser;
    zqSettingItem hotkeyAlarmSound;
    zqSettingItem hotkeyLocalRecord;
    zqSettingItem overwriteIndex;
    zqSettingItem lastCleanupTime;
    zqSettingItem alarmSound;
    zqSettingItem alarmPopupMode;
    zqSettingItem alarmPopupTime;
    zqSettingItem alarmPopupPosition;
    zqSettingItem alarmPopup;
    zqSettingItem sceneAttendance;
    zqSettingItem switchBandwidthLevel;
    // DeviceConfig.
    zqSettingItem hybridAlarmType;
    zqSettingItem hybridPictureCheck;
    zqSettingItem hybridPicturePath;
    zqSettingItem ccSearchType;
    // CloudConfig.
    zqSettingItem cloudRecordType;
    zqSettingItem cloudCaptureType;
    zqSettingItem cloudMaxSize;
    zqSettingItem cloudVideoStorageTime;
    zqSettingItem cloudPicturePath;
    zqSettingItem cloudVideoPath;
    zqSettingItem cloudIsSetDiskFree;
    zqSettingItem cloudDiskFree;
    // Main settings: the host of the cloud's legal pages by cloud brand (index 0 for none; empty: the cloud
    // domain), and the brands' own addresses of the terms and the privacy policy where they have them.
    zqSettingItem cloudLegalHosts[5];
    zqSettingItem cloudTermsUrls[5];
    zqSettingItem cloudPrivacyUrls[5];

private:
    void createFolders();
    void fillItems();

    QString m_storageDir;
};

// Names fixed by main before the first settings file is opened.
void setConfigNames(const QString &exeBaseName, const QString &programDir, const QString &company);
QString getCompanyName();
QString getDataDirName();
QString getMainIniName();
QString getUserConfigName();
QString getCloudConfigName();
QString getDeviceConfigName();
QString getLocalDiskConfigName();
QString getUserStatusConfigName();
QString getCloudStatusConfigName();
QString getWindowIconPath();
QString getProgramDir();
int getMaxPlaybackChannels();
void setMaxPlaybackChannels(int channels);

// Per-user folders: settings under XDG_CONFIG_HOME, data under XDG_DATA_HOME.
QString getDataDir();     // databases
QString getStorageDir();  // captures, recordings, logs
QString getBackupDir();   // files left by an earlier installation

QSettings *getMainSettings();
QSettings *getUserConfig();
QSettings *getCloudConfig();
QSettings *getDeviceConfig();
QSettings *getLocalDiskConfig();
QSettings *getUserStatusConfig();
QSettings *getCloudStatusConfig();
QString getMainSettingsFile();
void syncMainSettings();
// The main settings file and its folder readable by the owner only; the file is created empty when missing.
bool makeMainSettingsPrivate();

// The keys of earlier versions, the same in every installation: only to read files those wrote, and for files
// exchanged between installations, whose format keeps them.
QString builtInDatabaseKey();
QByteArray builtInPasswordKey();
// The SQLCipher keys "base.db" may be under: the one it is to have first, then those of before.
QStringList databaseKeyCandidates();

// Readers: the stored value converted to the item's type; a failed conversion gives 0, false or "".
unsigned int readIntSetting(const zqSettingItem &item);
QString readMainString(const zqSettingItem &item);
int readUserConfigInt(const zqSettingItem &item);
bool readUserConfigBool(const zqSettingItem &item);
QString readUserConfigString(const zqSettingItem &item);
quint64 readUserConfigUInt64(const zqSettingItem &item);
int readCloudConfigInt(const zqSettingItem &item);
bool readCloudConfigBool(const zqSettingItem &item);
QString readCloudConfigString(const zqSettingItem &item);
int getIntSetting(const zqSettingItem &item);
bool readDeviceConfigBool(const zqSettingItem &item);
quint64 readDeviceConfigUInt64(const zqSettingItem &item);
QString readDeviceConfigString(const zqSettingItem &item);

// The conversion rule of the readers, for a value already fetched from a file.
int settingToInt(const QVariant &v);
unsigned int settingToUInt(const QVariant &v);
quint64 settingToUInt64(const QVariant &v);
bool settingToBool(const QVariant &v);
QString settingToString(const QVariant &v);
