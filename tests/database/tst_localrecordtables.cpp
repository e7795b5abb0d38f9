#include "databasewrap.h"
#include "qlocalpbdataevent.h"
#include "zqalarmandmanualschedule.h"
#include "zqalarmscheduletable.h"
#include "zqdbtestutil.h"
#include "zqlocalalarmrecordfileinfotable.h"
#include "zqlocalalarmtable.h"
#include "zqlocalmanualrecordfileinfotable.h"
#include "zqlocalrecordfileinfo.h"
#include "zqlocalrecordplan.h"
#include "zqtesthome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Keeps the local playback events it receives.
class Receiver : public QObject
{
public:
    struct Answer
    {
        int type;
        qint64 first;
        QDate date;
        QVariant data;
    };
    QList<Answer> answers;

protected:
    void customEvent(QEvent *event) override
    {
        const auto *local = static_cast<QLocalPbDataEvent *>(event);
        answers << Answer{int(event->type()), local->first(), local->date(), local->data()};
    }
};

const QString kLocal = QStringLiteral("Local");

QString alarmTable(const QString &day) { return QStringLiteral("TLocalAlarmRecordFileInfo_") + day; }

QVariantList column(const QString &sql, const QString &connection = kLocal) { return zqQueryColumn(connection, sql); }

int rowCount(const QString &table)
{
    const QVariantList rows = column(QStringLiteral("SELECT count(*) FROM %1").arg(table));
    return rows.isEmpty() ? -1 : rows.first().toInt();
}

// Loads the alarm schedules (making the table on a fresh file) and waits until the job has run.
QList<zqAlarmScheduleInfo *> loadSchedules()
{
    QList<zqAlarmScheduleInfo *> list;
    zqalarmscheduletable().checkTable(&list, nullptr);
    zqQueryColumn(QStringLiteral("Alarm"), QStringLiteral("SELECT 1"));
    return list;
}

QDateTime at(const QString &text) { return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

// A finished file of the channel as its writer hands it over.
void finished(zqLocalRecordFileInfo &info, quint64 channel, const QString &path, const QString &start, int seconds)
{
    info.ChannelId = channel;
    info.filePath = path;
    info.StartTime = info.SaveStartTime = at(start);
    info.EndTime = info.StartTime.addSecs(seconds);
}

} // namespace

// The alarm schedules, the local recording channels, the record file index and the local calendar.
class tst_localrecordtables : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void scheduleDayValues_data();
    void scheduleDayValues();
    void scheduleHighBitsAreNoSlots();
    void scheduleChannelsKeepEveryRow();

    void tableNameForFile_data();
    void tableNameForFile();
    void registrationKeepsEveryFile();
    void closeAtNeedsStartAndEnd();
    void fileTimes_data();
    void fileTimes();
    void closeAllAcrossMidnight();
    void failedCreateIsTriedAgain();
    void queryFindsAndForgetsMissingFiles();
    void lockAndCleanup();
    void tableExpiry_data();
    void tableExpiry();
    void upgradeOfTheUndatedTables();

    void manualFilesAreManual();
    void manualCloseRules();

    void calendarMarks_data();
    void calendarMarks();
    void calendarRecordingsAndClearing();
    void calendarMonth();

private:
    // A real file in the day folder of the recordings.
    QString recordFile(const QString &day, const QString &name);
    zqLocalRecordFileInfo *entry(quint64 channel, const QString &path, const QDateTime &start);

    QTemporaryDir m_dir;
};

void tst_localrecordtables::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
}

void tst_localrecordtables::init() { QVERIFY(zqOpenFreshDatabases(m_dir.path())); }

void tst_localrecordtables::cleanupTestCase() { QVERIFY(zqCloseDatabases()); }

QString tst_localrecordtables::recordFile(const QString &day, const QString &name)
{
    QDir(m_dir.path()).mkpath(day);
    const QString path = m_dir.filePath(day + QLatin1Char('/') + name);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) ? path : QString();
}

zqLocalRecordFileInfo *tst_localrecordtables::entry(quint64 channel, const QString &path, const QDateTime &start)
{
    auto *info = new zqLocalRecordFileInfo;
    info->ChannelId = channel;
    info->GroupDevId = 7;
    info->filePath = path;
    info->Factory = 3;
    info->AlarmType = 5;
    info->StartTime = start;
    info->SaveStartTime = start;
    return info;
}

