// The operations of the live view page and its wall against a virtual recorder: the wall's context menu by
// window state, opening and closing channels from the trees, stream switches, and the device talk with its
// statuses.

#include "zqadaptertestkit.h"
#include "zqliveusers.h"
#include "zqhttptestkit.h"
#include "httpobj.h"
#include "zqlanguagetable.h"
#include "zqlivetestkit.h"
#include "zqtesthome.h"
#include "zqwrappertestkit.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "actionwidget.h"
#include "databasewrap.h"
#include "deviceiteminfo.h"
#include "previewtalkstate.h"
#include "previewtalkwidget.h"
#include "previewvideo.h"
#include "previewvideoframe.h"
#include "zqchannelright.h"
#include "zqchanneldata.h"
#include "zqclientbaseaction.h"
#include "zqclientbaselabel.h"
#include "zqclientbasemenu.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqcurrentuser.h"
#include "zqcuruserright.h"
#include "zqdatabase.h"
#include "zqdevparamwrap.h"
#include "tnnetworkserial.h"
#include "zqdevsimapipassword.h"
#include "zqdevsession.h"
#include "zqdialogbase.h"
#include "zqloginmode.h"
#include "zqmodifyipcpassword.h"
#include "widget_confirmbox.h"
#include "zqvideoscreenvoiceeditwidget.h"
#include "zqclientbasespinbox.h"
#include "zqclientbaselineedit.h"
#include "zqclienticonpushbtn.h"
#include "zquser.h"
#include "zqcustomtreewidget.h"
#include "zqdevthread.h"
#include "zqeventtypes.h"
#include "zqgroupdata.h"
#include "zqequipmentmodel.h"
#include "ipspeakermanager.h"
#include "zqpreview.h"
#include "zqtreemodel.h"
#include "qdevdataevent.h"
#include "previewvideoregistry.h"
#include "zqclientsvgpushbtn.h"
#include "zqclienttoolbutton.h"
#include "zqvolumewidget.h"
#include "zqvideoscreen.h"
#include "zqvideoscreenlayout.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kWait = 30000;
using S = zqvideoscreen;

// One letter per entry: h hidden, d shown but disabled, e shown and enabled.
QString menuState(const zqvideoscreen &wall)
{
    static const S::MenuEntry order[] = {S::MenuStop,   S::MenuSnapshot, S::MenuRecord,     S::MenuTalk,
                                         S::MenuSpeakerTalk, S::MenuDevTalk, S::MenuFisheye, S::MenuColour,
                                         S::MenuPassword, S::MenuStream, S::MenuFullScreen, S::MenuMainStream,
                                         S::MenuSubStream};
    QString state;
    for (S::MenuEntry e : order) {
        ZQClientBaseAction *a = wall.menuAction(e);
        state += !a->isVisible() ? QLatin1Char('h') : a->isEnabled() ? QLatin1Char('e') : QLatin1Char('d');
    }
    return state;
}

// Answers the next modal dialog's content of type T with the function; counts the dialogs.
template <typename T>
struct dialogAnswer
{
    int shown = 0;
    int tries = 100;
    std::function<void(T *)> answer;
    // Timers end with the helper.
    QObject context;
    void arm()
    {
        QTimer::singleShot(20, &context, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            T *content = modal ? modal->findChild<T *>() : nullptr;
            if (!content) {
                if (--tries > 0)
                    arm();
                return;
            }
            ++shown;
            answer(content);
        });
    }
};

// A tree whose channels find their devices in the test's own list.
class PageTree : public zqtreemodel
{
public:
    using zqtreemodel::zqtreemodel;
    QHash<quint64, DeviceIteminfo *> devices;
    DeviceIteminfo *deviceById(quint64 id) const override { return devices.value(id); }
    DeviceIteminfo *deviceByGroupId(quint64 id) const override
    {
        for (DeviceIteminfo *device : devices)
            if (device->m_groupId == id)
                return device;
        return nullptr;
    }
};

} // namespace

class tst_livepageops : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void menuEntries_data();
    void menuEntries();
    void menuOnReducedWalls_data();
    void menuOnReducedWalls();
    void menuPopsUpOnRightRelease();
    void devTalkEntryAsksOwner();
    void speakerOnlineRefreshesMenu();
    void broadcastEditorPrefilled();
    void passwordNeedsDeviceRight_data();
    void passwordNeedsDeviceRight();
    void ipcPasswordChange_data();
    void ipcPasswordChange();
    void ipcPasswordStaleAnswers();
    void ipcPasswordEndsWithSession();

    void openAndCloseFromTree();
    void doubleClickDuringTour();
    void groupActions_data();
    void groupActions();
    void streamSwitch_data();
    void streamSwitch();
    void streamButtons();
    void channelStreamStored();
    void soundButton();
    void deviceTalkStartStop();
    void secondDeviceTalkEndsFirst();
    void deviceTalkStatuses_data();
    void deviceTalkStatuses();
    void workResults();
    void firstOpenRetriesAreBounded();

private:
    PreviewVideoFrame *frame(int i) const { return m_wall->videoFrames().at(i); }
    void buildPage();
    zqvideoscreen *pageWall() const;
    int playingWindows(zqchanneldata *channel) const;
    int talkSessions(int device) const;
    // The recorder's JSON API beside its media session, as a device logged in over HTTP has it; off restores
    // the media protocol the other tests expect.
    void useHttpApi(bool on);
    // Confirms the password dialog of the menu's password entry on window 0 with the password.
    void changeFromMenu(const QString &password);

    QTemporaryDir m_dir;
    zqdevsim m_sim;
    zqLiveRuntime m_runtime;
    std::unique_ptr<DeviceIteminfo> m_device;
    QList<zqchanneldata *> m_channels;
    std::unique_ptr<zqvideoscreen> m_wall;
    std::unique_ptr<DeviceIteminfo> m_camera;
    QList<zqchanneldata *> m_cameraChannels;
    PageTree *m_tree = nullptr;
    zqgroupdata *m_group = nullptr;
    QList<zqchanneldata *> m_nodes;
    std::unique_ptr<zqpreview> m_page;
    QNetworkAccessManager *m_network = nullptr;
};

