// The control bar over the window under the pointer: it follows a playing window of a virtual recorder, shows
// its buttons by the user's rights, hides when the pointer leaves, and its buttons act on the window. Its PTZ
// dialog picks the page a device needs (a camera on the JSON API answers its range over real sockets), follows
// the selected window, is disabled under a privacy cover, and the window's viewing modes exclude each other.
// A cloud device's PTZ requests go through the real local web proxy program to the loopback cloud.

#include "zqadaptertestkit.h"
#include "zqliveusers.h"
#include "zqhttptestkit.h"
#include "zqlanguagetable.h"
#include "zqlivetestkit.h"
#include "zqtesthome.h"
#include "zqwrappertestkit.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "databasewrap.h"
#include "deviceiteminfo.h"
#include "httparam.h"
#include "fisheyecombtype.h"
#include "previewptz.h"
#include "previewrgbpanel.h"
#include "ptzcontrolwidget.h"
#include "ptzcontrolwidgetver2.h"
#include "ptzpushbutton.h"
#include "previewvideo.h"
#include "previewvideoframe.h"
#include "widget_video_controlbar.h"
#include "zqchannelright.h"
#include "zqchanneldata.h"
#include "widget_confirmbox.h"
#include "zqclientbaselabel.h"
#include "zqclientbasecombobox.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqcloudmanage.h"
#include "zqgzip.h"
#include "zqcloudsim.h"
#include "zqcloudwebproxymanager.h"
#include "zqwebproxyframe.h"
#include "zqclientstackedwidget.h"
#include "zqclientsvgpushbtn.h"
#include "zqcontrolbarmanager.h"
#include "zqcurrentuser.h"
#include "zqcuruserright.h"
#include "zqdatabase.h"
#include "zqdevparamwrap.h"
#include "zqdevsession.h"
#include "zqdialogbase.h"
#include "zqfisheyemodewidget.h"
#include "zqptzprogresspoll.h"
#include "zqloginmode.h"
#include "zquser.h"
#include "zqvideoscreen.h"

#include <QCursor>
#include <QScreen>
#include <QSettings>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kWait = 30000;
using M = VideoControlBarManager;

// user: 0 administrator, 1 ordinary user with the bits for the channel, -1 no account.
void applyUser(int user, quint64 channelId, quint64 bits)
{
    if (user < 0)
        zqCurrentUser::clear();
    else
        zqSetLiveUser(user, channelId, bits);
}

void sendEvent(QWidget *w, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(w, &event);
}

// Answers the mode questions in order with the given answers (no once they run out) and keeps their texts.
class QuestionAnswerer : public QObject
{
public:
    explicit QuestionAnswerer(QList<bool> answers)
        : m_answers(std::move(answers))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<zqdialogbase *>(QApplication::activeModalWidget());
            auto *box = dialog ? dialog->findChild<Widget_ConfirmBox *>() : nullptr;
            if (!box || m_answered.contains(box))
                return;
            m_answered << box;
            QString text;
            for (zqclientbaselabel *label : box->findChildren<zqclientbaselabel *>())
                if (!label->text().isEmpty())
                    text = label->text();
            asked << text;
            const bool yes = !m_answers.isEmpty() && m_answers.takeFirst();
            QMetaObject::invokeMethod(box, yes ? "yesRequest" : "cancelRequest", Qt::QueuedConnection);
        });
        m_timer.start();
    }
    QStringList asked;

private:
    QList<bool> m_answers;
    QList<QPointer<Widget_ConfirmBox>> m_answered;
    QTimer m_timer;
};

QString question(const QString &leaving, const QString &entering)
{
    return getLangText(2856).arg(leaving, entering);
}

// The name a question gives a mode of the table below.
QString modeText(const QString &mode)
{
    if (mode == QLatin1String("3d"))
        return QStringLiteral("3D Ptz");
    if (mode == QLatin1String("ptz"))
        return QStringLiteral("Ptz");
    if (mode == QLatin1String("zoom"))
        return getLangText(315);
    if (mode == QLatin1String("region"))
        return getLangText(3424);
    return getLangText(88);
}

const char kRangePath[] = "/API/PreviewChannel/PTZ/Range";

// Whether a range answer (command 97) is among the device's PTZ answers; others of an earlier page may come too.
bool rangeAnswered(const QSignalSpy &answers)
{
    for (const QList<QVariant> &a : answers)
        if (a.at(0).toInt() == 97)
            return true;
    return false;
}

// The camera answers its range with these bytes.
void scriptRange(zqdevsimdevice *camera, const QByteArray &body)
{
    zqdevsimhttpfault fault;
    fault.body = body.toStdString();
    if (body.startsWith('{'))
        fault.contentType = "application/json;charset=UTF-8";
    camera->setHttpFault(kRangePath, fault);
}

} // namespace

class tst_controlbar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void hoverShowsLeaveHides();
    void leaveOntoTheBarKeepsIt();
    void autoHideAfterInterval();
    void idleWindowGetsNoBar();
    void dragHideUntilEnter();
    void buttonsByRights_data();
    void buttonsByRights();
    void snapshotClickWritesFile();
    void colourPanelBindsToWindow();
    void barOutlivesItsWindow();
    void ptzNeedsRight_data();
    void ptzNeedsRight();
    void ptzPageOfApiCamera_data();
    void ptzPageOfApiCamera();
    void ptzPageOfMediaDevice_data();
    void ptzPageOfMediaDevice();
    void ptzDialogFollowsSelection();
    void privacyCoverDisablesPtz();
    void viewingModesExclude_data();
    void viewingModesExclude();
    void rectangleWaitsForRange();
    void lensProgressPolledWhileShown();
    void presetSetOnRecorderMarksRow();
    void focusModesReachTheCamera_data();
    void focusModesReachTheCamera();
    void stopClickStops();
    void attendanceWallShowsChannelName();
    void cloudPtzThroughWebProxy();
    void cloudPtzNotSent_data();
    void cloudPtzNotSent();
    void webProxyRefusesStrangers_data();
    void webProxyRefusesStrangers();
    void cloudAnswersThroughProxy_data();
    void cloudAnswersThroughProxy();
    void hidingPtzCancelsRelays();
    void logoutEndsWebProxy();

private:
    // Opens the PTZ dialog from the bar over frame; true once the device-API camera's range answer came.
    bool openPtz(PreviewVideoFrame *frame);
    void switchModesOff();
    void hover(PreviewVideoFrame *frame);
    M *manager() const { return m_wall->controlBarManager(); }

    QTemporaryDir m_dir;
    zqdevsim m_sim;
    zqLiveRuntime m_runtime;
    std::unique_ptr<DeviceIteminfo> m_device;
    QList<zqchanneldata *> m_channels;
    std::unique_ptr<zqvideoscreen> m_wall;
    PreviewVideoFrame *m_frame = nullptr;
    PreviewVideoFrame *m_idle = nullptr;

    // An IP camera on the JSON API, and a camera on the media port that is never connected.
    std::unique_ptr<zqHttpTestBed> m_bed;
    DeviceIteminfo m_apiDevice;
    zqdevparamwrap m_apiAbilities;
    zqchanneldata m_apiChannel;
    PreviewVideoFrame *m_apiFrame = nullptr;
    DeviceIteminfo m_mediaDevice;
    zqdevparamwrap m_mediaAbilities;
    zqchanneldata m_mediaChannel;
    PreviewVideoFrame *m_mediaFrame = nullptr;

    // A camera added to a cloud account, reached through the local web proxy and the loopback cloud.
    zqcloudsim m_cloud;
    DeviceIteminfo m_cloudDevice;
    zqchanneldata m_cloudChannel;
    PreviewVideoFrame *m_cloudFrame = nullptr;
    // Signs in to the loopback cloud and opens the cloud camera's PTZ dialog through the proxy.
    void openCloudPtz();
};

