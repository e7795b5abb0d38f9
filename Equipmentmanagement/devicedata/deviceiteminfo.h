#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class DeviceIteminfo;
class QDevDataEvent;
class QEvent;
class QTimer;
class TNNetworkSerial;
class devBase;
class httpObj;
class zqchanneldata;
class zqdevparamwrap;

// Normalised SDK kind: 6 and 7 belong to the program's own family (0).
int normalizeSdkType(int kind);

// What a device session needs of the libraries above the records: the adapter, the HTTP client, the work
// thread, the channel table. The device library installs one engine at start-up; without it a device stays
// logged out and every call below reports failure.
class zqdevsessionengine
{
public:
    // What the adapter learnt of the device at a successful login.
    struct LoginFacts
    {
        QJsonObject devInfo;
        int channelNum = 0;
        int analogNum = 0;
        int devType = 0;
    };

    virtual ~zqdevsessionengine() = default;
    // Makes the device's adapter (m_conn) and its HTTP client and asks the adapter to log in with the JSON;
    // false when no adapter could be made or the adapter refused the request.
    virtual bool login(DeviceIteminfo &device, const QByteArray &loginJson) = 0;
    // Stops the face sessions, drops the HTTP client's pending requests and hands the adapter's last
    // reference to the device work thread.
    virtual void logout(DeviceIteminfo &device) = 0;
    virtual bool loginFacts(DeviceIteminfo &device, LoginFacts &facts) = 0;
    // Starts the face alarm report session when none runs; false without adapter.
    virtual bool startFaceAlarmReport(DeviceIteminfo &device) = 0;
    // Stores new channels; their result arrives as database event 1032 (add). False when nothing was queued
    // because the local database is not in use.
    virtual bool storeNewChannels(DeviceIteminfo &device, const QList<zqchanneldata *> &channels) = 0;
    virtual bool hasPlaySession(DeviceIteminfo &device) = 0;
    virtual void resetConnection(DeviceIteminfo &device) = 0;
    virtual void setCloudString(DeviceIteminfo &device, const QString &did) = 0;
    virtual int sendAlarmParamJson(DeviceIteminfo &device, const char *data, uint length) = 0;
    // Releases what the engine holds for the device; called from the device's destructor.
    virtual void release(DeviceIteminfo &device) = 0;
    // Sends one JSON API request through the device's HTTP client; false when it could not be sent.
    virtual bool sendApi(DeviceIteminfo &device, const QString &path, const QJsonObject &body, int command,
                         int timeoutSeconds) = 0;
    // Sends an own-SDK parameter set message; its answer reaches the device as a parameter-set event.
    virtual void sendParamSet(DeviceIteminfo &device, const QString &request, const QString &data, int message)
    {
        Q_UNUSED(device) Q_UNUSED(request) Q_UNUSED(data) Q_UNUSED(message)
    }
    // The data of a second user's authorisation, its password sealed under the key of the transfer key answer;
    // false when nothing could be sealed (the password then goes nowhere).
    virtual bool doubleAuthData(const QString &user, const QString &password, const QJsonObject &keyAnswer,
                                QJsonObject *data)
    {
        Q_UNUSED(user) Q_UNUSED(password) Q_UNUSED(keyAnswer) Q_UNUSED(data)
        return false;
    }
};

// What a device needs of the cloud account to add itself to it: the account's requests and the sealing of its
// password for the device. The device list installs one; without it an add to the account reports failure.
class zqdevcloudlink
{
public:
    virtual ~zqdevcloudlink() = default;
    // "/zq/usr/add_dev"; the answer reaches DeviceIteminfo::onCloudAddAnswer of the device.
    virtual void addDevice(DeviceIteminfo &device, const QString &cloudId, const QString &groupId) = 0;
    // "/zq/usr/add_p2p_dev" with the device's P2P record; the answer is the device list's addCloudByP2PReq.
    virtual void addP2pDevice(DeviceIteminfo &device, const QString &groupId) = 0;
    // "data" of the network parameters that hand the account to the device, the password sealed for the
    // device's key; empty when it cannot be sealed.
    virtual QJsonObject netParamData(DeviceIteminfo &device, const QString &peerKey, int seq) = 0;
    // Opens a P2P tunnel to the device's P2P ID; false when none can be built.
    virtual bool startP2p(DeviceIteminfo &device) = 0;
    // Ends the device's tunnel, if any.
    virtual void stopP2p(DeviceIteminfo &device) = 0;
};

