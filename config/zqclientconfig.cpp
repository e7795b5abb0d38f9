#include "zqclientconfig.h"
#include "zqloginmode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

int g_loginMode = 0;

namespace {

const char *const kCustomerNames[kCustomerCount] = {
    "Pellon", "Quenta", "Eldia", "Haldia", "Brisko", "Salmar",
    "Marlon", "Quinsec", "Xantra", "Corvex", "Fennox", "Cormar",
    "Beltra", "Ulvis", "Orlon", "Marcam", "Kelsec", "Velgard",
    "Gortra", "Zelvex", "Veltek", "Ixdia", "Orsec", "Cortra",
    "Ulmar", "Norvel", "Hallon", "Dangard", "Rosgard", "Saltra",
    "Dantek", "Salcam", "Wencam", "Zeldia", "Kelvis", "Belgard",
    "Gorvis", "Jortek", "Yormar", "Dandia", "Dovrel", "Peltra",
    "Elgard", "Zelsec", "Roscam", "Ixmar", "Norvis", "Margard",
    "Saldia", "Yordia", "Faldia", "Harlin", "Veldia", "Zelvis",
    "Yortek", "Pelvis", "Marvis", "Elvex", "Tordia", "Nortra",
    "Quindia", "Ixlon", "Marsec", "Lumgard", "Dancam", "Nordia",
    "Belvis", "Danvex", "Ixvis", "Jorcam", "Pelgard", "Xanvis",
    "Pelsec", "Zelcam", "Ixvex", "Torcam", "Halvex", "Xangard",
    "Gorgard", "Norvex", "Velvis", "Quinmar", "Yorgard", "Yortra",
    "Torlon", "Gorlon", "Gorvex", "Pelcam", "Norlon", "Norcam",
    "Ortra", "Danvis", "Elsec", "Veltra", "Quinlon", "Ixcam",
    "Orvis", "Arvex", "Ixsec", "Artek", "Falcam", "Xanlon",
    "Yorvis", "Belvex", "Xantek", "Gordia", "Belmar", "Lummar",
    "Kelgard", "Tormar", "Wensec", "Faltek", "Velcam", "Arvis",
    "Tortra", "Bellon", "Torgard", "Halsec", "Gorcam", "Gormar",
    "Cortek", "Armar", "Ultek",};

const char *const kAlarmSoundKeys[kAlarmSoundCount] = {
    "alarminput", "videoexception", "motiondetection", "persondetection", "pirexception",
    "offlineexception", "pidexception", "lcdexception", "sodexception", "pdexception",
    "fdexception", "ccexception", "sdexception", "cdexception", "qdexception",
    "lpdexception", "rsdexception", "pvdexception", "adexception", "sensorexception",
    "firedetectexception", "measureexception", "vtrexception", "intrusion", "regionentrance",
    "regionexiting", "wander", "delivered", "takenaway", "multi",
    "authfailed", "dooropentimeout", "antitamper",
};

// The keys every installation of earlier versions had; they only read what those wrote. Each installation now
// makes its own at the first start.
const char *const kBuiltInDatabaseKey = "Pl4rix#Vms$2026!Qz7w";
const char *const kBuiltInPasswordKey = "5a71c3e08b2f4d96a1e7305cf28b6d49";

const char *const kPictureSubDirs[] = {"Manual Capture", "Alarm Capture", "Download Capture",
                                       "Vehicle Management Capture"};
const char *const kVideoSubDirs[] = {"Manual Record", "Alarm Record", "Download Record"};

struct Names
{
    QString company;
    QString exe;
    QString programDir;
    int maxPlaybackChannels = 0;
};

Names &names()
{
    static Names n;
    return n;
}

// Settings objects live until exit; after their destruction the accessors give null.
struct SettingsHolder
{
    std::unique_ptr<QSettings> settings;
    bool destroyed = false;
    ~SettingsHolder() { destroyed = true; }
};

QSettings *settingsFor(SettingsHolder &holder, const QString &application)
{
    if (holder.destroyed)
        return nullptr;
    if (!holder.settings)
        holder.settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                      names().company, application);
    return holder.settings.get();
}

