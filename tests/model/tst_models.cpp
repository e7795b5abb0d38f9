// The weekly schedule model and its table on a real SQLite file through the "Alarm" connection worker,
// the sort and filter proxies, the themed tree view and the searchable tree.
#include "databasewrap.h"
#include "deviceiteminfo.h"
#include "previewtree.h"
#include "zqalarmeventproxy.h"
#include "zqalarmscheduletable.h"
#include "zqchanneldata.h"
#include "zqclientbasetreeview.h"
#include "zqclienticonlineedit.h"
#include "zqcustomtreewidget.h"
#include "zqdevtreemodelproxy.h"
#include "zqemap.h"
#include "zqemaptreemodel.h"
#include "zqemaptreeproxy.h"
#include "zqemaptreeview.h"
#include "zqequipmentmodel.h"
#include "zqequipmentproxy.h"
#include "zqgroupdata.h"
#include "zqlanguagetable.h"
#include "zqmodel_base.h"
#include "zqparkingvehicleproxy.h"
#include "zqpinyin.h"
#include "zqschedulemodel.h"
#include "zqscheduleproxy.h"
#include "zqtesthome.h"
#include "zqtreemodel.h"
#include "zqtreemodelproxy.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>

class tst_models : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void scheduleLoadAndFlags();
    void scheduleAddModifyRemove();
    void scheduleFailuresKeepRows();
    void scheduleBulkRemovalAndHeader();
    void scheduleProxy();
    void pinyinKeys_data();
    void pinyinKeys();
    void alarmEventProxy();
    void equipmentProxy();
    void parkingPages();
    void treeProxies();
    void emapProxy();
    void treeViewStyle();
    void searchableTree();

private:
    QTemporaryDir m_dir;
};

namespace {

// Two devices whose groups are 11 and 22; the application owns them.
zqEquipmentModel *testDevices()
{
    static zqEquipmentModel *devices = [] {
        auto *model = new zqEquipmentModel(QCoreApplication::instance());
        for (qint64 id : {11, 22}) {
            auto *device = new DeviceIteminfo;
            device->m_id = id;
            device->m_groupId = quint64(id);
            device->m_devType = id == 11 ? DeviceIteminfo::DevNvr : DeviceIteminfo::DevIpc;
            model->insertDevice(device, false);
        }
        return model;
    }();
    return devices;
}
DeviceIteminfo *device11() { return testDevices()->findDevById(11); }
DeviceIteminfo *device22() { return testDevices()->findDevById(22); }

zqgroupdata *makeGroup(quint64 id, const QString &name, int kind = zqitemdata::GroupNode)
{
    auto *group = new zqgroupdata;
    group->m_id = id;
    group->setName(name);
    group->setType(kind);
    return group;
}

zqchanneldata *makeChannel(quint64 id, quint64 deviceId, quint64 groupId, const QString &name)
{
    auto *channel = new zqchanneldata;
    channel->m_id = id;
    channel->m_deviceId = deviceId;
    channel->m_groupId = groupId;
    channel->setName(name);
    return channel;
}

// Runs SQL on the Alarm worker and waits for it.
bool alarmSql(const QString &statement)
{
    bool ok = false;
    DataBaseWrap::getDataBase(QStringLiteral("Alarm"))->sendSql([&](zqdatabase *db) {
        QSqlQuery query(db->getDatabase());
        ok = query.exec(statement);
        if (!ok)
            qWarning() << query.lastError().text();
    });
    return ok;
}

QByteArray planWith(int index)
{
    QByteArray plan(ScheduleItem::kPlanBytes, '\0');
    plan[index] = '\1';
    return plan;
}

void waitIdle(const zqschedulemodel &model) { QTRY_VERIFY(!model.hasPendingRequests()); }

QStringList names(const zqschedulemodel &model)
{
    QStringList out;
    for (const ScheduleItem *item : model.schedules())
        out << item->name;
    return out;
}

QStringList column(const QAbstractItemModel &model, int c)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, c).data().toString();
    return out;
}

