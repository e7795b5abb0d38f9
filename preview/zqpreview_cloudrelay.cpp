// The live view page's side of the cloud relay: the callback of its relayed device calls and their answers.
#include "zqpreview.h"

#include "zqdevicecontrols.h"

void zqpreview::previewCloudCallback(QObject *receiver, const QJsonObject &head, const QJsonDocument &body,
                                     const QString &code, const QJsonObject &request, const QString &did)
{
    if (auto *page = qobject_cast<zqpreview *>(receiver))
        page->RecvCloudParamInfo(head, body, code, request, did);
}

void zqpreview::RecvCloudParamInfo(QJsonObject headobj, QJsonDocument bodydoc, QString code, QJsonObject requestObj,
                                   QString did)
{
    deviceControls()->RecvCloudParamInfo(headobj, bodydoc, code, requestObj, did);
}

// The light engine follows the session's messages itself; a direct call is handed to it the same way.
void zqpreview::RecvCloudInfo(QJsonObject headobj, QJsonDocument bodydoc, QString code, QJsonObject requestObj,
                              QString did)
{
    deviceControls()->RecvCloudInfo(headobj, bodydoc, code, requestObj, did);
}

void zqpreview::querySirenStatus() { deviceControls()->querySirenStatus(); }
