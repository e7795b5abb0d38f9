#include "zqpictureconverter.h"
#include "zqplay.h"
#include "zqteststream.h"
#include "zqvideodecoder.h"
#include "zqtesthome.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

extern "C" {
#include <libavutil/frame.h>
}

// Decoding into a real widget under the offscreen platform and reading back what was painted.
class tst_zqplaydraw : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void decodeAndDraw_data();
    void decodeAndDraw();
    void proportion_data();
    void proportion();
    void viewAreaAndZoom();
    void overlays();
    void snapshots_data();
    void snapshots();
    void pictureCallbackWithoutWindow();
    void fisheyeDewarpView();
    void windowFromAnotherThread();
    void movedWhileUpdatePending();
    void windowShownAgain_data();
    void windowShownAgain();
    void stopAndStartAgain();
    void convertedPicturesStay_data();
    void convertedPicturesStay();
    void shrunkPictureShowsTheWhole_data();
    void shrunkPictureShowsTheWhole();

private:
    struct Shown {
        void *play = nullptr;
        QWidget *window = nullptr;
        std::vector<zqmedia::Frame> frames;
    };
    // Plays the frames live into a new window of the given size and waits for the last picture.
    Shown show(int codec, const QSize &windowSize, int channel, int proportion = 0);
    void release(Shown &shown);
    QImage grab(QWidget *window);

    static void onMessage(int code, void *user, long long, long long);
    static std::atomic<int> s_rendered;
    QTemporaryDir m_dir;
};

std::atomic<int> tst_zqplaydraw::s_rendered{0};

void tst_zqplaydraw::onMessage(int code, void *, long long, long long)
{
    if (code == ZQPLAY_MSG_RENDER_PICTURE)
        ++s_rendered;
}

void tst_zqplaydraw::initTestCase()
{
    QCOMPARE(ZQPlayInitPlayLib(4, 0, 0), 0);
    QVERIFY(m_dir.isValid());
}

void tst_zqplaydraw::cleanupTestCase() { QCOMPARE(ZQPlayDeinitPlayLib(), 0); }

tst_zqplaydraw::Shown tst_zqplaydraw::show(int codec, const QSize &windowSize, int channel, int proportion)
{
    Shown s;
    s.frames = zqtest::encodeTestStream(codec, 320, 240, 12, 25, zqtest::kBaseTime, channel, 6);
    s.window = new QWidget;
    s.window->resize(windowSize);
    s.window->show();
    s.play = ZQPlayCreatePlayInstance(ZQPLAY_KIND_LIVE);
    ZQPlayWndInfo info{};
    info.channel = unsigned(channel);
    ZQPlaySetPlayWndEx(s.play, s.window, &info);
    ZQPlaySetCallbackMessageEx(s.play, &onMessage, nullptr);
    ZQPlayRenderActualProportion(s.play, proportion);
    ZQPlayStartPlay(s.play);
    for (const zqmedia::Frame &f : s.frames) {
        const std::vector<uint8_t> bytes = zqtest::netFrame(f);
        ZQPlayInputNetFrame(s.play, bytes.data(), int(bytes.size()));
    }
    const unsigned long long last = static_cast<unsigned long long>(s.frames.back().header.time);
    [&] { QTRY_COMPARE_WITH_TIMEOUT(ZQPlayGetCurPlayedTime(s.play), last, 10000); }();
    return s;
}

void tst_zqplaydraw::release(Shown &shown)
{
    QCOMPARE(ZQPlayStopPlay(shown.play), 0);
    QCOMPARE(ZQPlayDestroyPlayInstance(shown.play), 0);
    QCOMPARE(ZQPlayDestroyPlayInstance(shown.play), -1); // a stale handle is refused, not followed
    delete shown.window;
}

