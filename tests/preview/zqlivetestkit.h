#pragma once

// What the live window tests share: the tree's device lookup, a media-protocol login of a virtual device, the
// network, player and device work thread around a test program, and grabbed pictures.

#include "deviceiteminfo.h"
#include "previewvideo.h"
#include "zqchanneldata.h"
#include "zqdevsession.h"
#include "zqdevthread.h"
#include "zqmedialogin.h"
#include "zqnet.h"
#include "zqplay.h"
#include "zqtreenodehost.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QWidget>
#include <QtTest>

#include <memory>

// Stands in for the tree, which resolves a channel's device by its id.
struct zqLiveDeviceHost : zqtreenodehost
{
    QHash<quint64, DeviceIteminfo *> devices;
    DeviceIteminfo *deviceById(quint64 id) const override { return devices.value(id); }
};

inline zqLiveDeviceHost &zqLiveHost()
{
    static zqLiveDeviceHost host;
    return host;
}

// Fills a device for a media-protocol login as the virtual device's administrator and lists it with the host.
inline void zqPrepareMediaLogin(DeviceIteminfo &d, qint64 id, const QString &name, int mediaPort)
{
    zqFillMediaLogin(d, id, mediaPort);
    d.m_name = name;
    zqLiveHost().devices.insert(quint64(id), &d);
}

// Logs a prepared device in and collects the channels it reports; false when not all came within the time.
inline bool zqLoginAndCollect(DeviceIteminfo &d, QList<zqchanneldata *> &channels, int count, int timeoutMs)
{
    QObject::connect(&d, &DeviceIteminfo::newChannelsReady, &d,
                     [&channels](DeviceIteminfo *, const QList<zqchanneldata *> &more) { channels << more; });
    d.login();
    return QTest::qWaitFor([&] { return d.isOnline() && channels.size() == count; }, timeoutMs);
}

// Logs the device out and frees it with the channels it reported; the host forgets every device.
inline void zqEndMediaLogin(std::unique_ptr<DeviceIteminfo> &device, QList<zqchanneldata *> &channels)
{
    device->logout(false, false, true, true);
    device->m_channels.clear();
    qDeleteAll(channels);
    channels.clear();
    device.reset();
    zqLiveHost().devices.clear();
    zqtreenodehost::uninstall(&zqLiveHost());
}

// The network and player libraries and the device work thread the live windows use.
class zqLiveRuntime
{
public:
    void start(int players)
    {
        ZQNetInit();
        ZQPlayInitPlayLib(players, 0, 0);
        m_thread = new zqdevthread;
        zqdevsession::instance()->setWorkThread(m_thread);
        PreviewVideo::setWorkThread(m_thread);
    }
    // False when the work thread did not end in time.
    bool stop()
    {
        PreviewVideo::setWorkThread(nullptr);
        zqdevsession::instance()->setWorkThread(nullptr);
        const bool ended = zqEndWorkThread(m_thread);
        ZQPlayDeinitPlayLib();
        ZQNetRelease();
        return ended;
    }

private:
    zqdevthread *m_thread = nullptr;
};

inline QImage zqGrabRgb(QWidget *w)
{
    QCoreApplication::processEvents();
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
