// The device table page and the device management page: columns, sort, filter, column widths and buttons by login
// mode and rights; rights checked inside the actions; adding, logging out and in and deleting a virtual recorder on
// a real database; renaming it over the JSON API and over the media road, and its double authentication; the
// page's tabs by login mode and flags; screenshots of the page with the recorder online.

#include "customgroupwidget.h"
#include "widget_cloud_group.h"
#include "widget_cloudgrp_select.h"
#include "widget_confirmbox.h"
#include "widget_device_add.h"
#include "widget_device_modify_name.h"
#include "foureyeloginwidget.h"
#include "widget_device_table.h"
#include "zqclientbaselineedit.h"
#include "zqclientbasetableview.h"
#include "zqclientpasswordlineedit.h"
#include "zqclientcheckheaderview.h"
#include "zqclienticonlineedit.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqclienttabwidget.h"
#include "zqcloudmanage.h"
#include "zqcloudsim.h"
#include "zqcurrentuser.h"
#include "zqcustomtreewidget.h"
#include "zqdevsession.h"
#include "zqdevsim.h"
#include "zqdevsimdevice.h"
#include "zqdevsimapipassword.h"
#include "zqdevthread.h"
#include "zqdialogbase.h"
#include "zqhttpobj.h"
#include "zqequipmentmanagement.h"
#include "zqequipmentmodel.h"
#include "zqnettestkit.h"
#include "zqsharedevicewidget.h"
#include "tnonlinedevicesmodel.h"
#include "zqunaccepmainwidget.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "deviceiteminfo.h"
#include "zqclientconfig.h"
#include "zqdatabase.h"
#include "zqdbtestutil.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqtesthome.h"
#include "zqthemechild.h"
#include "zqtestprocess.h"
#include "zqthemepath.h"
#include "zqtreemodel.h"
#include "zquser.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

namespace {

const QString kBase = QStringLiteral("base");

void logIn(int type, quint64 rightId)
{
    auto user = std::make_shared<zquser>();
    user->id = 7;
    user->name = QStringLiteral("op");
    user->type = type;
    user->rightId = rightId;
    zqCurrentUser::set(user);
}

void setCustomer(int n, bool on) { zqClientConfig::instance()->customer[n] = on; }

// Runs act on the next modal dialog once it shows; exec returns only after act closed it.
void whenModal(const std::function<void(zqdialogbase *)> &act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *dialog = qobject_cast<zqdialogbase *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

// Answers the next confirmation with yes and keeps its text.
void answerYes(QString *text)
{
    whenModal([text](zqdialogbase *dialog) {
        auto *box = dialog->findChild<Widget_ConfirmBox *>();
        if (text && box)
            *text = box->findChild<QLabel *>() ? box->findChild<QLabel *>()->text() : QString();
        QMetaObject::invokeMethod(box, "yesRequest");
    });
}

DeviceIteminfo *makeDevice(const QString &name, const QString &address, quint16 port)
{
    auto *device = new DeviceIteminfo;
    device->m_name = name;
    device->m_address = address;
    device->m_port = port;
    device->m_user = QStringLiteral("admin");
    device->m_password = QStringLiteral("secret");
    device->m_channelNum = 4;
    device->m_agreementType = QStringLiteral("Plarix");
    return device;
}

// A device of the list, not logged in.
DeviceIteminfo *listed(zqEquipmentModel &list, const QString &name, const QString &address, qint64 id)
{
    DeviceIteminfo *device = makeDevice(name, address, 9000);
    device->m_id = id;
    return list.insertDevice(device, false) ? device : nullptr;
}

QString lastPopup() { return zqclientmsgpopup::getInstance()->message(); }

QStringList visibleButtons(const widget_device_table &page)
{
    QStringList names;
    for (const char *name : {"m_BtnUpdateCloudP2P", "m_AddDevToCloudBtn", "m_pbtnImportConfig", "m_pbtnBatchUpgrade",
                             "m_batchlogin", "m_batchlogout", "m_pbtnExportDevice", "m_pbtnImportDevice",
                             "m_pbtnAddDevice", "m_pdeleteDevice"}) {
        auto *button = page.findChild<zqclienticonpushbtn *>(QLatin1String(name));
        if (button && !button->isHidden())
            names << QLatin1String(name).mid(2);
    }
    return names;
}

// The shared models as start-up makes them, for the pages to find.
struct Models
{
    zqEquipmentModel list;
    zqtreemodel tree;
    Models()
    {
        tree.setEquipmentModel(&list);
        list.setTreeModel(&tree);
        zqcustomtreewidget::setTreeModel(&tree);
    }
    ~Models() { zqcustomtreewidget::setTreeModel(nullptr); }
};

} // namespace

class tst_devicetablepage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void buttonsByModeAndRights_data();
    void buttonsByModeAndRights();
    void hiddenColumnsByFlags_data();
    void hiddenColumnsByFlags();
    void filterAndSort();
    void columnWidths();
    void actionsCheckRights();
    void deviceOnRealDatabase();
    void foundDevicesGetUniqueNames();
    void cloudAddNeedsCheckAndLogin();
    void cloudAddByCodeAndP2p();
    void renameAndDoubleAuth();
    void managementTabs_data();
    void managementTabs();
    void screenshots_data();
    void screenshots();

private:
    QTemporaryDir m_dir;
    zqdevthread *m_thread = nullptr;
    // The HTTP engine is made once per process and takes its manager then.
    QNetworkAccessManager m_manager;
};

