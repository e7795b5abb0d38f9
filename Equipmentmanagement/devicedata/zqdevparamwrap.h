#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

class DeviceIteminfo;

// What one channel can do and its live state. Tri-state features hold 0 none, 1 supported and off, 3 on
// (4 disabled by the device where noted).
struct ChannelAbility
{
    qint8 state = 0;
    quint8 recordState = 0;
    quint8 videoLoss = 0;
    quint8 autoConnect = 0;
    quint8 motionAlarm = 0;
    quint8 ioAlarm = 0;
    quint8 pirAlarm = 0;
    quint8 alarm7 = 0;
    quint8 alarm8 = 0;
    quint8 sdkByte9 = 0;
    quint32 sdkWord12 = 0;
    quint32 abilityWord = 0;
    quint8 abilityWords2[16] = {};
    quint8 abilityWords3[16] = {};
    quint8 mainStreamOnly = 0;
    quint8 hideInstantPlayback = 0;
    quint8 recordTag = 0;
    // From here to channelNo: the abilities a cloud description rewrites.
    quint8 fisheye = 0;
    quint8 faceAlarm = 0;
    quint8 mainStream = 0;
    quint8 subStream = 0;
    quint8 mobileStream = 0;
    quint8 floodlight = 0;
    quint8 speaker = 0;
    quint8 talkHalf = 0;
    quint8 talkFull = 0;
    quint8 audioAlarmDisable = 0;
    quint8 redBlueLight = 0;
    quint8 notAutoReconnect = 0;
    quint8 ptz = 0;
    quint8 ptz3D = 0;
    quint8 iris = 0;
    quint8 color = 0;
    quint8 siren = 0;
    quint8 ptzControl = 0;
    quint8 keepWatch = 0;
    quint8 mirrorHorizontal = 0;
    quint8 mirrorVertical = 0;
    quint8 lullaby = 0;
    quint8 panorama = 0;
    quint8 privacy = 0;
    quint8 babyMode = 0;
    quint8 ptzVersion = 0;
    quint8 regionFocus = 0;
    quint8 distance = 0;
    quint8 plateSceneControl = 0;
    quint8 doorStatus = 0;
    quint8 groupRight = 0;
    quint32 channelNo = 0;
    quint32 userRight = 63;
    quint8 showTimeFormat = 1;
};

struct ChannelAiAbility
{
    quint8 crossCount = 0;
    quint8 heatMap = 0;
    quint8 fireDetect = 0;
    quint8 tempMeasure = 0;
    quint8 multiType = 0;
};

// The ability model of one device: the ability words of its login reply (or its cloud description), its
// model family and one record per channel with abilities, states and the user rights of a shared device.
// Pages ask it before they offer a function; the device's status messages keep it current. GUI thread only.
class zqdevparamwrap : public QObject
{
    Q_OBJECT
public:
    // Channel connection states (`ChannelAbility::state`).
    enum ChState {
        ChStateUnknown = -1,
        ChStateNotReported = 0,
        ChStateNotAuthorised = 1,
        ChStateOnline = 2,
        ChStateConnecting = 3,
        ChStateBandLimit = 4,
        ChStateOffline = 5,
        ChStateSleep = 6,
        ChStatePrivacy = 7,
        ChStateDeviceOffline = 8,
        ChStateNotConfigured = 9,
        ChStateNetworkFailed = 10,
        ChStateNotActivated = 11,
        ChStateNotPaired = 12,
        ChStateResolutionExceed = 13,
        ChStateLoginCountExceeded = 14,
        ChStateWeakPassword = 15,
        ChStateLoginBlocked = 16,
        ChStateNoChannel = 25,
        ChStateWrongFrontChannel = 26,
    };
    // Kinds of `isCtrlBit`.
    enum CtrlKind { CtrlBit = 0, CtrlBit2 = 1, PageControl = 2, PageControl2 = 3, CtrlBitArray = 4 };
    // Tri-state feature values.
    static constexpr quint8 kFeatureOff = 1;
    static constexpr quint8 kFeatureOn = 3;
    static constexpr quint8 kFeatureDisabled = 4;
    static constexpr quint32 kAllUserRights = 63;
    // Device type codes the model tells apart.
    static constexpr int kDevTypeNvr = 3;
    static constexpr int kDevTypeIpc = 4;
    static constexpr int kDevTypeDvrHd = 6;
    // Alarm types of `isChnAlarmActive`.
    static constexpr int kAlarmPir = 187;
    static constexpr int kAlarmMotion = 191;
    static constexpr int kAlarmIo = 192;
    static constexpr int kAlarmType194 = 194;
    static constexpr int kAlarmType213 = 213;
    // Own-SDK status message types of `inputStrcut`.
    static constexpr int kMsgLoginLock = 113;
    static constexpr int kMsgChannelReport = 190;
    static constexpr int kMsgFtpUpgrade = 203;
    static constexpr int kMsgHddStatus = 213;
    static constexpr int kMsgPtzLens = 253;
    static constexpr int kMsgDeviceName = 256;
    static constexpr int kMsgGroupParam = 257;
    static constexpr int kMsgLightStatus = 258;
    static constexpr int kMsgChannelAlarm = 610;
    static constexpr int kMsgChannelInfo = 611;
    static constexpr int kMsgVersionInfo = 615;