QImage tst_zqplaydraw::grab(QWidget *window)
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void tst_zqplaydraw::decodeAndDraw_data()
{
    QTest::addColumn<int>("codec");
    QTest::newRow("H.264") << int(zqmedia::CodecH264);
    QTest::newRow("H.265") << int(zqmedia::CodecH265);
}

void tst_zqplaydraw::decodeAndDraw()
{
    QFETCH(int, codec);
    const int before = s_rendered.load();
    Shown s = show(codec, QSize(320, 240), 7);
    QTRY_VERIFY(s_rendered.load() > before);
    const QImage shot = grab(s.window);
    const int last = int(s.frames.size()) - 1;
    const QImage expected = zqtest::testPicture(320, 240, last, 7);
    QVERIFY2(zqtest::pictureDifference(shot, expected) < 10, "the pattern is drawn");
    // The channel number: its digits match channel 7 better than channel 8.
    const QRect text(zqtest::kDigitsLeft, 0, zqtest::kDigitsWidth, zqtest::kDigitsHeight);
    const double right = zqtest::pictureDifference(shot.copy(text), expected.copy(text));
    const double wrong = zqtest::pictureDifference(shot.copy(text), zqtest::testPicture(320, 240, last, 8).copy(text));
    QVERIFY2(right + 3 < wrong, qPrintable(QStringLiteral("%1 vs %2").arg(right).arg(wrong)));
    int w = 0, h = 0;
    QCOMPARE(ZQPlayGetPlayPicSize(s.play, &w, &h), 0);
    QCOMPARE(QSize(w, h), QSize(320, 240));
    release(s);
}

void tst_zqplaydraw::proportion_data()
{
    QTest::addColumn<int>("proportion");
    QTest::addColumn<QRect>("picture");
    // A 320x240 picture in a 400x200 window.
    QTest::newRow("full window") << 0 << QRect(0, 0, 400, 200);
    QTest::newRow("picture proportion") << 1 << QRect(67, 0, 266, 200);
    QTest::newRow("4:3") << 2 << QRect(67, 0, 266, 200);
    QTest::newRow("16:9") << 3 << QRect(23, 0, 355, 200);
}

void tst_zqplaydraw::proportion()
{
    QFETCH(int, proportion);
    QFETCH(QRect, picture);
    Shown s = show(zqmedia::CodecH264, QSize(400, 200), 1, proportion);
    const QImage shot = grab(s.window);
    const QImage expected = zqtest::testPicture(320, 240, int(s.frames.size()) - 1, 1)
                                .scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVERIFY(zqtest::pictureDifference(shot.copy(picture), expected) < 14);
    if (picture.left() > 2) {
        QCOMPARE(shot.pixelColor(picture.left() / 2, 100), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(399 - picture.left() / 2, 100), QColor(Qt::black));
    }
    release(s);
}

namespace {
std::atomic<int> g_zoomCalls{0};
ZQPlayZoomInfo g_zoom{};
void onZoom(const ZQPlayZoomInfo *zoom, void *)
{
    g_zoom = *zoom;
    ++g_zoomCalls;
}
} // namespace

void tst_zqplaydraw::viewAreaAndZoom()
{
    Shown s = show(zqmedia::CodecH264, QSize(320, 240), 2);
    ZQPlayZoomRecord zoom{};
    zoom.callback = &onZoom;
    QCOMPARE(ZQPlaySetZoomCallback(s.play, &zoom), 0);
    // The first two bars below the top band, white and yellow, each over half the window.
    QCOMPARE(ZQPlayAdjustViewArea(s.play, 0, 80, 80, 160), 0);
    QCOMPARE(g_zoomCalls.load(), 1);
    QCOMPARE(g_zoom.pictureWidth, 320);
    QCOMPARE(g_zoom.zoomWidth, 80);
    QCOMPARE(g_zoom.zoomHeight, 80);
    const auto white = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; };
    const auto yellow = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 60; };
    const auto red = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; };
    QImage shot;
    QTRY_VERIFY((shot = grab(s.window), white(shot.pixel(40, 120))));
    QVERIFY(yellow(shot.pixel(280, 120)));
    // An area that is the whole picture, or empty, shows everything again: the sixth bar is red.
    QCOMPARE(ZQPlayAdjustViewArea(s.play, 0, 0, 0, 0), 0);
    QTRY_VERIFY((shot = grab(s.window), red(shot.pixel(220, 140))));
    release(s);
}

