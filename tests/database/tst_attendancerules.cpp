#include "databasewrap.h"
#include "zqattendanceconfigtable.h"
#include "zqdbtestutil.h"
#include "zqtesthome.h"

#include <QTemporaryDir>

namespace {

const QString kBase = QStringLiteral("base");

// Every rule table in one text, to show what a failed save left.
const char *const kAllRules =
    "SELECT ifnull((SELECT group_concat(Late || ',' || Rest_time) FROM TAttendanceBasicRules), '') || '|' || "
    "ifnull((SELECT group_concat(Holiday || ',' || Date) FROM TAttendanceHolidaySetting), '') || '|' || "
    "ifnull((SELECT group_concat(Overtime_level || ',' || Mon || ',' || Hour_ratio) FROM TAttendanceOvertimeSetting), '') || '|' || "
    "ifnull((SELECT group_concat(Leave_Type) FROM TAttendanceLeaveSetting), '') || '|' || "
    "ifnull((SELECT group_concat(L_Type || ',' || Type) FROM TAttendanceType), '')";

QString allRules() { return zqQueryColumn(kBase, QString::fromLatin1(kAllRules)).value(0).toString(); }

zqAttendanceHoliday holiday(const QString &name, const QDate &date, int days, int grade = 0, int type = 0)
{
    zqAttendanceHoliday h;
    h.holiday = name;
    h.date = date;
    h.days = days;
    h.grade = grade;
    h.holidayType = type;
    return h;
}

// "level:from-to:ratio;..." with the same range on every weekday.
zqOvertimeLevels levels(const QString &text, int weekendLevel)
{
    zqOvertimeLevels map;
    for (const QString &item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char(':'));
        auto level = std::make_shared<zqOvertimeLevel>();
        level->levelState = true;
        level->days.fill(parts.at(1));
        level->hourRatio = parts.at(2).toDouble();
        level->weekendLevel = weekendLevel;
        map.insert(parts.at(0).toInt(), level);
    }
    return map;
}

const char *const kThreeLevels = "1:0-2:1.5;2:2-4:2.0;3:4-24:3.0";

} // namespace

// The attendance rules: basic rules, holidays, overtime levels and their weighting, leave and attendance types.
class tst_attendancerules : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void basicRulesRoundTrip();
    void windowWithoutDash();
    void holidayOfADate_data();
    void holidayOfADate();
    void calcOvertime_data();
    void calcOvertime();
    void weekendLevelAfterRestart();
    void leaveAndAttendanceTypes();
    void failedReplaceKeepsEarlierRows_data();
    void failedReplaceKeepsEarlierRows();
    void checkTableOfAnOlderFile();

private:
    QTemporaryDir m_dir;
};

void tst_attendancerules::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
}

void tst_attendancerules::init() { QVERIFY(zqOpenFreshDatabases(m_dir.path())); }

void tst_attendancerules::cleanupTestCase() { QVERIFY(zqCloseDatabases()); }