void tst_devicetablepage::initTestCase()
{
    zqDbTestInit();
    QNetworkAccessManager *manager = &m_manager;
    zqhttpobj::setNetworkManagerSource([manager] { return manager; });
    QVERIFY(m_dir.isValid());
    qRegisterMetaType<DeviceIteminfo *>();
    qRegisterMetaType<Qt::CheckState>();
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    // Opened once: the key derivation of the encrypted file is slow.
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
    m_thread = new zqdevthread;
    zqdevsession::instance()->setWorkThread(m_thread);
}

void tst_devicetablepage::cleanupTestCase()
{
    zqdevsession::instance()->setWorkThread(nullptr);
    m_thread->stopWork();
    QTRY_VERIFY_WITH_TIMEOUT(!m_thread->isThreadRunning(), 10000);
    delete m_thread;
    zqCurrentUser::clear();
    zqCloseDatabases();
}

void tst_devicetablepage::init()
{
    g_loginMode = kLocalLoginMode;
    g_useLocalDb = true;
    for (int flag : {5, 48, 80, 108, 117})
        setCustomer(flag, false);
    logIn(0, 1);
}

void tst_devicetablepage::buttonsByModeAndRights_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("userType"); // -1: nobody logged in
    QTest::addColumn<QStringList>("visible");
    const QStringList all{"AddDevToCloudBtn", "pbtnImportConfig", "pbtnBatchUpgrade", "batchlogin", "batchlogout",
                          "pbtnExportDevice", "pbtnImportDevice", "pbtnAddDevice", "pdeleteDevice"};
    QStringList noAdd = all;
    noAdd.removeAll(QStringLiteral("pbtnImportDevice"));
    noAdd.removeAll(QStringLiteral("pbtnAddDevice"));
    QTest::newRow("local administrator") << kLocalLoginMode << 0 << all;
    QTest::newRow("local ordinary user") << kLocalLoginMode << 1 << noAdd;
    QTest::newRow("nobody logged in") << kLocalLoginMode << -1 << noAdd;
    QTest::newRow("cloud account") << kCloudLoginMode << -1 << QStringList{"pbtnAddDevice", "pdeleteDevice"};
}

void tst_devicetablepage::buttonsByModeAndRights()
{
    QFETCH(int, mode);
    QFETCH(int, userType);
    QFETCH(QStringList, visible);
    g_loginMode = mode;
    if (userType < 0)
        zqCurrentUser::clear();
    else
        logIn(userType, 9);
    Models models;
    widget_device_table page;
    QCOMPARE(visibleButtons(page), visible);
    QVERIFY(page.findChild<zqclienticonlineedit *>(QStringLiteral("m_FilterEdit"))->isVisibleTo(&page));
    QVERIFY(page.findChild<QWidget *>(QStringLiteral("m_upgradeWidget"))->isHidden());
}

void tst_devicetablepage::hiddenColumnsByFlags_data()
{
    QTest::addColumn<bool>("dovrel");
    QTest::addColumn<bool>("doubleAuth");
    QTest::newRow("no flags") << false << false;
    QTest::newRow("Dovrel") << true << false;
    QTest::newRow("flag 117") << false << true;
}

void tst_devicetablepage::hiddenColumnsByFlags()
{
    QFETCH(bool, dovrel);
    QFETCH(bool, doubleAuth);
    setCustomer(5, dovrel);
    setCustomer(117, doubleAuth);
    Models models;
    widget_device_table page;
    QCOMPARE(page.tableView()->model()->columnCount(), int(zqEquipmentModel::ColumnCount));
    QCOMPARE(page.tableView()->isColumnHidden(zqEquipmentModel::ColAutoPreview), !dovrel);
    QCOMPARE(page.tableView()->isColumnHidden(zqEquipmentModel::ColDoubleAuth), !doubleAuth);
    QCOMPARE(page.tableView()->model()->headerData(3, Qt::Horizontal).toString(), getLangText(3661));
}