namespace {
std::atomic<bool> g_drawOnGui{false};
void onDraw(void *painter, int width, int height, void *)
{
    g_drawOnGui.store(QThread::currentThread() == QCoreApplication::instance()->thread());
    static_cast<QPainter *>(painter)->fillRect(QRect(width - 10, height - 10, 10, 10), QColor(10, 200, 250));
}
} // namespace

void tst_zqplaydraw::overlays()
{
    Shown s = show(zqmedia::CodecH264, QSize(320, 240), 3);
    ZQPlayRect rect{0.25f, 0.1f, 0.75f, 0.4f, 0xffff00ffu, 4};
    QCOMPARE(ZQPlayDrawRect(s.play, &rect, 1), 0);
    QCOMPARE(ZQPlayDrawRect(s.play, &rect, -1), -1);
    ZQPlayLine line{0.0f, 0.95f, 1.0f, 0.95f, 0xffff8000u, 3};
    QCOMPARE(ZQPlayDrawLine(s.play, &line, 1), 0);
    ZQPlayRect solid{0.0f, 0.55f, 0.1f, 0.65f, 0xff00ffffu, 0};
    QCOMPARE(ZQPlayDrawSolidRect(s.play, &solid, 5), 0);
    ZQPlayText text{};
    text.x = 0.05f;
    text.y = 0.7f;
    text.color = 0xffffff00u;
    text.pixelSize = 20;
    qstrcpy(text.text, "ZQ overlay");
    QCOMPARE(ZQPlayDrawText(s.play, &text, 1), 0);
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(QColor(255, 128, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    const int id = ZQPlayUploadPictureFromMemory(s.play, png.constData(), png.size(), 0);
    QVERIFY(id > 0);
    QCOMPARE(ZQPlayUploadPictureFromMemory(s.play, "not a picture", 13, 0), 0);
    const float area[4] = {0.8f, 0.55f, 0.95f, 0.7f};
    QCOMPARE(ZQPlayDrawPicture(s.play, id, area, 1), 0);
    QCOMPARE(ZQPlayRegisterSdkwrapperDrawCallback(s.play, &onDraw, nullptr), 0);

    QImage shot;
    QTRY_VERIFY((shot = grab(s.window), shot.pixelColor(316, 236) == QColor(10, 200, 250)));
    QVERIFY(g_drawOnGui.load());
    QCOMPARE(shot.pixelColor(81, 60), QColor(255, 0, 255));   // left edge of the rectangle
    QCOMPARE(shot.pixelColor(160, 228), QColor(255, 128, 0)); // the line
    QCOMPARE(shot.pixelColor(16, 144), QColor(0, 255, 255));  // the filled rectangle
    QCOMPARE(shot.pixelColor(280, 150), QColor(255, 128, 0)); // the picture
    int yellow = 0;
    for (int y = 168; y < 192; ++y)
        for (int x = 16; x < 140; ++x)
            yellow += shot.pixelColor(x, y) == QColor(255, 255, 0);
    QVERIFY2(yellow > 30, "the text is drawn");

    // Removing them gives the picture back.
    QCOMPARE(ZQPlayDrawRect(s.play, nullptr, 0), 0);
    QCOMPARE(ZQPlayDrawSolidRect(s.play, nullptr, 5), 0);
    QCOMPARE(ZQPlayDeletePicture(s.play, id, 0), 0);
    QCOMPARE(ZQPlayDeletePicture(s.play, id, 0), -1);
    QTRY_VERIFY((shot = grab(s.window), shot.pixelColor(16, 144) != QColor(0, 255, 255)));
    release(s);
}

void tst_zqplaydraw::snapshots_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("jpg") << QStringLiteral("shot.jpg");
    QTest::newRow("bmp") << QStringLiteral("shot.bmp");
    QTest::newRow("png") << QStringLiteral("shot.png");
}

void tst_zqplaydraw::snapshots()
{
    QFETCH(QString, name);
    void *idle = ZQPlayCreatePlayInstance(ZQPLAY_KIND_LIVE);
    const QString path = m_dir.filePath(name);
    QCOMPARE(ZQPlayCapturePicture(idle, path.toUtf8().constData()), -1); // nothing decoded yet
    ZQPlayDestroyPlayInstance(idle);

    Shown s = show(zqmedia::CodecH264, QSize(160, 120), 4);
    QCOMPARE(ZQPlayCapturePicture(s.play, path.toUtf8().constData()), 0);
    QImage saved(path);
    QCOMPARE(saved.size(), QSize(320, 240)); // the whole picture, not the window
    QVERIFY(zqtest::pictureDifference(saved, zqtest::testPicture(320, 240, int(s.frames.size()) - 1, 4)) < 10);
    QCOMPARE(ZQPlayCapturePicture(s.play, m_dir.filePath(QStringLiteral("no/such/folder/x.jpg")).toUtf8().constData()), -1);
    release(s);
}

namespace {
std::atomic<int> g_pictures{0};
std::atomic<int> g_pictureWidth{0};
void onPicture(const ZQPlayPicture *picture, void *)
{
    g_pictureWidth = picture->width;
    ++g_pictures;
}
} // namespace

void tst_zqplaydraw::pictureCallbackWithoutWindow()
{
    void *play = ZQPlayCreatePlayInstance(ZQPLAY_KIND_LIVE);
    ZQPlayPictureRecord record{};
    record.callback = &onPicture;
    QCOMPARE(ZQPlayRegisterPictureCallback(play, &record), 0);
    QCOMPARE(ZQPlayStartPlay(play), 0);
    const auto frames = zqtest::encodeTestStream(zqmedia::CodecH264, 320, 240, 6, 25, zqtest::kBaseTime, 1, 6);
    for (const zqmedia::Frame &f : frames) {
        const auto bytes = zqtest::netFrame(f);
        QCOMPARE(ZQPlayInputNetFrame(play, bytes.data(), int(bytes.size())), 0);
    }
    QTRY_COMPARE(g_pictures.load(), 6);
    QCOMPARE(g_pictureWidth.load(), 320);
    ZQPlayDestroyPlayInstance(play);
}

void tst_zqplaydraw::fisheyeDewarpView()
{
    Shown s = show(zqmedia::CodecH264, QSize(320, 240), 5);
    const QImage plain = grab(s.window);
    QCOMPARE(ZQPlayFishSetMode(s.play, 0, 1), 0);
    ZQPlayFishControlInfo control{};
    control.type = 0;
    control.code = 8; // zoom in
    control.x = 2.5f;
    control.u.start = 1;
    QCOMPARE(ZQPlayFishControl(s.play, &control), 0);
    control.code = 99;
    QCOMPARE(ZQPlayFishControl(s.play, &control), -1);
    QImage dewarped;
    QTRY_VERIFY((dewarped = grab(s.window), zqtest::pictureDifference(dewarped, plain) > 20));
    QCOMPARE(ZQPlayFishSetMode(s.play, 0, 0), 0);
    release(s);
}

void tst_zqplaydraw::windowFromAnotherThread()
{
    // A recorder's worker may bind the window; the surface is still made on the GUI thread.
    QWidget window;
    window.resize(160, 120);
    window.show();
    void *play = ZQPlayCreatePlayInstance(ZQPLAY_KIND_LIVE);
    int result = -1;
    std::thread worker([&] {
        result = ZQPlaySetPlayWndEx(play, &window, nullptr);
        ZQPlayStartPlay(play);
        for (const zqmedia::Frame &f : zqtest::encodeTestStream(zqmedia::CodecH264, 320, 240, 3, 25, zqtest::kBaseTime, 6, 3)) {
            const auto bytes = zqtest::netFrame(f);
            ZQPlayInputNetFrame(play, bytes.data(), int(bytes.size()));
        }
    });
    worker.join();
    QCOMPARE(result, 0);
    QTRY_VERIFY(window.findChildren<QWidget *>().size() == 1);
    QImage shot;
    // The sixth bar, red, at half the picture's size.
    QTRY_VERIFY((shot = grab(&window), qRed(shot.pixel(110, 70)) > 200 && qGreen(shot.pixel(110, 70)) < 60));
    ZQPlayDestroyPlayInstance(play);
    // The surface goes with the instance, and the window is the caller's again.
    QTRY_VERIFY(window.findChildren<QWidget *>().isEmpty());
    // A handle that names no widget is not followed.
    void *other = ZQPlayCreatePlayInstance(ZQPLAY_KIND_LIVE);
    int notAWidget = 0;
    QCOMPARE(ZQPlaySetPlayWndEx(other, &notAWidget, nullptr), 0);
    QCoreApplication::processEvents();
    ZQPlayDestroyPlayInstance(other);
}

void tst_zqplaydraw::movedWhileUpdatePending()
{
    // Moved to another window while the first window's repaint for a picture is still on its way: the new window
    // goes on repainting as pictures come.
    QWidget first, second;
    first.resize(160, 120);
    second.resize(160, 120);
    first.show();
    second.show();
    QCoreApplication::processEvents();
    void *play = ZQPlayCreatePlayInstance(ZQPLAY_KIND_LIVE);
    QCOMPARE(ZQPlaySetPlayWndEx(play, &first, nullptr), 0);
    QCOMPARE(ZQPlayStartPlay(play), 0);
    const auto frames = zqtest::encodeTestStream(zqmedia::CodecH264, 320, 240, 8, 25, zqtest::kBaseTime, 4, 4);
    const auto feed = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const std::vector<uint8_t> bytes = zqtest::netFrame(frames[i]);
            ZQPlayInputNetFrame(play, bytes.data(), int(bytes.size()));
        }
    };
    feed(0, 4);
    // Without the event loop, so that the repaint the picture asked for stays posted.
    const auto shownTime = static_cast<unsigned long long>(frames[3].header.time);
    for (int i = 0; i < 10000 && ZQPlayGetCurPlayedTime(play) != shownTime; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    QCOMPARE(ZQPlayGetCurPlayedTime(play), shownTime);
    QCOMPARE(ZQPlaySetPlayWndEx(play, &second, nullptr), 0);
    QTRY_COMPARE(second.findChildren<QWidget *>().size(), 1);
    QWidget *surface = second.findChildren<QWidget *>().first();
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    surface->installEventFilter(&counter);
    // The paints of showing the new surface are not those of new pictures.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    counter.paints = 0;
    feed(4, frames.size());
    QTRY_COMPARE(ZQPlayGetCurPlayedTime(play), static_cast<unsigned long long>(frames.back().header.time));
    QTRY_VERIFY(counter.paints > 0);
    ZQPlayDestroyPlayInstance(play);
}

