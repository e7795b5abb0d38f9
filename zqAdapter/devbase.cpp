#include "devbase.h"

#include "qdevdataevent.h"
#include "zqdevsearch.h"
#include "zqnet.h"
#include "zqdev.h"
#include "zqdevregistry.h"
#include "zqdevwrap.h"
#include "zqeventtypes.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QThread>

#include <atomic>

namespace {
std::atomic<devAlarmSink *> g_alarmSink{nullptr};

// The last reference may go on an SDK thread inside a callback of the device itself; the adapter is then
// destroyed on its own thread, never inside that callback.
void deleteAdapter(devBase *adapter)
{
    if (QThread::currentThread() == adapter->thread())
        delete adapter;
    else
        adapter->deleteLater();
}
} // namespace

devBase::devBase(int kind, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
{
}

devBase::~devBase() = default;

int devBase::sdkInit(const QByteArray &json) { return sdkwrapper_sdk_init(SDK_KIND_OWN, json.constData()); }

QSharedPointer<devBase> devBase::createDevice(int kind)
{
    QSharedPointer<devBase> adapter(new zqdev(kind), deleteAdapter);
    zqDevRegistry &r = zqDevRegistry::get();
    QMutexLocker lock(&r.registryMutex);
    r.devices.insert(adapter.data(), adapter);
    return adapter;
}

void devBase::releaseDevice(QSharedPointer<devBase> &device)
{
    if (!device)
        return;
    QSharedPointer<devBase> dropped;
    {
        zqDevRegistry &r = zqDevRegistry::get();
        QMutexLocker lock(&r.registryMutex);
        dropped = r.devices.take(device.data());
    }
    if (zqdevwrap *wrap = zqdevwrap::instance())
        wrap->removeDevice(device->deviceHandle());
    device->logout();
    device.reset();
}

void devBase::hasPlaySession(devBase *device, bool &flag)
{
    if (flag || !device || !device->deviceHandle())
        return;
    zqDevRegistry &r = zqDevRegistry::get();
    QMutexLocker lock(&r.sessionMutex);
    for (auto it = r.sessions.constBegin(); it != r.sessions.constEnd(); ++it) {
        const zqSessionContext *c = it.key();
        if (c->device == device->deviceHandle() &&
            (c->type == zqEventType::kPreview || c->type == zqEventType::kRemotePlayback)) {
            flag = true;
            return;
        }
    }
}

void devBase::setAlarmSink(devAlarmSink *sink) { g_alarmSink = sink; }

devAlarmSink *devBase::alarmSink() { return g_alarmSink; }

namespace {

// Record files of ONVIF and cloud devices play in the own player.
int playerKind(int kind) { return kind == SDK_KIND_ONVIF || kind == SDK_KIND_CLOUD ? SDK_KIND_OWN : kind; }

int p2pNotice(const char *notice, void *)
{
    zqDevRegistry &r = zqDevRegistry::get();
    QMutexLocker lock(&r.sessionMutex);
    if (r.p2pReceiver)
        QCoreApplication::postEvent(r.p2pReceiver,
                                    new QDevDataEvent(zqEventType::kP2PNotice, notice, static_cast<const char *>(nullptr),
                                                      nullptr));
    return 0;
}

void *registerLocal(zqLocalContext *context, void *session)
{
    if (!session) {
        delete context;
        return nullptr;
    }
    zqDevRegistry &r = zqDevRegistry::get();
    QMutexLocker lock(&r.registryMutex);
    r.localSessions.insert(context, session);
    return session;
}

// The wrapper's result for a registered local handle, -1 for any other.
template <class Call>
int onLocal(void *session, Call call)
{
    return devBase::isLocalSessionValid(session) ? call() : -1;
}

} // namespace

void devBase::setP2PProcessReceiver(QObject *receiver)
{
    {
        zqDevRegistry &r = zqDevRegistry::get();
        QMutexLocker lock(&r.sessionMutex);
        r.p2pReceiver = receiver;
    }
    if (receiver)
        ZQNetRegisterP2PProcessCallback(p2pNotice, receiver);
}

searchBase *devBase::createSearch(const devSearchRequest &request)
{
    auto *search = new zqdevsearch(request);
    zqDevRegistry &r = zqDevRegistry::get();
    // Held across the start, so no result is dropped for want of registration.
    QMutexLocker lock(&r.searchMutex);
    r.searches.insert(search, 1);
    search->startSearch(request.parameters);
    return search;
}

void devBase::destroySearch(searchBase **search)
{
    if (!search || !*search)
        return;
    zqDevRegistry &r = zqDevRegistry::get();
    QMutexLocker lock(&r.searchMutex);
    r.searches.remove(*search);
    (*search)->stopSearch();
    delete *search;
    *search = nullptr;
}

int devBase::getFileTimeRange(int kind, const char *fileName, char *buffer, int size, const QString &password)
{
    switch (normalizeSdkType(kind)) {
    case SDK_KIND_OWN:
    case SDK_KIND_ONVIF: {
        QJsonObject o;
        o.insert("filename", QString::fromUtf8(fileName ? fileName : ""));
        o.insert("password", password);
        const QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Compact);
        sdkwrapper_file_time_request request{};
        request.json = json.constData();
        request.answer = buffer;
        request.answerSize = size;
        return wrapper_file_time_range(&request);
    }
    default:
        // The Hikvision and Dahua players are not there yet.
        return -1;
    }
}

