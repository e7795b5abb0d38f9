// The home page with its tiles and counts, and the alarm bar with the full-screen alarm settings.
#include "colormanager.h"
#include "deviceiteminfo.h"
#include "hometbuttonwidget.h"
#include "model_servicelocator.h"
#include "monitormanage.h"
#include "tnfullscreenparamsetting.h"
#include "widget_statusbar.h"
#include "zqaccounttablemodel.h"
#include "zqchanneldata.h"
#include "zqgroupdata.h"
#include "zqclientbaselabel.h"
#include "zqclientbasespinbox.h"
#include "zqclientconfig.h"
#include "zqclienthometoolbutton.h"
#include "zqclienticonpushbtn.h"
#include "zqclouduserforcmslogin.h"
#include "zqcurrentuser.h"
#include "zqcustomtreewidget.h"
#include "zqdbtestutil.h"
#include "zqdialogbase.h"
#include "zqequipmentmodel.h"
#include "zqhomepage.h"
#include "zqhomepagedevinfowidget.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqrightsmodel.h"
#include "zqscreenlabel.h"
#include "zqtesthome.h"
#include "zqtestprocess.h"
#include "zqthemechild.h"
#include "zqthemepath.h"
#include "zqtreemodel.h"
#include "zquser.h"
#include "tnright.h"
#include "widget_confirmbox.h"

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>
#include <memory>

class tst_homepage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void tilesFollowRightsAndIdentity_data();
    void tilesFollowRightsAndIdentity();
    void tilesOpenPagesUnlessLocked();
    void tileSize_data();
    void tileSize();
    void tilesFillThePanel_data();
    void tilesFillThePanel();
    void counts_data();
    void counts();
    void countTileKinds_data();
    void countTileKinds();
    void cloudRow();
    void clockMovesUnderALongTitle();
    void cloudLogoutForgetsTheSignIn();
    void freshAlarmBar();
    void soundButtonToggles();
    void popModes_data();
    void popModes();
    void resourceColours_data();
    void resourceColours();
    void urgentFlasher();
    void autoHide();
    void cloudModeBarShowsOnlyResources();
    void fullScreenDialog();
    void screenshots();

private:
    std::unique_ptr<Model_ServiceLocator> m_locator;
    QTemporaryDir m_data;
};

namespace {

const QList<int> kAllGroup1{0, 1, 16, 21, 23, 24};
const QList<int> kAllGroup2{6, 7, 8, 9, 10, 13, 14, 15, 17, 19, 22};
const QList<int> kAllManage{3, 11, 25, 26};

void logIn(bool administrator, const QList<int> &bits)
{
    static qint64 nextGroup = 100;
    auto *group = new TNRight;
    group->id = ++nextGroup;
    group->name = QStringLiteral("group %1").arg(group->id);
    group->right = 0;
    for (int bit : bits)
        group->setRight(bit, true);
    Model_ServiceLocator::getRightsModel()->addRight(group);
    zquser user;
    user.id = 50;
    user.name = QStringLiteral("someone");
    user.type = administrator ? 0 : 1;
    user.rightId = quint64(group->id);
    Model_ServiceLocator::setCurUser(&user);
}

void changeUser() { emit Model_ServiceLocator::getAccountTableModel()->curUserChangeSingal(); }

// Answers the next modal dialog with the given step once it is up.
void answerNextDialog(const std::function<void(zqdialogbase *)> &answer)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (auto *dialog = qobject_cast<zqdialogbase *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start();
}

bool hasReddishPixel(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 110 && c.blue() < 110)
                return true;
        }
    }
    return false;
}

QSettings *userSettings() { return getUserConfig(); }

} // namespace

void tst_homepage::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_data.isValid());
    QVERIFY(zqOpenFreshDatabases(m_data.path()));
    m_locator.reset(new Model_ServiceLocator);
    m_locator->initBaseServices();
    m_locator->initServices();
    QVERIFY(Model_ServiceLocator::getEquipmentModel());
}

void tst_homepage::cleanupTestCase()
{
    MonitorManage::instance()->stop();
    m_locator.reset();
    QVERIFY(zqCloseDatabases());
}

