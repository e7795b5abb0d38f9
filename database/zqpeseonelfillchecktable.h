#pragma once

#include <QList>
#include <QObject>
#include <QString>

// A manual attendance correction of a person, a row of TAttendanceFillCheck.
struct zqFillCheckInfo
{
    qint32 id = 0;
    qint32 personId = 0;    // row of TPersonnelManagement
    QString mainType;
    QString subType;
    QString startTime;      // "yyyy-MM-dd hh:mm:ss"
    QString endTime;
    QString remark;
    quintptr tag = 0;       // the caller's own; not stored
};

// TAttendanceFillCheck on "base".
class zqpeseonelfillchecktable : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Blocking; on success the record gets its new id.
    bool addFillCheckInfos(zqFillCheckInfo &info);
    // Blocking, one row after another; false when any delete failed.
    bool deleteFillCheck(const QList<zqFillCheckInfo *> &infos);
    // Blocking; appends new records the caller owns.
    bool queryFillChecks(QList<zqFillCheckInfo *> &infos, int personId);
    // Queued on copies of the records.
    void modifyFillCheckInfo(const QList<zqFillCheckInfo *> &infos);
};
