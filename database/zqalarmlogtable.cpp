#include "zqalarmlogtable.h"

#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqlanguagetable.h"
#include "zquser.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QLocale>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>

#include <set>

namespace {

DataBaseWrap *alarmConnection() { return DataBaseWrap::getDataBase(QStringLiteral("Alarm")); }

QString timeText(const QDateTime &time)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(time, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Text of a code: its own text, or with a suffix entry its text followed by text 1 ("Alarm").
struct zqLogText
{
    int from;
    int to;
    int textId;
    bool suffix;
};

const zqLogText kTypeTexts[] = {
    {3, 3, 660, false},     {4, 4, 661, false},     {5, 5, 662, false},     {6, 6, 254, false},
    {8, 8, 183, false},     {9, 9, 119, false},     {10, 10, 247, false},   {11, 11, 698, false},
    {12, 12, 176, false},   {13, 13, 83, false},    {14, 14, 33, false},    {15, 15, 1808, false},
    {16, 16, 1804, false},  {17, 17, 1805, false},  {18, 18, 1806, false},  {19, 19, 1807, false},
    {20, 20, 1809, false},  {23, 36, 1133, false},  {37, 37, 1141, false},  {38, 38, 1142, false},
    {39, 39, 1144, false},  {40, 43, 1143, false},  {69, 69, 2630, false},  {70, 70, 2631, false},
    {71, 71, 2632, false},  {72, 72, 3970, false},  {73, 73, 2678, false},  {74, 74, 3427, false},
    {75, 75, 3428, false},  {76, 76, 3429, false},  {44, 44, 1720, true},   {45, 45, 2481, true},
    {46, 46, 2482, true},   {47, 47, 2483, true},   {48, 48, 2484, true},   {49, 49, 1295, true},
    {50, 50, 1294, true},   {51, 51, 2196, true},   {52, 52, 1296, true},   {53, 53, 1297, true},
    {54, 54, 2195, true},   {55, 57, 2643, true},   {58, 58, 2222, true},   {59, 59, 2445, true},
    {60, 62, 2630, true},   {63, 65, 2631, true},   {66, 68, 2632, true},   {80, 80, 4072, true},
    {81, 81, 4073, true},   {82, 82, 4074, true},   {83, 83, 3714, true},   {84, 84, 3970, true},
};

const zqLogText kContentTexts[] = {
    {2, 2, 305, false},     {3, 3, 660, false},     {4, 4, 306, false},     {5, 5, 662, false},
    {6, 6, 254, false},     {8, 8, 183, false},     {9, 9, 119, false},     {10, 10, 247, false},
    {11, 11, 698, false},   {12, 12, 176, false},   {13, 13, 83, false},    {14, 14, 33, false},
    {15, 15, 1808, false},  {16, 16, 1804, false},  {17, 17, 1805, false},  {18, 18, 1806, false},
    {19, 19, 1807, false},  {20, 20, 1809, false},  {23, 23, 407, false},   {24, 24, 103, false},
    {25, 25, 407, false},   {26, 26, 98, false},    {27, 27, 26, false},    {28, 28, 2197, false},
    {29, 29, 309, false},   {30, 30, 3118, false},  {31, 31, 3119, false},  {32, 32, 3124, false},
    {33, 33, 3120, false},  {34, 34, 3121, false},  {35, 35, 3122, false},  {36, 36, 3123, false},
    {37, 37, 1141, false},  {38, 38, 1142, false},  {39, 39, 1144, false},  {40, 40, 371, false},
    {41, 41, 372, false},   {42, 42, 373, false},   {43, 43, 374, false},   {69, 69, 2630, false},
    {70, 70, 2631, false},  {71, 71, 2632, false},  {72, 72, 3970, false},  {73, 73, 2678, false},
    {74, 74, 3427, false},  {75, 75, 3428, false},  {76, 76, 3429, false},  {44, 44, 1720, true},
    {45, 45, 2481, true},   {46, 46, 2482, true},   {47, 47, 2483, true},   {48, 48, 2484, true},
    {49, 49, 1295, true},   {50, 50, 1294, true},   {51, 51, 2196, true},   {52, 52, 1296, true},
    {53, 53, 1297, true},   {54, 54, 2195, true},   {55, 55, 916, true},    {56, 56, 2199, true},
    {57, 57, 2190, true},   {58, 58, 2222, true},   {59, 59, 2445, true},   {60, 60, 2633, true},
    {61, 61, 2634, true},   {62, 62, 2635, true},   {63, 63, 2636, true},   {64, 64, 2637, true},
    {65, 65, 2638, true},   {66, 66, 2639, true},   {67, 67, 2640, true},   {68, 68, 2641, true},
    {80, 80, 4072, true},   {81, 81, 4073, true},   {82, 82, 4074, true},   {83, 83, 3714, true},
    {84, 84, 3970, true},
};

constexpr int kAlarmSuffixText = 1;
// Languages whose suffix joins without a space.
constexpr unsigned int kJoinedLanguages[] = {2, 0x10000};

template <size_t N>
QString lookUp(const zqLogText (&table)[N], qint64 code, unsigned int languageCode, bool lowerSuffix)
{
    for (const zqLogText &entry : table) {
        if (code < entry.from || code > entry.to)
            continue;
        QString text = getLangText(entry.textId);
        if (!entry.suffix)
            return text;
        const QString suffix = getLangText(kAlarmSuffixText);
        for (unsigned int joined : kJoinedLanguages)
            if (languageCode == joined)
                return text + suffix;
        return text + QLatin1Char(' ') + (lowerSuffix ? suffix.toLower() : suffix);
    }
    return QString();
}

// Log types whose rows belong to a group rather than to one channel.
constexpr int kGroupTypes[] = {44, 23, 37, 38, 39, 40};

bool isGroupType(int logType)
{
    for (int type : kGroupTypes)
        if (type == logType)
            return true;
    return false;
}

QString channelFilter(const QList<zqchanneldata *> &channels, int logType)
{
    QStringList channelIds;
    std::set<quint64> groupIds;
    for (const zqchanneldata *channel : channels) {
        channelIds << QString::number(channel->m_id);
        groupIds.insert(channel->m_groupId);
    }
    QStringList groups;
    for (quint64 id : groupIds)
        groups << QString::number(id);
    const QString channelPart = QStringLiteral("GroupChannelID IN(%1)").arg(channelIds.join(','));
    const QString groupPart = QStringLiteral("GroupID IN(%1)").arg(groups.join(','));
    if (logType == zqAlarmLogTable::kAllTypes) {
        QStringList types;
        for (int type : kGroupTypes)
            types << QStringLiteral("LogType = %1").arg(type);
        return QStringLiteral("((%1 AND %2) OR (%3 AND (%4)))")
            .arg(channelPart, groupPart, groupPart, types.join(QStringLiteral(" OR ")));
    }
    return isGroupType(logType) ? groupPart : channelPart;
}

// What the job keeps of one listed channel.
struct zqChannelName
{
    quint64 id;
    quint64 groupId;
    QString caption;
};

} // namespace

zqAlarmLogTable::~zqAlarmLogTable() = default;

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

zqBatchStatement zqAlarmLogTable::buildSearchSql(const zquser *user, const QList<zqchanneldata *> &channels,
                                                 int logType, const QDateTime &begin, const QDateTime &end,
                                                 const zqAlarmLogNames &names)
{
    QStringList conditions;
    if (user)
        conditions << QStringLiteral("UserID = %1").arg(user->id);
    else if (names.currentUserType != 0)
        conditions << QStringLiteral("UserID = %1").arg(names.currentUserId);
    if (!channels.isEmpty())
        conditions << channelFilter(channels, logType);
    if (logType != kAllTypes)
        conditions << QStringLiteral("LogType = %1").arg(logType);
    conditions << QStringLiteral("HappenTime >= ?") << QStringLiteral("HappenTime <= ?");
    return {QStringLiteral("SELECT ID, UserID, GroupID, GroupChannelID, HappenTime, LogType, Content, Comment FROM "
                           "TAlarmLog WHERE %1 ORDER BY HappenTime DESC")
                .arg(conditions.join(QStringLiteral(" AND "))),
            {timeText(begin), timeText(end)}};
}

void zqAlarmLogTable::queryLogs(const zquser *user, const QList<zqchanneldata *> &channels, int logType,
                                const QDateTime &begin, const QDateTime &end, QObject *receiver,
                                const zqAlarmLogNames &names)
{
    const zqBatchStatement statement = buildSearchSql(user, channels, logType, begin, end, names);
    qDebug() << "zqAlarmLogTable::queryLogs sql:" << statement.sql;
    QList<zqChannelName> listed;
    for (const zqchanneldata *channel : channels)
        listed.append({channel->m_id, channel->m_groupId, channel->getName()});
    const unsigned int language = readIntSetting(zqClientConfig::instance()->languageCurrent);
    const QPointer<QObject> target(receiver);
    alarmConnection()->postSql([statement, listed, names, language, target](zqdatabase *db) {
        QlogEvent::Records records;
        if (db && db->exec(statement.sql, statement.values)) {
            QSqlQuery &query = db->getQuery();
            // Newest first, so the rows past the limit are the oldest.
            while (int(records.size()) < kMaxSearchRows && query.next()) {
                auto record = std::make_unique<zqAlarmLog>();
                record->userId = query.value(1).toLongLong();
                record->groupId = query.value(2).toLongLong();
                record->channelId = query.value(3).toLongLong();
                record->timeText = query.value(4).toString();
                record->logType = quint8(query.value(5).toUInt());
                record->content = query.value(6).toUInt();
                record->comment = query.value(7).toString();
                record->typeText = typeText(record->logType, language);
                record->contentText = contentText(record->logType, record->content, record->comment, language);
                for (const zqChannelName &channel : listed) {
                    if (quint64(record->groupId) == channel.groupId)
                        record->groupName = names.groupNames.value(channel.groupId);
                    if (quint64(record->channelId) == channel.id)
                        record->channelName = channel.caption;
                }
                record->userName = names.userNames.value(record->userId);
                records.push_back(std::move(record));
            }
        }
        if (target)
            QCoreApplication::postEvent(target, new QlogEvent(std::move(records), target));
    });
}

void zqAlarmLogTable::deleteBefore(const QDateTime &time)
{
    const QString cutOff = timeText(time);
    alarmConnection()->postSql([cutOff](zqdatabase *db) {
        if (db && !db->exec(QStringLiteral("DELETE FROM TAlarmLog WHERE HappenTime <= ?"), {cutOff}))
            qInfo() << "zqAlarmLogTable::deleteBefore sql errno:" << db->lastError();
    });
}

bool zqAlarmLogTable::deleteByUser(qint64 userId)
{
    bool ok = false;
    alarmConnection()->sendSql([userId, &ok](zqdatabase *db) {
        ok = db && db->exec(QStringLiteral("DELETE FROM TAlarmLog WHERE UserID = ?"), {userId});
        if (db && !ok)
            qInfo() << "zqAlarmLogTable::deleteByUser sql errno:" << db->lastError();
    });
    return ok;
}

QString zqAlarmLogTable::typeText(int logType, unsigned int languageCode)
{
    return lookUp(kTypeTexts, logType, languageCode, false);
}

QString zqAlarmLogTable::contentText(quint8 logType, quint32 content, const QString &comment,
                                     unsigned int languageCode)
{
    const bool codeOnly = (logType >= 23 && logType <= 36) || (logType >= 40 && logType <= 43);
    if (!comment.isEmpty() && !codeOnly)
        return comment;
    return lookUp(kContentTexts, content, languageCode, true);
}
