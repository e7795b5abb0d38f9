#include "zqdev.h"

#include "deviceiteminfo.h"
#include "qdevdataevent.h"
#include "zqdevregistry.h"
#include "zqdevwrap.h"
#include "zqeventtypes.h"
#include "zqtracesink.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QThread>

#include <cstdarg>
#include <cstdio>
#include <memory>

namespace {

void trace(const char *format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);
void trace(const char *format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    zqTraceRecord(QByteArray(text));
}

void *currentThread() { return QThread::currentThreadId(); }

// The adapter, held while a device callback works with it; null when it has been released.
QSharedPointer<devBase> registeredAdapter(void *adapter)
{
    zqDevRegistry &r = zqDevRegistry::get();
    QMutexLocker lock(&r.registryMutex);
    return r.devices.value(static_cast<devBase *>(adapter));
}

// Posts to the adapter's receiver only while the adapter is registered, so none arrives after release.
void postForAdapter(devBase *adapter, QEvent *event)
{
    zqDevRegistry &r = zqDevRegistry::get();
    QMutexLocker lock(&r.registryMutex);
    if (r.devices.contains(adapter) && adapter->receiver()) {
        QCoreApplication::postEvent(adapter->receiver(), event);
        return;
    }
    delete event;
}

void statusCallback(const char *text, void *user)
{
    const QSharedPointer<devBase> adapter = registeredAdapter(user);
    if (!adapter)
        return;
    const QJsonObject status = QJsonDocument::fromJson(QByteArray(text ? text : "")).object();
    devAlarmSink *sink = devBase::alarmSink();
    if (status.value("status").toString() == "success" && sink) {
        QJsonObject info;
        adapter->getDeviceInfo(info);
        int channels = 0;
        int channelsEx = 0;
        adapter->getChannelNum(channels, channelsEx);
        sink->postDeviceJob(adapter->alarmKey(), channels, channelsEx, info.value("GetAlarmChns").toInt(),
                            info.value("magic_channel_num").toInt(), adapter->getDevType());
    }
    postForAdapter(adapter.data(), new QDevDataEvent(zqEventType::kLoginStatus, text, adapter->userValue()));
}

void messageCallback(const char *name, const char *text, void *user)
{
    const QSharedPointer<devBase> adapter = registeredAdapter(user);
    if (!adapter)
        return;
    const QByteArray message(name ? name : "");
    devAlarmSink *sink = devBase::alarmSink();
    if (message == "MsgHttpAlarmInfo" || message == "OtherSDKAlarmStatus") {
        if (sink)
            sink->pushAlarmData(adapter->alarmKey(),
                                message == "MsgHttpAlarmInfo" ? devAlarmSink::kDeviceJsonMessage
                                                              : devAlarmSink::kChannelAlarmJson,
                                QByteArray(text ? text : ""));
        return;
    }
    postForAdapter(adapter.data(),
                   new QDevDataEvent(zqEventType::kDeviceMessage, message.constData(), text, adapter.data()));
}

bool isPostedAlarm(int type)
{
    switch (type) {
    case 113: case 190: case 203: case 213: case 253: case 256: case 257: case 258: case 610: case 611: case 615:
        return true;
    default:
        return false;
    }
}

bool isHandledAlarm(int type)
{
    switch (type) {
    case 187: case 189: case 191: case 192: case 207: case 215: case 216: case 218: case 248: case 249: case 250:
    case 251: case 259: case 272: case 861:
        return true;
    default:
        return false;
    }
}

void alarmCallback(int type, const char *data, int length, void *user)
{
    if (!isPostedAlarm(type) && !isHandledAlarm(type))
        return;
    const QSharedPointer<devBase> adapter = registeredAdapter(user);
    if (!adapter)
        return;
    if (isPostedAlarm(type)) {
        postForAdapter(adapter.data(), new QAlaramEvent(zqEventType::kAlarm, type, data, length, adapter.data()));
        return;
    }
    if (devAlarmSink *sink = devBase::alarmSink())
        sink->pushAlarmData(adapter->alarmKey(), type,
                            data && length > 0 ? QByteArray(data, length) : QByteArray());
}

// Posts under the session mutex when the context is registered (with a stored handle when asked), so a
// stopped session gets nothing.
template <class MakeEvent>
void postForSession(zqSessionContext *context, bool needHandle, QObject *target, MakeEvent make)
{
    if (!context || !context->adapter)
        return;
    zqDevRegistry &r = zqDevRegistry::get();
    QMutexLocker lock(&r.sessionMutex);
    const auto it = r.sessions.constFind(context);
    if (it == r.sessions.constEnd() || (needHandle && !it.value()) || !target)
        return;
    QCoreApplication::postEvent(target, make(context));
}

void sessionCallback(const char *text, void *user)
{
    auto *context = static_cast<zqSessionContext *>(user);
    postForSession(context, false, context ? context->receiver : nullptr, [text](zqSessionContext *c) {
        return new QDevDataEvent(c->type, text, c->user);
    });
}

void faceReportData(const unsigned char *data, unsigned int length, const char *header, void *user)
{
    auto *context = static_cast<zqSessionContext *>(user);
    postForSession(context, true, context ? context->receiver : nullptr, [&](zqSessionContext *c) {
        return new QDevDataEvent(zqEventType::kFaceReport, header, data, int(length), c->receiver);
    });
}

void faceReportStatus(const char *text, void *)
{
    // Only read: the report session's status reaches no page.
    QJsonDocument::fromJson(QByteArray(text ? text : "")).object().value("status");
}

void faceParamData(const unsigned char *data, unsigned int length, void *user)
{
    auto *context = static_cast<zqSessionContext *>(user);
    postForSession(context, true, context ? context->receiver : nullptr, [&](zqSessionContext *c) {
        return new QDevDataEvent(zqEventType::kFaceParam, data, int(length), c->user);
    });
}

void faceParamStatus(const char *text, void *user)
{
    auto *context = static_cast<zqSessionContext *>(user);
    postForSession(context, true, context ? static_cast<QObject *>(context->user) : nullptr,
                   [text](zqSessionContext *c) { return new QDevDataEvent(zqEventType::kFaceParam, text, c->user); });
}

struct zqTestRecord
{
    int kind;
    QString json;
    QObject *receiver;
};

struct zqUpgradeRecord
{
    void *session;
    QObject *receiver;
    void *user;
};

// The fields preview and remote playback requests share.
template <class Request>
void fillPlayRequest(Request &r, void *device, const devPlayRequest &request, zqSessionContext *context)
{
    r.device = device;
    r.json = request.json;
    r.window = request.window;
    r.statusCallback = sessionCallback;
    r.user = context;
    r.drawCallback = request.drawCallback;
}

// Test and upgrade records count from here until their stop.
void *enterRecord(void *record)
{
    zqDevRegistry &r = zqDevRegistry::get();
    QMutexLocker lock(&r.registryMutex);
    r.tests.insert(record, 1);
    return record;
}

bool leaveRecord(void *record)
{
    zqDevRegistry &r = zqDevRegistry::get();
    QMutexLocker lock(&r.registryMutex);
    return r.tests.remove(record) > 0;
}

void remoteTestCallback(int message, const char *text, void *user)
{
    qDebug() << "000 remotTestCallback:" << text << "addr:" << user;
    auto *record = static_cast<zqTestRecord *>(user);
    zqDevRegistry &r = zqDevRegistry::get();
    QMutexLocker lock(&r.registryMutex);
    if (!record || !r.tests.contains(record))
        return;
    qDebug() << "111 remotTestCallback:" << text;
    if (record->receiver)
        QCoreApplication::postEvent(record->receiver,
                                    new QDevDataEvent(zqEventType::kRemoteTest, message, 0, text, nullptr));
}

void upgradeCallback(const char *text, void *, void *user)
{
    qDebug() << "upgradeCallBack" << "param: " << text;
    auto *record = static_cast<zqUpgradeRecord *>(user);
    if (!record)
        return;
    // The record's fields are read only once it is known to be registered.
    zqDevRegistry &r = zqDevRegistry::get();
    QMutexLocker lock(&r.registryMutex);
    if (r.tests.contains(record) && record->receiver)
        QCoreApplication::postEvent(record->receiver,
                                    new QDevDataEvent(zqEventType::kUpgrade, text, record->user));
}

} // namespace

