#pragma once

// A virtual device and a device object logged in to it on its media port, with the device work thread the
// session posts to. For tests that link the device session and the virtual device.
#include "sdkwrapper.h"
#include "zqnettestkit.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "deviceiteminfo.h"
#include "zqdatabase.h"
#include "zqdevsession.h"
#include "zqdevthread.h"
#include "zqloginmode.h"
#include "zqmedialogin.h"
#include "zqtreenodehost.h"

#include <QMap>

#include <QtTest>

#include <memory>
#include <string>

class zqMediaDeviceBed
{
public:
    std::unique_ptr<zqdevsim> sim;
    zqdevthread *thread = nullptr;
    std::unique_ptr<DeviceIteminfo> device;

    // Starts the work thread and the virtual device, and makes the device object that will log in to it.
    bool start(const zqdevsimdeviceconfig &config, qint64 id, std::string *error)
    {
        g_useLocalDb = false;
        g_loginMode = kLocalLoginMode;
        thread = new zqdevthread;
        zqdevsession::instance()->setWorkThread(thread);
        sim = std::make_unique<zqdevsim>();
        if (!sim->start(error) || sim->addDevice(config, error) != 0)
            return false;
        ZQNetInit();
        device = std::make_unique<DeviceIteminfo>(true);
        zqFillMediaLogin(*device, id, sim->device(0)->mediaPort());
        return true;
    }
    // True once the device object is online with the given number of channels.
    bool login(int channels)
    {
        device->login();
        return QTest::qWaitFor([&] { return device->isOnline() && device->m_channels.size() == channels; }, 15000);
    }
    // Logs out, ends the work thread once what was posted has run, and stops the virtual device.
    bool stop()
    {
        if (device)
            device->logout(false, false, true, true);
        device.reset();
        zqdevsession::instance()->setWorkThread(nullptr);
        const bool ended = zqEndWorkThread(thread);
        if (sim)
            sim->stop();
        return ended;
    }
};

// Resolves the channels' devices as the tree does.
class zqTestDeviceHost : public zqtreenodehost
{
public:
    QMap<quint64, DeviceIteminfo *> devices;
    zqTestDeviceHost() { install(this); }
    ~zqTestDeviceHost() override { uninstall(this); }
    DeviceIteminfo *deviceById(quint64 id) const override { return devices.value(id); }
};
