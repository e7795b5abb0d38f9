#include "zqdeviceoutputsender.h"

#include "devbase.h"
#include "deviceiteminfo.h"
#include "httpobj.h"
#include "sdkwrapper.h"
#include "widget_confirmbox.h"
#include "zqdeviceoutputrequests.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"

#include <QDebug>
#include <QJsonDocument>
#include <QPointer>
#include <cstring>

namespace deviceOutputs {

namespace {

bool onMediaRoad(const DeviceIteminfo *dev) { return dev->m_protocol == DeviceIteminfo::ProtocolMedia; }

Outcome relay(DeviceIteminfo *dev, const QString &path, const QJsonObject &body, const relayTarget &target)
{
    if (path.isEmpty())
        return Outcome::NotSent;
    const int call = zqcloudmanage::getInstance()->SendDevNormalReq(path, body, dev->m_did, 0, target.callback,
                                                                    target.receiver);
    return call < 0 ? Outcome::NotSent : Outcome::Sent;
}

Outcome overHttp(DeviceIteminfo *dev, const char *path, const QJsonObject &body, int command)
{
    if (!dev->m_httpObj)
        return Outcome::NotSent;
    return dev->m_httpObj->sendJsonRequest(QLatin1String(path), body, command, kTimeoutSeconds, true)
               ? Outcome::Sent
               : Outcome::NotSent;
}

Outcome denied(const char *what, const DeviceIteminfo *dev)
{
    qInfo() << "deviceOutputs" << what << "refused for device" << dev->m_id << ": no device control right";
    return Outcome::Denied;
}

} // namespace

bool onCloudRoad(const DeviceIteminfo *dev) { return dev && dev->isCloudDevice() && !dev->m_did.isEmpty(); }

Outcome sendBabyMode(DeviceIteminfo *dev, int channelNo, bool enable, const relayTarget &target)
{
    if (!dev)
        return Outcome::NotSent;
    const QString name = dev->getDefaultChnName(channelNo);
    if (onCloudRoad(dev))
        return relay(dev, QLatin1String(kCloudBabyModeSetPath), babyModeCloudSetBody(name, enable), target);
    if (onMediaRoad(dev) || name.isEmpty())
        return Outcome::NotSent;
    QJsonObject body = babyModeHttpSetBody(enable);
    QJsonObject data = body.value(QStringLiteral("data")).toObject();
    data.insert(QStringLiteral("channel"), name);
    body.insert(QStringLiteral("data"), data);
    return overHttp(dev, kBabyModeSetPath, body, BabyModeSet);
}

Outcome queryBabyMode(DeviceIteminfo *dev, int channelNo, const relayTarget &target, QString *askedChannel)
{
    if (!dev)
        return Outcome::NotSent;
    const QString name = dev->getDefaultChnName(channelNo);
    if (dev->isCloudDevice()) {
        if (dev->m_did.isEmpty())
            return Outcome::NotSent;
        return relay(dev, QLatin1String(kCloudBabyModeGetPath), babyModeCloudGetBody(name), target);
    }
    if (askedChannel)
        *askedChannel = name;
    return overHttp(dev, kBabyModeGetPath, babyModeHttpGetBody(name), BabyModeGet);
}

Outcome sendStripMode(DeviceIteminfo *dev, int channelNo, int mode, bool on, const relayTarget &target,
                      bool forceCloud)
{
    if (!dev)
        return Outcome::NotSent;
    // The cover hides what the camera sees: only a user allowed to control devices lifts or sets it.
    if (mode == ModePrivacy && !mayControlDevice())
        return denied("privacy", dev);
    if (forceCloud || dev->isCloudDevice()) {
        const relayRequest request = cloudModeRequest(mode, channelNo, on);
        return relay(dev, request.path, request.body, target);
    }
    if (mode != ModePrivacy)
        return Outcome::NotSent;
    return overHttp(dev, kControlBtnSetPath, privacyHttpBody(channelNo, on), ControlBtnSet);
}

bool confirmDoorUnlock(QWidget *parent)
{
    auto *box = new Widget_ConfirmBox(getLangText(kUnlockQuestionText));
    zqdialogbase dialog(box, getLangText(kUnlockTitleText), parent);
    dialog.activateWindow();
    dialog.raise();
    return dialog.exec() == 0;
}

Outcome sendDoor(QWidget *parent, DeviceIteminfo *dev, int channelNo, bool lock, const relayTarget &target)
{
    if (!dev)
        return Outcome::NotSent;
    if (!mayControlDevice())
        return denied("door", dev);
    const bool cloud = onCloudRoad(dev);
    if (!cloud && !dev->m_httpObj)
        return Outcome::NotSent;
    // Opening a door lets people in: it is asked for once more.
    const QPointer<DeviceIteminfo> guard(dev);
    if (!lock && !confirmDoorUnlock(parent))
        return Outcome::Cancelled;
    // The device, or its connection, may have gone while the question was open.
    if (!guard || (!cloud && !dev->m_httpObj))
        return Outcome::NotSent;
    const QJsonObject body = doorBody(channelNo, lock);
    if (cloud)
        return relay(dev, QLatin1String(kCloudDoorSetPath), body, target);
    return overHttp(dev, kDoorSetPath, body, DoorSet);
}

Outcome sendMobileDev(DeviceIteminfo *dev, const QString &value, sdkwrapper_async_param_request &request,
                      QByteArray &json)
{
    if (!dev)
        return Outcome::NotSent;
    if (!mayControlDevice())
        return denied("mobile device", dev);
    const QJsonObject body = mobileDevBody(value);
    if (onMediaRoad(dev)) {
        if (!dev->m_conn)
            return Outcome::NotSent;
        json = QJsonDocument(body).toJson(QJsonDocument::Compact);
        std::memset(&request, 0, sizeof request);
        request.data = json.constData();
        request.length = int(json.size());
        request.answerCallback = &DeviceIteminfo::mobileDevAnswer;
        request.user = dev->mobileDevTicket();
        return dev->m_conn->startSetParamJson(&request) ? Outcome::Sent : Outcome::NotSent;
    }
    return overHttp(dev, kMobileDevSetPath, body, MobileDevSet);
}

} // namespace deviceOutputs