void tst_livepageops::initTestCase()
{
    g_useLocalDb = false;
    g_loginMode = kLocalLoginMode;
    m_network = new QNetworkAccessManager(this);
    QNetworkAccessManager *network = m_network;
    zqhttpobj::setNetworkManagerSource([network] { return network; });
    qRegisterMetaType<zqgroupdata *>();
    qRegisterMetaType<DeviceIteminfo *>();
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    zqtreenodehost::install(&zqLiveHost());
    getUserConfig()->setValue(zqClientConfig::instance()->picturePath.key, m_dir.filePath("pictures"));

    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    zqdevsimdeviceconfig recorder = zqTestDevice("recorder", 2);
    recorder.mainWidth = recorder.subWidth = 160;
    recorder.mainHeight = recorder.subHeight = 120;
    QCOMPARE(m_sim.addDevice(recorder, &error), 0);
    zqdevsimdeviceconfig camera = zqTestDevice("ipc", 1);
    camera.mainWidth = camera.subWidth = 160;
    camera.mainHeight = camera.subHeight = 120;
    QCOMPARE(m_sim.addDevice(camera, &error), 1);
    m_runtime.start(8);

    m_device.reset(new DeviceIteminfo(true));
    DeviceIteminfo &d = *m_device;
    zqPrepareMediaLogin(d, 100, QStringLiteral("recorder"), m_sim.device(0)->mediaPort());
    QVERIFY(zqLoginAndCollect(d, m_channels, 2, kWait));
    for (zqchanneldata *c : qAsConst(m_channels))
        c->m_id = 40 + c->m_channelNo;

    m_camera.reset(new DeviceIteminfo(true));
    zqPrepareMediaLogin(*m_camera, 200, QStringLiteral("camera"), m_sim.device(1)->mediaPort());
    QVERIFY(zqLoginAndCollect(*m_camera, m_cameraChannels, 1, kWait));

    // The device account may use every channel.
    for (DeviceIteminfo *device : {m_device.get(), m_camera.get()})
        for (int kind = DeviceIteminfo::PermissionPreview; kind <= DeviceIteminfo::PermissionBackup; ++kind) {
            device->m_permission.enabled[kind] = true;
            device->m_permission.mask[kind] = ~0u;
        }

    zqSetLiveUser(0, 0, 0);
    m_wall.reset(new zqvideoscreen);
    m_wall->resize(420, 320);
    m_wall->setScreenLayout(zqVideoScreenLayoutManager::instance()->getLayout(1));
    m_wall->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_wall.get()));
    frame(0)->playChannel(m_channels.at(0), true, true);
    frame(1)->playChannel(m_channels.at(1), true, true);
    QTRY_VERIFY_WITH_TIMEOUT(frame(0)->video()->isPictureRendered() && frame(1)->video()->isPictureRendered(), kWait);
    buildPage();
}

void tst_livepageops::cleanupTestCase()
{
    if (deviceTalkRunning && m_page && m_page->talkDevice())
        m_page->openDevTalkForDev(m_page->talkDevice());
    m_page.reset();
    zqcustomtreewidget::setTreeModel(nullptr);
    delete m_tree;
    m_wall.reset();
    m_camera->logout(false, false, true, true);
    m_camera->m_channels.clear();
    qDeleteAll(m_cameraChannels);
    m_camera.reset();
    delete previewTalkWidget::getInstance();
    zqEndMediaLogin(m_device, m_channels);
    QVERIFY(m_runtime.stop());
    m_sim.stop();
    zqCurrentUser::clear();
    DataBaseWrap::closeDataBase(QStringLiteral("base"));
}

void tst_livepageops::init()
{
    // The recorder's IP channels talk; set before each test, as the device's channel reports rewrite abilities.
    for (int c = 0; c < m_channels.size(); ++c)
        m_device->paramWrap()->chnInfo(c)->abilityWord |= 1u << 28;
    zqSetLiveUser(0, 0, 0);
    m_wall->setTourRunning(false);
}

// Entries by the selected window's state. Order: stop, snapshot, record, talk, speaker, device talk, fisheye,
// colour, password, stream, full screen, main, sub.
void tst_livepageops::menuEntries_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty window") << 2 << "" << "dddhhhhhhdedd";
    QTest::newRow("no selection") << -1 << "" << "dddhhhhhhdedd";
    QTest::newRow("playing main stream") << 0 << "" << "eeeeheheheede";
    QTest::newRow("tour on the page") << 0 << "tour" << "eddhhhhhhdedd";
    QTest::newRow("privacy cover on") << 0 << "privacy" << "edddhdhdhdedd";
    QTest::newRow("other window talks") << 0 << "talk elsewhere" << "eeedhdheheede";
    QTest::newRow("this window talks") << 1 << "talk elsewhere" << "eeeehdheheede";
    QTest::newRow("user without capture") << 0 << "record only" << "edeeheheheede";
    QTest::newRow("no account") << 0 << "no account" << "eddeheheheede";
    QTest::newRow("fixed stream") << 0 << "fixed stream" << "eeeeheheheedd";
    QTest::newRow("weak camera password over HTTP") << 0 << "weak password" << "eeeeheheeeede";
    QTest::newRow("weak camera password, media protocol") << 0 << "weak password media" << "eeeeheheheede";
}

void tst_livepageops::menuEntries()
{
    QFETCH(int, window);
    QFETCH(QString, setup);
    QFETCH(QString, expected);
    zqdevparamwrap *abilities = m_device->paramWrap();
    QVERIFY(abilities);
    if (setup == QLatin1String("tour"))
        m_wall->setTourRunning(true);
    if (setup == QLatin1String("privacy"))
        abilities->chnInfo(0)->privacy = 3;
    if (setup == QLatin1String("talk elsewhere"))
        frame(1)->video()->openOrCloseTalk(false, nullptr);
    if (setup == QLatin1String("record only"))
        zqSetLiveUser(1, m_channels.at(0)->m_id, quint64(1) << zqChannelRight::Record);
    if (setup == QLatin1String("no account"))
        zqCurrentUser::clear();
    if (setup == QLatin1String("fixed stream"))
        m_channels.at(0)->m_fixedStream = 0;
    const int protocol = m_device->m_protocol;
    const int channelState = m_device->getChnStateValue(0);
    if (setup.startsWith(QLatin1String("weak password"))) {
        m_device->setChnStateValue(0, 15);
        if (!setup.endsWith(QLatin1String("media")))
            m_device->m_protocol = DeviceIteminfo::ProtocolHttp;
    }
    m_wall->setSelectedVideo(window < 0 ? nullptr : frame(window));
    QVERIFY(m_wall->prepareContextMenu());
    const QString state = menuState(*m_wall);
    const QString talkText = m_wall->menuAction(S::MenuTalk)->actionWidget()->label()->getText();
    m_device->m_protocol = protocol;
    m_device->setChnStateValue(0, channelState);
    m_channels.at(0)->m_fixedStream = -1;
    abilities->chnInfo(0)->privacy = 0;
    if (frame(1)->video()->isChannelTalkOn())
        frame(1)->video()->openOrCloseTalk(false, nullptr);
    QCOMPARE(state, expected);
    if (setup == QLatin1String("talk elsewhere") && window == 1)
        QCOMPARE(talkText, getLangText(270));
}

void tst_livepageops::menuOnReducedWalls_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("attendance wall") << 4 << "eeehhhhhhhhhh";
    QTest::newRow("target wall") << 1 << "eeehhhhhhhhhh";
}

// Walls of other owners keep only stop, snapshot and record.
void tst_livepageops::menuOnReducedWalls()
{
    QFETCH(int, kind);
    QFETCH(QString, expected);
    zqvideoscreen wall(kind, nullptr);
    wall.resize(300, 200);
    wall.setScreenLayout(zqVideoScreenLayoutManager::instance()->getLayout(1));
    wall.show();
    PreviewVideoFrame *f = wall.videoFrames().at(0);
    f->playChannel(m_channels.at(0), true, true);
    QTRY_VERIFY_WITH_TIMEOUT(f->video()->isPlaying(), kWait);
    wall.setSelectedVideo(f);
    QVERIFY(wall.prepareContextMenu());
    QTRY_COMPARE(menuState(wall), expected);
    f->stopVideo(true);
}