// A tree of two devices with channels and a custom group, as the device tree would fill it.
zqtreemodel *buildTree(QObject *parent)
{
    auto *tree = new zqtreemodel(parent);
    tree->setEquipmentModel(testDevices());
    auto *root = makeGroup(zqtreemodel::kDeviceRootId, QStringLiteral("All devices"), zqitemdata::RootNode);
    tree->appendItem(root);
    auto *nvr = makeGroup(11, QStringLiteral("NVR Lobby"));
    tree->appendItem(nvr, root);
    tree->appendItem(makeChannel(1, 11, 11, QStringLiteral("Cam.Door")), nvr);
    tree->appendItem(makeChannel(2, 11, 11, QStringLiteral("CamXYard")), nvr);
    auto *ipc = makeGroup(22, QStringLiteral("IPC Gate"));
    tree->appendItem(ipc, root);
    tree->appendItem(makeChannel(3, 22, 22, QStringLiteral("Gate")), ipc);
    tree->appendItem(makeGroup(zqtreemodel::kCustomRootId, QStringLiteral("Favourites"), zqitemdata::CustomGroupRoot));
    return tree;
}

class PressProbe : public zqclientbasetreeview
{
public:
    void startDrag() { setState(DraggingState); }
    bool idle() const { return state() == NoState; }
};

} // namespace

void tst_models::initTestCase()
{
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    qRegisterMetaType<Qt::CheckState>();
    DataBaseWrap::getDataBase(QStringLiteral("Alarm"))->open(m_dir.filePath(QStringLiteral("Alarm.db")));
}

void tst_models::cleanupTestCase() { DataBaseWrap::closeDataBase(QStringLiteral("Alarm")); }

void tst_models::scheduleLoadAndFlags()
{
    zqschedulemodel model;
    QSignalSpy loaded(&model, &zqschedulemodel::schedulesLoaded);
    QVERIFY(loaded.wait());
    QCOMPARE(loaded.first().at(0).toBool(), true);
    // A fresh table holds the three built-in schedules.
    QCOMPARE(names(model), QStringList({"OFF", "7*24", "5*24"}));
    QCOMPARE(model.schedules().at(0)->id, 1);
    QCOMPARE(model.schedules().at(1)->plan, QByteArray(336, '\1'));
    const QByteArray workdays = model.schedules().at(2)->plan;
    QCOMPARE(workdays.mid(0, 48), QByteArray(48, '\0'));
    QCOMPARE(workdays.mid(48, 240), QByteArray(240, '\1'));
    QCOMPARE(workdays.mid(288, 48), QByteArray(48, '\0'));

    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), getLangText(2453));
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), getLangText(760));
    QVERIFY(!model.headerData(1, Qt::Vertical).isValid());
    QVERIFY(!(model.flags(model.index(1, 0)) & Qt::ItemIsUserCheckable));
    QVERIFY(model.flags(model.index(2, 0)) & Qt::ItemIsUserCheckable);
    QCOMPARE(model.data(model.index(2, 1)).toString(), QStringLiteral("5*24"));
    QCOMPARE(model.data(model.index(0, 3), Qt::TextAlignmentRole).toInt(), 132);
    QVERIFY(!model.index(0, 0, model.index(0, 0)).isValid());
    QVERIFY(!model.index(3, 0).isValid());
    // Wednesday 13:45 is byte 3 x 48 + 27.
    QCOMPARE(zqschedulemodel::planIndex(QDateTime(QDate(2024, 5, 15), QTime(13, 45))), 171);
    QCOMPARE(zqalarmscheduletable::encodeDay(QByteArray(336, '\1'), 0), quint64(281474976710655ULL));
    QCOMPARE(zqalarmscheduletable::encodeDay(planWith(6 * 48 + 47), 6), quint64(140737488355328ULL));
    QCOMPARE(zqalarmscheduletable::encodeDay(planWith(6 * 48 + 47), 5), quint64(0));
    // Bits above the 48 half-hours are no slots.
    QByteArray decoded(336, '\0');
    zqalarmscheduletable::decodeDay(~quint64(0), decoded, 1);
    QCOMPARE(decoded.mid(48, 48), QByteArray(48, '\1'));
    QCOMPARE(decoded.count('\1'), 48);

    // A second load started before the first answered replaces it; the rows come once.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.reload();
    model.reload();
    waitIdle(model);
    QCOMPARE(names(model), QStringList({"OFF", "7*24", "5*24"}));
    QTest::qWait(20);
    QCOMPARE(reset.size(), 1);

    // Changing or deleting an id without a row changes nothing and is no failure of the table.
    zqAlarmScheduleInfo ghost;
    ghost.id = 999;
    QVERIFY(zqalarmscheduletable().updateSchedule(ghost));
    QVERIFY(zqalarmscheduletable().deleteSchedule(999));
}

