#include "deviceiteminfo.h"
#include "tnrightheadview.h"
#include "widget_rights_add.h"
#include "zqaccountstestwidgets.h"
#include "zqchanneldata.h"
#include "zqchannelrightsdelegate.h"
#include "zqchannelrightsmodel.h"
#include "zqchannelrighttreedelegate.h"
#include "zqclientbaseaction.h"
#include "zqclientbasemenu.h"
#include "zqclientbasetableview.h"
#include "zqclientbasetreeview.h"
#include "zqclientmultiplecombobox.h"
#include "zqcredentials.h"
#include "zqcuruserright.h"
#include "zqcurrentuser.h"
#include "zqdbtestutil.h"
#include "zqgroupdata.h"
#include "zqlanguagetable.h"
#include "zqrighttable.h"
#include "zqrightsmodel.h"
#include "zqequipmentmodel.h"
#include "zqtreemodel.h"
#include "zquser.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QToolTip>

using namespace zqAccountsTest;

namespace {

const quint64 kAll = zqChannelRight::kAllRights;

// The device tree as far as the rights editor asks it: a device node with its channels per device.
class FakeTree : public zqCurUserRight::TreeLookup
{
public:
    zqEquipmentModel equipment;
    zqtreemodel model;
    QList<DeviceIteminfo *> devices;
    QMap<quint64, zqgroupdata *> groups;
    QList<zqchanneldata *> own;

    FakeTree() { model.setEquipmentModel(&equipment); }

    void addDevice(qint64 id, int channels, int factoryType = 0, int devType = 0)
    {
        auto *device = new DeviceIteminfo;
        device->m_id = id;
        device->m_name = QStringLiteral("Device %1").arg(id);
        device->m_factoryType = factoryType;
        device->m_devType = devType;
        device->m_groupId = quint64(id) + 10;
        devices << device;
        equipment.insertDevice(device, false);
        auto *group = new zqgroupdata;
        group->setName(device->m_name);
        group->m_id = device->m_groupId;
        groups.insert(group->m_id, group);
        model.appendItem(group);
        for (int n = 0; n < channels; ++n) {
            auto *channel = new zqchanneldata;
            channel->setName(QStringLiteral("Camera %1-%2").arg(id).arg(n + 1));
            channel->m_id = quint64(id) * 100 + quint64(n) + 1;
            channel->m_deviceId = quint64(id);
            channel->m_groupId = group->m_id;
            channel->m_channelNo = quint64(n);
            own << channel;
            model.appendItem(channel, group);
        }
    }
    zqgroupdata *findGroupById(quint64 id) const override { return groups.value(id); }
    QList<zqchanneldata *> ownChannels() const override { return own; }
    QAbstractItemModel *treeModel() const override { return const_cast<zqtreemodel *>(&model); }
    zqitemdata *itemAt(const QModelIndex &index) const override { return model.getItem(index); }
};

QString one(const QString &sql) { return zqQueryColumn(QStringLiteral("base"), sql).value(0).toString(); }

QMap<qint64, quint64> storedRights(qint64 group)
{
    QMap<qint64, quint64> rows;
    const QVariantList ids = zqQueryColumn(
        QStringLiteral("base"), QStringLiteral("SELECT GroupChannelID FROM TChannelRight WHERE RightID = ? ORDER BY 1"),
        {group});
    const QVariantList rights = zqQueryColumn(
        QStringLiteral("base"), QStringLiteral("SELECT ChRights FROM TChannelRight WHERE RightID = ? ORDER BY GroupChannelID"),
        {group});
    for (int i = 0; i < ids.size(); ++i)
        rows.insert(ids.at(i).toLongLong(), rights.value(i).toULongLong());
    return rows;
}

void storeRights(qint64 group, const QMap<qint64, quint64> &rows)
{
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        QVERIFY(zqExec(QStringLiteral("base"),
                       QStringLiteral("INSERT INTO TChannelRight(RightID, GroupChannelID, DeviceID, ChRights) "
                                      "VALUES(?, ?, ?, ?)"),
                       {group, it.key(), it.key() / 100, qint64(it.value())}));
}

QList<quint64> rowRights(const zqchannelrightsmodel &model)
{
    QList<quint64> rights;
    for (int row = 0; row < model.rowCount(); ++row)
        rights << model.rowAt(row)->rights;
    return rights;
}

// The entry "ON" or "OFF" of the open switch menu.
void choose(QMenu *menu, const QString &entry)
{
    for (QAction *action : menu->actions()) {
        auto *row = qobject_cast<ZQClientBaseAction *>(action);
        if (row && row->getText() == entry) {
            action->trigger();
            menu->close();
            return;
        }
    }
    QFAIL("no such entry");
}

QMenu *openMenu(QWidget *owner)
{
    for (QMenu *menu : owner->findChildren<QMenu *>(QStringLiteral("switchMenu"))) {
        if (menu->isVisible())
            return menu;
    }
    return nullptr;
}

} // namespace