// A right-button release pops the menu up beside the pointer; the left button and the access-control wall do
// not.
void tst_livepageops::menuPopsUpOnRightRelease()
{
    m_wall->setSelectedVideo(frame(0));
    const QPoint at = frame(0)->rect().center();
    QTest::mouseRelease(frame(0), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(!m_wall->contextMenu() || !m_wall->contextMenu()->isVisible());
    QTest::mouseRelease(frame(0), Qt::RightButton, Qt::NoModifier, at);
    QVERIFY(m_wall->contextMenu()->isVisible());
    QCOMPARE(m_wall->menuPopupPoint(), frame(0)->mapToGlobal(at) + QPoint(2, 2));
    m_wall->contextMenu()->hide();

    zqvideoscreen access(3, nullptr);
    access.setScreenLayout(zqVideoScreenLayoutManager::instance()->getLayout(1));
    access.show();
    QTest::mouseRelease(access.videoFrames().at(0), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(!access.contextMenu());
}

void tst_livepageops::devTalkEntryAsksOwner()
{
    QList<DeviceIteminfo *> asked;
    QMetaObject::Connection c = connect(m_wall.get(), &zqvideoscreen::OpenDevVideoTalkSig, this,
                                        [&asked](DeviceIteminfo *device) { asked << device; });
    m_wall->setSelectedVideo(frame(2));
    m_wall->OpenOrCloseDevTalk();
    QCOMPARE(asked.size(), 0);
    m_wall->setSelectedVideo(frame(0));
    QVERIFY(m_wall->prepareContextMenu());
    m_wall->menuAction(S::MenuDevTalk)->trigger();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first(), m_device.get());
    disconnect(c);
}

// An IP speaker of the channel coming online while the menu is open offers its talk at once.
void tst_livepageops::speakerOnlineRefreshesMenu()
{
    zqEquipmentModel devices;
    auto *speaker = new DeviceIteminfo(false, &devices);
    speaker->m_id = 300;
    speaker->m_name = QStringLiteral("speaker");
    speaker->m_devType = DeviceIteminfo::DevIpSpeaker;
    speaker->m_nConnStatus = DeviceIteminfo::StateOffline;
    QList<DeviceIteminfo *> list{speaker};
    devices.loadDevices(list);
    zqchanneldata *channel = m_channels.at(0);
    setRelatedSpeakerLookup([channel, speaker](zqchanneldata *c) { return c == channel ? speaker : nullptr; });
    m_wall->setEquipmentModel(&devices);

    m_wall->setSelectedVideo(frame(0));
    QTest::mouseRelease(frame(0), Qt::RightButton, Qt::NoModifier, frame(0)->rect().center());
    QVERIFY(m_wall->contextMenu()->isVisible());
    ZQClientBaseAction *entry = m_wall->menuAction(S::MenuSpeakerTalk);
    QVERIFY(!entry->isVisible());
    speaker->m_nConnStatus = DeviceIteminfo::StateOnline;
    devices.emitDevConnectStatusChange(300);
    QVERIFY(entry->isVisible());
    QVERIFY(entry->isEnabled());

    m_wall->contextMenu()->hide();
    m_wall->setEquipmentModel(nullptr);
    setRelatedSpeakerLookup({});
}

// The voice broadcast entry opens the editor with the last broadcast's settings; a cancel changes nothing.
void tst_livepageops::broadcastEditorPrefilled()
{
    IPSpeakerVoiceSettings last;
    last.textOrPath = QStringLiteral("Please leave the area");
    last.totalPlays = 3;
    IPSpeakerManager::getInstance()->setLastVoiceSettings(last);
    m_wall->setSelectedVideo(frame(0));
    QVERIFY(m_wall->prepareContextMenu());
    QString shownText;
    int shownPlays = 0;
    dialogAnswer<zqvideoscreenvoiceeditwidget> answer;
    answer.answer = [&](zqvideoscreenvoiceeditwidget *editor) {
        shownText = editor->textEdit()->text();
        shownPlays = editor->playsBox()->value();
        editor->textEdit()->setText(QStringLiteral("changed"));
        editor->cancelButton()->click();
    };
    answer.arm();
    m_wall->menuAction(S::MenuBroadcast)->trigger();
    QCOMPARE(answer.shown, 1);
    QCOMPARE(shownText, last.textOrPath);
    QCOMPARE(shownPlays, 3);
    QCOMPARE(IPSpeakerManager::getInstance()->lastVoiceSettings().textOrPath, last.textOrPath);
    QVERIFY(!frame(0)->video()->isSpeakerBroadcastOn());
}

void tst_livepageops::passwordNeedsDeviceRight_data()
{
    QTest::addColumn<int>("user");  // 0 administrator, 1 ordinary user, -1 no account
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<int>("requests");
    QTest::newRow("administrator confirms") << 0 << true << 1 << 1;
    QTest::newRow("administrator cancels") << 0 << false << 1 << 0;
    QTest::newRow("user without device right") << 1 << true << 0 << 0;
    QTest::newRow("no account") << -1 << true << 0 << 0;
    // 2: the administrator's session gives way to a user without the right while the dialog is open.
    QTest::newRow("right lost in the dialog") << 2 << true << 1 << 0;
}

// The camera password change is device control: refused without the right, even when the entry is reached.
void tst_livepageops::passwordNeedsDeviceRight()
{
    QFETCH(int, user);
    QFETCH(bool, confirm);
    if (user < 0)
        zqCurrentUser::clear();
    else
        zqSetLiveUser(user == 2 ? 0 : user, m_channels.at(0)->m_id, zqChannelRight::kAllRights);
    useHttpApi(true);
    m_sim.device(0)->clearApiRequests();
    m_wall->setSelectedVideo(frame(0));
    QSignalSpy outcomes(m_device.get(), &DeviceIteminfo::ipcPasswordFinished);
    dialogAnswer<zqmodifyipcpassword> answer;
    answer.answer = [this, confirm, user](zqmodifyipcpassword *content) {
        if (!confirm) {
            content->cancelButton()->click();
            return;
        }
        if (user == 2)
            zqSetLiveUser(1, m_channels.at(0)->m_id, zqChannelRight::kAllRights);
        content->passwordEdit()->setText(QStringLiteral("n3w-Secret"));
        // A mismatch keeps the dialog open.
        content->confirmEdit()->setText(QStringLiteral("other"));
        content->okButton()->click();
        content->confirmEdit()->setText(QStringLiteral("n3w-Secret"));
        content->okButton()->click();
    };
    answer.arm();
    zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));
    m_wall->modifyIPCPassword();
    QTEST(answer.shown, "dialogs");
    QFETCH(int, requests);
    if (requests > 0)
        QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), 1, kWait);
    const int sets = m_sim.device(0)->apiRequestCount("/API/ChannelConfig/IPChannel/Set");
    QVERIFY(!m_device->ipcPasswordPending());
    useHttpApi(false);
    QCOMPARE(sets, requests);
    if (requests > 0) {
        QCOMPARE(outcomes.first().at(0).toInt(), 0);
        QVERIFY(outcomes.first().at(1).toBool());
        std::string taken;
        QVERIFY(zqdevsimIpcPassword(*m_sim.device(0), "CH1", &taken));
        QCOMPARE(QString::fromStdString(taken), QStringLiteral("n3w-Secret"));
    } else {
        QCOMPARE(m_sim.device(0)->apiRequestCount("/API/Maintenance/TransKey/Get"), 0);
    }
    if (user != 0)
        QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(180));
}

