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
};
