#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class DeviceIteminfo;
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
// thread. The device library installs one engine at start-up; without it a device stays logged out.
class zqdevsessionengine
{
public:
    virtual ~zqdevsessionengine() = default;
    virtual void login(DeviceIteminfo &device) = 0;
    virtual void logout(DeviceIteminfo &device, bool resetLearned) = 0;
    // Events posted to the device object (status, parameter answers, database results).
    virtual void handleEvent(DeviceIteminfo &device, QEvent *event) = 0;
    // Releases what the engine holds for the device; called from the device's destructor.
    virtual void release(DeviceIteminfo &device) = 0;
    // Sends one JSON API request through the device's HTTP client; false when it could not be sent.
    virtual bool sendApi(DeviceIteminfo &device, const QString &path, const QJsonObject &body, int command,
                         int timeoutSeconds) = 0;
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
    static constexpr int kCloudSdk = 8;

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
    static zqdevsessionengine *sessionEngine();

    // One-time wiring; a second call does nothing.
    void CreateConnection();

    static QString getBrandText(int factoryType);
    int getSdkType() const { return normalizeSdkType(m_factoryType); }
    bool isCloudDevice() const { return m_factoryType == kCloudSdk; }
    bool isOnline() const
    {
        return m_nConnStatus == 1 || m_nConnStatus == 13 || m_nConnStatus == 14 || m_nConnStatus == 18;
    }
    // State of a channel from the device's abilities; 2 means the channel is online, 0 when none is known.
    int getChnStateValue(int channel) const { return m_channelStates.value(channel, 0); }
    void setChnStateValue(int channel, int state) { m_channelStates.insert(channel, state); }
    zqdevparamwrap *paramWrap() const { return m_paramWrap; }
    void setParamWrap(zqdevparamwrap *wrap) { m_paramWrap = wrap; }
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
    QString m_p2pId;
    bool m_hasP2pId = false;
    quint64 m_groupId = 0;
    bool m_supportFaceOP = false;
    quint32 m_analogNum = 0;
    quint16 m_webPort = 0;
    quint16 m_mediaPort = 0;
    bool m_enableHttpCheck = true;
    int m_devType = 10;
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

    // Connection and login state.
    int m_nConnStatus = -1;       // -1 logged out, 0 connecting, 1 online, 2.. failures and special states
    int m_connIcon = 2;           // 0 connected, 1 logged out by the client, 2 offline or failed
    quint32 m_sysChannelNum = 0;  // "sys_channel_num" of the login answer; 0 when not reported

    // What the device's JSON API needs: the login's token and cookie, the protocol in use (0 http, 1 https,
    // 2 media), whether it takes gzip, and the key of the certificate the user accepted (hex SHA-256).
    QString m_token;
    QString m_cookie;
    int m_protocol = ProtocolMedia;
    bool m_supportGzip = false;
    QByteArray m_certificatePin;
    Permission m_permission;

    // The adapter exists from a login to the next logout; the engine makes and releases it.
    QSharedPointer<devBase> m_conn;
    httpObj *m_httpObj = nullptr;
    TNNetworkSerial *m_serial = nullptr;
    QList<zqchanneldata *> m_channels;

protected:
    void customEvent(QEvent *event) override;

private:
    bool m_connCreated = false;
    zqdevparamwrap *m_paramWrap = nullptr;
    QHash<int, int> m_channelStates;

    // JSON API requests and answers
public:
    // Answers from the command number kFirstSeriesCommand up all go to sendGetPreviewTimeSeq, so a page can
    // number each request of a series; numbers above kLastTableCommand and below it are dropped.
    static constexpr int kLastTableCommand = 323;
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
    void setLoginState(int state);
    QString getConnectStatusText() const;
    QString getConnectErrorText() const;
    void startLockCountdown();
    void handleFirstLogin(const QJsonObject &info);
    void handleDoubleCheck(const QJsonObject &check);
    bool faceConfigSupport() const { return m_faceConfigSupport; }
    bool ieDownSnapSupport() const { return m_ieDownSnapSupport; }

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
    // Requests that leave the device library: own-SDK queries through the parameter bridge (simple command
    // 890 with a value, or the parameter query 502 with its JSON text), the firmware check, the channel
    // names, the face parameter session, the device list's row refresh (column -1 for the whole row) and
    // the unique name, the tree's group name, and what the login outcomes tell the pages.
    void ownSdkSimpleQuery(int value);
    void ownSdkParamQuery(int message, QString json);
    void checkFirmwareNow();
    void queryChnOSD(int readFromDevice);
    void startHumanFaceRemoteParam();
    void refreshListRow(qint64 id, int column);
    void deviceNameAdopted(qint64 id, QString name);
    void encInitPasswordApi(int passwordEnc);
    void sendConnectStatus(int state, int reason, int connectType);
    void webConnectstatus(int state);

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

    // Session state these queries read and write.
public:
    bool m_connected = false;
    bool m_firstLogin = false;
    bool m_queryAfterLogin = false;
    bool m_delayLogin = false;
    int m_passwordEnc = 0;
    QString m_realIp;
    int m_realPort = 0;
    QString m_loginLimitCount = QStringLiteral("5");
    QString m_lockSeconds = QStringLiteral("30");
    QStringList m_groupMembers;
    void *m_faceParamHandle = nullptr;

private:
    QTimer *m_lockTimer = nullptr;
};