// One device: its stored identity and connection settings, its login state, the objects that carry its
// traffic and the fields the login reply and the device's messages fill. Lives on the GUI thread.
class DeviceIteminfo : public QObject
{
    Q_OBJECT
public:
    // Permission kinds of the device's login account.
    enum PermissionKind { PermissionPreview = 0, PermissionPlayback = 1, PermissionPtz = 2, PermissionBackup = 3 };
    // Protocol choices and the protocol in use.
    enum Protocol { ProtocolHttp = 0, ProtocolHttps = 1, ProtocolMedia = 2, ProtocolAuto = 3 };
    // Login states (m_nConnStatus).
    enum LoginState {
        StateLoggedOut = -1,
        StateConnecting = 0,
        StateOnline = 1,
        StateOffline = 2,
        StateForbiddenIp = 12,
        StateP2p = 13,
        StateRelay = 14,
        StateFirstLogin = 15,
        StateLan = 18,
        StateNeedDoubleCheck = 20
    };
    // Device type codes (m_devType).
    enum DevTypeCode { DevDvr = 0, DevNvr = 3, DevIpc = 4, DevPoeSwitch = 7, DevUnknown = 10, DevIpSpeaker = 1000 };
    static constexpr int kCloudSdk = 8;
    static constexpr int kP2pTypeCount = 12;
    static constexpr int kOemTypeCount = 12;
    static constexpr int kMaxIdLength = 40;

    // The permission record of the login reply, zero-filled before it is read.
    struct Permission
    {
        bool enabled[4] = {false, false, false, false};
        quint32 mask[4] = {0, 0, 0, 0};
        QList<quint32> extension[4];
    };

    explicit DeviceIteminfo(bool createConnection = false, QObject *parent = nullptr);
    ~DeviceIteminfo() override;

    static void setSessionEngine(zqdevsessionengine *engine);
    static void setCloudLink(zqdevcloudlink *link);
    static zqdevcloudlink *cloudLink();
    // Receivers of device API messages the AI and picture-playback objects handle; null when absent.
    static void setFaceAlarmReceiver(QObject *receiver);
    static void setPicturePlaybackReceiver(QObject *receiver);
    // The device's own AI report parser; it takes the device's AI reports once set.
    void setFaceOperate(QObject *parser) { m_faceOperate = parser; }
    static zqdevsessionengine *sessionEngine();

    // One-time wiring; a second call does nothing.
    void CreateConnection();

    // ---- Accessors (no side effects)
    static QString getBrandText(int factoryType);
    static QString normalizeIpv4Address(const QString &text);
    static QString toMd5Hex(const QString &text);
    // The device key from the current address or P2P ID, port and user.
    QString devKeyNow() const;
    static QString gmtOffsetText(const QDateTime &time);
    static QStringList p2pTypeTable();
    static QStringList oemTypeTable();
    // The JSON text with passwords, tokens, cookies and keys blanked, also inside JSON texts it carries.
    static QString logSafe(const QJsonObject &object);

    int getSdkType() const { return normalizeSdkType(m_factoryType); }
    bool isOwnSdkFamily() const { return m_factoryType == 0 || m_factoryType == 6 || m_factoryType == 7 || isCloudDevice(); }
    bool isCloudDevice() const { return m_factoryType == kCloudSdk; }
    // The cloud account's preview limit of a cloud device, in minutes; 0 for other kinds.
    int getCloudValue() const { return isCloudDevice() ? m_cloudPreviewMinutes : 0; }
    bool isIpc() const { return m_devType == DevIpc; }
    static bool isOnlineState(int state) { return state == 1 || state == 13 || state == 14 || state == 18; }
    bool isOnline() const { return isOnlineState(m_nConnStatus); }
    bool isKnownConnectType() const { return m_loginType >= 1 && m_loginType <= 11; }
    // An own-family device whose cloud state lets it be added to the account by its static code.
    bool canAddToCloudByStatic() const
    {
        return getSdkType() == 0 && (cloudBindState() == 1 || (cloudBindState() == 2 && !m_cloudIsBound));
    }
    QString getIpOrId() const;
    QString getIpAddress(const QString &text = QString()) const;
    // The text of a failed login state; empty while the login goes on or after it succeeded.
    QString getLoginFailText() const;
    QString getDevTypeName() const;
    zqchanneldata *getChannel(int index) const;
    void getChannelList(QList<zqchanneldata *> &out, int chNo = -1) const;
    QString getDefaultChnName(int index) const;
    QStringList getDefaultChnNameList() const;
    // IPC: 2 while connected, else 8; other types the channel state the abilities report (0 when none).
    int getChnStateValue(int channel) const;
    void setChnStateValue(int channel, int state);
    zqdevparamwrap *paramWrap() const { return m_paramWrap; }
    // Lends an ability model the device does not own.
    void setParamWrap(zqdevparamwrap *wrap);

    // ---- Session
    void login(int ignored = 1, bool queryAfterLogin = true, const QString &idOverride = QString(),
               const QJsonObject &postData = QJsonObject());
    void logout(bool bDelayLogin, bool resetRecoverPwd, bool bNeedChange, bool resetState);
    // The login request as the adapter receives it; updates the address and ports as a login does.
    QJsonObject buildLoginJson(const QString &idOverride, const QJsonObject &postData);
    void scheduleRelogin();
    void stopDevLockTimedown();
    void closeSessions(int type, bool &flag);
    void resetConnection();
    void setCloudString(const QString &did);
    bool sendAlarmParamJson(const char *data, uint len);

