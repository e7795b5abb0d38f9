#pragma once

#include "sdkwrapper.h"

#include <QMap>
#include <QMutex>
#include <QSharedPointer>

#include <memory>
#include <vector>

class QObject;
class devBase;
class zqdev;

// The user data a draw callback gets; its first word stays null, the second is the caller's value.
struct zqDrawHolder
{
    void *reserved = nullptr;
    void *user = nullptr;
    void *spare[3] = {nullptr, nullptr, nullptr};
};

// One session started through an adapter; owned by its session-registry entry.
struct zqSessionContext
{
    QObject *receiver = nullptr;
    void *user = nullptr;
    zqdev *adapter = nullptr;
    int type = 0;
    void *device = nullptr;
    // Owned by the session, so each session's draw callback keeps its own value until the session stops.
    std::vector<std::unique_ptr<zqDrawHolder>> drawHolders;
};

// One local or synchronous play session; owned by its local-registry entry.
struct zqLocalContext
{
    QObject *receiver = nullptr;
    void *user = nullptr;
    int type = 0;
};

// The process-wide registries of the adapters. No code path holds both mutexes at once.
struct zqDevRegistry
{
    QMutex registryMutex;
    QMap<devBase *, QSharedPointer<devBase>> devices;
    QMap<void *, int> tests;  // remote-test and upgrade records

    QMap<zqLocalContext *, void *> localSessions;

    QMutex sessionMutex;
    QMap<zqSessionContext *, void *> sessions;
    QObject *p2pReceiver = nullptr;

    QMutex searchMutex;
    QMap<void *, int> searches;

    static zqDevRegistry &get();
};
