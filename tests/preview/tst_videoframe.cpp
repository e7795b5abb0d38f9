// The window frame of the video wall and the registry of live windows: registry edge cases, the frame's view
// types and selection border, one channel per wall, window drags resolved against live windows, and the instant
// playback of the last minutes against a virtual recorder, then back to live.

#include "zqadaptertestkit.h"
#include "zqliveusers.h"
#include "zqlanguagetable.h"
#include "zqlivetestkit.h"
#include "zqtesthome.h"
#include "zqtestprocess.h"
#include "zqwrappertestkit.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "colormanager.h"
#include "deviceiteminfo.h"
#include "previewvideo.h"
#include "previewvideoframe.h"
#include "previewvideoregistry.h"
#include "simpplayback.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqclienticonpushbtn.h"
#include "zqclientmsgpopup.h"
#include "zqcurrentuser.h"
#include "databasewrap.h"
#include "zqdatabase.h"
#include "zqdevparamwrap.h"
#include "zqdevsession.h"
#include "zqdevthread.h"
#include "zqloginmode.h"
#include "zqplay.h"
#include "zqgroupdata.h"
#include "zqtreedrag.h"
#include "zqtreemodel.h"
#include "zqtreenodehost.h"
#include "zquser.h"
#include "zqvideoscreen.h"
#include "zqvideoscreenlayout.h"

#include <QDrag>
#include <QMimeData>
#include <QSignalSpy>

#include <cstring>
#include <memory>

namespace {

constexpr int kWait = 30000;

zqLiveDeviceHost &host() { return zqLiveHost(); }

QImage grab(QWidget *w) { return zqGrabRgb(w); }

void setAdministrator() { zqSetLiveUser(0, 1); }

QString lastMessage() { return zqclientmsgpopup::getInstance()->message(); }

// Operation log rows the frames asked for: "+" open, "-" close.
QString &logRows()
{
    static QString rows;
    return rows;
}

void logRow(zqchanneldata *, bool open) { logRows() += QLatin1Char(open ? '+' : '-'); }

void clearMessage() { zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-")); }

QByteArray serialBytes(quint64 serial)
{
    QByteArray bytes(int(sizeof serial), Qt::Uninitialized);
    std::memcpy(bytes.data(), &serial, sizeof serial);
    return bytes;
}

// The device tree over the logged-in devices of the test.
class LiveTree : public zqtreemodel
{
public:
    DeviceIteminfo *deviceById(quint64 id) const override { return host().deviceById(id); }
};

} // namespace

class tst_videoframe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void registry_data();
    void registry();
    void windowsRegisterThemselves();
    void viewTypesAndLengths_data();
    void viewTypesAndLengths();
    void selectionBorder_data();
    void selectionBorder();
    void dragResolution_data();
    void dragResolution();
    void dropsOfForeignOrStaleBytes();
    void dragStart_data();
    void dragStart();
    void oneChannelPerWall();
    void offlineChannelIsPlaced();
    void instantPlaybackAndBackToLive();
    void instantPlaybackElsewhereReleasesFirst();
    void instantPlaybackNeedsRight();
    void droppedDeviceStreams();

private:
    std::unique_ptr<PreviewVideoFrame> frameIn(QWidget *wall);
    bool waitPicture(PreviewVideoFrame *frame) const;

    zqdevsim m_sim;
    zqLiveRuntime m_runtime;
    std::unique_ptr<DeviceIteminfo> m_device;
    QList<zqchanneldata *> m_channels;
    // Nodes without a logged-in device, for the registry table: device 501, device -1, no device.
    DeviceIteminfo m_plain{true};
    DeviceIteminfo m_unsaved{true};
    zqchanneldata m_nodeA, m_nodeB, m_nodeUnsaved, m_nodeLoose;
};

