#include "zqnet.h"

#include "zqnetalarminfo.h"
#include "zqnetconnection.h"
#include "zqnetdownload.h"
#include "zqnethttpsession.h"
#include "zqnetp2p.h"
#include "zqnetpreview.h"
#include "zqnetrecordplay.h"
#include "zqnetrecordsearch.h"
#include "zqnetregistry.h"
#include "zqnetsearch.h"
#include "zqnettalk.h"
#include "zqnettunnel.h"
#include "zqnetupgrade.h"
#include "zqnetutil.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

constexpr int kRequestTimeoutMs = 15000;

std::atomic<int> g_initCount{0};

std::shared_ptr<zqnetconnection> connectionOf(ZQNET_HANDLE handle)
{
    return zqnetregistry::findAs<zqnetconnection>(handle);
}

// Registers a started session and hands out its handle.
template <class T>
ZQNET_HANDLE startSession(std::shared_ptr<T> session)
{
    const ZQNET_HANDLE handle = zqnetregistry::add(session);
    session->begin();
    return handle;
}

// Stops the session behind a caller's handle and clears the handle.
template <class T>
int stopSession(ZQNET_HANDLE *handle)
{
    if (!handle || !*handle)
        return 0;
    std::shared_ptr<T> session = zqnetregistry::takeAs<T>(*handle);
    *handle = 0;
    if (!session)
        return 0;
    session->stop();
    return 1;
}

}  // namespace