void tst_localrecordtables::scheduleDayValues_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("column");
    QTest::addColumn<qulonglong>("stored");
    QTest::newRow("Sunday 00:00") << 0 << "SundayPlan" << qulonglong(1);
    QTest::newRow("Saturday 23:30") << 6 * 48 + 47 << "SaturdayPlan" << qulonglong(140737488355328ULL);
    QTest::newRow("Wednesday 13:30") << 3 * 48 + 27 << "WednesdayPlan" << qulonglong(1ULL << 27);
}

void tst_localrecordtables::scheduleDayValues()
{
    QFETCH(int, slot);
    QFETCH(QString, column);
    QFETCH(qulonglong, stored);
    qDeleteAll(loadSchedules());
    zqAlarmScheduleInfo record;
    record.name = QStringLiteral("one slot");
    record.plan[slot] = 1;
    QVERIFY(zqalarmscheduletable().addSchedule(record));
    QVERIFY(record.id > 0);
    const QVariantList days = zqQueryColumn(QStringLiteral("Alarm"),
                                            QStringLiteral("SELECT SundayPlan + MondayPlan + TuesdayPlan + WednesdayPlan + "
                                                           "ThursdayPlan + FridayPlan + SaturdayPlan, %1 FROM TAlarmSchedule "
                                                           "WHERE ID = ?").arg(column),
                                            {record.id});
    QCOMPARE(days.value(0).toULongLong(), stored);
}

void tst_localrecordtables::scheduleHighBitsAreNoSlots()
{
    QList<zqAlarmScheduleInfo *> first = loadSchedules();
    QCOMPARE(first.size(), 3);
    qDeleteAll(first);
    QVERIFY(zqExec(QStringLiteral("Alarm"),
                   QStringLiteral("INSERT INTO TAlarmSchedule(Name, SundayPlan, MondayPlan, TuesdayPlan, WednesdayPlan, "
                                  "ThursdayPlan, FridayPlan, SaturdayPlan) VALUES('high', ?, 0, 0, 0, 0, 0, 0)"),
                   {qint64((1ULL << 48) | (1ULL << 62) | 2)}));
    QList<zqAlarmScheduleInfo *> list = loadSchedules();
    QCOMPARE(list.size(), 4);
    QCOMPARE(list.at(0)->name, QStringLiteral("OFF"));
    QByteArray expected(336, '\0');
    expected[1] = 1;
    QCOMPARE(list.at(3)->plan, expected);
    qDeleteAll(list);
}

void tst_localrecordtables::scheduleChannelsKeepEveryRow()
{
    zqalarmandmanualschedule table;
    zqLocalRecordPlan plan;
    plan.channelId = 0x100000001ULL;
    plan.IsChecked = 1;
    QVERIFY(table.addSchedules(plan));
    QVERIFY(table.addSchedules(plan));
    QList<zqLocalRecordPlan *> plans;
    QVERIFY(table.querySchedules(plans));
    QCOMPARE(plans.size(), 2);
    QCOMPARE(plans.at(1)->channelId, 0x100000001ULL);
    QCOMPARE(plans.at(1)->IsChecked, quint8(1));
    QCOMPARE(plans.at(1)->IsStart, quint8(0));
    qDeleteAll(plans);
}

void tst_localrecordtables::tableNameForFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("table");
    QTest::newRow("day folder") << "/home/u/rec/20240310/ch1_0930.zqmr" << alarmTable("20240310");
    QTest::newRow("backslashes") << "D:\\rec\\20240310\\ch1.zqmr" << alarmTable("20240310");
    QTest::newRow("no folder") << "ch1.zqmr" << "";
    QTest::newRow("seven digits") << "/rec/2024031/ch1.zqmr" << "";
    QTest::newRow("dashes") << "/rec/2024-03-1/ch1.zqmr" << "";
    QTest::newRow("suffix") << "/rec/20240310x/ch1.zqmr" << "";
    QTest::newRow("quote") << "/rec/20240310' OR 1/ch1.zqmr" << "";
    QTest::newRow("other digits") << QString::fromUtf8("/rec/２０２４０３１０/ch1.zqmr") << "";
    QTest::newRow("trailing slash") << "/rec/20240310/" << alarmTable("20240310");
}