void tst_videoframe::initTestCase()
{
    g_useLocalDb = false;
    g_loginMode = kLocalLoginMode;
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    zqtreenodehost::install(&host());
    m_plain.m_id = 501;
    m_unsaved.m_id = -1;
    host().devices.insert(501, &m_plain);
    host().devices.insert(quint64(-1), &m_unsaved);
    m_nodeA.m_deviceId = 501;
    m_nodeA.m_channelNo = 2;
    m_nodeB.m_deviceId = 501;
    m_nodeB.m_channelNo = 3;
    m_nodeUnsaved.m_deviceId = quint64(-1);
    m_nodeUnsaved.m_channelNo = 2;
    m_nodeLoose.m_deviceId = 777;

    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    zqdevsimdeviceconfig recorder = zqTestDevice("recorder", 2);
    recorder.mainWidth = 160;
    recorder.mainHeight = 120;
    recorder.subWidth = 160;
    recorder.subHeight = 120;
    QCOMPARE(m_sim.addDevice(recorder, &error), 0);
    m_runtime.start(16);

    m_device.reset(new DeviceIteminfo(true));
    DeviceIteminfo &d = *m_device;
    zqPrepareMediaLogin(d, 100, QStringLiteral("recorder"), m_sim.device(0)->mediaPort());
    QVERIFY(zqLoginAndCollect(d, m_channels, 2, kWait));
    // The device's account may play back every channel.
    d.m_permission.enabled[DeviceIteminfo::PermissionPlayback] = true;
    d.m_permission.mask[DeviceIteminfo::PermissionPlayback] = ~0u;
}

void tst_videoframe::cleanupTestCase()
{
    delete instantPlayback();
    zqEndMediaLogin(m_device, m_channels);
    QVERIFY(m_runtime.stop());
    m_sim.stop();
    zqCurrentUser::clear();
    DataBaseWrap::closeDataBase(QStringLiteral("base"));
}

void tst_videoframe::init()
{
    setAdministrator();
    clearMessage();
    for (zqchanneldata *c : qAsConst(m_channels))
        c->setPreviewState(1, false, 0);
}

std::unique_ptr<PreviewVideoFrame> tst_videoframe::frameIn(QWidget *wall)
{
    auto frame = std::make_unique<PreviewVideoFrame>(wall, 0);
    frame->resize(162, 122);
    if (!wall)
        frame->show();
    return frame;
}

bool tst_videoframe::waitPicture(PreviewVideoFrame *frame) const
{
    return QTest::qWaitFor([frame] { return frame->video()->isPictureRendered(); }, kWait);
}

// Each row: steps on the registry ("+A1" adds node A with window 1, "-A1" removes it), then what the lookups give.
void tst_videoframe::registry_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("byChannelA");
    QTest::addColumn<QString>("byDeviceA");
    QTest::addColumn<QString>("byChannelUnsaved");
    QTest::addColumn<QString>("byDeviceUnsaved");
    QTest::addColumn<int>("all");
    QTest::newRow("twice keeps one entry") << QStringList{"+A1", "+A1"} << "1" << "1" << "" << "" << 1;
    QTest::newRow("device id -1 only by channel") << QStringList{"+U1"} << "" << "" << "1" << "" << 1;
    QTest::newRow("two windows, one removed") << QStringList{"+A1", "+A2", "-A1"} << "2" << "2" << "" << "" << 1;
    QTest::newRow("two windows, newest first") << QStringList{"+A1", "+A2"} << "21" << "21" << "" << "" << 2;
    QTest::newRow("never registered") << QStringList{"+A1", "-A2", "-B1", "-U1"} << "1" << "1" << "" << "" << 1;
    QTest::newRow("other channel of the device") << QStringList{"+B1"} << "" << "" << "" << "" << 1;
    QTest::newRow("no device") << QStringList{"+L1"} << "" << "" << "" << "" << 1;
    QTest::newRow("one window under two channels") << QStringList{"+A1", "+B1"} << "1" << "1" << "" << "" << 2;
    QTest::newRow("window removed everywhere") << QStringList{"+A1", "+B1", "+U2", "*1"} << "" << "" << "2" << "" << 1;
}