void tst_attendancerules::basicRulesRoundTrip()
{
    zqattendanceconfigtable table;
    QVERIFY(!table.getBasicRules().onDutyTime.isValid());
    zqAttendanceBasicRules rules;
    rules.weekendSettings = 0x60;
    rules.late = 5;
    rules.leaveEarly = 10;
    rules.noSignIn = 1;
    rules.notSignedOut = 2;
    rules.onDutyTime = QTime(9, 0);
    rules.offDutyTime = QTime(18, 30);
    rules.signOutStart = QTime(17, 0);
    rules.signOutEnd = QTime(23, 59);
    rules.signInStart = QTime(6, 0);
    rules.signInEnd = QTime(12, 0);
    rules.restTime = QStringLiteral("08:00-08:30 12:00-13:00 17:00-18:00");
    rules.restConfig = 3;
    table.saveBasicRules(rules);
    rules.late = 7;
    table.saveBasicRules(rules);
    QCOMPARE(table.getBasicRules().late, 7);
    // The queued saves ran before this blocking read.
    QCOMPARE(zqQueryColumn(kBase, QStringLiteral("SELECT On_duty_time || ' ' || Off_duty_time || ' ' || Out_effective_time || ' ' || "
                                                 "In_effective_time || ' ' || Late FROM TAttendanceBasicRules")),
             QVariantList{"09:00 18:30 17:00-23:59 06:00-12:00 7"});

    const zqAttendanceBasicRules loaded = zqattendanceconfigtable().getBasicRules();
    QCOMPARE(loaded.weekendSettings, 0x60);
    QCOMPARE(loaded.late, 7);
    QCOMPARE(loaded.leaveEarly, 10);
    QCOMPARE(loaded.noSignIn, 1);
    QCOMPARE(loaded.notSignedOut, 2);
    QCOMPARE(loaded.onDutyTime, QTime(9, 0));
    QCOMPARE(loaded.offDutyTime, QTime(18, 30));
    QCOMPARE(loaded.signOutStart, QTime(17, 0));
    QCOMPARE(loaded.signOutEnd, QTime(23, 59));
    QCOMPARE(loaded.signInStart, QTime(6, 0));
    QCOMPARE(loaded.signInEnd, QTime(12, 0));
    QCOMPARE(loaded.restTime, rules.restTime);
    QCOMPARE(loaded.restConfig, 3);
}

void tst_attendancerules::windowWithoutDash()
{
    QVERIFY(zqExec(kBase, QStringLiteral("INSERT INTO TAttendanceBasicRules(Out_effective_time, In_effective_time) "
                                         "VALUES('17:00', '')")));
    const zqAttendanceBasicRules rules = zqattendanceconfigtable().getBasicRules();
    QCOMPARE(rules.signOutStart, QTime(17, 0));
    QVERIFY(!rules.signOutEnd.isValid());
    QVERIFY(!rules.signInStart.isValid());
    QVERIFY(!rules.signInEnd.isValid());
}

void tst_attendancerules::holidayOfADate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first day") << QDate(2024, 5, 1) << "Labour";
    QTest::newRow("last day") << QDate(2024, 5, 3) << "Labour";
    QTest::newRow("day after") << QDate(2024, 5, 4) << "";
    QTest::newRow("day before") << QDate(2024, 4, 30) << "";
    QTest::newRow("holiday of no days, its date") << QDate(2024, 6, 1) << "One";
    QTest::newRow("later holiday") << QDate(2024, 10, 7) << "National";
    QTest::newRow("after the last") << QDate(2024, 10, 8) << "";
    QTest::newRow("invalid date") << QDate() << "";
}

void tst_attendancerules::holidayOfADate()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    zqattendanceconfigtable table;
    table.saveHolidays({holiday(QStringLiteral("Labour"), QDate(2024, 5, 1), 3, 2),
                        holiday(QStringLiteral("One"), QDate(2024, 6, 1), 0),
                        holiday(QStringLiteral("National"), QDate(2024, 10, 1), 7, 0, 1)});
    QCOMPARE(table.getHoliday(date).holiday, expected);
    // The same answer from what the file holds.
    QCOMPARE(zqattendanceconfigtable().getHoliday(date).holiday, expected);
    if (expected.isEmpty()) {
        const zqAttendanceHoliday none = table.getHoliday(date);
        QVERIFY(!none.date.isValid());
        QCOMPARE(none.days + none.grade + none.holidayType, 0);
    }
}