void tst_localrecordtables::tableNameForFile()
{
    QFETCH(QString, path);
    QFETCH(QString, table);
    QCOMPARE(zqlocalalarmrecordfileinfotable::tableNameForFile(path), table);
}

void tst_localrecordtables::registrationKeepsEveryFile()
{
    zqlocalalarmrecordfileinfotable table;
    QSignalSpy plans(&table, &zqLocalRecordFileIndex::planRequested);
    const QDateTime start = QDateTime::currentDateTime().addSecs(-60);
    table.registerFileInfo(nullptr);
    table.registerFileInfo(entry(3, QString(), start));
    QCOMPARE(table.openCount(), 0);

    // Two files of one channel in a row: the first is written when the second arrives.
    const QString day = start.toString(QStringLiteral("yyyyMMdd"));
    table.registerFileInfo(entry(3, recordFile(day, "a.zqmr"), start));
    table.registerFileInfo(entry(3, recordFile(day, "b.zqmr"), start.addSecs(30)));
    QCOMPARE(table.openCount(), 1);
    QCOMPARE(table.openEntry(3)->filePath, m_dir.filePath(day + "/b.zqmr"));
    table.closeFileInfo(3);
    table.closeFileInfo(3); // nothing open any more
    QCOMPARE(table.openCount(), 0);
    QCOMPARE(plans.size(), 2);
    QCOMPARE(plans.first().at(0).toULongLong(), 3ULL);
    const QVariantList paths = column(QStringLiteral("SELECT filePath FROM %1 ORDER BY ID").arg(alarmTable(day)));
    QCOMPARE(paths, QVariantList({m_dir.filePath(day + "/a.zqmr"), m_dir.filePath(day + "/b.zqmr")}));
    const QVariantList row = column(QStringLiteral("SELECT GroupDevId || ',' || ChannelId || ',' || Factory || ',' || "
                                                   "AlarmType || ',' || Lock || ',' || StartTime FROM %1 WHERE ID = 1")
                                        .arg(alarmTable(day)));
    QCOMPARE(row.value(0).toString(),
             QStringLiteral("7,3,3,5,0,") + start.toString(QStringLiteral("yyyyMMdd hh:mm:ss")));
}

void tst_localrecordtables::closeAtNeedsStartAndEnd()
{
    zqlocalalarmrecordfileinfotable table;
    QVERIFY(!table.closeFileInfoAt(9, QDateTime::currentDateTime()));
    const QString path = recordFile("20240310", "c.zqmr");
    // Started by its writer: the first stamp is the end.
    table.registerFileInfo(entry(1, path, at("2024-03-10 10:00:00")));
    QVERIFY(table.closeFileInfoAt(1, at("2024-03-10 10:05:00")));
    // Without a start it takes two stamps.
    table.registerFileInfo(entry(2, path, QDateTime()));
    table.openEntry(2)->SaveStartTime = QDateTime();
    QVERIFY(!table.closeFileInfoAt(2, at("2024-03-10 11:00:00")));
    QVERIFY(table.closeFileInfoAt(2, at("2024-03-10 11:00:30")));
    QCOMPARE(column(QStringLiteral("SELECT StartTime || '-' || EndTime || '-' || SaveTime FROM %1 ORDER BY ID")
                        .arg(alarmTable("20240310"))),
             QVariantList({"20240310 10:00:00-20240310 10:05:00-20240310 10:05:00",
                           "20240310 11:00:00-20240310 11:00:30-20240310 11:00:30"}));
}

void tst_localrecordtables::fileTimes_data()
{
    QTest::addColumn<bool>("manual");
    QTest::addColumn<bool>("reader");
    QTest::addColumn<bool>("saveTimeKnown");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("saveTime");
    QTest::newRow("alarm, file read") << false << true << true << "10:01:00" << "12:01:00";
    QTest::newRow("alarm, file unread") << false << false << true << "10:00:10" << "12:00:10";
    QTest::newRow("manual, save time kept") << true << true << true << "10:01:00" << "12:30:00";
    QTest::newRow("manual, save time made") << true << true << false << "10:01:00" << "12:01:00";
}