void tst_devicetablepage::filterAndSort()
{
    Models models;
    int id = 100;
    for (const auto &entry : QList<QPair<QString, QString>>{{QStringLiteral("Gate"), QStringLiteral("10.0.0.10")},
                                                          {QStringLiteral("alpha"), QStringLiteral("10.0.0.9")},
                                                          {QStringLiteral("Yard"), QStringLiteral("9.0.0.200")}}) {
        DeviceIteminfo *device = makeDevice(entry.first, entry.second, 9000);
        device->m_id = ++id;
        QVERIFY(models.list.insertDevice(device, false));
    }
    widget_device_table page;
    page.resize(1200, 400);
    QAbstractItemModel *view = page.tableView()->model();
    auto *header = page.tableView()->horizontalHeader();
    auto column = [view](int c) {
        QStringList out;
        for (int row = 0; row < view->rowCount(); ++row)
            out << view->index(row, c).data().toString();
        return out;
    };
    // Before any choice the rows keep the list's order and no indicator shows.
    QCOMPARE(column(2), (QStringList{"Gate", "alpha", "Yard"}));
    emit header->sectionClicked(1);
    QVERIFY(!header->isSortIndicatorShown());
    QCOMPARE(column(2), (QStringList{"Gate", "alpha", "Yard"}));

    // Addresses sort by their numbers: .9 before .10.
    page.tableView()->sortByColumn(3, Qt::AscendingOrder);
    emit header->sectionClicked(3);
    QCOMPARE(column(3), (QStringList{"9.0.0.200", "10.0.0.9", "10.0.0.10"}));
    QCOMPARE(column(1), (QStringList{"1", "2", "3"}));
    QCOMPARE(models.list.sortColumn(), 3);
    // A column that does not order brings the previous order back.
    page.tableView()->sortByColumn(14, Qt::DescendingOrder);
    emit header->sectionClicked(14);
    QCOMPARE(header->sortIndicatorSection(), 3);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(column(3), (QStringList{"9.0.0.200", "10.0.0.9", "10.0.0.10"}));

    // The filter: a plain, case-insensitive part of the name; no match leaves the header unchecked.
    auto *filter = page.findChild<zqclienticonlineedit *>(QStringLiteral("m_FilterEdit"));
    auto *check = qobject_cast<zqclientcheckheaderview *>(header);
    QVERIFY(check);
    emit check->CheckStateChangeSig(Qt::Checked);
    QCOMPARE(models.list.checkedDevices().size(), 3);
    filter->setText(QStringLiteral(" A "));
    QCOMPARE(view->rowCount(), 3);
    filter->setText(QStringLiteral("AL"));
    QCOMPARE(column(2), QStringList{"alpha"});
    filter->setText(QStringLiteral("zzz"));
    QCOMPARE(view->rowCount(), 0);
    QCOMPARE(check->getCheckState(), Qt::Unchecked);
    filter->clear();
    QCOMPARE(view->rowCount(), 3);
    QCOMPARE(check->getCheckState(), Qt::Checked);
}

void tst_devicetablepage::columnWidths()
{
    setCustomer(5, false);
    setCustomer(117, false);
    Models models;
    widget_device_table page;
    // 15 sections, 9 and 13 hidden: 13 visible, 8 of them with fixed widths summing to 610.
    const QList<int> widths = page.computeColumnWidths(1410, 10, 1.0);
    QCOMPARE(widths.size(), 15);
    QCOMPARE(widths.at(0), 0);
    for (int column : {1, 7, 8, 10, 11, 12, 14})
        QCOMPARE(widths.at(column), page.columnWidths().value(column));
    const int rest = (1400 - 610) / 5;
    for (int column : {2, 3, 4, 5, 6, 9, 13})
        QCOMPARE(widths.at(column), rest);
    // At scale 2 the base widths stay; the share comes from half the width.
    QCOMPARE(page.computeColumnWidths(2820, 20, 2.0).at(2), rest);
}

void tst_devicetablepage::actionsCheckRights()
{
    Models models;
    DeviceIteminfo *device = listed(models.list, QStringLiteral("Kept"), QStringLiteral("10.1.1.1"), 300);
    QVERIFY(device);
    logIn(1, 9);
    widget_device_table page;
    QSignalSpy refused(&page, &widget_device_table::actionRefused);
    models.list.setChecked(device, true);
    models.list.resetAndRefreshHeader();
    // Buttons hidden or not, the actions refuse a user without the device page's right.
    page.deleteSelectedInfo();
    page.LoginOrOutCurdev(0, false);
    page.LoginOrOutSelDev();
    page.DeleteLoginDevRes(device);
    QVERIFY(!page.addDevice());
    auto *stray = makeDevice(QStringLiteral("Stray"), QStringLiteral("10.1.1.2"), 9000);
    QPointer<DeviceIteminfo> strayAlive(stray);
    page.RevAddDevice(stray);
    QCOMPARE(refused.count(), 6);
    QCOMPARE(lastPopup(), getLangText(widget_device_table::kNoRightText));
    QCOMPARE(models.list.deviceCount(), 1);
    QVERIFY(!device->m_conn);
    QVERIFY(strayAlive.isNull());
    // Nobody logged in: denied as well.
    zqCurrentUser::clear();
    page.deleteSelectedInfo();
    QCOMPARE(refused.count(), 7);
    QCOMPARE(models.list.deviceCount(), 1);
}