void tst_zqplaydraw::windowShownAgain_data()
{
    QTest::addColumn<bool>("resized");
    QTest::newRow("same size") << false;
    QTest::newRow("resized while hidden") << true;
}

void tst_zqplaydraw::windowShownAgain()
{
    // Pictures that arrive while the window is hidden are not drawn for it; shown again, it shows the last one, laid
    // out for its size then.
    QFETCH(bool, resized);
    const auto frames = zqtest::encodeTestStream(zqmedia::CodecH264, 320, 240, 12, 25, zqtest::kBaseTime, 5, 6);
    QWidget window;
    window.resize(320, 240);
    window.show();
    void *play = ZQPlayCreatePlayInstance(ZQPLAY_KIND_LIVE);
    ZQPlaySetPlayWndEx(play, &window, nullptr);
    QCOMPARE(ZQPlayStartPlay(play), 0);
    auto feed = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const std::vector<uint8_t> bytes = zqtest::netFrame(frames[i]);
            ZQPlayInputNetFrame(play, bytes.data(), int(bytes.size()));
        }
        QTRY_COMPARE(ZQPlayGetCurPlayedTime(play), static_cast<unsigned long long>(frames[to - 1].header.time));
    };
    feed(0, 4);
    QTRY_VERIFY(zqtest::pictureDifference(grab(&window), zqtest::testPicture(320, 240, 3, 5)) < 10);
    window.hide();
    feed(4, frames.size());
    const QSize size = resized ? QSize(160, 120) : QSize(320, 240);
    window.resize(size);
    window.show();
    // The running clock of the pattern tells the last picture from the one shown before the window was hidden.
    auto expected = [&](int index) {
        return zqtest::testPicture(320, 240, index, 5).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const QImage last = expected(int(frames.size()) - 1);
    const QImage before = expected(3);
    auto showsLast = [&] {
        const QImage shot = grab(&window);
        return zqtest::pictureDifference(shot, last) < 12 &&
               zqtest::pictureDifference(shot, last) * 2 < zqtest::pictureDifference(shot, before);
    };
    QTRY_VERIFY(showsLast());
    ZQPlayDestroyPlayInstance(play);
}