void makeDirWithSubDirs(const QString &dir, const char *const *subDirs, int count)
{
    QDir d(dir);
    if (d.exists())
        return;
    if (!QDir().mkpath(dir))
        return;
    for (int i = 0; i < count; ++i)
        d.mkdir(QString::fromLatin1(subDirs[i]));
}

QVariant fetch(QSettings *s, const zqSettingItem &item)
{
    return s ? s->value(item.key, item.def) : item.def;
}

} // namespace

// Name holders.

void setConfigNames(const QString &exeBaseName, const QString &programDir, const QString &company)
{
    names().exe = exeBaseName;
    names().programDir = programDir;
    names().company = company;
}

QString getCompanyName() { return names().company; }
QString getDataDirName() { return names().exe; }
QString getMainIniName() { return names().exe + QLatin1Char('/') + names().exe.toLower(); }
QString getUserConfigName() { return names().exe + QStringLiteral("/UserConfig"); }
QString getCloudConfigName() { return names().exe + QStringLiteral("/CloudConfig"); }
QString getDeviceConfigName() { return names().exe + QStringLiteral("/DeviceConfig"); }
QString getLocalDiskConfigName() { return names().exe + QStringLiteral("/LocalDiskConfig"); }
QString getUserStatusConfigName() { return names().exe + QStringLiteral("/UserStatusConfig"); }
QString getCloudStatusConfigName() { return names().exe + QStringLiteral("/CloudStatusConfig"); }
QString getWindowIconPath() { return names().programDir + QStringLiteral("/window.png"); }
QString getProgramDir() { return names().programDir; }
int getMaxPlaybackChannels() { return names().maxPlaybackChannels; }
void setMaxPlaybackChannels(int channels) { names().maxPlaybackChannels = channels; }

QString getDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
           + names().company + QLatin1Char('/') + names().exe;
}

QString getStorageDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + names().exe;
}

QString getBackupDir() { return getStorageDir() + QStringLiteral("/backup"); }

// Settings files.

#define ZQ_SETTINGS_ACCESSOR(fn, nameFn)                                                                     \
    QSettings *fn()                                                                                          \
    {                                                                                                        \
        static SettingsHolder holder;                                                                        \
        return settingsFor(holder, nameFn());                                                                \
    }

ZQ_SETTINGS_ACCESSOR(getMainSettings, getMainIniName)
ZQ_SETTINGS_ACCESSOR(getUserConfig, getUserConfigName)
ZQ_SETTINGS_ACCESSOR(getCloudConfig, getCloudConfigName)
ZQ_SETTINGS_ACCESSOR(getDeviceConfig, getDeviceConfigName)
ZQ_SETTINGS_ACCESSOR(getLocalDiskConfig, getLocalDiskConfigName)
ZQ_SETTINGS_ACCESSOR(getUserStatusConfig, getUserStatusConfigName)
ZQ_SETTINGS_ACCESSOR(getCloudStatusConfig, getCloudStatusConfigName)

#undef ZQ_SETTINGS_ACCESSOR

QString getMainSettingsFile()
{
    QSettings *s = getMainSettings();
    return s ? s->fileName() : QString();
}

bool makeMainSettingsPrivate()
{
    const QString file = getMainSettingsFile();
    if (file.isEmpty())
        return false;
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder)
        || !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return false;
    if (!QFile::exists(file)) {
        QFile created(file);
        if (!created.open(QIODevice::WriteOnly))
            return false;
    }
    // Written later through a copy that takes over this file's permissions.
    return QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString builtInDatabaseKey() { return QString::fromLatin1(kBuiltInDatabaseKey); }

QByteArray builtInPasswordKey() { return QByteArray::fromHex(kBuiltInPasswordKey); }

QStringList databaseKeyCandidates()
{
    const zqClientConfig *config = zqClientConfig::instance();
    QStringList keys;
    if (!config)
        return keys;
    for (const QString &key : {readMainString(config->newDatabaseKey), readMainString(config->databaseKey),
                               builtInDatabaseKey()}) {
        if (!key.isEmpty() && !keys.contains(key))
            keys << key;
    }
    return keys;
}

void syncMainSettings()
{
    if (QSettings *s = getMainSettings())
        s->sync();
}

// Conversion rule shared by every reader.

int settingToInt(const QVariant &v)
{
    if (v.userType() == QMetaType::Int)
        return v.toInt();
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? i : 0;
}