void tst_homepage::tilesFollowRightsAndIdentity_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QList<int>>("bits");
    QTest::addColumn<int>("loginMode");
    QTest::addColumn<bool>("switchC");
    QTest::addColumn<int>("customer");
    QTest::addColumn<QList<int>>("group1");
    QTest::addColumn<QList<int>>("group2");
    QTest::addColumn<QList<int>>("manage");

    QTest::newRow("administrator") << "admin" << QList<int>() << 0 << true << 0 << kAllGroup1 << kAllGroup2 << kAllManage;
    QTest::newRow("user without rights") << "user" << QList<int>() << 0 << true << 0 << QList<int>{0, 1} << QList<int>()
                                         << kAllManage;
    QTest::newRow("user with some rights") << "user" << QList<int>{0, 4, 7, 12} << 0 << true << 0
                                           << QList<int>{0, 1, 16} << QList<int>{6, 9, 22} << kAllManage;
    QTest::newRow("nobody logged in") << "none" << QList<int>() << 0 << true << 0 << QList<int>{0, 1} << QList<int>()
                                      << kAllManage;
    QTest::newRow("AI search switched off") << "admin" << QList<int>() << 0 << false << 0
                                            << QList<int>{0, 1, 21, 23, 24} << kAllGroup2 << kAllManage;
    QTest::newRow("cloud account") << "admin" << QList<int>() << 2 << true << 0 << QList<int>{0, 1, 24}
                                   << QList<int>{6, 14, 15, 17} << QList<int>{11, 25, 26};
    QTest::newRow("Dovrel") << "admin" << QList<int>() << 0 << true << int(CUSTOMER_DOVREL) << QList<int>{0, 1, 16, 24}
                            << QList<int>{6, 7, 8, 9, 10, 14, 15, 19, 22} << kAllManage;
    QTest::newRow("customer 66") << "admin" << QList<int>() << 0 << true << 66 << QList<int>{0, 1, 16, 21, 24}
                                 << QList<int>{6, 7, 8, 9, 10, 14, 15, 17, 19, 22} << kAllManage;
    QTest::newRow("customer 97") << "admin" << QList<int>() << 0 << true << 97 << QList<int>{0, 1, 16, 24}
                                 << QList<int>{6, 7, 9, 10, 14, 15, 17, 19} << kAllManage;
    QTest::newRow("customer 122") << "admin" << QList<int>() << 0 << true << 122 << kAllGroup1
                                  << QList<int>{6, 7, 8, 9, 10, 13, 17, 19} << kAllManage;
}

void tst_homepage::tilesFollowRightsAndIdentity()
{
    QFETCH(QString, user);
    QFETCH(QList<int>, bits);
    QFETCH(int, loginMode);
    QFETCH(bool, switchC);
    QFETCH(int, customer);
    QFETCH(QList<int>, group1);
    QFETCH(QList<int>, group2);
    QFETCH(QList<int>, manage);

    zqhomepage page;
    zqClientConfig *config = zqClientConfig::instance();
    g_loginMode = loginMode;
    config->switchC = switchC;
    config->customer[customer] = customer != 0;
    if (user == QLatin1String("none"))
        zqCurrentUser::clear();
    else
        logIn(user == QLatin1String("admin"), bits);
    changeUser();
    g_loginMode = 0;
    config->switchC = true;
    config->customer[customer] = false;

    QCOMPARE(page.controlPanel()->group1Pages(), group1);
    QCOMPARE(page.controlPanel()->group2Pages(), group2);
    QCOMPARE(page.managePages(), manage);
    QCOMPARE(page.controlPanel()->group2Title()->isHidden(), group2.isEmpty());
    if (zqclienthometoolbutton *tour = page.controlPanel()->tile(8))
        QCOMPARE(tour->text(), getLangText(customer == CUSTOMER_DOVREL ? 2625 : 630));
    for (int id : group1 + group2)
        QCOMPARE(page.controlPanel()->tile(id)->id(), id);
    QCOMPARE(page.manageTile(11)->text(), getLangText(276));
}