void tst_controlbar::initTestCase()
{
    g_useLocalDb = false;
    g_loginMode = kLocalLoginMode;
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    zqtreenodehost::install(&zqLiveHost());
    getUserConfig()->setValue(zqClientConfig::instance()->picturePath.key, m_dir.filePath("pictures"));

    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    zqdevsimdeviceconfig recorder = zqTestDevice("recorder", 1);
    recorder.mainWidth = recorder.subWidth = 160;
    recorder.mainHeight = recorder.subHeight = 120;
    QCOMPARE(m_sim.addDevice(recorder, &error), 0);
    m_runtime.start(4);

    m_device.reset(new DeviceIteminfo(true));
    DeviceIteminfo &d = *m_device;
    zqPrepareMediaLogin(d, 100, QStringLiteral("recorder"), m_sim.device(0)->mediaPort());
    QVERIFY(zqLoginAndCollect(d, m_channels, 1, kWait));
    d.m_permission.enabled[DeviceIteminfo::PermissionPlayback] = true;
    d.m_permission.mask[DeviceIteminfo::PermissionPlayback] = ~0u;
    d.m_permission.enabled[DeviceIteminfo::PermissionPtz] = true;
    d.m_permission.mask[DeviceIteminfo::PermissionPtz] = ~0u;
    m_channels.first()->m_id = 42;

    zqSetLiveUser(0, 0, 0);
    m_wall.reset(new zqvideoscreen);
    m_wall->resize(420, 260);
    m_frame = new PreviewVideoFrame(m_wall.get(), 0);
    m_frame->setGeometry(0, 0, 200, 150);
    m_idle = new PreviewVideoFrame(m_wall.get(), 0);
    m_idle->setGeometry(210, 0, 200, 150);
    m_wall->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_wall.get()));
    m_frame->playChannel(m_channels.first(), true, true);
    QTRY_VERIFY_WITH_TIMEOUT(m_frame->video()->isPictureRendered(), kWait);

    m_bed = std::make_unique<zqHttpTestBed>();
    QVERIFY(m_bed->started);
    QString token, cookie;
    QVERIFY(m_bed->apiLogin(0, token, cookie));
    m_apiDevice.m_id = 71;
    m_apiDevice.m_address = QStringLiteral("127.0.0.1");
    m_apiDevice.m_webPort = quint16(m_bed->port(0).toInt());
    m_apiDevice.m_protocol = DeviceIteminfo::ProtocolHttp;
    m_apiDevice.m_devType = DeviceIteminfo::DevIpc;
    m_apiDevice.m_user = QStringLiteral("admin");
    m_apiDevice.m_password = QStringLiteral("admin123");
    m_apiDevice.m_token = token;
    m_apiDevice.m_cookie = cookie;
    zqdevsession::instance()->ensureHttp(m_apiDevice);
    m_apiAbilities.setDevice(&m_apiDevice);
    m_apiAbilities.init(zqdevparamwrap::kDevTypeIpc, QJsonObject(), 0, true);
    m_apiAbilities.setChState(0, zqdevparamwrap::ChStateOnline);
    m_apiAbilities.chnInfo(0)->ptz = 1;
    m_apiAbilities.chnInfo(0)->ptz3D = 1;
    m_apiDevice.setParamWrap(&m_apiAbilities);
    zqLiveHost().devices.insert(71, &m_apiDevice);
    m_apiChannel.m_deviceId = 71;
    m_apiChannel.m_id = 43;

    m_mediaDevice.m_id = 73;
    m_mediaDevice.m_protocol = DeviceIteminfo::ProtocolMedia;
    m_mediaAbilities.setDevice(&m_mediaDevice);
    m_mediaDevice.setParamWrap(&m_mediaAbilities);
    zqLiveHost().devices.insert(73, &m_mediaDevice);
    m_mediaChannel.m_deviceId = 73;
    m_mediaChannel.m_id = 44;

    m_apiFrame = new PreviewVideoFrame(m_wall.get(), 0);
    m_apiFrame->setGeometry(0, 205, 100, 50);
    m_apiFrame->setChannel(&m_apiChannel);
    m_mediaFrame = new PreviewVideoFrame(m_wall.get(), 0);
    m_mediaFrame->setGeometry(110, 205, 100, 50);
    m_mediaFrame->setChannel(&m_mediaChannel);
    m_apiFrame->show();
    m_mediaFrame->show();

    QString cloudError;
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("cloud"))));
    QVERIFY2(m_cloud.start(m_dir.filePath(QStringLiteral("cloud")), &cloudError), qPrintable(cloudError));
    m_cloud.configureClient();
    m_cloud.addAccount(QStringLiteral("owner@example.com"), QStringLiteral("secret-1"));
    zqcloudmanage *cloud = zqcloudmanage::getInstance();
    cloud->CreateCloudQueue(QStringLiteral("us.cloud.test"), QStringLiteral("443"), QStringLiteral("a06"));
    cloud->AuthByPassword(QStringLiteral("owner@example.com"), QStringLiteral("secret-1"), QString(), QString(),
                          QStringLiteral("test"), 30);
    QTRY_VERIFY_WITH_TIMEOUT(cloud->isLoggedIn(), kWait);
    m_cloudDevice.m_id = 75;
    m_cloudDevice.m_factoryType = DeviceIteminfo::kCloudSdk;
    m_cloudDevice.m_devType = DeviceIteminfo::DevIpc;
    m_cloudDevice.m_did = QStringLiteral("did-ptz-1");
    m_cloudDevice.m_channelNum = 1;
    zqLiveHost().devices.insert(75, &m_cloudDevice);
    m_cloudChannel.m_deviceId = 75;
    m_cloudChannel.m_id = 45;
    m_cloudFrame = new PreviewVideoFrame(m_wall.get(), 0);
    m_cloudFrame->setGeometry(220, 205, 100, 50);
    m_cloudFrame->setChannel(&m_cloudChannel);
    m_cloudFrame->show();
}

void tst_controlbar::cleanupTestCase()
{
    m_wall.reset();
    zqcloudwebproxymanager::getInstance()->stop();
    zqcloudmanage::getInstance()->shutdownCloud();
    m_cloud.stop();
    m_apiDevice.setParamWrap(nullptr);
    m_mediaDevice.setParamWrap(nullptr);
    m_bed.reset();
    zqEndMediaLogin(m_device, m_channels);
    QVERIFY(m_runtime.stop());
    m_sim.stop();
    zqCurrentUser::clear();
    DataBaseWrap::closeDataBase(QStringLiteral("base"));
}

void tst_controlbar::init()
{
    zqSetLiveUser(0, 0, 0);
    switchModesOff();
    manager()->setPtzPanelShown(false);
    manager()->setFisheyePanelShown(false);
    m_bed->device(0)->clearHttpFaults();
    manager()->setHideInterval(M::kHideIntervalMs);
    manager()->hideControlBar();
    QCursor::setPos(m_wall->mapToGlobal(QPoint(415, 190)));
}

void tst_controlbar::hover(PreviewVideoFrame *frame)
{
    QCursor::setPos(frame->mapToGlobal(frame->rect().center()));
    // The platform's own Enter for the move comes first, so none arrives late.
    QCoreApplication::processEvents();
    sendEvent(frame, QEvent::Enter);
}

// Entering a playing window lays the bar over its bottom edge; leaving it hides the bar at once.
void tst_controlbar::hoverShowsLeaveHides()
{
    hover(m_frame);
    Widget_Video_Controlbar *bar = manager()->controlBar();
    QVERIFY(manager()->isControlBarVisible());
    QCOMPARE(bar->parentWidget(), m_frame);
    QCOMPARE(manager()->barFrame(), m_frame);
    QCOMPARE(bar->width(), m_frame->width() - 2);
    QCOMPARE(bar->geometry().bottom(), m_frame->height() - 2);
    QCOMPARE(m_frame->barOffset(), bar->height());

    QCursor::setPos(m_wall->mapToGlobal(QPoint(415, 190)));
    sendEvent(m_frame, QEvent::Leave);
    QVERIFY(!manager()->isControlBarVisible());
    QCOMPARE(m_frame->barOffset(), 0);
}