    // ---- Login results
    void updateLoginInfo(const QJsonObject &message);
    void updateInfoBySuccess(const QJsonObject &info, DeviceIteminfo *owner);
    void updateInfoByOthers(const QString &status, DeviceIteminfo *owner);
    void parseLoginRange(const QJsonObject &reply);
    void updateDevKey();
    bool updateChannels(int channelNum, int analogNum, const QList<int> &indexes);
    void setLoginState(int state);
    // Whether an HDD alarm log row is written now; later ones within 15 minutes wait as one pending row.
    bool hddAlarmLogDue(const QString &text);
    // The answer to "/API/Web/Logout": a logout that asked for it logs in again now.
    void webLogoutAnswered();
    // For devices online through the cloud account rather than through their own login.
    void setCloudOnline(bool online);
    // Provisional channel id, replaced by the database's row id.
    static quint64 takeProvisionalChannelId();

    // One parsed message of the alarm handler; the device session turns it into states and entries.
    virtual void handleAlarmMessage(int kind, const QJsonObject &message)
    {
        Q_UNUSED(kind)
        Q_UNUSED(message)
    }

    // Identity and stored settings (the TDevice columns).
    qint64 m_id = 0;
    QString m_name;
    QString m_address;
    QString m_deviceId;
    int m_idType = 0;
    quint16 m_port = 0;
    QString m_user;      // plain in memory; stored in the reversible form
    QString m_password;  // plain in memory; stored in the reversible form
    quint32 m_channelNum = 0;
    bool m_isVirtualDevice = false;
    bool m_temporaryDevice = false;  // made only for a remote-settings connection
    int m_factoryType = 0;
    bool m_encode = true;
    QString m_agreementType;
    QString m_equipmentType;
    int m_loginType = 0;
    int m_oemType = 0;
    QString m_p2pId;
    bool m_hasP2pId = false;
    quint64 m_groupId = 0;
    bool m_supportFaceOP = false;
    quint32 m_analogNum = 0;
    int m_magicChannelNum = 0;
    quint16 m_webPort = 0;
    quint16 m_mediaPort = 0;
    bool m_enableHttpCheck = true;
    int m_devType = DevUnknown;
    int m_loginPortType = ProtocolAuto;
    bool m_checkSelPortType = false;
    QString m_version;
    bool m_autoLogin = false;
    QString m_cloudId;
    QString m_did;
    int m_deviceLoginModel = 0;
    bool m_cloudRoute = false;
    bool m_ignoreHddAlarm = false;
    bool m_sharedFromOther = false;  // shared with the signed-in cloud account by another account; not stored
    int m_cloudPreviewMinutes = 0;   // told by the cloud account with the device; not stored
    // The account side of an add to the cloud: the device's static cloud code, the account group it goes to, the
    // cloud-add state the table's cloud column tells (-1 none) and whether its request went out.
    QString m_cloudStaticCode;
    QString m_cloudGroupId;
    int m_cloudAddState = -1;
    bool m_cloudSent = false;
    QString m_ddnsServer;
    QString m_lastLoginTime;
    QString m_devKey;

    // Connection and login state.
    int m_nConnStatus = StateLoggedOut;  // -1 logged out, 0 connecting, 1 online, 2.. failures and special states
    int m_connIcon = 2;                  // 0 connected, 1 logged out by the client, 2 offline or failed
    quint32 m_sysChannelNum = 0;         // "sys_channel_num" of the login answer; 0 when not reported
    bool m_mayLogin = true;
    bool m_connected = false;
    bool m_everLoggedIn = false;
    bool m_offlineReported = true;
    int m_previewNum = 0;
    bool m_hasPreviewNum = false;
    bool m_onlineSinceAlarm = false;
    int m_closeCount = 0;
    bool m_queryAfterLogin = false;
    bool m_delayLogin = false;
    bool m_firstLogin = false;
    bool m_webOnly = false;
    int m_relayMode = 0;
    QString m_loginLimitCount = QStringLiteral("5");
    QString m_lockSeconds = QStringLiteral("30");
    QString m_realIpOrId;
    QString m_realIp;
    int m_realPort = 0;
    QString m_vpg;
    int m_passwordEnc = 0;
    int m_supportRecoverPwd = 0;
    int m_useRecoverPwd = 0;
    int m_pwdMaxLen = 15;
    int m_pwdMinLen = 8;
    bool m_loginIpc = false;
    bool m_recover_password_show = false;
    bool m_recoverPwdNeedAuth = false;
    bool m_setRecoverPwdFlag = false;
    bool m_setRecoverPwdEnable = false;
    int m_deviceCustomer = -1;
    QStringList m_groupMembers;

    // What the device's JSON API needs: the login's token and cookie, the protocol in use (0 http, 1 https,
    // 2 media), whether it takes gzip, and the key of the certificate the user accepted (hex SHA-256).
    QString m_token;
    QString m_cookie;
    int m_protocol = ProtocolMedia;
    bool m_supportGzip = false;
    QByteArray m_certificatePin;
    Permission m_permission;