void tst_videoframe::registry()
{
    QFETCH(QStringList, steps);
    // Plain addresses: the registry never reads a window.
    auto *w1 = reinterpret_cast<PreviewVideo *>(quintptr(0x1000));
    auto *w2 = reinterpret_cast<PreviewVideo *>(quintptr(0x2000));
    const QHash<QChar, zqchanneldata *> nodes{
        {'A', &m_nodeA}, {'B', &m_nodeB}, {'U', &m_nodeUnsaved}, {'L', &m_nodeLoose}};
    auto window = [&](QChar c) { return c == '1' ? w1 : w2; };
    auto names = [&](const QList<PreviewVideo *> &list) {
        QString out;
        for (PreviewVideo *w : list)
            out += w == w1 ? "1" : w == w2 ? "2" : "?";
        return out;
    };
    const int before = getRegisteredPreviewVideos().size();
    for (const QString &step : steps) {
        if (step[0] == '+')
            addChannelPreviewVideo(nodes.value(step[1]), window(step[2]));
        else if (step[0] == '-')
            removeChannelPreviewVideo(nodes.value(step[1]), window(step[2]));
        else
            removePreviewVideoEverywhere(window(step[1]));
    }
    QTEST(names(getChannelPreviewVideos(&m_nodeA)), "byChannelA");
    QTEST(names(getPreviewVideosByDevChannel({501, 2})), "byDeviceA");
    QTEST(names(getChannelPreviewVideos(&m_nodeUnsaved)), "byChannelUnsaved");
    QTEST(names(getPreviewVideosByDevChannel({-1, 2})), "byDeviceUnsaved");
    QTEST(getRegisteredPreviewVideos().size() - before, "all");
    QVERIFY(getPreviewVideosByDevChannel({501, 9}).isEmpty());
    removePreviewVideoEverywhere(w1);
    removePreviewVideoEverywhere(w2);
    QCOMPARE(getRegisteredPreviewVideos().size(), before);
}

// A window is listed while it holds a channel: binding lists it, a pause keeps it, a full stop, a rebinding, the
// window's end or the node's end take it out.
void tst_videoframe::windowsRegisterThemselves()
{
    auto *node = new zqchanneldata;
    node->m_deviceId = 501;
    node->m_channelNo = 5;
    auto *video = new PreviewVideo;
    video->setChannel(node);
    QCOMPARE(getChannelPreviewVideos(node), QList<PreviewVideo *>{video});
    QCOMPARE(getPreviewVideosByDevChannel({501, 5}), QList<PreviewVideo *>{video});
    video->stopPreviewKeepStream(false);
    QCOMPARE(getChannelPreviewVideos(node).size(), 1);
    video->stopPreview();
    QVERIFY(getChannelPreviewVideos(node).isEmpty());
    QVERIFY(getPreviewVideosByDevChannel({501, 5}).isEmpty());

    video->setChannel(node);
    video->setChannel(&m_nodeB);
    QVERIFY(getChannelPreviewVideos(node).isEmpty());
    QCOMPARE(getChannelPreviewVideos(&m_nodeB), QList<PreviewVideo *>{video});
    delete video;
    QVERIFY(getChannelPreviewVideos(&m_nodeB).isEmpty());
    QVERIFY(getPreviewVideosByDevChannel({501, 3}).isEmpty());

    video = new PreviewVideo;
    video->setChannel(node);
    delete node;
    QVERIFY(getPreviewVideosByDevChannel({501, 5}).isEmpty());
    QVERIFY(!getRegisteredPreviewVideos().contains(video));
    delete video;
}

void tst_videoframe::viewTypesAndLengths_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("viewType");
    QTest::addColumn<int>("minutes");
    QTest::newRow("0") << 0 << 0 << 10;
    QTest::newRow("1") << 1 << 2 << 5;
    QTest::newRow("2") << 2 << 1 << 3;
    QTest::newRow("3") << 3 << 3 << 1;
    QTest::newRow("4") << 4 << 4 << 10;
    QTest::newRow("7") << 7 << 0 << 10;
    QTest::newRow("-1") << -1 << 0 << 10;
}

// The wall kind chooses the view type; the setting's index chooses the playback length.
void tst_videoframe::viewTypesAndLengths()
{
    QFETCH(int, value);
    PreviewVideoFrame frame(nullptr, value);
    QTEST(frame.viewType(), "viewType");
    QTEST(PreviewVideoFrame::instantPlaybackMinutes(value), "minutes");
}

void tst_videoframe::selectionBorder_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("border");
    QTest::newRow("scale 1 selected") << 1.0 << true << 1;
    QTest::newRow("scale 1 normal") << 1.0 << false << 1;
    QTest::newRow("scale 2 selected") << 2.0 << true << 2;
}