// Leave arrives when the pointer moves onto the bar, but the pointer is still inside the window.
void tst_controlbar::leaveOntoTheBarKeepsIt()
{
    hover(m_frame);
    Widget_Video_Controlbar *bar = manager()->controlBar();
    QCursor::setPos(bar->mapToGlobal(bar->rect().center()));
    sendEvent(m_frame, QEvent::Leave);
    QVERIFY(manager()->isControlBarVisible());
}

// Without a Leave event the timer hides the bar once the pointer is out of the window.
void tst_controlbar::autoHideAfterInterval()
{
    manager()->setHideInterval(20);
    hover(m_frame);
    QVERIFY(manager()->isControlBarVisible());
    QCursor::setPos(m_wall->mapToGlobal(QPoint(415, 190)));
    QTRY_VERIFY_WITH_TIMEOUT(!manager()->isControlBarVisible(), 2000);
    QCOMPARE(m_frame->barOffset(), 0);
}

void tst_controlbar::idleWindowGetsNoBar()
{
    hover(m_frame);
    QVERIFY(manager()->isControlBarVisible());
    hover(m_idle);
    QVERIFY(!manager()->isControlBarVisible());
    QCOMPARE(m_frame->barOffset(), 0);
}

// While the page is dragged the bar is hidden, even with the pointer in the window; an Enter shows it again.
void tst_controlbar::dragHideUntilEnter()
{
    hover(m_frame);
    manager()->startDragHide();
    QTRY_VERIFY_WITH_TIMEOUT(!manager()->isControlBarVisible(), 2000);
    hover(m_frame);
    QVERIFY(manager()->isControlBarVisible());
}

// Rights fail closed: an ordinary user sees only what the channel's rights grant, no account sees nothing.
void tst_controlbar::buttonsByRights_data()
{
    QTest::addColumn<int>("user");  // 0 administrator, 1 ordinary user, -1 no account
    QTest::addColumn<quint64>("bits");
    QTest::addColumn<bool>("snap");
    QTest::addColumn<bool>("record");
    QTest::addColumn<bool>("playback");
    QTest::addColumn<bool>("ptzEnabled");
    using R = zqChannelRight;
    const quint64 all = R::kAllRights;
    QTest::newRow("administrator") << 0 << quint64(0) << true << true << true << true;
    QTest::newRow("user with every right") << 1 << all << true << true << true << true;
    QTest::newRow("capture only") << 1 << (quint64(1) << R::Capture) << true << false << false << false;
    QTest::newRow("record and ptz") << 1 << ((quint64(1) << R::Record) | (quint64(1) << R::Ptz)) << false << true
                                    << false << true;
    QTest::newRow("playback only") << 1 << (quint64(1) << R::Playback) << false << false << true << false;
    QTest::newRow("user without rights") << 1 << quint64(0) << false << false << false << false;
    QTest::newRow("no account") << -1 << all << false << false << false << false;
}

void tst_controlbar::buttonsByRights()
{
    QFETCH(int, user);
    QFETCH(quint64, bits);
    applyUser(user, m_channels.first()->m_id, bits);
    hover(m_frame);
    QVERIFY(manager()->isControlBarVisible());
    QTEST(manager()->button(M::Snap)->isVisibleTo(manager()->controlBar()), "snap");
    QTEST(manager()->button(M::Record)->isVisibleTo(manager()->controlBar()), "record");
    QTEST(manager()->button(M::Playback)->isVisibleTo(manager()->controlBar()), "playback");
    QTEST(manager()->button(M::Ptz)->isEnabled(), "ptzEnabled");
    // A media-port recorder offers no record tags; the colour button never sits on the bar.
    QVERIFY(!manager()->button(M::Tag)->isVisibleTo(manager()->controlBar()));
    QVERIFY(manager()->button(M::Rgb)->parentWidget() != manager()->controlBar());
}

void tst_controlbar::snapshotClickWritesFile()
{
    hover(m_frame);
    QSignalSpy selected(manager(), &M::setVideoSelRequest);
    manager()->button(M::Snap)->click();
    const QString path = m_frame->video()->lastCapturePath();
    QVERIFY(path.startsWith(m_dir.filePath("pictures")));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > 0, 10000);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(m_wall->selectedVideo(), m_frame);
}

void tst_controlbar::colourPanelBindsToWindow()
{
    hover(m_frame);
    manager()->OnRGBBtnClick();
    PreviewRgbPanel *panel = manager()->rgbPanel();
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->targetFrame.data(), m_frame);
    QCOMPARE(panel->size(), QSize(M::kRgbPanelWidth, M::kRgbPanelHeight));
    manager()->doRgbResetDefault();
    panel->hide();
}

// The bar lies in a window that is deleted: the bar and its buttons stay with the wall.
void tst_controlbar::barOutlivesItsWindow()
{
    auto *temporary = new PreviewVideoFrame(m_wall.get(), 0);
    temporary->setGeometry(0, 155, 100, 40);
    temporary->show();
    QTest::mouseDClick(temporary, Qt::LeftButton);
    QCOMPARE(manager()->barFrame(), temporary);
    temporary->resize(120, 40);
    QCOMPARE(manager()->controlBar()->parentWidget(), temporary);
    delete temporary;
    QVERIFY(manager()->controlBar());
    QCOMPARE(manager()->controlBar()->parentWidget(), m_wall.get());
    QVERIFY(!manager()->barFrame());
    hover(m_frame);
    QVERIFY(manager()->isControlBarVisible());
    QVERIFY(manager()->button(M::Snap)->isVisibleTo(manager()->controlBar()));
}

void tst_controlbar::ptzNeedsRight_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<quint64>("bits");
    QTest::addColumn<bool>("sent");
    QTest::newRow("administrator") << 0 << quint64(0) << true;
    QTest::newRow("user with the PTZ right") << 1 << (quint64(1) << zqChannelRight::Ptz) << true;
    QTest::newRow("user without it") << 1 << (quint64(1) << zqChannelRight::Capture) << false;
    QTest::newRow("no account") << -1 << zqChannelRight::kAllRights << false;
}

// The PTZ pages' requests leave only with the PTZ right for the selected channel.
void tst_controlbar::ptzNeedsRight()
{
    QFETCH(int, user);
    QFETCH(quint64, bits);
    applyUser(user, m_channels.first()->m_id, bits);
    manager()->setCurrentFrame(m_frame);
    QFETCH(bool, sent);
    QCOMPARE(manager()->ptzChannel() != nullptr, sent);
    // A stop command: nothing moves on the device.
    QCOMPARE(manager()->ptzNormalRes(0, false, 5, QStringLiteral("Up")), sent);
    manager()->setCurrentFrame(nullptr);
}

void tst_controlbar::switchModesOff()
{
    for (PreviewVideoFrame *frame : {m_frame, m_apiFrame, m_mediaFrame}) {
        PreviewVideo *video = frame ? frame->video() : nullptr;
        if (!video)
            continue;
        if (video->isZooming())
            video->switchZoom();
        video->set3DPositionMode(false);
        frame->setRegionFocus(false);
        if (video->isFisheyeOn())
            video->setFisheyeMode(FISHEYE_COMB_NONE);
        video->setFisheyePanelOpen(false);
    }
}

bool tst_controlbar::openPtz(PreviewVideoFrame *frame)
{
    QTest::mouseDClick(frame, Qt::LeftButton);
    if (manager()->barFrame() != frame)
        return false;
    QSignalSpy answers(&m_apiDevice, &DeviceIteminfo::sendHttpObjSigPreviewPTZ);
    manager()->OnPtzBtnClick();
    return QTest::qWaitFor([&] { return rangeAnswered(answers); }, kWait);
}