unsigned int settingToUInt(const QVariant &v)
{
    if (v.userType() == QMetaType::UInt)
        return v.toUInt();
    bool ok = false;
    const unsigned int u = v.toUInt(&ok);
    return ok ? u : 0u;
}

quint64 settingToUInt64(const QVariant &v)
{
    if (v.userType() == QMetaType::ULongLong)
        return v.toULongLong();
    bool ok = false;
    const quint64 u = v.toULongLong(&ok);
    return ok ? u : 0u;
}

bool settingToBool(const QVariant &v)
{
    if (v.userType() == QMetaType::Bool)
        return v.toBool();
    if (v.userType() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        if (s == QLatin1String("true"))
            return true;
        bool ok = false;
        const qlonglong n = s.toLongLong(&ok);
        return ok && n != 0;
    }
    return v.canConvert<bool>() ? v.toBool() : false;
}

QString settingToString(const QVariant &v)
{
    if (v.userType() == QMetaType::QString)
        return v.toString();
    if (v.userType() == QMetaType::QStringList) // an unquoted text with commas
        return v.toStringList().join(QLatin1Char(','));
    return v.canConvert<QString>() ? v.toString() : QString();
}

unsigned int readIntSetting(const zqSettingItem &item) { return settingToUInt(fetch(getMainSettings(), item)); }
QString readMainString(const zqSettingItem &item) { return settingToString(fetch(getMainSettings(), item)); }
int readUserConfigInt(const zqSettingItem &item) { return settingToInt(fetch(getUserConfig(), item)); }
bool readUserConfigBool(const zqSettingItem &item) { return settingToBool(fetch(getUserConfig(), item)); }
QString readUserConfigString(const zqSettingItem &item) { return settingToString(fetch(getUserConfig(), item)); }
quint64 readUserConfigUInt64(const zqSettingItem &item) { return settingToUInt64(fetch(getUserConfig(), item)); }
int readCloudConfigInt(const zqSettingItem &item) { return settingToInt(fetch(getCloudConfig(), item)); }
bool readCloudConfigBool(const zqSettingItem &item) { return settingToBool(fetch(getCloudConfig(), item)); }
QString readCloudConfigString(const zqSettingItem &item) { return settingToString(fetch(getCloudConfig(), item)); }
int getIntSetting(const zqSettingItem &item) { return settingToInt(fetch(getDeviceConfig(), item)); }
bool readDeviceConfigBool(const zqSettingItem &item) { return settingToBool(fetch(getDeviceConfig(), item)); }
quint64 readDeviceConfigUInt64(const zqSettingItem &item) { return settingToUInt64(fetch(getDeviceConfig(), item)); }
QString readDeviceConfigString(const zqSettingItem &item) { return settingToString(fetch(getDeviceConfig(), item)); }

// The object.

namespace {
struct ConfigHolder
{
    std::unique_ptr<zqClientConfig> config;
    bool destroyed = false;
    ~ConfigHolder()
    {
        config.reset();
        destroyed = true;
    }
};
} // namespace

zqClientConfig *zqClientConfig::instance()
{
    static ConfigHolder holder;
    if (holder.destroyed)
        return nullptr;
    static const bool built = [] {
        holder.config = std::make_unique<zqClientConfig>();
        return true;
    }();
    Q_UNUSED(built)
    return holder.config.get();
}

zqClientConfig::zqClientConfig()
{
    createFolders();
    fillItems();

    hybridPicturePath.def = m_storageDir + QStringLiteral("/picture/Mixed Detection Capture");
    const QString hybridDir = readDeviceConfigString(hybridPicturePath);
    if (!hybridDir.isEmpty() && !QDir(hybridDir).exists())
        QDir().mkpath(hybridDir);
}

zqClientConfig::~zqClientConfig() = default;

