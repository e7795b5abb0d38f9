#include "zqdevparamwrap_records.h"

#include <QtEndian>

#include <cstring>

namespace zqdevrecords {

FixedRecord::FixedRecord(const char *data, int len, int size)
    : m_buf(qMax(size, 0), '\0')
{
    if (data && len > 0)
        std::memcpy(m_buf.data(), data, size_t(qMin(len, m_buf.size())));
}

quint8 FixedRecord::u8(int offset) const
{
    return fits(offset, 1) ? quint8(m_buf.at(offset)) : 0;
}

quint16 FixedRecord::u16(int offset) const
{
    return fits(offset, 2) ? qFromLittleEndian<quint16>(m_buf.constData() + offset) : 0;
}

quint32 FixedRecord::u32(int offset) const
{
    return fits(offset, 4) ? qFromLittleEndian<quint32>(m_buf.constData() + offset) : 0;
}

QString FixedRecord::text(int offset, int n) const
{
    if (!fits(offset, n))
        return QString();
    const char *start = m_buf.constData() + offset;
    const void *nul = std::memchr(start, '\0', size_t(n));
    const int length = nul ? int(static_cast<const char *>(nul) - start) : n;
    return QString::fromLatin1(start, length);
}

void FixedRecord::copy(int offset, quint8 *out, int n) const
{
    for (int i = 0; i < n; ++i)
        out[i] = u8(offset + i);
}

QJsonObject loginLock(const char *data, int len)
{
    const FixedRecord r(data, len, kLoginLockSize);
    return QJsonObject{
        {"times", r.i32(4)},
        {"Year", r.u16(8)},
        {"Month", r.u8(10)},
        {"Day", r.u8(11)},
        {"Hour", r.u8(12)},
        {"Minute", r.u8(13)},
        {"Second", r.u8(14)},
        {"mac", r.text(16, 32)},
        {"serialNumber", r.text(48, 32)},
        {"loginlimitcount", r.i32(80)},
        {"locktime", r.i32(84)},
    };
}

QJsonObject ftpUpgrade(const char *data, int len)
{
    const FixedRecord r(data, len, kFtpUpgradeSize);
    return QJsonObject{{"UpgradeProcess", r.u8(0)}, {"UpgradeStatus", r.u8(1)}};
}

QJsonObject hddStatus(const char *data, int len)
{
    const FixedRecord r(data, len, kHddStatusSize);
    return QJsonObject{{"HddStatus", r.u8(0)}, {"HddSN", r.text(4, 40)}};
}

QJsonObject ptzLens(const char *data, int len)
{
    const FixedRecord r(data, len, kPtzLensSize);
    return QJsonObject{
        {"ChannelMask", double(r.u32(4))},   {"curZoomValue", double(r.u32(8))},
        {"zoomStep", double(r.u32(12))},     {"curFocusValue", double(r.u32(16))},
        {"focusStep", double(r.u32(20))},    {"autoFocusState", r.u8(24)},
    };
}

QString deviceName(const char *data, int len)
{
    if (!data || len <= 0)
        return QString();
    int start = 0;
    while (start < len && data[start] == '\0')
        ++start;
    int end = start;
    while (end < len && end - start < kDeviceNameLimit && data[end] != '\0')
        ++end;
    return QString::fromUtf8(data + start, end - start);
}

QJsonObject groupParam(const char *data, int len)
{
    const FixedRecord r(data, len, kGroupParamSize);
    return QJsonObject{{"chn", double(r.u32(4))}, {"pageType", double(r.u32(8))}};
}

QJsonObject lightStatus(const char *data, int len)
{
    const FixedRecord r(data, len, kLightStatusSize);
    return QJsonObject{
        {"chn", double(r.u32(4))},          {"FloodLightMode", r.u8(8)},  {"FloodLightValue", r.u8(9)},
        {"AudioAlarmSwitch", r.u8(10)},     {"FlashLight", r.u8(11)},     {"LineOutVolume", r.u8(12)},
        {"FlashFrequency", r.u8(13)},       {"isDualtalkWorking", r.u8(14)},
        {"RedBlueLightSwitch", r.u8(15)},
    };
}

QJsonObject versionInfo(const char *data, int len)
{
    const FixedRecord r(data, len, kVersionInfoSize);
    return QJsonObject{{"OldVersion", r.text(0, 8)},
                       {"NewVersion", r.text(8, 8)},
                       {"model", r.text(16, 16)},
                       {"message", r.text(32, 512)}};
}

ChannelReport channelReport(const char *data, int len, bool extended)
{
    const FixedRecord r(data, len, kChannelReportSize);
    ChannelReport report;
    report.channel = r.i32(0);
    report.state = r.u8(4);
    if (extended) {
        report.hasRecordState = true;
        report.recordState = r.u8(16);
        // The device reports recording while recording is switched off; that counts as not recording.
        if (r.u8(19) == 0)
            report.recordState = 0;
        report.sdkWord12 = r.u32(20);
        report.abilityWord = r.u32(24);
        report.sdkByte9 = r.u8(92);
        report.hasExtended = true;
        report.mainStreamOnly = r.u8(564);
        r.copy(568, report.abilityWords2, 16);
        r.copy(584, report.abilityWords3, 16);
    } else {
        report.sdkWord12 = r.u32(16);
        report.abilityWord = r.u32(20);
        report.sdkByte9 = r.u8(28);
    }
    return report;
}

ChannelAlarm channelAlarm(const char *data, int len)
{
    const FixedRecord r(data, len, kChannelAlarmSize);
    ChannelAlarm alarm;
    alarm.ipcRecordEnabled = r.u32(8);
    alarm.ipcRecord = r.u32(12);
    alarm.ipcMotionEnabled = r.u32(16);
    alarm.motion[0] = r.u32(20);
    alarm.ipcInputEnabled = r.u32(24);
    alarm.input[0] = r.u32(28);
    alarm.videoLoss = r.u32(32);
    alarm.deviceAlarm = r.u8(36);
    for (int c = 0; c < 32; ++c) {
        alarm.recording[c] = r.u8(300 + c);
        alarm.recording[32 + c] = r.u8(448 + c);
    }
    alarm.zeroChannelState = r.u8(335);
    alarm.ipcPirEnabled = r.u32(1408);
    alarm.pir[0] = r.u32(1412);
    for (int g = 0; g < kAlarmGroups; ++g) {
        alarm.alarm8[g] = r.u32(344 + 4 * g);
        if (g > 0) {
            alarm.motion[g] = r.u32(384 + 4 * (g - 1));
            alarm.input[g] = r.u32(416 + 4 * (g - 1));
            alarm.pir[g] = r.u32(704 + 4 * (g - 1));
        }
    }
    return alarm;
}

QList<ChannelInformation> channelInformation(const char *data, int len, int maxRecords)
{
    QList<ChannelInformation> out;
    if (!data || len < 4)
        return out;
    const qint32 first = qFromLittleEndian<qint32>(data);
    if (first <= 0)
        return out;
    const int count = qMin(len / first, maxRecords);
    int offset = 0;
    for (int i = 0; i < count; ++i) {
        if (len - offset < 4)
            break;
        const qint32 size = qFromLittleEndian<qint32>(data + offset);
        if (size <= 0 || size > len - offset)
            break;
        const FixedRecord r(data + offset, size, kChannelInfoSize);
        ChannelInformation info;
        info.state = r.u8(36);
        info.videoLoss = r.u8(41);
        info.sdkByte9 = r.u8(46);
        info.sdkWord12 = r.u32(48);
        info.abilityWord = r.u32(52);
        info.autoConnect = r.u8(184);
        info.mainStreamOnly = r.u8(185);
        r.copy(196, info.abilityWords2, 16);
        r.copy(212, info.abilityWords3, 16);
        out.append(info);
        offset += size;
    }
    return out;
}

} // namespace zqdevrecords