void tst_localrecordtables::fileTimes()
{
    QFETCH(bool, manual);
    QFETCH(bool, reader);
    QFETCH(bool, saveTimeKnown);
    QFETCH(QString, end);
    QFETCH(QString, saveTime);
    zqLocalRecordFileIndex::setFileTimeReader([&](const QString &path, QDateTime *begin, QDateTime *last) {
        if (!reader || path != QLatin1String("own.zqmr"))
            return false;
        *begin = at("2024-03-10 10:00:00");
        *last = at("2024-03-10 10:01:00");
        return true;
    });
    zqLocalRecordFileInfo info;
    finished(info, 1, QStringLiteral("own.zqmr"), "2024-03-10 10:00:00", 10);
    info.SaveStartTime = at("2024-03-10 12:00:00");
    if (saveTimeKnown)
        info.SaveTime = at("2024-03-10 12:30:00");
    if (manual)
        zqlocalmanualrecordfileinfotable().readFileTimes(info);
    else
        zqlocalalarmrecordfileinfotable().readFileTimes(info);
    zqLocalRecordFileIndex::setFileTimeReader(nullptr);
    QCOMPARE(info.EndTime, at("2024-03-10 " + end));
    QCOMPARE(info.SaveTime, at("2024-03-10 " + saveTime));
    QVERIFY(info.valid);
}