void zqClientConfig::createFolders()
{
    m_storageDir = getStorageDir();
    QDir().mkpath(m_storageDir);

    const int pictureSubs = int(sizeof kPictureSubDirs / sizeof *kPictureSubDirs);
    const int videoSubs = int(sizeof kVideoSubDirs / sizeof *kVideoSubDirs);
    makeDirWithSubDirs(m_storageDir + QStringLiteral("/picture"), kPictureSubDirs, pictureSubs);
    makeDirWithSubDirs(m_storageDir + QStringLiteral("/video"), kVideoSubDirs, videoSubs);
    for (const char *dir : {"config", "log", "alarmConfig", "device"})
        QDir().mkpath(m_storageDir + QLatin1Char('/') + QLatin1String(dir));
    // The device folders carry no vehicle captures.
    makeDirWithSubDirs(m_storageDir + QStringLiteral("/device/picture"), kPictureSubDirs, pictureSubs - 1);
    makeDirWithSubDirs(m_storageDir + QStringLiteral("/device/video"), kVideoSubDirs, videoSubs);

    facePicCacheDir = m_storageDir + QStringLiteral("/facePicChche");
}

void zqClientConfig::fillItems()
{
    auto item = [](const char *key, const QVariant &def) { return zqSettingItem{QString::fromLatin1(key), def}; };
    const QString pictureDir = m_storageDir + QStringLiteral("/picture");
    const QString videoDir = m_storageDir + QStringLiteral("/video");

    languageMask = item("function-customize/LanguageMask", 1u);
    languageCurrent = item("function-customize/LanguageCurrent", 1u);
    languageDefault = item("function-customize/LanguageDefault", 1u);
    lastCloudLoginType = item("function-customize/LastCloudLoginType", false);
    databaseKey = item("database/key", QString());
    newDatabaseKey = item("database/newKey", QString());
    passwordKey = item("security/passwordKey", QString());
    newPasswordKey = item("security/newPasswordKey", QString());
    fileKey = item("security/fileKey", QString());
    passwordHashIterations = item("security/passwordHashIterations", 100000u);
    rememberedLogins = item("login/rememberedTokens", QString());
    cloudDomains[0] = item("cloud/domain", QString());
    for (int brand = 1; brand < 5; ++brand)
        cloudDomains[brand] = item(QByteArray("cloud/domainBrand" + QByteArray::number(brand)).constData(), QString());
    cloudServerAddress = item("cloud/serverAddress", QString());
    cloudServerPort = item("cloud/serverPort", 0u);
    cloudCaFile = item("cloud/caFile", QString());

    parkingSpacesNum = item("vehicleManage/ParkingSpacesNum", 300);
    monitoringWindowsNum = item("vehicleManage/MonitoringWindowsNum", 4);
    logKeepingTime = item("GeneralConfig/logkeepingtime", 0);
    clientDefaultSize = item("GeneralConfig/clientdefaultsize", 0);
    skinIndex = item("GeneralConfig/skinindex", 0);
    autoStart = item("GeneralConfig/autostart", false);
    firstAutoLoginDev = item("GeneralConfig/FirstAutoLoginDev", true);
    synchronize = item("GeneralConfig/synchronize", false);
    decodeType = item("GeneralConfig/decodetype", 0);
    decodeNum = item("GeneralConfig/decodeNum", 1);
    fastPlaybackTime = item("GeneralConfig/fastplaybacktime", 0);
    cpuThreshold = item("GeneralConfig/cpuThreshold", 0);
    recordType = item("FileConfig/RecordType", 0);
    captureType = item("FileConfig/CaptureType", 2);
    maxSize = item("FileConfig/MaxSize", 0);
    videoStorageTime = item("FileConfig/VideoStorageTime", 365);
    picturePath = item("FileConfig/picture", pictureDir);
    videoPath = item("FileConfig/video", videoDir);
    isSetDiskFreeItem = item("FileConfig/IsSetDiskFree", true);
    diskFree = item("FileConfig/DiskFree", 3000);
    const QString alarmWav = getProgramDir() + QStringLiteral("/Alarm.WAV");
    for (int i = 0; i < kAlarmSoundCount; ++i)
        alarmSounds[i] = zqSettingItem{QStringLiteral("FileConfig/") + QLatin1String(kAlarmSoundKeys[i]), alarmWav};
    hotkeyRecordType = item("HotkeyConfig/RecordType", 1);
    hotkeyOpenPreview = item("HotkeyConfig/OpenPreview", 2);
    hotkeyOpenPlayBack = item("HotkeyConfig/OpenPlayBack", 3);
    hotkeyOpenSystem = item("HotkeyConfig/OpenSystem", 4);
    hotkeyOpenEvent = item("HotkeyConfig/OpenEvent", 5);
    hotkeyOpenMoniton = item("HotkeyConfig/OpenMoniton", 6);
    hotkeyOpenEquipment = item("HotkeyConfig/OpenEquipment", 7);
    hotkeyLockScreen = item("HotkeyConfig/LockScreen", 8);
    hotkeySwitchUser = item("HotkeyConfig/SwitchUser", 9);
    hotkeyAlarmSound = item("HotkeyConfig/AlarmSound", 10);
    hotkeyLocalRecord = item("HotkeyConfig/LocalRecord", 29);
    overwriteIndex = item("OtherConfig/overwriteIndex", 0);
    lastCleanupTime = item("OtherConfig/LastCleanupTime", QStringLiteral("20230101"));
    alarmSound = item("OtherConfig/AlarmSound", false);
    alarmPopupMode = item("OtherConfig/AlarmPopupMode", 0);
    alarmPopupTime = item("OtherConfig/AlarmPopupTIME", 6);
    alarmPopupPosition = item("OtherConfig/AlarmPopupPosition", -1);
    alarmPopup = item("OtherConfig/AlarmPopup", false);
    sceneAttendance = item("OtherConfig/sceneAttendance", QVariant::fromValue<quint64>(~quint64(0)));
    switchBandwidthLevel = item("OtherConfig/level", 0);

    hybridAlarmType = item("HybridDetection/HybridAlarmType", QVariant::fromValue<quint64>(4294967295ull));
    hybridPictureCheck = item("HybridDetection/PictureCheck", true);
    hybridPicturePath = item("HybridDetection/PicturePath", QString());
    ccSearchType = item("CcDetection/CcSearchType", 1);

    cloudRecordType = item("CloudFile/RecordType", 0);
    cloudCaptureType = item("CloudFile/CaptureType", 2);
    cloudMaxSize = item("CloudFile/MaxSize", 0);
    cloudVideoStorageTime = item("CloudFile/VideoStorageTime", 365);
    cloudPicturePath = item("CloudFile/picture", pictureDir);
    cloudVideoPath = item("CloudFile/video", videoDir);
    cloudIsSetDiskFree = item("FileConfig/IsSetDiskFree", true);
    cloudDiskFree = item("FileConfig/DiskFree", 3000);
    for (int brand = 0; brand < 5; ++brand) {
        const QByteArray suffix = brand == 0 ? QByteArray() : "Brand" + QByteArray::number(brand);
        cloudLegalHosts[brand] = item(QByteArray("cloud/legalHost" + suffix).constData(), QString());
        cloudTermsUrls[brand] = item(QByteArray("cloud/termsUrl" + suffix).constData(), QString());
        cloudPrivacyUrls[brand] = item(QByteArray("cloud/privacyUrl" + suffix).constData(), QString());
    }
}

