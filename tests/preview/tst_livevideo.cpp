// The live video window against virtual devices on 127.0.0.1, through the device session, the adapter, the SDK
// wrapper and the player into real widgets: channels play (H.264 and H.265, main and sub stream), stop reasons
// and their texts, start and stop order on the device work thread, the registry of live windows, zoom and stream
// switch seen in grabbed pictures, the picture control's arithmetic, and screenshots in both themes: two windows,
// and the whole live view page with sixteen windows playing and the PTZ dialog open.

#include "zqadaptertestkit.h"
#include "zqlanguagetable.h"
#include "zqlivetestkit.h"
#include "zqtesthome.h"
#include "zqtestprocess.h"
#include "zqthemechild.h"
#include "zqwrappertestkit.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "base_instance.h"
#include "colormanager.h"
#include "deviceiteminfo.h"
#include "previewplaystate.h"
#include "previewvideo.h"
#include "qdevdataevent.h"
#include "videoscreen.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqclientstackedwidget.h"
#include "zqclientsvgpushbtn.h"
#include "zqcontrolbarmanager.h"
#include "zqcurrentuser.h"
#include "zqdevparamwrap.h"
#include "zqdevsession.h"
#include "zqdatabase.h"
#include "zqdialogbase.h"
#include "zqdevthread.h"
#include "zqeventtypes.h"
#include "zqloginmode.h"
#include "zqnetproto.h"
#include "zqplay.h"
#include "zqpreview.h"
#include "zqtreenodehost.h"
#include "zquser.h"
#include "zqvideoscreen.h"
#include "zqvideoscreenlayout.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>
#include <limits>
#include <memory>

namespace {

constexpr int kWait = 40000;
// The live view page's size in its picture, as on a common desktop screen.
const QSize kLivePageSize(1600, 900);
const QColor kPlaceholder(255, 0, 255);

zqLiveDeviceHost &host() { return zqLiveHost(); }

// One virtual device logged in through the device session, with its channels.
struct liveDevice
{
    std::unique_ptr<DeviceIteminfo> device;
    QList<zqchanneldata *> channels;

    void reset()
    {
        if (device) {
            device->logout(false, false, true, true);
            device->m_channels.clear();
            host().devices.remove(quint64(device->m_id));
        }
        qDeleteAll(channels);
        channels.clear();
        device.reset();
    }
    ~liveDevice() { reset(); }
};

bool previewRuns(DeviceIteminfo *device)
{
    bool running = false;
    devBase::hasPlaySession(device->m_conn.data(), running);
    return running;
}

QImage grab(QWidget *w) { return zqGrabRgb(w); }

// Colour changes along the row at a third of the height, where the pattern has only its eight bars.
int barEdges(const QImage &image)
{
    const int y = image.height() / 3;
    int edges = 0;
    QRgb last = image.pixel(0, y);
    for (int x = 1; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        if (std::abs(qGray(p) - qGray(last)) > 12 || std::abs(qRed(p) - qRed(last)) > 40) {
            ++edges;
            last = p;
        }
    }
    return edges;
}

// Waits until the grabbed surface shows a number of bar edges in the range.
bool waitBars(QWidget *surface, int least, int most)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kWait) {
        const int edges = barEdges(grab(surface));
        if (edges >= least && edges <= most)
            return true;
        QTest::qWait(50);
    }
    return false;
}

void postStatus(QObject *receiver, const QString &status)
{
    const QByteArray text = QJsonDocument(QJsonObject{{QStringLiteral("status"), status}}).toJson(QJsonDocument::Compact);
    QCoreApplication::postEvent(receiver, new QDevDataEvent(zqEventType::kPreview, text.constData(), nullptr));
}

// The player's picture size of a window's session.
QSize pictureSize(PreviewVideo *video)
{
    base_instance *session = base_instance::of(video->openHandle());
    int w = 0, h = 0;
    if (session)
        ZQPlayGetPlayPicSize(session->play_handle(), &w, &h);
    return QSize(w, h);
}

} // namespace

class tst_livevideo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void channelPlays_data();
    void channelPlays();
    void stopReasons_data();
    void stopReasons();
    void untrustedStatuses_data();
    void untrustedStatuses();
    void iconsPrivacyAndTimeLimit();
    void oneChannelRefuses();
    void relayTimeLimit_data();
    void relayTimeLimit();
    void decoderFailureStopsOnlyItsWindow();
    void droppedStreamComesBack();
    void stopPostedBeforeStartRuns();
    void noSessionIsReported();
    void registry();
    void zoomAndStreamSwitch();
    void proportionMaths_data();
    void proportionMaths();
    void regionFocusAndDrag();
    void screenshots_data();
    void screenshots();
    void livePageScreenshots_data();
    void livePageScreenshots();

private:
    bool login(liveDevice &live, int index);
    // A frame showing the channel, shown on screen and playing its first picture.
    std::unique_ptr<PreviewVideoFrame> play(zqchanneldata *channel, int stream, bool waitPicture = true);

    zqdevsim m_sim;
    zqdevthread *m_thread = nullptr;
    liveDevice m_recorder;  // H.264
    liveDevice m_camera;    // H.265
};

bool tst_livevideo::login(liveDevice &live, int index)
{
    live.device.reset(new DeviceIteminfo(true));
    DeviceIteminfo &d = *live.device;
    zqPrepareMediaLogin(d, 100 + index, QStringLiteral("dev%1").arg(index), m_sim.device(index)->mediaPort());
    connect(&d, &DeviceIteminfo::newChannelsReady, this,
            [&live](DeviceIteminfo *, const QList<zqchanneldata *> &channels) { live.channels << channels; });
    d.login();
    return QTest::qWaitFor([&d] { return d.isOnline() && !d.m_channels.isEmpty(); }, kWait);
}