void tst_localrecordtables::closeAllAcrossMidnight()
{
    zqlocalalarmrecordfileinfotable table;
    QSignalSpy plans(&table, &zqLocalRecordFileIndex::planRequested);
    // Three channels open at shutdown, one still in the folder of the day before.
    table.registerFileInfo(entry(5, recordFile("20240310", "late.zqmr"), at("2024-03-10 23:59:50")));
    table.registerFileInfo(entry(6, recordFile("20240311", "early.zqmr"), at("2024-03-11 00:00:05")));
    table.registerFileInfo(entry(8, recordFile("20240311", "two.zqmr"), at("2024-03-11 00:01:00")));
    table.closeAll();
    QCOMPARE(table.openCount(), 0);
    QCOMPARE(plans.size(), 3);
    QCOMPARE(column(QStringLiteral("SELECT ChannelId FROM %1").arg(alarmTable("20240310"))), QVariantList({5}));
    QCOMPARE(column(QStringLiteral("SELECT ChannelId FROM %1 ORDER BY ID").arg(alarmTable("20240311"))),
             QVariantList({6, 8}));
    // The shutdown time closes them.
    const QVariantList ends = column(QStringLiteral("SELECT EndTime FROM %1").arg(alarmTable("20240310")));
    QCOMPARE(ends.value(0).toString().left(8), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    table.closeAll(); // nothing open
    QCOMPARE(plans.size(), 3);
}

void tst_localrecordtables::failedCreateIsTriedAgain()
{
    // An index of the day's name makes its CREATE fail.
    QVERIFY(zqExec(kLocal, QStringLiteral("CREATE INDEX %1 ON TLocalManualRecordFileInfo(ID)").arg(alarmTable("20240312"))));
    zqlocalalarmrecordfileinfotable table;
    zqLocalRecordFileInfo first;
    first.filePath = recordFile("20240312", "one.zqmr");
    first.ChannelId = 1;
    QVERIFY(!table.saveFileInfo(first));
    QCOMPARE(first.ID, 0ULL);
    QVERIFY(zqExec(kLocal, QStringLiteral("DROP INDEX %1").arg(alarmTable("20240312"))));
    QVERIFY(table.saveFileInfo(first));
    QCOMPARE(first.ID, 1ULL);
    // A path whose folder is no day gets no row.
    zqLocalRecordFileInfo stray;
    stray.filePath = m_dir.filePath("x.zqmr");
    QVERIFY(!table.saveFileInfo(stray));
}

void tst_localrecordtables::queryFindsAndForgetsMissingFiles()
{
    zqlocalalarmrecordfileinfotable table;
    Receiver receiver;
    QList<zqLocalRecordFileInfo *> out;
    const QDateTime begin = at("2024-03-13 00:00:00");
    const QDateTime end = at("2024-03-14 00:00:00");
    QVERIFY(!table.queryFilesByChannel({5}, 4, begin, end, &receiver, &out));

    const QString kept = recordFile("20240313", "kept.zqmr");
    const QString gone = recordFile("20240313", "gone.zqmr");
    for (const QString &path : {kept, gone}) {
        zqLocalRecordFileInfo info;
        finished(info, 4, path, "2024-03-13 08:00:00", 10);
        info.AlarmType = 5;
        QVERIFY(table.saveFileInfo(info));
    }
    QVERIFY(QFile::remove(gone));
    QVERIFY(table.queryFilesByChannel({}, 4, begin, end, &receiver, &out));
    QVERIFY(table.queryFilesByChannel({9, 5}, 4, begin, end, &receiver, &out));
    ZQ_TRY_COMPARE(receiver.answers.size(), 2);
    QCOMPARE(receiver.answers.at(0).type, 1047);
    QCOMPARE(receiver.answers.at(0).first, 4);
    QCOMPARE(out.size(), 1);
    QCOMPARE(out.first()->filePath, kept);
    QCOMPARE(out.first()->AlarmType, 5);
    QVERIFY(out.first()->valid);
    QCOMPARE(out.first()->thread(), thread());
    QCOMPARE(rowCount(alarmTable("20240313")), 1);
    qDeleteAll(out);
}

void tst_localrecordtables::lockAndCleanup()
{
    zqlocalalarmrecordfileinfotable table;
    const QDate today = QDate::currentDate();
    const QString root = m_dir.filePath(QStringLiteral("disk1"));
    auto save = [&](const QDate &day, const QString &base, const QString &name) {
        zqLocalRecordFileInfo info;
        info.filePath = QStringLiteral("%1/%2/%3").arg(base, day.toString(QStringLiteral("yyyyMMdd")), name);
        info.StartTime = info.EndTime = QDateTime(day, QTime(1, 0));
        return table.saveFileInfo(info) ? info.ID : 0;
    };
    const QDate old = today.addDays(-5);
    const quint64 locked = save(old, root, "locked");
    save(old, root, "a");
    save(old, m_dir.filePath("disk2"), "elsewhere");
    save(today.addDays(-4), root, "b");
    for (int i = 0; i < 3; ++i)
        save(today, root, QStringLiteral("t%1").arg(i));

    QVERIFY(table.setLock(old, {}, true));
    QVERIFY(table.setLock(old, {locked}, true));
    QVERIFY(!table.setLock(today.addDays(-100), {1}, true));

    QVERIFY(table.queryUnlockedFilesOnDrive(-1, root, 10).isEmpty());
    // The oldest due day first; exactly its returned rows go.
    QCOMPARE(table.queryUnlockedFilesOnDrive(3, root, 10), QStringList({root + "/" + old.toString("yyyyMMdd") + "/a"}));
    const QString oldTable = alarmTable(old.toString(QStringLiteral("yyyyMMdd")));
    QCOMPARE(column(QStringLiteral("SELECT ID FROM %1 ORDER BY ID").arg(oldTable)), QVariantList({locked, locked + 2}));
    QCOMPARE(table.queryUnlockedFilesOnDrive(3, root, 10).size(), 1);
    QVERIFY(table.queryUnlockedFilesOnDrive(3, root, 10).isEmpty());
    // Today's table only with days 0, capped at the limit; the rest keep their rows.
    const QStringList first = table.queryUnlockedFilesOnDrive(0, root, 2);
    QCOMPARE(first.size(), 2);
    const QString todayTable = alarmTable(today.toString(QStringLiteral("yyyyMMdd")));
    QCOMPARE(column(QStringLiteral("SELECT filePath FROM %1").arg(todayTable)).size(), 1);
    QVERIFY(!first.contains(column(QStringLiteral("SELECT filePath FROM %1").arg(todayTable)).value(0).toString()));
    QCOMPARE(table.queryUnlockedFilesOnDrive(0, root, 2).size(), 1);
    QVERIFY(table.queryUnlockedFilesOnDrive(0, root, 2).isEmpty());
    // A lock-like table name that is no day is never touched.
    QVERIFY(zqExec(kLocal, QStringLiteral("CREATE TABLE \"TLocalAlarmRecordFileInfo_2024'1\"(ID INTEGER)")));
    QVERIFY(table.queryUnlockedFilesOnDrive(0, root, 2).isEmpty());
}

void tst_localrecordtables::tableExpiry_data()
{
    const QDate today = QDate::currentDate();
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("expired");
    const QString three = alarmTable(today.addDays(-3).toString(QStringLiteral("yyyyMMdd")));
    QTest::newRow("empty") << "" << 0 << false;
    QTest::newRow("days 0") << alarmTable(today.toString(QStringLiteral("yyyyMMdd"))) << 0 << true;
    QTest::newRow("negative") << three << -1 << false;
    QTest::newRow("three days ago, 3") << three << 3 << true;
    QTest::newRow("three days ago, 4") << three << 4 << false;
    QTest::newRow("no date") << alarmTable("20241399") << 1 << false;
}

void tst_localrecordtables::tableExpiry()
{
    QFETCH(QString, table);
    QFETCH(int, days);
    QFETCH(bool, expired);
    QDate day;
    QCOMPARE(zqlocalalarmrecordfileinfotable::isTableExpired(&day, table, days), expired);
}

void tst_localrecordtables::upgradeOfTheUndatedTables()
{
    // Tables of an earlier version without the save times and the lock.
    QVERIFY(zqExec(kLocal, QStringLiteral("DROP TABLE TLocalAlarmRecordFileInfo")));
    QVERIFY(zqExec(kLocal, QStringLiteral("CREATE TABLE TLocalAlarmRecordFileInfo(ID INTEGER PRIMARY KEY, filePath TEXT)")));
    QVERIFY(zqExec(kLocal, QStringLiteral("INSERT INTO TLocalAlarmRecordFileInfo(filePath) VALUES('old')")));
    QVERIFY(zqExec(kLocal, QStringLiteral("DROP TABLE TLocalManualRecordFileInfo")));
    QVERIFY(zqExec(kLocal, QStringLiteral("CREATE TABLE TLocalManualRecordFileInfo(ID INTEGER PRIMARY KEY, filePath TEXT)")));
    for (int run = 0; run < 2; ++run) {
        QVERIFY(DataBaseWrap::getDataBase(kLocal)->sendSql([](zqdatabase *db) {
            zqlocalalarmrecordfileinfotable::checkTable(db);
            zqlocalmanualrecordfileinfotable::checkTable(db);
        }));
    }
    QCOMPARE(column(QStringLiteral("SELECT SaveStartTime || '|' || SaveTime || '|' || Lock FROM TLocalAlarmRecordFileInfo")),
             QVariantList({"||1"}));
    bool added = false;
    QVERIFY(DataBaseWrap::getDataBase(kLocal)->sendSql([&](zqdatabase *db) {
        const QString table = QStringLiteral("TLocalManualRecordFileInfo");
        added = db->columnExists(table, QStringLiteral("SaveStartTime")) && db->columnExists(table, QStringLiteral("SaveTime"));
    }));
    QVERIFY(added);
}

void tst_localrecordtables::manualFilesAreManual()
{
    zqlocalmanualrecordfileinfotable table;
    const QString path = recordFile("20240315", "manual.zqmr");
    const QString gone = recordFile("20240315", "gone.zqmr");
    for (const QString &file : {path, gone}) {
        zqLocalRecordFileInfo info;
        finished(info, 2, file, "2024-03-15 09:00:00", 600);
        QVERIFY(table.addFileInfo(info));
    }
    QVERIFY(QFile::remove(gone));
    QList<zqLocalRecordFileInfo *> days;
    table.queryFilesSync(&days, 2, QDate(2024, 3, 15), QDate(2024, 3, 15));
    QCOMPARE(days.size(), 1);
    QCOMPARE(days.first()->AlarmType, zqLocalRecordFileInfo::kManualType);
    QCOMPARE(days.first()->thread(), thread());
    QCOMPARE(rowCount("TLocalManualRecordFileInfo"), 2); // the whole-day search leaves missing files

    Receiver receiver;
    QList<zqLocalRecordFileInfo *> found;
    QVERIFY(table.queryFilesByTime(&found, 2, at("2024-03-15 00:00:00"), at("2024-03-15 23:59:59"), &receiver));
    ZQ_TRY_COMPARE(receiver.answers.size(), 1);
    QCOMPARE(receiver.answers.first().type, 1047);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first()->AlarmType, zqLocalRecordFileInfo::kManualType);
    QCOMPARE(rowCount("TLocalManualRecordFileInfo"), 1);
    qDeleteAll(days);
    qDeleteAll(found);
}

