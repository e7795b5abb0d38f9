#pragma once

#include "zqcloudmanage.h"

#include <QByteArray>
#include <QString>

class DeviceIteminfo;
class QWidget;
struct sdkwrapper_async_param_request;

// Sends the live page's device-output requests by the road the device takes: relayed through the cloud
// session, through the device adapter's JSON set, or over the device's JSON API. Outputs that act on the
// world (door, privacy cover, mobile device) are sent only for a user with the device control right. GUI
// thread only.
namespace deviceOutputs {

enum class Outcome {
    Sent,
    NotSent,   // no road: a device without the needed requester, or a control without a form on its road
    Denied,    // the user lacks the device control right
    Cancelled  // the user did not confirm
};

// Where the relayed answers go: the page's relay callback and the page.
struct relayTarget
{
    zqcloudmanage::DevNormalCallback callback = nullptr;
    QObject *receiver = nullptr;
};

// A cloud device with a cloud device id.
bool onCloudRoad(const DeviceIteminfo *dev);

// Baby mode; nothing on the media road.
Outcome sendBabyMode(DeviceIteminfo *dev, int channelNo, bool enable, const relayTarget &relay);
// The baby-mode status query; askedChannel gets the channel name an HTTP answer must name.
Outcome queryBabyMode(DeviceIteminfo *dev, int channelNo, const relayTarget &relay, QString *askedChannel);
// Privacy (3), mirrors (4, 5) and lullaby (6) from the strip: relayed for a cloud device, privacy alone over
// HTTP otherwise. forceCloud relays without testing the device kind.
Outcome sendStripMode(DeviceIteminfo *dev, int channelNo, int mode, bool on, const relayTarget &relay,
                      bool forceCloud = false);
// Asks before a door is opened; true when the user agreed.
bool confirmDoorUnlock(QWidget *parent);
// The door: "Closed" when locking, "Unlock" (after confirmation) when opening.
Outcome sendDoor(QWidget *parent, DeviceIteminfo *dev, int channelNo, bool lock, const relayTarget &relay);
// The mobile-device switch to value ("0" or "1"). The adapter keys its call by request, which the caller keeps
// with json until the answer came; over HTTP no result reaches the page.
Outcome sendMobileDev(DeviceIteminfo *dev, const QString &value, sdkwrapper_async_param_request &request,
                      QByteArray &json);

constexpr int kNoRightText = 1972;
constexpr int kUnlockQuestionText = 9701;
constexpr int kUnlockTitleText = 3978;

} // namespace deviceOutputs
