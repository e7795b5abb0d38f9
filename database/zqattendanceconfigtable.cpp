#include "zqattendanceconfigtable.h"

#include "databasewrap.h"
#include "zqdbtransaction.h"
#include "zqtemplatetables.h"

#include <QDebug>
#include <QLocale>
#include <QSqlQuery>

namespace {

const char *const kTimeFormat = "hh:mm";
const char *const kDateFormat = "yyyy-MM-dd";
const char *const kDefaultRestTime = "08:00-08:30 12:00-13:00 17:00-18:00";

DataBaseWrap *base() { return DataBaseWrap::getDataBase(QStringLiteral("base")); }

// Times and dates are stored in one fixed form, whatever the interface language.
QLocale fixedLocale() { return QLocale(QLocale::English, QLocale::UnitedStates); }

QString timeText(const QTime &time) { return fixedLocale().toString(time, QLatin1String(kTimeFormat)); }

QTime readTime(const QString &text) { return fixedLocale().toTime(text, QLatin1String(kTimeFormat)); }

QString windowText(const QTime &start, const QTime &end) { return timeText(start) + QLatin1Char('-') + timeText(end); }

void readWindow(const QString &text, QTime *start, QTime *end)
{
    const QStringList parts = text.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    *start = readTime(parts.value(0));
    *end = parts.size() > 1 ? readTime(parts.at(1)) : QTime();
}

// Runs the writes in one transaction; the first failure undoes them all.
bool writeAll(zqdatabase *db, const QList<zqBatchStatement> &writes, const char *where)
{
    return zqdbtransaction::inOne(db, [&] {
        for (const zqBatchStatement &write : writes) {
            if (!db->exec(write.sql, write.values)) {
                qDebug() << where << "sql errno:" << db->lastError();
                return false;
            }
        }
        return true;
    });
}

bool sendWrites(const QList<zqBatchStatement> &writes, const char *where)
{
    bool ok = false;
    base()->sendSql([&](zqdatabase *db) { ok = writeAll(db, writes, where); });
    return ok;
}

void postWrites(const QList<zqBatchStatement> &writes, const char *where)
{
    base()->postSql([writes, where](zqdatabase *db) { writeAll(db, writes, where); });
}

QList<zqBatchStatement> replaceRules(const zqAttendanceBasicRules &r)
{
    return {{QStringLiteral("DELETE FROM TAttendanceBasicRules"), {}},
            {QStringLiteral("INSERT INTO TAttendanceBasicRules(Weekend_settings,Late,Leave_early,No_sign_in,Not_signed_out,"
                            "On_duty_time,Off_duty_time,Out_effective_time,In_effective_time,Rest_time,Rest_config) "
                            "VALUES(?,?,?,?,?,?,?,?,?,?,?)"),
             {r.weekendSettings, r.late, r.leaveEarly, r.noSignIn, r.notSignedOut, timeText(r.onDutyTime),
              timeText(r.offDutyTime), windowText(r.signOutStart, r.signOutEnd), windowText(r.signInStart, r.signInEnd),
              r.restTime, r.restConfig}}};
}

QList<zqBatchStatement> replaceHolidays(const QList<zqAttendanceHoliday> &holidays)
{
    QList<zqBatchStatement> writes{{QStringLiteral("DELETE FROM TAttendanceHolidaySetting"), {}}};
    for (const zqAttendanceHoliday &h : holidays) {
        writes << zqBatchStatement{QStringLiteral("INSERT INTO TAttendanceHolidaySetting(Holiday,Days,Holiday_type,Date,"
                                                  "Grade,Annual_cycle) VALUES(?,?,?,?,?,?)"),
                                   {h.holiday, h.days, h.holidayType, fixedLocale().toString(h.date, QLatin1String(kDateFormat)),
                                    h.grade, h.annualCycle}};
    }
    return writes;
}

QList<zqBatchStatement> replaceLevels(const zqOvertimeLevels &levels)
{
    QList<zqBatchStatement> writes{{QStringLiteral("DELETE FROM TAttendanceOvertimeSetting"), {}}};
    for (auto it = levels.cbegin(); it != levels.cend(); ++it) {
        const zqOvertimeLevel &level = *it.value();
        QVariantList values{it.key(), level.levelState};
        for (const QString &range : level.days)
            values << range;
        values << level.hourRatio << (level.weekendLevel == it.key() ? 1 : 0);
        writes << zqBatchStatement{QStringLiteral("INSERT INTO TAttendanceOvertimeSetting(Overtime_level,Level_state,Mon,"
                                                  "Tue,Wed,Thu,Fri,Sat,Sun,Hour_ratio,Weekend_overtime) "
                                                  "VALUES(?,?,?,?,?,?,?,?,?,?,?)"),
                                   values};
    }
    return writes;
}

QList<zqBatchStatement> addLeaves(const QStringList &names)
{
    QList<zqBatchStatement> writes;
    for (const QString &name : names)
        writes << zqBatchStatement{QStringLiteral("INSERT INTO TAttendanceLeaveSetting(Leave_Type) VALUES(?)"), {name}};
    return writes;
}

QList<zqBatchStatement> addTypes(const QMap<QString, QStringList> &types)
{
    QList<zqBatchStatement> writes;
    for (auto it = types.cbegin(); it != types.cend(); ++it) {
        for (const QString &type : it.value())
            writes << zqBatchStatement{QStringLiteral("INSERT INTO TAttendanceType(L_Type,Type)VALUES(?, ?)"),
                                       {it.key(), type}};
    }
    return writes;
}

void loadRules(zqdatabase *db, zqAttendanceBasicRules *rules)
{
    if (!db->exec(QStringLiteral("SELECT Weekend_settings,Late,Leave_early,No_sign_in,Not_signed_out,On_duty_time,"
                                 "Off_duty_time,Out_effective_time,In_effective_time,Rest_time,Rest_config  "
                                 "FROM TAttendanceBasicRules;")))
        return;
    QSqlQuery &query = db->getQuery();
    while (query.next()) {
        rules->weekendSettings = query.value(0).toInt();
        rules->late = query.value(1).toInt();
        rules->leaveEarly = query.value(2).toInt();
        rules->noSignIn = query.value(3).toInt();
        rules->notSignedOut = query.value(4).toInt();
        rules->onDutyTime = readTime(query.value(5).toString());
        rules->offDutyTime = readTime(query.value(6).toString());
        readWindow(query.value(7).toString(), &rules->signOutStart, &rules->signOutEnd);
        readWindow(query.value(8).toString(), &rules->signInStart, &rules->signInEnd);
        rules->restTime = query.value(9).toString();
        rules->restConfig = query.value(10).toInt();
    }
}

void loadHolidays(zqdatabase *db, QList<zqAttendanceHoliday> *holidays)
{
    if (!db->exec(QStringLiteral("SELECT Holiday,Days,Holiday_type,Date,Grade,Annual_cycle FROM TAttendanceHolidaySetting;")))
        return;
    QSqlQuery &query = db->getQuery();
    while (query.next()) {
        zqAttendanceHoliday h;
        h.holiday = query.value(0).toString();
        h.days = query.value(1).toInt();
        h.holidayType = query.value(2).toInt();
        h.date = fixedLocale().toDate(query.value(3).toString(), QLatin1String(kDateFormat));
        h.grade = query.value(4).toInt();
        h.annualCycle = query.value(5).toBool();
        holidays->append(h);
    }
}

void loadLevels(zqdatabase *db, zqOvertimeLevels *levels)
{
    if (!db->exec(QStringLiteral("SELECT Overtime_level,Level_state,Mon,Tue,Wed,Thu,Fri,Sat,Sun,Hour_ratio,"
                                 "Weekend_overtime FROM TAttendanceOvertimeSetting;")))
        return;
    QSqlQuery &query = db->getQuery();
    int weekendLevel = 0;
    while (query.next()) {
        auto level = std::make_shared<zqOvertimeLevel>();
        const int number = query.value(0).toInt();
        level->levelState = query.value(1).toBool();
        for (int day = 0; day < 7; ++day)
            level->days[size_t(day)] = query.value(2 + day).toString();
        level->hourRatio = query.value(9).toDouble();
        if (query.value(10).toInt() != 0 && weekendLevel == 0)
            weekendLevel = number;
        levels->insert(number, level);
    }
    // The file marks the weekend level on its own row; every record carries its number, as the page sets it.
    for (const auto &level : qAsConst(*levels))
        level->weekendLevel = weekendLevel;
}

} // namespace