void tst_livepageops::useHttpApi(bool on)
{
    if (!on) {
        m_device->m_protocol = DeviceIteminfo::ProtocolMedia;
        m_sim.device(0)->clearHttpFaults();
        return;
    }
    if (m_device->m_token.isEmpty()) {
        QString token, cookie;
        QVERIFY(zqHttpTestBed::apiLoginAt(QString::number(m_sim.device(0)->httpPort()), token, cookie));
        m_device->m_webPort = quint16(m_sim.device(0)->httpPort());
        m_device->m_token = token;
        m_device->m_cookie = cookie;
        QVERIFY(zqdevsession::instance()->ensureHttp(*m_device));
    }
    m_device->m_protocol = DeviceIteminfo::ProtocolHttp;
}

void tst_livepageops::changeFromMenu(const QString &password)
{
    m_wall->setSelectedVideo(frame(0));
    const int state = m_device->getChnStateValue(0);
    m_device->setChnStateValue(0, 15);
    QVERIFY(m_wall->prepareContextMenu());
    m_device->setChnStateValue(0, state);
    QVERIFY(m_wall->menuAction(S::MenuPassword)->isVisible());
    dialogAnswer<zqmodifyipcpassword> answer;
    answer.answer = [password](zqmodifyipcpassword *content) {
        content->passwordEdit()->setText(password);
        content->confirmEdit()->setText(password);
        content->okButton()->click();
    };
    answer.arm();
    m_wall->menuAction(S::MenuPassword)->trigger();
    QCOMPARE(answer.shown, 1);
}

void tst_livepageops::ipcPasswordChange_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("faultPath");
    QTest::addColumn<QString>("faultBody");    // the device's answer as it stands
    QTest::addColumn<QString>("faultReason");  // a refusal with this reason
    QTest::addColumn<QString>("shown");        // %1: the refusal text with its argument
    QTest::addColumn<int>("sets");
    QTest::addColumn<bool>("changed");
    const QString key = QStringLiteral("/API/Maintenance/TransKey/Get");
    const QString set = QStringLiteral("/API/ChannelConfig/IPChannel/Set");
    QTest::newRow("changed") << "Cam-pass-42" << "" << "" << "" << "894" << 1 << true;
    QTest::newRow("refused by the device") << "Cam-pass-42" << set << "" << "Camera offline"
                                           << "9801:Camera offline" << 1 << false;
    QTest::newRow("too short for the camera") << "Ab1" << "" << "" << "" << "9801:The password length error" << 1
                                              << false;
    QTest::newRow("key refused") << "Cam-pass-42" << key << "" << "not_support" << "9801:not_support" << 0 << false;
    QTest::newRow("empty key list") << "Cam-pass-42" << key << R"({"result":"success","data":{"Key_lists":[]}})" << ""
                                    << "929" << 0 << false;
    QTest::newRow("key of the wrong type") << "Cam-pass-42" << key
                                           << R"({"result":"success","data":{"Key_lists":[{"key":7,"seq":7}]}})" << ""
                                           << "929" << 0 << false;
    QTest::newRow("key answer not JSON") << "Cam-pass-42" << key << "<html>busy</html>" << "" << "929" << 0 << false;
    QTest::newRow("reason too long") << "Cam-pass-42" << set << "" << QString(5000, QLatin1Char('r'))
                                     << QStringLiteral("9801:") + QString(256, QLatin1Char('r')) << 1 << false;
}

// The menu's password change end to end: the device takes the camera password sealed under its key and never
// sees it in clear; refusals show the device's reason; without a key nothing is sent.
void tst_livepageops::ipcPasswordChange()
{
    QFETCH(QString, password);
    QFETCH(QString, faultPath);
    QFETCH(QString, faultBody);
    QFETCH(QString, faultReason);
    QFETCH(QString, shown);
    zqdevsimdevice *sim = m_sim.device(0);
    useHttpApi(true);
    sim->clearApiRequests();
    std::string before;
    zqdevsimIpcPassword(*sim, "CH1", &before);
    if (!faultBody.isEmpty()) {
        zqdevsimhttpfault fault = faultBody.startsWith(QLatin1Char('{')) ? zqdevsimhttpfault()
                                                                         : zqdevsimhttpfault::notJson();
        fault.body = faultBody.toStdString();
        if (faultBody.startsWith(QLatin1Char('{')))
            fault.contentType = "application/json";
        sim->setHttpFault(faultPath.toStdString(), fault);
    } else if (!faultReason.isEmpty()) {
        sim->setHttpFault(faultPath.toStdString(),
                          zqdevsimhttpfault::refusal("failed", faultReason.toStdString()));
    }
    QSignalSpy outcomes(m_device.get(), &DeviceIteminfo::ipcPasswordFinished);
    zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));
    changeFromMenu(password);
    QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), 1, kWait);
    const std::vector<zqdevsimapirequest> sets = sim->apiRequests("/API/ChannelConfig/IPChannel/Set");
    const bool queueEmpty = m_device->m_serial->isEmpty();
    useHttpApi(false);
    QCOMPARE(sim->apiRequestCount("/API/Maintenance/TransKey/Get"), 1);
    QTEST(int(sets.size()), "sets");
    QVERIFY(queueEmpty);
    const int colon = shown.indexOf(QLatin1Char(':'));
    const QString expected = colon < 0 ? getLangText(shown.toInt())
                                       : getLangText(shown.left(colon).toInt()).arg(shown.mid(colon + 1));
    QCOMPARE(zqclientmsgpopup::getInstance()->message(), expected);
    QFETCH(bool, changed);
    QCOMPARE(outcomes.first().at(1).toBool(), changed);
    std::string after;
    zqdevsimIpcPassword(*sim, "CH1", &after);
    QCOMPARE(QString::fromStdString(after), changed ? password : QString::fromStdString(before));
    for (const zqdevsimapirequest &r : sets) {
        // Sealed, and the clear text is nowhere in the body.
        QVERIFY(!QByteArray::fromStdString(r.body).contains(password.toUtf8()));
        const QJsonObject camera = QJsonDocument::fromJson(QByteArray::fromStdString(r.body))
                                       .object()[QStringLiteral("data")].toObject()[QStringLiteral("channel_info")]
                                       .toObject()[QStringLiteral("CH1")].toObject();
        QVERIFY(!camera[QStringLiteral("base_enc_password")].toObject()[QStringLiteral("cipher")].toString().isEmpty());
        QVERIFY(!camera.contains(QStringLiteral("password")));
    }
}

