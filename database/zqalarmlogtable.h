#pragma once

#include "databasewrap.h"

#include <QList>
#include <QObject>
#include <QString>

// One row of TAlarmLog as it travels between the alarm areas and the table.
struct zqAlarmLog
{
    qint64 userId = 0;
    qint64 groupId = 0;
    qint64 deviceId = 0;
    qint64 channelId = 0;
    QString timeText;  // "yyyy-MM-dd hh:mm:ss"
    quint8 logType = 0;
    quint32 content = 0;
    QString comment;
    int rowKind = 0;  // which columns an insert writes: 1, 2, 4 or 5
};

// The alarm log (TAlarmLog on "Alarm"); made short-lived per call.
class zqAlarmLogTable : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Values are bound, never spliced: comments and names come from devices. Empty for an unknown row kind.
    static zqBatchStatement buildInsertSql(const zqAlarmLog &record);
    void addLog(const zqAlarmLog &record);
    // Statements built with buildInsertSql, into the batch of "Alarm" in list order.
    bool addLogs(const QList<zqBatchStatement> &statements);
};