zqDevRegistry &zqDevRegistry::get()
{
    static zqDevRegistry registry;
    return registry;
}

bool zqIsSessionRegistered(void *session)
{
    if (session) {
        zqDevRegistry &r = zqDevRegistry::get();
        QMutexLocker lock(&r.sessionMutex);
        for (auto it = r.sessions.constBegin(); it != r.sessions.constEnd(); ++it)
            if (it.key() && it.value() == session)
                return true;
    }
    qDebug() << "ssid not exist:" << session << "thread id:" << currentThread();
    return false;
}

zqdev::zqdev(int kind)
    : devBase(kind)
{
    m_device = sdkwrapper_create_device(kind);
    trace(" zqdev qt_create_device ID:%p   thread id:%p\n File:%s, Line:%d\n", m_device, currentThread(), __FILE__,
          __LINE__);
}

zqdev::~zqdev()
{
    trace(" zqdev qt_destroy_device ID:%p  thread id:%p\n File:%s, Line:%d\n", m_device, currentThread(), __FILE__,
          __LINE__);
    if (zqdevwrap *wrap = zqdevwrap::instance())
        wrap->destroyDevice(m_kind, m_device);
    else
        sdkwrapper_destroy_device(m_kind, m_device);
}

int zqdev::login(const devLoginRequest &request)
{
    m_receiver = request.receiver;
    m_user = request.user;
    m_alarmKey = request.alarmKey;
    // A device made only for a remote-settings connection takes no messages and no alarms.
    const auto *item = dynamic_cast<const DeviceIteminfo *>(request.receiver);
    const bool temporary = item && item->m_temporaryDevice;
    sdkwrapper_json_message_callback message = temporary ? nullptr : messageCallback;
    sdkwrapper_raw_message_callback alarm =
        !temporary && normalizeSdkType(m_kind) == SDK_KIND_OWN ? alarmCallback : nullptr;
    // The HTTPS key the user accepted for this device travels with its login, so the network library's own
    // HTTPS refuses any other.
    QByteArray json = request.json ? QByteArray(request.json) : QByteArray();
    if (item && !item->m_certificatePin.isEmpty()) {
        QJsonObject o = QJsonDocument::fromJson(json).object();
        if (!o.isEmpty() && !o.contains(QLatin1String("certificate_sha256"))) {
            o.insert(QLatin1String("certificate_sha256"), QString::fromLatin1(item->m_certificatePin));
            json = QJsonDocument(o).toJson(QJsonDocument::Compact);
        }
    }
    return sdkwrapper_device_login(m_kind, m_device, request.json ? json.constData() : nullptr, statusCallback,
                                   message, alarm, this);
}