// Only the answer of the change this device object waits for counts.
void tst_livepageops::ipcPasswordStaleAnswers()
{
    zqdevsimdevice *sim = m_sim.device(0);
    useHttpApi(true);
    sim->clearApiRequests();
    QSignalSpy outcomes(m_device.get(), &DeviceIteminfo::ipcPasswordFinished);
    const QJsonObject success{{QStringLiteral("result"), QStringLiteral("success")}};
    // Nobody waits: a set answer changes nothing.
    m_device->recHttpResp(DeviceIteminfo::kCmdIpcPasswordSet, success, 0, {});
    QCOMPARE(outcomes.size(), 0);
    // While the key is on its way, a set answer is not the outcome, and a second change is not started.
    sim->setHttpFault("/API/Maintenance/TransKey/Get", zqdevsimhttpfault(500));
    QVERIFY(m_device->modifyIpcPassword(1, QStringLiteral("Second-cam-7")));
    QVERIFY(!m_device->modifyIpcPassword(1, QStringLiteral("Third-cam-7")));
    m_device->recHttpResp(DeviceIteminfo::kCmdIpcPasswordSet, QJsonObject{{QStringLiteral("result"), QStringLiteral("failed")}},
                          0, {});
    QCOMPARE(outcomes.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), 1, kWait);
    QVERIFY(outcomes.first().at(1).toBool());
    QCOMPARE(outcomes.first().at(0).toInt(), 1);
    // The same answer again comes too late.
    m_device->recHttpResp(DeviceIteminfo::kCmdIpcPasswordSet, success, 0, {});
    QCOMPARE(outcomes.size(), 1);
    std::string taken;
    QVERIFY(zqdevsimIpcPassword(*sim, "CH2", &taken));
    QCOMPARE(taken, std::string("Second-cam-7"));
    // Out of range or on the media protocol nothing is sent.
    QVERIFY(!m_device->modifyIpcPassword(2, QStringLiteral("Second-cam-7")));
    QVERIFY(!m_device->modifyIpcPassword(-1, QStringLiteral("Second-cam-7")));
    QVERIFY(!m_device->modifyIpcPassword(0, QString()));
    useHttpApi(false);
    QVERIFY(!m_device->modifyIpcPassword(0, QStringLiteral("Second-cam-7")));
    QCOMPARE(sim->apiRequestCount("/API/Maintenance/TransKey/Get"), 1);
}

// A logout ends a change under way as failed; the key answer that was on its way sends nothing.
void tst_livepageops::ipcPasswordEndsWithSession()
{
    zqdevsimdevice *sim = m_sim.device(0);
    useHttpApi(true);
    useHttpApi(false);
    DeviceIteminfo device;
    device.m_name = QStringLiteral("api recorder");
    device.m_address = QStringLiteral("127.0.0.1");
    device.m_webPort = m_device->m_webPort;
    device.m_token = m_device->m_token;
    device.m_cookie = m_device->m_cookie;
    device.m_protocol = DeviceIteminfo::ProtocolHttp;
    device.m_channelNum = 2;
    QVERIFY(zqdevsession::instance()->ensureHttp(device));
    sim->clearApiRequests();
    sim->setHttpFault("/API/Maintenance/TransKey/Get", zqdevsimhttpfault(300));
    // The session is the recorder's own: the device keeps it open.
    sim->setHttpFault("/API/Web/Logout", zqdevsimhttpfault::refusal("failed", "busy"));
    QSignalSpy outcomes(&device, &DeviceIteminfo::ipcPasswordFinished);
    QVERIFY(device.modifyIpcPassword(0, QStringLiteral("Gone-cam-77")));
    QTRY_COMPARE_WITH_TIMEOUT(sim->apiRequestCount("/API/Maintenance/TransKey/Get"), 1, kWait);
    device.logout(false, false, true, true);
    QCOMPARE(outcomes.size(), 1);
    QVERIFY(!outcomes.first().at(1).toBool());
    QVERIFY(!device.ipcPasswordPending());
    // The key request's own client goes once its answer has been handled.
    QTRY_VERIFY_WITH_TIMEOUT(device.m_serial->findChildren<httpObj *>().isEmpty(), kWait);
    QCOMPARE(sim->apiRequestCount("/API/ChannelConfig/IPChannel/Set"), 0);
    QCOMPARE(outcomes.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(sim->apiRequestCount("/API/Web/Logout") == 1 &&
                                 sim->apiRequests("/API/Web/Logout").front().answeredMs >= 0, kWait);
    sim->clearHttpFaults();
}

// ---------------------------------------------------------------- the page

// The page on a tree of the recorder's group and two channel nodes, and a second device for the device talk.
void tst_livepageops::buildPage()
{
    m_tree = new PageTree(this);
    m_tree->devices.insert(100, m_device.get());
    m_device->m_groupId = 100;
    m_tree->devices.insert(200, m_camera.get());
    auto *root = new zqgroupdata;
    root->m_id = zqtreemodel::kDeviceRootId;
    root->setType(zqitemdata::RootNode);
    m_tree->appendItem(root);
    m_group = new zqgroupdata;
    m_group->m_id = 100;
    m_group->setName(QStringLiteral("recorder"));
    m_group->setType(zqitemdata::GroupNode);
    m_tree->appendItem(m_group, root);
    for (quint64 c = 0; c < 2; ++c) {
        auto *channel = new zqchanneldata;
        channel->m_id = 140 + c;
        channel->m_deviceId = 100;
        channel->m_groupId = 100;
        channel->m_channelNo = c;
        channel->setName(QStringLiteral("CH%1").arg(c + 1));
        channel->setType(zqitemdata::ChannelNode);
        m_tree->appendItem(channel, m_group);
        m_nodes << channel;
    }
    zqcustomtreewidget::setTreeModel(m_tree);
    m_page.reset(new zqpreview);
    m_page->resize(1280, 720);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

zqvideoscreen *tst_livepageops::pageWall() const { return m_page->videoScreen(); }

int tst_livepageops::playingWindows(zqchanneldata *channel) const
{
    int n = 0;
    for (PreviewVideo *w : getChannelPreviewVideos(channel))
        n += w->frame() && w->frame()->wall() == pageWall();
    return n;
}

// The tree's group opens both channels on the page's wall and closes them again; the sound button goes off.
void tst_livepageops::openAndCloseFromTree()
{
    zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));
    m_page->clickGroupRes(m_group, 0);
    QCOMPARE(playingWindows(m_nodes.at(0)), 1);
    QCOMPARE(playingWindows(m_nodes.at(1)), 1);
    QTRY_VERIFY_WITH_TIMEOUT(getChannelPreviewVideos(m_nodes.at(0)).first()->isPictureRendered(), kWait);

    // Selecting a channel from the tree selects its window; the tool bar follows it.
    m_page->clickChannelRes(m_nodes.at(1), 8);
    PreviewVideoFrame *selected = pageWall()->selectedVideo();
    QVERIFY(selected);
    QCOMPARE(selected->channel(), m_nodes.at(1));
    QCOMPARE(m_page->currentChannel(), m_nodes.at(1));
    QVERIFY(m_page->form()->m_pBtnVolume->isEnabled());

    // A double click on a playing channel maximises its window instead of opening it again, and back.
    const bool maximized = pageWall()->isMaximized();
    m_page->clickChannelRes(m_nodes.at(1), 9);
    QCOMPARE(pageWall()->isMaximized(), !maximized);
    QCOMPARE(playingWindows(m_nodes.at(1)), 1);
    m_page->clickChannelRes(m_nodes.at(1), 9);
    QCOMPARE(pageWall()->isMaximized(), maximized);

    m_page->clickGroupRes(m_group, 1);
    QCOMPARE(playingWindows(m_nodes.at(0)), 0);
    QCOMPARE(playingWindows(m_nodes.at(1)), 0);
    QVERIFY(pageWall()->hasNoChannel());
    QVERIFY(!m_page->form()->m_pBtnVolume->isEnabled());
    QVERIFY(!m_page->volumeWidget()->isOn());

    // One channel opens by a double click; stop all empties the wall.
    m_page->clickChannelRes(m_nodes.at(0), 9);
    QCOMPARE(playingWindows(m_nodes.at(0)), 1);
    m_page->form()->m_pBtnStopAll->click();
    QVERIFY(pageWall()->hasNoChannel());
    // Unknown actions and missing nodes change nothing.
    m_page->clickGroupRes(nullptr, 0);
    m_page->clickGroupRes(m_group, 99);
    m_page->clickChannelRes(m_nodes.at(0), 4);
    QVERIFY(pageWall()->hasNoChannel());
}