    // Abilities of the login reply, cleared at each successful login.
    bool m_autoOpenPreview = true;
    quint64 m_devTypeNo = 0;
    QString m_mac;
    bool m_supportManualAlarm = false;
    int m_ftpUpgradeSupport = 0;
    bool m_isDoorbell = false;
    bool m_cloudIsBound = false;
    bool m_supportLicensePlate = false;
    bool m_supportAiCc = false;
    bool m_supportHeatMap = false;
    bool m_supportHumanVehicleSearch = false;
    bool m_supportFaceAttribute = false;
    bool m_supportAiPidLcd = false;
    bool m_supportFaceAttendance = false;
    bool m_supportCcScenario = false;
    bool m_supportRecordTag = false;
    bool m_supportSetMobiledev = false;
    int m_aiPlaybackStreamType = 0;
    bool m_supportEventchkSnap = false;
    bool m_supportDisarming = false;
    bool m_supportDisarmNewApi = false;
    bool m_supportMultiTypeRecognition = false;
    bool m_hasZeroChannel = false;

    // The adapter exists from a login to the next logout; the engine makes and releases it.
    QSharedPointer<devBase> m_conn;
    httpObj *m_httpObj = nullptr;
    TNNetworkSerial *m_serial = nullptr;
    // The name sent by setDeviceName, adopted when the device confirms it.
    QString m_sentName;
    QString m_doubleAuthUser;
    QString m_doubleAuthPassword;
    // The sealed authorisation is on its way; only its answer may finish it.
    bool m_doubleAuthSent = false;
    // Overwritten before release, so the second user's password leaves no copy in this object.
    void dropDoubleAuthPassword()
    {
        m_doubleAuthPassword.fill(QChar(0));
        m_doubleAuthPassword.clear();
    }
    void *m_faceAlarmHandle = nullptr;
    void *m_faceParamHandle = nullptr;
    void *m_upgradeHandle = nullptr;
    QList<zqchanneldata *> m_channels;
    // The channels whose new names the next OSD write carries.
    QList<zqchanneldata *> m_nameChangedChannels;
    QMap<int, zqchanneldata *> m_channelMap;
    QList<zqchanneldata *> m_newChannels;
    QStringList m_nvrChannelNames;
    bool m_hasNvrChannelNames = false;
    QJsonObject m_devInfo;
    QJsonObject m_faceLinkStatus;
    QJsonObject m_alarmConfig;

signals:
    // Login state, in the order a page sees them after a successful login: upgradeOnline, loginSuccess, the
    // row with state 1, sendSwitchStatus(0), updateChannelNumAndDevType, supportFaceAlarm, the tree and
    // list refreshes, sendConnectStatus and webConnectstatus.
    void upgradeOnline();
    void loginSuccess();
    void sendConnectStatus(int status, bool secondLogin, int type);
    void webConnectstatus(int status);
    void sendSwitchStatus(int index);
    void DevLogout(qulonglong id, int type);
    void updateChannelNumAndDevType(DeviceIteminfo *device, bool changed);
    void setRelayModeStream(bool bRelayMode);
    void openPreviewForDevLogin(int chNo);
    void supportFaceAlarm();
    void staticCloudAddRspSig(QString ret);
    void updateProcessBar(QJsonObject value);
    void updateFloodLightBtnStatus(QJsonObject value);
    // A channel's pushed floodlight and siren state: its number and the push's "Floodlight_AudioAlarm" object.
    void chLightAudioStatusChanged(int ch, QJsonObject state);
    void updateSwitchPortStatus();
    void stopHttpClientOnvifParam(QJsonObject value);
    void AlarmConfigRefresh(QJsonObject value);

    // Device events.
    void AlarmRptSgl(quint16 type, void *payload, uint length);
    void FtpUpgradeData(QJsonObject value);
    void faceLinkStatus(QJsonObject value);
    void faceWebParam(QDevDataEvent *event);
    void AttendanceSearchFail();