// The camera's range answer chooses the page: lens without a direction control (unless version 3.0), the classic
// page without a version, the version 2 page for the versions it knows, and nothing for others or a refusal.
void tst_controlbar::ptzPageOfApiCamera_data()
{
    QTest::addColumn<QByteArray>("answer");  // the range answer's body
    QTest::addColumn<int>("customer");       // customer flag set for the row, 0 none
    QTest::addColumn<int>("page");           // -1: the dialog stays closed
    const QByteArray direction = R"("ptz_direction_control":{"up":1},)";
    auto body = [](const QByteArray &data, const char *result = "success") {
        return QByteArray(R"({"result":")") + result + R"(","data":{"channel":"CH1",)" + data + R"("x1":{"min":0,"max":3600},"y1":{"min":-900,"max":900}}})";
    };
    QTest::newRow("no direction control, 2.0: lens") << body(R"("ptz_version":"2.0",)") << 0 << 0;
    QTest::newRow("empty direction control: lens") << body(R"("ptz_direction_control":{},)") << 0 << 0;
    QTest::newRow("direction control, no version: classic") << body(direction) << 0 << 1;
    QTest::newRow("direction control, null version: classic") << body(direction + R"("ptz_version":null,)") << 0 << 1;
    QTest::newRow("3.0 without direction control: version 2") << body(R"("ptz_version":"3.0",)") << 0 << 2;
    QTest::newRow("direction control, 1.0: version 2") << body(direction + R"("ptz_version":"1.0",)") << 0 << 2;
    QTest::newRow("unknown version") << body(direction + R"("ptz_version":"4.0",)") << 0 << -1;
    QTest::newRow("version as a number") << body(direction + R"("ptz_version":2,)") << 0 << -1;
    QTest::newRow("refused") << QByteArray(R"({"result":"failed","reason":"no_permission"})") << 0 << -1;
    QTest::newRow("another channel") << body(direction).replace("CH1", "CH2") << 0 << -1;
    QTest::newRow("not JSON") << QByteArray("<html>busy</html>") << 0 << -1;
    // One customer's edition gives every camera with a direction control the version 2 page.
    QTest::newRow("customer: direction control, no version") << body(direction) << 41 << 2;
    QTest::newRow("customer: no direction control") << body(QByteArray()) << 41 << 0;
}

void tst_controlbar::ptzPageOfApiCamera()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, customer);
    QFETCH(int, page);
    scriptRange(m_bed->device(0), answer);
    zqClientConfig::instance()->customer[customer] = customer != 0;
    const auto edition = qScopeGuard([customer] { zqClientConfig::instance()->customer[customer] = false; });
    manager()->setPtzPage(M::LensPage);
    QVERIFY(openPtz(m_apiFrame));
    QCOMPARE(manager()->ptzDialog()->isVisible(), page >= 0);
    QCOMPARE(manager()->isPtzOpening(), page < 0);
    if (page >= 0) {
        QCOMPARE(manager()->ptzPage(), page);
        QCOMPARE(manager()->ptzStack()->currentIndex(), page);
        QVERIFY(manager()->ptzStack()->currentWidget()->isEnabled());
    }
    // The version 2 page takes the range it was chosen by.
    if (page == M::Ver2Page)
        QCOMPARE(manager()->ptzPanelVer2()->rangeX(), 3600);
}

// Devices on the media port: the page comes from the login reply at once; without PTZ the classic page is
// shown disabled, focus modes included.
void tst_controlbar::ptzPageOfMediaDevice_data()
{
    QTest::addColumn<int>("devType");
    QTest::addColumn<QJsonObject>("login");
    QTest::addColumn<bool>("ptzBit");  // the channel's PTZ bit of a recorder
    QTest::addColumn<int>("customer");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("enabled");
    const int ipc = zqdevparamwrap::kDevTypeIpc, nvr = zqdevparamwrap::kDevTypeNvr;
    const QJsonObject lens{{"autoFocus", QJsonObject{{"PTZVersion", 1}}}};
    QTest::newRow("recorder channel without PTZ") << nvr << QJsonObject() << false << 0 << 1 << false;
    QTest::newRow("recorder channel with PTZ") << nvr << QJsonObject() << true << 0 << 1 << true;
    QTest::newRow("camera with PTZ hidden") << ipc << QJsonObject{{"PtzHiddenFlag", true}} << false << 0 << 1 << false;
    QTest::newRow("camera with PTZ") << ipc << QJsonObject() << false << 0 << 1 << true;
    QTest::newRow("camera with a motor lens") << ipc << lens << false << 0 << 0 << true;
    // One customer's edition shows the classic page to every device on the media port.
    QTest::newRow("customer: camera with a motor lens") << ipc << lens << false << 11 << 1 << true;
}

void tst_controlbar::ptzPageOfMediaDevice()
{
    QFETCH(int, devType);
    QFETCH(QJsonObject, login);
    QFETCH(bool, ptzBit);
    QFETCH(int, customer);
    zqClientConfig::instance()->customer[customer] = customer != 0;
    const auto edition = qScopeGuard([customer] { zqClientConfig::instance()->customer[customer] = false; });
    m_mediaAbilities.init(devType, login, 0, false);
    m_mediaAbilities.setChState(0, zqdevparamwrap::ChStateOnline);
    m_mediaAbilities.chnInfo(0)->abilityWord = ptzBit ? 1u << 10 : 0;
    QTest::mouseDClick(m_mediaFrame, Qt::LeftButton);
    manager()->OnPtzBtnClick();
    QVERIFY(manager()->ptzDialog()->isVisible());
    QVERIFY(!manager()->isPtzOpening());
    QTEST(manager()->ptzPage(), "page");
    QFETCH(bool, enabled);
    QCOMPARE(manager()->ptzPanel()->disc()->isEnabled(), enabled);
    QCOMPARE(manager()->ptzPanel()->afMode()->isEnabled(), enabled);
    QCOMPARE(manager()->lensPanel()->afMode()->isEnabled(), enabled);
    // Over the bottom-left corner of the main window, on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(screen.contains(manager()->ptzDialog()->pos()));
}

// Selecting another window reopens the dialog for its channel, or closes it when the channel has no PTZ; a
// dialog the user closed stays closed.
void tst_controlbar::ptzDialogFollowsSelection()
{
    m_mediaAbilities.init(zqdevparamwrap::kDevTypeIpc, QJsonObject(), 0, false);
    m_mediaAbilities.setChState(0, zqdevparamwrap::ChStateOnline);
    scriptRange(m_bed->device(0), R"({"result":"success","data":{"channel":"CH1","ptz_version":"3.0"}})");
    // One PTZ dialog in the process: another wall's gives way.
    zqvideoscreen otherWall;
    otherWall.controlBarManager()->setPtzPanelShown(true);
    QVERIFY(otherWall.controlBarManager()->ptzDialog()->isVisible());
    // Standing on the main window's bottom-left corner when that lies on the screen.
    const QPoint wallPos = m_wall->pos();
    m_wall->move(40, 420);
    QVERIFY(openPtz(m_apiFrame));
    QCOMPARE(manager()->ptzPage(), int(M::Ver2Page));
    QVERIFY(!otherWall.controlBarManager()->ptzDialog()->isVisible());
    zqdialogbase *dialog = manager()->ptzDialog();
    const QRect main = m_wall->geometry();
    QCOMPARE(dialog->pos(), QPoint(main.left(), main.bottom() + 1 - dialog->height()));
    m_wall->move(wallPos);

    manager()->setCurrentFrame(m_mediaFrame);
    QVERIFY(manager()->ptzDialog()->isVisible());
    QCOMPARE(manager()->ptzPage(), int(M::ClassicPage));
    QCOMPARE(manager()->selectedFrame(), m_mediaFrame);

    QSignalSpy answers(&m_apiDevice, &DeviceIteminfo::sendHttpObjSigPreviewPTZ);
    manager()->setCurrentFrame(m_apiFrame);
    QTRY_VERIFY_WITH_TIMEOUT(rangeAnswered(answers), kWait);
    QVERIFY(manager()->ptzDialog()->isVisible());
    QCOMPARE(manager()->ptzPage(), int(M::Ver2Page));

    manager()->setCurrentFrame(m_idle);
    QVERIFY(!manager()->ptzDialog()->isVisible());
    manager()->setCurrentFrame(m_mediaFrame);
    QVERIFY(!manager()->ptzDialog()->isVisible());

    // The fisheye dialog stays only while a fisheye channel is selected.
    zqdevparamwrap *abilities = m_device->paramWrap();
    abilities->chnInfo(0)->abilityWord |= 1u << 19;
    hover(m_frame);
    manager()->button(M::Fisheye)->click();
    QVERIFY(manager()->fisheyeDialog()->isVisible());
    QVERIFY(m_frame->video()->isFisheyePanelOpen());
    QCOMPARE(manager()->selectedFrame(), m_frame);
    manager()->setCurrentFrame(m_apiFrame);
    QVERIFY(!manager()->fisheyeDialog()->isVisible());
    QVERIFY(!m_frame->video()->isFisheyePanelOpen());
    abilities->chnInfo(0)->abilityWord &= ~(1u << 19);
    manager()->setCurrentFrame(nullptr);
}

