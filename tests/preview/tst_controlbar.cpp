// The control bar over the window under the pointer: it follows a playing window of a virtual recorder, shows
// its buttons by the user's rights, hides when the pointer leaves, and its buttons act on the window.

#include "zqadaptertestkit.h"
#include "zqlanguagetable.h"
#include "zqlivetestkit.h"
#include "zqtesthome.h"
#include "zqwrappertestkit.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "databasewrap.h"
#include "deviceiteminfo.h"
#include "previewrgbpanel.h"
#include "previewvideo.h"
#include "previewvideoframe.h"
#include "widget_video_controlbar.h"
#include "zqchannelright.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqclientsvgpushbtn.h"
#include "zqcontrolbarmanager.h"
#include "zqcurrentuser.h"
#include "zqcuruserright.h"
#include "zqdatabase.h"
#include "zqloginmode.h"
#include "zquser.h"
#include "zqvideoscreen.h"

#include <QCursor>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kWait = 30000;
using M = VideoControlBarManager;

void setUser(int type, quint64 channelId, quint64 bits)
{
    auto user = std::make_shared<zquser>();
    user->id = type == 0 ? 1 : 7;
    user->type = type;
    user->rightId = type == 0 ? 1 : 9;
    user->name = QStringLiteral("operator");
    zqCurrentUser::set(user);
    if (type != 0 && zqCurrentUser::rights()) {
        zqChannelRight right;
        right.groupChannelId = qint64(channelId);
        right.rights = bits;
        zqCurrentUser::rights()->addChannelRight(qint64(channelId), right);
    }
}

// user: 0 administrator, 1 ordinary user with the bits for the channel, -1 no account.
void applyUser(int user, quint64 channelId, quint64 bits)
{
    if (user < 0)
        zqCurrentUser::clear();
    else
        setUser(user, channelId, bits);
}

void sendEvent(QWidget *w, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(w, &event);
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
    void stopClickStops();
    void attendanceWallShowsChannelName();

private:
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

    setUser(0, 0, 0);
    m_wall.reset(new zqvideoscreen);
    m_wall->resize(420, 200);
    m_frame = new PreviewVideoFrame(m_wall.get(), 0);
    m_frame->setGeometry(0, 0, 200, 150);
    m_idle = new PreviewVideoFrame(m_wall.get(), 0);
    m_idle->setGeometry(210, 0, 200, 150);
    m_wall->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_wall.get()));
    m_frame->playChannel(m_channels.first(), true, true);
    QTRY_VERIFY_WITH_TIMEOUT(m_frame->video()->isPictureRendered(), kWait);
}

void tst_controlbar::cleanupTestCase()
{
    m_wall.reset();
    zqEndMediaLogin(m_device, m_channels);
    QVERIFY(m_runtime.stop());
    m_sim.stop();
    zqCurrentUser::clear();
    DataBaseWrap::closeDataBase(QStringLiteral("base"));
}

void tst_controlbar::init()
{
    setUser(0, 0, 0);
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

ZQ_TEST_MAIN(tst_controlbar)
#include "tst_controlbar.moc"