// While a tour runs a double-clicked channel is refused with text 1195 and opens nowhere. The tour runs while its
// question about the missing plan is open.
void tst_livepageops::doubleClickDuringTour()
{
    QVERIFY(pageWall()->hasNoChannel());
    bool wasRunning = false;
    QString shown;
    dialogAnswer<Widget_ConfirmBox> answer;
    answer.answer = [&](Widget_ConfirmBox *box) {
        wasRunning = m_page->isTourRunning();
        zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));
        m_page->clickChannelRes(m_nodes.at(0), 9);
        shown = zqclientmsgpopup::getInstance()->message();
        box->window()->close();
    };
    answer.arm();
    m_page->OnSwitchBtnClick();
    QCOMPARE(answer.shown, 1);
    QVERIFY(wasRunning);
    QCOMPARE(shown, getLangText(1195));
    QVERIFY(pageWall()->hasNoChannel());
    QVERIFY(!m_page->isTourRunning());
}

void tst_livepageops::groupActions_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("message");  // 0: none
    QTest::addColumn<int>("playbackRequests");
    QTest::addColumn<int>("settingRequests");
    QTest::newRow("remote playback") << 5 << "" << 0 << 1 << 0;
    QTest::newRow("remote playback of an ONVIF device") << 5 << "onvif" << 2583 << 0 << 0;
    QTest::newRow("manual alarm of an offline device") << 7 << "offline" << 1720 << 0 << 0;
    QTest::newRow("web page or remote settings") << 10 << "" << 0 << 0 << 1;
    QTest::newRow("unknown action") << 4 << "" << 0 << 0 << 0;
}

// The tree's group actions that leave the page go out as requests; refusals show their texts.
void tst_livepageops::groupActions()
{
    QFETCH(int, action);
    QFETCH(QString, setup);
    QFETCH(int, message);
    const int factory = m_device->m_factoryType;
    const int state = m_device->m_nConnStatus;
    if (setup == QLatin1String("onvif"))
        m_device->m_factoryType = 3;
    if (setup == QLatin1String("offline"))
        m_device->m_nConnStatus = DeviceIteminfo::StateOffline;
    QSignalSpy playback(m_page.get(), &zqpreview::openPlaybackRequest);
    QSignalSpy setting(m_page.get(), &zqpreview::openDeviceSettingRequest);
    zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));
    m_page->clickGroupRes(m_group, action);
    m_device->m_factoryType = factory;
    m_device->m_nConnStatus = state;
    QCOMPARE(zqclientmsgpopup::getInstance()->message(), message ? getLangText(message) : QStringLiteral("-"));
    QTEST(int(playback.size()), "playbackRequests");
    QTEST(int(setting.size()), "settingRequests");
}

void tst_livepageops::streamSwitch_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("oneChannel");
    QTest::addColumn<int>("message");  // 0: none; -1: the refusal texts
    QTest::addColumn<int>("streamAfter");
    QTest::newRow("all to main") << "" << 0 << false << 2955 << 0;
    QTest::newRow("all again: nothing to switch") << "" << 0 << false << 0 << 0;
    QTest::newRow("all to sub") << "" << 1 << false << 2955 << 1;
    QTest::newRow("main refused for all") << "busy" << 0 << false << -1 << 1;
    QTest::newRow("main refused for one channel") << "busy" << 0 << true << 0 << 1;
    QTest::newRow("one channel to main") << "" << 0 << true << 2955 << 0;
}

// Stream switches of the wall's windows, with the main stream refused while the processor is busy.
void tst_livepageops::streamSwitch()
{
    QFETCH(QString, step);
    QFETCH(int, type);
    QFETCH(bool, oneChannel);
    QFETCH(int, message);
    QFETCH(int, streamAfter);
    if (QTest::currentDataTag() == QLatin1String("all to main")) {
        m_page->clickGroupRes(m_group, 0);
        QTRY_VERIFY_WITH_TIMEOUT(getChannelPreviewVideos(m_nodes.at(0)).first()->isPlaying(), kWait);
        for (zqchanneldata *c : qAsConst(m_nodes))
            getChannelPreviewVideos(c).first()->switchStreamType(1);
    }
    const bool busy = step == QLatin1String("busy");
    getUserConfig()->setValue(zqClientConfig::instance()->cpuThreshold.key, busy ? 50 : 0);
    PreviewVideo::setCpuUsage(busy ? 90 : 0);
    zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));
    m_page->switchStream(type, oneChannel ? m_nodes.at(0) : nullptr);
    PreviewVideo::setCpuUsage(0);
    getUserConfig()->setValue(zqClientConfig::instance()->cpuThreshold.key, 0);
    const QString shown = zqclientmsgpopup::getInstance()->message();
    if (message == 0)
        QVERIFY(shown.startsWith(QLatin1Char('-')) || shown == getLangText(2956) + getLangText(2953));
    else if (message > 0)
        QCOMPARE(shown, getLangText(message));
    else
        QCOMPARE(shown, getLangText(2956) + getLangText(2952));
    QCOMPARE(getChannelPreviewVideos(m_nodes.at(0)).first()->streamType(), streamAfter);
}