// The privacy cover of the window disables the dialog's pages and the bar until it is lifted.
void tst_controlbar::privacyCoverDisablesPtz()
{
    zqdevparamwrap *abilities = m_device->paramWrap();
    abilities->chnInfo(0)->abilityWord |= 1u << 10;
    hover(m_frame);
    manager()->button(M::Ptz)->click();
    QVERIFY(manager()->ptzDialog()->isVisible());
    QVERIFY(manager()->ptzStack()->isEnabled());

    auto cover = [&](bool on) {
        abilities->chnInfo(0)->privacy = on ? zqdevparamwrap::kFeatureOn : zqdevparamwrap::kFeatureOff;
        m_frame->video()->updatePrivacyMask();
        m_frame->video()->repaint();
    };
    cover(true);
    QVERIFY(!manager()->ptzStack()->isEnabled());
    QCOMPARE(manager()->ptzDialog()->cursor().shape(), Qt::ForbiddenCursor);
    QVERIFY(!manager()->controlBar()->isEnabled());
    // An opening under the cover shows the dialog disabled.
    QVERIFY(!manager()->button(M::Ptz)->isEnabled());
    manager()->setPtzPanelShown(false);
    manager()->OnPtzBtnClick();
    QVERIFY(manager()->ptzDialog()->isVisible());
    QVERIFY(!manager()->ptzStack()->isEnabled());
    // The cover that counts is the selected window's, wherever the bar lies.
    QTest::mouseDClick(m_mediaFrame, Qt::LeftButton);
    QCOMPARE(manager()->barFrame(), m_mediaFrame);
    manager()->OnPtzBtnClick(false);
    QVERIFY(manager()->ptzDialog()->isVisible());
    QVERIFY(!manager()->ptzStack()->isEnabled());
    hover(m_frame);

    cover(false);
    QVERIFY(manager()->ptzStack()->isEnabled());
    QCOMPARE(manager()->ptzDialog()->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(manager()->controlBar()->isEnabled());
    abilities->chnInfo(0)->abilityWord &= ~(1u << 10);
}

// Zoom, 3D positioning, region focus and fisheye never share a window, and the fisheye and PTZ dialogs are
// not open together: each mode in the way is named in a question; a no abandons the action.
void tst_controlbar::viewingModesExclude_data()
{
    QTest::addColumn<QStringList>("on");       // modes on before: zoom, 3d, region, fisheye (dialog), dewarp, ptz
    QTest::addColumn<QString>("action");       // the button clicked
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("asked");    // "leaving>entering"
    QTest::addColumn<QStringList>("after");    // modes on after
    const QList<bool> yes{true, true}, no{false};
    QTest::newRow("zoom gives way to 3D") << QStringList{"zoom"} << "3d" << yes << QStringList{"zoom>3d"}
                                          << QStringList{"3d"};
    QTest::newRow("zoom kept, 3D refused") << QStringList{"zoom"} << "3d" << no << QStringList{"zoom>3d"}
                                           << QStringList{"zoom"};
    QTest::newRow("3D gives way to region focus") << QStringList{"3d"} << "region" << yes
                                                  << QStringList{"3d>region"} << QStringList{"region"};
    QTest::newRow("region focus and dewarping give way to zoom")
        << QStringList{"dewarp", "region"} << "zoom" << yes << QStringList{"fisheye>zoom", "region>zoom"}
        << QStringList{"zoom"};
    QTest::newRow("first refusal stops") << QStringList{"dewarp", "region"} << "zoom" << no
                                         << QStringList{"fisheye>zoom"} << QStringList{"region", "dewarp"};
    QTest::newRow("fisheye dialog gives way to 3D") << QStringList{"fisheye"} << "3d" << yes
                                                    << QStringList{"fisheye>3d"} << QStringList{"3d"};
    QTest::newRow("PTZ dialog and zoom give way to fisheye")
        << QStringList{"ptz", "zoom"} << "fisheye" << yes << QStringList{"ptz>fisheye", "zoom>fisheye"}
        << QStringList{"fisheye"};
    QTest::newRow("PTZ dialog kept") << QStringList{"ptz"} << "fisheye" << no << QStringList{"ptz>fisheye"}
                                     << QStringList{"ptz"};
    QTest::newRow("fisheye dialog gives way to PTZ") << QStringList{"fisheye"} << "ptz" << yes
                                                     << QStringList{"fisheye>ptz"} << QStringList{"ptz"};
    QTest::newRow("fisheye dialog kept") << QStringList{"fisheye"} << "ptz" << no << QStringList{"fisheye>ptz"}
                                         << QStringList{"fisheye"};
    QTest::newRow("switching zoom off asks nothing") << QStringList{"zoom"} << "zoom" << no << QStringList()
                                                     << QStringList();
}

void tst_controlbar::viewingModesExclude()
{
    QFETCH(QStringList, on);
    QFETCH(QString, action);
    QFETCH(QList<bool>, answers);
    zqdevparamwrap *abilities = m_device->paramWrap();
    // A fisheye channel with PTZ.
    abilities->chnInfo(0)->abilityWord |= (1u << 10) | (1u << 19);
    hover(m_frame);
    PreviewVideo *video = m_frame->video();
    for (const QString &mode : on) {
        if (mode == QLatin1String("zoom"))
            video->switchZoom();
        else if (mode == QLatin1String("3d"))
            video->set3DPositionMode(true);
        else if (mode == QLatin1String("region"))
            m_frame->setRegionFocus(true);
        else if (mode == QLatin1String("dewarp"))
            video->setFisheyeMode(5);
        else if (mode == QLatin1String("ptz"))
            manager()->setPtzPanelShown(true);
        else if (mode == QLatin1String("fisheye")) {
            manager()->setCurrentFrame(m_frame);
            manager()->setFisheyePanelShown(true);
            video->setFisheyePanelOpen(true);
        }
    }
    manager()->updateButtonStatus();
    M::Button button = action == QLatin1String("zoom") ? M::Zoom
        : action == QLatin1String("3d")                 ? M::Pos3D
        : action == QLatin1String("region")             ? M::RegionFocus
        : action == QLatin1String("ptz")                ? M::Ptz
                                                        : M::Fisheye;
    QuestionAnswerer answerer(answers);
    manager()->button(button)->click();

    QFETCH(QStringList, asked);
    QStringList expected;
    for (const QString &pair : asked)
        expected << question(modeText(pair.section('>', 0, 0)), modeText(pair.section('>', 1, 1)));
    QCOMPARE(answerer.asked, expected);

    QStringList after;
    if (video->isZooming())
        after << "zoom";
    if (video->is3DPositionOn())
        after << "3d";
    if (video->isRegionFocusOn())
        after << "region";
    if (video->isFisheyeOn() && !manager()->fisheyeDialog()->isVisible())
        after << "dewarp";
    if (manager()->fisheyeDialog()->isVisible() && video->isFisheyePanelOpen())
        after << "fisheye";
    if (manager()->ptzDialog()->isVisible())
        after << "ptz";
    QTEST(after, "after");
    // The bar's buttons show the window's modes.
    QCOMPARE(manager()->button(M::Zoom)->isChecked(), video->isZooming());
    QCOMPARE(manager()->button(M::Pos3D)->isChecked(), video->is3DPositionOn());
    QCOMPARE(manager()->button(M::RegionFocus)->isChecked(), video->isRegionFocusOn());
    abilities->chnInfo(0)->abilityWord &= ~((1u << 10) | (1u << 19));
    manager()->setCurrentFrame(nullptr);
}

// A rectangle dragged in 3D positioning is aimed in the device's coordinates; before the range is known
// nothing is sent (it would aim at the origin) and the range is asked for instead.
void tst_controlbar::rectangleWaitsForRange()
{
    // An opening that waits for its range would take the range answer for itself.
    QVERIFY(openPtz(m_apiFrame));
    QVERIFY(!manager()->isPtzOpening());
    manager()->setPtzPanelShown(false);
    QTest::mouseDClick(m_apiFrame, Qt::LeftButton);
    QCOMPARE(manager()->barFrame(), m_apiFrame);
    zqdevsimdevice *camera = m_bed->device(0);
    const auto aimed = [camera] {
        int n = 0;
        for (const std::string &line : camera->log())
            n += line.find("cmd=Ptz_3DPosition") != std::string::npos;
        return n;
    };
    QSignalSpy answers(&m_apiDevice, &DeviceIteminfo::sendHttpObjSigPreviewPTZ);
    const int before = aimed();
    emit m_apiFrame->video()->ptzBoundRect(QRect(10, 10, 40, 20), 100, 50, 0);
    QTRY_VERIFY_WITH_TIMEOUT(rangeAnswered(answers), kWait);
    QCOMPARE(manager()->range3DX(), 3600);
    QCOMPARE(manager()->range3DY(), 1800);
    QCOMPARE(aimed(), before);

    emit m_apiFrame->video()->ptzBoundRect(QRect(10, 10, 40, 20), 100, 50, 2);
    QTRY_COMPARE_WITH_TIMEOUT(aimed(), before + 1, kWait);
}

// The lens page's progress is asked for at the poll's pace while the lens page shows, never after the dialog
// closed, and no more once the camera refused it for want of permission.
void tst_controlbar::lensProgressPolledWhileShown()
{
    zqdevsimdevice *camera = m_bed->device(0);
    const std::string progressPath = "/API/PreviewChannel/PTZ/Control/Progress";
    manager()->progressPoll()->setIntervals(50, 2000);
    scriptRange(camera, R"({"result":"success","data":{"channel":"CH1","ptz_version":"2.0"}})");
    QVERIFY(openPtz(m_apiFrame));
    QCOMPARE(manager()->ptzPage(), int(M::LensPage));
    const size_t before = camera->apiRequests(progressPath).size();
    QTRY_VERIFY_WITH_TIMEOUT(camera->apiRequests(progressPath).size() >= before + 3, kWait);
    // One at a time: each query left after the one before had its answer.
    QVERIFY(zqdevsimapirequest::oneAtATime(camera->apiRequests(progressPath)));

    manager()->setPtzPanelShown(false);
    QVERIFY(!manager()->progressPoll()->isActive());

    zqdevsimhttpfault refusal;
    refusal.body = R"({"result":"failed","error_code":"no_permission"})";
    refusal.contentType = "application/json";
    camera->setHttpFault(progressPath, refusal);
    QVERIFY(openPtz(m_apiFrame));
    QTRY_VERIFY_WITH_TIMEOUT(!manager()->lensPanel()->isEnabled(), kWait);
    QVERIFY(!manager()->progressPoll()->isActive());
    manager()->progressPoll()->setIntervals(zqPtzProgressPoll::kIntervalMs, zqPtzProgressPoll::kTimeoutMs);
}

// A preset the recorder took on its media port is marked in the classic page's table.
void tst_controlbar::presetSetOnRecorderMarksRow()
{
    zqdevparamwrap *abilities = m_device->paramWrap();
    abilities->chnInfo(0)->abilityWord |= 1u << 10;
    hover(m_frame);
    manager()->button(M::Ptz)->click();
    QCOMPARE(manager()->ptzPage(), int(M::ClassicPage));
    PTZControlWidget *page = manager()->ptzPanel();
    QVERIFY(!page->presetRowList().contains(4));
    emit page->ptzPresetCtrlReq(4, 16, 10, 50);
    QTRY_VERIFY_WITH_TIMEOUT(page->presetRowList().contains(4), kWait);
    abilities->chnInfo(0)->abilityWord &= ~(1u << 10);
}

// The focus modes of the PTZ pages go to the recorder as an asynchronous JSON set; its answer becomes the
// outcome the manager shows. Answers that say nothing, and answers for a manager that is gone, are dropped.
void tst_controlbar::focusModesReachTheCamera_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("outcome");  // 1 saved, 0 failed, -1 none
    QTest::newRow("saved") << QByteArray(R"({"msgType":"setAfocusInfo","data":{"result":"success"}})") << 1;
    QTest::newRow("refused") << QByteArray(R"({"msgType":"setAfocusInfo","data":{"result":"failed"}})") << 0;
    QTest::newRow("empty data") << QByteArray(R"({"msgType":"setAfocusInfo","data":{}})") << -1;
    QTest::newRow("another message") << QByteArray(R"({"msgType":"other","data":{"result":"success"}})") << -1;
    QTest::newRow("not JSON") << QByteArray("\x01garbage") << -1;
}