    // What the device list and the tree do for the device; they connect to these. column -1: every column.
    void deviceRowChanged(DeviceIteminfo *device, int column);
    void deviceConnectStatusChanged(qulonglong id);
    // withStates: the channels take the abilities' channel states, else the device's icon state.
    void channelsOnlineChanged(DeviceIteminfo *device, bool withStates);
    void editorChannelsOnlineChanged(DeviceIteminfo *device);
    void deviceGroupChanged(DeviceIteminfo *device);
    void devicePreviewsRestart(DeviceIteminfo *device);
    void treeRefreshLater();
    // The device's group node gains or loses its API-device mark, or gains the single-channel mark.
    void apiDeviceMarkChanged(DeviceIteminfo *device, bool on);
    void singleChannelMark(DeviceIteminfo *device);
    // Channels gone from the device: the tree deletes their nodes.
    void channelRemoved(DeviceIteminfo *device, quint64 channelId);
    // New channels whose ids are known; the tree inserts their nodes and takes them.
    void newChannelsReady(DeviceIteminfo *device, QList<zqchanneldata *> channels);
    // The device's offline alarm (type 17, state 1) for the alarm distributor.
    void offlineAlarm(DeviceIteminfo *device, QDateTime time);
    // A "close" after an online period, for the alarm distributor's JSON intake.
    void jsonAlarmLog(DeviceIteminfo *device, QJsonObject message);
    // A reported port changes the device key; the device list re-keys the device or reports a duplicate.
    void devKeyChanged(DeviceIteminfo *device, QString newKey, QString oldKey);
    // An alarm log row of the disk state; logType -1 when the receiver takes it from the disk status.
    void hddAlarmLogRow(DeviceIteminfo *device, QDateTime time, QString text, int logType);
    void urgentHddAlarm(DeviceIteminfo *device, QString time, QString text);
    // One channel's state changed in the abilities; quiet repaints without telling the pages.
    void channelOnlineChanged(DeviceIteminfo *device, int chNo, int quiet);
    // Relays of the ability model for the alarm distributor.
    void jsonAlarmData(DeviceIteminfo *device, QJsonObject data);
    void videoLoss(DeviceIteminfo *device, int chNo, bool lost);

public slots:
    void ResetLoginCurDev(bool bDelayLogin = false, bool resetRecoverPwd = false, bool bNeedChange = true);
    void ResetLoginDev();
    void updateDevLoginStatus(QJsonObject obj);
    // The ability model's disk state: an urgent alarm and an alarm log row.
    void hddAlarmStep(int status, bool refreshGroups);
    void abilityChannelState(int chNo, int type);
    void relayJsonAlarmData(QJsonObject data);
    void relayVideoLoss(bool lost, int chNo);
    void addHddAlarm(QJsonObject status);
    void updateGroupParamReq(QJsonObject param);

protected:
    void customEvent(QEvent *event) override;

private:
    void handleLoginStatus(QDevDataEvent *event);
    void handleDeviceEvent(QEvent *event);
    void handleDeviceApiMessage(QDevDataEvent *event);
    void handleDeviceInfoAnswer(const QJsonObject &answer);
    void lockTick();
    void reloginNow();
    void readApiAbilities(const QJsonObject &info);
    void startAbilities(bool isApiDev);
    // The tree's and the list's refreshes of an online device.
    void reportOnline(DeviceIteminfo *owner);
    void sendFirstRequests();
    // Steps the later parts of the session fill in: the disk texts and the group refresh of pushed messages,
    // the channel names of the own SDK, the firmware comparison, the SDK client's requests.
    QString getHddStatusText(int status) const;
    void dispatchDevMessage(int kind, const QJsonObject &message);
    void requestGroupConfigs();
    void parseChannelNames(const QByteArray &answer);
    void compareVersion();
    void getCustomerName();
    void queryOnvifAbilitySetting();
    void refreshAfterLogin(const QList<zqchanneldata *> &channels);
    // Hands an AI report to the face objects: alarms to the application-wide one, the rest to the device's.
    bool forwardAiMessage(QDevDataEvent *event, const QString &msgId);
    void queueRequest(const QString &path, const QJsonObject &body, int command, int timeoutSeconds);
    void runParameterQueries(bool &changed);
    void handNewChannels(const QList<zqchanneldata *> &channels);
    bool customerFlag(int n) const;

    bool m_connCreated = false;
    zqdevparamwrap *m_paramWrap = nullptr;
    bool m_ownsParamWrap = false;

    // JSON API requests and answers
public:
    // Answers from the command number kFirstSeriesCommand up all go to sendGetPreviewTimeSeq, so a page can
    // number each request of a series; numbers above kLastTableCommand and below it are dropped.
    static constexpr int kLastTableCommand = 324;
    static constexpr int kFirstSeriesCommand = 1000;
    static constexpr int kDefaultApiTimeoutSeconds = 60;

    // Queues one of the session's own requests; at most one is outstanding. Dropped without a queue or on a
    // device without HTTP API.
    void postHttpRequest(const QString &path, const QJsonObject &body, int command, int timeoutSeconds);
    // The answer of the queued request with this ticket (the queue hands tickets to the engine's sender);
    // it advances the queue, then is routed like every other answer.
    void recQueuedHttpResp(quint64 ticket, int command, const QJsonObject &reply, int result, const QByteArray &raw);

    // Information and status queries.
    void queryDevInfo(bool &changed);
    void QueryDevInfoByHttp(int command);
    void queryHttpInfo(int command);
    void setCloudBindState(int state);
    int cloudBindState() const { return m_cloudBindState; }
    void adoptDeviceName(const QString &name);
    QString getConnectStatusText() const;
    QString getConnectErrorText() const;
    void startLockCountdown();
    void handleFirstLogin(const QJsonObject &info);
    void handleDoubleCheck(const QJsonObject &check);
    // Renames the device on the device itself: by its JSON API, otherwise by the parameter message.
    void setDeviceName(const QString &name);
    QStringList getDoubleAuthUsers() const { return m_groupMembers; }
    // Asks for the transfer key of the second authorisation; the credentials live only until its answer.
    void sendDoubleAuth(const QString &user, const QString &password);
    // The device's answer to a name set: adopts the sent name, or reports the failure.
    void nameSetAnswered(bool ok);
    // The transfer key answer of a second authorisation: sends the sealed authorisation, or ends it.
    void doubleAuthKeyAnswered(const QJsonObject &reply, int result);
    QString pendingDoubleAuthUser() const { return m_doubleAuthUser; }
    bool hasPendingDoubleAuth() const { return !m_doubleAuthPassword.isEmpty(); }
    bool faceConfigSupport() const { return m_faceConfigSupport; }
    bool ieDownSnapSupport() const { return m_ieDownSnapSupport; }