void tst_localrecordtables::manualCloseRules()
{
    zqlocalmanualrecordfileinfotable table;
    QSignalSpy plans(&table, &zqLocalRecordFileIndex::planRequested);
    const QDateTime start = at("2024-03-16 10:00:00");
    // An empty path is indexed too; a second file of the channel keeps the first one's row.
    table.registerFileInfo(entry(1, QString(), start));
    QCOMPARE(table.openCount(), 1);
    table.registerFileInfo(entry(1, QStringLiteral("second"), start.addSecs(5)));
    QCOMPARE(column(QStringLiteral("SELECT ifnull(filePath, '') FROM TLocalManualRecordFileInfo")), QVariantList({""}));
    table.closeFileInfo(1, start.addSecs(5)); // no second long: dropped
    QCOMPARE(rowCount("TLocalManualRecordFileInfo"), 1);
    QVERIFY(!table.closeFileInfoAt(1, start));

    table.registerFileInfo(entry(2, QStringLiteral("at"), QDateTime()));
    table.openEntry(2)->SaveStartTime = QDateTime();
    QVERIFY(!table.closeFileInfoAt(2, start));
    QVERIFY(!table.closeFileInfoAt(2, start)); // end equal to start stays open
    QCOMPARE(table.openCount(), 1);
    table.openEntry(2)->EndTime = QDateTime();
    QVERIFY(table.closeFileInfoAt(2, start.addSecs(2)));

    // Shutdown: only the entries that last a second, in one go.
    table.registerFileInfo(entry(3, QStringLiteral("open"), QDateTime::currentDateTime().addSecs(-10)));
    table.registerFileInfo(entry(4, QStringLiteral("future"), QDateTime::currentDateTime().addSecs(3600)));
    table.closeAll();
    QCOMPARE(table.openCount(), 0);
    QCOMPARE(column(QStringLiteral("SELECT ifnull(filePath, '') FROM TLocalManualRecordFileInfo ORDER BY ID")),
             QVariantList({"", "at", "open"}));
    QCOMPARE(plans.size(), 5);
}

