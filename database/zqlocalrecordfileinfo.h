#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// One record file written on this computer, as the local record file tables index it.
class zqLocalRecordFileInfo : public QObject
{
    Q_OBJECT
public:
    // Event type numbers of the calendar that label a recording: manual, and the local recorder's own.
    static constexpr int kManualType = 40;
    static constexpr int kRecorderType = 41;

    explicit zqLocalRecordFileInfo(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    quint64 ID = 0;
    quint64 GroupDevId = 0;
    quint64 ChannelId = 0;
    QString filePath;
    QDateTime SaveTime;
    QDateTime SaveStartTime;
    QDateTime StartTime;
    QDateTime EndTime;
    bool valid = false; // start and end known
    qint32 Factory = 0;
    qint32 AlarmType = kRecorderType;
    bool Lock = false;
};