void tst_homepage::tilesOpenPagesUnlessLocked()
{
    logIn(true, {});
    zqhomepage page;
    page.resize(1400, 800);
    page.show();
    page.setScale(1.0);
    QSignalSpy opened(&page, &zqhomepage::openPageRequest);
    QTest::mouseClick(page.controlPanel()->tile(6), Qt::LeftButton);
    QTest::mouseClick(page.manageTile(11), Qt::LeftButton);
    QCOMPARE(opened.count(), 2);
    QCOMPARE(opened.at(0).at(0).toInt(), 6);
    QCOMPARE(opened.at(1).at(0).toInt(), 11);

    page.setTilesDisabled(true);
    changeUser(); // tiles made while locked stay locked
    QVERIFY(!page.controlPanel()->tile(0)->isEnabled());
    QVERIFY(!page.manageTile(26)->isEnabled());
    QTest::mouseClick(page.controlPanel()->tile(0), Qt::LeftButton);
    QTest::mouseClick(page.manageTile(26), Qt::LeftButton);
    page.setTilesDisabled(false);
    QTest::mouseClick(page.manageTile(25), Qt::LeftButton);
    QCOMPARE(opened.count(), 3);
    QCOMPARE(opened.at(2).at(0).toInt(), 25);
}

void tst_homepage::tileSize_data()
{
    QTest::addColumn<int>("group1");
    QTest::addColumn<int>("group2");
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("side");
    QTest::newRow("every tile, large panel") << 6 << 11 << QSize(1920, 1080) << 6 << 3 << 200;
    QTest::newRow("every tile, small panel") << 6 << 11 << QSize(1000, 637) << 6 << 3 << 145;
    QTest::newRow("two tiles") << 2 << 0 << QSize(1000, 600) << 5 << 2 << 175;
    QTest::newRow("six and none") << 6 << 0 << QSize(1000, 600) << 5 << 3 << 140;
    QTest::newRow("no room") << 6 << 11 << QSize(10, 10) << 6 << 3 << 20;
}

void tst_homepage::tileSize()
{
    QFETCH(int, group1);
    QFETCH(int, group2);
    QFETCH(QSize, panel);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, side);
    QCOMPARE(HomeTbuttonWidget::columnsFor(group1, group2), columns);
    QCOMPARE(HomeTbuttonWidget::rowsFor(group1, group2), rows);
    QCOMPARE(HomeTbuttonWidget::tileSizeFor(panel.width(), panel.height(), group1, group2), side);
}

void tst_homepage::tilesFillThePanel_data()
{
    QTest::addColumn<QSize>("page");
    QTest::addColumn<int>("side");
    // The right column takes 320 of the width.
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 200;
    QTest::newRow("1000 x 637") << QSize(1000, 637) << 92;
}

void tst_homepage::tilesFillThePanel()
{
    QFETCH(QSize, page);
    QFETCH(int, side);
    logIn(true, {});
    zqhomepage home;
    home.setScale(1.0);
    home.resize(page);
    home.show();
    QVERIFY(QTest::qWaitForWindowExposed(&home));
    QTRY_COMPARE(home.controlPanel()->tile(0)->size(), QSize(side, side));
    QTRY_COMPARE(home.controlPanel()->tile(22)->size(), QSize(side, side));
    // Group 1 on one row, group 2 on two rows of six, all inside the panel.
    const QRect panel = home.controlPanel()->rect();
    QCOMPARE(home.controlPanel()->tile(24)->y(), home.controlPanel()->tile(0)->y());
    QVERIFY(home.controlPanel()->tile(22)->y() > home.controlPanel()->tile(6)->y());
    QVERIFY(panel.contains(home.controlPanel()->tile(22)->geometry()));
}

void tst_homepage::counts_data()
{
    // Each device: channels, reported system channels, type code, connection status, listed channel nodes
    // online and listed channel nodes not online.
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("no devices") << QStringList() << QList<int>{0, 0, 0, 0, 0, 0};
    QTest::newRow("a switch") << QStringList{"0 0 7 0 0 0"} << QList<int>{1, 1, 0, 0, 0, 0};
    QTest::newRow("16 channels reporting 8") << QStringList{"16 8 0 2 3 1"} << QList<int>{1, 0, 1, 8, 3, 5};
    QTest::newRow("16 channels reporting 0") << QStringList{"16 0 0 0 0 0"} << QList<int>{1, 1, 0, 16, 0, 16};
    QTest::newRow("16 channels reporting 20") << QStringList{"16 20 0 0 16 0"} << QList<int>{1, 1, 0, 16, 16, 0};
    QTest::newRow("more online nodes than channels") << QStringList{"4 0 0 0 5 1"} << QList<int>{1, 1, 0, 4, 4, 0};
    QTest::newRow("two devices") << QStringList{"4 0 0 0 2 1", "8 0 0 1 0 8"} << QList<int>{2, 1, 1, 12, 2, 10};
}