void tst_models::scheduleAddModifyRemove()
{
    zqschedulemodel model;
    waitIdle(model);
    QSignalSpy notes(&model, &zqschedulemodel::addOrDelScheduleNotify);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QVERIFY(!model.addSchedule(QStringLiteral("short"), QByteArray(335, '\1')));
    QVERIFY(model.addSchedule(QStringLiteral("Night"), planWith(171)));
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(inserted.size(), 1);
    const ScheduleItem *night = model.schedules().last();
    QCOMPARE(night->name, QStringLiteral("Night"));
    QVERIFY(night->id > 3);
    QVERIFY(!night->checked);
    QCOMPARE(notes.size(), 1);
    QVERIFY(notes.first().at(0).value<QList<QString>>().isEmpty());

    QSignalSpy changes(&model, &zqschedulemodel::changeScheduleNotify);
    QVERIFY(!model.modifySchedule(3, QStringLiteral("x"), QByteArray(337, '\0')));
    QVERIFY(!model.modifySchedule(9, QStringLiteral("x"), planWith(0)));
    QVERIFY(model.modifySchedule(3, QStringLiteral("Evening"), planWith(40)));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().at(0).toString(), QStringLiteral("Night"));
    QCOMPARE(changes.first().at(1).toString(), QStringLiteral("Evening"));
    QCOMPARE(model.schedules().at(3)->plan, planWith(40));

    // What was stored comes back in a new model.
    {
        zqschedulemodel again;
        waitIdle(again);
        QCOMPARE(again.schedules().at(3)->name, QStringLiteral("Evening"));
        QCOMPARE(again.schedules().at(3)->plan, planWith(40));
    }

    // A schedule added while the load still runs is not dropped by the load.
    {
        zqschedulemodel early;
        QVERIFY(early.addSchedule(QStringLiteral("Early"), planWith(7)));
        QCOMPARE(early.rowCount(), 5);
        QCOMPARE(early.schedules().last()->name, QStringLiteral("Early"));
        QVERIFY(early.removeSchedule(4));
    }

    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy dropped(&model, &zqschedulemodel::schedulesRemoved);
    const qint64 id = model.schedules().at(3)->id;
    QVERIFY(!model.removeSchedule(1)); // the built-in schedules stay
    QVERIFY(model.removeSchedule(3));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(dropped.size(), 1);
    QCOMPARE(dropped.first().at(0).value<QList<qint64>>(), QList<qint64>({id}));
    QCOMPARE(notes.last().at(0).value<QList<QString>>(), QList<QString>({"Evening"}));
    QCOMPARE(model.rowCount(), 3);
}