int zqdev::logout() { return sdkwrapper_device_logout(m_kind, m_device); }

void zqdev::resetConnection() { sdkwrapper_reset_connection(m_kind, m_device); }

template <class Start>
void *zqdev::startSession(QObject *receiver, void *user, int type, void *device, const char *traceText, Start start)
{
    auto *context = new zqSessionContext;
    context->receiver = receiver;
    context->user = user;
    context->adapter = this;
    context->type = type;
    context->device = device;
    zqDevRegistry &r = zqDevRegistry::get();
    {
        // Registered before the start, so statuses reported during it are delivered too.
        QMutexLocker lock(&r.sessionMutex);
        r.sessions.insert(context, nullptr);
    }
    void *session = start(context);
    QMutexLocker lock(&r.sessionMutex);
    if (!session) {
        r.sessions.remove(context);
        delete context;
        return nullptr;
    }
    r.sessions.insert(context, session);
    if (traceText)
        trace(traceText, m_device, static_cast<void *>(context), session, currentThread(), type, __FILE__, __LINE__);
    return session;
}

zqSessionContext *zqdev::takeSession(void *session)
{
    if (!zqIsSessionRegistered(session))
        return nullptr;
    zqDevRegistry &r = zqDevRegistry::get();
    QMutexLocker lock(&r.sessionMutex);
    for (auto it = r.sessions.begin(); it != r.sessions.end(); ++it) {
        if (it.key() && it.value() == session) {
            zqSessionContext *context = it.key();
            r.sessions.remove(context);
            trace(" zqdev qt_sessionDestroy ID:%p  preview:%p  r:%p thread id:%p\n File:%s, Line:%d\n", m_device,
                  static_cast<void *>(context), session, currentThread(), __FILE__, __LINE__);
            return context;
        }
    }
    return nullptr;
}