void tst_homepage::counts()
{
    QFETCH(QStringList, devices);
    QFETCH(QList<int>, expected);
    zqEquipmentModel *equipment = Model_ServiceLocator::getEquipmentModel();
    zqtreemodel tree;
    tree.setEquipmentModel(equipment);
    zqcustomtreewidget::setTreeModel(&tree);
    auto *custom = new zqgroupdata;
    custom->m_id = zqtreemodel::kCustomRootId;
    custom->setType(zqitemdata::CustomGroupRoot);
    tree.appendItem(custom);
    for (int i = 0; i < devices.size(); ++i) {
        const QStringList f = devices.at(i).split(QLatin1Char(' '));
        auto *device = new DeviceIteminfo;
        device->m_id = i + 1;
        device->m_channelNum = f.at(0).toUInt();
        device->m_sysChannelNum = f.at(1).toUInt();
        device->m_devType = f.at(2).toInt();
        device->m_connIcon = f.at(3).toInt();
        QVERIFY(equipment->insertDevice(device, false));
        const int online = f.at(4).toInt();
        for (int n = 0; n < online + f.at(5).toInt(); ++n) {
            auto *channel = new zqchanneldata;
            channel->m_id = quint64(device->m_id) * 100 + quint64(n);
            channel->m_deviceId = quint64(device->m_id);
            channel->m_channelNo = quint64(n);
            device->setChnStateValue(n, n < online ? 2 : 0);
            tree.appendItem(channel);
        }
        // A channel of a custom group is the same channel again and is not counted.
        auto *copy = new zqchanneldata;
        copy->m_id = quint64(device->m_id) * 100 + 99;
        copy->m_deviceId = quint64(device->m_id);
        copy->m_groupId = zqtreemodel::kCustomRootId;
        tree.appendItem(copy, custom);
    }

    zqhomepage page;
    QSignalSpy ticks(page.refreshTimer(), &QTimer::timeout);
    page.startRefreshTimer(10);
    QVERIFY(ticks.wait(5000));
    page.refreshTimer()->stop();
    const QStringList names{"m_devCount",     "m_devOnline",     "m_devOffline",
                            "m_channelCount", "m_channelOnline", "m_channelOffline"};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(page.findChild<zqhomepagedevinfowidget *>(names.at(i))->getCount(), expected.at(i));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                .match(page.findChild<zqclientbaselabel *>(QStringLiteral("m_labTime"))->getText())
                .hasMatch());
    for (int i = 0; i < devices.size(); ++i)
        QVERIFY(equipment->deleteDevice(-1, equipment->findDevById(quint64(i + 1))));
    zqcustomtreewidget::setTreeModel(nullptr);
}

void tst_homepage::countTileKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("title");
    QTest::addColumn<int>("background");
    QTest::newRow("total") << 0 << 1535 << int(ColorManager::CN_HOMEPAGE_DEVINFO_BG_TOTAL);
    QTest::newRow("online") << 1 << 1688 << int(ColorManager::CN_HOMEPAGE_DEVINFO_BG_ONLINE);
    QTest::newRow("offline") << 2 << 1006 << int(ColorManager::CN_HOMEPAGE_DEVINFO_BG_OFFLINE);
    QTest::newRow("another kind keeps the last") << 9 << 1688 << int(ColorManager::CN_HOMEPAGE_DEVINFO_BG_ONLINE);
}

void tst_homepage::countTileKinds()
{
    QFETCH(int, kind);
    QFETCH(int, title);
    QFETCH(int, background);
    zqhomepagedevinfowidget tile;
    tile.setKind(1);
    tile.setKind(kind);
    tile.setCount(1234);
    tile.setScale(1.0);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    QCOMPARE(tile.size(), QSize(84, 64));
    QCOMPARE(tile.title(), getLangText(title));
    QCOMPARE(tile.getCount(), 1234);
    const QImage image = tile.grab().toImage();
    QCOMPARE(image.pixelColor(image.width() / 2, 4).rgb(), ColorManager::getColor(background).rgb());

    tile.setInfo(3, QStringLiteral("Faces"), QColor(Qt::black), QColor(QStringLiteral("#123456")), QColor());
    QCOMPARE(tile.title(), QStringLiteral("Faces"));
    QCOMPARE(tile.backgroundColorName(), QStringLiteral("#ff123456"));
    QCOMPARE(tile.borderColorName(), QStringLiteral("#00000000"));
    QCOMPARE(tile.grab().toImage().pixelColor(image.width() / 2, 4).rgb(), QColor(QStringLiteral("#123456")).rgb());
}

