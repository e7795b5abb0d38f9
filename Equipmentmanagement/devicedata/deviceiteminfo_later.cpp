#include "deviceiteminfo.h"

// The steps below belong to the device's pushed messages, channel names, firmware and SDK-client requests.
// Until those exist they leave the device as it is.

QString DeviceIteminfo::getHddStatusText(int status) const
{
    Q_UNUSED(status)
    return QString();
}

void DeviceIteminfo::addHddAlarm(QJsonObject status) { Q_UNUSED(status) }

void DeviceIteminfo::updateGroupParamReq(QJsonObject param) { Q_UNUSED(param) }

void DeviceIteminfo::requestGroupConfigs() {}

void DeviceIteminfo::parseChannelNames(const QByteArray &answer) { Q_UNUSED(answer) }

void DeviceIteminfo::compareVersion() {}

void DeviceIteminfo::getCustomerName() {}

void DeviceIteminfo::queryOnvifAbilitySetting() {}

void DeviceIteminfo::refreshAfterLogin(const QList<zqchanneldata *> &channels) { Q_UNUSED(channels) }
