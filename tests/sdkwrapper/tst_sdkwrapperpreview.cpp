// Live preview sessions of the own kind against a virtual device on 127.0.0.1, drawn into real widgets: status
// texts, stream switch, player operations, stop while callbacks run, and the device's logout with live previews.

#include "base_instance.h"
#include "zqplay.h"
#include "zqtesthome.h"
#include "zqwrappertestkit.h"

#include <QtTest>

#include <QWidget>

#include <set>

namespace {

// One preview's callbacks; any that comes after its stop returned is counted as late.
struct previewProbe : zqWrapperProbe
{
    std::atomic<bool> stopped{false};
    std::atomic<int> late{0};
    std::atomic<int> frames{0};
    std::atomic<int> filterAnswer{1};
    std::atomic<int> slowUs{0};

    static void onStatus(const char *text, void *user)
    {
        auto *self = static_cast<previewProbe *>(user);
        if (self->stopped)
            ++self->late;
        if (self->slowUs)
            std::this_thread::sleep_for(std::chrono::microseconds(self->slowUs));
        self->statuses.add(text);
    }
    static int filter(const unsigned char *, unsigned int, void *user, void *)
    {
        auto *self = static_cast<previewProbe *>(user);
        if (self->stopped)
            ++self->late;
        ++self->frames;
        if (self->slowUs)
            std::this_thread::sleep_for(std::chrono::microseconds(self->slowUs));
        return self->filterAnswer;
    }
    int count(const std::string &word) const
    {
        const std::vector<std::string> w = words();
        return int(std::count(w.begin(), w.end(), word));
    }
};

// Distinct colours of a picture, up to a limit.
int colours(const QImage &image)
{
    std::set<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            seen.insert(image.pixel(x, y));
            if (seen.size() > 64)
                return int(seen.size());
        }
    return int(seen.size());
}

QImage grab(QWidget *window)
{
    QCoreApplication::processEvents();
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class tst_sdkwrapperpreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void framesDrawnIntoWidget();
    void startRefusals_data();
    void startRefusals();
    void frameFilter_data();
    void frameFilter();
    void streamSwitch();
    void playedTimeAndRecording();
    void stopTwiceAndStaleHandles();
    void stopWhileCallbacksRun();
    void logoutWithLivePreviews();

private:
    void *start(previewProbe &probe, const QString &json, QWidget *window, void *device = nullptr);
    void *login(zqWrapperProbe &probe);

    zqdevsim m_sim;
    zqdevsimdevice *m_recorder = nullptr;
    zqWrapperProbe m_deviceProbe;
    void *m_device = nullptr;
    std::unique_ptr<zqDeviceLog> m_log;
    QTemporaryDir m_dir;
};

void tst_sdkwrapperpreview::initTestCase()
{
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    zqdevsimdeviceconfig recorder = zqTestDevice("recorder", 4);
    recorder.mainWidth = 320;
    recorder.mainHeight = 240;
    QCOMPARE(m_sim.addDevice(recorder, &error), 0);
    m_recorder = m_sim.device(0);
    ZQNetInit();
    ZQPlayInitPlayLib(64, 0, 0);
    m_device = login(m_deviceProbe);
    QVERIFY(m_device);
    QVERIFY(m_deviceProbe.waitWord("success"));
}

void tst_sdkwrapperpreview::cleanupTestCase()
{
    QCOMPARE(sdkwrapper_destroy_device(0, m_device), 0);
    ZQPlayDeinitPlayLib();
    ZQNetRelease();
    m_sim.stop();
}

void tst_sdkwrapperpreview::init()
{
    m_log.reset();
    m_log = std::make_unique<zqDeviceLog>();
}

void *tst_sdkwrapperpreview::login(zqWrapperProbe &probe)
{
    void *device = sdkwrapper_create_device(0);
    const std::string json = zqLoginJson(m_recorder->mediaPort());
    if (sdkwrapper_device_login(0, device, json.c_str(), zqWrapperProbe::status, nullptr, nullptr, &probe) != 0)
        return nullptr;
    return device;
}

void *tst_sdkwrapperpreview::start(previewProbe &probe, const QString &json, QWidget *window, void *device)
{
    const QByteArray text = json.toUtf8();
    sdkwrapper_preview_request r{};
    r.device = device ? device : m_device;
    r.json = text.constData();
    r.window = window;
    r.statusCallback = previewProbe::onStatus;
    r.user = &probe;
    r.frameFilter = previewProbe::filter;
    return sdkwrapper_start_preview(0, &r);
}