// The channel rights grid and the rights group editor over a device tree and a real "base".
class tst_rightseditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void newGroupGrid();
    void deviceRowStandsForItsChannels();
    void channelViewEditsNeedASave();
    void columnRowAndAllSwitches();
    void addingADeviceTwice();
    void newGroupRoundTrip();
    void nameRules_data();
    void nameRules();
    void addDeviceFromTheTree();
    void failedSaveChangesNothing();
    void groupWithoutDevices();
    void onlyTheAdministratorSaves();

private:
    void logIn(int type);
    QTemporaryDir m_dir;
    std::unique_ptr<FakeTree> m_tree;
    std::unique_ptr<zqrightsmodel> m_rights;
    qint64 m_group = 0;
};

void tst_rightseditor::logIn(int type)
{
    auto user = std::make_shared<zquser>();
    user->id = type == 0 ? 1 : 2;
    user->name = type == 0 ? QStringLiteral("admin") : QStringLiteral("anna");
    user->type = type;
    user->rightId = quint64(m_group);
    zqCurrentUser::set(user);
}

void tst_rightseditor::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(openDatabases(m_dir.path()));
}

void tst_rightseditor::init()
{
    QVERIFY(clearAccountTables());
    m_tree.reset(new FakeTree);
    m_tree->addDevice(1, 4);
    m_tree->addDevice(2, 2);
    m_tree->addDevice(3, 1, DeviceIteminfo::kCloudSdk);
    m_tree->addDevice(4, 1, 0, 7);
    zqCurUserRight::setTreeLookup(m_tree.get());
    // Group "Day": live view on the first camera of device 1 only; device 2 is outside it.
    m_group = addGroup(QStringLiteral("Day"), 1);
    storeRights(m_group, {{101, 1}, {102, 0}, {103, 0}, {104, 0}});
    m_rights.reset(new zqrightsmodel);
    zqCurrentUser::setRightsModel(m_rights.get());
    m_rights->reload();
    logIn(0);
    clearPopup();
}

void tst_rightseditor::cleanup()
{
    zqCurrentUser::clear();
    zqCurUserRight::setTreeLookup(nullptr);
    m_rights.reset();
    m_tree.reset();
}

void tst_rightseditor::cleanupTestCase() { QVERIFY(zqCloseDatabases()); }

void tst_rightseditor::newGroupGrid()
{
    zqchannelrightsmodel model(0);
    QCOMPARE(model.columnCount(), 11);
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), getLangText(846));
    // The switch and the cloud device never show; every switch is off.
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("Device 1"));
    QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("Device 2"));
    QCOMPARE(rowRights(model), (QList<quint64>{0, 0}));
    QCOMPARE(model.data(model.index(0, 3), Qt::EditRole).toBool(), false);
    QCOMPARE(model.collectForSave(9).keys(), (QList<qint64>{101, 102, 103, 104, 201, 202, 401}));
}

void tst_rightseditor::deviceRowStandsForItsChannels()
{
    zqchannelrightsmodel model{quint64(m_group)};
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(model.data(model.index(0, 3), Qt::EditRole).toBool());
    QVERIFY(!model.data(model.index(0, 4), Qt::EditRole).toBool());
    QVERIFY(model.isDevInRight(quint64(m_group), 1));
    QVERIFY(!model.isDevInRight(quint64(m_group), 2));
    // Saving the device row gives live view to all four channels.
    model.saveRightConfig();
    for (const zqChannelRight &copy : model.collectForSave(quint64(m_group)))
        QCOMPARE(copy.rights, quint64(1));
}

void tst_rightseditor::channelViewEditsNeedASave()
{
    zqchannelrightsmodel model{quint64(m_group)};
    model.updateDevChannel(zqchannelrightsmodel::deviceChannels(1));
    QVERIFY(model.isChannelView());
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.data(model.index(1, 2)).toString(), QStringLiteral("Camera 1-2"));
    QVERIFY(model.setData(model.index(1, 4), true));
    QVERIFY(model.data(model.index(1, 4), Qt::EditRole).toBool());
    // Another view before a save drops the edit.
    model.updateDevChannel(zqchannelrightsmodel::deviceChannels(2));
    QCOMPARE(model.rowCount(), 0);
    model.updateDevChannel(zqchannelrightsmodel::deviceChannels(1));
    QVERIFY(!model.data(model.index(1, 4), Qt::EditRole).toBool());
    QVERIFY(model.setData(model.index(1, 4), true));
    model.saveRightConfig();
    model.refreshRightConfig();
    QVERIFY(model.data(model.index(1, 4), Qt::EditRole).toBool());
    QCOMPARE(model.collectForSave(quint64(m_group)).value(102).rights, quint64(2));
    QCOMPARE(model.collectForSave(quint64(m_group)).value(101).rights, quint64(1));
}

