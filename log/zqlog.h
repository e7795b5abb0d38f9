#pragma once

#include <QObject>

// Writer of operation, system and alarm log rows.
class zqLog : public QObject
{
    Q_OBJECT
public:
    static zqLog *getInstance();
    // Removes log rows older than the configured keeping time; re-arms itself for the next midnight.
    void deleteExpiredLogs();

private:
    zqLog();
};