void tst_sdkwrapperpreview::framesDrawnIntoWidget()
{
    QWidget window;
    window.resize(320, 240);
    window.show();
    const QImage blank = grab(&window);
    previewProbe probe;
    void *session = start(probe, R"({"channel": 1, "stream type": "main stream", "auto connect": true})", &window);
    QVERIFY(session);
    QVERIFY(probe.waitWord("open stream success"));
    QCOMPARE(probe.words().front(), std::string("start open stream"));
    // The test pattern shows, and its clock runs.
    QImage first;
    QTRY_VERIFY_WITH_TIMEOUT((first = grab(&window), colours(first) > 8 && first != blank), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(grab(&window) != first, 15000);
    QCOMPARE(sdkwrapper_stop_preview(0, session), 0);
    QVERIFY(m_log->text().contains("[127.0.0.1 ch:1] call <preview start> result:success\n"));
    QVERIFY(m_log->text().contains("[127.0.0.1 ch:1] call <preview stop> result:success\n"));
}

void tst_sdkwrapperpreview::startRefusals_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("entry");
    QTest::newRow("channel the device lacks") << R"({"channel": 4})" << "[127.0.0.1 ch:4] call <preview start> result:fail";
    QTest::newRow("array") << R"([1])" << "[127.0.0.1] call <preview start> error:zq_parse_json_error";
    QTest::newRow("channel as text") << R"({"channel": "one"})" << "call <preview start> error:zq_parse_json_error";
    QTest::newRow("negative channel") << R"({"channel": -1})" << "call <preview start> error:zq_parse_json_error";
}

void tst_sdkwrapperpreview::startRefusals()
{
    QFETCH(QString, json);
    QFETCH(QString, entry);
    previewProbe probe;
    QWidget window;
    QVERIFY(!start(probe, json, &window));
    QVERIFY2(m_log->text().contains(entry), qPrintable(m_log->text()));
    sdkwrapper_preview_request none{};
    none.json = "{}";
    QVERIFY(!sdkwrapper_start_preview(0, &none));
    QVERIFY(!sdkwrapper_start_preview(0, nullptr));
}

void tst_sdkwrapperpreview::frameFilter_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("shown");
    QTest::newRow("1 feeds") << 1 << true;
    QTest::newRow("0 holds back") << 0 << false;
    QTest::newRow("2 holds back") << 2 << false;
}

void tst_sdkwrapperpreview::frameFilter()
{
    QFETCH(int, answer);
    QFETCH(bool, shown);
    previewProbe probe;
    probe.filterAnswer = answer;
    QWidget window;
    window.resize(160, 120);
    window.show();
    void *session = start(probe, R"({"channel": 2})", &window);
    QVERIFY(session);
    // Enough frames for a picture to have been shown when they were fed.
    QTRY_VERIFY_WITH_TIMEOUT(probe.frames.load() > 30, 15000);
    if (shown)
        QTRY_VERIFY_WITH_TIMEOUT(sdkwrapper_get_current_time_ms(0, session) > 0, 15000);
    else
        QCOMPARE(sdkwrapper_get_current_time_ms(0, session), 0LL);
    QCOMPARE(sdkwrapper_stop_preview(0, session), 0);
}

void tst_sdkwrapperpreview::streamSwitch()
{
    previewProbe probe;
    QWidget window;
    window.resize(320, 240);
    window.show();
    void *session = start(probe, R"({"channel": 0})", &window);
    QVERIFY(session);
    QVERIFY(probe.waitWord("open stream success"));
    void *play = base_instance::of(session)->play_handle();
    int width = 0, height = 0;
    QTRY_VERIFY_WITH_TIMEOUT((ZQPlayGetPlayPicSize(play, &width, &height), width == 320), 15000);
    // The stream already open: nothing reopens; then the sub stream, whose pictures are smaller.
    QCOMPARE(sdkwrapper_switch_stream_type(0, session, R"({"stream type": "main stream"})"), 0);
    QCOMPARE(sdkwrapper_switch_stream_type(0, session, R"({"stream type": "MAIN STREAM"})"), 0);
    QCOMPARE(sdkwrapper_switch_stream_type(0, session, "[]"), -3);
    QCOMPARE(sdkwrapper_switch_stream_type(0, session, R"({"stream type": "sub stream"})"), 0);
    QTRY_VERIFY_WITH_TIMEOUT(probe.count("open stream success") == 2, 15000);
    QCOMPARE(probe.count("start open stream"), 2);
    QTRY_VERIFY_WITH_TIMEOUT((ZQPlayGetPlayPicSize(play, &width, &height), width == 96 && height == 64), 15000);
    // Same player: the window keeps showing.
    QTRY_VERIFY_WITH_TIMEOUT(colours(grab(&window)) > 4, 15000);
    QCOMPARE(sdkwrapper_stop_preview(0, session), 0);
}

