#include "databasewrap.h"
#include "zqattentdancescenetable.h"
#include "zqdbeventreceiver.h"
#include "zqdbtestutil.h"
#include "zqpeseondata.h"
#include "zqpeseonelfillchecktable.h"
#include "zqpeseonnelmanagementtable.h"
#include "zqtesthome.h"

#include <QTemporaryDir>

namespace {

const QString kBase = QStringLiteral("base");

zqpeseondata *person(const QString &name, int faceId, int deviceId = 7)
{
    auto *p = new zqpeseondata;
    p->name = name;
    p->groupId = 2;
    p->sex = 1;
    p->age = 30;
    p->idCode = QStringLiteral("ID-") + name;
    p->phone = QStringLiteral("555");
    p->feature = QStringLiteral("AAEC/w==");
    p->featureVersion = 3;
    p->deviceId = deviceId;
    p->faceId = faceId;
    return p;
}

QVariantList storedPersons()
{
    return zqQueryColumn(kBase, QStringLiteral("SELECT ID || ':' || FACENAME || ':' || FACEID FROM TPersonnelManagement ORDER BY ID"));
}

} // namespace

// TAttendanceScene, TAttendanceFillCheck and TPersonnelManagement.
class tst_attendancetables : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void queryScenes_data();
    void queryScenes();
    void sceneCheckOfAnOlderFile();
    void fillChecks();
    void personsAddQueryModify();
    void failedPersonnelUpdateKeepsEarlierRows_data();
    void failedPersonnelUpdateKeepsEarlierRows();

private:
    QTemporaryDir m_dir;
};

void tst_attendancetables::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
}

void tst_attendancetables::init() { QVERIFY(zqOpenFreshDatabases(m_dir.path())); }

void tst_attendancetables::cleanupTestCase() { QVERIFY(zqCloseDatabases()); }

void tst_attendancetables::queryScenes_data()
{
    QTest::addColumn<quint64>("deviceId");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two scenes of the type: the last") << quint64(4) << 1 << "2:Late shift:3-4:20";
    QTest::newRow("other type") << quint64(4) << 2 << "3:Visitors:5:0";
    QTest::newRow("no scene of the type") << quint64(5) << 1 << "0:::0";
    QTest::newRow("unknown device") << quint64(99) << 1 << "0:::0";
}

void tst_attendancetables::queryScenes()
{
    QFETCH(quint64, deviceId);
    QFETCH(int, type);
    QFETCH(QString, expected);
    for (const char *sql : {"INSERT INTO TAttendanceScene(DeviceID, ThemeName, GroupIDList, ChannelIDList, Type, StartTime, EndTime, IndexTime) "
                            "VALUES(4, 'Day shift', '1-2', '1', 1, '08:00', '17:00', 10)",
                            "INSERT INTO TAttendanceScene(DeviceID, ThemeName, GroupIDList, ChannelIDList, Type, StartTime, EndTime, IndexTime) "
                            "VALUES(4, 'Late shift', '3-4', '2', 1, '12:00', '21:00', 20)",
                            "INSERT INTO TAttendanceScene(DeviceID, ThemeName, GroupIDList, Type) VALUES(4, 'Visitors', '5', 2)",
                            "INSERT INTO TAttendanceScene(DeviceID, ThemeName, GroupIDList, Type) VALUES(5, 'Other', '6', 2)"})
        QVERIFY2(zqExec(kBase, QString::fromLatin1(sql)), sql);
    zqAttendanceScene scene;
    scene.deviceId = 42;
    scene.themeName = QStringLiteral("left over");
    scene.indexTime = 9;
    zqattentdancescenetable().queryScenes(scene, deviceId, type);
    QCOMPARE(QStringLiteral("%1:%2:%3:%4").arg(scene.id).arg(scene.themeName, scene.groupIdList).arg(scene.indexTime),
             expected);
    QCOMPARE(scene.deviceId, qint64(42));
    if (expected.startsWith(QLatin1String("2:"))) {
        QCOMPARE(scene.channelIdList, QStringLiteral("2"));
        QCOMPARE(scene.startTime + scene.endTime, QStringLiteral("12:0021:00"));
        QCOMPARE(scene.type, 1);
    }
}