void tst_livevideo::initTestCase()
{
    g_useLocalDb = false;
    g_loginMode = kLocalLoginMode;
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    zqtreenodehost::install(&host());
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    zqdevsimdeviceconfig recorder = zqTestDevice("recorder", 4);
    recorder.mainWidth = 320;
    recorder.mainHeight = 240;
    recorder.subWidth = 160;
    recorder.subHeight = 120;
    QCOMPARE(m_sim.addDevice(recorder, &error), 0);
    zqdevsimdeviceconfig camera = zqTestDevice("ipc", 1);
    camera.mainCodec = "h265";
    camera.mainWidth = 320;
    camera.mainHeight = 240;
    QCOMPARE(m_sim.addDevice(camera, &error), 1);
    ZQNetInit();
    ZQPlayInitPlayLib(64, 0, 0);
    m_thread = new zqdevthread;
    zqdevsession::instance()->setWorkThread(m_thread);
    PreviewVideo::setWorkThread(m_thread);
    QImage placeholder(16, 16, QImage::Format_RGB32);
    placeholder.fill(kPlaceholder);
    PreviewVideo::setPlaceholderPicture(placeholder);
    QVERIFY(login(m_recorder, 0));
    QVERIFY(login(m_camera, 1));
}

void tst_livevideo::cleanupTestCase()
{
    m_recorder.reset();
    m_camera.reset();
    zqtreenodehost::uninstall(&host());
    PreviewVideo::setWorkThread(nullptr);
    zqdevsession::instance()->setWorkThread(nullptr);
    m_thread->stopWork();
    QTRY_VERIFY_WITH_TIMEOUT(!m_thread->isThreadRunning(), 10000);
    delete m_thread;
    ZQPlayDeinitPlayLib();
    ZQNetRelease();
    m_sim.stop();
}

std::unique_ptr<PreviewVideoFrame> tst_livevideo::play(zqchanneldata *channel, int stream, bool waitPicture)
{
    auto frame = std::make_unique<PreviewVideoFrame>();
    frame->resize(320, 240);
    frame->show();
    frame->setChannel(channel);
    channel->m_streamType = stream;
    frame->video()->setChannel(channel);
    frame->video()->startPreview();
    if (waitPicture && !QTest::qWaitFor([&] { return frame->video()->isPictureRendered(); }, kWait))
        return nullptr;
    return frame;
}

void tst_livevideo::channelPlays_data()
{
    QTest::addColumn<bool>("h265");
    QTest::addColumn<int>("stream");
    QTest::addColumn<QSize>("size");
    QTest::newRow("h264 main") << false << 0 << QSize(320, 240);
    QTest::newRow("h264 sub") << false << 1 << QSize(160, 120);
    QTest::newRow("h265 main") << true << 0 << QSize(320, 240);
    QTest::newRow("h265 sub") << true << 1 << QSize(96, 64);
}

