#include "zqlog.h"

zqLog *zqLog::getInstance()
{
    static zqLog log;
    return &log;
}

zqLog::zqLog() = default;

void zqLog::deleteExpiredLogs() {}