// A device handed over by the add dialog is stored, logs in to the virtual recorder, is logged out and in from its
// row, and is deleted after the confirmation; nothing checked deletes nothing.
void tst_devicetablepage::deviceOnRealDatabase()
{
    zqdevsim sim;
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    QCOMPARE(sim.addDevice(zqTestDevice("recorder", 4), &error), 0);
    ZQNetInit();
    {
        Models models;
        widget_device_table page;
        DeviceIteminfo *device = makeDevice(QStringLiteral("Recorder"), QStringLiteral("127.0.0.1"),
                                            quint16(sim.device(0)->mediaPort()));
        device->m_loginPortType = DeviceIteminfo::ProtocolMedia;
        device->m_mediaPort = device->m_port;
        device->m_password = QStringLiteral("admin123");
        page.RevAddDevice(device);
        ZQ_TRY_COMPARE(models.list.deviceCount(), 1);
        QCOMPARE(models.list.devAtRow(0), device);
        QTRY_VERIFY_WITH_TIMEOUT(device->isOnline(), 20000);
        // After the login: its own database work runs on the same connection.
        QCOMPARE(zqQueryColumn(kBase, QStringLiteral("SELECT COUNT(*) FROM TDevice WHERE ID = ?"), {device->m_id})
                     .value(0)
                     .toInt(),
                 1);

        // Renamed over the media road: the general parameters carry the name; a refusal keeps the old one.
        const auto rename = [&page, device](const QString &name) {
            whenModal([name](zqdialogbase *dialog) {
                dialog->findChild<QLineEdit *>(QStringLiteral("m_LineEditDevName"))->setText(name);
                dialog->findChild<QAbstractButton *>(QStringLiteral("m_BtnModify"))->click();
            });
            page.ModifyDeviceName(device);
        };
        rename(QStringLiteral("Media Lobby"));
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(sim.device(0)->name()), QStringLiteral("Media Lobby"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(device->m_name, QStringLiteral("Media Lobby"), 10000);
        sim.device(0)->setParamAnswer("Media Porch", R"({"result":"failed"})");
        rename(QStringLiteral("Media Porch"));
        QTRY_COMPARE_WITH_TIMEOUT(lastPopup(), getLangText(929), 10000);
        QCOMPARE(device->m_name, QStringLiteral("Media Lobby"));
        QCOMPARE(QString::fromStdString(sim.device(0)->name()), QStringLiteral("Media Lobby"));

        page.LoginOrOutCurdev(0, true);
        QTRY_COMPARE_WITH_TIMEOUT(sim.device(0)->loggedInSessions(), 0, 15000);
        QVERIFY(!device->isOnline());
        page.LoginOrOutCurdev(0, false);
        QTRY_VERIFY_WITH_TIMEOUT(device->isOnline(), 20000);

        page.deleteSelectedInfo();
        QCOMPARE(lastPopup(), getLangText(3304));
        QCOMPARE(models.list.deviceCount(), 1);

        models.list.setChecked(device, true);
        models.list.resetAndRefreshHeader();
        QString asked;
        answerYes(&asked);
        const qint64 id = device->m_id;
        page.deleteSelectedInfo();
        QCOMPARE(asked, getLangText(596));
        QCOMPARE(models.list.deviceCount(), 0);
        ZQ_TRY_COMPARE(zqQueryColumn(kBase, QStringLiteral("SELECT COUNT(*) FROM TDevice WHERE ID = ?"), {id})
                           .value(0)
                           .toInt(),
                       0);
        QTRY_COMPARE_WITH_TIMEOUT(sim.device(0)->loggedInSessions(), 0, 15000);
    }
    ZQNetRelease();
    sim.stop();
}

// Found devices of the LAN search: a name already used, or used twice in the batch, gets a number; a device
// without web port is reached on its media port.
void tst_devicetablepage::foundDevicesGetUniqueNames()
{
    Models models;
    QVERIFY(listed(models.list, QStringLiteral("Door"), QStringLiteral("10.4.4.1"), 800));
    widget_device_table page;
    zqEquipment first, second;
    for (zqEquipment *record : {&first, &second}) {
        record->name = QStringLiteral("Door");
        record->user = QStringLiteral("admin");
        record->mediaPort = 9000;
        record->protocol = 0;
        record->channelNum = 2;
    }
    first.ip = QStringLiteral("10.4.4.2");
    second.ip = QStringLiteral("10.4.4.3");
    second.webPort = 80;
    page.addOnlineDevice({&first, &second}, QPoint(10, 10));
    ZQ_TRY_COMPARE(models.list.deviceCount(), 3);
    QStringList names;
    for (DeviceIteminfo *device : models.list.allDevices())
        names << device->m_name;
    QCOMPARE(names, (QStringList{"Door", "Door(1)", "Door(2)"}));
    DeviceIteminfo *byMedia = models.list.allDevices().at(1);
    QCOMPARE(byMedia->m_port, quint16(9000));
    QCOMPARE(byMedia->m_loginPortType, int(DeviceIteminfo::ProtocolMedia));
    DeviceIteminfo *byWeb = models.list.allDevices().at(2);
    QCOMPARE(byWeb->m_port, quint16(80));
    QCOMPARE(byWeb->m_loginPortType, int(DeviceIteminfo::ProtocolAuto));
    for (DeviceIteminfo *device : models.list.allDevices())
        device->logout(false, false, true, true);
}

void tst_devicetablepage::cloudAddNeedsCheckAndLogin()
{
    Models models;
    DeviceIteminfo *device = listed(models.list, QStringLiteral("Cam"), QStringLiteral("10.2.2.2"), 400);
    QVERIFY(device);
    widget_device_table page;
    QSignalSpy switchUser(&page, &widget_device_table::switchUserRequest);
    page.AddToCloudByStatic();
    QCOMPARE(lastPopup(), getLangText(1847));
    QCOMPARE(switchUser.count(), 0);
    models.list.setChecked(device, true);
    models.list.resetAndRefreshHeader();
    page.AddToCloudByStatic();
    QCOMPARE(lastPopup(), getLangText(2891));
    QCOMPARE(switchUser.count(), 1);
}

// Against the loopback cloud: of three checked devices the offline one is unchecked; one goes by its static code,
// one as a P2P record (once, however often the button is pressed); a code bound through a share asks to remove the
// share and, removed, is added again.
void tst_devicetablepage::cloudAddByCodeAndP2p()
{
    using namespace zqCloudPath;
    zqcloudsim sim;
    QString error;
    QVERIFY(QDir().mkpath(m_dir.path() + QStringLiteral("/cloud")));
    QVERIFY2(sim.start(m_dir.path() + QStringLiteral("/cloud"), &error), qPrintable(error));
    sim.configureClient();
    sim.addAccount(QStringLiteral("ann@example.org"), QStringLiteral("Tulip-Garden-77"));
    zqcloudmanage *cloud = zqcloudmanage::getInstance();
    cloud->CreateCloudQueue(QStringLiteral("us.cloud.test"), QStringLiteral("443"), QStringLiteral("a06"));
    cloud->AuthByPassword(QStringLiteral("ann@example.org"), QStringLiteral("Tulip-Garden-77"), QString(), QString(),
                          QStringLiteral("desk"), 30);
    QVERIFY(sim.waitForRequests(kAuthPwd, 1));
    QTRY_VERIFY_WITH_TIMEOUT(cloud->isLoggedIn(), 30000);
    sim.setReply(kAddDev, QStringLiteral("ok"), {{QStringLiteral("did"), QStringLiteral("did-7")}});
    sim.setReply(kAddP2pDev, QStringLiteral("ok"));
    sim.setReply(kDelShareDev, QStringLiteral("ok"));

    Models models;
    auto add = [&](qint64 id, const QString &address, bool online, const QString &code) {
        DeviceIteminfo *device = makeDevice(QStringLiteral("dev%1").arg(id), address, 9000);
        device->m_id = id;
        device->m_nConnStatus = online ? 1 : -1;
        device->m_cloudStaticCode = code;
        device->setCloudBindState(1);
        models.list.insertDevice(device, false);
        models.list.setChecked(device, true);
        return device;
    };
    DeviceIteminfo *byCode = add(501, QStringLiteral("10.3.3.1"), true, QStringLiteral("CB0ABC"));
    DeviceIteminfo *byRecord = add(502, QStringLiteral("10.3.3.2"), true, QString());
    DeviceIteminfo *offline = add(503, QStringLiteral("10.3.3.3"), false, QStringLiteral("CB0DEF"));
    widget_device_table page;
    models.list.resetAndRefreshHeader();

    bool okShown = false, tipsShown = false;
    whenModal([&](zqdialogbase *dialog) {
        auto *picker = dialog->findChild<Widget_CloudGrp_Select *>();
        okShown = picker->okVisible();
        tipsShown = picker->tipsVisible();
        picker->accept();
    });
    page.AddToCloudByStatic();
    QVERIFY(okShown);
    QVERIFY(tipsShown);
    QVERIFY(!models.list.isChecked(offline));
    QCOMPARE(offline->m_cloudAddState, -1);
    QVERIFY(sim.waitForRequests(kAddDev, 1));
    QVERIFY(sim.waitForRequests(kAddP2pDev, 1));
    QJsonObject sentCode, sentRecords;
    for (const zqcloudsim::request &r : sim.received()) {
        if (r.path == kAddDev)
            sentCode = r.body;
        if (r.path == kAddP2pDev)
            sentRecords = r.body;
    }
    QCOMPARE(sentCode, (QJsonObject{{"cloud_id", "CB0ABC"}, {"group_id", "1"}}));
    const QJsonArray records = sentRecords.value(QStringLiteral("p2ps")).toArray();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().toObject().value(QStringLiteral("key")).toString(), QStringLiteral("10.3.3.29000admin"));
    QCOMPARE(records.first().toObject().value(QStringLiteral("info")).toObject().value(QStringLiteral("p2p_id")),
             QJsonValue(QStringLiteral("10.3.3.2")));
    QTRY_COMPARE_WITH_TIMEOUT(byCode->m_did, QStringLiteral("did-7"), 30000);
    QCOMPARE(byRecord->m_cloudAddState, 0);

    // Pressed again: the code goes again, the waiting record does not.
    sim.setReply(kAddDev, QStringLiteral("e_cloud_id_existed"));
    auto *bound = new DeviceIteminfo;
    bound->m_id = 600;
    bound->m_name = QStringLiteral("Shared NVR");
    bound->m_factoryType = DeviceIteminfo::kCloudSdk;
    bound->m_cloudId = QStringLiteral("cb0abc");
    bound->m_did = QStringLiteral("shared-1");
    bound->m_channelNum = 2;
    QVERIFY(models.list.insertDevice(bound, false));
    models.list.setChecked(bound, false);
    models.list.resetAndRefreshHeader();
    whenModal([](zqdialogbase *dialog) { dialog->findChild<Widget_CloudGrp_Select *>()->accept(); });
    page.AddToCloudByStatic();
    QString asked;
    answerYes(&asked);
    // The answer to this request is fixed when it arrives; the add after the removal is accepted.
    QVERIFY(sim.waitForRequests(kAddDev, 2));
    sim.setReply(kAddDev, QStringLiteral("ok"), {{QStringLiteral("did"), QStringLiteral("did-7")}});
    QVERIFY(sim.waitForRequests(kDelShareDev, 1));
    QVERIFY(asked.startsWith(getLangText(2897)));
    QVERIFY(asked.endsWith(QStringLiteral("\nShared NVR")));
    QCOMPARE(sim.count(kAddP2pDev), 1);
    QCOMPARE(byCode->m_cloudAddState, 11);
    QJsonObject removal;
    for (const zqcloudsim::request &r : sim.received())
        if (r.path == kDelShareDev)
            removal = r.body;
    QCOMPARE(removal, (QJsonObject{{"nch_dids", QJsonArray{QJsonObject{{"cb0abc", QJsonArray{0, 1}}}}}}));
    // The share removed, the device is added by its code again.
    QVERIFY(sim.waitForRequests(kAddDev, 3));
    QTRY_VERIFY(models.list.cloudConflicts().isEmpty());

    // A device the account records as a P2P device, renamed in the modify dialog: the dialog shows no stored
    // password, and the record goes with the unchanged key as its old key.
    auto *recorded = makeDevice(QStringLiteral("Porch"), QStringLiteral("127.0.0.1"), 1);
    recorded->m_id = 700;
    recorded->m_cloudRoute = true;
    QVERIFY(models.list.insertDevice(recorded, false));
    models.list.refilter();
    const int row = [&] {
        for (int r = 0; r < models.list.rowCount(); ++r)
            if (models.list.devAtRow(r) == recorded)
                return r;
        return -1;
    }();
    QVERIFY(models.list.isCloudRecorded(recorded));
    sim.setReply(kSetP2pDevInfo, QStringLiteral("ok"));
    QString shownPassword = QStringLiteral("unset");
    whenModal([&](zqdialogbase *dialog) {
        auto *editor = dialog->findChild<Widget_Device_Add *>();
        shownPassword = editor->passwordEdit()->text();
        editor->nameEdit()->setText(QStringLiteral("Porch East"));
        editor->addButton()->click();
    });
    QSignalSpy channelTable(&page, &widget_device_table::UpdataChannelTable);
    QVERIFY(QMetaObject::invokeMethod(&page, "ModifyInfoEx", Q_ARG(int, row)));
    QCOMPARE(shownPassword, QString());
    QCOMPARE(recorded->m_name, QStringLiteral("Porch East"));
    QCOMPARE(recorded->m_password, QStringLiteral("secret"));
    QCOMPARE(channelTable.count(), 1);
    QVERIFY(sim.waitForRequests(kSetP2pDevInfo, 1));
    const QJsonObject record = sim.received().last().body;
    QCOMPARE(record.value(QStringLiteral("old_key")).toString(), QStringLiteral("127.0.0.11admin"));
    QCOMPARE(record.value(QStringLiteral("key")).toString(), QStringLiteral("127.0.0.11admin"));
    QCOMPARE(record.value(QStringLiteral("info")).toObject().value(QStringLiteral("name")).toString(),
             QStringLiteral("Porch East"));

    // Moved onto the login of another device: the old record goes, the other keeps its record with this password.
    sim.setReply(kDelP2pDev, QStringLiteral("ok"));
    recorded->m_address = QStringLiteral("10.3.3.2");
    recorded->m_port = 9000;
    recorded->m_password = QStringLiteral("fresh");
    models.list.updateCloudRecord(recorded, QStringLiteral("127.0.0.11admin"), false);
    QVERIFY(sim.waitForRequests(kSetP2pDevInfo, 2));
    QCOMPARE(sim.count(kDelP2pDev), 1);
    QCOMPARE(byRecord->m_password, QStringLiteral("fresh"));
    QJsonObject deleted, moved;
    for (const zqcloudsim::request &r : sim.received()) {
        if (r.path == kDelP2pDev)
            deleted = r.body;
        if (r.path == kSetP2pDevInfo)
            moved = r.body;
    }
    QCOMPARE(deleted, (QJsonObject{{"key", "127.0.0.11admin"}}));
    QCOMPARE(moved.value(QStringLiteral("old_key")).toString(), QStringLiteral("10.3.3.29000admin"));
    sim.clearScripts();
    // Releases the cloud client and its connections before the server goes.
    cloud->shutdownCloud();
    sim.stop();
}