void tst_localrecordtables::calendarMarks_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("bit");
    QTest::newRow("manual picture") << 40 << 0 << 5 << 0;
    QTest::newRow("recorder") << 41 << 1 << 21 << 1;
    QTest::newRow("type 70 record") << 70 << 1 << 24 << 6;
    QTest::newRow("type 0 picture") << 0 << 0 << 0 << 0;
    QTest::newRow("type 130 shares 66") << 130 << 0 << 8 << 2;
}

void tst_localrecordtables::calendarMarks()
{
    QFETCH(int, type);
    QFETCH(int, which);
    QFETCH(int, byte);
    QFETCH(int, bit);
    zqlocalalarmtable table;
    table.markDay(QDate(2024, 4, 9), 12, type, which);
    table.markDay(QDate(2024, 4, 9), 12, type, which); // twice changes nothing
    QByteArray expected(32, '\0');
    expected[byte] = char(1 << bit);
    ZQ_TRY_COMPARE(column(QStringLiteral("SELECT day9 FROM TLocalAlarm202404 WHERE ChannelID = 12")).value(0).toByteArray(),
                   expected);
    QCOMPARE(column(QStringLiteral("SELECT count(*) FROM TLocalAlarm202404")), QVariantList({1}));
    QCOMPARE(column(QStringLiteral("PRAGMA table_info(TLocalAlarm202404)")).size(), 31);
    QCOMPARE(column(QStringLiteral("SELECT day8 FROM TLocalAlarm202404")).value(0).toByteArray(), QByteArray(32, '\0'));
}