void tst_zqplaydraw::stopAndStartAgain()
{
    // Stopping takes the picture out of the window; starting again on the GUI thread puts a new one in, which asks
    // the player for its picture while the start is still under way.
    Shown s = show(zqmedia::CodecH264, QSize(320, 240), 6);
    QCOMPARE(ZQPlayStopPlay(s.play), 0);
    QTRY_VERIFY(s.window->findChildren<QWidget *>().isEmpty());
    QCOMPARE(ZQPlayStartPlay(s.play), 0);
    QCOMPARE(s.window->findChildren<QWidget *>().size(), 1);
    const auto more = zqtest::encodeTestStream(zqmedia::CodecH264, 320, 240, 12, 25, zqtest::kBaseTime + 1000000, 8, 6);
    for (const zqmedia::Frame &f : more) {
        const std::vector<uint8_t> bytes = zqtest::netFrame(f);
        ZQPlayInputNetFrame(s.play, bytes.data(), int(bytes.size()));
    }
    QTRY_COMPARE(ZQPlayGetCurPlayedTime(s.play), static_cast<unsigned long long>(more.back().header.time));
    const QImage expected = zqtest::testPicture(320, 240, int(more.size()) - 1, 8);
    QTRY_VERIFY(zqtest::pictureDifference(grab(s.window), expected) < 10);
    release(s);
}