// The border is drawn in the theme colour when selected, the normal border colour otherwise, scale pixels wide.
void tst_videoframe::selectionBorder()
{
    QFETCH(double, scale);
    QFETCH(bool, selected);
    QFETCH(int, border);
    zqvideoscreen wall;
    wall.resize(400, 300);
    wall.show();
    PreviewVideoFrame frame(&wall, 0);
    frame.resize(100, 80);
    frame.setScale(scale);
    frame.show();
    frame.video()->hide();
    wall.setSelectedVideo(selected ? &frame : nullptr);
    QCOMPARE(wall.selectedVideo(), selected ? &frame : nullptr);
    const QColor colour = ColorManager::getColor(selected ? ColorManager::CN_THEME : ColorManager::CN_VIEWSCREEN_BORDER_NORMAL);
    const QColor inside = ColorManager::getColor(ColorManager::CN_VIEWSCREEN_BACKGROUND);
    const QImage image = grab(&frame);
    QCOMPARE(image.pixelColor(border - 1, 40).rgb(), colour.rgb());
    QCOMPARE(image.pixelColor(border, 40).rgb(), inside.rgb());
    QCOMPARE(frame.video()->geometry(), QRect(1, 1, 98, 78));
}

void tst_videoframe::dragResolution_data()
{
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("resolved");
    QTest::newRow("own window") << "first" << "first" << true;
    QTest::newRow("no source: another process") << "first" << "none" << false;
    QTest::newRow("bytes of another window") << "second" << "first" << false;
    QTest::newRow("stale window") << "gone" << "first" << false;
    QTest::newRow("short") << "short" << "first" << false;
    QTest::newRow("raw pointer") << "pointer" << "first" << false;
    QTest::newRow("source not a window") << "first" << "other" << false;
}

// A window drag names a live window of this process by its serial, never by an address taken from the bytes.
void tst_videoframe::dragResolution()
{
    QFETCH(QString, bytes);
    QFETCH(QString, source);
    QFETCH(bool, resolved);
    PreviewVideoFrame first, second;
    quint64 gone = 0;
    {
        PreviewVideoFrame old;
        gone = old.video()->liveSerial();
    }
    QObject other;
    std::unique_ptr<QMimeData> data(first.dragData());
    if (bytes == "second")
        data.reset(second.dragData());
    else if (bytes == "gone")
        data->setData(PreviewVideoFrame::kDragFormat, serialBytes(gone));
    else if (bytes == "short")
        data->setData(PreviewVideoFrame::kDragFormat, QByteArray(4, '\1'));
    else if (bytes == "pointer")
        data->setData(PreviewVideoFrame::kDragFormat, serialBytes(quint64(quintptr(first.video()))));
    QObject *src = source == "first" ? &first : source == "other" ? &other : nullptr;
    PreviewVideoFrame *found = PreviewVideoFrame::resolveDrag(data.get(), src);
    QCOMPARE(found, resolved ? &first : nullptr);
}

// A drop whose bytes name no live window of this process is ignored: no exchange is asked for.
void tst_videoframe::dropsOfForeignOrStaleBytes()
{
    zqvideoscreen wall;
    PreviewVideoFrame source(&wall, 0), target(&wall, 0);
    QSignalSpy switches(&target, &PreviewVideoFrame::switchVideoFrame);
    quint64 gone = 0;
    {
        PreviewVideoFrame old(&wall, 0);
        gone = old.video()->liveSerial();
    }
    for (const QByteArray &bytes : {serialBytes(source.video()->liveSerial()), serialBytes(gone), QByteArray("xx")}) {
        QMimeData data;
        data.setData(PreviewVideoFrame::kDragFormat, bytes);
        // A synthetic drop has no drag of this process behind it, as a drop from another program.
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &enter);
        QVERIFY(!enter.isAccepted());
        QVERIFY(!target.isDragHover());
        QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &drop);
        QVERIFY(!drop.isAccepted());
    }
    QCOMPARE(switches.count(), 0);
}

void tst_videoframe::dragStart_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("distance");
    QTest::addColumn<bool>("starts");
    const int far = QApplication::startDragDistance() + 2;
    QTest::newRow("armed, far enough") << "" << far << true;
    QTest::newRow("short move") << "" << QApplication::startDragDistance() - 1 << false;
    QTest::newRow("not armed") << "unarmed" << far << false;
    QTest::newRow("no channel") << "empty" << far << false;
    QTest::newRow("3D positioning") << "3d" << far << false;
    QTest::newRow("tour running") << "tour" << far << false;
}