void tst_homepage::cloudRow()
{
    zqhomepage page;
    auto *button = page.findChild<zqclienticonpushbtn *>(QStringLiteral("m_btnLogin"));
    auto *user = page.findChild<zqclientbaselabel *>(QStringLiteral("m_labUser"));
    QCOMPARE(button->text(), getLangText(2160));
    QVERIFY(!button->isHidden());
    page.setCloudStatus(true);
    QCOMPARE(button->text(), getLangText(2161));
    QVERIFY(button->baseWidth() >= 70);
    page.setCloudStatus(false);
    QCOMPARE(button->text(), getLangText(2160));
    QVERIFY(user->getText().isEmpty());
    QTRY_VERIFY(user->toolTip().isEmpty());
    // Without a cloud login the button offers the switch-user login of the main window.
    QSignalSpy switchUser(&page, &zqhomepage::switchUserRequest);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(switchUser.count(), 1);

    g_loginMode = 2;
    zqhomepage cloudPage;
    g_loginMode = 0;
    QVERIFY(cloudPage.findChild<zqclienticonpushbtn *>(QStringLiteral("m_btnLogin"))->isHidden());
}

void tst_homepage::clockMovesUnderALongTitle()
{
    zqhomepage page;
    page.setScale(1.0);
    page.resize(1280, 760);
    page.findChild<zqclientbaselabel *>(QStringLiteral("m_labOverview"))->setText(QString(60, QLatin1Char('W')));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *clock = page.findChild<zqclientbaselabel *>(QStringLiteral("m_labTime"));
    auto *overview = page.findChild<QWidget *>(QStringLiteral("m_FrameOverview"));
    auto *login = page.findChild<QWidget *>(QStringLiteral("m_FrameLogin"));
    QTRY_VERIFY(clock->geometry().top() >= overview->geometry().bottom());
    QVERIFY(clock->geometry().bottom() <= login->geometry().top());
    QVERIFY(clock->alignment() & Qt::AlignLeft);
}