// The tool bar's HD/SD button shows the selected window's real stream, also when the window refused the main
// stream; the stream buttons set the stream new windows open with.
void tst_livepageops::streamButtons()
{
    m_page->clickGroupRes(m_group, 0);
    QTRY_VERIFY_WITH_TIMEOUT(getChannelPreviewVideos(m_nodes.at(0)).first()->isPlaying(), kWait);
    PreviewVideo *first = getChannelPreviewVideos(m_nodes.at(0)).first();
    first->switchStreamType(1);
    m_page->clickChannelRes(m_nodes.at(0), 8);
    zqclientsvgpushbtn *sdHd = m_page->form()->m_pBtnSdHd;
    QCOMPARE(sdHd->toolTip(), getLangText(2950));

    getUserConfig()->setValue(zqClientConfig::instance()->cpuThreshold.key, 50);
    PreviewVideo::setCpuUsage(90);
    sdHd->click();
    PreviewVideo::setCpuUsage(0);
    getUserConfig()->setValue(zqClientConfig::instance()->cpuThreshold.key, 0);
    QCOMPARE(first->streamType(), 1);
    QCOMPARE(sdHd->toolTip(), getLangText(2950));
    sdHd->click();
    QCOMPARE(first->streamType(), 0);
    QCOMPARE(sdHd->toolTip(), getLangText(2951));

    m_page->form()->m_pBtnMainStream->click();
    QCOMPARE(zqvideoscreen::liveDefaultStreamType(), 0);
    QVERIFY(m_page->form()->m_pBtnMainStream->isChecked());
    m_page->form()->m_pBtnSubStream->click();
    QCOMPARE(zqvideoscreen::liveDefaultStreamType(), 1);
    QCOMPARE(first->streamType(), 1);
    m_page->form()->m_pBtnStopAll->click();
}

// The sound button opens the volume popup over itself; a second press closes it, the third opens it again. The
// popup's switch turns the selected window's sound on and off.
void tst_livepageops::soundButton()
{
    m_page->clickChannelRes(m_nodes.at(0), 9);
    PreviewVideo *window = getChannelPreviewVideos(m_nodes.at(0)).first();
    QTRY_VERIFY_WITH_TIMEOUT(window->isPictureRendered(), kWait);
    m_page->clickChannelRes(m_nodes.at(0), 8);
    zqclientsvgpushbtn *button = m_page->form()->m_pBtnVolume;
    QVERIFY(button->isEnabled());
    zqvolumewidget *popup = m_page->volumeWidget();
    button->click();
    QVERIFY(popup->isVisible());
    QVERIFY(zqpreview::levelPopupShown(popup));
    popup->hide();
    button->click();
    QVERIFY(!zqpreview::levelPopupShown(popup));
    button->click();
    QVERIFY(zqpreview::levelPopupShown(popup));
    popup->openOrCloseSound();
    QVERIFY(window->isSoundWanted());
    popup->openOrCloseSound();
    QVERIFY(!window->isSoundWanted());
    popup->hide();
    zqpreview::setLevelPopupShown(popup, false);

    // Stop all turns the button off and resets the popup.
    m_page->form()->m_pBtnStopAll->click();
    QVERIFY(!button->isEnabled());
    QCOMPARE(popup->value(), 25);
}

// A channel's stream is stored with its row before its windows switch; a failed write keeps both as they were.
void tst_livepageops::channelStreamStored()
{
    m_page->clickChannelRes(m_nodes.at(0), 9);
    PreviewVideo *window = getChannelPreviewVideos(m_nodes.at(0)).first();
    QTRY_VERIFY_WITH_TIMEOUT(window->isPlaying(), kWait);
    window->switchStreamType(1);
    m_nodes.at(0)->m_streamType = 1;

    // The local database is in use but cannot write: text 234, nothing switched.
    g_useLocalDb = true;
    zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));
    m_page->mainStream(m_nodes.at(0));
    g_useLocalDb = false;
    QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(234));
    QCOMPARE(m_nodes.at(0)->m_streamType, qint64(1));
    QCOMPARE(window->streamType(), 1);

    // Without the local database (cloud mode) nothing is written and the windows switch.
    m_page->mainStream(m_nodes.at(0));
    QCOMPARE(m_nodes.at(0)->m_streamType, qint64(0));
    QCOMPARE(window->streamType(), 0);
    m_page->subStream(m_nodes.at(0));
    QCOMPARE(window->streamType(), 1);
    m_page->mainStream(nullptr);
    m_page->form()->m_pBtnStopAll->click();
}

int tst_livepageops::talkSessions(int device) const
{
    int n = 0;
    for (const std::string &line : m_sim.device(device)->log())
        n += line.rfind("talk ch=", 0) == 0;
    return n;
}

// A device talk starts and stops from the page; the sound that was on comes back after it.
void tst_livepageops::deviceTalkStartStop()
{
    m_page->clickChannelRes(m_nodes.at(0), 9);
    QTRY_VERIFY_WITH_TIMEOUT(getChannelPreviewVideos(m_nodes.at(0)).first()->isPictureRendered(), kWait);
    m_page->clickChannelRes(m_nodes.at(0), 8);
    m_page->volumeWidget()->openOrCloseSound();
    QVERIFY(m_page->volumeWidget()->isOn());

    const int before = talkSessions(0);
    m_page->openDevTalkForDev(m_device.get());
    QVERIFY(deviceTalkRunning);
    QCOMPARE(deviceTalkDevice(), m_device.get());
    QCOMPARE(m_page->talkDevice(), m_device.get());
    QVERIFY(!m_page->volumeWidget()->isOn());
    QCOMPARE(previewTalkWidget::getInstance()->device(), m_device.get());
    QTRY_COMPARE_WITH_TIMEOUT(talkSessions(0), before + 1, kWait);

    m_page->openDevTalkForDev(m_device.get());
    QVERIFY(!deviceTalkRunning);
    QCOMPARE(deviceTalkDevice(), nullptr);
    QCOMPARE(m_page->talkDevice(), nullptr);
    QVERIFY(m_page->volumeWidget()->isOn());
    QVERIFY(!previewTalkWidget::getInstance()->isTalkWidgetVisible());

    // The talk bar's stop button ends it as well and gives the window its sound back.
    m_page->openDevTalkForDev(m_device.get());
    QVERIFY(deviceTalkRunning);
    QVERIFY(!m_page->volumeWidget()->isOn());
    previewTalkWidget::getInstance()->bar()->stopButton()->click();
    QVERIFY(!deviceTalkRunning);
    QCOMPARE(m_page->talkDevice(), nullptr);
    QVERIFY(getChannelPreviewVideos(m_nodes.at(0)).first()->isSoundWanted());
    QVERIFY(m_page->volumeWidget()->isOn());
    m_page->volumeWidget()->openOrCloseSound();

    // The wall's device talk entry reaches the page.
    m_page->clickChannelRes(m_nodes.at(0), 8);
    pageWall()->OpenOrCloseDevTalk();
    QCOMPARE(m_page->talkDevice(), m_device.get());
    pageWall()->OpenOrCloseDevTalk();
    QCOMPARE(m_page->talkDevice(), nullptr);
    m_page->form()->m_pBtnStopAll->click();
}