// A channel plays into the window: the placeholder first, then pictures that change; a full stop ends it.
void tst_livevideo::channelPlays()
{
    QFETCH(bool, h265);
    QFETCH(int, stream);
    QFETCH(QSize, size);
    liveDevice &live = h265 ? m_camera : m_recorder;
    auto frame = play(live.channels.first(), stream, false);
    PreviewVideo *video = frame->video();
    QVERIFY(video->isPlaying());
    QVERIFY(video->isStreamOpening() || video->isPictureRendered());
    QTRY_VERIFY_WITH_TIMEOUT(video->isPictureRendered(), kWait);
    QCOMPARE(video->streamType(), stream);
    QTRY_COMPARE_WITH_TIMEOUT(pictureSize(video), size, kWait);
    QImage first;
    QTRY_VERIFY_WITH_TIMEOUT((first = grab(frame.get()), zqDistinctColours(first) > 8), kWait);
    QVERIFY(first.pixelColor(2, first.height() / 3) != kPlaceholder);
    QTRY_VERIFY_WITH_TIMEOUT(grab(frame.get()) != first, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(video->framesShown() > 5, kWait);

    frame->stopVideo(true);
    QVERIFY(!video->isPlaying());
    QVERIFY(!video->openHandle());
    QCOMPARE(video->stopReason(), int(PreviewVideo::StopFull));
    QVERIFY(!video->channel());
    QTRY_VERIFY_WITH_TIMEOUT(!previewRuns(live.device.get()), kWait);
}

void tst_livevideo::stopReasons_data()
{
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("stream");
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("text");
    QTest::addColumn<bool>("stillPlaying");
    QTest::newRow("refused: bandwidth") << int(zqnp::StatusNoBandwidth) << QString() << 1 << 4 << 2599 << false;
    QTest::newRow("refused: authority") << int(zqnp::StatusNoAuthority) << QString() << 1 << 22 << 1972 << false;
    QTest::newRow("refused: streams") << int(zqnp::StatusMaxStreams) << QString() << 1 << 14 << 3251 << false;
    QTest::newRow("max_num") << 0 << "max_num" << 1 << 18 << 3968 << false;
    QTest::newRow("no_permission") << 0 << "no_permission" << 1 << 22 << 1972 << false;
    QTest::newRow("playback on sub") << 0 << "device playback" << 1 << 17 << 1038 << false;
    QTest::newRow("playback on main") << 0 << "device playback" << 0 << -1 << 0 << true;
    QTest::newRow("decoder") << 0 << "create decoder failed" << 1 << int(PreviewVideo::StopDecoder) << 9502 << false;
    QTest::newRow("start open stream") << 0 << "start open stream" << 1 << -1 << 0 << true;
}

// Statuses that end a stream pause the window with a reason whose text it paints centred; others leave it.
void tst_livevideo::stopReasons()
{
    QFETCH(int, refusal);
    QFETCH(QString, status);
    QFETCH(int, stream);
    QFETCH(int, reason);
    QFETCH(int, text);
    QFETCH(bool, stillPlaying);
    zqdevsimdevice *sim = m_sim.device(0);
    sim->setStreamRefusal(refusal);
    auto frame = play(m_recorder.channels.at(1), stream, refusal == 0);
    QVERIFY(frame);
    PreviewVideo *video = frame->video();
    if (!status.isEmpty())
        postStatus(video, status);
    QTRY_COMPARE_WITH_TIMEOUT(video->stopReason(), reason, kWait);
    sim->setStreamRefusal(0);
    QCOMPARE(video->isPlaying(), stillPlaying);
    if (!stillPlaying) {
        QCOMPARE(video->channel(), m_recorder.channels.at(1));
        QCOMPARE(video->statusText(), getLangText(text));
        const QImage picture = grab(video);
        QCOMPARE(video->toolTip(), getLangText(text));
        QVERIFY(zqDistinctColours(picture) > 1);
        QVERIFY(picture.pixelColor(2, 2) != kPlaceholder);
    } else if (status == QLatin1String("device playback")) {
        QTRY_COMPARE(video->streamType(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(pictureSize(video), QSize(160, 120), kWait);
    }
    frame->stopVideo(true);
}

void tst_livevideo::untrustedStatuses_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("portrait");
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("not json") << QByteArray("\xff\xfe{status") << false;
    QTest::newRow("number") << QByteArray(R"({"status": 5})") << false;
    QTest::newRow("array") << QByteArray(R"([{"status": "max_num"}])") << false;
    QTest::newRow("frame_info wrong types")
        << QByteArray(R"({"status": "{\"frame_info\": {\"width\": \"x\", \"height\": [1]}}"})") << false;
    QTest::newRow("huge") << QByteArray(R"({"status": ")") + QByteArray(1 << 20, 'a') + QByteArray(R"("})") << false;
    QTest::newRow("portrait") << QByteArray(R"({"status": "{\"frame_info\": {\"width\": 1080, \"height\": 1920}}"})")
                              << true;
}

// Session statuses are device input: whatever they hold, a bound window neither pauses nor breaks; a portrait
// stream switches to the picture's proportion.
void tst_livevideo::untrustedStatuses()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, portrait);
    PreviewVideoFrame frame;
    frame.setChannel(m_recorder.channels.at(0));
    PreviewVideo *video = frame.video();
    video->setChannel(m_recorder.channels.at(0));
    QCoreApplication::postEvent(video, new QDevDataEvent(zqEventType::kPreview, text.constData(), nullptr));
    postStatus(video, QStringLiteral("start open stream"));
    QCoreApplication::processEvents();
    QCOMPARE(video->stopReason(), int(PreviewVideo::StopNone));
    QVERIFY(!video->isPlaying());
    QCOMPARE(video->isPortrait(), portrait);
    QCOMPARE(video->proportionMode(), portrait ? 1 : 0);
}

// Alarm icons need the stream pictures uploaded into the session; a channel in privacy mode keeps the picture
// hidden behind its text; relayed connections run the time limit, direct ones stop it.
void tst_livevideo::iconsPrivacyAndTimeLimit()
{
    QList<QImage> icons;
    for (int i = 0; i < 8; ++i) {
        QImage icon(12, 12, QImage::Format_ARGB32);
        icon.fill(QColor::fromHsv(i * 40, 255, 255));
        icons << icon;
    }
    PreviewVideo::setIconPictures(icons, icons);
    auto frame = play(m_recorder.channels.at(3), 1);
    PreviewVideo::setIconPictures({}, {});
    QVERIFY(frame);
    PreviewVideo *video = frame->video();
    QTRY_VERIFY(video->iconFlags() == 0);
    video->updateAlarmStatus(0, true);
    QTRY_COMPARE(video->iconFlags(), 1u << PreviewVideo::IconMotion);
    video->updateAlarmStatus(2, true);
    video->updateAlarmStatus(0, false);
    QCOMPARE(video->iconFlags(), 0u);

    ChannelAbility *ability = m_recorder.device->paramWrap()->chnInfo(3);
    QSignalSpy privacy(video, &PreviewVideo::videoPrivacyStatusChanged);
    ability->privacy = zqdevparamwrap::kFeatureOn;
    postStatus(video, QStringLiteral("render picture"));
    QTRY_COMPARE(privacy.count(), 1);
    QCOMPARE(privacy.first().first().toBool(), true);
    QVERIFY(!video->renderSurface()->isVisible());
    const QImage covered = grab(video);
    QVERIFY(video->isPrivacyTextShown());
    QCOMPARE(video->toolTip(), getLangText(3254));
    QCOMPARE(covered.pixelColor(covered.width() / 2, covered.height() / 3).name(),
             ColorManager::getColor(ColorManager::CN_VIEWSCREEN_BACKGROUND).name());
    ability->privacy = 0;
    postStatus(video, QStringLiteral("render picture"));
    QTRY_COMPARE(privacy.count(), 2);
    QVERIFY(video->renderSurface()->isVisible());

    postStatus(video, QStringLiteral("relay mode"));
    QTRY_VERIFY(video->isTimeLimitRunning());
    QCOMPARE(video->timeLimitMs(), PreviewVideo::kDefaultTimeLimitMs);
    postStatus(video, QStringLiteral("p2p mode"));
    QTRY_VERIFY(!video->isTimeLimitRunning());
    frame->stopVideo(true);
}