void tst_attendancerules::calcOvertime_data()
{
    QTest::addColumn<QString>("levels");
    QTest::addColumn<int>("weekendLevel");
    QTest::addColumn<int>("holidayGrade");
    QTest::addColumn<int>("holidayType");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<float>("hours");
    QTest::addColumn<float>("expected");
    const QDate monday(2024, 5, 6);
    const QDate saturday(2024, 5, 11);
    const QDate holidaySaturday(2024, 5, 4);  // the holiday runs from Friday 3 to Sunday 5 May
    const QString three = QString::fromLatin1(kThreeLevels);
    QTest::newRow("first tier") << three << 0 << 0 << 0 << monday << 1.0f << 1.5f;
    QTest::newRow("second tier") << three << 0 << 0 << 0 << monday << 3.0f << 5.0f;
    QTest::newRow("past the last tier") << three << 0 << 0 << 0 << monday << 30.0f << 73.0f;
    QTest::newRow("no hours") << three << 0 << 0 << 0 << monday << 0.0f << 0.0f;
    QTest::newRow("below a single level") << "1:1-3:2.0" << 0 << 0 << 0 << monday << 0.5f << 0.5f;
    QTest::newRow("inside a single level") << "1:1-3:2.0" << 0 << 0 << 0 << monday << 2.0f << 3.0f;
    QTest::newRow("holiday grade") << three << 0 << 2 << 0 << QDate(2024, 5, 3) << 3.0f << 6.0f;
    QTest::newRow("weekend level") << three << 3 << 0 << 0 << saturday << 3.0f << 9.0f;
    QTest::newRow("weekend level on a working day") << three << 3 << 0 << 0 << monday << 3.0f << 5.0f;
    QTest::newRow("weekend of a holiday kind") << three << 3 << 0 << 1 << holidaySaturday << 3.0f << 5.0f;
    QTest::newRow("weekend without a weekend level") << three << 0 << 0 << 0 << saturday << 3.0f << 5.0f;
    QTest::newRow("no levels") << "" << 0 << 0 << 0 << monday << 3.0f << 0.0f;
    QTest::newRow("range without a dash") << "1:0-2:1.5;2:4:2.0" << 0 << 0 << 0 << monday << 3.0f << 0.0f;
    QTest::newRow("invalid date") << three << 0 << 0 << 0 << QDate() << 3.0f << 0.0f;
}

void tst_attendancerules::calcOvertime()
{
    QFETCH(QString, levels);
    QFETCH(int, weekendLevel);
    QFETCH(int, holidayGrade);
    QFETCH(int, holidayType);
    QFETCH(QDate, date);
    QFETCH(float, hours);
    QFETCH(float, expected);
    zqattendanceconfigtable table;
    zqAttendanceBasicRules rules;
    rules.weekendSettings = 0x60;
    table.saveBasicRules(rules);
    table.saveHolidays({holiday(QStringLiteral("Long weekend"), QDate(2024, 5, 3), 3, holidayGrade, holidayType)});
    QVERIFY(table.saveOvertimeSettings(::levels(levels, weekendLevel)));
    QCOMPARE(table.calcOvertime(date, hours), expected);
}

void tst_attendancerules::weekendLevelAfterRestart()
{
    const QDate saturday(2024, 5, 11);
    zqattendanceconfigtable table;
    zqAttendanceBasicRules rules;
    rules.weekendSettings = 0x60;
    table.saveBasicRules(rules);
    QVERIFY(table.saveOvertimeSettings(levels(QString::fromLatin1(kThreeLevels), 2)));
    QCOMPARE(table.calcOvertime(saturday, 3.0f), 6.0f);
    QCOMPARE(zqQueryColumn(kBase, QStringLiteral("SELECT group_concat(Weekend_overtime) FROM "
                                                 "(SELECT Weekend_overtime FROM TAttendanceOvertimeSetting ORDER BY Overtime_level)")),
             QVariantList{"0,1,0"});

    zqattendanceconfigtable restarted;
    QCOMPARE(restarted.calcOvertime(saturday, 3.0f), 6.0f);
    const zqOvertimeLevels loaded = restarted.getOvertimeSettings();
    QCOMPARE(loaded.keys(), (QList<int>{1, 2, 3}));
    for (const auto &level : loaded)
        QCOMPARE(level->weekendLevel, 2);
    QCOMPARE(loaded.value(3)->day(7), QStringLiteral("4-24"));
    QCOMPARE(loaded.value(2)->hourRatio, 2.0);

    // Saving no level empties the file and the cache alike.
    QVERIFY(restarted.saveOvertimeSettings({}));
    QVERIFY(restarted.getOvertimeSettings().isEmpty());
    QVERIFY(zqattendanceconfigtable().getOvertimeSettings().isEmpty());
}