const char *zqClientConfig::customerName(int position)
{
    return position >= 1 && position <= kCustomerCount ? kCustomerNames[position - 1] : nullptr;
}

bool zqClientConfig::isCustomer(int position) const
{
    return position >= 1 && position <= kCustomerCount && customer[position];
}

bool zqClientConfig::customerFlagSet(int position)
{
    const zqClientConfig *config = instance();
    return config && config->isCustomer(position);
}

void zqClientConfig::setCompanyName(const QString &company, const QString &versionText, bool complete)
{
    switchB = true;
    recordType.def = 2;
    cloudRecordType.def = 2;
    synchronize.def = true;

    int position = 0;
    for (int i = 0; i < kCustomerCount; ++i) {
        if (company.compare(QLatin1String(kCustomerNames[i]), Qt::CaseSensitive) == 0) {
            position = i + 1;
            break;
        }
    }

    auto setLanguage = [this](unsigned int bit, bool store) {
        languageDefault.def = bit;
        if (store) {
            if (QSettings *s = getMainSettings())
                s->setValue(languageDefault.key, bit);
        }
    };
    auto setRecordTypes = [this](int type) {
        recordType.def = type;
        cloudRecordType.def = type;
    };

    // Position 20 is recognised but owns no flag.
    if (position != 0 && position != 20)
        customer[position] = true;

    switch (position) {
    case CUSTOMER_QUENTA:
    case CUSTOMER_DOVREL:
    case CUSTOMER_HARLIN:
        switchB = false;
        break;
    case 9:
    case 42:
    case 44:
    case 120:
        setLanguage(4, false);
        break;
    case 17:
    case 38:
    case 78:
        setRecordTypes(1);
        break;
    case 24:
        switchF = false;
        break;
    case CUSTOMER_NORVEL:
        setLanguage(128, false);
        skinIndex.def = 1;
        break;
    case 35:
    case 92:
        setLanguage(65536, false);
        break;
    case 57:
        alarmPopup.def = true;
        alarmPopupMode.def = 1;
        setLanguage(4, false);
        break;
    case 73:
        switchD = true;
        break;
    case 75:
        captureType.def = 0;
        cloudCaptureType.def = 0;
        break;
    case 76:
        setLanguage(4096, false);
        break;
    case 84:
        setLanguage(4194304, false);
        break;
    case 90:
        setLanguage(131072, false);
        break;
    case 101:
    case 104:
        setLanguage(2097152, true);
        break;
    case 103:
        setLanguage(4096, true);
        break;
    case 105:
        switchD = true;
        firstAutoLoginDev.def = false;
        break;
    case 107:
        setLanguage(65536, true);
        break;
    case 118:
    case 119:
        setLanguage(32, false);
        break;
    case 121:
        skinIndex.def = 1;
        if (QSettings *s = getUserConfig())
            s->setValue(skinIndex.key, 1);
        break;
    case 122:
        setLanguage(128, false);
        break;
    default:
        break;
    }

    companyName = company;
    version = versionText;
    completeVersion = complete;
    identityApplied = true;
}