// A device that refuses one channel's stream: that window pauses with its reason, its neighbour plays on.
void tst_livevideo::oneChannelRefuses()
{
    zqchanneldata *refusing = m_recorder.channels.at(2);
    zqdevsimdevice *sim = m_sim.device(0);
    sim->setStreamRefusal(int(zqnp::StatusNoBandwidth), refusing->m_channelNo);
    auto playing = play(m_recorder.channels.at(1), 1);
    QVERIFY(playing);
    auto refused = play(refusing, 1, false);
    QTRY_COMPARE_WITH_TIMEOUT(refused->video()->stopReason(), int(PreviewVideo::StopBandwidth), kWait);
    sim->setStreamRefusal(0, refusing->m_channelNo);
    QVERIFY(!refused->video()->isPlaying());
    QCOMPARE(refused->video()->statusText(), getLangText(2599));
    QCOMPARE(refused->video()->toolTip(), getLangText(2599));
    PreviewVideo *neighbour = playing->video();
    QVERIFY(neighbour->isPlaying());
    QCOMPARE(neighbour->stopReason(), int(PreviewVideo::StopNone));
    const quint64 shown = neighbour->framesShown();
    QTRY_VERIFY_WITH_TIMEOUT(neighbour->framesShown() > shown + 2, kWait);
    refused->stopVideo(true);
    playing->stopVideo(true);
}

void tst_livevideo::relayTimeLimit_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("limitMs");
    QTest::newRow("cloud, 3 minutes") << int(DeviceIteminfo::kCloudSdk) << 3 << 180000;
    QTest::newRow("cloud, 0 minutes") << int(DeviceIteminfo::kCloudSdk) << 0 << 600000;
    QTest::newRow("cloud, beyond the timer") << int(DeviceIteminfo::kCloudSdk) << std::numeric_limits<int>::max()
                                             << (std::numeric_limits<int>::max() / 60000) * 60000;
    QTest::newRow("own device, 3 minutes") << 0 << 3 << 600000;
}

// A relayed preview ends at the device's limit with its message; the limit's clock runs fast here.
void tst_livevideo::relayTimeLimit()
{
    QFETCH(int, kind);
    QFETCH(int, minutes);
    QFETCH(int, limitMs);
    DeviceIteminfo *device = m_recorder.device.get();
    const int ownKind = device->m_factoryType;
    device->m_factoryType = kind;
    device->m_cloudPreviewMinutes = minutes;
    // Fast enough to end the limit in a test, slow enough for a huge limit not to end it at once.
    PreviewVideo::setTimeLimitSpeed(6000);
    auto frame = play(m_recorder.channels.at(0), 1);
    device->m_factoryType = ownKind;
    device->m_cloudPreviewMinutes = 0;
    QVERIFY(frame);
    PreviewVideo *video = frame->video();
    QCOMPARE(video->timeLimitMs(), limitMs);
    zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));
    postStatus(video, QStringLiteral("relay mode"));
    QTRY_VERIFY(video->isTimeLimitRunning() || !video->isPlaying());
    if (limitMs <= 600000) {
        QTRY_VERIFY_WITH_TIMEOUT(!video->isPlaying(), kWait);
        QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(907));
        QCOMPARE(video->stopReason(), int(PreviewVideo::StopFull));
    } else {
        QVERIFY(video->isPlaying());
    }
    PreviewVideo::setTimeLimitSpeed(1);
    frame->stopVideo(true);
}