    // ---- Adding the device to the cloud account
    // Outcome words of an add by address besides the cloud's own answer words.
    static const QString kCloudWordInactivated;  // "e_inactivated"
    static const QString kCloudWordFail;         // "e_fail"
    static const QString kCloudWordPassword;     // "e_pwd_error"
    static const QString kCloudWordLocked;       // "e_lock"
    static const QString kCloudWordNoTunnel;     // "e_p2p_unavailable": no P2P tunnel can be built here
    static constexpr int kCmdCloudTransKey = 259;
    static constexpr int kCmdCloudNetParam = 260;
    static constexpr int kCmdStaticAddRange = 261;
    static constexpr int kCloudAddGuardMs = 45000;
    // Cloud-add states the device sets itself (the table's cloud column tells them).
    enum CloudAddState { CloudAddKeyFailed = 1, CloudAddFailed = 2, CloudAddTimedOut = 9, CloudAddPasswordError = 12,
                         CloudAddLocked = 14 };

    // Registers the device with the cloud account through the device itself: the device is asked for its
    // cloud code ("/API/Login/Range"), the account adds it by that code (or as a P2P device without one), and
    // the device gets the account's data with its password sealed under its cloud key. Failures come as
    // staticCloudAddRspSig; a device with a P2P ID is first reached through a P2P tunnel.
    void addToCloudByStatic(const QString &groupId);
    bool staticCloudAdding() const { return m_staticCloudAdding; }
    // The account's answer to "/zq/usr/add_dev"; only an answer for this device's code counts.
    void onCloudAddAnswer(const QString &ret, const QJsonObject &body, const QJsonObject &request);
    // "/API/Cloud/NetworkCfg/TransKey/Get": the key the device's password travels under to the device.
    void queryCloudTransKey();
    // The cloud-add state of a failed step; outside an add by address only.
    void setCloudStatus(int state);
    // The 45-second guard of an add by static code: running while the add waits; its end shows state 9.
    void startCloudAddGuard();
    void stopCloudAddGuard();
    bool cloudAddGuardRunning() const;
    // Replaces the guard's 45 seconds for every device (tests); 0 restores it.
    static void setCloudAddGuardMs(int ms);

public slots:
    // Answers of the page requests on the device's HTTP client; they never move the session's queue.
    void recHttpResp(int command, QJsonObject reply, int result, QByteArray raw);
    void recHttpRespWithParam(int command, QJsonObject reply, int result, QJsonObject param);
    void queryDevStatusReq();

signals:
    void sendHttpObjSigConfig(int command, QJsonObject reply, int result);
    void sendHttpObjSigAlarmWidget(int command, QJsonObject reply, int result);
    void sendHttpObjSigSetupWidget(int command, QJsonObject reply, int result);
    void sendHttpObjSigSceneCountWidget(int command, QJsonObject reply, int result);
    void sendHttpObjSigCognition(int command, QJsonObject reply, int result);
    void sendHttpObjSigChangeGroup(int command, QJsonObject reply, int result);
    void sendHttpObjSigAISceneCC(int command, QJsonObject reply, int result);
    void sendHttpObjSigPreviewPTZ(int command, QJsonObject reply, int result);
    void sendHttpObjSigVideoSetting(int command, QJsonObject reply, int result);
    void sendPlayBackPic(int command, QJsonObject reply, int result);
    void sendPicimage(int command, QJsonObject reply, int result);
    void sendRemoteLog(int command, QJsonObject reply, int result);
    void sendSearchTagPlayBack(int command, QJsonObject reply, int result);
    void sendAddTagName(int command, QJsonObject reply, int result);
    void sendModifyTagName(int command, QJsonObject reply, int result);
    void sendDelTagPlayBack(int command, QJsonObject reply, int result);
    void sendGetPreviewTime(int command, QJsonObject reply, int result);
    void sendGetPreviewTime(int command, QJsonObject reply, int result, QJsonObject param);
    void sendGetPreviewTimeSeq(int command, QJsonObject reply, int result);
    void SetEncyPwdSuccess(int command, QJsonObject reply, int result);
    void sendSwitchRemoteSetting(int command, QJsonObject reply, int result);
    void sendSwitchStatusInfo(int command, QJsonObject reply, int result);
    void sendGetRangeRes(int command, QJsonObject reply, int result);
    void sendGetPasswordRuleRes(int command, QJsonObject reply, int result);
    void sendGetPublicKeyRes(int command, QJsonObject reply, int result);
    void getRecoverPwdRangeRes(int command, QJsonObject reply, int result);
    void sendGetPbkSetRecvoerPwd(int command, QJsonObject reply, int result);
    void sendGetCertificate(int command, QJsonObject reply, int result);
    void recvSetRecoverPwd(int command, QJsonObject reply, int result);
    void getRecoverPwdAuthRangeRes(int command, QJsonObject reply, int result);
    void RecoverPwdAuthRes(int command, QJsonObject reply, int result);
    void GetSaltRecvoerPwdSetRes(int command, QJsonObject reply, int result);
    void SetRecoverPwdAuthRes(int command, QJsonObject reply, int result);
    void getDevChannelInfo(int command, QJsonObject reply, int result);
    void GetHttpObjSigPreviewManualAlarm(int command, QJsonObject reply, int result);
    void SetHttpObjSigPreviewManualAlarm(int command, QJsonObject reply, int result);
    void sendLPDetectHttpObjSig(int command, QJsonObject reply, int result);
    void searchPlateRes(int command, QJsonObject reply, int result);
    void getPlateByIndexRes(int command, QJsonObject reply, int result);
    void getPlateByIdRes(int command, QJsonObject reply, int result);
    void stopPlateSearchRes(int command, QJsonObject reply, int result);
    void SearchAISceneFaceCount(int command, QJsonObject reply, int result);
    void sendPromptsPageRes(int command, QJsonObject reply, int result);
    void SendHttpZeroChnInfo(int command, QJsonObject reply, int result);
    void SendHttpkomandInfo(int command, QJsonObject reply, int result);
    void addPlatePicRes(int command, QJsonObject reply, int result);
    void SendHttpDevInfo(int command, QJsonObject reply, int result);
    void sendSetEventLockState(int command, QJsonObject reply, int result);
    void SendHttpLightInfo(int command, QJsonObject reply, int result);
    void SendDeviceConfig(int command, QJsonObject reply, int result);
    void sendVoiceChangeInfo(int command, QJsonObject reply, int result);
    void SendtHttpStitchSig(int command, QJsonObject reply, int result);
    void GetRemoteAdvChInfo(int command, QJsonObject reply, int result);
    void searchPicbyID(int command, QJsonObject reply, int result);
    void SendOSDChannelInfo(QJsonObject reply, int result);
    void SendOSDChannelRes(QJsonObject reply, int result);
    void SendGetMobiledevInfo(QJsonObject reply);
    void SendSetMobiledevInfo(QJsonObject reply);
    void sendHttpObjSigAccess(int command, QJsonObject reply, int result, QByteArray raw);
    void sendHttpCcStatisticsObjSig(int command, QJsonObject reply, int result, DeviceIteminfo *device);
    void sendHttpCcReportFormsObjSig(int command, QJsonObject reply, int result, DeviceIteminfo *device);
    void sendHttpCcReportFormsMonthSig(int command, QJsonObject reply, int result, DeviceIteminfo *device);
    void sendGetPicRecordByMonth(int command, QJsonObject reply, int result, QJsonObject param);
    void sendGetTagRecordByMonth(int command, QJsonObject reply, int result, QJsonObject param);
    void sendGetReordDevTime(int command, QJsonObject reply, int result, QJsonObject param);
    void LicensePlateMonthRes(int command, QJsonObject reply, int result, QJsonObject param);
    void FaceMonthSearchReq(int command, QJsonObject reply, int result, QJsonObject param);
    void RepeatorMonthSearchReq(int command, QJsonObject reply, int result, QJsonObject param);
    void EmapTrackMonthSearchReq(int command, QJsonObject reply, int result, QJsonObject param);
    void MultiMonthSearchReq(int command, QJsonObject reply, int result, QJsonObject param);
    void AccessControlMonthRes(int command, QJsonObject reply, int result, QJsonObject param);
    // Answers whose handling lives above the device library: the topology page's broadcast answer, the
    // bottom-right message pop-up (text id, success look) and the parsers of later features.
    void switchBroadcastAnswer(QJsonObject reply, DeviceIteminfo *device, int result);
    void showMessageTip(int textId, bool success);
    // The second authorisation ended: accepted (the device logs in again), or refused with the device's reason
    // (bounded, plain text; empty when it gave none).
    void doubleAuthFinished(bool accepted, QString reason);
    // Requests that leave the device library: own-SDK queries through the parameter bridge (simple command
    // 890 with a value, or the parameter query 502 with its JSON text), the firmware check, the channel
    // names, the face parameter session, the device list's row refresh (column -1 for the whole row) and
    // the unique name, the tree's group name, and what the login outcomes tell the pages.
    void ownSdkSimpleQuery(int value);
    void ownSdkParamQuery(int message, QString json);
    void checkFirmwareNow();
    void queryChnOSD(int readFromDevice);
    void startHumanFaceRemoteParam();
    void deviceNameAdopted(qint64 id, QString name);
    void encInitPasswordApi(int passwordEnc);

private:
    struct FaceAbilities
    {
        bool configEx = false;
        bool ieDownSnap = false;
        bool humanVehicleSearch = false;
    };
    FaceAbilities faceAbilities() const;
    static QString paramQueryText();
    void routeHttpResp(int command, const QJsonObject &reply, int result, const QByteArray &raw);
    void sendFirmwareCheckLater();
    // Parsers of the answers the session asks for; they keep the fields the session itself uses.
    void analyzeinformation(const QJsonObject &reply, int result);
    void analysisDevSystemConfigInfo(const QJsonObject &reply, int result);
    void analysisDiskInfo(const QJsonObject &reply, int result);
    void analysisArmInfo(const QJsonObject &reply, int result);
    void devicePageSlot(const QJsonObject &reply, int result);
    void channelConfigSlot(const QJsonObject &reply, int result);
    void analysisChannelNameRange(const QJsonObject &reply, int result);
    // Steps of the add to the cloud account.
    void analysisStaticAddRange(int result, const QJsonObject &answer);
    void analysisCloudTranskeyRep(int result, const QJsonObject &answer);
    void addStaticDeviceToCloud(const QString &peerKey, int seq);
    void analysisAddCloudByStatic(int result, const QJsonObject &answer);
    void finishStaticCloudAdd(const QString &word);
    void ensureHttpQueue();
    bool m_staticCloudAdding = false;
    // The command whose answer the add waits for (0: none), so an answer nobody asked for changes nothing.
    int m_cloudStep = 0;
    QTimer *m_cloudAddTimer = nullptr;

