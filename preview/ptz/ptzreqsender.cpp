#include "ptzreqsender.h"

#include "devbase.h"
#include "deviceiteminfo.h"
#include "httpobj.h"
#include "ptzreqanswers.h"
#include "ptzreqtypes.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqdevthread.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>

#include <cstring>

using namespace ptzreq;

PtzReqSender::PtzReqSender(QObject *parent)
    : QObject(parent), m_hikPresets(kHikRecordCount)
{
    std::memset(m_hikPresets.data(), 0, sizeof(HikPresetRecord) * size_t(kHikRecordCount));
}

PtzReqSender::~PtzReqSender() = default;

Road PtzReqSender::roadOf(const DeviceIteminfo &device)
{
    return roadFor(device.m_protocol, device.isCloudDevice());
}

QString PtzReqSender::channelName(const zqchanneldata &channel)
{
    const DeviceIteminfo *device = channel.getDevItem();
    return device ? device->getDefaultChnName(int(channel.m_channelNo)) : QString();
}

bool PtzReqSender::shortDwell()
{
    return zqClientConfig::customerFlagSet(kCustomerShortDwell);
}

bool PtzReqSender::sendPtzHttp(DeviceIteminfo &device, const HttpRequest &request)
{
    if (!request.isValid())
        return false;
    if (device.isCloudDevice())
        return m_cloudRelay && m_cloudRelay(device, request);
    if (!device.m_httpObj)
        return false;
    return device.m_httpObj->sendJsonRequest(request.path, request.body, request.command, kTimeoutSeconds, true);
}

void PtzReqSender::setWorkThread(zqdevthread *thread) { m_workThread = thread; }

void PtzReqSender::callAdapter(DeviceIteminfo &device, const QByteArray &text, std::function<void(int)> done)
{
    // The adapter outlives a logout that comes while the call is under way.
    const QSharedPointer<devBase> adapter = device.m_conn;
    zqdevthread *thread = m_workThread && m_workThread->isThreadRunning() ? m_workThread.data() : nullptr;
    if (!thread) {
        done(adapter->ptzControl(text.constData()));
        return;
    }
    const QPointer<PtzReqSender> self(this);
    thread->postWork(
        [adapter, text, self, done] {
            const int result = adapter->ptzControl(text.constData());
            QMetaObject::invokeMethod(qApp, [self, done, result] {
                if (self)
                    done(result);
            }, Qt::QueuedConnection);
            return result == kAdapterOk;
        },
        QSharedPointer<tnconRef>::create());
}

bool PtzReqSender::sendForChannel(zqchanneldata *channel, const HttpRequest &request)
{
    DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    return device && sendPtzHttp(*device, request);
}

bool PtzReqSender::ptzNormalRes(zqchanneldata *channel, int type, bool start, int speed, const QString &cmd, int page,
                                const LensValues &lens)
{
    DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    if (!device)
        return false;
    if (roadOf(*device) == Road::DeviceApi)
        return sendPtzHttp(*device, normalRequest(channelName(*channel), cmd, start, speed, page, lens));
    if (!device->m_conn)
        return false;
    const QPointer<zqchanneldata> node(channel);
    callAdapter(*device, normalAdapterText(int(channel->m_channelNo), type, start, speed), [this, node, start](int result) {
        adapterAnswered(node, result, start);
    });
    return true;
}

bool PtzReqSender::ptzNormalResVer2(zqchanneldata *channel, const PtzParamVer2 &param)
{
    DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    if (!device)
        return false;
    const HttpRequest request = ver2Request(channelName(*channel), param);
    qInfo().noquote() << "PtzReqSender::ptzNormalResVer2 obj:"
                      << QJsonDocument(request.body).toJson(QJsonDocument::Compact);
    return sendPtzHttp(*device, request);
}