void zqdev::stopSession(void *session, int (*stop)(int, void *))
{
    // Unregistered first, so statuses reported during the stop are dropped.
    std::unique_ptr<zqSessionContext> context(takeSession(session));
    if (context)
        stop(m_kind, session);
}

static const char kPreviewTrace[] =
    " zqdev qt_start_preview ID:%p  preview:%p  r:%p thread id:%p type:%d\n File:%s, Line:%d\n";
static const char kSessionTrace[] =
    " zqdev qt_sessionCreate ID:%p  preview:%p  r:%p thread id:%p type:%d\n File:%s, Line:%d\n";

void *zqdev::startStreamSession(const devSessionRequest &request, int type,
                                void *(*start)(int, void *, const char *, sdkwrapper_status_callback, void *))
{
    return startSession(request.receiver, request.user, type, m_device, kSessionTrace,
                        [&](zqSessionContext *c) { return start(m_kind, m_device, request.json, sessionCallback, c); });
}

void *zqdev::startP2pTunnel(const devTunnelRequest &request)
{
    return startSession(request.receiver, request.user, request.type, m_device, nullptr, [&](zqSessionContext *c) {
        return sdkwrapper_start_p2p_tunnel(m_kind, request.json, sessionCallback, c);
    });
}

int zqdev::stopHttpClient(void *session)
{
    std::unique_ptr<zqSessionContext> context(takeSession(session));
    return context ? sdkwrapper_stop_http_client(m_kind, session) : 0;
}

void *zqdev::startPreview(const devPlayRequest &request)
{
    return startSession(request.receiver, request.user, zqEventType::kPreview, m_device, kPreviewTrace,
                        [&](zqSessionContext *c) {
                            sdkwrapper_preview_request r{};
                            fillPlayRequest(r, m_device, request, c);
                            r.pictureCallback = request.pictureCallback;
                            r.bufferPictureCallback = request.bufferPictureCallback;
                            r.bufferPictureValue = request.bufferPictureValue;
                            return sdkwrapper_start_preview(m_kind, &r);
                        });
}

void zqdev::stopPreview(void *session)
{
    if (session)
        stopSession(session, sdkwrapper_stop_preview);
}

void *zqdev::searchRecordByMonth(const devSessionRequest &request)
{
    void *session = startStreamSession(request, zqEventType::kRecordByMonth, sdkwrapper_search_record_by_month);
    qDebug() << "zqdev::searchRecordByMonth" << "session id: " << session;
    return session;
}

void *zqdev::searchRecordByDay(const devSessionRequest &request)
{
    void *session = startStreamSession(request, zqEventType::kRecordByDay, sdkwrapper_search_record_by_day);
    qDebug() << "zqdev::searchRecordByDay" << "session id: " << session;
    return session;
}

void zqdev::stopRecordSearch(void *session)
{
    qDebug() << "zqdev::stopRecordSearch" << "recordID: " << session;
    stopSession(session, sdkwrapper_stop_search_record);
}