    // Set while a page, not the channel-name exchange, waits for the OSD answer; the exchange's direction.
    bool m_osdPagePending = false;
    bool m_chnNameReadMode = false;
    QTimer *m_autoCheckTimer = nullptr;
    QTimer *m_statusTimer = nullptr;
    bool m_faceConfigSupport = false;
    bool m_ieDownSnapSupport = false;
    bool m_activationPwd = false;
    bool m_synActivationPwd = false;
    bool m_hasDefaultConnectPwd = false;
    int m_cloudBindState = 0;
    // Answers of the information and user queries, as far as the session keeps them.
    QString m_reportedName;
    QString m_deviceSerial;
    QJsonObject m_devicePage;
    QJsonObject m_channelConfig;
    QJsonObject m_diskInfo;
    QJsonObject m_armInfo;
    int m_osdNameMaxLength = 0;
    QStringList m_deviceUsers;

private:
    void startOfflineAlarmTimer();

    // Channels no tree has taken yet; the device deletes them.
    QList<zqchanneldata *> m_ownedChannels;
    QPointer<QObject> m_faceOperate;
    QTimer *m_lockTimer = nullptr;
    QTimer *m_reloginTimer = nullptr;
    QTimer *m_hddAlarmTimer = nullptr;
    // One customer reports an offline device once a day while it stays offline, not at once.
    QTimer *m_offlineAlarmTimer = nullptr;
    QDateTime m_offlineSince;
    QDateTime m_pendingHddTime;
    QString m_pendingHddText;