void tst_sdkwrapperpreview::playedTimeAndRecording()
{
    previewProbe probe;
    QWidget window;
    window.resize(160, 120);
    window.show();
    void *session = start(probe, R"({"channel": 3})", &window);
    QVERIFY(session);
    QTRY_VERIFY_WITH_TIMEOUT(sdkwrapper_get_current_time_ms(0, session) > 0, 15000);
    char text[32];
    QCOMPARE(sdkwrapper_get_current_time(0, session, text, 19), -6);
    QCOMPARE(sdkwrapper_get_current_time(0, session, text, 20), 0);
    QVERIFY(QDateTime::fromString(text, "yyyy-MM-dd hh:mm:ss").isValid());
    QVERIFY(!base_instance::of(session)->pop_cached_frame());

    const QString file = m_dir.filePath("clip.zqmr");
    const QByteArray json = QString(R"({"file name": "%1"})").arg(file).toUtf8();
    QCOMPARE(sdkwrapper_start_record(0, session, json.constData()), 0);
    QCOMPARE(sdkwrapper_start_record(0, session, "{"), -3);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(file).size() > 4096, 15000);
    unsigned long long range[2] = {0, 0};
    QCOMPARE(sdkwrapper_stop_record(0, session, range), 0);
    QVERIFY(range[1] >= range[0] && range[0] > 0);
    QCOMPARE(sdkwrapper_stop_preview(0, session), 0);

    // The clip's time range, at the buffer size it needs and one byte short of it.
    const QByteArray request = QString(R"({"filename": "%1"})").arg(file).toUtf8();
    std::vector<char> answer(4096, 0);
    sdkwrapper_file_time_request r{request.constData(), answer.data(), int(answer.size())};
    QCOMPARE(wrapper_file_time_range(&r), 0);
    const QJsonObject times = zqJsonOf(answer.data());
    QVERIFY(times.value("end time millisecond").toDouble() >= times.value("begin time millisecond").toDouble());
    const int n = int(std::strlen(answer.data()));
    r.answerSize = n;
    QCOMPARE(wrapper_file_time_range(&r), -6);
    r.answerSize = n + 1;
    QCOMPARE(wrapper_file_time_range(&r), 0);
    const QByteArray missing = QString(R"({"filename": "%1"})").arg(m_dir.filePath("none.zqmr")).toUtf8();
    r.json = missing.constData();
    QCOMPARE(wrapper_file_time_range(&r), -8);
    const QByteArray longName = QString(R"({"filename": "%1"})").arg(QString(1100, 'a')).toUtf8();
    r.json = longName.constData();
    QCOMPARE(wrapper_file_time_range(&r), -1);
}

void tst_sdkwrapperpreview::stopTwiceAndStaleHandles()
{
    previewProbe probe;
    QWidget window;
    void *session = start(probe, R"({"channel": 0})", &window);
    QVERIFY(session);
    QCOMPARE(sdkwrapper_stop_preview(0, session), 0);
    // Gone: refused, never followed.
    QCOMPARE(sdkwrapper_stop_preview(0, session), -5);
    QCOMPARE(sdkwrapper_open_sound(0, session), -5);
    QCOMPARE(sdkwrapper_switch_stream_type(0, session, "{}"), -5);
    QCOMPARE(m_log->count("call <preview stop> result:success"), 1);
    // A preview is stopped through its device, not as a session of none.
    previewProbe other;
    void *live = start(other, R"({"channel": 0})", &window);
    QVERIFY(live);
    QCOMPARE(sdkwrapper_stop_http_client(0, live), -5);
    QCOMPARE(sdkwrapper_stop_preview(0, live), 0);
}