void *zqdev::startRemotePlayback(const devPlayRequest &request)
{
    return startSession(request.receiver, request.user, zqEventType::kRemotePlayback, m_device, kPreviewTrace,
                        [&](zqSessionContext *c) {
                            sdkwrapper_playback_request r{};
                            fillPlayRequest(r, m_device, request, c);
                            return sdkwrapper_start_remote_playback(m_kind, &r);
                        });
}

void zqdev::stopRemotePlayback(void *session) { stopSession(session, sdkwrapper_stop_remote_playback); }

void *zqdev::startDownload(const devSessionRequest &request)
{
    return startStreamSession(request, zqEventType::kDownload, sdkwrapper_start_download);
}

void *zqdev::startDownloadEx(const devSessionRequest &request)
{
    return startStreamSession(request, zqEventType::kDownloadEx, sdkwrapper_start_download_ex);
}

int zqdev::pauseDownload(void *session)
{
    return zqIsSessionRegistered(session) ? sdkwrapper_pause_download(m_kind, session) : -1;
}

int zqdev::resumeDownload(void *session)
{
    return zqIsSessionRegistered(session) ? sdkwrapper_resume_download(m_kind, session) : -1;
}

void zqdev::stopDownload(void *session) { stopSession(session, sdkwrapper_stop_download); }

void *zqdev::startTalk(const devSessionRequest &request)
{
    return startStreamSession(request, zqEventType::kTalk, sdkwrapper_start_talk);
}

void *zqdev::startTalkEx(const devSessionRequest &request)
{
    return startStreamSession(request, zqEventType::kTalkEx, sdkwrapper_start_talk);
}

void zqdev::stopTalk(void *session) { stopSession(session, sdkwrapper_stop_talk); }

int zqdev::ptzControl(const char *json) { return sdkwrapper_ptz_control(m_kind, m_device, json); }

int zqdev::startRecord(void *session, const char *json)
{
    return zqIsSessionRegistered(session) ? sdkwrapper_start_record(m_kind, session, json) : -1;
}

int zqdev::stopRecord(void *session)
{
    return zqIsSessionRegistered(session) ? sdkwrapper_stop_record(m_kind, session, nullptr) : 0;
}

int zqdev::stopRecordEx(void *session, unsigned long long range[2])
{
    if (!zqIsSessionRegistered(session))
        return 0;
    unsigned long long recorded[2] = {0, 0};
    if (sdkwrapper_stop_record(m_kind, session, recorded) != 0)
        return -1;
    range[0] = recorded[0];
    range[1] = recorded[1];
    return 0;
}

int zqdev::switchRecordFile(void *session, const char *json)
{
    return zqIsSessionRegistered(session) ? sdkwrapper_switch_record_file(m_kind, session, json) : 0;
}

int zqdev::captureFromDevice(const char *json) { return sdkwrapper_capture_from_device(m_kind, m_device, json); }

int zqdev::capturePicture(void *session, const char *json) { return sdkwrapper_capture_picture(m_kind, session, json); }

int zqdev::switchStreamType(void *session, const char *json)
{
    return zqIsSessionRegistered(session) ? sdkwrapper_switch_stream_type(m_kind, session, json) : 0;
}

int zqdev::setPlayMode(void *session, const char *json)
{
    return zqIsSessionRegistered(session) ? sdkwrapper_set_play_mode(m_kind, session, json) : 0;
}

int zqdev::setSoundEnable(void *session, int on)
{
    if (!session || !zqIsSessionRegistered(session))
        return 0;
    return on == 1 ? sdkwrapper_open_sound(m_kind, session) : sdkwrapper_close_sound(m_kind, session);
}

int zqdev::setVolume(void *session, int volume)
{
    return zqIsSessionRegistered(session) ? sdkwrapper_set_volume(m_kind, session, volume) : 0;
}

int zqdev::getVolume(void *session)
{
    return zqIsSessionRegistered(session) ? sdkwrapper_get_volume(m_kind, session) : 0;
}

int zqdev::setVideoProportion(void *session, const char *json)
{
    return zqIsSessionRegistered(session) ? sdkwrapper_set_video_proportion(m_kind, session, json) : 0;
}

