#pragma once

#include <QObject>

// Runs the daily deletion of expired log rows.
class zqlogtimer : public QObject
{
    Q_OBJECT
public:
    explicit zqlogtimer(QObject *parent = nullptr);
};