void tst_attendancerules::leaveAndAttendanceTypes()
{
    zqattendanceconfigtable table;
    table.addLeaveSetting({QStringLiteral("Sick"), QStringLiteral("Annual")});
    table.addAttendanceType({{QStringLiteral("Sick"), {QStringLiteral("Flu"), QStringLiteral("Injury")}},
                             {QStringLiteral("Annual"), {QStringLiteral("Holiday")}}});
    QStringList names;
    table.queryLeaveSettings(names);
    QCOMPARE(names, (QStringList{"Sick", "Annual"}));
    QMap<QString, QStringList> types;
    table.queryAttendanceTypes(types);
    QCOMPARE(types.value(QStringLiteral("Sick")), (QStringList{"Flu", "Injury"}));
    QCOMPARE(types.value(QStringLiteral("Annual")), QStringList{"Holiday"});
    QCOMPARE(zqQueryColumn(kBase, QStringLiteral("SELECT L_Type FROM TAttendanceType")),
             (QVariantList{"Annual", "Sick", "Sick"}));

    QVERIFY(table.replaceLeaveSettings({QStringLiteral("Unpaid")}, {{QStringLiteral("Unpaid"), {QStringLiteral("Travel")}}}));
    names.clear();
    types.clear();
    table.queryLeaveSettings(names);
    table.queryAttendanceTypes(types);
    QCOMPARE(names, QStringList{"Unpaid"});
    QCOMPARE(types.keys(), QStringList{"Unpaid"});

    QVERIFY(table.clearAttendanceTypes());
    QVERIFY(table.clearLeaveSettings());
    QCOMPARE(allRules(), QStringLiteral("||||"));
}

void tst_attendancerules::failedReplaceKeepsEarlierRows_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("trigger");
    const auto refuse = [](const char *table, const char *action, const char *when) {
        return QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE %2 ON %1 WHEN %3 BEGIN SELECT RAISE(ABORT, 'refused'); END")
            .arg(QLatin1String(table), QLatin1String(action), QLatin1String(when));
    };
    QTest::newRow("basic rules, insert") << "rules" << refuse("TAttendanceBasicRules", "INSERT", "1");
    QTest::newRow("holidays, second insert") << "holidays" << refuse("TAttendanceHolidaySetting", "INSERT", "NEW.Holiday = 'D'");
    QTest::newRow("holidays, delete") << "holidays" << refuse("TAttendanceHolidaySetting", "DELETE", "1");
    QTest::newRow("overtime, third insert") << "overtime" << refuse("TAttendanceOvertimeSetting", "INSERT", "NEW.Overtime_level = 3");
    QTest::newRow("leave types, second insert") << "leaves" << refuse("TAttendanceLeaveSetting", "INSERT", "NEW.Leave_Type = 'B'");
    QTest::newRow("attendance types, second insert") << "types" << refuse("TAttendanceType", "INSERT", "NEW.Type = 'B2'");
    QTest::newRow("leave replace, attendance type") << "replace" << refuse("TAttendanceType", "INSERT", "NEW.Type = 'B2'");
}

