#pragma once

#include <QObject>

// One channel of the local-recording schedule: a row of TAlarmAndManualSchedule.
class zqLocalRecordPlan : public QObject
{
    Q_OBJECT
public:
    explicit zqLocalRecordPlan(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    quint64 channelId = 0;
    quint8 IsChecked = 0;
    quint8 IsStart = 0;
};
