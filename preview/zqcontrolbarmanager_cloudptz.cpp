#include "zqcontrolbarmanager.h"

#include "cloudptzrequests.h"
#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqcloudmanage.h"
#include "zqcloudptzwidget.h"
#include "zqconsumptzwidget.h"

#include <QDebug>

#include <functional>

namespace {

// The channel name a relayed request names, or empty when the channel cannot take one.
QString cloudChannelName(const DeviceIteminfo *device, const zqchanneldata *channel)
{
    if (!device || !channel || device->m_did.isEmpty())
        return QString();
    return device->getDefaultChnName(int(channel->m_channelNo));
}

bool relay(VideoControlBarManager *manager, DeviceIteminfo *device, zqchanneldata *channel,
           const std::function<cloudptzreq::Request(const QString &)> &build)
{
    const QString name = cloudChannelName(device, channel);
    if (name.isEmpty())
        return false;
    const cloudptzreq::Request request = build(name);
    if (!request.isValid())
        return false;
    zqcloudmanage *cloud = zqcloudmanage::getInstance();
    QObject::connect(cloud, &zqcloudmanage::sendcloudinfosig, manager, &VideoControlBarManager::RecvPtzCloudInfo,
                     Qt::UniqueConnection);
    return cloud->SendDevNormalReq(request.path, request.body, device->m_did, 0,
                                   &VideoControlBarManager::onCloudPtzReply, manager)
        >= 0;
}

// The selected channel with the PTZ right (the refusal is shown) and its device.
bool selectedCloudTarget(const VideoControlBarManager *manager, zqchanneldata *&channel, DeviceIteminfo *&device)
{
    channel = manager->ptzChannel();
    device = channel ? channel->getDevItem() : nullptr;
    return device != nullptr;
}

} // namespace

void VideoControlBarManager::attachCloudPtzPages(zqconsumptzwidget *consumer, zqcloudptzwidget *cloud)
{
    const auto unique = Qt::UniqueConnection;
    if (cloud) {
        m_cloudPtzPage = cloud;
        connect(cloud, &zqcloudptzwidget::ptzFocusCtrl, this, &VideoControlBarManager::ptzCloudFocusRes, unique);
        connect(cloud, &zqcloudptzwidget::sendcloudptzctrl, this,
                qOverload<NewDirectionFlags, bool, int>(&VideoControlBarManager::ptzConsumeNormalRes), unique);
        connect(cloud, &zqcloudptzwidget::ptzPresetCtrlReq, this, &VideoControlBarManager::ptzCloudPresetRes, unique);
    }
    if (consumer) {
        connect(consumer, &zqconsumptzwidget::sendconsumptzctrl, this,
                qOverload<NewDirectionFlags, bool, int>(&VideoControlBarManager::ptzConsumeNormalRes), unique);
        connect(consumer, &zqconsumptzwidget::sendptzkeepwatch, this, &VideoControlBarManager::ptzConsumeKeepWatch,
                unique);
    }
    connect(zqcloudmanage::getInstance(), &zqcloudmanage::sendcloudinfosig, this,
            &VideoControlBarManager::RecvPtzCloudInfo, unique);
}

bool VideoControlBarManager::queryCloudPtz(DeviceIteminfo *device, zqchanneldata *channel, int kind)
{
    return relay(this, device, channel,
                 [kind](const QString &name) { return cloudptzreq::queryRequest(name, kind); });
}

void VideoControlBarManager::onCloudPtzReply(QObject *receiver, const QJsonObject &head, const QJsonDocument &body,
                                             const QString &code, const QJsonObject &request, const QString &did)
{
    if (auto *manager = qobject_cast<VideoControlBarManager *>(receiver))
        manager->RecvPtzCloudInfo(head, body, code, request, did);
}

bool VideoControlBarManager::ptzCloudFocusRes(int type, bool flag)
{
    zqchanneldata *channel = nullptr;
    DeviceIteminfo *device = nullptr;
    return selectedCloudTarget(this, channel, device)
        && relay(this, device, channel,
                 [type, flag](const QString &name) { return cloudptzreq::lensRequest(name, type, flag); });
}