void tst_sdkwrapperpreview::stopWhileCallbacksRun()
{
    // Stops on the GUI thread and on a thread of its own, while the callbacks are slowed down so that they are
    // under way when the stop comes: none may come after a stop has returned.
    std::vector<std::unique_ptr<previewProbe>> probes;
    std::vector<std::unique_ptr<QWidget>> windows;
    const int rounds = 24;
    for (int i = 0; i < rounds; ++i) {
        probes.push_back(std::make_unique<previewProbe>());
        previewProbe &probe = *probes.back();
        probe.slowUs = 300;
        windows.push_back(std::make_unique<QWidget>());
        windows.back()->resize(96, 64);
        windows.back()->show();
        void *session = start(probe, QString(R"({"channel": %1})").arg(i % 4), windows.back().get());
        QVERIFY(session);
        if (i % 3 != 0)
            QTRY_VERIFY_WITH_TIMEOUT(probe.frames.load() > (i % 3) * 3, 15000);
        if (i % 2) {
            std::thread stopper([&] {
                sdkwrapper_stop_preview(0, session);
                probe.stopped = true;
            });
            while (!probe.stopped)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            stopper.join();
        } else {
            QCOMPARE(sdkwrapper_stop_preview(0, session), 0);
            probe.stopped = true;
        }
    }
    // A later preview's frames arrive, so the earlier ones have had their chance to be late.
    previewProbe last;
    QWidget window;
    void *session = start(last, R"({"channel": 0})", &window);
    QTRY_VERIFY_WITH_TIMEOUT(last.frames.load() > 10, 15000);
    QCOMPARE(sdkwrapper_stop_preview(0, session), 0);
    for (const auto &p : probes)
        QCOMPARE(p->late.load(), 0);
    QCOMPARE(m_log->count("call <preview stop> result:success"), rounds + 1);
}

void tst_sdkwrapperpreview::logoutWithLivePreviews()
{
    zqWrapperProbe deviceProbe;
    void *device = login(deviceProbe);
    QVERIFY(deviceProbe.waitWord("success"));
    previewProbe a, b;
    QWidget wa, wb;
    wa.show();
    wb.show();
    void *first = start(a, R"({"channel": 0})", &wa, device);
    void *second = start(b, R"({"channel": 1, "stream type": "sub stream"})", &wb, device);
    QVERIFY(first && second);
    QTRY_VERIFY_WITH_TIMEOUT(a.frames.load() > 3 && b.frames.load() > 3, 15000);
    QCOMPARE(sdkwrapper_device_logout(0, device), 0);
    a.stopped = true;
    b.stopped = true;
    QCOMPARE(m_log->count("[127.0.0.1] call <logout_clear_instance> name:preview\n"), 2);
    QCOMPARE(m_log->count("call <preview stop> result:success"), 2);
    // The sessions went with the logout: their handles are refused, not followed.
    QCOMPARE(sdkwrapper_stop_preview(0, first), -5);
    QCOMPARE(sdkwrapper_get_current_time_ms(0, second), 0LL);
    // A session of the other device runs on, and its frames come after any the logged-out ones could send.
    previewProbe c;
    QWidget wc;
    void *third = start(c, R"({"channel": 2})", &wc);
    QTRY_VERIFY_WITH_TIMEOUT(c.frames.load() > 10, 15000);
    QCOMPARE(a.late.load() + b.late.load(), 0);
    QCOMPARE(sdkwrapper_stop_preview(0, third), 0);

    // A new login of the same object first stops what the earlier one had started.
    QVERIFY(sdkwrapper_device_login(0, device, zqLoginJson(m_recorder->mediaPort()).c_str(), zqWrapperProbe::status,
                                    nullptr, nullptr, &deviceProbe) == 0);
    previewProbe d;
    QVERIFY(start(d, R"({"channel": 0, "auto connect": true})", &wc, device));
    const std::string again = zqLoginJson(m_recorder->mediaPort());
    QCOMPARE(sdkwrapper_device_login(0, device, again.c_str(), zqWrapperProbe::status, nullptr, nullptr, &deviceProbe), 0);
    d.stopped = true;
    QCOMPARE(m_log->count("call <logout_clear_instance> name:preview"), 3);
    QCOMPARE(sdkwrapper_destroy_device(0, device), 0);
    QCOMPARE(d.late.load(), 0);
}

ZQ_TEST_MAIN(tst_sdkwrapperpreview)
#include "tst_sdkwrapperpreview.moc"