void tst_zqplaydraw::convertedPicturesStay_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("whole") << QSize(320, 240);
    QTest::newRow("smaller, even width") << QSize(160, 120);
    QTest::newRow("smaller, odd width") << QSize(159, 97);
    QTest::newRow("larger, odd width") << QSize(641, 480);
    QTest::newRow("quarter") << QSize(80, 60);
    QTest::newRow("below a third, odd") << QSize(97, 61);
}

void tst_zqplaydraw::convertedPicturesStay()
{
    // The converter writes into pictures it handed out before once nobody holds them; one still held keeps what it
    // showed, and has the size asked for whatever the converter made to convert faster.
    QFETCH(QSize, size);
    const auto frames = zqtest::encodeTestStream(zqmedia::CodecH264, 320, 240, 8, 25, zqtest::kBaseTime, 2, 8);
    std::vector<AVFrame *> pictures;
    zqplay::VideoDecoder decoder;
    QVERIFY(decoder.open(zqmedia::CodecH264, true, 1));
    for (const zqmedia::Frame &f : frames)
        decoder.decode(f.payload.data(), f.payload.size(), f.header.time, [&](AVFrame *p) { pictures.push_back(av_frame_clone(p)); });
    decoder.drain([&](AVFrame *p) { pictures.push_back(av_frame_clone(p)); });
    QCOMPARE(int(pictures.size()), int(frames.size()));
    zqplay::PictureConverter converter;
    const QImage first = converter.convert(pictures[0], QRect(), size);
    const QImage kept = first.copy();
    QCOMPARE(first.size(), size);
    const QImage expected = zqtest::testPicture(320, 240, 0, 2).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVERIFY2(zqtest::pictureDifference(first, expected) < 12, "the picture is converted");
    QImage last;
    for (size_t i = 1; i < pictures.size(); ++i) {
        last = converter.convert(pictures[i], QRect(), size);
        QCOMPARE(last.size(), size);
    }
    QCOMPARE(zqtest::pictureDifference(first, kept), 0.0);
    QVERIFY(zqtest::pictureDifference(last, first) > 0);
    for (AVFrame *p : pictures)
        av_frame_free(&p);
}