zqattendanceconfigtable::zqattendanceconfigtable(QObject *parent)
    : QObject(parent)
{
    base()->sendSql([this](zqdatabase *db) {
        if (!db)
            return;
        loadRules(db, &m_rules);
        loadHolidays(db, &m_holidays);
        loadLevels(db, &m_levels);
    });
}

zqAttendanceBasicRules zqattendanceconfigtable::getBasicRules() const { return m_rules; }

void zqattendanceconfigtable::saveBasicRules(const zqAttendanceBasicRules &rules)
{
    m_rules = rules;
    postWrites(replaceRules(rules), "zqattendanceconfigtable::saveBasicRules");
}

QList<zqAttendanceHoliday> zqattendanceconfigtable::getHolidays() const { return m_holidays; }

void zqattendanceconfigtable::saveHolidays(const QList<zqAttendanceHoliday> &holidays)
{
    m_holidays = holidays;
    postWrites(replaceHolidays(holidays), "zqattendanceconfigtable::saveHolidays");
}

zqAttendanceHoliday zqattendanceconfigtable::getHoliday(const QDate &date) const
{
    for (const zqAttendanceHoliday &h : m_holidays) {
        if (h.date > date)
            break;
        if (h.date == date || h.date.daysTo(date) < h.days)
            return h;
    }
    return zqAttendanceHoliday();
}

zqOvertimeLevels zqattendanceconfigtable::getOvertimeSettings() const { return m_levels; }

bool zqattendanceconfigtable::saveOvertimeSettings(const zqOvertimeLevels &levels)
{
    const bool ok = sendWrites(replaceLevels(levels), "zqattendanceconfigtable::saveOvertimeSettings");
    // The cache follows the file, so the weighting does not change at the next start.
    if (ok)
        m_levels = levels;
    return ok;
}