void tst_rightseditor::columnRowAndAllSwitches()
{
    TNRight day = *m_rights->getRightMap().value(m_group);
    Widget_Rights_Add editor(&day);
    editor.resize(1270, 636);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto *table = child<zqclientbasetableview>(&editor, "m_pChTableView");
    zqchannelrightsmodel *model = editor.gridModel();
    model->updateDevChannel(zqchannelrightsmodel::deviceChannels(1));
    QCOMPARE(model->rowCount(), 4);

    // Header section 5 ("ON"): snapshot in every row; sections below 3 have no menu.
    auto *header = qobject_cast<TNRightHeadView *>(table->horizontalHeader());
    QVERIFY(header);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      header->sectionIconRect(1, TNRightHeadView::kArrowSide).center());
    QVERIFY(!openMenu(header));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      header->sectionIconRect(5, TNRightHeadView::kArrowSide).center());
    QMenu *menu = openMenu(header);
    QVERIFY(menu);
    choose(menu, QStringLiteral("ON"));
    QCOMPARE(rowRights(*model), (QList<quint64>{5, 4, 4, 4}));

    // A cell's switch toggles one bit; the device cell's menu ("OFF") clears the row.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(model->index(1, 3)).center());
    QCOMPARE(model->rowAt(1)->rights, quint64(5));
    auto *delegate = qobject_cast<zqchannelrightsdelegate *>(table->itemDelegate());
    QVERIFY(delegate);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      delegate->arrowRect(table->visualRect(model->index(2, 1))).center());
    menu = openMenu(table);
    QVERIFY(menu);
    choose(menu, QStringLiteral("OFF"));
    QCOMPARE(rowRights(*model), (QList<quint64>{5, 5, 0, 4}));

    child<QAbstractButton>(&editor, "m_pBtnChAllOn")->click();
    QCOMPARE(rowRights(*model), (QList<quint64>{kAll, kAll, kAll, kAll}));
    child<QAbstractButton>(&editor, "m_pBtnChAllOff")->click();
    QCOMPARE(rowRights(*model), (QList<quint64>{0, 0, 0, 0}));
    // Refresh shows the records again: nothing was saved.
    child<QAbstractButton>(&editor, "m_pBtnChRefresh")->click();
    QCOMPARE(rowRights(*model), (QList<quint64>{1, 0, 0, 0}));
}

void tst_rightseditor::addingADeviceTwice()
{
    zqchannelrightsmodel model{quint64(m_group)};
    QCOMPARE(model.addDeviceToRight(quint64(m_group), 1), QList<qint64>());
    QCOMPARE(model.addDeviceToRight(quint64(m_group), 2), (QList<qint64>{201, 202}));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.addDeviceToRight(quint64(m_group), 2), QList<qint64>());
}

void tst_rightseditor::newGroupRoundTrip()
{
    TNRight night;
    Widget_Rights_Add editor(&night);
    QSignalSpy done(&editor, &Widget_DialogBase::doneRequest);
    QVERIFY(!child<QWidget>(&editor, "m_pBtnChRefresh")->isEnabled());
    type(&editor, "m_pEditName", QStringLiteral("Night"));
    // Only live view on, through the header's menu.
    editor.gridModel()->onRightColChange(3, true);
    child<QAbstractButton>(&editor, "m_pBtnChSave")->click();
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).toInt(), 0);
    QVERIFY(night.id > 0);
    QCOMPARE(night.name, QStringLiteral("Night"));
    QCOMPARE(popupText(), getLangText(690));
    QCOMPARE(one(QStringLiteral("SELECT Name FROM TRight WHERE ID = %1").arg(night.id)), QStringLiteral("Night"));
    const QMap<qint64, quint64> stored = storedRights(night.id);
    QCOMPARE(stored.keys(), (QList<qint64>{101, 102, 103, 104, 201, 202, 401}));
    for (qint64 id : {101, 102, 103, 104, 201, 202})
        QCOMPARE(stored.value(id), quint64(1));
    QCOMPARE(stored.value(401), quint64(0));
}

void tst_rightseditor::nameRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("popup");
    QTest::newRow("blanks only") << "   " << false << 0;
    QTest::newRow("another group's name") << "Evening" << false << 1257;
    QTest::newRow("the built-in group's name") << getLangText(3231) << false << 1257;
    QTest::newRow("other case") << "evening" << true << 690;
    QTest::newRow("own name") << "Day" << true << 690;
}

