#include "devbase.h"

#include "zqdev.h"
#include "zqdevregistry.h"
#include "zqdevwrap.h"
#include "zqeventtypes.h"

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
