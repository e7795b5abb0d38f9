#pragma once

#include "qdatabaseevent.h"

#include <QList>
#include <QMap>
#include <QObject>

class zqpeseondata;

// TPersonnelManagement on "base": the persons of the devices' face libraries, kept for attendance.
class zqpeseonnelmanagementtable : public QObject
{
    Q_OBJECT
public:
    // The result event of queryPersons, with the query operation code.
    static constexpr int kPersonsEvent = zqDbEvent::kChannels;

    using QObject::QObject;

    // Queued: fills the caller's map (by face id) on the worker with new records the caller owns, then, when notify
    // is not 0, posts the event to the receiver. The caller leaves the map alone until the event arrives.
    void queryPersons(QMap<int, zqpeseondata *> *persons, QObject *receiver, quint64 deviceId, int notify);
    // Blocking; false when the row was not written.
    bool modifyPersonnel(const zqpeseondata &person);
    // Blocking: deletes the vanished persons, updates the changed ones and inserts the new ones (whose ids are set)
    // in one transaction. On any failure nothing of it stays and the new persons keep id 0.
    bool updataPerSonnelInfo(const QList<zqpeseondata *> &added, const QList<zqpeseondata *> &changed,
                             const QList<zqpeseondata *> &vanished);
};