    explicit zqdevparamwrap(QObject *parent = nullptr);
    ~zqdevparamwrap() override;

    // For a model whose QObject parent is not its device.
    void setDevice(DeviceIteminfo *device) { m_device = device; }

    // Loading (device ability model).
    void init(int devType, QJsonObject loginRsp, int sdkType, bool isApiDev);
    void parseChannelInfo(QJsonObject desc);
    void parseChannelRights(QJsonObject rights);
    bool isCtrlBit(int kind, int bit) const;

    // Channel records a model holds at most, whatever a device reports.
    static constexpr int kMaxChannels = 1024;
    int channelCount() const { return m_chnInfo.size(); }
    // Sets one channel's state, making its record when the channel lies beyond the list (up to the bound).
    void setChState(int ch, int state);
    // The channel's records; null outside the list. The live view writes `babyMode` through it.
    ChannelAbility *chnInfo(int ch) const;
    const ChannelAiAbility *chnAiInfo(int ch) const;
    bool isApiDev() const { return m_isApiDev; }
    bool isInited() const { return m_inited; }
    bool isAlarmInValid() const { return m_alarmInValid; }
    int getDevType() const { return m_devType; }
    int getSdkType() const { return m_sdkType; }
    QJsonObject loginRsp() const { return m_LoginRsp; }
    bool isModelFlag(int n) const;

    // Per-channel record fields.
    int getChState(int ch) const;
    int getChRecordState(int ch) const;
    bool isChnHideInstantPlayback(int ch) const;
    bool isChnLiveViewRight(int ch) const;
    bool isChnPlaybackRight(int ch) const;
    bool isChnUserRightBit3(int ch) const;
    int getChPtzRightVersion(int ch) const;
    bool isChnShowTimeFormat(int ch) const;
    bool isChnAlarmActive(int ch, int alarmType) const;
    bool isChnSupport3DPtz(int ch) const;
    int isChnSupportBabyMode(int ch) const;
    bool isChnSupportColor(int ch) const;
    bool isChnSupportDistance(int ch) const;
    // The channel's image stitching distance can be set ("DsDistance" or "image_stitching").
    bool isChnSupportStitching(int ch) const;
    bool isChnDoorStatus(int ch) const;
    int isChnSupportMirrorH(int ch) const;
    int isChnSupportMirrorV(int ch) const;
    int isChnSupportLullaby(int ch) const;
    bool isChnSupportPlateScene(int ch) const;
    int isChnSupportPrivacy(int ch) const;
    bool isChnSupportPtz(int ch) const;
    bool isChnSupportRegionFocus(int ch) const;
    bool isChnSupportPanorama(int ch) const;
    bool isZeroChannel(int ch) const;

    // Device-level queries.
    int getUiType() const { return m_uiType; }
    bool isIpc() const { return m_devType == kDevTypeIpc; }
    bool isModelFamilyFlag() const { return m_modelFamilyFlag; }
    bool isModelGroupFlagB() const { return m_modelGroupFlagB; }
    bool getLiveViewFlag() const { return m_liveViewFlag; }
    QString getUpgradeMode() const;
    bool getHttpsPort(quint16 *port) const;
    bool hasHttpApiVersion() const;
    bool getPreviewNum(int *num) const;
    bool isPreviewSettingModel() const;
    int getPtzVersion() const;
    bool isSupportPlaybackNewRecDetail() const;
    bool getUserSetRight() const;
    bool isSkipDevPermission() const;
    bool isCtrlArrayBit23() const;
    bool isCtrlArrayBit139() const;
    bool isPageControl2Bit3() const;
    bool isIpcControlBit2() const;
    bool isSupportFaceConfig() const;
    bool isSupportFaceConfigEx() const;
    bool isSupportHumanVehicleSearch() const;
    bool isSupportIeDownSnap() const;
    bool isSupportCtrlArray3Bit11() const;
    bool isSupportFtpUpgrade() const;
    bool isSupportHttpUpgrade() const;
    bool isSupportPirRecord() const;
    bool isSupportRemoteLogSearch() const;
    bool isSupportReversePlay() const;
    bool isSupportSmartRecord() const;
    bool isSupportTalkback() const;
    bool isSupportAlarmIn() const;
    bool isHdSdStreamModel() const;

