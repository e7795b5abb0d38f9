#include "zqcontrolbarmanager.h"

#include "deviceiteminfo.h"
#include "httparam.h"
#include "ptzreqanswers.h"
#include "ptzreqsender.h"
#include "zqclientmsgpopup.h"
#include "zqcloudwebproxymanager.h"
#include "zqdialogbase.h"
#include "zqhttpobj.h"
#include "zqlanguagetable.h"
#include "zqwebproxyframe.h"

namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");

} // namespace

void VideoControlBarManager::setUpWebProxy()
{
    m_pHttp = new Httparam(this);
    connect(m_pHttp, &Httparam::HttpResp, this, &VideoControlBarManager::dispatchHttpResp);
    m_ptzSender->setCloudRelay([this](DeviceIteminfo &device, const ptzreq::HttpRequest &request) {
        return sendThroughProxy(device, request.path, request.body, request.command);
    });
}

bool VideoControlBarManager::sendThroughProxy(DeviceIteminfo &device, const QString &path, const QJsonObject &body,
                                              int command)
{
    zqcloudwebproxymanager *proxy = zqcloudwebproxymanager::getInstance();
    if (!proxy->CanUse(zqcloudwebproxymanager::UsePtz)) {
        if (m_pPtzDialog->isVisible())
            m_pPtzDialog->hide();
        zqclientmsgpopup::getInstance()->showMessage(getLangText(ptzreq::TextProxyBusy));
        return false;
    }
    proxy->SetUseType(zqcloudwebproxymanager::UsePtz);
    if (!proxy->UpdateDevInfo(device.m_did))
        return false;
    const int port = proxy->GetProxyPort();
    const QSharedPointer<zqhttpobj> engine = zqhttpobj::getInstance().toStrongRef();
    if (port <= 0 || !engine)
        return false;
    // The proxy takes only requests with its session token; the engine sends it as the owner's login header to
    // the owner's own place, the proxy this client started, and nowhere else.
    engine->setHostInfo(m_pHttp, kLoopback, QString::number(port));
    engine->setLoginHeaders(m_pHttp, QString::fromLatin1(proxy->requestTokenValue()), QString());
    const QString url = QStringLiteral("http://%1:%2%3").arg(kLoopback).arg(port).arg(path);
    return m_pHttp->sendRequest(url, body, &m_proxyRecord, command, true);
}

void VideoControlBarManager::dispatchHttpResp(QString url, int res, void *dev, int index, QJsonObject obj)
{
    Q_UNUSED(url)
    Q_UNUSED(dev)
    recHttpResp(index, obj, res);
}

void VideoControlBarManager::cancelProxiedPtz()
{
    // Answers of a hidden dialog would only disturb the next one.
    if (m_pHttp)
        m_pHttp->cancelRequest();
    zqcloudwebproxymanager *proxy = zqcloudwebproxymanager::getInstance();
    proxy->SendMsgToServer(zqwebproxy::kCancelAllPtzApi, QJsonObject());
    proxy->ResetUseType(zqcloudwebproxymanager::UsePtz);
}