// One window's decoder failure pauses that window; the other window keeps showing pictures.
void tst_livevideo::decoderFailureStopsOnlyItsWindow()
{
    auto a = play(m_recorder.channels.at(2), 1);
    auto b = play(m_recorder.channels.at(3), 1);
    QVERIFY(a && b);
    QSignalSpy all(a->video(), &PreviewVideo::stopAllPreview);
    postStatus(a->video(), QStringLiteral("create decoder failed"));
    QTRY_VERIFY(!a->video()->isPlaying());
    QCOMPARE(all.count(), 0);
    const quint64 shown = b->video()->framesShown();
    QVERIFY(b->video()->isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(b->video()->framesShown() > shown + 3, kWait);
    QVERIFY(!a->video()->openHandle());
}

// The device drops every connection while a window plays: the session connects again by itself and the window
// shows pictures again, without being paused.
void tst_livevideo::droppedStreamComesBack()
{
    auto frame = play(m_camera.channels.first(), 0);
    QVERIFY(frame);
    PreviewVideo *video = frame->video();
    QTRY_VERIFY_WITH_TIMEOUT(video->framesShown() > 3, kWait);
    m_sim.device(1)->dropConnections();
    const quint64 shown = video->framesShown();
    QTRY_VERIFY_WITH_TIMEOUT(video->framesShown() > shown + 10, 3 * kWait);
    QVERIFY(video->isPlaying());
    QCOMPARE(video->stopReason(), -1);
    frame->stopVideo(true);
    QTRY_VERIFY_WITH_TIMEOUT(m_camera.device->isOnline(), kWait);
}

// A stop posted while the start still waits on the work thread: the start opens nothing, the stop finds no
// session, and no status of the session reaches the window. A stop right after a start that ran finds its handle.
void tst_livevideo::stopPostedBeforeStartRuns()
{
    QSemaphore hold;
    m_thread->postWork([&hold] { hold.acquire(); return true; }, QSharedPointer<tnconRef>::create());
    auto frame = play(m_recorder.channels.at(0), 1, false);
    PreviewVideo *video = frame->video();
    const QSharedPointer<PreviewPlayState> state = video->playState();
    QVERIFY(state && state->asynchronous);
    video->stopPreview();
    QCOMPARE(state->stopping.load(), 1);
    hold.release();
    QTRY_VERIFY(state->startDone.load());
    QVERIFY(!state->startFailed.load());
    QCOMPARE(state->handle.load(), nullptr);

    // Started and stopped at once: the stop job runs after the start job and ends the session it opened.
    frame->setChannel(m_recorder.channels.at(0));
    video->setChannel(m_recorder.channels.at(0));
    video->startPreview();
    const QSharedPointer<PreviewPlayState> second = video->playState();
    video->stopPreview();
    QTRY_VERIFY(second->startDone.load());
    QTRY_COMPARE(second->handle.load(), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!previewRuns(m_recorder.device.get()), kWait);
}

// A device whose adapter is not logged in gives no session: the window says so instead of staying "playing".
void tst_livevideo::noSessionIsReported()
{
    DeviceIteminfo device(true);
    device.m_id = 99;
    device.m_conn = devBase::createDevice(0);
    device.setParamWrap(m_recorder.device->paramWrap());
    host().devices.insert(99, &device);
    zqchanneldata channel;
    channel.m_deviceId = 99;
    channel.m_channelNo = 0;
    device.m_channels << &channel;
    PreviewVideoFrame frame;
    frame.resize(200, 150);
    frame.setChannel(&channel);
    frame.video()->setChannel(&channel);
    QSignalSpy opened(frame.video(), &PreviewVideo::previewOpened);
    frame.video()->startPreview();
    QTRY_COMPARE(opened.count(), 1);
    QCOMPARE(opened.first().first().toBool(), false);
    QVERIFY(!frame.video()->isPlaying());
    QCOMPARE(frame.video()->stopReason(), int(PreviewVideo::StopNoSession));
    QCOMPARE(frame.video()->statusText(), getLangText(9501));
    device.m_channels.clear();
    device.setParamWrap(nullptr);
    host().devices.remove(99);
}

// The registry knows a window by address and serial: a window that is gone, or a serial of another window at the
// same address, does not pass.
void tst_livevideo::registry()
{
    auto *first = new PreviewVideo;
    const quint64 serial = first->liveSerial();
    QVERIFY(PreviewVideoBase::isAlive(first));
    QVERIFY(PreviewVideoBase::isAlive(first, serial));
    QVERIFY(!PreviewVideoBase::isAlive(first, serial + 1));
    QVERIFY(getAllPreviewVideos().contains(first));
    auto *second = new PreviewVideo;
    QVERIFY(second->liveSerial() != serial && second->liveSerial() != 0);
    delete first;
    QVERIFY(!PreviewVideoBase::isAlive(first, serial));
    QVERIFY(!getAllPreviewVideos().contains(first));
    QVERIFY(PreviewVideoBase::isAlive(second, second->liveSerial()));
    delete second;
    QVERIFY(!PreviewVideoBase::isAlive(nullptr, 0));
}

// Zoom by dragging over the left quarter shows two of the eight bars; a click restores the whole picture. A switch
// to the sub stream shows its smaller picture, and the CPU threshold keeps the sub stream.
void tst_livevideo::zoomAndStreamSwitch()
{
    auto frame = play(m_recorder.channels.at(0), 0);
    QVERIFY(frame);
    PreviewVideo *video = frame->video();
    VideoScreen *surface = video->renderSurface();
    QVERIFY(waitBars(surface, 6, 20));

    video->switchZoom();
    QVERIFY(video->isZooming());
    const int w = surface->width(), h = surface->height();
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(1, 1));
    QMouseEvent move(QEvent::MouseMove, QPoint(w / 4, h - 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &move);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(w / 4, h - 1));
    QCOMPARE(video->lastZoomRect(), QRect(QPoint(1, 1), QSize(w / 4 - 1, h - 2)));
    QVERIFY(waitBars(surface, 0, 2));

    QTest::qWait(350);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(video->lastZoomRect().isEmpty());
    QVERIFY(waitBars(surface, 6, 20));
    video->switchZoom();
    QVERIFY(!video->isZooming());

    QVERIFY(video->switchStreamType(PreviewVideo::StreamSub));
    QCOMPARE(video->streamType(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(pictureSize(video), QSize(160, 120), kWait);
    QVERIFY(waitBars(surface, 6, 20));

    getUserConfig()->setValue(zqClientConfig::instance()->cpuThreshold.key, 80);
    PreviewVideo::setCpuUsage(85);
    QVERIFY(!video->switchStreamType(PreviewVideo::StreamMain));
    QCOMPARE(video->streamType(), 1);
    getUserConfig()->setValue(zqClientConfig::instance()->cpuThreshold.key, 0);
    QVERIFY(video->switchStreamType(PreviewVideo::StreamMain));
    QTRY_COMPARE_WITH_TIMEOUT(pictureSize(video), QSize(320, 240), kWait);
    PreviewVideo::setCpuUsage(0);
    frame->stopVideo(true);
}

void tst_livevideo::proportionMaths_data()
{
    QTest::addColumn<QRect>("lastZoom");
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QRect>("zoom");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<QRectF>("fractions");
    // Surface 400 x 300 in every row.
    QTest::newRow("first zoom") << QRect() << QRect(100, 75, 200, 150) << QRect(100, 75, 200, 150) << true
                                << QRectF(QPointF(0.25, 0.25), QPointF(299.0 / 400, 224.0 / 300));
    QTest::newRow("zoom in zoom") << QRect(100, 75, 200, 150) << QRect(0, 0, 200, 150) << QRect(100, 75, 100, 75)
                                  << true << QRectF(QPointF(0.25, 0.25), QPointF(199.0 / 400, 149.0 / 300));
    QTest::newRow("beyond the right edge") << QRect() << QRect(400, 10, 50, 1) << QRect(400, 10, 50, 1) << false
                                           << QRectF(QPointF(1, 10.0 / 300), QPointF(1, 10.0 / 300));
    QTest::newRow("clamped") << QRect() << QRect(300, 200, 200, 200) << QRect(300, 200, 200, 200) << true
                             << QRectF(QPointF(0.75, 200.0 / 300), QPointF(1, 1));
}

// The zoom rectangle composed into the whole picture, and the fractions the player gets.
void tst_livevideo::proportionMaths()
{
    QFETCH(QRect, lastZoom);
    QFETCH(QRect, selection);
    QFETCH(QRect, zoom);
    QFETCH(bool, inside);
    QFETCH(QRectF, fractions);
    const QRect composed = lastZoom.isEmpty() ? selection : PreviewVideo::composeZoom(lastZoom, selection, 400, 300);
    QCOMPARE(composed, zoom);
    float f[4];
    QCOMPARE(PreviewVideo::zoomFractions(composed, 400, 300, f), inside);
    QVERIFY(qFuzzyCompare(f[0] + 1, float(fractions.left()) + 1));
    QVERIFY(qFuzzyCompare(f[1] + 1, float(fractions.top()) + 1));
    QVERIFY(qFuzzyCompare(f[2] + 1, float(fractions.right()) + 1));
    QVERIFY(qFuzzyCompare(f[3] + 1, float(fractions.bottom()) + 1));
    QCOMPARE(PreviewVideo::proportionName(1), QStringLiteral("picture proportion"));
    QCOMPARE(PreviewVideo::proportionName(7), QString());
}

// The region focus example, the drag directions, and the 4-pixel threshold of the rubber band.
void tst_livevideo::regionFocusAndDrag()
{
    const QJsonObject info = PreviewVideo::regionFocusInfo(QRect(10, 20, 100, 80), 352, 288);
    QCOMPARE(info, (QJsonObject{{"x1", 20}, {"x2", 218}, {"y1", 40}, {"y2", 198}, {"image_w", 198}, {"image_h", 158}}));
    int direction = -1;
    QCOMPARE(PreviewVideo::dragRect(QPoint(10, 10), QPoint(30, 40), &direction), QRect(10, 10, 20, 30));
    QCOMPARE(direction, 0);
    QCOMPARE(PreviewVideo::dragRect(QPoint(30, 40), QPoint(10, 10), &direction), QRect(10, 10, 20, 30));
    QCOMPARE(direction, 2);
    QCOMPARE(PreviewVideo::dragRect(QPoint(30, 10), QPoint(10, 40), &direction), QRect(10, 10, 20, 30));
    QCOMPARE(direction, 3);
    QCOMPARE(PreviewVideo::dragRect(QPoint(10, 40), QPoint(30, 10), &direction), QRect(10, 10, 20, 30));
    QCOMPARE(direction, 1);

    // A 3 x 50 pixel move draws no band; 3D positioning reports a dragged rectangle with its direction.
    PreviewVideo video;
    video.resize(352, 288);
    video.renderSurface()->show();
    video.show();
    video.set3DPositionMode(true);
    QSignalSpy ptz(&video, &PreviewVideo::ptzBoundRect);
    VideoScreen *surface = video.renderSurface();
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(100, 100));
    QMouseEvent small(QEvent::MouseMove, QPoint(103, 150), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &small);
    QMouseEvent big(QEvent::MouseMove, QPoint(60, 150), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &big);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(60, 150));
    QCOMPARE(ptz.count(), 1);
    QCOMPARE(ptz.first().at(0).toRect(), QRect(60, 100, 40, 50));
    QCOMPARE(ptz.first().at(3).toInt(), 3);
}