bool zqdev::getChannelNum(int &channels, int &channelsEx)
{
    channels = sdkwrapper_get_channel_num(m_kind, m_device);
    channelsEx = sdkwrapper_get_channel_num_ex(m_kind, m_device);
    return channels != -1;
}

int zqdev::getDevType() { return sdkwrapper_get_dev_type(m_kind, m_device); }

bool zqdev::getDeviceInfo(QJsonObject &info)
{
    // Not zero-filled: clearing two megabytes for every login cost the GUI thread half of a login's work; the
    // text is read only up to its terminator, and never past the buffer.
    std::unique_ptr<char[]> buffer(new char[kDeviceInfoSize]);
    buffer[0] = '\0';
    if (sdkwrapper_get_device_info(m_kind, m_device, buffer.get(), kDeviceInfoSize) != 0)
        return false;
    const QJsonObject parsed =
        QJsonDocument::fromJson(QByteArray(buffer.get(), int(strnlen(buffer.get(), kDeviceInfoSize)))).object();
    if (parsed.isEmpty())
        return false;
    info = parsed;
    return true;
}

bool zqdev::getDeviceInfoText(char *buffer, int size)
{
    return sdkwrapper_get_device_info(m_kind, m_device, buffer, size) == 0;
}

qint64 zqdev::getCurrentTimeMs(void *session)
{
    return zqIsSessionRegistered(session) ? sdkwrapper_get_current_time_ms(m_kind, session) : 0;
}

int zqdev::seekByTime(void *session, const char *json)
{
    return zqIsSessionRegistered(session) ? sdkwrapper_seek_by_time(m_kind, session, json) : 0;
}

int zqdev::getCurrentTime(void *session, char *buffer, int size)
{
    return zqIsSessionRegistered(session) ? sdkwrapper_get_current_time(m_kind, session, buffer, size) : 0;
}

int zqdev::drawRect(void *session, const devColor &color, const void *shapes, int count)
{
    sdkwrapper_set_color(m_kind, session, color.shapeKind, color.color, color.lineWidth);
    return sdkwrapper_draw_rect(m_kind, session, shapes, count);
}

int zqdev::drawLine(void *session, const devColor &color, const void *shapes, int count)
{
    sdkwrapper_set_color(m_kind, session, color.shapeKind, color.color, color.lineWidth);
    return sdkwrapper_draw_line(m_kind, session, shapes, count);
}

int zqdev::drawSolidRect(void *session, const devColor &color, const void *shape, int slot, int)
{
    sdkwrapper_set_color(m_kind, session, color.shapeKind, color.color, color.lineWidth);
    return sdkwrapper_draw_solid_rect(m_kind, session, shape, slot);
}

int zqdev::drawHollowCircle(void *session, const devColor &color, const void *shapes, int count)
{
    sdkwrapper_set_color(m_kind, session, color.shapeKind, color.color, color.lineWidth);
    return sdkwrapper_draw_hollow_circle(m_kind, session, shapes, count);
}

int zqdev::drawText(void *session, const devColor &color, const void *text, int slot)
{
    sdkwrapper_set_color(m_kind, session, color.shapeKind, color.color, color.lineWidth);
    return sdkwrapper_draw_text(m_kind, session, text, slot);
}

int zqdev::setFisheyeMode(void *session, int installMode, int displayMode)
{
    return zqIsSessionRegistered(session) ? sdkwrapper_set_fisheye_mode(m_kind, session, installMode, displayMode)
                                          : 0;
}

int zqdev::fisheyeMouseControl(void *session, const char *json)
{
    return sdkwrapper_fisheye_mouse_control(m_kind, session, json);
}

int zqdev::fisheyePtzControl(void *session, const char *json)
{
    return sdkwrapper_fisheye_ptz_control(m_kind, session, json);
}

int zqdev::sendSimpleCmd(int parameter, int command, const void *data, int length)
{
    sdkwrapper_simple_cmd record{};
    record.mainCommand = command;
    record.subCommand = parameter;
    record.data = data;
    record.length = length;
    return sdkwrapper_send_simple_cmd(m_kind, m_device, &record);
}