bool VideoControlBarManager::ptzCloudPresetRes(int Row, int Type, int speed, QString name)
{
    zqchanneldata *channel = nullptr;
    DeviceIteminfo *device = nullptr;
    return selectedCloudTarget(this, channel, device)
        && relay(this, device, channel, [&](const QString &channelName) {
               return cloudptzreq::presetRequest(channelName, Row, Type, speed, name);
           });
}

bool VideoControlBarManager::ptzConsumeNormalRes(NewDirectionFlags Type, bool flag, int speed)
{
    zqchanneldata *channel = nullptr;
    DeviceIteminfo *device = nullptr;
    return selectedCloudTarget(this, channel, device)
        && relay(this, device, channel, [&](const QString &name) {
               return cloudptzreq::turnRequest(name, int(Type), flag, speed);
           });
}

bool VideoControlBarManager::ptzConsumeNormalRes(NewDirectionFlags Type, bool flag)
{
    return ptzConsumeNormalRes(Type, flag, -1);
}

bool VideoControlBarManager::ptzConsumeKeepWatch(NewKeepWatchFlags type, int pos)
{
    zqchanneldata *channel = nullptr;
    DeviceIteminfo *device = nullptr;
    return selectedCloudTarget(this, channel, device)
        && relay(this, device, channel, [&](const QString &name) {
               return cloudptzreq::keepWatchRequest(name, int(type), pos);
           });
}

void VideoControlBarManager::RecvPtzCloudInfo(QJsonObject headobj, QJsonDocument bodydoc, QString code,
                                              QJsonObject requestObj, QString did)
{
    Q_UNUSED(code)
    // The answer is to the call that was sent, whatever url it names itself.
    const QString asked = requestObj.value(QStringLiteral("url")).toString();
    if (!asked.isEmpty()) {
        QJsonObject body = bodydoc.object();
        body.insert(QStringLiteral("url"), asked);
        bodydoc = QJsonDocument(body);
    }
    // Every message of the cloud session comes here: only relayed PTZ answers go on.
    if (headobj.value(QStringLiteral("msg")).toString() != zqcloudmanage::kDevNormalPath
        || !bodydoc.object().value(QStringLiteral("url")).toString().contains(QLatin1String("/Preview/PtzControl")))
        return;
    const QString msgId = requestObj.value(QStringLiteral("msg_id")).toString();
    if (!msgId.isEmpty() && msgId == m_lastCloudPtzMsgId)
        return;
    // Before the rights check, so that a broadcast meant for another wall raises no refusal here.
    if (did.isEmpty())
        return;
    zqchanneldata *channel = nullptr;
    DeviceIteminfo *device = nullptr;
    if (!selectedCloudTarget(this, channel, device) || did != device->m_did)
        return;
    const QString name = cloudChannelName(device, channel);
    // A query answered for another channel of the device, after the selection moved on.
    const QJsonValue askedChannel =
        requestObj.value(QStringLiteral("body")).toObject().value(QStringLiteral("data")).toObject().value(
            QStringLiteral("channel"));
    if (!askedChannel.isUndefined() && askedChannel.toString() != name)
        return;
    const cloudptzreq::Answer answer = cloudptzreq::parseAnswer(headobj, bodydoc, name);
    if (answer.kind == cloudptzreq::Answer::None || !m_cloudPtzPage)
        return;
    if (!msgId.isEmpty())
        m_lastCloudPtzMsgId = msgId;
    if (answer.kind == cloudptzreq::Answer::Range) {
        m_cloudPtzPage->applyPtzRange(answer.entry, channel);
        queryCloudPtz(device, channel, cloudptzreq::QuerySettings);
        showPtzPage(CloudPage, m_cloudPtzPage->panelHeight());
    } else {
        m_cloudPtzPage->applyPtzSettings(answer.entry);
    }
}
