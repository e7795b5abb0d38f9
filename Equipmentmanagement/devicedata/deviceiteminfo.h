#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

class zqdevparamwrap;

// Normalised SDK kind: 6 and 7 belong to the program's own family (0).
int normalizeSdkType(int kind);

// One device, with what TDevice stores of it and what the rights checks read. The device sessions build on it.
class DeviceIteminfo
{
public:
    // Permission kinds of the device's login account.
    enum PermissionKind { PermissionPreview = 0, PermissionPlayback = 1, PermissionPtz = 2, PermissionBackup = 3 };
    // Login protocols.
    enum Protocol { ProtocolHttp = 0, ProtocolHttps = 1, ProtocolMedia = 2, ProtocolAuto = 3 };
    static constexpr int kCloudSdk = 8;

    // The permission record of the login reply, zero-filled before it is read.
    struct Permission
    {
        bool enabled[4] = {false, false, false, false};
        quint32 mask[4] = {0, 0, 0, 0};
        QList<quint32> extension[4];
    };

    explicit DeviceIteminfo(int type = 1);
    virtual ~DeviceIteminfo();

    static QString getBrandText(int factoryType);
    int getSdkType() const { return normalizeSdkType(factoryType); }
    bool isCloudDevice() const { return factoryType == kCloudSdk; }
    bool isOnline() const { return online; }
    // State of a channel from the device's abilities; 2 means the channel is online, 0 when none is known.
    int getChnStateValue(int channel) const { return m_channelStates.value(channel, 0); }
    void setChnStateValue(int channel, int state) { m_channelStates.insert(channel, state); }
    int effectiveProtocol() const { return loginProtocol == ProtocolAuto ? int(ProtocolMedia) : loginProtocol; }
    zqdevparamwrap *paramWrap() const { return m_paramWrap; }
    void setParamWrap(zqdevparamwrap *wrap) { m_paramWrap = wrap; }
    // One parsed message of the alarm handler; the device session turns it into states and entries.
    virtual void handleAlarmMessage(int kind, const QJsonObject &message)
    {
        Q_UNUSED(kind)
        Q_UNUSED(message)
    }

    int itemType = 1;
    qint64 id = 0;
    QString name;
    QString address;
    QString deviceId;
    int idType = 0;
    quint16 port = 0;
    QString user;      // plain in memory; stored in the reversible form
    QString password;  // plain in memory; stored in the reversible form
    quint32 channelNum = 0;
    bool isVirtualDevice = false;
    bool temporaryDevice = false;  // made only for a remote-settings connection
    int factoryType = 0;
    bool encode = false;
    QString agreementType;
    QString equipmentType;
    int loginType = 0;
    QString p2pId;
    bool isP2p = false;
    quint64 groupId = 0;
    bool supportFaceOp = false;
    quint32 analogNum = 0;
    quint16 webPort = 80;
    quint16 mediaPort = 9000;
    bool enableHttpCheck = true;
    int devType = 0;
    int loginPortType = 3;
    bool checkSelPortType = false;
    QString version;
    bool autoLogin = false;
    QString cloudId;
    QString did;
    int loginModel = 0;
    bool cloudRoute = false;
    bool ignoreHddAlarm = false;

    int loginProtocol = ProtocolAuto;
    bool online = false;
    int connectStatus = 2;      // 0 while connected
    quint32 sysChannelNum = 0;  // "sys_channel_num" of the login answer; 0 when not reported

    // What the device's JSON API needs: the login's token and cookie, the protocol its API speaks (0 http,
    // 1 https, 2 none), whether it takes gzip, and the key of the certificate the user accepted (hex SHA-256).
    QString loginToken;
    QString loginCookie;
    int webProtocol = ProtocolMedia;
    bool gzipAccepted = false;
    QByteArray certificatePin;
    Permission permission;

private:
    zqdevparamwrap *m_paramWrap = nullptr;
    QHash<int, int> m_channelStates;
};
