#include "previewtalkstate.h"

#include "devbase.h"
#include "deviceiteminfo.h"

#include <QPointer>
#include <QWeakPointer>

bool deviceTalkRunning = false;

namespace {
// The one device talk of the live page: its device, the adapter that opened it and the session.
struct RunningDeviceTalk
{
    QPointer<DeviceIteminfo> device;
    QWeakPointer<devBase> adapter;
    void *handle = nullptr;
};
RunningDeviceTalk g_deviceTalk;
} // namespace

DeviceIteminfo *deviceTalkDevice() { return g_deviceTalk.handle ? g_deviceTalk.device.data() : nullptr; }