// File settings of the current login mode.

#define ZQ_MODE_READ(type, fn, localReader, localItem, cloudReader, cloudItem)                               \
    type zqClientConfig::fn() const { return g_loginMode == 2 ? cloudReader(cloudItem) : localReader(localItem); }

ZQ_MODE_READ(QString, getPicturePath, readUserConfigString, picturePath, readCloudConfigString, cloudPicturePath)
ZQ_MODE_READ(QString, getVideoPath, readUserConfigString, videoPath, readCloudConfigString, cloudVideoPath)
ZQ_MODE_READ(int, getCaptureType, readUserConfigInt, captureType, readCloudConfigInt, cloudCaptureType)
ZQ_MODE_READ(bool, isSetDiskFree, readUserConfigBool, isSetDiskFreeItem, readCloudConfigBool, cloudIsSetDiskFree)
ZQ_MODE_READ(int, getDiskFree, readUserConfigInt, diskFree, readCloudConfigInt, cloudDiskFree)
ZQ_MODE_READ(int, getMaxSize, readUserConfigInt, maxSize, readCloudConfigInt, cloudMaxSize)
ZQ_MODE_READ(int, getRecordType, readUserConfigInt, recordType, readCloudConfigInt, cloudRecordType)
ZQ_MODE_READ(int, getVideoStorageTime, readUserConfigInt, videoStorageTime, readCloudConfigInt,
             cloudVideoStorageTime)

#undef ZQ_MODE_READ

#define ZQ_MODE_DEFAULT(type, fn, localItem, cloudItem, conv)                                                \
    type zqClientConfig::fn() const { return conv(g_loginMode == 2 ? cloudItem.def : localItem.def); }

ZQ_MODE_DEFAULT(QString, getDefaultPicturePath, picturePath, cloudPicturePath, settingToString)
ZQ_MODE_DEFAULT(QString, getDefaultVideoPath, videoPath, cloudVideoPath, settingToString)
ZQ_MODE_DEFAULT(int, getDefaultCaptureType, captureType, cloudCaptureType, settingToInt)
ZQ_MODE_DEFAULT(bool, getDefaultIsSetDiskFree, isSetDiskFreeItem, cloudIsSetDiskFree, settingToBool)
ZQ_MODE_DEFAULT(int, getDefaultDiskFree, diskFree, cloudDiskFree, settingToInt)
ZQ_MODE_DEFAULT(int, getDefaultMaxSize, maxSize, cloudMaxSize, settingToInt)
ZQ_MODE_DEFAULT(int, getDefaultRecordType, recordType, cloudRecordType, settingToInt)
ZQ_MODE_DEFAULT(int, getDefaultVideoStorageTime, videoStorageTime, cloudVideoStorageTime, settingToInt)

#undef ZQ_MODE_DEFAULT