void tst_livevideo::screenshots_data()
{
    QTest::addColumn<int>("skin");
    QTest::newRow("light") << 0;
    QTest::newRow("dark") << 1;
}

// Each theme in a process of its own, since a process reads its theme once.
void tst_livevideo::screenshots()
{
    QFETCH(int, skin);
    if (zqArtifactDir().isEmpty())
        QSKIP("ZQ_ARTIFACT_DIR names the folder of the pictures");
    const zqChildResult r = zqRunThemeChild(skin, zqArtifactDir(), 120000);
    QVERIFY2(r.finished && r.exitCode == 0, r.output.constData());
    const QImage shot(QStringLiteral("%1/livevideo_%2.png").arg(zqArtifactDir(), zqThemeTitle(skin)));
    QVERIFY(!shot.isNull());
    QVERIFY(zqDistinctColours(shot) > 8);
}

void tst_livevideo::livePageScreenshots_data() { screenshots_data(); }

// The whole page as the X server shows it, each theme in a process of its own.
void tst_livevideo::livePageScreenshots()
{
    QFETCH(int, skin);
    if (zqArtifactDir().isEmpty())
        QSKIP("ZQ_ARTIFACT_DIR names the folder of the pictures");
    QTemporaryDir home;
    QProcessEnvironment env = zqHomeEnvironment(home.path());
    const QByteArray platform = qEnvironmentVariableIsSet("ZQ_CHILD_QPA_PLATFORM") ? qgetenv("ZQ_CHILD_QPA_PLATFORM")
                                                                                   : qgetenv("QT_QPA_PLATFORM");
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLocal8Bit(platform));
    const zqChildResult r = zqRunChild(QCoreApplication::applicationFilePath(),
                                       {QStringLiteral("--child"), QString::number(skin), zqArtifactDir(),
                                        QStringLiteral("livepage")},
                                       env, 60000);
    // The child's reason among its log, else the end of its output.
    QByteArray why = r.output.right(1500);
    for (const QByteArray &line : r.output.split('\n'))
        if (line.startsWith("live page picture:"))
            why = line;
    QVERIFY2(r.finished && r.exitCode == 0, why.constData());
    const QImage shot(QStringLiteral("%1/livepage-16-ptz-%2.png").arg(zqArtifactDir(), zqThemeTitle(skin)));
    QVERIFY(!shot.isNull());
    QCOMPARE(shot.size(), kLivePageSize);
    QVERIFY(zqDistinctColours(shot) > 200);
}