// A window drag starts only from an armed press on a window with a channel, past the start distance, outside the
// picture modes and outside a tour; it carries the window's own serial.
void tst_videoframe::dragStart()
{
    QFETCH(QString, condition);
    QFETCH(int, distance);
    QFETCH(bool, starts);
    zqvideoscreen wall;
    PreviewVideoFrame frame(&wall, 0);
    frame.resize(120, 90);
    if (condition != "empty")
        frame.setChannel(&m_nodeA);
    frame.setDragArmed(condition != "unarmed");
    frame.video()->set3DPositionMode(condition == "3d");
    wall.setTourRunning(condition == "tour");
    const QPoint press(20, 20);
    QMouseEvent down(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&frame, &down);
    QMouseEvent move(QEvent::MouseMove, press + QPoint(distance, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&frame, &move);
    const QList<QDrag *> drags = frame.findChildren<QDrag *>();
    QCOMPARE(!drags.isEmpty(), starts);
    if (starts)
        QCOMPARE(PreviewVideoFrame::resolveDrag(drags.first()->mimeData(), &frame), &frame);
    frame.video()->set3DPositionMode(false);
}

// Playing a channel in window B of a wall stops window A of that wall showing it; a window of another wall plays
// on; playing it again in its own window only refreshes the tree state.
void tst_videoframe::oneChannelPerWall()
{
    zqvideoscreen wall, otherWall;
    wall.restoreTimer()->start(60000);
    auto a = frameIn(&wall), b = frameIn(&wall), c = frameIn(&otherWall);
    zqchanneldata *ch = m_channels.first();
    PreviewVideoFrame::setPreviewLogWriter(&logRow);
    logRows().clear();
    a->playChannel(ch, true, true);
    c->playChannel(ch, true, true);
    QVERIFY(waitPicture(a.get()));
    QVERIFY(waitPicture(c.get()));
    QVERIFY(!wall.restoreTimer()->isActive());
    QCOMPARE(getChannelPreviewVideos(ch).size(), 2);
    void *handle = a->video()->openHandle();
    QSignalSpy stoppedA(a.get(), &PreviewVideoFrame::previewStoped);
    a->playChannel(ch, true, true);
    QCOMPARE(a->video()->openHandle(), handle);
    QCOMPARE(ch->getPreviewState(0), 2);
    QCOMPARE(stoppedA.count(), 0);

    b->playChannel(ch, true, true);
    QCOMPARE(stoppedA.count(), 1);
    QCOMPARE(stoppedA.first().first().value<PreviewVideoFrame *>(), a.get());
    QVERIFY(!a->video()->isPlaying() && !a->channel());
    QVERIFY(waitPicture(b.get()));
    QVERIFY(c->video()->isPlaying());
    const QList<PreviewVideo *> showing = getChannelPreviewVideos(ch);
    QCOMPARE(showing.size(), 2);
    QVERIFY(showing.contains(b->video()) && showing.contains(c->video()));
    b->playChannel(nullptr, true, true);
    QVERIFY(!b->video()->isPlaying() && !b->channel());
    QCOMPARE(getChannelPreviewVideos(ch), QList<PreviewVideo *>{c->video()});
    // Opened in a and c, closed in a, opened in b, closed in b.
    QCOMPARE(logRows(), QStringLiteral("++-+-"));
    PreviewVideoFrame::setPreviewLogWriter(nullptr);
}

// A channel offline at start is placed in the window as offline; nothing is opened.
void tst_videoframe::offlineChannelIsPlaced()
{
    zqvideoscreen wall;
    auto a = frameIn(&wall);
    zqchanneldata *ch = m_channels.last();
    const int served = m_device->getChnStateValue(int(ch->m_channelNo));
    m_device->setChnStateValue(int(ch->m_channelNo), zqdevparamwrap::ChStateOffline);
    ch->setPreviewState(0, false, 0);
    a->playChannel(ch, true, true);
    QCOMPARE(ch->getPreviewState(0), 3);
    QVERIFY(!a->video()->isPlaying());
    QCOMPARE(a->channel(), ch);
    m_device->setChnStateValue(int(ch->m_channelNo), served);
}

// The overlay plays the channel's last minutes from the device's recordings; a live start of that channel in the
// wall is refused meanwhile; back to live the window plays again.
void tst_videoframe::instantPlaybackAndBackToLive()
{
    getUserConfig()->setValue(QStringLiteral("GeneralConfig/fastplaybacktime"), 2);
    zqvideoscreen wall;
    wall.resize(400, 300);
    wall.show();
    auto a = frameIn(&wall), b = frameIn(&wall), c = frameIn(&wall);
    b->move(200, 0);
    c->move(0, 150);
    zqchanneldata *ch = m_channels.first();
    a->playChannel(ch, true, true);
    QVERIFY(waitPicture(a.get()));
    a->show();
    b->show();
    c->show();

    a->openInstantPlayback();
    simpPlayback *o = instantPlayback();
    QVERIFY(o && o->isPlaying());
    QCOMPARE(o->endMs() - o->beginMs(), qint64(3 * 60000));
    QVERIFY(!a->video()->isPlaying());
    QCOMPARE(a->channel(), ch);
    QCOMPARE(wall.instantPlaybackChannel(), ch);
    QVERIFY(isInstantPlaybackShown(a.get(), true));
    QVERIFY(!isInstantPlaybackShown(b.get(), true));
    QVERIFY(isInstantPlaybackShown(b.get(), false));
    QCOMPARE(o->geometry(), QRect(1, 1, 160, 120));
    QTRY_VERIFY_WITH_TIMEOUT(zqDistinctColours(grab(o->surface())) > 8, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(o->currentTimeMs() > 0, kWait);
    QVERIFY2(o->currentTimeMs() >= o->beginMs() - 1000 && o->currentTimeMs() <= o->endMs(),
             qPrintable(simpPlayback::deviceTimeText(o->currentTimeMs())));
    QVERIFY(!instantPlaybackSoundOn());

    // Another window of the wall takes the channel over but does not play it live while the overlay is open.
    c->playChannel(m_channels.last(), true, true);
    QVERIFY(waitPicture(c.get()));
    clearMessage();
    b->playChannel(ch, true, true);
    QCOMPARE(lastMessage(), getLangText(PreviewVideoFrame::kInstantPlaybackOpenText));
    QVERIFY(!b->video()->isPlaying());
    QVERIFY(c->video()->isPlaying());
    QCOMPARE(b->channel(), ch);
    QVERIFY(!a->channel());

    QSignalSpy selections(&wall, &zqvideoscreen::curVideoStatusChanged);
    o->liveButton()->click();
    QVERIFY(!o->isPlaying());
    QVERIFY(!isInstantPlaybackShown(a.get(), false));
    QCOMPARE(wall.instantPlaybackChannel(), nullptr);
    QCOMPARE(wall.selectedVideo(), a.get());
    QCOMPARE(selections.count(), 1);
    b->startVideo(true);
    QVERIFY(waitPicture(b.get()));
    getUserConfig()->setValue(QStringLiteral("GeneralConfig/fastplaybacktime"), 0);
}

// Opening the overlay in another wall's window ends the first one: that window stays stopped with its channel, and
// its wall forgets the overlay so that the channel can play live there again.
void tst_videoframe::instantPlaybackElsewhereReleasesFirst()
{
    getUserConfig()->setValue(QStringLiteral("GeneralConfig/fastplaybacktime"), 7);
    zqvideoscreen wallA, wallB;
    auto a = frameIn(&wallA), b = frameIn(&wallB);
    zqchanneldata *ch = m_channels.first();
    a->playChannel(ch, true, true);
    b->playChannel(m_channels.last(), true, true);
    QVERIFY(waitPicture(a.get()));
    a->openInstantPlayback();
    QPointer<simpPlayback> first = instantPlayback();
    QCOMPARE(first->endMs() - first->beginMs(), qint64(10 * 60000));
    QCOMPARE(wallA.instantPlaybackChannel(), ch);

    b->openInstantPlayback();
    QVERIFY(!first);
    QVERIFY(instantPlayback() && instantPlayback()->owner() == b.get());
    QCOMPARE(wallA.instantPlaybackChannel(), nullptr);
    QCOMPARE(wallB.instantPlaybackChannel(), m_channels.last());
    QVERIFY(!a->video()->isPlaying());
    QCOMPARE(a->channel(), ch);
    a->startVideo(true);
    QVERIFY(waitPicture(a.get()));

    // The end of any window ends the overlay and frees its wall.
    PreviewVideoFrame *other = new PreviewVideoFrame(&wallA, 0);
    delete other;
    QVERIFY(!instantPlayback());
    QCOMPARE(wallB.instantPlaybackChannel(), nullptr);
    getUserConfig()->setValue(QStringLiteral("GeneralConfig/fastplaybacktime"), 0);
}

void tst_videoframe::instantPlaybackNeedsRight()
{
    zqvideoscreen wall;
    auto a = frameIn(&wall);
    zqchanneldata *ch = m_channels.first();
    a->playChannel(ch, true, true);
    QVERIFY(waitPicture(a.get()));
    // An ordinary user whose group grants nothing, and then no account at all.
    for (int round = 0; round < 2; ++round) {
        if (round == 0)
            zqSetLiveUser(1, 9);
        else
            zqCurrentUser::clear();
        clearMessage();
        a->openInstantPlayback();
        QCOMPARE(lastMessage(), getLangText(PreviewVideoFrame::kNoPlaybackRightText));
        QVERIFY(!instantPlayback());
        QVERIFY(a->video()->isPlaying());
        QCOMPARE(wall.instantPlaybackChannel(), nullptr);
        clearMessage();
        a->startCapture();
        QCOMPARE(lastMessage(), getLangText(PreviewVideoFrame::kNoRightText));
    }
    a->stopVideo(true);
}

// A device dragged from the tree onto the wall opens its channels, which stream from the virtual recorder; the
// selected window's stream and the page's streams switch; the page lists its channels; stops end the streams.
void tst_videoframe::droppedDeviceStreams()
{
    DeviceIteminfo &d = *m_device;
    // The recorder's login reply grants its account every channel; the wall must take that from the login.
    QVERIFY(d.m_permission.enabled[DeviceIteminfo::PermissionPreview]);
    QCOMPARE(d.m_permission.mask[DeviceIteminfo::PermissionPreview], ~0u);
    QCOMPARE(d.m_permission.extension[DeviceIteminfo::PermissionPreview].size(), 8);
    {
        LiveTree tree;
        auto *root = new zqgroupdata;
        root->m_id = zqtreemodel::kDeviceRootId;
        root->setType(zqitemdata::RootNode);
        tree.appendItem(root);
        auto *group = new zqgroupdata;
        group->m_id = 500;
        group->setType(zqitemdata::GroupNode);
        tree.appendItem(group, root);
        QList<zqchanneldata *> nodes;
        for (quint64 c = 0; c < 2; ++c) {
            auto *node = new zqchanneldata;
            node->m_id = 1001 + c;
            node->m_deviceId = 100;
            node->m_groupId = 500;
            node->m_channelNo = c;
            node->setType(zqitemdata::ChannelNode);
            tree.appendItem(node, group);
            nodes << node;
        }
        zqvideoscreen wall(0, nullptr);
        wall.setTreeModel(&tree);
        wall.resize(340, 260);
        wall.show();
        zqVideoScreenLayout layout(2, 2);
        wall.setScreenLayout(&layout);
        QWidget treeView;
        std::unique_ptr<QMimeData> data(zqtreedrag::mimeFor(group, QStringLiteral("grouptree-drag")));
        QVERIFY(wall.dropData(data.get(), &treeView, QPoint(-1, -1)));
        const auto frames = wall.videoFrames();
        QCOMPARE(frames.at(0)->channel(), nodes.at(0));
        QCOMPARE(frames.at(1)->channel(), nodes.at(1));
        QVERIFY(!frames.at(2)->channel());
        QVERIFY(waitPicture(frames.at(0)));
        QVERIFY(waitPicture(frames.at(1)));
        // The maker's own devices open on the sub stream by default.
        QCOMPARE(frames.at(0)->video()->streamType(), 1);
        QCOMPARE(wall.selectedVideo(), frames.at(0));

        clearMessage();
        wall.switchMainStream();
        QCOMPARE(frames.at(0)->video()->streamType(), 0);
        QCOMPARE(lastMessage(), getLangText(zqvideoscreen::kStreamSwitchedText));
        wall.switchCurPageStream(0);
        QCOMPARE(frames.at(1)->video()->streamType(), 0);
        zqview::WindowMap page;
        QCOMPARE(wall.getPageChannels(page), 4);
        QCOMPARE(page.keys(), (QList<qint64>{0, 1}));
        QCOMPARE(page.value(1).first, quint64(1002));
        QCOMPARE(page.value(1).second, quint64(0));

        wall.stopCurPreview();
        QVERIFY(!frames.at(0)->channel() && !frames.at(0)->video()->isPlaying());
        QVERIFY(frames.at(1)->video()->isPlaying());
        wall.stopAllPreview();
        QVERIFY(!frames.at(1)->channel() && !frames.at(1)->video()->isPlaying());
    }
    zqtreenodehost::install(&host());
}

ZQ_TEST_MAIN(tst_videoframe)
#include "tst_videoframe.moc"
