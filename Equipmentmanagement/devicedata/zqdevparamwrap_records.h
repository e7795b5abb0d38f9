#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// Readers of the own SDK's binary status records (little-endian). Each record is copied into a zero-filled
// buffer of its full size, so a short record reads as zeros at its end and a long one is cut; no reader
// reaches past the buffer. Qt Core only, so the bounded fuzz run can take them alone.
namespace zqdevrecords {

class FixedRecord
{
public:
    FixedRecord(const char *data, int len, int size);

    int size() const { return m_buf.size(); }
    quint8 u8(int offset) const;
    quint16 u16(int offset) const;
    quint32 u32(int offset) const;
    qint32 i32(int offset) const { return qint32(u32(offset)); }
    // A NUL-padded 8-bit text of n bytes, up to its first NUL and never beyond the field.
    QString text(int offset, int n) const;
    // Copies n bytes (zeros beyond the record).
    void copy(int offset, quint8 *out, int n) const;

private:
    bool fits(int offset, int width) const { return offset >= 0 && width >= 0 && offset <= m_buf.size() - width; }

    QByteArray m_buf;
};

constexpr int kLoginLockSize = 528;
constexpr int kChannelReportSize = 600;
constexpr int kFtpUpgradeSize = 4;
constexpr int kHddStatusSize = 44;
constexpr int kPtzLensSize = 56;
constexpr int kGroupParamSize = 140;
constexpr int kLightStatusSize = 72;
constexpr int kChannelAlarmSize = 2220;
constexpr int kChannelInfoSize = 228;
constexpr int kVersionInfoSize = 1056;
// A device name longer than this many bytes is cut: the device decides the record's length.
constexpr int kDeviceNameLimit = 256;
// Alarm words of message 610 reach groups of 32 channels up to this count.
constexpr int kAlarmGroups = 8;
constexpr int kAlarmRecordingChannels = 64;

QJsonObject loginLock(const char *data, int len);
QJsonObject ftpUpgrade(const char *data, int len);
QJsonObject hddStatus(const char *data, int len);
QJsonObject ptzLens(const char *data, int len);
QString deviceName(const char *data, int len);
QJsonObject groupParam(const char *data, int len);
QJsonObject lightStatus(const char *data, int len);
QJsonObject versionInfo(const char *data, int len);

// Message 190 in its extended or legacy layout.
struct ChannelReport
{
    qint32 channel = 0;
    quint8 state = 0;
    quint8 recordState = 0;
    bool hasRecordState = false;
    quint32 sdkWord12 = 0;
    quint32 abilityWord = 0;
    quint8 sdkByte9 = 0;
    bool hasExtended = false;
    quint8 mainStreamOnly = 0;
    quint8 abilityWords2[16] = {};
    quint8 abilityWords3[16] = {};
};
ChannelReport channelReport(const char *data, int len, bool extended);

// Message 610: alarm words per group of 32 channels.
struct ChannelAlarm
{
    quint32 ipcRecordEnabled = 0;
    quint32 ipcRecord = 0;
    quint32 ipcMotionEnabled = 0;
    quint32 ipcInputEnabled = 0;
    quint32 ipcPirEnabled = 0;
    quint32 motion[kAlarmGroups] = {};
    quint32 input[kAlarmGroups] = {};
    quint32 pir[kAlarmGroups] = {};
    quint32 alarm8[kAlarmGroups] = {};
    quint32 videoLoss = 0;
    quint8 deviceAlarm = 0;
    quint8 recording[kAlarmRecordingChannels] = {};
    quint8 zeroChannelState = 0;
};
ChannelAlarm channelAlarm(const char *data, int len);

// Message 611: one record per channel, at most maxRecords.
struct ChannelInformation
{
    quint8 state = 0;
    quint8 videoLoss = 0;
    quint8 sdkByte9 = 0;
    quint32 sdkWord12 = 0;
    quint32 abilityWord = 0;
    quint8 autoConnect = 0;
    quint8 mainStreamOnly = 0;
    quint8 abilityWords2[16] = {};
    quint8 abilityWords3[16] = {};
};
QList<ChannelInformation> channelInformation(const char *data, int len, int maxRecords);

} // namespace zqdevrecords