    // Per-channel queries that differ between API and SDK devices.
    bool isChnMainStreamOnly(int ch) const;
    bool isChnSupportMainStream(int ch) const;
    bool isChnSupportSubStream(int ch) const;
    bool isChnSupportMobileStream(int ch) const;
    bool isIpChannel(int ch) const;
    bool isChnAutoConnect(int ch) const;
    int isChnSupportAudioAlarm(int ch) const;
    int isSupportFloodLight(int ch) const;
    int isSupportRedBlueLight(int ch) const;
    bool isChnPtzShown(int ch) const;
    bool isFishEye(int ch) const;
    bool isSupportRecordTag(int ch) const;
    bool isSupportTalk(int ch, bool checkCloud) const;
    QString getTalkMode(int *mode, int ch) const;
    int getValidStreamType(int ch, int type) const;
    static QString streamTypeName(int type);

    // Channel abilities and states from the device's messages.
    void AnalysisAbilityArray(int ch, QJsonArray names);
    void parseAiAbilityArray(int ch, QJsonArray names);
    void parseChannelParam(QJsonObject reply);
    void parseChannelAbility(QJsonObject msg);
    void parseChannelStatus(QJsonObject msg);
    void parseDevStatus(QJsonObject msg);
    void parseChnStatusArray(QJsonObject status);
    void parseLightStatus(QJsonObject status);
    void setAllChState(int state);
    void setDevOffline(bool notify);
    void refreshPrivacyChannels(QSet<int> channels);

    // Own-SDK status messages; the record is not kept.
    void inputStrcut(int type, const char *record, int len);

    // Written by the device object after login and by the live view; read by pages.
    QString m_DevVersion;
    QJsonArray m_abilityNames;
    bool m_hasZeroChannel = false;
    bool m_liveViewFlag = false;
    QString m_DeviceNameType;
    bool m_pageControlBit11 = true;

signals:
    void updateChState(int chNo, int type);
    void updateFloodLight(QJsonObject val);
    void updatePTZIpcStat(QJsonObject val);
    void updateLoginForbidIP(QJsonObject val);
    void updateHddStatus(QJsonObject val);
    void httpUgradeInfo(QJsonObject &val, bool bpop);
    void updateHddAlarm(int type, int state, QDateTime AlarmTime);
    void updateJsonAlarmData(QJsonObject obj);
    void videoLossReq(bool bLost, int chNo);
    void updateUpgradeStatus(QJsonObject val);
    void FtpNewVersFlagSig(quint8 b);
    void queryDevStatus();
    void hddAlaramSig(int, bool);
    void GroupParamChanged(QJsonObject val);
    void DeviceNameChanged(QString name);
    // What the tree and the pages act on; the device area connects them, this library cannot reach them.
    // Light, siren, lullaby, privacy, mirror or baby-mode controls of these channels changed.
    void channelControlsChanged(QSet<int> channels);
    // These channels' privacy or baby mode changed: pages and the live video windows refresh them.
    void privacyChannelsChanged(QSet<int> channels);
    // Channel names of a cloud description, by channel index, for the tree and the stored rows.
    void channelNamesReported(QMap<int, QString> names);

private:
    // Everything the model reads of its device is behind these, so the device's own fields stay in one place.
    const DeviceIteminfo *device() const { return m_device; }
    bool deviceSharedFromOther() const;
    bool deviceIsCloud() const;

    // Sizes both lists to count, reusing records; returns whether a channel became online.
    bool sizeChannels(int count, bool fullClear, bool allAnalogue);
    static void clearAbilities(ChannelAbility *c);
    bool inList(int ch) const { return ch >= 0 && ch < m_chnInfo.size(); }
    int replyInt(const char *key) const;
    quint32 replyWord(const char *key) const;
    bool replyBit(const char *key, int bit) const { return bit >= 0 && bit < 32 && (replyWord(key) >> bit) & 1u; }
    quint32 ctrlArrayWord(int element) const;
    bool abilityBit(int ch, int bit) const;
    bool isKind0() const;
    static bool customerFlag(int n);

    void applyChannelReport(const char *record, int len);
    void applyChannelAlarm(const char *record, int len);
    void applyChannelInformation(const char *record, int len);

    bool m_alarmInValid = true;
    bool m_modelFlag[12] = {}; // index 1 to 11
    bool m_modelFamilyFlag = false;
    bool m_modelGroupFlagA = false;
    bool m_modelGroupFlagB = false;
    bool m_inited = false;
    QList<ChannelAbility *> m_chnInfo;
    QList<ChannelAiAbility *> m_chnAiInfo;
    QJsonObject m_LoginRsp;
    int m_uiType = 3;
    int m_devType = 0;
    int m_sdkType = 0;
    bool m_isApiDev = false;
    QJsonObject m_chnStatusJson;
    QMap<int, quint64> m_lightStates;
    DeviceIteminfo *m_device = nullptr;
    bool m_supportBackwardPlay = false;
};