void *devBase::startLocalPlayback(int kind, int type, const devLocalPlayRequest &request, int *error)
{
    int ignored = 0;
    int *result = error ? error : &ignored;
    *result = -1;
    auto *context = new zqLocalContext{request.receiver, request.user, type};
    sdkwrapper_local_playback_request r{};
    r.json = request.json;
    r.window = request.window;
    r.statusCallback = request.statusCallback;
    r.user = context;
    r.drawCallback = request.drawCallback;
    return registerLocal(context, sdkwrapper_start_local_playback(playerKind(kind), &r, result));
}

void *devBase::startSyncPlayback(const QList<void *> &sessions, int type, const devSyncRequest &request)
{
    auto *context = new zqLocalContext{request.receiver, request.user, type};
    QVector<void *> members(sessions.begin(), sessions.end());
    sdkwrapper_sync_playback_request r{};
    r.members = members.data();
    r.memberCount = members.size();
    r.statusCallback = localStatusCallback;
    r.user = context;
    return registerLocal(context, sdkwrapper_start_sync_playback(SDK_KIND_OWN, &r));
}

int devBase::stopPlayback(int kind, void *session)
{
    // Only a session of this registry is stopped: a foreign or stale handle never reaches the wrapper.
    if (!isLocalSessionValid(session))
        return -1;
    // Stopped before it is unregistered: statuses reported during the stop still arrive.
    const int result = sdkwrapper_stop_remote_playback(playerKind(kind), session);
    zqDevRegistry &r = zqDevRegistry::get();
    QMutexLocker lock(&r.registryMutex);
    if (zqLocalContext *context = r.localSessions.key(session, nullptr)) {
        r.localSessions.remove(context);
        delete context;
    }
    return result;
}

void devBase::registerLocalSession(void *session) { registerLocal(new zqLocalContext, session); }

bool devBase::isLocalSessionValid(void *session)
{
    if (session) {
        zqDevRegistry &r = zqDevRegistry::get();
        QMutexLocker lock(&r.registryMutex);
        for (auto it = r.localSessions.constBegin(); it != r.localSessions.constEnd(); ++it)
            if (it.key() && it.value() == session)
                return true;
    }
    qDebug() << "local ssid not exist:" << session;
    return false;
}

void devBase::localStatusCallback(const char *text, void *context)
{
    auto *local = static_cast<zqLocalContext *>(context);
    if (!local)
        return;
    zqDevRegistry &r = zqDevRegistry::get();
    QMutexLocker lock(&r.registryMutex);
    if (r.localSessions.value(local, nullptr) && local->receiver)
        QCoreApplication::postEvent(local->receiver, new QDevDataEvent(local->type, text, local->user));
}

int devBase::localDrawRect(int kind, void *session, const devColor &color, const void *shapes, int count)
{
    sdkwrapper_set_color(playerKind(kind), session, color.shapeKind, color.color, color.lineWidth);
    return sdkwrapper_draw_rect(playerKind(kind), session, shapes, count);
}

int devBase::localGetCurrentTime(int kind, void *session, char *buffer, int size)
{
    return onLocal(session, [&] { return sdkwrapper_get_current_time(playerKind(kind), session, buffer, size); });
}

int devBase::localCapturePicture(int kind, void *session, const char *json)
{
    return onLocal(session, [&] { return sdkwrapper_capture_picture(playerKind(kind), session, json); });
}

int devBase::localPlayReset(int kind, void *session, int value)
{
    return onLocal(session, [&] { return sdkwrapper_play_reset(playerKind(kind), session, value); });
}

int devBase::localAdjustRenderFrameRect(int kind, void *session, const sdkwrapper_view_area *area)
{
    return onLocal(session, [&] { return sdkwrapper_adjust_render_frame_rect(playerKind(kind), session, area); });
}

int devBase::localSetFisheyeMode(int kind, void *session, int installMode, int displayMode)
{
    return onLocal(session,
                   [&] { return sdkwrapper_set_fisheye_mode(playerKind(kind), session, installMode, displayMode); });
}

int devBase::localSetPlayMode(int kind, void *session, const char *json)
{
    return onLocal(session, [&] { return sdkwrapper_set_play_mode(playerKind(kind), session, json); });
}

int devBase::localSetSoundEnable(int kind, void *session, bool on)
{
    return onLocal(session, [&] {
        return on ? sdkwrapper_open_sound(playerKind(kind), session) : sdkwrapper_close_sound(playerKind(kind), session);
    });
}

int devBase::localSetVolume(int kind, void *session, int volume)
{
    return onLocal(session, [&] { return sdkwrapper_set_volume(playerKind(kind), session, volume); });
}

int devBase::localFisheyeMouseControl(int kind, void *session, const char *json)
{
    return onLocal(session, [&] { return sdkwrapper_fisheye_mouse_control(playerKind(kind), session, json); });
}

int devBase::localStartRecord(int kind, void *session, const char *json)
{
    return onLocal(session, [&] { return sdkwrapper_start_record(playerKind(kind), session, json); });
}

int devBase::localStopRecord(int kind, void *session)
{
    return onLocal(session, [&] { return sdkwrapper_stop_record(playerKind(kind), session, nullptr); });
}

int devBase::localSetVideoProportion(int kind, void *session, const char *json)
{
    return onLocal(session, [&] { return sdkwrapper_set_video_proportion(playerKind(kind), session, json); });
}

int devBase::localSeekByTime(int kind, void *session, const char *json)
{
    return onLocal(session, [&] { return sdkwrapper_seek_by_time(playerKind(kind), session, json); });
}

int devBase::localSeek(int kind, void *session, const char *json)
{
    return onLocal(session, [&] { return sdkwrapper_seek(playerKind(kind), session, json); });
}

bool devBase::localPlayNextFile(int kind, void *session)
{
    // Only the Hikvision and Dahua players go on to a next file, and they are not there yet.
    Q_UNUSED(kind)
    Q_UNUSED(session)
    return false;
}
