#include "databasewrap.h"
#include "deviceiteminfo.h"
#include "zqdbtestutil.h"
#include "zqequipmentmodel.h"
#include "zqeventhandlingmodel.h"
#include "zqswitchalarmeventtable.h"
#include "zqtesthome.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kAlarm = QStringLiteral("Alarm");
const QString kInsert =
    QStringLiteral("INSERT INTO TSwitchAlarmEvent(DeviceID,Port,Time,Source,PortInfo,EventContent%1) "
                   "VALUES(%2)");

zqSwitchAlarmEvent makeEvent(int port, const QString &source, int status = 1)
{
    zqSwitchAlarmEvent e;
    e.number = 7;
    e.port = port;
    e.time = QStringLiteral("2026-01-01 10:00:0%1").arg(port < 0 ? 0 : port);
    e.source = source;
    e.portInfo = QStringLiteral("Port %1").arg(port);
    e.eventContent = QStringLiteral("Link up");
    e.status = status;
    return e;
}

// "id:port/source/status,..." per device in device id order, so that the pointer order of the map does not matter.
QStringList describe(const zqSwitchEventMap &events)
{
    QMap<qint64, QStringList> byId;
    for (auto it = events.cbegin(); it != events.cend(); ++it) {
        QStringList list;
        for (const zqSwitchAlarmEvent &e : it.value())
            list << QStringLiteral("%1/%2/%3/%4").arg(e.port).arg(e.source).arg(e.status).arg(e.number);
        byId.insert(it.key()->m_id, list);
    }
    QStringList out;
    for (auto it = byId.cbegin(); it != byId.cend(); ++it)
        out << QStringLiteral("%1:%2").arg(it.key()).arg(it.value().join(','));
    return out;
}

} // namespace

// The PoE switch events: the model's first load, its save and the table under them.
class tst_switchevents : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void load_data();
    void load();
    void saveRoundTrip_data();
    void saveRoundTrip();
    void failedSaveKeepsStoredEvents();
    void deletedDeviceLeavesNoDanglingEvents();

private:
    zqEquipmentModel *m_devices = nullptr;
    QTemporaryDir m_dir;
};

void tst_switchevents::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
}

void tst_switchevents::init()
{
    QVERIFY(zqOpenConnection(kAlarm, zqCopyTemplate(kAlarm, m_dir.path(),
                                                    QTest::currentTestFunction() + QStringLiteral("-") +
                                                        QTest::currentDataTag() + QStringLiteral(".db"))));
    m_devices = new zqEquipmentModel(this);
    for (qint64 id : {1, 2}) {
        auto *device = new DeviceIteminfo;
        device->m_id = id;
        QVERIFY(m_devices->insertDevice(device, false));
    }
}

void tst_switchevents::cleanup()
{
    delete m_devices;
    QVERIFY(DataBaseWrap::closeDataBase(kAlarm, 60000));
    // A deleted device's rows go to "base", which this test does not open.
    DataBaseWrap::closeDataBase(QStringLiteral("base"), 60000);
}

void tst_switchevents::load_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QStringList>("loaded");
    const QString oldTable =
        QStringLiteral("CREATE TABLE TSwitchAlarmEvent(ID INTEGER PRIMARY KEY AUTOINCREMENT, DeviceID "
                       "INT NOT NULL, Port INT, Time TEXT, Source TEXT, PortInfo TEXT, EventContent TEXT)");
    QTest::newRow("no table") << QStringList() << QStringList();
    QTest::newRow("table without Status reads 0")
        << QStringList{oldTable, kInsert.arg(QString(), QStringLiteral("1,3,'t','a','p','c'"))}
        << QStringList{"1:3/a/0/0"};
    QTest::newRow("rows A, A, B")
        << QStringList{QString(), kInsert.arg(QStringLiteral(",Status"), QStringLiteral("1,1,'t','a','p','c',2")),
                       kInsert.arg(QStringLiteral(",Status"), QStringLiteral("1,-1,'t','b','p','c',3")),
                       kInsert.arg(QStringLiteral(",Status"), QStringLiteral("2,4,'t','c','p','c',0"))}
        << QStringList{"1:1/a/2/0,-1/b/3/0", "2:4/c/0/0"};
    QTest::newRow("unknown device between rows of A")
        << QStringList{QString(), kInsert.arg(QStringLiteral(",Status"), QStringLiteral("1,1,'t','a','p','c',2")),
                       kInsert.arg(QStringLiteral(",Status"), QStringLiteral("9,5,'t','x','p','c',2")),
                       kInsert.arg(QStringLiteral(",Status"), QStringLiteral("1,2,'t','b','p','c',2"))}
        << QStringList{"1:1/a/2/0,2/b/2/0"};
}