int zqdev::adjustRenderFrameRect(void *session, const sdkwrapper_view_area *area)
{
    return sdkwrapper_adjust_render_frame_rect(m_kind, session, area);
}

void *zqdev::startHumanFaceAlarmReport(QObject *receiver)
{
    return startSession(receiver, receiver, zqEventType::kFaceReport, nullptr, nullptr, [&](zqSessionContext *c) {
        sdkwrapper_face_request r{};
        r.device = m_device;
        r.dataCallback = reinterpret_cast<void *>(faceReportData);
        r.statusCallback = faceReportStatus;
        r.user = c;
        return sdkwrapper_start_human_face_alarm_report(m_kind, &r);
    });
}

int zqdev::stopHumanFaceAlarmReport(void *session)
{
    if (!zqIsSessionRegistered(session))
        return 0;
    // Stopped before it is unregistered: statuses of the stop still arrive.
    const int result = sdkwrapper_stop_session(m_kind, session);
    delete takeSession(session);
    return result;
}

void *zqdev::startHumanFaceRemoteParam(QObject *receiver, void *user)
{
    return startSession(receiver, user, zqEventType::kFaceParam, nullptr, nullptr, [&](zqSessionContext *c) {
        sdkwrapper_face_request r{};
        r.device = m_device;
        r.dataCallback = reinterpret_cast<void *>(faceParamData);
        r.statusCallback = faceParamStatus;
        r.user = c;
        return sdkwrapper_start_human_face_remote_param(m_kind, &r);
    });
}

int zqdev::sendAlarmParamJson(void *session, const void *data, int length)
{
    return zqIsSessionRegistered(session) ? sdkwrapper_send_alarm_param_json(m_kind, session, data, length) : -1;
}

int zqdev::stopHumanFaceRemoteParam(void *session)
{
    if (!zqIsSessionRegistered(session))
        return -1;
    const int result = sdkwrapper_stop_session(m_kind, session);
    delete takeSession(session);
    return result;
}

int zqdev::stopHttpClientEx(void *session) { return sdkwrapper_stop_http_client(m_kind, session); }

void *zqdev::startConvertFileType(const char *json, sdkwrapper_progress_callback callback, void *user)
{
    return sdkwrapper_start_convert_file_type(m_kind, json, callback, user);
}

QList<qint64> zqdev::uploadPictureFromMemory(void *session, const QList<QImage> &images)
{
    QList<qint64> ids;
    if (!session || !zqIsSessionRegistered(session))
        return ids;
    for (const QImage &image : images) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        ids.append(sdkwrapper_upload_picture_from_memory(m_kind, session, bytes.constData(), bytes.size(), 0));
    }
    return ids;
}

int zqdev::deletePicture(void *session, int pictureId)
{
    return zqIsSessionRegistered(session) ? sdkwrapper_delete_picture(m_kind, session, pictureId, 0) : 0;
}

int zqdev::setDrawCallback(void *session, sdkwrapper_draw_callback callback, void *user)
{
    if (!zqIsSessionRegistered(session))
        return 0;
    zqDrawHolder *holder = nullptr;
    {
        // The holder lives with the session: freed when it stops, never shared with another.
        zqDevRegistry &r = zqDevRegistry::get();
        QMutexLocker lock(&r.sessionMutex);
        zqSessionContext *context = r.sessions.key(session, nullptr);
        if (!context)
            return 0;
        context->drawHolders.push_back(std::make_unique<zqDrawHolder>());
        holder = context->drawHolders.back().get();
        holder->user = user;
    }
    return sdkwrapper_set_draw_callback(m_kind, session, callback, holder);
}

int zqdev::drawPicture(void *session, int pictureId, const float *area, int show)
{
    return sdkwrapper_draw_picture(m_kind, session, pictureId, area, show);
}

