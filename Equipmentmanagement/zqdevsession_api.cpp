#include "devbase.h"
#include "zqdevsession.h"

#include "httpobj.h"
#include "tnnetworkserial.h"
#include "zqclientmsgpopup.h"
#include "zqdevpassword.h"
#include "zqlanguagetable.h"

#include <QPointer>

namespace {
constexpr quint8 kMessageSeconds = 6;
}  // namespace

httpObj *zqdevsession::ensureHttp(DeviceIteminfo &device)
{
    if (device.m_httpObj)
        return device.m_httpObj;
    device.m_httpObj = new httpObj(&device, &device);
    QObject::connect(device.m_httpObj, &httpObj::HttpResp, &device, &DeviceIteminfo::recHttpResp);
    QObject::connect(device.m_httpObj, &httpObj::httpRespWithParam, &device, &DeviceIteminfo::recHttpRespWithParam);
    if (!device.m_serial)
        device.m_serial = new TNNetworkSerial(&device);
    QObject::connect(&device, &DeviceIteminfo::showMessageTip, &device, [](int textId, bool success) {
        zqclientmsgpopup::getInstance()->showMessage(getLangText(textId), success, 0, 0, kMessageSeconds);
    });
    return device.m_httpObj;
}

// Every queued request travels on a client of its own, so its answer can only be its own: a page's request
// with the same command number, or a late answer of a request given up, never moves the queue.
bool zqdevsession::sendApi(DeviceIteminfo &device, const QString &path, const QJsonObject &body, int command,
                           int timeoutSeconds)
{
    httpObj *shared = ensureHttp(device);
    const quint64 ticket = device.m_serial->sendingTicket();
    if (ticket == 0)
        return shared->sendJsonRequest(path, body, command, timeoutSeconds, true);
    auto *carrier = new httpObj(device.m_serial, &device);
    const QPointer<DeviceIteminfo> owner(&device);
    QObject::connect(carrier, &httpObj::HttpResp, carrier,
                     [carrier, owner, ticket](int cmd, QJsonObject reply, int result, QByteArray raw) {
                         carrier->deleteLater();
                         if (owner)
                             owner->recQueuedHttpResp(ticket, cmd, reply, result, raw);
                     });
    // The engine gave up on the credentials: the request fails, and the device's own client says so.
    QObject::connect(carrier, &httpObj::SendLoginOutSig, carrier, [carrier, owner, ticket, command] {
        carrier->deleteLater();
        if (!owner)
            return;
        if (owner->m_httpObj)
            emit owner->m_httpObj->SendLoginOutSig();
        owner->recQueuedHttpResp(ticket, command, QJsonObject(), TNNetworkSerial::kResultSendFailed, QByteArray());
    });
    if (!carrier->sendJsonRequest(path, body, command, timeoutSeconds, true)) {
        delete carrier;
        return false;
    }
    return true;
}

void zqdevsession::sendParamSet(DeviceIteminfo &device, const QString &request, const QString &data, int message)
{
    if (device.m_conn)
        device.m_conn->sendSetMsg(request, data, message, &device);
}

bool zqdevsession::doubleAuthData(const QString &user, const QString &password, const QJsonObject &keyAnswer,
                                  QJsonObject *data)
{
    return zqDevPassword::doubleAuthorisation(user, password, keyAnswer, data);
}