    // The mobile-device (USB) function switched over the media road.
public:
    // Answer callback of the adapter's JSON set of the mobile-device function, with a ticket of
    // mobileDevTicket as user value. Runs on the adapter's thread; the device, when it still exists, emits
    // SetUsbJsonData on the GUI thread.
    static int mobileDevAnswer(const char *data, int length, void *user);
    // Names this device to mobileDevAnswer without handing out its address; a ticket outlives its device.
    void *mobileDevTicket();
    // 1 for a good "setMobileDevInfo" answer, 0 for a failed one, -1 for anything else (another message,
    // no "data", not JSON or too long).
    static int readMobileDevAnswer(const QByteArray &text);
    static constexpr int kMaxMobileDevAnswer = 64 * 1024;

signals:
    void SetUsbJsonData(bool ok);

    // Changing the camera password of an IP channel through the device.
public:
    static constexpr int kCmdIpcPasswordKey = 268;
    static constexpr int kCmdIpcPasswordSet = 269;
    static constexpr int kIpcPasswordTimeoutSeconds = 60;
    static constexpr int kMaxIpcPasswordLength = 64;
    // Asks the device for its transfer key ("/API/Maintenance/TransKey/Get"), then sends the new password of the
    // channel (numbered from 0) sealed under that key; it never travels in clear. The outcome comes as
    // ipcPasswordFinished. False, with nothing sent, without the device's HTTP API, for a channel or password out
    // of range, or while another change is under way.
    bool modifyIpcPassword(int channel, const QString &password);
    bool ipcPasswordPending() const { return m_ipcPasswordStep != IpcPasswordIdle; }
    // The answers of the key request and of the sealed set; an answer the exchange does not wait for is ignored.
    void ipcPasswordKeyAnswered(const QJsonObject &reply, int result);
    void ipcPasswordSetAnswered(const QJsonObject &reply, int result);
    // Ends a change under way as failed (the session ended); its password is wiped.
    void abandonIpcPassword();

signals:
    // The device changed the channel's camera password, or refused with its reason (bounded, plain text; empty
    // when it gave none).
    void ipcPasswordFinished(int channel, bool ok, QString reason);

private:
    enum IpcPasswordStep { IpcPasswordIdle, IpcPasswordKey, IpcPasswordSet };
    // A secret that is overwritten before its memory is given back.
    struct WipedText
    {
        QString text;
        void set(const QString &value);
        void wipe();
        ~WipedText() { wipe(); }
    };
    void finishIpcPassword(bool ok, const QString &reason);
    IpcPasswordStep m_ipcPasswordStep = IpcPasswordIdle;
    int m_ipcPasswordChannel = -1;
    WipedText m_ipcPassword;
};
