#include "zqdevparamwrap.h"

#include "zqdevparamwrap_records.h"
#include "zqtracesink.h"

#include <QDebug>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int kCustomerFlag1 = 1;
constexpr int kHddAlarmType = 3;

} // namespace

void zqdevparamwrap::inputStrcut(int type, const char *record, int len)
{
    if (!record || len < 0)
        len = 0;
    switch (type) {
    case kMsgLoginLock:
        emit updateLoginForbidIP(zqdevrecords::loginLock(record, len));
        break;
    case kMsgChannelReport:
        applyChannelReport(record, len);
        break;
    case kMsgFtpUpgrade: {
        const QJsonObject status = zqdevrecords::ftpUpgrade(record, len);
        qDebug() << "zqdevparamwrap::inputStrcut" << "ftp upgrade UpgradeProcess:"
                 << status.value(QLatin1String("UpgradeProcess")).toInt()
                 << "UpgradeStatus:" << status.value(QLatin1String("UpgradeStatus")).toInt();
        emit updateUpgradeStatus(status);
        break;
    }
    case kMsgHddStatus: {
        const QJsonObject status = zqdevrecords::hddStatus(record, len);
        emit updateHddStatus(status);
        emit updateHddAlarm(kHddAlarmType, status.value(QLatin1String("HddStatus")).toInt(),
                            QDateTime::currentDateTime());
        break;
    }
    case kMsgPtzLens:
        emit updatePTZIpcStat(zqdevrecords::ptzLens(record, len));
        break;
    case kMsgDeviceName: {
        const QString name = zqdevrecords::deviceName(record, len);
        if (!name.isEmpty())
            emit DeviceNameChanged(name);
        break;
    }
    case kMsgGroupParam:
        emit GroupParamChanged(zqdevrecords::groupParam(record, len));
        break;
    case kMsgLightStatus:
        emit updateFloodLight(zqdevrecords::lightStatus(record, len));
        break;
    case kMsgChannelAlarm:
        applyChannelAlarm(record, len);
        break;
    case kMsgChannelInfo:
        applyChannelInformation(record, len);
        break;
    case kMsgVersionInfo: {
        QJsonObject info = zqdevrecords::versionInfo(record, len);
        emit httpUgradeInfo(info, false);
        break;
    }
    default:
        break;
    }
}

void zqdevparamwrap::applyChannelReport(const char *record, int len)
{
    const bool extended = replyInt("GetAlarmChns") != 0;
    const zqdevrecords::ChannelReport report = zqdevrecords::channelReport(record, len, extended);
    const int ch = report.channel;
    if (extended) {
        if (!inList(ch))
            return;
    } else if (quint32(ch) > quint32(replyInt("ChannelNum")) || !inList(ch)) {
        return;
    }
    ChannelAbility *c = m_chnInfo.at(ch);
    c->state = qint8(report.state);
    if (report.hasRecordState)
        c->recordState = report.recordState;
    c->sdkWord12 = report.sdkWord12;
    c->abilityWord = report.abilityWord;
    c->sdkByte9 = report.sdkByte9;
    if (report.hasExtended) {
        c->mainStreamOnly = report.mainStreamOnly;
        std::copy(std::begin(report.abilityWords2), std::end(report.abilityWords2), c->abilityWords2);
        std::copy(std::begin(report.abilityWords3), std::end(report.abilityWords3), c->abilityWords3);
    }
    qDebug() << Q_FUNC_INFO << "inputStrcut" << (extended ? "000ch:" : "111ch:") << ch << "status:" << int(c->state);
    if (zqTraceSink::enabled()) {
        zqTraceRecord(QString::asprintf(" ch:%d   status:%d File:%s, Line:%d\n", ch, int(c->state),
                                        qPrintable(QFileInfo(QStringLiteral(__FILE__)).fileName()), __LINE__)
                          .toUtf8());
    }
    if (c->state == ChStateOnline)
        emit queryDevStatus();
    emit updateChState(ch, 0);
}

void zqdevparamwrap::applyChannelAlarm(const char *record, int len)
{
    const zqdevrecords::ChannelAlarm alarm = zqdevrecords::channelAlarm(record, len);
    if (isIpc()) {
        if (ChannelAbility *c = chnInfo(0)) {
            c->recordState = alarm.ipcRecordEnabled ? quint8(alarm.ipcRecord) : 0;
            c->motionAlarm = alarm.ipcMotionEnabled ? quint8(alarm.motion[0]) : 0;
            c->ioAlarm = alarm.ipcInputEnabled ? quint8(alarm.input[0]) : 0;
            c->pirAlarm = alarm.ipcPirEnabled ? quint8(alarm.pir[0]) : 0;
        }
    } else {
        const int count = m_chnInfo.size();
        const bool zeroState = m_hasZeroChannel && replyInt("ChannelNum") == count;
        for (int ch = 0; ch < count; ++ch) {
            ChannelAbility *c = m_chnInfo.at(ch);
            const int g = ch / 32;
            const quint32 bit = 1u << (ch % 32);
            // Beyond the groups and recording bytes the record carries, a channel keeps what it had.
            if (ch < zqdevrecords::kAlarmRecordingChannels)
                c->recordState = alarm.recording[ch];
            if (g < zqdevrecords::kAlarmGroups) {
                c->motionAlarm = (alarm.motion[g] & bit) ? 1 : 0;
                c->ioAlarm = (alarm.input[g] & bit) ? 1 : 0;
                c->pirAlarm = (alarm.pir[g] & bit) ? 1 : 0;
                c->alarm8 = (alarm.alarm8[g] & bit) ? 1 : 0;
            }
            c->alarm7 = alarm.deviceAlarm;
            if (zeroState && ch == count - 1)
                c->state = qint8(alarm.zeroChannelState);
            if (ch < 32) {
                const quint8 lost = (alarm.videoLoss & bit) ? 1 : 0;
                if (lost != c->videoLoss) {
                    c->videoLoss = lost;
                    if (m_inited)
                        emit videoLossReq(lost == 1, ch);
                }
            }
        }
    }
    m_inited = false;
    emit updateChState(-1, 1);
    emit hddAlaramSig(-1, false);
}

void zqdevparamwrap::applyChannelInformation(const char *record, int len)
{
    const QList<zqdevrecords::ChannelInformation> infos =
        zqdevrecords::channelInformation(record, len, m_chnInfo.size());
    if (infos.isEmpty())
        return;
    const bool oldFirmwareOnline = customerFlag(kCustomerFlag1)
                                   && (m_DevVersion.contains(QLatin1String("-2015"))
                                       || m_DevVersion.contains(QLatin1String("-2016")));
    for (int i = 0; i < infos.size(); ++i) {
        const zqdevrecords::ChannelInformation &info = infos.at(i);
        ChannelAbility *c = m_chnInfo.at(i);
        c->state = qint8(info.state);
        if (oldFirmwareOnline && c->state == ChStateNotAuthorised)
            c->state = ChStateOnline;
        c->videoLoss = info.videoLoss;
        c->sdkByte9 = info.sdkByte9;
        c->sdkWord12 = info.sdkWord12;
        c->abilityWord = info.abilityWord;
        c->autoConnect = info.autoConnect;
        c->mainStreamOnly = info.mainStreamOnly;
        std::copy(std::begin(info.abilityWords2), std::end(info.abilityWords2), c->abilityWords2);
        std::copy(std::begin(info.abilityWords3), std::end(info.abilityWords3), c->abilityWords3);
    }
    qDebug() << "zqdevparamwrap::inputStrcut" << "ch stats sig send";
    emit updateChState(-1, 0);
}