namespace {

// Why the page child failed, on its output for the parent's message.
int childFailure(int code, const char *why)
{
    std::fprintf(stderr, "live page picture: %s\n", why);
    return code;
}

// Sixteen windows on the X server, each showing more than a flat fill.
bool windowsDrawn(zqvideoscreen *wall, const QImage &screen)
{
    int drawn = 0;
    for (PreviewVideoFrame *frame : wall->videoFrames()) {
        if (!frame->isVisible() || !frame->channel())
            continue;
        const QRect r(frame->mapToGlobal(QPoint(0, 0)), frame->size());
        if (zqDistinctColours(screen.copy(r)) > 4)
            ++drawn;
    }
    return drawn == 16;
}

// The page with the virtual recorder's sixteen channels open, the selected window's PTZ dialog opened from the
// bar over it, saved as the screen shows it.
int shootLivePage(DeviceIteminfo *device, const zqThemeChild &child)
{
    zqvideoscreen::setCurrentDeviceSource([device] { return device; });
    zqpreview page;
    page.setScale(1.0);
    page.move(0, 0);
    page.resize(kLivePageSize);
    page.show();
    if (!QTest::qWaitForWindowExposed(&page))
        return childFailure(11, "the page was not shown");
    zqvideoscreen *wall = page.videoScreen();
    // The tool bar's open-all acts on the start-up device through this call.
    wall->openDevAllPreview(false, true);
    const auto allPlaying = [wall] {
        int playing = 0;
        for (PreviewVideoFrame *frame : wall->videoFrames())
            if (frame->isVisible() && frame->channel() && frame->video()->isPictureRendered()
                && frame->video()->framesShown() > 3)
                ++playing;
        return playing;
    };
    const bool played = QTest::qWaitFor([&] { return allPlaying() == 16; }, kWait);
    const int layoutWindows = wall->chosenLayout() ? wall->chosenLayout()->getVideoCount() : 0;
    if (layoutWindows != 16 || wall->windowsPerPage() != 16)
        return childFailure(12, "the wall did not take a layout of sixteen windows");
    if (!played)
        return childFailure(13, "not every window showed a picture");
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!windowsDrawn(wall, screen->grabWindow(0).toImage()))
        return childFailure(14, "a window stayed flat on the screen");

    PreviewVideoFrame *selected = wall->selectedVideo();
    if (!selected || !selected->channel())
        return childFailure(15, "no window was selected");
    // The virtual recorder reports no channel abilities; the selected channel stands for a dome camera.
    zqdevparamwrap *abilities = device->paramWrap();
    auto *info = abilities ? abilities->chnInfo(int(selected->channel()->m_channelNo)) : nullptr;
    if (!info)
        return childFailure(22, "the selected channel has no abilities");
    info->abilityWord |= 1u << 10;
    VideoControlBarManager *manager = wall->controlBarManager();
    QCursor::setPos(selected->mapToGlobal(selected->rect().center()));
    QCoreApplication::processEvents();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(selected, &enter);
    zqclientsvgpushbtn *ptz = manager->button(VideoControlBarManager::Ptz);
    if (!QTest::qWaitFor([&] { return manager->isControlBarVisible() && ptz->isVisible(); }, 5000))
        return childFailure(16, "the bar showed no PTZ button over the selected window");
    for (zqclientsvgpushbtn *button : manager->controlBar()->findChildren<zqclientsvgpushbtn *>())
        if (button->isVisible() && zqDistinctColours(button->grab().toImage()) <= 3)
            return childFailure(23, qPrintable(QStringLiteral("the bar's %1 button drew no picture").arg(button->toolTip())));
    QTest::mouseClick(ptz, Qt::LeftButton);
    zqdialogbase *dialog = manager->ptzDialog();
    if (!dialog->isVisible() || !QTest::qWaitForWindowExposed(dialog))
        return childFailure(17, "the PTZ dialog did not open");
    if (manager->ptzPage() != VideoControlBarManager::ClassicPage || !manager->ptzStack()->isEnabled())
        return childFailure(18, "the PTZ dialog shows the wrong page or a disabled one");
    // A few more pictures and the dialog's first paint.
    QTest::qWait(300);
    // Xvfb runs no compositor, so the dialog's translucent shadow shows black there: the screen is taken without
    // the dialog, and the dialog laid over it as a compositing desktop shows it.
    const QPixmap dialogPicture = dialog->grab();
    const QPoint dialogAt = dialog->frameGeometry().topLeft() - page.frameGeometry().topLeft();
    dialog->hide();
    QTest::qWait(200);
    QImage shot = screen->grabWindow(0).toImage().copy(page.frameGeometry());
    {
        QPainter painter(&shot);
        painter.drawPixmap(dialogAt, dialogPicture);
    }
    if (zqDistinctColours(shot) <= 200)
        return childFailure(19, "the picture is nearly uniform");
    const QString file = QStringLiteral("%1/livepage-16-ptz-%2.png").arg(child.folder, child.theme());
    if (!shot.save(file))
        return childFailure(20, "the picture was not saved");
    wall->stopAllPreview();
    zqvideoscreen::setCurrentDeviceSource(nullptr);
    return 0;
}

