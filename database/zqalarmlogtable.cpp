#include "zqalarmlogtable.h"

namespace {

DataBaseWrap *alarmConnection() { return DataBaseWrap::getDataBase(QStringLiteral("Alarm")); }

} // namespace

zqBatchStatement zqAlarmLogTable::buildInsertSql(const zqAlarmLog &r)
{
    QStringList columns{QStringLiteral("UserID")};
    QVariantList values{r.userId};
    switch (r.rowKind) {
    case 1:
        break;
    case 5:
        columns << QStringLiteral("GroupID") << QStringLiteral("GroupDeviceID") << QStringLiteral("GroupChannelID");
        values << r.groupId << r.deviceId << r.channelId;
        break;
    case 4:
        columns << QStringLiteral("GroupID") << QStringLiteral("GroupDeviceID");
        values << r.groupId << r.deviceId;
        break;
    case 2:
        columns << QStringLiteral("GroupID");
        values << r.groupId;
        break;
    default:
        return {};
    }
    columns << QStringLiteral("HappenTime") << QStringLiteral("LogType") << QStringLiteral("Content")
            << QStringLiteral("Comment");
    values << r.timeText << uint(r.logType) << r.content << r.comment;
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return {QStringLiteral("INSERT INTO TAlarmLog(%1) VALUES(%2)").arg(columns.join(','), marks.join(',')), values};
}

void zqAlarmLogTable::addLog(const zqAlarmLog &record)
{
    const zqBatchStatement statement = buildInsertSql(record);
    if (!statement.sql.isEmpty())
        alarmConnection()->msgSql(statement);
}

bool zqAlarmLogTable::addLogs(const QList<zqBatchStatement> &statements)
{
    alarmConnection()->msgSqlList(statements);
    return true;
}