void tst_homepage::cloudLogoutForgetsTheSignIn()
{
    TNUserForCMSCloud *account = Model_ServiceLocator::getCloudUserForCmsLogin()->find(1);
    QVERIFY(account);
    account->Repwd = true;
    account->Email = QStringLiteral("viewer@example.com");
    account->Password = QStringLiteral("remembered-token");
    account->Uid = QStringLiteral("uid-1");
    account->Uuid = QStringLiteral("uuid-1");
    account->DnsName = QStringLiteral("eu");
    QVERIFY(Model_ServiceLocator::getCloudUserForCmsLogin()->saveCloudUser(account));
    zqhomepage page;
    page.setCloudStatus(true);
    auto *button = page.findChild<zqclienticonpushbtn *>(QStringLiteral("m_btnLogin"));
    const QString emailQuery = QStringLiteral("SELECT ifnull(Email, '') || '|' || ifnull(Uid, '') || '|' || "
                                              "ifnull(DnsName, '') || '|' || Repwd FROM TCloudUser WHERE Mode = 1");
    for (int answer : {-1, 0}) {
        bool asked = false;
        answerNextDialog([&asked, answer](zqdialogbase *dialog) {
            if (auto *box = qobject_cast<Widget_ConfirmBox *>(dialog->getContent())) {
                asked = true;
                emit box->doneRequest(answer, nullptr);
            }
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(asked);
        const QString stored = zqQueryColumn(QStringLiteral("base"), emailQuery).value(0).toString();
        if (answer == 0) {
            QCOMPARE(stored, QStringLiteral("|||0"));
            QVERIFY(account->Password.isEmpty());
            QVERIFY(!account->Repwd);
        } else {
            QCOMPARE(stored, QStringLiteral("viewer@example.com|uid-1|eu|1"));
        }
    }
}

void tst_homepage::freshAlarmBar()
{
    userSettings()->remove(QStringLiteral("OtherConfig"));
    Widget_StatusBar bar(false, true, nullptr);
    QVERIFY(bar.isCollapsed());
    QVERIFY(!bar.isSoundOn());
    QVERIFY(!bar.isPopupOn());
    QCOMPARE(bar.checkedPopMode(), 0);
    auto *sound = bar.findChild<QToolButton *>(QStringLiteral("m_btnSound"));
    auto *popMode = bar.findChild<QToolButton *>(QStringLiteral("m_btnPopMode"));
    QCOMPARE(Widget_StatusBar::iconName(sound), QStringLiteral("Alarm/AlarmSoundOff"));
    QCOMPARE(Widget_StatusBar::iconName(popMode), QStringLiteral("Alarm/AlarmPopupOff"));
    QVERIFY(popMode->isHidden());
    bar.setPopModeButtonVisible(true);
    QVERIFY(!popMode->isHidden());
    QCOMPARE(popMode->toolTip(), getLangText(902));
}

void tst_homepage::soundButtonToggles()
{
    userSettings()->remove(QStringLiteral("OtherConfig"));
    Widget_StatusBar bar(false, true, nullptr);
    auto *sound = bar.findChild<QToolButton *>(QStringLiteral("m_btnSound"));
    QSignalSpy clicked(&bar, &Widget_StatusBar::AlarmSoundClicked);
    QTest::mouseClick(sound, Qt::LeftButton);
    QCOMPARE(clicked.takeFirst().at(0).toBool(), true);
    QCOMPARE(Widget_StatusBar::iconName(sound), QStringLiteral("Alarm/AlarmSoundOn"));
    QCOMPARE(readUserConfigBool(zqClientConfig::instance()->alarmSound), true);
    QTest::mouseClick(sound, Qt::LeftButton);
    QCOMPARE(clicked.takeFirst().at(0).toBool(), false);
    QCOMPARE(Widget_StatusBar::iconName(sound), QStringLiteral("Alarm/AlarmSoundOff"));
    QCOMPARE(readUserConfigBool(zqClientConfig::instance()->alarmSound), false);
    // A new bar starts from what was stored.
    QTest::mouseClick(sound, Qt::LeftButton);
    Widget_StatusBar next(false, true, nullptr);
    QVERIFY(next.isSoundOn());
}

void tst_homepage::popModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<int>("storedTime");
    QTest::newRow("pop-up window") << 1 << QString() << "Alarm/AlarmPopupOn" << 6;
    QTest::newRow("none") << 0 << QString() << "Alarm/AlarmPopupOff" << 6;
    QTest::newRow("full screen, cancelled") << 2 << "cancel" << "Alarm/AlarmPopupOn" << 6;
    QTest::newRow("full screen, saved") << 2 << "save" << "Alarm/AlarmPopupOn" << 42;
}

void tst_homepage::popModes()
{
    QFETCH(int, mode);
    QFETCH(QString, answer);
    QFETCH(QString, icon);
    QFETCH(int, storedTime);
    userSettings()->remove(QStringLiteral("OtherConfig"));
    userSettings()->setValue(QStringLiteral("OtherConfig/AlarmPopupMode"), mode == 1 ? 2 : 1);
    Widget_StatusBar bar(false, true, nullptr);
    bool answered = false;
    if (!answer.isEmpty()) {
        answerNextDialog([&](zqdialogbase *dialog) {
            auto *settings = qobject_cast<TNFullScreenParamSetting *>(dialog->getContent());
            if (!settings)
                return;
            answered = true;
            settings->timeSpinBox()->setValue(42);
            if (answer == QLatin1String("save"))
                settings->save();
            else
                settings->cancel();
        });
    }
    bar.popModeAction(mode)->trigger();
    QCOMPARE(answered, !answer.isEmpty());
    QCOMPARE(readUserConfigInt(zqClientConfig::instance()->alarmPopupMode), mode);
    QCOMPARE(readUserConfigInt(zqClientConfig::instance()->alarmPopupTime), storedTime);
    QCOMPARE(Widget_StatusBar::iconName(bar.findChild<QToolButton *>(QStringLiteral("m_btnPopMode"))), icon);
    QCOMPARE(bar.checkedPopMode(), mode);
}

void tst_homepage::resourceColours_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("warning");
    QTest::newRow("84") << 84 << false;
    QTest::newRow("85") << 85 << true;
    QTest::newRow("100") << 100 << true;
}