// The rename dialog renames the virtual recorder through its JSON API; a cancelled dialog, a refused or an
// unchanged name sends nothing. Double authentication: no users gives text 4167; a login the recorder lets wait
// is authorised by the chosen second user, whose password travels sealed under the recorder's key; no key or a
// refusal ends it with the device's word.
void tst_devicetablepage::renameAndDoubleAuth()
{
    zqdevsim sim;
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    QCOMPARE(sim.addDevice(zqTestDevice("recorder", 4), &error), 0);
    zqdevsimdevice *recorder = sim.device(0);
    const auto logged = [recorder](const std::string &prefix) {
        int n = 0;
        for (const std::string &line : recorder->log())
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    };
    ZQNetInit();
    {
        Models models;
        widget_device_table page;
        DeviceIteminfo *device = makeDevice(QStringLiteral("Recorder"), QStringLiteral("127.0.0.1"),
                                            quint16(recorder->httpPort()));
        device->m_webPort = device->m_port;
        device->m_mediaPort = quint16(recorder->mediaPort());
        device->m_loginPortType = DeviceIteminfo::ProtocolHttp;
        device->m_password = QStringLiteral("admin123");
        page.RevAddDevice(device);
        ZQ_TRY_COMPARE(models.list.deviceCount(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(device->isOnline(), 20000);

        // Cancelled after a refused name, then accepted unchanged: nothing reaches the recorder.
        int refusal = 0;
        whenModal([&refusal](zqdialogbase *dialog) {
            auto *content = dialog->findChild<Widget_Device_Modify_Name *>();
            content->findChild<QLineEdit *>(QStringLiteral("m_LineEditDevName"))->setText(QStringLiteral("Bad'name"));
            content->findChild<QAbstractButton *>(QStringLiteral("m_BtnModify"))->click();
            refusal = content->lastRefusal();
            emit content->doneRequest(-1, nullptr);
        });
        page.ModifyDeviceName(device);
        QCOMPARE(refusal, 577);
        whenModal([](zqdialogbase *dialog) {
            dialog->findChild<QAbstractButton *>(QStringLiteral("m_BtnModify"))->click();
        });
        page.ModifyDeviceName(device);
        // A user without the right is refused before any dialog.
        logIn(1, 9);
        QSignalSpy refused(&page, &widget_device_table::actionRefused);
        page.ModifyDeviceName(device);
        QCOMPARE(refused.count(), 1);
        logIn(0, 1);
        whenModal([](zqdialogbase *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("m_LineEditDevName"))->setText(QStringLiteral("  Lobby  "));
            dialog->findChild<QAbstractButton *>(QStringLiteral("m_BtnModify"))->click();
        });
        page.ModifyDeviceName(device);
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(recorder->name()), QStringLiteral("Lobby"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(device->m_name, QStringLiteral("Lobby"), 10000);
        // The requests go in order, so the earlier dialogs would have landed first.
        QCOMPARE(logged("device name "), 1);

        page.RecvDoubleAuthRes(0);
        QCOMPARE(lastPopup(), getLangText(4167));

        // The recorder now lets a login wait for a second user; the refusal names the users who may authorise.
        zqdevsimuser second;
        second.name = "second";
        second.password = "Second-pass-7";
        recorder->setUser(second);
        zqdevsimRequireSecondUser(*recorder, {"first", "second"});
        device->ResetLoginCurDev();
        QTRY_COMPARE_WITH_TIMEOUT(device->m_nConnStatus, int(DeviceIteminfo::StateNeedDoubleCheck), 20000);
        QCOMPARE(device->getDoubleAuthUsers(), (QStringList{"first", "second"}));
        const auto authorise = [&page](const QString &password) {
            whenModal([password](zqdialogbase *dialog) {
                dialog->findChild<QComboBox *>(QStringLiteral("m_ComUserName"))->setCurrentIndex(1);
                dialog->findChild<QLineEdit *>(QStringLiteral("m_LinePwd"))->setText(password);
                dialog->findChild<QAbstractButton *>(QStringLiteral("m_btnok"))->click();
            });
            page.RecvDoubleAuthRes(0);
        };
        QSignalSpy finished(device, &DeviceIteminfo::doubleAuthFinished);
        // No transfer key in the answer: the password goes nowhere, in clear or sealed.
        zqdevsimhttpfault noKey;
        noKey.body = R"({"result":"success","data":{"Key_lists":[]}})";
        noKey.count = 1;
        recorder->setHttpFault("/API/Login/TransKey/Get", noKey);
        authorise(QStringLiteral("Second-pass-7"));
        QCOMPARE(device->pendingDoubleAuthUser(), QStringLiteral("second"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(finished.last().at(0).toBool(), false);
        QVERIFY(!device->hasPendingDoubleAuth());
        QCOMPARE(lastPopup(), getLangText(929));
        // A wrong password: the device's reason is shown as it stands, and the login still waits.
        authorise(QStringLiteral("Wrong-pass-1"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 10000);
        QCOMPARE(finished.last().at(1).toString(), QStringLiteral("Authentication failed"));
        QCOMPARE(lastPopup(), QStringLiteral("Authentication failed"));
        QCOMPARE(device->m_nConnStatus, int(DeviceIteminfo::StateNeedDoubleCheck));
        // The right one: the recorder admits the waiting login and the device comes online.
        authorise(QStringLiteral("Second-pass-7"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, 10000);
        QCOMPARE(finished.last().at(0).toBool(), true);
        QCOMPARE(lastPopup(), getLangText(6171));
        QTRY_VERIFY_WITH_TIMEOUT(device->isOnline(), 20000);
        QCOMPARE(logged("second user second authorised admin"), 1);
        // Neither password ever crossed the wire in clear.
        QCOMPARE(int(recorder->apiRequests("/API/Login/DoubleCheck/Set").size()), 2);
        for (const zqdevsimapirequest &r : recorder->apiRequests())
            QVERIFY(r.body.find("Second-pass-7") == std::string::npos &&
                    r.body.find("Wrong-pass-1") == std::string::npos);
        zqdevsimRequireSecondUser(*recorder, {});
        device->logout(false, false, true, true);
        QTRY_COMPARE_WITH_TIMEOUT(recorder->loggedInSessions(), 0, 15000);
    }
    ZQNetRelease();
    sim.stop();
}

void tst_devicetablepage::managementTabs_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("health");
    QTest::addColumn<QList<int>>("titles");
    QTest::newRow("local") << kLocalLoginMode << false << QList<int>{558, 559, 3358, 1721, 3256, 3344};
    QTest::newRow("local with health") << kLocalLoginMode << true << QList<int>{558, 559, 3358, 1721, 2830, 3256, 3344};
    QTest::newRow("cloud account") << kCloudLoginMode << true << QList<int>{558, 559, 3358, 3256, 3344};
}

void tst_devicetablepage::managementTabs()
{
    QFETCH(int, mode);
    QFETCH(bool, health);
    QFETCH(QList<int>, titles);
    g_loginMode = mode;
    setCustomer(80, health);
    Models models;
    zqEquipmentmanagement page;
    QCOMPARE(page.objectName(), QStringLiteral("zqEquipmentmanagement"));
    QTabWidget *tabs = page.tabWidget();
    QList<int> shown;
    for (int i = 0; i < tabs->count(); ++i)
        for (int id : titles)
            if (tabs->tabText(i) == getLangText(id))
                shown << id;
    QCOMPARE(shown, titles);
    QCOMPARE(tabs->count(), titles.size());

    // Only the shared devices and cloud groups tabs ask the cloud.
    QSignalSpy shared(page.sharedPage(), &zqsharedevicewidget::shareDevicesRequested);
    QSignalSpy groups(page.cloudGroupPage(), &Widget_Cloud_Group::sharedGroupUsersRequested);
    for (int i = tabs->count() - 1; i >= 0; --i)
        tabs->setCurrentIndex(i);
    QCOMPARE(shared.count(), 1);
    QCOMPARE(groups.count(), 1);
    // A saved share change refreshes the unaccepted shares.
    emit page.sharedPage()->SendModifyFinishedSig();
    QCOMPARE(page.unacceptedPage()->refreshCount(), 1);

    // Without the Dovrel flag an added device opens no live view.
    QSignalSpy preview(&page, &zqEquipmentmanagement::openPreviewRequest);
    emit page.deviceTable()->OpenPreviewSig(nullptr);
    QCOMPARE(preview.count(), 0);
    setCustomer(5, true);
    emit page.deviceTable()->OpenPreviewSig(nullptr);
    QCOMPARE(preview.count(), 1);
    QCOMPARE(lastPopup(), getLangText(1172));
}

void tst_devicetablepage::screenshots_data()
{
    QTest::addColumn<int>("skin");
    QTest::newRow("light") << 0;
    QTest::newRow("dark") << 1;
}

// Each theme in a process of its own, since a process reads its theme once.
void tst_devicetablepage::screenshots()
{
    QFETCH(int, skin);
    QVERIFY2(!zqArtifactDir().isEmpty(), "ZQ_ARTIFACT_DIR names the folder of the pictures");
    const zqChildResult r = zqRunThemeChild(skin, zqArtifactDir(), 120000);
    QVERIFY2(r.finished && r.exitCode == 0, r.output.constData());
    QVERIFY(!QImage(QStringLiteral("%1/devicetable_%2.png").arg(zqArtifactDir(), zqThemeTitle(skin))).isNull());
}

int zqChildMain(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    // A home of its own, so that the theme it stores leaves the parent's settings alone.
    zqSetUpTempHome();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    zqDbTestInit();
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    const zqThemeChild child = zqStartThemeChild(argv);
    g_loginMode = kLocalLoginMode;
    g_useLocalDb = false;
    logIn(0, 1);
    zqdevsession::instance();
    zqdevsim sim;
    if (!sim.start() || sim.addDevice(zqTestDevice("recorder", 8)) != 0)
        return 6;
    ZQNetInit();
    int result = 0;
    {
        Models models;
        auto *device = makeDevice(QStringLiteral("Recorder"), QStringLiteral("127.0.0.1"),
                                  quint16(sim.device(0)->mediaPort()));
        device->m_id = 1;
        device->m_loginPortType = DeviceIteminfo::ProtocolMedia;
        device->m_mediaPort = device->m_port;
        device->m_password = QStringLiteral("admin123");
        models.list.insertDevice(device, true);
        auto *offline = makeDevice(QStringLiteral("Camera"), QStringLiteral("127.0.0.1"), 1);
        offline->m_id = 2;
        models.list.insertDevice(offline, false);
        QElapsedTimer clock;
        clock.start();
        while (!device->isOnline() && clock.elapsed() < 30000)
            QTest::qWait(50);
        zqEquipmentmanagement page;
        page.setScale(1.0);
        page.resize(1280, 420);
        page.show();
        if (!device->isOnline())
            result = 7;
        else if (!QTest::qWaitForWindowExposed(&page))
            result = 3;
        QTest::qWait(200);
        const QImage image = page.grab().toImage();
        if (!result && zqDistinctColours(image) < 20)
            result = 4;
        if (!result && !image.save(QStringLiteral("%1/devicetable_%2.png").arg(child.folder, child.theme())))
            result = 5;
        device->logout(false, false, true, true);
    }
    ZQNetRelease();
    sim.stop();
    return result;
}

ZQ_TEST_MAIN_WITH_CHILD(tst_devicetablepage)
#include "tst_devicetablepage.moc"