void tst_localrecordtables::calendarRecordingsAndClearing()
{
    zqlocalalarmtable table;
    const QDate before(2024, 3, 31);
    // A recording across midnight marks the day it began.
    table.recordStarted(before, 1, 41);
    table.recordStarted(before, 1, 40);
    table.recordStarted(before, 2, 7);
    table.recordFinished(1, 41);
    table.recordFinished(1, 41); // no recording any more
    table.recordFinished(1, 40);
    table.recordFinished(2, 0); // the alarm list stops with type 0
    table.markDay(before, 2, 41, localflag::Records);
    table.markDay(before, 2, 7, localflag::Pictures);
    auto day31 = [](quint64 channel) {
        return localflag::fromBytes(zqQueryColumn(kLocal, QStringLiteral("SELECT day31 FROM TLocalAlarm202403 WHERE ChannelID = ?"),
                                                  {qint64(channel)})
                                        .value(0)
                                        .toByteArray());
    };
    ZQ_TRY_VERIFY(day31(2).has(7, localflag::Pictures));
    QVERIFY(day31(1).has(40, localflag::Records) && day31(1).has(41, localflag::Records));
    QVERIFY(day31(2).has(7, localflag::Records) && day31(2).has(41, localflag::Records));
    QCOMPARE(column(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'TLocalAlarm202404'")), QVariantList({0}));

    // Alarm marks go, manual and recorder marks stay; pictures are never touched.
    table.clearRecordTypeOfDay(before, 7);
    table.clearRecordTypeOfDay(QDate(), 41);
    table.markDay(before, 3, 1, localflag::Pictures); // a later job shows the earlier ones ran
    ZQ_TRY_VERIFY(day31(3).has(1, localflag::Pictures));
    QVERIFY(!day31(2).has(7, localflag::Records) && day31(2).has(41, localflag::Records) && day31(2).has(7, localflag::Pictures));
    table.clearRecordTypeOfDay(before, 41);
    table.clearDayMarks(before, {1, 2}, localflag::typeMask(7), localflag::Pictures);
    table.clearDayMarks(before, {}, localflag::typeMask(40), localflag::Records);
    table.markDay(before, 3, 2, localflag::Pictures);
    ZQ_TRY_VERIFY(day31(3).has(2, localflag::Pictures));
    QVERIFY(day31(1).has(40, localflag::Records) && !day31(1).has(41, localflag::Records));
    QCOMPARE(day31(2).toBytes(), QByteArray(32, '\0'));
}

void tst_localrecordtables::calendarMonth()
{
    zqlocalalarmtable table;
    Receiver receiver;
    table.queryMonth(QDate(2024, 2, 10), 5, &receiver); // no table yet
    table.markDay(QDate(2024, 2, 29), 5, 41, localflag::Records);
    table.queryMonth(QDate(2024, 2, 1), 5, &receiver);
    table.queryMonth(QDate(2024, 2, 1), 6, &receiver); // no row
    ZQ_TRY_COMPARE(receiver.answers.size(), 3);
    QCOMPARE(receiver.answers.at(0).type, zqlocalalarmtable::kMonthEvent);
    QVERIFY(receiver.answers.at(0).data.value<QList<localflag>>().isEmpty());
    const QList<localflag> month = receiver.answers.at(1).data.value<QList<localflag>>();
    QCOMPARE(month.size(), 29);
    QVERIFY(month.at(28).has(41, localflag::Records));
    QCOMPARE(month.at(0).toBytes(), QByteArray(32, '\0'));
    QCOMPARE(receiver.answers.at(1).first, 5);
    QCOMPARE(receiver.answers.at(1).date, QDate(2024, 2, 1));
    QVERIFY(receiver.answers.at(2).data.value<QList<localflag>>().isEmpty());
    // A short stored value reads padded.
    QCOMPARE(localflag::fromBytes(QByteArray(1, '\x02')).has(1, localflag::Pictures), true);
}

ZQ_TEST_MAIN(tst_localrecordtables)
#include "tst_localrecordtables.moc"