void *zqdev::remoteTest(const devRemoteTestRequest &request)
{
    auto *record = new zqTestRecord{request.kind, request.json, request.receiver};
    if (sdkwrapper_remote_test(m_kind, m_device, request.kind, request.json.toUtf8().constData(), remoteTestCallback,
                               record) != 0) {
        delete record;
        return nullptr;
    }
    return enterRecord(record);
}

void zqdev::stopRemoteTest(void *test)
{
    if (leaveRecord(test))
        delete static_cast<zqTestRecord *>(test);
}

void *zqdev::startUpgrade(const devUpgradeRequest &request)
{
    auto *record = new zqUpgradeRecord{nullptr, request.receiver, request.user};
    record->session = sdkwrapper_start_upgrade(m_kind, m_device, request.json, upgradeCallback, record);
    if (!record->session) {
        delete record;
        return nullptr;
    }
    return enterRecord(record);
}

void zqdev::stopUpgrade(void *upgrade)
{
    if (!leaveRecord(upgrade))
        return;
    auto *record = static_cast<zqUpgradeRecord *>(upgrade);
    if (record->session)
        sdkwrapper_stop_session(m_kind, record->session);
    delete record;
}

void zqdev::sendSetMsg(const QString &first, const QString &second, int message, QObject *receiver)
{
    if (zqdevwrap *wrap = zqdevwrap::instance())
        wrap->sendSetMsg(m_kind, m_device, message, first, second, receiver);
}

void zqdev::sendMsg(const QString &json, int message, QObject *receiver)
{
    if (zqdevwrap *wrap = zqdevwrap::instance())
        wrap->sendMsg(m_kind, m_device, message, json, receiver);
}

void *zqdev::startSyncPlayback(const QList<void *> &sessions, const devSyncRequest &request)
{
    void *members[kMaxSyncSessions] = {};
    const int count = qMin(sessions.size(), int(kMaxSyncSessions));
    for (int i = 0; i < count; ++i)
        members[i] = sessions.at(i);
    return startSession(request.receiver, request.user, zqEventType::kRemotePlayback, m_device, nullptr,
                        [&](zqSessionContext *c) {
                            sdkwrapper_sync_playback_request r{};
                            r.members = members;
                            r.memberCount = count;
                            r.statusCallback = sessionCallback;
                            r.user = c;
                            return sdkwrapper_start_sync_playback(m_kind, &r);
                        });
}

int zqdev::startQueryParamJson(sdkwrapper_async_param_request *request)
{
    request->message = 429;
    return sdkwrapper_start_query_param_json(m_kind, m_device, request);
}

int zqdev::startSetParamJson(sdkwrapper_async_param_request *request)
{
    request->message = 429;
    return sdkwrapper_start_set_param_json(m_kind, m_device, request);
}

int zqdev::stopQueryParamJson(const sdkwrapper_async_param_request *request)
{
    return sdkwrapper_stop_query_param_json(m_kind, m_device, request);
}

int zqdev::queryParamOther(const char *request, char *buffer, int size)
{
    return sdkwrapper_query_param_other(m_kind, m_device, request, buffer, size);
}

int zqdev::setParamOther(const char *json, void *request)
{
    return sdkwrapper_set_param_other(m_kind, m_device, json, request);
}

int zqdev::getOnvifServices(char *buffer, int size)
{
    return sdkwrapper_get_onvif_services(m_kind, m_device, buffer, size);
}

int zqdev::playLost(void *session, int value)
{
    return zqIsSessionRegistered(session) ? sdkwrapper_play_lost(m_kind, session, value) : -1;
}

int zqdev::playReset(void *session, int value)
{
    return zqIsSessionRegistered(session) ? sdkwrapper_play_reset(m_kind, session, value) : -1;
}

int zqdev::setCloudString(const QString &text)
{
    return sdkwrapper_set_cloud_string(m_kind, m_device, text.toUtf8().constData());
}

int zqdev::seek(void *session, const char *json)
{
    return zqIsSessionRegistered(session) ? sdkwrapper_seek(m_kind, session, json) : 0;
}