void tst_switchevents::load()
{
    QFETCH(QStringList, statements);
    QFETCH(QStringList, loaded);
    for (const QString &sql : qAsConst(statements)) {
        // An empty statement: the table as this program creates it.
        if (sql.isEmpty())
            zqswitchalarmeventtable().queryEvents(nullptr);
        else
            QVERIFY2(zqExec(kAlarm, sql), qPrintable(sql));
    }
    zqeventhandlingmodel model(m_devices);
    model.load();
    QVERIFY(model.isLoaded());
    QCOMPARE(describe(model.allEvents()), loaded);
    QCOMPARE(zqQueryColumn(kAlarm, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                                  "name = 'TSwitchAlarmEvent' AND sql LIKE '%Status%'")),
             QVariantList{1});
}

void tst_switchevents::saveRoundTrip_data()
{
    QTest::addColumn<int>("saves");
    QTest::addColumn<bool>("withEvents");
    QTest::newRow("once") << 1 << true;
    QTest::newRow("twice keeps one copy") << 2 << true;
    QTest::newRow("nothing held") << 1 << false;
}

void tst_switchevents::saveRoundTrip()
{
    QFETCH(int, saves);
    QFETCH(bool, withEvents);
    QVERIFY(zqExec(kAlarm,
                   QStringLiteral("CREATE TABLE TSwitchAlarmEvent(ID INTEGER PRIMARY KEY AUTOINCREMENT, DeviceID INT "
                                  "NOT NULL, Port INT, Time TEXT, Source TEXT, PortInfo TEXT, EventContent TEXT, "
                                  "Status INT)")));
    QVERIFY(zqExec(kAlarm, kInsert.arg(QStringLiteral(",Status"), QStringLiteral("2,8,'t','old','p','c',1"))));
    {
        zqeventhandlingmodel model(m_devices);
        model.load();
        QCOMPARE(describe(model.allEvents()), QStringList{"2:8/old/1/0"});
        model.addEvent(m_devices->findDevById(1), makeEvent(1, QStringLiteral("O'Brien")));
        model.addEvent(m_devices->findDevById(1), makeEvent(-1, QStringLiteral("switch"), 0));
        for (int i = 0; i < saves; ++i)
            QVERIFY(withEvents ? model.save() : zqswitchalarmeventtable().addAlarmEvent(zqSwitchEventMap()));
    }
    zqeventhandlingmodel reloaded(m_devices);
    reloaded.load();
    const QStringList expected =
        withEvents ? QStringList{"1:1/O'Brien/1/0,-1/switch/0/0", "2:8/old/1/0"} : QStringList();
    QCOMPARE(describe(reloaded.allEvents()), expected);
}

void tst_switchevents::failedSaveKeepsStoredEvents()
{
    zqeventhandlingmodel model(m_devices);
    model.load();
    model.addEvent(m_devices->findDevById(1), makeEvent(1, QStringLiteral("first")));
    model.addEvent(m_devices->findDevById(2), makeEvent(2, QStringLiteral("second")));
    QVERIFY(model.save());
    // The file refuses one row of the next save; the map's order decides whether another row of it went in first.
    QVERIFY(zqExec(kAlarm, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TSwitchAlarmEvent WHEN NEW.Source = "
                                          "'refused' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    zqeventhandlingmodel next(m_devices);
    next.addEvent(m_devices->findDevById(1), makeEvent(3, QStringLiteral("replacement")));
    next.addEvent(m_devices->findDevById(2), makeEvent(4, QStringLiteral("refused")));
    QVERIFY(!next.save());
    QCOMPARE(zqQueryColumn(kAlarm, QStringLiteral("SELECT Source FROM TSwitchAlarmEvent ORDER BY Source")),
             (QVariantList{QStringLiteral("first"), QStringLiteral("second")}));
    // The connection is usable afterwards: no transaction was left open.
    QVERIFY(zqExec(kAlarm, QStringLiteral("DROP TRIGGER refuse")));
    QVERIFY(next.save());
    QCOMPARE(zqQueryColumn(kAlarm, QStringLiteral("SELECT Source FROM TSwitchAlarmEvent ORDER BY Source")),
             (QVariantList{QStringLiteral("refused"), QStringLiteral("replacement")}));
}

void tst_switchevents::deletedDeviceLeavesNoDanglingEvents()
{
    zqeventhandlingmodel model(m_devices);
    model.load();
    model.addEvent(m_devices->findDevById(1), makeEvent(1, QStringLiteral("gone")));
    model.addEvent(m_devices->findDevById(2), makeEvent(2, QStringLiteral("kept")));
    QVERIFY(m_devices->deleteDevice(-1, m_devices->findDevById(1)));
    QCOMPARE(describe(model.allEvents()), QStringList{"2:2/kept/1/7"});
    QVERIFY(model.save());
    QCOMPARE(zqQueryColumn(kAlarm, QStringLiteral("SELECT Source FROM TSwitchAlarmEvent")),
             QVariantList{QStringLiteral("kept")});
}

ZQ_TEST_MAIN(tst_switchevents)
#include "tst_switchevents.moc"