void tst_homepage::resourceColours()
{
    QFETCH(int, value);
    QFETCH(bool, warning);
    Widget_StatusBar bar(false, true, nullptr);
    bar.resize(900, 30);
    bar.setScale(1.0);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    bar.setResourceValues(value, 3, value);
    auto *cpu = bar.findChild<zqclientbaselabel *>(QStringLiteral("m_labCpu"));
    auto *net = bar.findChild<zqclientbaselabel *>(QStringLiteral("m_labNet"));
    QCOMPARE(cpu->getText(), QStringLiteral("%1%").arg(value));
    QCOMPARE(net->getText(), QStringLiteral("3%"));
    QCOMPARE(hasReddishPixel(cpu->grab().toImage()), warning);
    QVERIFY(!hasReddishPixel(net->grab().toImage()));
}

void tst_homepage::urgentFlasher()
{
    Widget_StatusBar bar(false, true, nullptr);
    auto *flasher = bar.findChild<QToolButton *>(QStringLiteral("m_btnFlasher"));
    QSignalSpy opened(&bar, &Widget_StatusBar::OpenUrgentAlarm);
    QVERIFY(!bar.isFlashing());
    bar.StartUrgentFlash();
    bar.StartUrgentFlash();
    QVERIFY(bar.isFlashing());
    QTRY_COMPARE_WITH_TIMEOUT(Widget_StatusBar::iconName(flasher), QStringLiteral("Alarm/AlarmGraphicsOn"), 5000);
    QTest::mouseClick(flasher, Qt::LeftButton);
    QCOMPARE(opened.count(), 1);
    QVERIFY(!bar.isFlashing());
    QCOMPARE(Widget_StatusBar::iconName(flasher), QStringLiteral("Alarm/AlarmGraphicsOff"));
}

void tst_homepage::autoHide()
{
    Widget_StatusBar fixed(false, true, nullptr);
    QSignalSpy fixedHides(&fixed, &Widget_StatusBar::HideClicked);
    fixed.setAutoHide(false);
    QCOMPARE(fixedHides.count(), 0);
    fixed.setHide(false);
    QCOMPARE(fixedHides.count(), 1);
    QVERIFY(!fixed.isCollapsed());

    Widget_StatusBar bar(true, false, nullptr);
    QSignalSpy hides(&bar, &Widget_StatusBar::HideClicked);
    bar.setAutoHide(true);
    QCOMPARE(hides.count(), 1);
    QVERIFY(bar.isCollapsed());
    bar.smartPalyBackResp(true);
    bar.setAutoHide(false);
    bar.smartPalyBackResp(false);
    bar.setAutoHideBlocked(true);
    bar.setAutoHide(false);
    QCOMPARE(hides.count(), 1);
    QVERIFY(bar.isCollapsed());
}

void tst_homepage::cloudModeBarShowsOnlyResources()
{
    g_loginMode = 2;
    Widget_StatusBar bar(false, true, nullptr);
    g_loginMode = 0;
    bar.setPopModeButtonVisible(false);
    for (const char *name : {"m_btnClear", "m_btnSound", "m_btnPopMode", "m_btnFlasher"})
        QVERIFY2(bar.findChild<QToolButton *>(QLatin1String(name))->isHidden(), name);
    QVERIFY(!bar.findChild<zqclientbaselabel *>(QStringLiteral("m_labCpu"))->isHidden());
}