void tst_attendancetables::sceneCheckOfAnOlderFile()
{
    for (const char *sql : {"DROP TABLE TAttendanceScene", "DROP TABLE TPersonnelManagement",
                            "CREATE TABLE TAttendanceScene(ID INTEGER PRIMARY KEY AUTOINCREMENT, DeviceID INTEGER, "
                            "ThemeName TEXT, GroupIDList TEXT, ChannelIDList TEXT)",
                            "INSERT INTO TAttendanceScene(DeviceID, ThemeName) VALUES(4, 'Old')"})
        QVERIFY2(zqExec(kBase, QString::fromLatin1(sql)), sql);
    for (int run = 0; run < 2; ++run) {
        bool ok = false;
        DataBaseWrap::getDataBase(kBase)->sendSql([&](zqdatabase *db) { ok = zqattentdancescenetable::checkTable(db); });
        QVERIFY(ok);
    }
    const QString created =
        zqQueryColumn(kBase, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'TAttendanceScene'")).value(0).toString();
    QVERIFY2(created.endsWith(QLatin1String("ChannelIDList TEXT, Type INTEGER, StartTime TEXT, EndTime TEXT, IndexTime INTEGER)")),
             qPrintable(created));
    QCOMPARE(zqQueryColumn(kBase, QStringLiteral("SELECT Type || '[' || StartTime || '][' || EndTime || ']' || IndexTime "
                                                 "FROM TAttendanceScene")),
             QVariantList{"1[][]0"});
    zqAttendanceScene scene;
    QCOMPARE(zqattentdancescenetable().queryScenes(scene, 4, 1).themeName, QStringLiteral("Old"));
    QCOMPARE(storedPersons(), QVariantList());
    QCOMPARE(zqQueryColumn(kBase, QStringLiteral("SELECT count(*) FROM TPersonnelManagement")), QVariantList{0});
}

void tst_attendancetables::fillChecks()
{
    zqpeseonelfillchecktable table;
    QList<zqFillCheckInfo> made;
    for (int i = 0; i < 3; ++i) {
        zqFillCheckInfo info;
        info.personId = i == 2 ? 9 : 8;
        info.startTime = QStringLiteral("2024-05-0%1 08:00:00").arg(i + 1);
        info.endTime = QStringLiteral("2024-05-0%1 17:00:00").arg(i + 1);
        info.mainType = QStringLiteral("Leave");
        info.subType = QStringLiteral("Sick");
        info.remark = QStringLiteral("note's %1").arg(i);
        QVERIFY(table.addFillCheckInfos(info));
        QCOMPARE(info.id, i + 1);
        made << info;
    }
    QList<zqFillCheckInfo *> read;
    QVERIFY(table.queryFillChecks(read, 8));
    QCOMPARE(read.size(), 2);
    QCOMPARE(read.at(1)->remark, QStringLiteral("note's 1"));
    QCOMPARE(read.at(1)->startTime, QStringLiteral("2024-05-02 08:00:00"));
    QCOMPARE(read.at(0)->mainType + read.at(0)->subType, QStringLiteral("LeaveSick"));

    read.at(0)->subType = QStringLiteral("Annual");
    read.at(1)->personId = 9;
    table.modifyFillCheckInfo(read);
    // The queued job works on copies: the records may go at once.
    qDeleteAll(read);
    read.clear();
    QVERIFY(table.queryFillChecks(read, 9));
    QCOMPARE(read.size(), 2);
    QCOMPARE(zqQueryColumn(kBase, QStringLiteral("SELECT SubType FROM TAttendanceFillCheck WHERE ID = 1")), QVariantList{"Annual"});

    zqFillCheckInfo gone;
    gone.id = 77;
    QVERIFY(table.deleteFillCheck({read.at(0), &gone, read.at(1)}));
    QCOMPARE(zqQueryColumn(kBase, QStringLiteral("SELECT ID FROM TAttendanceFillCheck")), QVariantList{1});
    qDeleteAll(read);
}

void tst_attendancetables::personsAddQueryModify()
{
    zqpeseonnelmanagementtable table;
    QList<zqpeseondata *> added{person(QStringLiteral("Ann"), 11), person(QStringLiteral("Bob"), 12),
                                person(QStringLiteral("Eve"), 13, 8)};
    QVERIFY(table.updataPerSonnelInfo(added, {}, {}));
    QCOMPARE(added.at(0)->id, 1);
    QCOMPARE(added.at(2)->id, 3);
    // A second row of face 12 on the device: the later one is loaded.
    QVERIFY(zqExec(kBase, QStringLiteral("INSERT INTO TPersonnelManagement(FACENAME, DeviceID, FACEID) VALUES('Bob 2', 7, 12)")));

    QMap<int, zqpeseondata *> loaded;
    zqDbEventReceiver receiver;
    table.queryPersons(&loaded, &receiver, 7, 0);
    table.queryPersons(&loaded, &receiver, 8, 1);
    // Only the query that asked for it reports, after both filled the map.
    ZQ_TRY_COMPARE(receiver.events.size(), 1);
    QCOMPARE(int(receiver.events.first().type()), zqpeseonnelmanagementtable::kPersonsEvent);
    QCOMPARE(receiver.events.first().operation(), zqDbEvent::kQuery);
    QVERIFY(receiver.events.first().success());
    QCOMPARE(loaded.keys(), (QList<int>{11, 12, 13}));
    const zqpeseondata *ann = loaded.value(11);
    QCOMPARE(ann->name, QStringLiteral("Ann"));
    QCOMPARE(ann->id, 1);
    QCOMPARE(ann->groupId + ann->sex + ann->age + ann->featureVersion + ann->deviceId, 2 + 1 + 30 + 3 + 7);
    QCOMPARE(ann->idCode + ann->phone + ann->feature, QStringLiteral("ID-Ann555AAEC/w=="));
    QCOMPARE(loaded.value(12)->name, QStringLiteral("Bob 2"));

    zqpeseondata changed;
    changed.id = 1;
    changed.name = QStringLiteral("Ann B");
    changed.deviceId = 7;
    changed.faceId = 11;
    QVERIFY(table.modifyPersonnel(changed));
    // Synchronising: face 11 changed, face 12's rows vanished, face 14 is new.
    QList<zqpeseondata *> fresh{person(QStringLiteral("Dan"), 14)};
    QVERIFY(table.updataPerSonnelInfo(fresh, {loaded.value(11)}, {loaded.value(12), added.at(1)}));
    QCOMPARE(fresh.first()->id, 5);
    QCOMPARE(storedPersons(), (QVariantList{"1:Ann:11", "3:Eve:13", "5:Dan:14"}));
    qDeleteAll(loaded);
    qDeleteAll(added);
    qDeleteAll(fresh);
}

void tst_attendancetables::failedPersonnelUpdateKeepsEarlierRows_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("when");
    QTest::newRow("second delete") << "DELETE" << "OLD.FACEID = 12";
    QTest::newRow("update") << "UPDATE" << "1";
    QTest::newRow("second insert") << "INSERT" << "NEW.FACEID = 21";
}