void tst_controlbar::focusModesReachTheCamera()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, outcome);
    zqdevsimdevice *recorder = m_sim.device(0);
    recorder->setParamAnswer("setAfocusInfo", answer.toStdString());
    hover(m_frame);
    manager()->setCurrentFrame(m_frame);
    QSignalSpy outcomes(manager(), &M::sendPTZJSonDataRes);
    const size_t logged = recorder->log().size();
    manager()->ptzPanel()->setPTZJsonData(2, 1, 0);
    QVERIFY(m_frame->video()->afJsonPending());
    // The request the recorder took names the channel and the three modes.
    QTRY_VERIFY_WITH_TIMEOUT(recorder->log().size() > logged, kWait);
    const std::string request = recorder->log().back();
    QVERIFY2(request.find("\"FocusMode\":2") != std::string::npos && request.find("\"PowerMode\":1") != std::string::npos
                 && request.find("\"Channel\":0") != std::string::npos,
             request.c_str());
    if (outcome >= 0) {
        QTRY_COMPARE_WITH_TIMEOUT(outcomes.count(), 1, kWait);
        QCOMPARE(outcomes.first().at(0).toBool(), outcome == 1);
    } else {
        // The same bytes handed over directly: nothing to report.
        QCOMPARE(M::PTZSetCallBack(answer.constData(), answer.size(), manager()), 0);
        QCOMPARE(outcomes.count(), 0);
    }
    m_frame->video()->stopParamJsonQuery();
    QVERIFY(!m_frame->video()->afJsonPending());
    // A completion for a manager that no longer exists reaches nobody.
    VideoControlBarManager *gone = nullptr;
    {
        zqvideoscreen other;
        gone = other.controlBarManager();
    }
    QCOMPARE(M::PTZSetCallBack(answer.constData(), answer.size(), gone), 0);
    QCoreApplication::processEvents();
    QCOMPARE(outcomes.count(), outcome >= 0 ? 1 : 0);
    manager()->setCurrentFrame(nullptr);
}

// Last: the stop ends the window's preview for good and takes the bar away.
void tst_controlbar::stopClickStops()
{
    hover(m_frame);
    manager()->OnStopBtnClick();
    QVERIFY(!manager()->isControlBarVisible());
    QVERIFY(!m_frame->video()->isPlaying());
    QVERIFY(m_frame->channelReleased());
    hover(m_frame);
    QVERIFY(!manager()->isControlBarVisible());
}

