#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

class DeviceIteminfo;

// One event of a PoE switch as the switch event model keeps it.
struct zqSwitchAlarmEvent
{
    int number = 0;  // the model's own; not stored, 0 when read back
    int port = -1;   // -1 when the event concerns no port
    QString time;
    QString source;
    QString portInfo;
    QString eventContent;
    int status = 0;
};

// The events of each switch, by the switch's device record.
using zqSwitchEventMap = QMap<DeviceIteminfo *, QList<zqSwitchAlarmEvent>>;

// Table TSwitchAlarmEvent on "Alarm"; made short-lived per call. Every operation is a blocking job.
class zqswitchalarmeventtable : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~zqswitchalarmeventtable() override;

    // Adds the state column to a table written before it existed.
    void checkTable();
    // The stored events in stored order, grouped by device. findDevice runs on the calling thread after the job;
    // rows of ids it does not know are dropped.
    zqSwitchEventMap queryEvents(const std::function<DeviceIteminfo *(quint64)> &findDevice);
    // Replaces every stored event by those of the map, in one transaction: false, with the stored events left as
    // they were, when any statement failed.
    bool addAlarmEvent(const zqSwitchEventMap &events);
};
