#pragma once

#include <QObject>
#include <QString>

class zqdatabase;

// An attendance scene of an AI device, a row of TAttendanceScene.
struct zqAttendanceScene
{
    qint64 id = 0;
    qint64 deviceId = 0;    // kept by the caller; the query does not touch it
    qint32 type = 0;
    QString themeName;      // empty: no scene
    QString groupIdList;    // face group ids joined by "-"
    QString channelIdList;
    QString startTime;
    QString endTime;
    qint32 indexTime = 0;
};

// TAttendanceScene on "base": read and upgraded, never written.
class zqattentdancescenetable : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Blocking: the last scene of the device with the type, or the record with empty texts when there is none.
    zqAttendanceScene &queryScenes(zqAttendanceScene &scene, quint64 deviceId, int type);

    // Start-up schema check inside the transaction of "base": makes the scene, correction and person tables an
    // older file lacks and adds the newer scene columns.
    static bool checkTable(zqdatabase *db);
};