void tst_homepage::fullScreenDialog()
{
    QCOMPARE(TNFullScreenParamSetting::baseWidthFor(2), 320);
    QCOMPARE(TNFullScreenParamSetting::baseWidthFor(3), 338);
    QCOMPARE(TNFullScreenParamSetting::selectedScreenFor(-1, 2, 1), 1);
    QCOMPARE(TNFullScreenParamSetting::selectedScreenFor(5, 2, 0), 0);
    QCOMPARE(TNFullScreenParamSetting::selectedScreenFor(1, 2, 0), 1);

    userSettings()->remove(QStringLiteral("OtherConfig"));
    userSettings()->setValue(QStringLiteral("OtherConfig/AlarmPopupTIME"), 999);
    TNFullScreenParamSetting settings;
    QCOMPARE(settings.timeSpinBox()->value(), 300);
    QCOMPARE(settings.screenCount(), QGuiApplication::screens().size());
    QVERIFY(settings.screenLabel(0)->isSelected());
    QCOMPARE(settings.screenLabel(0)->baseWidth(), 110.0);
    QList<int> done;
    connect(&settings, &Widget_DialogBase::doneRequest, this, [&done](int result, QObject *) { done << result; });
    // No screen chosen: the stored screen stays.
    userSettings()->setValue(QStringLiteral("OtherConfig/AlarmPopupPosition"), 4);
    settings.screenLabel(0)->setSelected(false, false);
    QCOMPARE(settings.screenLabel(0)->baseWidth(), 90.0);
    settings.save();
    QCOMPARE(done.takeFirst(), 1);
    QCOMPARE(readUserConfigInt(zqClientConfig::instance()->alarmPopupPosition), 4);
    QCOMPARE(readUserConfigInt(zqClientConfig::instance()->alarmPopupTime), 300);
    QTest::mouseClick(settings.screenLabel(0), Qt::LeftButton);
    QVERIFY(settings.screenLabel(0)->isSelected());
    settings.save();
    QCOMPARE(readUserConfigInt(zqClientConfig::instance()->alarmPopupPosition), 0);
    settings.cancel();
    QCOMPARE(done.takeLast(), -1);
}

// The home page, the alarm bar and the full-screen settings in both themes, written to $ZQ_SHOT_DIR when set.
void tst_homepage::screenshots()
{
    const QString out = QString::fromLocal8Bit(qgetenv("ZQ_SHOT_DIR"));
    if (out.isEmpty())
        QSKIP("ZQ_SHOT_DIR is not set");
    for (int skin : {0, 1}) {
        const zqChildResult r = zqRunThemeChild(skin, out, 120000);
        QVERIFY2(r.finished && r.exitCode == 0, r.output.constData());
    }
}

int zqChildMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    zqDbTestInit();
    const zqThemeChild themeChild = zqStartThemeChild(argv);
    const QString out = themeChild.folder;
    const QString theme = themeChild.theme();
    int failed = 0;
    {
        Model_ServiceLocator locator;
        locator.initServices();
        zquser admin;
        admin.name = QStringLiteral("admin");
        admin.type = 0;
        Model_ServiceLocator::setCurUser(&admin);
        zqtreemodel tree;
        tree.setEquipmentModel(locator.getEquipmentModel());
        zqcustomtreewidget::setTreeModel(&tree);
        for (int i = 1; i <= 3; ++i) {
            auto *device = new DeviceIteminfo;
            device->m_id = i;
            device->m_channelNum = 8;
            device->m_connIcon = i == 3 ? 2 : 0;
            locator.getEquipmentModel()->insertDevice(device, false);
            for (int n = 0; n < 8; ++n) {
                auto *channel = new zqchanneldata;
                channel->m_id = quint64(i) * 100 + quint64(n);
                channel->m_deviceId = quint64(i);
                channel->m_channelNo = quint64(n);
                device->setChnStateValue(n, i == 3 || n == 5 ? 0 : 2);
                tree.appendItem(channel);
            }
        }
        QList<QPair<QString, QImage>> images;
        {
            zqhomepage page;
            page.setScale(1.0);
            page.resize(1440, 860);
            page.show();
            page.infoUpdate();
            QTest::qWait(100);
            images << qMakePair(QStringLiteral("home"), page.grab().toImage());
        }
        {
            Widget_StatusBar bar(false, true, nullptr);
            bar.setPopModeButtonVisible(true);
            bar.setScale(1.0);
            bar.resize(1440, 30);
            bar.show();
            bar.setResourceValues(23, 4, 91);
            QTest::qWait(50);
            images << qMakePair(QStringLiteral("alarmbar"), bar.grab().toImage());
        }
        {
            zqdialogbase dialog(new TNFullScreenParamSetting, getLangText(629));
            dialog.show();
            dialog.setScale(1.0);
            QTest::qWait(50);
            images << qMakePair(QStringLiteral("fullscreen_settings"), dialog.grab().toImage());
        }
        for (const auto &image : qAsConst(images)) {
            if (!image.second.save(QStringLiteral("%1/%2_%3.png").arg(out, image.first, theme)))
                ++failed;
        }
        zqcustomtreewidget::setTreeModel(nullptr);
    }
    MonitorManage::instance()->stop();
    return failed;
}

ZQ_TEST_MAIN_WITH_CHILD(tst_homepage)
#include "tst_homepage.moc"