// Runs as "--child <skin> <folder> livepage".
int livePageChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    setConfigNames(QStringLiteral("plarixtest"), QString::fromLatin1(ZQ_PROGRAM_DIR), QStringLiteral("Vendrik"));
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    const zqThemeChild child = zqStartThemeChild(argv);
    g_useLocalDb = false;
    g_loginMode = kLocalLoginMode;
    auto admin = std::make_shared<zquser>();
    admin->id = 1;
    admin->type = 0;
    admin->rightId = 1;
    admin->name = QStringLiteral("admin");
    zqCurrentUser::set(admin);
    zqdevsim sim;
    std::string error;
    zqdevsimdeviceconfig recorder = zqTestDevice("recorder", 16);
    // Small and slow streams: sixteen decoders share the test machine.
    recorder.subWidth = 320;
    recorder.subHeight = 180;
    recorder.fps = 10;
    if (!sim.start(&error) || sim.addDevice(recorder, &error) != 0)
        return childFailure(3, error.c_str());
    zqLiveRuntime runtime;
    runtime.start(32);
    zqtreenodehost::install(&host());
    int status = 0;
    {
        auto device = std::make_unique<DeviceIteminfo>(true);
        QList<zqchanneldata *> channels;
        zqPrepareMediaLogin(*device, 1, QStringLiteral("Recorder"), sim.device(0)->mediaPort());
        if (!zqLoginAndCollect(*device, channels, 16, kWait)) {
            status = childFailure(4, "the recorder did not log in with sixteen channels");
        } else {
            // What the device tree does with the channel states of a device that came online.
            for (zqchanneldata *channel : qAsConst(channels))
                channel->updatePreviewStates(zqchanneldata::WentOnline);
            status = shootLivePage(device.get(), child);
        }
        zqEndMediaLogin(device, channels);
    }
    if (!runtime.stop() && status == 0)
        status = childFailure(21, "the device work thread did not end");
    sim.stop();
    zqCurrentUser::clear();
    return status;
}

} // namespace

// A grid of two windows: one playing a channel of a virtual device, one paused with its reason.
int zqChildMain(int argc, char **argv)
{
    if (argc > 4 && qstrcmp(argv[4], "livepage") == 0)
        return livePageChild(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (argc < 4)
        return 2;
    setConfigNames(QStringLiteral("plarixtest"), QString::fromLatin1(ZQ_PROGRAM_DIR), QStringLiteral("Vendrik"));
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    const zqThemeChild child = zqStartThemeChild(argv);
    g_useLocalDb = false;
    g_loginMode = kLocalLoginMode;
    zqdevsim sim;
    std::string error;
    zqdevsimdeviceconfig recorder = zqTestDevice("recorder", 2);
    recorder.mainWidth = 320;
    recorder.mainHeight = 240;
    if (!sim.start(&error) || sim.addDevice(recorder, &error) != 0)
        return 3;
    ZQNetInit();
    ZQPlayInitPlayLib(16, 0, 0);
    int status = 0;
    {
        zqdevthread thread;
        PreviewVideo::setWorkThread(&thread);
        zqdevsession::instance()->setWorkThread(&thread);
        QList<zqchanneldata *> channels;
        zqtreenodehost::install(&host());
        DeviceIteminfo device(true);
        device.m_id = 1;
        host().devices.insert(1, &device);
        device.m_address = QStringLiteral("127.0.0.1");
        device.m_loginPortType = DeviceIteminfo::ProtocolMedia;
        device.m_mediaPort = quint16(sim.device(0)->mediaPort());
        device.m_user = QStringLiteral("admin");
        device.m_password = QStringLiteral("admin123");
        QObject::connect(&device, &DeviceIteminfo::newChannelsReady,
                         [&channels](DeviceIteminfo *, const QList<zqchanneldata *> &c) { channels << c; });
        device.login();
        if (!QTest::qWaitFor([&] { return device.isOnline() && channels.size() == 2; }, kWait))
            return 4;
        QWidget grid;
        auto *row = new QHBoxLayout(&grid);
        row->setContentsMargins(2, 2, 2, 2);
        row->setSpacing(2);
        auto *playing = new PreviewVideoFrame;
        auto *paused = new PreviewVideoFrame;
        row->addWidget(playing);
        row->addWidget(paused);
        grid.resize(660, 250);
        grid.show();
        if (!QTest::qWaitForWindowExposed(&grid))
            return 5;
        playing->setChannel(channels.at(0));
        playing->video()->setChannel(channels.at(0));
        playing->video()->startPreview();
        paused->setChannel(channels.at(1));
        paused->video()->setChannel(channels.at(1));
        paused->video()->startPreview();
        if (!QTest::qWaitFor([&] { return playing->video()->framesShown() > 10 && paused->video()->isPictureRendered(); },
                             kWait))
            return 6;
        postStatus(paused->video(), QStringLiteral("not enough bandwidth"));
        QTest::qWait(200);
        const QString file = QStringLiteral("%1/livevideo_%2.png").arg(child.folder, child.theme());
        if (!grid.grab().save(file))
            status = 7;
        playing->stopVideo(true);
        paused->stopVideo(true);
        device.logout(false, false, true, true);
        device.m_channels.clear();
        qDeleteAll(channels);
        zqtreenodehost::uninstall(&host());
        PreviewVideo::setWorkThread(nullptr);
        zqdevsession::instance()->setWorkThread(nullptr);
        thread.stopWork();
        QTest::qWaitFor([&thread] { return !thread.isThreadRunning(); }, 10000);
    }
    ZQPlayDeinitPlayLib();
    ZQNetRelease();
    sim.stop();
    return status;
}

ZQ_TEST_MAIN_WITH_CHILD(tst_livevideo)
#include "tst_livevideo.moc"