void tst_zqplaydraw::shrunkPictureShowsTheWhole_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("crop");
    QTest::addColumn<QSize>("target");
    const int limited = AV_PIX_FMT_YUV420P, full = AV_PIX_FMT_YUVJ420P;
    QTest::newRow("half") << limited << QSize(320, 240) << QRect() << QSize(160, 120);
    QTest::newRow("quarter, full range") << full << QSize(320, 240) << QRect() << QSize(80, 60);
    QTest::newRow("odd picture, odd target") << limited << QSize(35, 19) << QRect() << QSize(17, 9);
    QTest::newRow("view area at the corner") << limited << QSize(320, 240) << QRect(161, 121, 159, 119) << QSize(53, 39);
}

void tst_zqplaydraw::shrunkPictureShowsTheWhole()
{
    // A picture shrunk to half or less shows what the picture converted whole and then scaled shows, in either
    // range, to the last row and column of a view area at the picture's edge.
    QFETCH(int, format);
    QFETCH(QSize, picture);
    QFETCH(QRect, crop);
    QFETCH(QSize, target);
    AVFrame *frame = av_frame_alloc();
    frame->format = format;
    frame->width = picture.width();
    frame->height = picture.height();
    QCOMPARE(av_frame_get_buffer(frame, 0), 0);
    for (int y = 0; y < frame->height; ++y)
        for (int x = 0; x < frame->width; ++x)
            frame->data[0][y * frame->linesize[0] + x] = uint8_t(16 + (x * 200 / frame->width + y * 20 / frame->height));
    for (int y = 0; y < (frame->height + 1) / 2; ++y)
        for (int x = 0; x < (frame->width + 1) / 2; ++x) {
            frame->data[1][y * frame->linesize[1] + x] = uint8_t(60 + y * 120 / frame->height);
            frame->data[2][y * frame->linesize[2] + x] = uint8_t(200 - x * 120 / frame->width);
        }
    zqplay::PictureConverter converter;
    const QRect area = crop.isEmpty() ? QRect(QPoint(0, 0), picture) : crop;
    const QImage whole = converter.convert(frame, QRect(), picture);
    const QImage expected = whole.copy(area).scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage shrunk = converter.convert(frame, crop, target);
    QCOMPARE(shrunk.size(), target);
    QVERIFY2(zqtest::pictureDifference(shrunk, expected) < 4, "the shrunk picture shows the same colours");
    av_frame_free(&frame);
}

ZQ_TEST_MAIN(tst_zqplaydraw)
#include "tst_zqplaydraw.moc"
