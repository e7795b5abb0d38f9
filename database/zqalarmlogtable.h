#pragma once

#include "databasewrap.h"
#include "qlogevent.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QDateTime;
class zqchanneldata;
struct zquser;

// One row of TAlarmLog as it travels between the alarm areas and the table.
struct zqAlarmLog : public zqlogbaseclass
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

    // Filled by the search for display.
    QString userName;
    QString groupName;
    QString channelName;
    QString contentText;
    QString typeText;
};

// What the search shows beside its rows, copied from the account and device models by the caller on the GUI
// thread when it asks: the job runs on the worker, where those models must not be read.
struct zqAlarmLogNames
{
    qint64 currentUserId = 0;
    int currentUserType = 1;             // 0 administrator: sees every user's rows; others only their own
    QHash<qint64, QString> userNames;    // every account by ID
    QHash<quint64, QString> groupNames;  // the groups of the device tree by ID
};

// The alarm log (TAlarmLog on "Alarm"); made short-lived per call.
class zqAlarmLogTable : public QObject
{
    Q_OBJECT
public:
    // Log type that searches every type.
    static constexpr int kAllTypes = 85;
    // Rows a search hands back at most, the newest.
    static constexpr int kMaxSearchRows = 4000;

    using QObject::QObject;
    ~zqAlarmLogTable() override;

    // Values are bound, never spliced: comments and names come from devices. Empty for an unknown row kind.
    static zqBatchStatement buildInsertSql(const zqAlarmLog &record);
    void addLog(const zqAlarmLog &record);
    // Statements built with buildInsertSql, into the batch of "Alarm" in list order.
    bool addLogs(const QList<zqBatchStatement> &statements);

    // The search statement: a user (or none), the channels' IDs and groups, a log type (kAllTypes for all) and
    // the time range. Only numbers the program formats reach the text; the times are bound.
    static zqBatchStatement buildSearchSql(const zquser *user, const QList<zqchanneldata *> &channels, int logType,
                                           const QDateTime &begin, const QDateTime &end, const zqAlarmLogNames &names);
    // Queued: the rows, newest first, at most kMaxSearchRows, come back to the receiver as a QlogEvent. What the
    // job needs of the channels and names is copied here, so the caller may change them at once.
    void queryLogs(const zquser *user, const QList<zqchanneldata *> &channels, int logType, const QDateTime &begin,
                   const QDateTime &end, QObject *receiver, const zqAlarmLogNames &names);
    // Queued: every row up to and including the time.
    void deleteBefore(const QDateTime &time);
    // Blocking: every row of the user; false when it failed.
    bool deleteByUser(qint64 userId);

    // The display texts of a log type and of a row's content; languageCode is the configured language bit.
    static QString typeText(int logType, unsigned int languageCode);
    static QString contentText(quint8 logType, quint32 content, const QString &comment, unsigned int languageCode);
};
