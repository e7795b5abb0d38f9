#pragma once

// What the tests that log a device object in to a virtual device on its media port share.
#include "deviceiteminfo.h"
#include "zqdevthread.h"

#include <QString>
#include <QtTest>

// Fills a device for a media-protocol login as the virtual device's administrator.
inline void zqFillMediaLogin(DeviceIteminfo &d, qint64 id, int mediaPort)
{
    d.m_id = id;
    d.m_address = QStringLiteral("127.0.0.1");
    d.m_loginPortType = DeviceIteminfo::ProtocolMedia;
    d.m_mediaPort = quint16(mediaPort);
    d.m_user = QStringLiteral("admin");
    d.m_password = QStringLiteral("admin123");
}

// Ends a device work thread once what was posted to it has run; false when it did not end in time.
inline bool zqEndWorkThread(zqdevthread *&thread)
{
    if (!thread)
        return true;
    thread->stopWork();
    zqdevthread *t = thread;
    const bool ended = QTest::qWaitFor([t] { return !t->isThreadRunning(); }, 10000);
    delete thread;
    thread = nullptr;
    return ended;
}