extern "C" {

int ZQNetInit(void)
{
    g_initCount.fetch_add(1);
    return 0;
}

int ZQNetRelease(void)
{
    int count = g_initCount.load();
    while (count > 0 && !g_initCount.compare_exchange_weak(count, count - 1)) {
    }
    if (count == 1) {
        // The last user leaves: nothing of the library may go on running.
        for (auto &object : zqnetregistry::takeAll())
            object->stop();
        zqnetp2p::shutdown();
    }
    return 0;
}

int ZQNetInitP2PServerInfo(const ZQNET_P2P_SERVER_INFO *info)
{
    return info ? zqnetp2p::init(*info) : -1;
}

int ZQNetRegisterP2PProcessCallback(ZQNetP2PProcessCallback callback, void *user)
{
    return zqnetp2p::registerCallback(callback, user);
}

// ---- Connections ----------------------------------------------------------------------------------------

ZQNET_HANDLE ZQNetConnectionStartV1(const ZQNET_CONNECT_REQUEST *request)
{
    if (!request || !request->address || !*request->address)
        return 0;
    if (request->port <= 0 || request->port > 65535)
        return 0;
    auto connection = std::make_shared<zqnetconnection>(*request);
    const ZQNET_HANDLE handle = zqnetregistry::add(connection);
    connection->begin();
    connection->open();
    return handle;
}

int ZQNetConnectionStop(ZQNET_HANDLE *connection)
{
    return stopSession<zqnetconnection>(connection);
}

int ZQNetResetConnection(ZQNET_HANDLE connection)
{
    auto c = connectionOf(connection);
    if (!c)
        return 0;
    c->reset();
    return 1;
}

int ZQNetGetDevInfo(ZQNET_HANDLE connection, void *buffer, int size)
{
    auto c = connectionOf(connection);
    return c && c->deviceInfo(buffer, size) ? 1 : 0;
}

int ZQNetGetHttpDevInfo(ZQNET_HANDLE connection, void *buffer, int size)
{
    auto c = connectionOf(connection);
    return c && c->httpDeviceInfo(buffer, size) ? 1 : 0;
}

int ZQNetSimpleCmd(ZQNET_HANDLE connection, const ZQNET_SIMPLE_CMD *command)
{
    auto c = connectionOf(connection);
    return c && command && c->sendSimpleCmd(*command) ? 1 : 0;
}

int ZQNetQueryTemporaryParam(ZQNET_HANDLE connection, const ZQNET_TEMP_PARAM_REQUEST *request)
{
    auto c = connectionOf(connection);
    return c && request && c->sendTemporaryParam(*request) ? 1 : 0;
}

int ZQNetAsyncStartQueryParamJson(ZQNET_HANDLE connection, const ZQNET_PARAM_JSON_REQUEST *request)
{
    auto c = connectionOf(connection);
    if (!c || !request || (!request->data && request->length > 0))
        return 0;
    const std::string data(request->data ? request->data : "", size_t(request->length > 0 ? request->length : 0));
    return c->startAsyncParam(false, request->message, data, request->flag, request, request->answerCallback,
                              request->userValue)
               ? 1
               : 0;
}

int ZQNetAsyncStartSetParamJson(ZQNET_HANDLE connection, const ZQNET_SET_PARAM_JSON_REQUEST *request)
{
    auto c = connectionOf(connection);
    if (!c || !request || (!request->data && request->length > 0))
        return 0;
    const std::string data(request->data ? request->data : "", size_t(request->length > 0 ? request->length : 0));
    return c->startAsyncParam(true, request->message, data, request->flag, request, request->answerCallback,
                              request->userValue)
               ? 1
               : 0;
}

int ZQNetAsyncStopQueryParamJson(ZQNET_HANDLE connection, const void *request)
{
    auto c = connectionOf(connection);
    if (!c || !request)
        return 0;
    c->stopAsyncParam(request);
    return 1;
}

int ZQNetQueryParamJson(ZQNET_HANDLE connection, const ZQNET_PARAM_JSON_REQUEST *request)
{
    auto c = connectionOf(connection);
    if (!c || !request || (!request->data && request->length > 0))
        return 0;
    Json::Value v;
    v["message"] = request->message;
    v["data"] = std::string(request->data ? request->data : "", size_t(request->length > 0 ? request->length : 0));
    v["flag"] = request->flag;
    const std::string json = zqnetutil::toJson(v);
    zqnp::FrameHeader h;
    std::vector<uint8_t> answer;
    if (!c->request(zqnp::CmdQueryParam, json.data(), json.size(), true, h, answer, kRequestTimeoutMs) ||
        h.status != zqnp::StatusOk)
        return 0;
    // The caller's answer callback runs on its own thread, before the call returns.
    if (request->answerCallback)
        request->answerCallback(reinterpret_cast<const char *>(answer.data()), int(answer.size()), request->userValue);
    return 1;
}

// ---- LAN search and network change ----------------------------------------------------------------------

int ZQNetSetNewDevInfoEx(const ZQNET_NEW_DEV_INFO *request)
{
    return request ? zqnetsearch::changeNetwork(*request) : 0;
}

int ZQNetSearchDev(const ZQNET_SEARCH_PARAM *param)
{
    if (!param || !param->callback)
        return 0;
    auto search = std::make_shared<zqnetsearch>(param->callback, param->context, param->oemType,
                                                param->receiveTimeoutMs);
    search->startBroadcast(zqnetregistry::add(search));
    return 1;
}

int ZQNetSearchDevPoint2Point(const ZQNET_SEARCH_P2P_PARAM *param)
{
    if (!param || !param->callback)
        return 0;
    auto search = std::make_shared<zqnetsearch>(param->callback, param->context, param->oemType,
                                                param->receiveTimeoutMs);
    const ZQNET_HANDLE handle = zqnetregistry::add(search);
    if (!search->startRange(handle, zqnetutil::fieldText(param->startIp, sizeof param->startIp),
                            zqnetutil::fieldText(param->stopIp, sizeof param->stopIp))) {
        zqnetregistry::take(handle);
        return 0;
    }
    return 1;
}

// ---- Streams ----------------------------------------------------------------------------------------------

ZQNET_HANDLE ZQNetStartPreviewV1(ZQNET_HANDLE connection, const ZQNET_PREVIEW_REQUEST *request)
{
    auto c = connectionOf(connection);
    if (!c || !request)
        return 0;
    // Without automatic connection a stream needs a device that is logged in now.
    if (!request->autoConnect && !c->attachInfo().online)
        return 0;
    return startSession(std::make_shared<zqnetpreview>(c, *request));
}

int ZQNetStopPreview(ZQNET_HANDLE connection, ZQNET_HANDLE *stream)
{
    (void)connection;
    return stopSession<zqnetpreview>(stream);
}

ZQNET_HANDLE ZQNetStartRecordPlayV2(ZQNET_HANDLE connection, const ZQNET_RECORD_PLAY_REQUEST *request)
{
    auto c = connectionOf(connection);
    if (!c || !request || !c->attachInfo().online)
        return 0;
    return startSession(std::make_shared<zqnetrecordplay>(c, *request));
}

int ZQNetStopRecordPlay(ZQNET_HANDLE *stream)
{
    return stopSession<zqnetrecordplay>(stream);
}

int ZQNetReqRecordData(ZQNET_HANDLE stream, int, int, int)
{
    auto s = zqnetregistry::findAs<zqnetrecordplay>(stream);
    if (!s)
        return 0;
    s->requestData();
    return 1;
}

ZQNET_HANDLE ZQNetAsyncQueryRecordFileByDayV1(ZQNET_HANDLE connection, const ZQNET_QUERY_DAY_REQUEST *request)
{
    auto c = connectionOf(connection);
    if (!c || !request || !c->attachInfo().online)
        return 0;
    if (request->recordFormat < 3 || request->recordFormat > 5)
        return 0;
    return startSession(std::make_shared<zqnetrecordsearch>(c, *request));
}

ZQNET_HANDLE ZQNetAsyncQueryRecordFileByMonthV1(ZQNET_HANDLE connection, const ZQNET_QUERY_MONTH_REQUEST *request)
{
    auto c = connectionOf(connection);
    if (!c || !request || !c->attachInfo().online)
        return 0;
    return startSession(std::make_shared<zqnetrecordsearch>(c, *request));
}

int ZQNetAsyncQueryRecordFileStopV1(ZQNET_HANDLE connection, ZQNET_HANDLE query)
{
    (void)connection;
    ZQNET_HANDLE h = query;
    return stopSession<zqnetrecordsearch>(&h);
}

ZQNET_HANDLE ZQNetStartDownloadByFile(ZQNET_HANDLE connection, const ZQNET_DOWNLOAD_FILE_REQUEST *request)
{
    auto c = connectionOf(connection);
    if (!c || !request || !request->record || request->unionFlag < 1 || request->unionFlag > 3 ||
        !c->attachInfo().online)
        return 0;
    return startSession(std::make_shared<zqnetdownload>(c, *request));
}

ZQNET_HANDLE ZQNetStartDownloadByTime(ZQNET_HANDLE connection, const ZQNET_DOWNLOAD_TIME_REQUEST *request)
{
    auto c = connectionOf(connection);
    if (!c || !request || !c->attachInfo().online)
        return 0;
    return startSession(std::make_shared<zqnetdownload>(c, *request));
}

int ZQNetPauseDownloadFile(ZQNET_HANDLE *download)
{
    auto d = download ? zqnetregistry::findAs<zqnetdownload>(*download) : nullptr;
    if (!d)
        return 0;
    d->pause(true);
    return 1;
}

int ZQNetResumeDownloadFile(ZQNET_HANDLE *download)
{
    auto d = download ? zqnetregistry::findAs<zqnetdownload>(*download) : nullptr;
    if (!d)
        return 0;
    d->pause(false);
    return 1;
}

int ZQNetStopDownloadFile(ZQNET_HANDLE *download)
{
    return stopSession<zqnetdownload>(download);
}

ZQNET_HANDLE ZQNetStartDualtalk(ZQNET_HANDLE connection, const ZQNET_TALK_REQUEST *request)
{
    auto c = connectionOf(connection);
    if (!c || !request || !c->attachInfo().online)
        return 0;
    return startSession(std::make_shared<zqnettalk>(c, *request));
}

int ZQNetSendDualtalkData(ZQNET_HANDLE talk, const void *data, unsigned int length)
{
    auto t = zqnetregistry::findAs<zqnettalk>(talk);
    return t && t->sendAudio(data, length) ? 1 : 0;
}

int ZQNetStopDualtalk(ZQNET_HANDLE *talk)
{
    return stopSession<zqnettalk>(talk);
}

ZQNET_HANDLE ZQNetStartRemoteUpgradeEx(ZQNET_HANDLE connection, const ZQNET_UPGRADE_REQUEST *request)
{
    auto c = connectionOf(connection);
    if (!c || !request || !request->fileName || !c->attachInfo().online)
        return 0;
    return startSession(std::make_shared<zqnetupgrade>(c, *request));
}

int ZQNetStopRemoteUpgrade(ZQNET_HANDLE *upgrade)
{
    return stopSession<zqnetupgrade>(upgrade);
}

// ---- P2P tunnel and HTTP client ---------------------------------------------------------------------------

ZQNET_HANDLE ZQNetStartP2PTunnel(const ZQNET_P2P_TUNNEL_REQUEST *request)
{
    if (!request)
        return 0;
    auto tunnel = std::make_shared<zqnettunnel>(*request);
    const ZQNET_HANDLE handle = zqnetregistry::add(tunnel);
    if (!tunnel->begin()) {
        zqnetregistry::take(handle);
        tunnel->stop();
        return 0;
    }
    return handle;
}

int ZQNetStopP2PTunnel(ZQNET_HANDLE *tunnel)
{
    return stopSession<zqnettunnel>(tunnel);
}

ZQNET_HANDLE ZQNetStartHttpClient(const ZQNET_HTTP_CLIENT_REQUEST *request)
{
    if (!request || !request->url)
        return 0;
    auto session = std::make_shared<zqnethttpsession>(*request);
    const ZQNET_HANDLE handle = zqnetregistry::add(session);
    if (!session->begin()) {
        zqnetregistry::take(handle);
        return 0;
    }
    return handle;
}

int ZQNetStopHttpClient(ZQNET_HANDLE *client)
{
    return stopSession<zqnethttpsession>(client);
}

// ---- AI reports and parameter channel ---------------------------------------------------------------------

ZQNET_HANDLE ZQNetStartAlarmRequestInfo(ZQNET_HANDLE connection, const ZQNET_ALARM_INFO_REQUEST *request)
{
    auto c = connectionOf(connection);
    if (!c || !request || !c->attachInfo().online)
        return 0;
    return startSession(std::make_shared<zqnetalarminfo>(c, zqnetalarminfo::Reports, *request));
}

int ZQNetStopAlarmRequestInfo(ZQNET_HANDLE *report)
{
    return stopSession<zqnetalarminfo>(report);
}

ZQNET_HANDLE ZQNetStartAlarmParamInfo(ZQNET_HANDLE connection, const ZQNET_ALARM_INFO_REQUEST *request)
{
    auto c = connectionOf(connection);
    if (!c || !request || !c->attachInfo().online)
        return 0;
    return startSession(std::make_shared<zqnetalarminfo>(c, zqnetalarminfo::Parameters, *request));
}

int ZQNetSendAlarmParamJson(ZQNET_HANDLE param, const ZQNET_ALARM_PARAM_SEND *send)
{
    auto p = zqnetregistry::findAs<zqnetalarminfo>(param);
    return p && send && p->sendJson(send->data, send->length) ? 1 : 0;
}

int ZQNetStopAlarmParamInfo(ZQNET_HANDLE *param)
{
    return stopSession<zqnetalarminfo>(param);
}

// ---- PTZ and snapshot ---------------------------------------------------------------------------------------

int ZQNetCapture(ZQNET_HANDLE connection, const ZQNET_CAPTURE_REQUEST *request)
{
    auto c = connectionOf(connection);
    if (!c || !request)
        return 0;
    const std::string pictureName = zqnetutil::fieldText(request->pictureName, sizeof request->pictureName);
    if (pictureName.empty())
        return 0;
    Json::Value v;
    v["channel"] = request->channel;
    const std::string json = zqnetutil::toJson(v);
    zqnp::FrameHeader h;
    std::vector<uint8_t> picture;
    if (!c->request(zqnp::CmdCapture, json.data(), json.size(), true, h, picture, kRequestTimeoutMs) ||
        h.status != zqnp::StatusOk || picture.empty())
        return 0;
    FILE *file = std::fopen(pictureName.c_str(), "wb");
    if (!file)
        return 0;
    const bool written = std::fwrite(picture.data(), 1, picture.size(), file) == picture.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::remove(pictureName.c_str());
        return 0;
    }
    return 1;
}

int ZQNetPTZControl(ZQNET_HANDLE connection, int operation, const ZQNET_PTZ_REQUEST *request)
{
    auto c = connectionOf(connection);
    if (!c || !request)
        return 0;
    uint8_t payload[4 + sizeof(ZQNET_PTZ_REQUEST)];
    zqnp::putU32(payload, uint32_t(operation));
    std::memcpy(payload + 4, request, sizeof *request);
    zqnp::FrameHeader h;
    std::vector<uint8_t> answer;
    if (!c->request(zqnp::CmdPtz, payload, sizeof payload, false, h, answer, kRequestTimeoutMs))
        return 0;
    if (h.status == zqnp::StatusOk)
        return 1;
    return h.status == zqnp::StatusRefused ? 2 : 0;
}

}  // extern "C"