bool PtzReqSender::ptzPresetRes(zqchanneldata *channel, int row, int type, int time, int speed, int token,
                                const QString &name)
{
    DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    if (!device)
        return false;
    PtzPresetBook &book = channel->m_presetBook;
    const PresetVerdict verdict = presetVerdict(type, row, device->isIpc(), book);
    if (verdict == PresetVerdict::Refuse)
        emit message(TextPresetLimit, false);
    if (verdict != PresetVerdict::Send)
        return false;
    if (roadOf(*device) == Road::DeviceApi) {
        const bool sent = sendPtzHttp(*device, presetRequest(channelName(*channel), row, type,
                                                             dwellTime(time, shortDwell()), speed));
        if (sent)
            emit operationDone(channel);
        return sent;
    }
    if (!device->m_conn)
        return false;
    const int dwell = adapterPresetDwell(type, time, shortDwell());
    const QPointer<zqchanneldata> node(channel);
    callAdapter(*device, presetAdapterText(int(channel->m_channelNo), row, type, token, name, dwell),
                [this, node, row, type, dwell](int result) {
                    if (!node)
                        return;
                    emit operationDone(node);
                    // The bookkeeping follows what the device did, not what was asked.
                    if (result == kAdapterRefused) {
                        emit message(TextNoRight, false);
                    } else if (result != kAdapterOk) {
                        emit message(TextRequestFailed, false);
                    } else if (type == OpPresetSet) {
                        PtzPresetBook &book = node->m_presetBook;
                        const PresetMark mark = bookPresetSet(book, row + 1, dwell);
                        if (mark.timesChanged)
                            emit presetTimesChanged(book.times);
                        emit presetMarked(row, true);
                    } else if (type == OpPresetClear) {
                        bookPresetClear(node->m_presetBook, row + 1);
                        emit presetMarked(row, false);
                    }
                });
    return true;
}

bool PtzReqSender::ptzPresetResVer2(zqchanneldata *channel, int row, int type, int time, int speed,
                                    const QString &name)
{
    return channel && sendForChannel(channel, presetVer2Request(channelName(*channel), row, type,
                                                                dwellTime(time, shortDwell()), speed, name));
}

bool PtzReqSender::ptzCruiseRes(zqchanneldata *channel, int intervals, bool start, int speed)
{
    DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    if (!device)
        return false;
    if (roadOf(*device) == Road::DeviceApi)
        return sendPtzHttp(*device, cruiseRequest(channelName(*channel), start, speed));
    if (!device->m_conn)
        return false;
    const QPointer<zqchanneldata> node(channel);
    callAdapter(*device, cruiseAdapterText(int(channel->m_channelNo), start, speed, intervals, device->isIpc(),
                                           channel->m_presetBook),
                [this, node, start](int result) { adapterAnswered(node, result, start); });
    return true;
}

void PtzReqSender::adapterAnswered(zqchanneldata *channel, int result, bool start)
{
    if (result == kAdapterRefused)
        emit message(TextNoRight, false);
    else if (result == kAdapterOk && start && channel)
        emit operationDone(channel);
}

bool PtzReqSender::ptzUtcProtocol(zqchanneldata *channel, int type, const QString &utc)
{
    return channel && sendForChannel(channel, utcRequest(channelName(*channel), type, utc));
}

bool PtzReqSender::queryRange(zqchanneldata *channel)
{
    return channel && sendForChannel(channel, rangeQuery(channelName(*channel)));
}

bool PtzReqSender::queryPtzState(zqchanneldata *channel, int command)
{
    return channel && sendForChannel(channel, stateQuery(channelName(*channel), command));
}

bool PtzReqSender::queryProgress(zqchanneldata *channel)
{
    return channel && sendForChannel(channel, progressQuery(channelName(*channel)));
}

bool PtzReqSender::queryDevicePresets(DeviceIteminfo &device, int channelNo, QList<PtzPresetInfo> &list,
                                      int &maxPresets)
{
    const int kind = device.getSdkType();
    const int size = presetListBufferSize(kind);
    if (!device.m_conn || size == 0)
        return false;
    const QByteArray query = presetListQuery(channelNo);
    QByteArray buffer(size, '\0');
    int result = device.m_conn->queryParamOther(query.constData(), buffer.data(), buffer.size());
    if (result == kAdapterBufferSmall) {
        buffer = QByteArray(kRetryListBuffer, '\0');
        result = device.m_conn->queryParamOther(query.constData(), buffer.data(), buffer.size());
    }
    if (result != kAdapterOk)
        return false;
    if (kind == kSdkOnvif)
        return parseOnvifPresets(buffer, list, maxPresets);
    maxPresets = kHikRecordCount;
    return parseHikPresets(buffer, m_hikPresets, list);
}

bool PtzReqSender::changehikPresetInfo(zqchanneldata *channel, int token, const QString &name)
{
    DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    if (!device)
        return false;
    QByteArray record;
    if (!renameHikPreset(m_hikPresets, token, name, record) || !device->m_conn)
        return false;
    device->m_conn->setParamOther(hikPresetSetText(int(channel->m_channelNo)).constData(), record.data());
    return true;
}