float zqattendanceconfigtable::calcOvertime(const QDate &date, float hours) const
{
    if (hours == 0.0f || !date.isValid())
        return 0.0f;
    const double h = hours;
    const zqAttendanceHoliday holiday = getHoliday(date);
    const int dayOfWeek = date.dayOfWeek();
    const bool weekend = m_rules.weekendSettings & (1 << (dayOfWeek - 1));
    double total = 0;
    for (auto it = m_levels.cbegin(); it != m_levels.cend(); ++it) {
        const zqOvertimeLevel &level = *it.value();
        const QStringList range = level.day(dayOfWeek).split(QLatin1Char('-'), Qt::KeepEmptyParts);
        if (range.size() < 2)
            return 0.0f;
        const double from = range.at(0).toDouble();
        const double to = range.at(1).toDouble();
        if (it == m_levels.cbegin() && from > 0 && h > from)
            total = from;
        if (holiday.grade != 0) {
            if (holiday.grade == it.key())
                return float(h * level.hourRatio);
            continue;
        }
        if (weekend && level.weekendLevel != 0 && holiday.holidayType == 0) {
            if (level.weekendLevel == it.key())
                return float(h * level.hourRatio);
            continue;
        }
        if (from == to && h <= to)
            return float(h);
        if (h > from && h <= to)
            return float((h - from) * level.hourRatio + total);
        if (h > to) {
            total += (to - from) * level.hourRatio;
            if (std::next(it) == m_levels.cend())
                total += h - to;
            continue;
        }
        return float(h);
    }
    return float(total);
}

bool zqattendanceconfigtable::clearLeaveSettings()
{
    return sendWrites({{QStringLiteral("DELETE FROM TAttendanceLeaveSetting"), {}}},
                      "zqattendanceconfigtable::clearLeaveSettings");
}

void zqattendanceconfigtable::addLeaveSetting(const QStringList &names)
{
    postWrites(addLeaves(names), "zqattendanceconfigtable::addLeaveSetting");
}

void zqattendanceconfigtable::queryLeaveSettings(QStringList &names)
{
    base()->sendSql([&](zqdatabase *db) {
        if (!db || !db->exec(QStringLiteral("SELECT Leave_Type FROM TAttendanceLeaveSetting;")))
            return;
        while (db->getQuery().next())
            names << db->getQuery().value(0).toString();
    });
}

bool zqattendanceconfigtable::clearAttendanceTypes()
{
    return sendWrites({{QStringLiteral("DELETE FROM TAttendanceType"), {}}}, "zqattendanceconfigtable::clearAttendanceTypes");
}

void zqattendanceconfigtable::addAttendanceType(const QMap<QString, QStringList> &types)
{
    postWrites(addTypes(types), "zqattendanceconfigtable::addAttendanceType");
}

void zqattendanceconfigtable::queryAttendanceTypes(QMap<QString, QStringList> &types)
{
    base()->sendSql([&](zqdatabase *db) {
        if (!db || !db->exec(QStringLiteral("SELECT L_Type,Type FROM TAttendanceType;")))
            return;
        while (db->getQuery().next())
            types[db->getQuery().value(0).toString()] << db->getQuery().value(1).toString();
    });
}

bool zqattendanceconfigtable::replaceLeaveSettings(const QStringList &names, const QMap<QString, QStringList> &types)
{
    const QList<zqBatchStatement> writes = QList<zqBatchStatement>{{QStringLiteral("DELETE FROM TAttendanceType"), {}},
                                                                   {QStringLiteral("DELETE FROM TAttendanceLeaveSetting"), {}}}
        + addLeaves(names) + addTypes(types);
    return sendWrites(writes, "zqattendanceconfigtable::replaceLeaveSettings");
}

bool zqattendanceconfigtable::checkTable(zqdatabase *db)
{
    if (!db)
        return false;
    bool ok = zqCreateMissingTables(db, QStringLiteral("base"),
                                    {QStringLiteral("TAttendanceBasicRules"), QStringLiteral("TAttendanceHolidaySetting"),
                                     QStringLiteral("TAttendanceOvertimeSetting"), QStringLiteral("TAttendanceLeaveSetting"),
                                     QStringLiteral("TAttendanceType")});
    const QString table = QStringLiteral("TAttendanceBasicRules");
    if (!db->columnExists(table, QStringLiteral("Rest_time"))) {
        ok = db->upgrade(QStringLiteral("ALTER TABLE TAttendanceBasicRules ADD Rest_time TEXT"))
            && db->exec(QStringLiteral("UPDATE TAttendanceBasicRules SET Rest_time = ?"), {QLatin1String(kDefaultRestTime)})
            && ok;
    }
    if (!db->columnExists(table, QStringLiteral("Rest_config"))) {
        ok = db->upgrade(QStringLiteral("ALTER TABLE TAttendanceBasicRules ADD Rest_config INTEGER"))
            && db->upgrade(QStringLiteral("UPDATE TAttendanceBasicRules SET Rest_config = 0")) && ok;
    }
    return ok;
}
