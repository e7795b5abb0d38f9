#pragma once

// What the adapter's tests share: a receiver that records every event it is handed, with the thread it came on.

#include "devbase.h"
#include "qdevdataevent.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QThread>
#include <QtTest>

#include <string>

struct zqSeenEvent
{
    int type = 0;
    int value1 = 0;
    int value2 = 0;
    QByteArray data;
    QString name;
    void *owner = nullptr;
    int alarmType = -1;
    bool onGuiThread = false;

    QString status() const { return QJsonDocument::fromJson(data).object().value("status").toString(); }
};

// Base is QObject, or a device object when the adapter must see one.
template <class Base = QObject>
class zqEventRecorderOf : public Base
{
public:
    QList<zqSeenEvent> events;

    QList<zqSeenEvent> ofType(int type) const
    {
        QList<zqSeenEvent> out;
        for (const zqSeenEvent &e : events)
            if (e.type == type)
                out.append(e);
        return out;
    }
    bool waitType(int type, int count = 1, int timeoutMs = 15000)
    {
        return QTest::qWaitFor([&] { return ofType(type).size() >= count; }, timeoutMs);
    }
    bool waitStatus(int type, const QString &status, int timeoutMs = 15000)
    {
        auto seen = [&] {
            for (const zqSeenEvent &e : ofType(type))
                if (e.status() == status)
                    return true;
            return false;
        };
        return QTest::qWaitFor(seen, timeoutMs);
    }

protected:
    void customEvent(QEvent *event) override
    {
        zqSeenEvent seen;
        seen.type = int(event->type());
        seen.onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        if (seen.type == 1007) {
            auto *e = static_cast<QAlaramEvent *>(event);
            seen.alarmType = e->alarmType();
            seen.data = QByteArray(e->data(), e->length());
            seen.owner = e->owner();
        } else if (seen.type >= 1000 && seen.type != 1037) {
            auto *e = static_cast<QDevDataEvent *>(event);
            seen.value1 = e->value1();
            seen.value2 = e->value2();
            seen.data = e->bytes();
            seen.name = e->name();
            seen.owner = e->owner();
        }
        events.append(seen);
    }
};

using zqEventRecorder = zqEventRecorderOf<>;

// An adapter of the own kind logged in to a virtual device, reporting to receiver; null when the login failed.
template <class Base>
QSharedPointer<devBase> zqAdapterLoggedIn(zqEventRecorderOf<Base> &receiver, const std::string &loginJson,
                                          quintptr key = 0, void *user = nullptr)
{
    QSharedPointer<devBase> device = devBase::createDevice(0);
    devLoginRequest login;
    login.receiver = &receiver;
    login.user = user;
    login.alarmKey = key;
    login.json = loginJson.c_str();
    if (device->login(login) != 0 || !receiver.waitStatus(1000, "success"))
        return QSharedPointer<devBase>();
    return device;
}