void tst_models::scheduleFailuresKeepRows()
{
    QVERIFY(alarmSql(QStringLiteral("CREATE TRIGGER refuseInsert BEFORE INSERT ON TAlarmSchedule WHEN NEW.Name = 'bad' "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END;")));
    QVERIFY(alarmSql(QStringLiteral("CREATE TRIGGER refuseUpdate BEFORE UPDATE ON TAlarmSchedule WHEN NEW.Name = 'broken' "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END;")));
    zqschedulemodel model;
    waitIdle(model);
    QSignalSpy failures(&model, &zqschedulemodel::storageFailed);
    QSignalSpy notes(&model, &zqschedulemodel::addOrDelScheduleNotify);
    QSignalSpy changes(&model, &zqschedulemodel::changeScheduleNotify);
    const int rows = model.rowCount();
    QVERIFY(!model.addSchedule(QStringLiteral("bad"), planWith(1)));
    QCOMPARE(model.rowCount(), rows);
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.first().at(0).toInt(), int(zqschedulemodel::AddOperation));
    QCOMPARE(notes.size(), 0);

    const QByteArray before = model.schedules().at(2)->plan;
    QVERIFY(!model.modifySchedule(2, QStringLiteral("broken"), planWith(5)));
    QCOMPARE(model.schedules().at(2)->name, QStringLiteral("5*24"));
    QCOMPARE(model.schedules().at(2)->plan, before);
    QCOMPARE(changes.size(), 0);
    QCOMPARE(failures.size(), 2);
    QCOMPARE(failures.last().at(0).toInt(), int(zqschedulemodel::ModifyOperation));
    QCOMPARE(failures.last().at(1).toString(), QStringLiteral("broken"));
    QVERIFY(alarmSql(QStringLiteral("DROP TRIGGER refuseInsert")));
    QVERIFY(alarmSql(QStringLiteral("DROP TRIGGER refuseUpdate")));
}

void tst_models::scheduleBulkRemovalAndHeader()
{
    zqschedulemodel model;
    waitIdle(model);
    for (const char *name : {"A", "locked", "C"})
        QVERIFY(model.addSchedule(QLatin1String(name), planWith(2)));
    QCOMPARE(model.rowCount(), 6);
    QVERIFY(alarmSql(QStringLiteral("CREATE TRIGGER refuseDelete BEFORE DELETE ON TAlarmSchedule WHEN OLD.Name = 'locked' "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END;")));

    QSignalSpy header(&model, &zqschedulemodel::checkStateToHeaderView);
    model.setData(model.index(3, 0), Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(header.last().at(0).value<Qt::CheckState>(), Qt::PartiallyChecked);
    for (int row = 2; row < 6; ++row)
        model.setData(model.index(row, 0), Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(header.last().at(0).value<Qt::CheckState>(), Qt::Checked);
    QVERIFY(!model.setData(model.index(3, 1), QStringLiteral("x"), Qt::EditRole));

    // The header's box checks every row, built-in ones too; they are still never removed.
    model.onCheckStateChange(Qt::Checked);
    QVERIFY(model.schedules().at(0)->checked && model.schedules().at(1)->checked);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy failures(&model, &zqschedulemodel::storageFailed);
    QSignalSpy notes(&model, &zqschedulemodel::addOrDelScheduleNotify);
    QVERIFY(model.removeCheckedSchedules());
    QCOMPARE(names(model), QStringList({"OFF", "7*24", "locked"}));
    QCOMPARE(removed.size(), 3);
    QCOMPARE(failures.size(), 1);
    QCOMPARE(failures.first().at(1).toString(), QStringLiteral("locked"));
    QCOMPARE(notes.last().at(0).value<QList<QString>>(), QList<QString>({"5*24", "A", "C"}));

    // With only built-in schedules checked nothing is removed.
    model.setData(model.index(2, 0), Qt::Unchecked, Qt::CheckStateRole);
    QVERIFY(!model.removeCheckedSchedules());
    QVERIFY(alarmSql(QStringLiteral("DROP TRIGGER refuseDelete")));
    QVERIFY(model.removeSchedule(2));
    model.updateHeaderCheckState();
    QCOMPARE(header.last().at(0).value<Qt::CheckState>(), Qt::Unchecked); // fewer than three rows
}

void tst_models::scheduleProxy()
{
    zqschedulemodel model;
    waitIdle(model);
    for (const char *name : {"Weekend", "Weekdays", "Nights"})
        QVERIFY(model.addSchedule(QLatin1String(name), planWith(3)));
    zqScheduleProxy proxy;
    proxy.setSourceModel(&model);
    QCOMPARE(proxy.rowCount(), model.rowCount());
    proxy.setFilterRegExp(QStringLiteral("nomatch"));
    QCOMPARE(column(proxy, 1), QStringList({"OFF", "7*24"}));
    proxy.setFilterRegExp(QStringLiteral("Week"));
    QCOMPARE(column(proxy, 1), QStringList({"OFF", "7*24", "Weekend", "Weekdays"}));
    // Through the proxy, the header counts only the rows it shows.
    model.setProxy(&proxy);
    QSignalSpy header(&model, &zqschedulemodel::checkStateToHeaderView);
    model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole);
    model.setData(model.index(3, 0), Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(header.last().at(0).value<Qt::CheckState>(), Qt::Checked);
    model.setProxy(nullptr);
    model.updateHeaderCheckState();
    QCOMPARE(header.last().at(0).value<Qt::CheckState>(), Qt::PartiallyChecked);
}

void tst_models::pinyinKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::newRow("Latin") << QStringLiteral("Alice") << "A";
    QTest::newRow("li") << QStringLiteral("李四") << "L";
    QTest::newRow("zhang") << QStringLiteral("张三") << "Z";
    QTest::newRow("a") << QStringLiteral("阿") << "A";
    QTest::newRow("Latin first") << QStringLiteral("A中") << "A";
    QTest::newRow("GBK extension") << QStringLiteral("丂") << "#";
    QTest::newRow("symbol row") << QStringLiteral("①") << "#";
    QTest::newRow("level two") << QStringLiteral("亍") << "#";
    QTest::newRow("empty") << QString() << "#";
}

void tst_models::pinyinKeys()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    const QChar initial = pinyinInitial(text);
    QCOMPARE(QString(initial), key);
    QVERIFY(initial.unicode() < 0x80); // never a signed-byte character
}

void tst_models::alarmEventProxy()
{
    QStandardItemModel source(0, 6);
    const QList<QStringList> rows{{"match", "a", "b", "c", "d", "e"},
                                  {"x", "a", "b", "c", "match", "e"},
                                  {"x", "a", "b", "c", "d", "match"}};
    for (const QStringList &r : rows) {
        QList<QStandardItem *> items;
        for (const QString &t : r)
            items << new QStandardItem(t);
        source.appendRow(items);
    }
    zqalarmeventproxy proxy;
    proxy.setSourceModel(&source);
    QCOMPARE(proxy.rowCount(), 3); // an empty pattern matches every text
    proxy.setFilterRegExp(QStringLiteral("match"));
    QCOMPARE(proxy.rowCount(), 1);
    QCOMPARE(proxy.index(0, 4).data().toString(), QStringLiteral("match"));

    QStandardItemModel people;
    for (const QString &name : {QStringLiteral("张三"), QStringLiteral("zebra"), QStringLiteral("李四"), QStringLiteral("Alice")})
        people.appendRow(new QStandardItem(name));
    zqalarmeventproxy sorted;
    sorted.setSourceModel(&people);
    sorted.sort(0);
    QCOMPARE(column(sorted, 0), QStringList({"Alice", "李四", "张三", "zebra"}));
    QVERIFY(!compareInitialText(QStringLiteral("z"), QStringLiteral("张三")));
    QVERIFY(!compareInitialText(QStringLiteral("张三"), QStringLiteral("z")));

    QStandardItemModel numbers;
    for (int i = 0; i < 3; ++i)
        numbers.appendRow(new QStandardItem(QString()));
    for (int row = 0; row < 3; ++row)
        numbers.setData(numbers.index(row, 0), QList<int>{10, 2, 33}.at(row), Qt::DisplayRole);
    zqalarmeventproxy byNumber;
    byNumber.setSourceModel(&numbers);
    byNumber.sort(0);
    QCOMPARE(column(byNumber, 0), QStringList({"2", "10", "33"}));
}

void tst_models::equipmentProxy()
{
    QVERIFY(zqequipmentproxy::compareDottedNumbers(QStringLiteral("192.168.1.3"), QStringLiteral("192.168.1.20")));
    QVERIFY(!zqequipmentproxy::compareDottedNumbers(QStringLiteral("192.168.1.20"), QStringLiteral("192.168.1.3")));
    QVERIFY(!zqequipmentproxy::compareDottedNumbers(QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.1")));
    QVERIFY(zqequipmentproxy::compareDottedNumbers(QStringLiteral("host"), QStringLiteral("1.0.0.0")));

    QStandardItemModel devices(0, 12);
    const QList<QStringList> rows{{"a", "z", "NVR", "192.168.1.20", "x", "x", "x", "", "", "z", "30", "7"},
                                  {"b", "y", "IPC", "192.168.1.3", "x", "x", "x", "", "", "y", "4", "70"},
                                  {"c", "x", "Box", "10.0.0.9", "x", "x", "x", "", "", "x", "100", "9"}};
    for (const QStringList &r : rows) {
        QList<QStandardItem *> items;
        for (const QString &t : r)
            items << new QStandardItem(t);
        devices.appendRow(items);
    }
    // Column 7 sorts offline before online, then not logged in first, then by state.
    const bool online[] = {true, false, true};
    const int state[] = {5, 1, 2};
    for (int row = 0; row < 3; ++row) {
        devices.setData(devices.index(row, 7), online[row], zqequipmentproxy::kOnlineRole);
        devices.setData(devices.index(row, 7), true, zqequipmentproxy::kLoggedRole);
        devices.setData(devices.index(row, 7), state[row], zqequipmentproxy::kStateOrderRole);
    }
    zqequipmentproxy proxy;
    proxy.setSourceModel(&devices);
    proxy.sort(3);
    QCOMPARE(column(proxy, 0), QStringList({"c", "b", "a"}));
    proxy.sort(10);
    QCOMPARE(column(proxy, 0), QStringList({"b", "a", "c"}));
    proxy.sort(7);
    QCOMPARE(column(proxy, 0), QStringList({"b", "c", "a"}));
    proxy.sort(2);
    QCOMPARE(column(proxy, 2), QStringList({"Box", "IPC", "NVR"}));
    zqequipmentproxy unordered;
    unordered.setSourceModel(&devices);
    for (int c : {1, 9}) {
        unordered.sort(c); // not an ordered column: source order
        QCOMPARE(column(unordered, 0), QStringList({"a", "b", "c"}));
    }
}

void tst_models::parkingPages()
{
    QStandardItemModel vehicles;
    for (int i = 0; i < 50; ++i)
        vehicles.appendRow(new QStandardItem(QString::number(i)));
    zqParkingVehicleProxy page;
    page.setSourceModel(&vehicles);
    QCOMPARE(page.rowCount(), 0);
    page.setFilterValues(20, 40);
    QCOMPARE(page.rowCount(), 20);
    QCOMPARE(page.index(0, 0).data().toString(), QStringLiteral("20"));
    page.setFilterValues(40, 20);
    QCOMPARE(page.rowCount(), 0);

    zqModel_Base base(7);
    QCOMPARE(base.type(), 7);
    QVERIFY(base.setFlag(true));
    QVERIFY(base.flag());
}

void tst_models::treeProxies()
{
    zqtreemodel *tree = buildTree(this);
    zqdevtreemodelproxy proxy(1);
    proxy.setFilterType(1);
    proxy.setSourceModel(tree);
    proxy.update();
    const QModelIndex all = proxy.index(0, 0);
    QCOMPARE(proxy.rowCount(all), 2);
    QCOMPARE(proxy.rowCount(proxy.index(0, 0, all)), 2);
    // With the device filter only listed devices keep their channels.
    proxy.setAllowedGroups({22});
    QVERIFY(proxy.isRestricted());
    QCOMPARE(proxy.rowCount(proxy.index(0, 0)), 1);
    QCOMPARE(proxy.index(0, 0, proxy.index(0, 0)).data().toString(), QStringLiteral("IPC Gate"));

    // Search through the node cache: a parent stays when a child matches.
    zqtreemodelproxy search(1);
    search.setFilterType(1);
    search.setSourceModel(tree);
    QCOMPARE(search.rowCount(search.index(0, 0)), 2);
    search.setSearchRegExp(QRegExp(QStringLiteral("door"), Qt::CaseInsensitive, QRegExp::FixedString));
    QCOMPARE(search.rowCount(search.index(0, 0)), 2); // stored only
    search.update();
    QCOMPARE(search.rowCount(), 1);
    QCOMPARE(search.rowCount(search.index(0, 0)), 1);
    // The shared ordering puts texts in descending order.
    QVERIFY(zqtreemodelproxy::treeLessThan(QStringLiteral("b"), QStringLiteral("a")));
    QVERIFY(zqtreemodelproxy::treeLessThan(QDate(2024, 1, 1).startOfDay(), QDate(2024, 1, 2).startOfDay()));
    search.setDecorationRole(397);
    QCOMPARE(search.index(0, 0).data(Qt::DecorationRole).toString(), QStringLiteral("All devices"));
}

void tst_models::emapProxy()
{
    zqemaptreemodel maps;
    auto *building = new zqEmap(QStringLiteral("Building A"));
    maps.addMap(building);
    maps.addMap(new zqEmap(QStringLiteral("floor 2")), building);
    maps.addMap(new zqEmap(QStringLiteral("Parking")));
    zqemaptreeproxy proxy;
    proxy.setSourceModel(&maps);
    proxy.setSearchRegExp(QRegExp(QStringLiteral("floor"), Qt::CaseInsensitive, QRegExp::FixedString));
    proxy.update();
    QCOMPARE(proxy.rowCount(), 1);
    QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("Building A"));
    QCOMPARE(proxy.rowCount(proxy.index(0, 0)), 1);
    proxy.setFilterType(1);
    QCOMPARE(proxy.rowCount(), 0);
    // Maps added later are picked up at the next update only.
    proxy.setFilterType(0);
    maps.addMap(new zqEmap(QStringLiteral("floor 9")));
    proxy.update();
    QCOMPARE(proxy.rowCount(), 2);
}

void tst_models::treeViewStyle()
{
    zqclientbasetreeview view;
    view.setBorderWidth(1);
    view.setBorderRadius(4);
    view.setScale(1.5);
    QVERIFY(view.styleSheet().contains(QStringLiteral("border:1px solid")));
    QVERIFY(view.styleSheet().contains(QStringLiteral("border-radius: 4px;")));
    QVERIFY(view.styleSheet().contains(QStringLiteral("QTreeView::item {height: 52.5px;")));
    QVERIFY(view.styleSheet().contains(QStringLiteral("QTreeView::indicator{width: 30px; height: 30px;}")));
    QCOMPARE(view.indentation(), 18);
    view.setScale(1.25);
    QCOMPARE(view.indentation(), 15);
    QCOMPARE(view.iconSize(), QSize(25, 25));
    QVERIFY(view.verticalScrollBar()->inherits("zqclientscrollbar"));

    PressProbe probe;
    probe.startDrag();
    QTest::mousePress(probe.viewport(), Qt::LeftButton);
    QVERIFY(probe.idle());
}

void tst_models::searchableTree()
{
    zqtreemodel *tree = buildTree(this);
    zqcustomtreewidget::setTreeModel(tree);
    zqcustomtreewidget::setDeviceLookup([](qint64 id) { return id == 11 ? device11() : nullptr; });
    zqcustomtreewidget panel(14, 0, nullptr);
    auto *view = qobject_cast<QTreeView *>(panel.getTreeView());
    QVERIFY(view && view->inherits("PreviewTree"));
    QCOMPARE(panel.searchEdit()->placeholderText(), getLangText(475));
    zqtreemodelproxy *proxy = panel.treeProxy();

    // Case-insensitive fixed text; every keystroke expands the tree.
    panel.searchEdit()->setText(QStringLiteral("cam."));
    QCOMPARE(proxy->rowCount(proxy->index(0, 0)), 1);
    const QModelIndex nvr = proxy->index(0, 0, proxy->index(0, 0));
    QCOMPARE(proxy->rowCount(nvr), 1);
    QCOMPARE(proxy->index(0, 0, nvr).data().toString(), QStringLiteral("CH1_Cam.Door"));
    QVERIFY(view->isExpanded(nvr));
    panel.searchEdit()->setText(QString());
    QCOMPARE(proxy->rowCount(proxy->index(0, 0)), 2);
    QVERIFY(view->isExpanded(proxy->index(1, 0, proxy->index(0, 0))));

    // Current device: the group's device through the look-up, a channel's own device, nothing for a root.
    const QModelIndex group = proxy->index(0, 0, proxy->index(0, 0));
    view->setCurrentIndex(group);
    QCOMPARE(panel.getCurrentDevice(), device11());
    view->setCurrentIndex(proxy->index(0, 0, proxy->index(1, 0, proxy->index(0, 0))));
    QCOMPARE(panel.getCurrentDevice(), device22());
    view->setCurrentIndex(proxy->index(0, 0));
    QCOMPARE(panel.getCurrentDevice(), nullptr);

    QSignalSpy channels(&panel, &zqcustomtreewidget::clickChannel);
    emit view->clicked(proxy->index(0, 0, group));
    QCOMPARE(channels.size(), 1);
    panel.RefreshView(tree->index(0, 0, tree->index(0, 0, tree->index(0, 0))));
    QCOMPARE(proxy->mapToSource(view->currentIndex()).data().toString(), QStringLiteral("CH1_Cam.Door"));
    view->selectionModel()->select(view->currentIndex(), QItemSelectionModel::Select);
    panel.RefreshView(QModelIndex());
    QVERIFY(!view->selectionModel()->hasSelection());
    // The tree model's request to expand reaches trees of filter type 14.
    view->collapseAll();
    emit tree->SendExpandPreviewSig();
    QVERIFY(view->isExpanded(proxy->index(0, 0)));

    zqcustomtreewidget nothing(0, 5, nullptr);
    QVERIFY(!nothing.getTreeView());
    nothing.searchEdit()->setText(QStringLiteral("x"));

    zqemaptreemodel maps;
    maps.addMap(new zqEmap(QStringLiteral("Lobby")));
    zqcustomtreewidget::setEmapTreeModel(&maps);
    zqcustomtreewidget mapPanel(0, 2, nullptr);
    QVERIFY(mapPanel.getTreeView()->inherits("zqEmapTreeView"));
    QVERIFY(!static_cast<zqEmapTreeView *>(mapPanel.getTreeView())->isDragOn());
    QCOMPARE(mapPanel.mapProxy()->rowCount(), 1);
    mapPanel.searchEdit()->setText(QStringLiteral("roof"));
    QCOMPARE(mapPanel.mapProxy()->rowCount(), 0);
    zqcustomtreewidget::setTreeModel(nullptr);
    zqcustomtreewidget::setEmapTreeModel(nullptr);
}

ZQ_TEST_MAIN(tst_models)
#include "tst_models.moc"