// After the stop, so the channel is free for another wall.
void tst_controlbar::attendanceWallShowsChannelName()
{
    zqvideoscreen wall(nullptr, M::kAttendanceWall);
    wall.resize(220, 160);
    auto *frame = new PreviewVideoFrame(&wall, M::kAttendanceWall);
    frame->setGeometry(0, 0, 200, 150);
    wall.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wall));
    frame->playChannel(m_channels.first(), true, true);
    QTRY_VERIFY_WITH_TIMEOUT(frame->video()->isPlaying(), kWait);
    hover(frame);
    M *m = wall.controlBarManager();
    QVERIFY(!m->isControlBarVisible());
    QVERIFY(m->titleLabel()->isVisible());
    QCOMPARE(m->titleLabel()->parentWidget(), frame);
    QCOMPARE(m->titleLabel()->text(), m_channels.first()->getDefaultName());
    QCOMPARE(m->titleLabel()->pos(), QPoint(1, 0));
    m->OnStopBtnClick();
    QVERIFY(!m->titleLabel()->isVisible());
}

namespace {

const QString kDevNormal = QStringLiteral("/zq/dev/normal");
const char kControlPath[] = "/API/PreviewChannel/PTZ/Control";
const QJsonObject kVer2Range{{"result", "success"}, {"data", QJsonObject{{"channel", "CH1"}, {"ptz_version", "3.0"}}}};

QJsonObject relayed(const QString &path, const QJsonObject &answer)
{
    return {{"url", path}, {"body", answer}};
}

// The last "/zq/dev/normal" the loopback cloud got for path.
QJsonObject lastRelayed(const zqcloudsim &cloud, const QString &path, QString *accountToken = nullptr)
{
    QJsonObject last;
    for (const zqcloudsim::request &r : cloud.received())
        if (r.path == kDevNormal && r.body.value("url").toString() == path) {
            last = r.body;
            if (accountToken)
                *accountToken = r.accountToken;
        }
    return last;
}

// Sends raw bytes to the proxy and returns all it answers before it closes the connection.
QByteArray exchange(int port, const QByteArray &bytes)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!socket.waitForConnected(5000))
        return "no connection";
    socket.write(bytes);
    QByteArray answer;
    QDeadlineTimer deadline(10000);
    while (socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        socket.waitForReadyRead(int(deadline.remainingTime()));
        answer += socket.readAll();
    }
    return answer + socket.readAll();
}

} // namespace

void tst_controlbar::openCloudPtz()
{
    QTest::mouseDClick(m_cloudFrame, Qt::LeftButton);
    QCOMPARE(manager()->barFrame(), m_cloudFrame);
    m_cloud.setReply(kDevNormal, "ok", relayed(kRangePath, kVer2Range));
    auto *http = manager()->findChild<Httparam *>();
    QVERIFY(http);
    QSignalSpy answers(http, &Httparam::HttpResp);
    manager()->OnPtzBtnClick();
    QTRY_VERIFY_WITH_TIMEOUT(manager()->ptzDialog()->isVisible(), kWait);
    QCOMPARE(manager()->ptzPage(), int(M::Ver2Page));
    // The page then asks for its state; once that is answered nothing of the opening is under way.
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(answers.cbegin(), answers.cend(),
                                         [](const QList<QVariant> &a) { return a.at(3).toInt() == 185; }),
                             kWait);
}

// The opening's range query and a command of a cloud camera reach the cloud through the proxy program with the
// device, the path, the body and the account's token; the range answer comes back and opens the page it names.
void tst_controlbar::cloudPtzThroughWebProxy()
{
    zqcloudwebproxymanager *proxy = zqcloudwebproxymanager::getInstance();
    m_cloud.clearReceived();
    openCloudPtz();
    QVERIFY(proxy->isRunning());
    QCOMPARE(proxy->useType(), int(zqcloudwebproxymanager::UsePtz));
    QString accountToken;
    const QJsonObject range = lastRelayed(m_cloud, kRangePath, &accountToken);
    QCOMPARE(range.value("did").toString(), QStringLiteral("did-ptz-1"));
    QCOMPARE(range.value("body").toObject(), (QJsonObject{{"version", "1.0"}, {"data", QJsonObject{{"channel", "CH1"}}}}));
    QVERIFY(!range.value("msg_id").toString().isEmpty());
    QCOMPARE(accountToken, zqcloudmanage::getInstance()->token());

    // A failed save answered through the cloud shows the device's reason.
    m_cloud.setReply(kDevNormal, "ok", relayed(kControlPath, {{"result", "failed"}, {"reason", "tour busy"}}));
    zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("(none)"));
    QVERIFY(manager()->ptzNormalRes(0, true, 40, QStringLiteral("Ptz_Tour_Save")));
    QTRY_COMPARE_WITH_TIMEOUT(zqclientmsgpopup::getInstance()->message(), QStringLiteral("tour busy"), kWait);
    const QJsonObject data = lastRelayed(m_cloud, kControlPath).value("body").toObject().value("data").toObject();
    QCOMPARE(data.value("cmd").toString(), QStringLiteral("Ptz_Tour_Save"));
    QCOMPARE(data.value("speed").toInt(), 40);

    // Each request goes to the device named just before it.
    for (const QString &did : {QStringLiteral("did-ptz-2"), QStringLiteral("did-ptz-1")}) {
        m_cloudDevice.m_did = did;
        m_cloud.clearReceived();
        QVERIFY(manager()->ptzNormalRes(1, false, 40, QStringLiteral("Ptz_Cmd_Up")));
        QVERIFY(m_cloud.waitForRequests(kDevNormal, 1));
        QCOMPARE(lastRelayed(m_cloud, kControlPath).value("did").toString(), did);
    }
}

// Nothing leaves while another use holds the proxy (the dialog closes with a message) or the device has no
// cloud id; a request sent afterwards is the only one the cloud sees.
void tst_controlbar::cloudPtzNotSent_data()
{
    QTest::addColumn<int>("heldBy");   // use holding the proxy, 0 none
    QTest::addColumn<QString>("did");
    QTest::addColumn<QString>("message");
    QTest::newRow("held by another use") << 2 << QStringLiteral("did-ptz-1") << getLangText(3480);
    QTest::newRow("device update refused") << 0 << QString() << QStringLiteral("(none)");
}

void tst_controlbar::cloudPtzNotSent()
{
    QFETCH(int, heldBy);
    QFETCH(QString, did);
    openCloudPtz();
    zqcloudwebproxymanager *proxy = zqcloudwebproxymanager::getInstance();
    manager()->setPtzPanelShown(false);
    manager()->setPtzPanelShown(true);
    QCOMPARE(proxy->useType(), int(zqcloudwebproxymanager::UseNone));
    if (heldBy)
        proxy->SetUseType(heldBy);
    m_cloudDevice.m_did = did;
    const auto restore = qScopeGuard([this, proxy, heldBy] {
        m_cloudDevice.m_did = QStringLiteral("did-ptz-1");
        proxy->ResetUseType(heldBy);
    });
    m_cloud.clearReceived();
    zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("(none)"));
    QVERIFY(!manager()->ptzNormalRes(1, true, 50, QStringLiteral("Ptz_Cmd_Up")));
    QTEST(zqclientmsgpopup::getInstance()->message(), "message");
    QCOMPARE(manager()->ptzDialog()->isVisible(), heldBy == 0);

    proxy->ResetUseType(heldBy);
    m_cloudDevice.m_did = QStringLiteral("did-ptz-1");
    QVERIFY(manager()->ptzNormalRes(1, true, 50, QStringLiteral("Ptz_Cmd_Down")));
    QVERIFY(m_cloud.waitForRequests(kDevNormal, 1));
    QCOMPARE(m_cloud.count(kDevNormal), 1);
    QCOMPARE(lastRelayed(m_cloud, kControlPath).value("body").toObject().value("data").toObject().value("cmd").toString(),
             QStringLiteral("Ptz_Cmd_Down"));
}