// A second device's talk ends the first one's: one device talk in the process.
void tst_livepageops::secondDeviceTalkEndsFirst()
{
    m_page->openDevTalkForDev(m_device.get());
    QCOMPARE(deviceTalkDevice(), m_device.get());
    const int cameraBefore = talkSessions(1);
    m_page->openDevTalkForDev(m_camera.get());
    QCOMPARE(deviceTalkDevice(), m_camera.get());
    QCOMPARE(m_page->talkDevice(), m_camera.get());
    QVERIFY(deviceTalkRunning);
    QTRY_COMPARE_WITH_TIMEOUT(talkSessions(1), cameraBefore + 1, kWait);
    // The first device no longer counts as talking: a click on it starts, not stops.
    m_page->closeCHTalk();
    QVERIFY(!deviceTalkRunning);
    QCOMPARE(deviceTalkDevice(), nullptr);
    QVERIFY(!previewTalkWidget::getInstance()->isTalkWidgetVisible());
}

void tst_livepageops::deviceTalkStatuses_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("message");  // 0: none
    QTest::addColumn<bool>("ends");
    QTest::newRow("talk busy") << "talk busy" << 2774 << true;
    QTest::newRow("no permission") << "no_permission" << 181 << true;
    QTest::newRow("eco mode") << "Device_in_eco_mode" << 4059 << true;
    QTest::newRow("audio codec") << "err_audio_codec" << 4181 << true;
    QTest::newRow("close direct") << "close direct" << 0 << true;
    QTest::newRow("unknown word") << "talking" << 0 << false;
    QTest::newRow("wrong case") << "Talk Busy" << 0 << false;
    QTest::newRow("not an object") << "[1]" << 0 << false;
}

// Statuses the device sends on its talk session: the ending ones end the talk with their text.
void tst_livepageops::deviceTalkStatuses()
{
    QFETCH(QString, status);
    QFETCH(int, message);
    QFETCH(bool, ends);
    // Ending words come from the virtual device on the talk session; the others are posted as the adapter
    // would, so that their handling is done once the event queue is.
    if (ends)
        m_sim.device(0)->setTalkStatus(status.toStdString());
    zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));
    m_page->openDevTalkForDev(m_device.get());
    QVERIFY(deviceTalkRunning);
    if (ends) {
        QTRY_VERIFY_WITH_TIMEOUT(!deviceTalkRunning, kWait);
        QCOMPARE(m_page->talkDevice(), nullptr);
    } else {
        const QByteArray payload = status.startsWith(QLatin1Char('['))
            ? status.toUtf8()
            : QJsonDocument(QJsonObject{{"status", status}}).toJson(QJsonDocument::Compact);
        QCoreApplication::postEvent(m_page.get(),
                                    new QDevDataEvent(zqEventType::kTalk, payload.constData(), m_device.get()));
        QCoreApplication::processEvents();
        QVERIFY(deviceTalkRunning);
        QCOMPARE(m_page->talkDevice(), m_device.get());
        m_page->openDevTalkForDev(m_device.get());
    }
    m_sim.device(0)->setTalkStatus(std::string());
    QCOMPARE(zqclientmsgpopup::getInstance()->message(),
             message ? getLangText(message) : QStringLiteral("-"));

    // A status for a device that no longer talks shows nothing.
    zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));
    const QByteArray text = QJsonDocument(QJsonObject{{"status", "talk busy"}}).toJson(QJsonDocument::Compact);
    QCoreApplication::postEvent(m_page.get(), new QDevDataEvent(zqEventType::kTalk, text.constData(), m_device.get()));
    QCoreApplication::processEvents();
    QCOMPARE(zqclientmsgpopup::getInstance()->message(), QStringLiteral("-"));
    QVERIFY(!deviceTalkRunning);
}

// Results of the device worker reach only live windows of this page's wall, and nothing once the page is dead.
void tst_livepageops::workResults()
{
    zqdevthread *worker = PreviewVideo::workThread();
    m_page->clickChannelRes(m_nodes.at(0), 9);
    PreviewVideo *window = getChannelPreviewVideos(m_nodes.at(0)).first();
    auto context = QSharedPointer<tnconRef>::create();
    context->owner = window;
    context->workType = 10;
    zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));

    // Another wall's window is ignored.
    PreviewVideoFrame *foreign = m_wall->videoFrames().at(3);
    auto other = QSharedPointer<tnconRef>::create();
    other->owner = foreign->video();
    emit worker->finishedSig(10, false, other);
    QCOMPARE(zqclientmsgpopup::getInstance()->message(), QStringLiteral("-"));

    // Nothing once the page's alive token is dead.
    m_page->aliveToken()->notify.storeRelease(0);
    emit worker->finishedSig(10, false, context);
    QCOMPARE(zqclientmsgpopup::getInstance()->message(), QStringLiteral("-"));
    QCOMPARE(playingWindows(m_nodes.at(0)), 1);
    m_page->aliveToken()->notify.storeRelease(1);

    // A start that succeeded for the selected window makes the tool bar follow it.
    m_page->clickChannelRes(m_nodes.at(0), 8);
    emit worker->finishedSig(10, true, context);
    QCOMPARE(m_page->currentVideo(), window);
    QVERIFY(m_page->form()->m_pBtnSdHd->isVisible());

    // A failed start frees the window with its text.
    emit worker->finishedSig(10, false, context);
    QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(990));
    QCOMPARE(playingWindows(m_nodes.at(0)), 0);
}

// The automatic opening after start-up tries ten times, 600 ms apart, and then stops.
void tst_livepageops::firstOpenRetriesAreBounded()
{
    zqpreview::setAutoOpenRetryMs(20);
    zqpreview::setDeviceListSource([] { return QList<DeviceIteminfo *>(); });
    m_page->tryFirstOpenDevPreview(true, nullptr);
    QCOMPARE(zqpreview::firstOpenTries(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(zqpreview::firstOpenTries(), zqpreview::kAutoOpenTries, 10000);
    // A call without reset after the last try changes nothing: the tries are spent.
    m_page->tryFirstOpenDevPreview(false, nullptr);
    QCOMPARE(zqpreview::firstOpenTries(), zqpreview::kAutoOpenTries);
    zqpreview::setAutoOpenRetryMs(0);
    // A device found ends the tries; later calls without reset do nothing.
    DeviceIteminfo *device = m_device.get();
    zqpreview::setDeviceListSource([device] { return QList<DeviceIteminfo *>{device}; });
    m_page->tryFirstOpenDevPreview(true, nullptr);
    QCOMPARE(zqpreview::firstOpenTries(), 1);
    QCOMPARE(playingWindows(m_nodes.at(0)), 1);
    m_page->tryFirstOpenDevPreview(false, nullptr);
    QCOMPARE(zqpreview::firstOpenTries(), 1);
    m_page->form()->m_pBtnStopAll->click();
}

QTEST_MAIN(tst_livepageops)
#include "tst_livepageops.moc"