void tst_rightseditor::nameRules()
{
    QFETCH(QString, name);
    QFETCH(bool, saved);
    QFETCH(int, popup);
    addGroup(QStringLiteral("Evening"));
    m_rights->reload();
    TNRight *day = m_rights->getRightMap().value(m_group);
    Widget_Rights_Add editor(day);
    type(&editor, "m_pEditName", name);
    child<QAbstractButton>(&editor, "m_pBtnChSave")->click();
    QCOMPARE(popupText(), popup ? getLangText(popup) : QString());
    if (!popup)
        QCOMPARE(QToolTip::text(), getLangText(284));
    const QString stored = one(QStringLiteral("SELECT Name FROM TRight WHERE ID = %1").arg(m_group));
    QCOMPARE(stored, saved ? name : QStringLiteral("Day"));
    QCOMPARE(day->name, stored);
}

void tst_rightseditor::addDeviceFromTheTree()
{
    TNRight *day = m_rights->getRightMap().value(m_group);
    Widget_Rights_Add editor(day);
    QVERIFY(editor.hasDeviceInRight());
    // Device 2 is outside the group: its node carries the add button, device 1's does not.
    QSortFilterProxyModel *proxy = editor.treeProxy();
    const QModelIndex device1 = proxy->index(0, 0);
    const QModelIndex device2 = proxy->index(1, 0);
    auto *tree = child<zqclientbasetreeview>(&editor, "m_pTreeView");
    auto *delegate = qobject_cast<ZQChannelRightTreeDelegate *>(tree->itemDelegate());
    QVERIFY(delegate);
    QVERIFY(!delegate->hasButton(device1));
    QVERIFY(delegate->hasButton(device2));
    QSignalSpy clicked(delegate, &ZQChannelRightTreeDelegate::SigAddBtnClicked);
    editor.resize(1270, 636);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QPoint button = delegate->buttonRect(tree->visualRect(device2)).center();
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, button);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, button);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!delegate->hasButton(device2));
    // The click also chose the node: the grid shows the new device's channels, all off.
    zqchannelrightsmodel *model = editor.gridModel();
    QVERIFY(model->isChannelView());
    QCOMPARE(rowRights(*model), (QList<quint64>{0, 0}));
    child<QAbstractButton>(&editor, "m_pBtnChAllOn")->click();
    child<QAbstractButton>(&editor, "m_pBtnChSave")->click();
    QCOMPARE(popupText(), getLangText(690));
    clearPopup();
    // Clicking a device node shows its channels; the second save updates the rows the first inserted.
    tree->clicked(device1);
    QCOMPARE(model->rowCount(), 4);
    model->setData(model->index(3, 10), true);
    child<QAbstractButton>(&editor, "m_pBtnChSave")->click();
    QCOMPARE(popupText(), getLangText(690));
    const QMap<qint64, quint64> stored = storedRights(m_group);
    QCOMPARE(stored, (QMap<qint64, quint64>{{101, 1}, {102, 0}, {103, 0}, {104, 128}, {201, kAll}, {202, kAll}}));
}

void tst_rightseditor::failedSaveChangesNothing()
{
    TNRight *day = m_rights->getRightMap().value(m_group);
    Widget_Rights_Add editor(day);
    editor.onAddDevRight(editor.treeProxy()->index(1, 0));
    editor.gridModel()->onRightAllOn();
    type(&editor, "m_pEditName", QStringLiteral("Renamed"));
    // Another writer took a channel of device 2 meanwhile: the insert fails, and the whole save with it.
    storeRights(m_group, {{202, 0}});
    child<QAbstractButton>(&editor, "m_pBtnChSave")->click();
    QCOMPARE(popupText(), getLangText(5441));
    QCOMPARE(day->name, QStringLiteral("Day"));
    QCOMPARE(one(QStringLiteral("SELECT Name FROM TRight WHERE ID = %1").arg(m_group)), QStringLiteral("Day"));
    QCOMPARE(storedRights(m_group), (QMap<qint64, quint64>{{101, 1}, {102, 0}, {103, 0}, {104, 0}, {202, 0}}));
}

void tst_rightseditor::groupWithoutDevices()
{
    TNRight empty;
    empty.name = QStringLiteral("Empty");
    empty.id = addGroup(empty.name);
    Widget_Rights_Add editor(&empty);
    QVERIFY(!editor.hasDeviceInRight());
    QCOMPARE(editor.gridModel()->rowCount(), 0);
}

void tst_rightseditor::onlyTheAdministratorSaves()
{
    logIn(1);
    TNRight *day = m_rights->getRightMap().value(m_group);
    Widget_Rights_Add editor(day);
    type(&editor, "m_pEditName", QStringLiteral("Mine"));
    editor.saveConfig();
    QCOMPARE(popupText(), getLangText(5442));
    QCOMPARE(one(QStringLiteral("SELECT Name FROM TRight WHERE ID = %1").arg(m_group)), QStringLiteral("Day"));
}

QTEST_MAIN(tst_rightseditor)
#include "tst_rightseditor.moc"