void tst_attendancetables::failedPersonnelUpdateKeepsEarlierRows()
{
    QFETCH(QString, action);
    QFETCH(QString, when);
    zqpeseonnelmanagementtable table;
    QList<zqpeseondata *> stored{person(QStringLiteral("Ann"), 11), person(QStringLiteral("Bob"), 12),
                                 person(QStringLiteral("Cid"), 13)};
    QVERIFY(table.updataPerSonnelInfo(stored, {}, {}));
    const QVariantList before = storedPersons();
    QVERIFY(zqExec(kBase, QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE %1 ON TPersonnelManagement WHEN %2 "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                              .arg(action, when)));
    stored.at(2)->name = QStringLiteral("Cid 2");
    QList<zqpeseondata *> added{person(QStringLiteral("Dan"), 20), person(QStringLiteral("Eve"), 21)};
    QVERIFY(!table.updataPerSonnelInfo(added, {stored.at(2)}, {stored.at(0), stored.at(1)}));
    QCOMPARE(storedPersons(), before);
    QCOMPARE(added.at(0)->id, 0);
    QCOMPARE(added.at(1)->id, 0);
    // The connection is not left inside a transaction.
    QVERIFY(zqExec(kBase, QStringLiteral("DROP TRIGGER temp.refuse")));
    QVERIFY(table.updataPerSonnelInfo(added, {}, {}));
    QCOMPARE(storedPersons().size(), 5);
    qDeleteAll(stored);
    qDeleteAll(added);
}

ZQ_TEST_MAIN(tst_attendancetables)
#include "tst_attendancetables.moc"