// Only the client that started the proxy gets through: requests and control messages without its session
// token, and malformed ones, are refused and reach no cloud.
void tst_controlbar::webProxyRefusesStrangers_data()
{
    QTest::addColumn<QByteArray>("bytes");   // $T stands for the session token
    QTest::addColumn<QByteArray>("answer");  // what the answer starts with; empty: closed without one
    const QByteArray post = "POST /API/PreviewChannel/PTZ/Control HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const QByteArray body = "Content-Length: 2\r\n\r\n{}";
    QTest::newRow("no token") << post + body << QByteArray("HTTP/1.1 403");
    QTest::newRow("wrong token") << post + "X-csrftoken: 0123456789abcdef0123456789abcdef\r\n" + body
                                 << QByteArray("HTTP/1.1 403");
    QTest::newRow("token cut short") << post + "X-csrftoken: $t\r\n" + body << QByteArray("HTTP/1.1 403");
    QTest::newRow("token, cloud path") << "POST /zq/usr/auth_pwd HTTP/1.1\r\nX-csrftoken: $T\r\n" + body
                                       << QByteArray("HTTP/1.1 400");
    QTest::newRow("token, not JSON") << post + "X-csrftoken: $T\r\nContent-Length: 3\r\n\r\n[1]"
                                     << QByteArray("HTTP/1.1 400");
    QTest::newRow("token, chunked") << post + "X-csrftoken: $T\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"
                                    << QByteArray("HTTP/1.1 400");
    QTest::newRow("token, huge body") << post + "X-csrftoken: $T\r\nContent-Length: 99999999\r\n\r\n"
                                      << QByteArray("HTTP/1.1 400");
    QTest::newRow("frame, wrong token")
        << zqwebproxy::encodeFrame({{"token", "0123"}, {"head", zqwebproxy::kCancelAllPtzApi}, {"body", QJsonObject()}})
        << QByteArray("ZQWP");
    QTest::newRow("frame, too large") << QByteArray("ZQWP\x7f\xff\xff\xff", 8) << QByteArray();
    QTest::newRow("frame, not JSON") << QByteArray("ZQWP\0\0\0\3abc", 11) << QByteArray();
}

void tst_controlbar::webProxyRefusesStrangers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, answer);
    zqcloudwebproxymanager *proxy = zqcloudwebproxymanager::getInstance();
    if (!proxy->isRunning())
        openCloudPtz();
    const QByteArray token = proxy->requestTokenValue();
    QVERIFY(token.size() >= 32);
    bytes.replace("$T", token).replace("$t", token.left(token.size() - 1));
    m_cloud.clearReceived();
    const QByteArray got = exchange(proxy->GetProxyPort(), bytes);
    QVERIFY2(got.startsWith(answer) && (!answer.isEmpty() || got.isEmpty()), got.constData());
    if (answer == "ZQWP") {
        QByteArray buffer = got;
        QJsonObject reply;
        QCOMPARE(zqwebproxy::takeFrame(buffer, reply), 1);
        QCOMPARE(reply.value("ret").toString(), QStringLiteral("e_token"));
    }
    QCOMPARE(m_cloud.count(kDevNormal), 0);
    QVERIFY(proxy->isRunning());
}

// Hiding the dialog drops the relayed request the cloud still holds and frees the proxy; the next opening works.
void tst_controlbar::hidingPtzCancelsRelays()
{
    openCloudPtz();
    zqcloudwebproxymanager *proxy = zqcloudwebproxymanager::getInstance();
    m_cloud.clearReceived();
    m_cloud.setSilent(kDevNormal, true);
    const auto speak = qScopeGuard([this] { m_cloud.setSilent(kDevNormal, false); });
    QVERIFY(manager()->ptzNormalRes(3, true, 50, QStringLiteral("Ptz_Cmd_Right")));
    QVERIFY(m_cloud.waitForRequests(kDevNormal, 1));
    QSignalSpy replies(proxy, &zqcloudwebproxymanager::proxyReply);
    manager()->setPtzPanelShown(false);
    QCOMPARE(proxy->useType(), int(zqcloudwebproxymanager::UseNone));
    QTRY_VERIFY_WITH_TIMEOUT(!replies.isEmpty(), kWait);
    QCOMPARE(replies.first().at(0).toString(), zqwebproxy::kCancelAllPtzApi);
    QCOMPARE(replies.first().at(1).toJsonObject().value("cancelled").toInt(), 1);
    m_cloud.setSilent(kDevNormal, false);
    openCloudPtz();
}

// The proxy holds the account's token: it ends with the login, and a request after it sends nothing.
void tst_controlbar::logoutEndsWebProxy()
{
    openCloudPtz();
    zqcloudwebproxymanager *proxy = zqcloudwebproxymanager::getInstance();
    QVERIFY(proxy->isRunning());
    zqcloudmanage::getInstance()->LogoutCloud(false);
    QVERIFY(!proxy->isRunning());
    QCOMPARE(proxy->GetProxyPort(), 0);
    QVERIFY(!manager()->ptzNormalRes(1, true, 50, QStringLiteral("Ptz_Cmd_Up")));
    QVERIFY(!proxy->isRunning());
}

// What the cloud answers for the device comes back as the device's answer; anything else as a failure, and
// the proxy goes on working.
void tst_controlbar::cloudAnswersThroughProxy_data()
{
    QTest::addColumn<QString>("ret");         // the cloud's "ret"; empty: the raw answer below instead
    QTest::addColumn<QJsonObject>("outer");   // the cloud's "body", or the raw answer
    QTest::addColumn<int>("res");             // what reaches the manager
    QTest::addColumn<QString>("result");
    const QJsonObject good{{"result", "success"}, {"data", QJsonObject{{"cmd", "Ptz_Cmd_Up"}}}};
    const QString packed = QString::fromLatin1(zqgzip::compress(QJsonDocument(good).toJson()).toBase64());
    QTest::newRow("plain body") << "ok" << relayed(kControlPath, good) << 0 << "success";
    QTest::newRow("packed body") << "ok" << QJsonObject{{"url", kControlPath}, {"gzip_body", packed}} << 0 << "success";
    QTest::newRow("device refused") << "ok" << relayed(kControlPath, {{"result", "failed"}, {"reason", "x"}}) << 1
                                    << "failed";
    QTest::newRow("device offline") << "e_dev_offline" << QJsonObject() << 1 << "failed";
    QTest::newRow("packed body broken") << "ok" << QJsonObject{{"gzip_body", "bm90IGd6aXA="}} << 1 << "failed";
    QTest::newRow("body not an object") << "ok" << QJsonObject{{"body", "success"}} << 1 << "failed";
    QTest::newRow("not the cloud's form") << QString() << QJsonObject{{"result", "success"}} << 1 << "failed";
}

void tst_controlbar::cloudAnswersThroughProxy()
{
    QFETCH(QString, ret);
    QFETCH(QJsonObject, outer);
    if (!manager()->ptzDialog()->isVisible())
        openCloudPtz();
    if (ret.isEmpty())
        m_cloud.setRawReply(kDevNormal, outer);
    else
        m_cloud.setReply(kDevNormal, ret, outer);
    const auto plain = qScopeGuard([this] { m_cloud.setRawReply(kDevNormal, QJsonObject()); });
    QSignalSpy answers(manager()->findChild<Httparam *>(), &Httparam::HttpResp);
    QVERIFY(manager()->ptzNormalRes(1, true, 50, QStringLiteral("Ptz_Cmd_Up")));
    QTRY_VERIFY_WITH_TIMEOUT(!answers.isEmpty(), kWait);
    QCOMPARE(answers.first().at(3).toInt(), 98);
    QTEST(answers.first().at(1).toInt(), "res");
    QTEST(answers.first().at(4).toJsonObject().value("result").toString(), "result");
}

ZQ_TEST_MAIN(tst_controlbar)
#include "tst_controlbar.moc"