void tst_attendancerules::failedReplaceKeepsEarlierRows()
{
    QFETCH(QString, operation);
    QFETCH(QString, trigger);
    zqattendanceconfigtable table;
    zqAttendanceBasicRules rules;
    rules.late = 5;
    rules.restTime = QStringLiteral("r");
    table.saveBasicRules(rules);
    table.saveHolidays({holiday(QStringLiteral("A"), QDate(2024, 1, 1), 1), holiday(QStringLiteral("B"), QDate(2024, 2, 1), 1)});
    QVERIFY(table.saveOvertimeSettings(levels(QStringLiteral("1:0-2:1.5"), 0)));
    QVERIFY(table.replaceLeaveSettings({QStringLiteral("Sick")}, {{QStringLiteral("Sick"), {QStringLiteral("Flu")}}}));
    const QString before = allRules();
    QCOMPARE(before, QStringLiteral("5,r|A,2024-01-01,B,2024-02-01|1,0-2,1.5|Sick|Sick,Flu"));
    QVERIFY(zqExec(kBase, trigger));

    const QMap<QString, QStringList> types{{QStringLiteral("A"), {QStringLiteral("A1")}},
                                           {QStringLiteral("B"), {QStringLiteral("B1"), QStringLiteral("B2")}}};
    if (operation == QLatin1String("rules")) {
        rules.late = 9;
        table.saveBasicRules(rules);
    } else if (operation == QLatin1String("holidays")) {
        table.saveHolidays({holiday(QStringLiteral("C"), QDate(2024, 3, 1), 1), holiday(QStringLiteral("D"), QDate(2024, 4, 1), 1)});
    } else if (operation == QLatin1String("overtime")) {
        const zqOvertimeLevels cached = table.getOvertimeSettings();
        QVERIFY(!table.saveOvertimeSettings(levels(QString::fromLatin1(kThreeLevels), 0)));
        QCOMPARE(table.getOvertimeSettings(), cached);
    } else if (operation == QLatin1String("leaves")) {
        table.addLeaveSetting({QStringLiteral("A"), QStringLiteral("B")});
    } else if (operation == QLatin1String("types")) {
        table.addAttendanceType(types);
    } else {
        QVERIFY(!table.replaceLeaveSettings({QStringLiteral("A"), QStringLiteral("B")}, types));
    }
    // The blocking read runs after any queued save.
    QCOMPARE(allRules(), before);
    // The connection is not left inside a transaction.
    QVERIFY(zqExec(kBase, QStringLiteral("DROP TRIGGER temp.refuse")));
    table.addLeaveSetting({QStringLiteral("Later")});
    QCOMPARE(zqQueryColumn(kBase, QStringLiteral("SELECT count(*) FROM TAttendanceLeaveSetting WHERE Leave_Type = 'Later'")),
             QVariantList{1});
}

void tst_attendancerules::checkTableOfAnOlderFile()
{
    for (const char *sql : {"DROP TABLE TAttendanceBasicRules", "DROP TABLE TAttendanceType",
                            "CREATE TABLE TAttendanceBasicRules(Weekend_settings INTEGER, Late INTEGER, Leave_early INTEGER, "
                            "No_sign_in INTEGER, Not_signed_out INTEGER, On_duty_time TEXT, Off_duty_time TEXT, "
                            "Out_effective_time TEXT, In_effective_time TEXT)",
                            "INSERT INTO TAttendanceBasicRules(Late, On_duty_time) VALUES(3, '08:30')"})
        QVERIFY2(zqExec(kBase, QString::fromLatin1(sql)), sql);
    for (int run = 0; run < 2; ++run) {
        bool ok = false;
        DataBaseWrap::getDataBase(kBase)->sendSql([&](zqdatabase *db) { ok = zqattendanceconfigtable::checkTable(db); });
        QVERIFY(ok);
    }
    QCOMPARE(zqQueryColumn(kBase, QStringLiteral("SELECT Late || ' ' || Rest_time || ' ' || Rest_config FROM TAttendanceBasicRules")),
             QVariantList{"3 08:00-08:30 12:00-13:00 17:00-18:00 0"});
    QCOMPARE(zqQueryColumn(kBase, QStringLiteral("SELECT count(*) FROM TAttendanceType")), QVariantList{0});
    const zqAttendanceBasicRules rules = zqattendanceconfigtable().getBasicRules();
    QCOMPARE(rules.onDutyTime, QTime(8, 30));
    QCOMPARE(rules.restTime, QStringLiteral("08:00-08:30 12:00-13:00 17:00-18:00"));
}

ZQ_TEST_MAIN(tst_attendancerules)
#include "tst_attendancerules.moc"
