// Record searches of the own kind against virtual devices on 127.0.0.1 and their recording catalogue (motion at
// 08:00-08:05 and 20:00-20:01, alarm input at 14:30-14:32 every day, files of one minute in between): by day and by
// month, record types and formats, refusals, and stops while results arrive.

#include "base_instance.h"
#include "wrapper_device.h"
#include "wrapper_record_copies.h"
#include "zqnetproto.h"
#include "zqtesthome.h"
#include "zqwrappertestkit.h"

#include <QtTest>

#include <ctime>

namespace {

QString at(const char *time) { return QString::fromStdString(zqYesterday()) + " " + time; }

QString dayRequest(int channel, int recordType, const char *from, const char *to, const QString &extra = QString())
{
    return QString(R"({"channel": %1, "record type": %2, "begin time": "%3", "end time": "%4"%5})")
        .arg(channel)
        .arg(recordType)
        .arg(at(from), at(to), extra);
}

// The texts of one search; a null text is kept as "". Any text after its stop returned is counted as late.
struct searchProbe
{
    zqRecorder<std::string> texts;
    std::atomic<void *> session{nullptr};
    std::atomic<bool> stopped{false};
    std::atomic<int> late{0};
    std::atomic<int> slowUs{0};
    int stopAtText = 0;  // stops its session from inside its callback at this text

    static void onText(const char *text, void *user)
    {
        auto *self = static_cast<searchProbe *>(user);
        if (self->stopped)
            ++self->late;
        self->texts.add(text ? text : "");
        if (self->slowUs)
            std::this_thread::sleep_for(std::chrono::microseconds(self->slowUs));
        if (self->stopAtText && int(self->texts.size()) == self->stopAtText) {
            sdkwrapper_stop_search_record(0, self->session);
            self->stopped = true;
        }
    }
    bool waitEnd(int timeoutMs = 20000) const { return texts.waitForItem("", timeoutMs); }
    std::vector<QJsonObject> results() const
    {
        std::vector<QJsonObject> out;
        for (const std::string &t : texts.items())
            if (!t.empty())
                out.push_back(zqJsonOf(t));
        return out;
    }
    QStringList values(const char *key) const
    {
        QStringList out;
        for (const QJsonObject &o : results())
            out << o.value(key).toVariant().toString();
        return out;
    }
};

}  // namespace

class tst_sdkwrappersearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void searchByDay();
    void recordTypes_data();
    void recordTypes();
    void formats_data();
    void formats();
    void searchByMonth_data();
    void searchByMonth();
    void refusals_data();
    void refusals();
    void noAuthority_data();
    void noAuthority();
    void stopWhileResultsArrive();
    void stopFromInsideAResult();
    void destroyedDeviceTakesItsCopies();

private:
    void *search(searchProbe &probe, const QString &json, bool byMonth = false, void *device = nullptr);
    // A search of another channel runs to its end: texts of earlier searches had their chance to come.
    void laterSearchEnds();

    zqdevsim m_sim;
    zqdevsimdevice *m_recorder = nullptr;
    zqWrapperProbe m_probe, m_detailProbe;
    void *m_device = nullptr;
    void *m_detailDevice = nullptr;
    std::unique_ptr<zqDeviceLog> m_log;
};

void tst_sdkwrappersearch::initTestCase()
{
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    zqdevsimdeviceconfig recorder = zqTestDevice("recorder", 4);
    recorder.recordDays = 5;
    QCOMPARE(m_sim.addDevice(recorder, &error), 0);
    // A device that gives the fuller records of a search by day unasked.
    zqdevsimdeviceconfig detail = zqTestDevice("recorder", 2);
    detail.controlBit2 |= 0x80;
    QCOMPARE(m_sim.addDevice(detail, &error), 1);
    m_recorder = m_sim.device(0);
    ZQNetInit();
    m_device = sdkwrapper_create_device(0);
    m_detailDevice = sdkwrapper_create_device(0);
    QCOMPARE(sdkwrapper_device_login(0, m_device, zqLoginJson(m_recorder->mediaPort()).c_str(), zqWrapperProbe::status,
                                     nullptr, nullptr, &m_probe),
             0);
    QCOMPARE(sdkwrapper_device_login(0, m_detailDevice, zqLoginJson(m_sim.device(1)->mediaPort()).c_str(),
                                     zqWrapperProbe::status, nullptr, nullptr, &m_detailProbe),
             0);
    QVERIFY(m_probe.waitWord("success") && m_detailProbe.waitWord("success"));
}

void tst_sdkwrappersearch::cleanupTestCase()
{
    sdkwrapper_destroy_device(0, m_device);
    sdkwrapper_destroy_device(0, m_detailDevice);
    ZQNetRelease();
    m_sim.stop();
}

void tst_sdkwrappersearch::init()
{
    m_log.reset();
    m_log = std::make_unique<zqDeviceLog>();
}

void *tst_sdkwrappersearch::search(searchProbe &probe, const QString &json, bool byMonth, void *device)
{
    const QByteArray text = json.toUtf8();
    void *session = byMonth ? sdkwrapper_search_record_by_month(0, device ? device : m_device, text.constData(),
                                                                 searchProbe::onText, &probe)
                            : sdkwrapper_search_record_by_day(0, device ? device : m_device, text.constData(),
                                                               searchProbe::onText, &probe);
    probe.session = session;
    return session;
}

void tst_sdkwrappersearch::laterSearchEnds()
{
    searchProbe later;
    void *session = search(later, dayRequest(3, 4, "00:00:00", "23:59:59"));
    QVERIFY(session && later.waitEnd());
    QCOMPARE(sdkwrapper_stop_search_record(0, session), 0);
}

void tst_sdkwrappersearch::searchByDay()
{
    searchProbe probe;
    void *session = search(probe, dayRequest(1, 2, "00:00:00", "23:59:59"));
    QVERIFY(session);
    QVERIFY(probe.waitEnd());
    QCOMPARE(probe.values("time"),
             QStringList({at("08:00:00") + " - " + at("08:05:00"), at("20:00:00") + " - " + at("20:01:00")}));
    for (const QJsonObject &r : probe.results()) {
        QCOMPARE(r.value("union flag").toInt(), 1);
        QCOMPARE(r.value("type").toInt(), 2);
        QCOMPARE(r.value("New type").toArray(), QJsonArray({2, 0, 0, 0}));
        QVERIFY(r.value("rsp").toDouble() > 0);
        QVERIFY(r.contains("index") && r.contains("size"));
    }
    QVERIFY(probe.values("rsp")[0] != probe.values("rsp")[1]);
    QCOMPARE(probe.texts.items().back(), std::string());
    QVERIFY(m_log->text().contains("[127.0.0.1 ch:1] call <search_record_day start> result:success\n"));
    // A second stop finds nothing to end and writes nothing.
    QCOMPARE(base_instance::of(session)->stop(), 0);
    QCOMPARE(base_instance::of(session)->stop(), 0);
    QCOMPARE(sdkwrapper_stop_search_record(0, session), 0);
    QCOMPARE(m_log->count("[127.0.0.1 ch:1] call <search_record_day stop> result:success\n"), 1);
    QCOMPARE(sdkwrapper_stop_search_record(0, session), -5);
}

void tst_sdkwrappersearch::recordTypes_data()
{
    QTest::addColumn<int>("recordType");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("files");  // begin and end minute of each file
    QTest::newRow("motion") << 2 << "00:00:00" << "23:59:59" << QStringList{"08:00 08:05", "20:00 20:01"};
    QTest::newRow("alarm input") << 4 << "00:00:00" << "23:59:59" << QStringList{"14:30 14:32"};
    QTest::newRow("normal") << 1 << "14:28:00" << "14:34:59"
                            << QStringList{"14:28 14:29", "14:29 14:30", "14:32 14:33", "14:33 14:34", "14:34 14:35"};
    QTest::newRow("every type") << -1 << "14:28:00" << "14:34:59"
                                << QStringList{"14:28 14:29", "14:29 14:30", "14:30 14:32", "14:32 14:33",
                                               "14:33 14:34", "14:34 14:35"};
}

void tst_sdkwrappersearch::recordTypes()
{
    QFETCH(int, recordType);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, files);
    searchProbe probe;
    void *session = search(probe, dayRequest(0, recordType, qPrintable(from), qPrintable(to)));
    QVERIFY(session && probe.waitEnd());
    QStringList expected;
    for (const QString &f : files)
        expected << at(qPrintable(f.section(' ', 0, 0) + ":00")) + " - " + at(qPrintable(f.section(' ', 1, 1) + ":00"));
    QCOMPARE(probe.values("time"), expected);
    QCOMPARE(sdkwrapper_stop_search_record(0, session), 0);
}

void tst_sdkwrappersearch::formats_data()
{
    QTest::addColumn<bool>("detailDevice");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<int>("unionFlag");
    QTest::newRow("plain") << false << "" << 1;
    QTest::newRow("a count") << false << R"(, "count": 5)" << 2;
    QTest::newRow("fusion") << false << R"(, "fusion type": 1, "record type arr": ["io"])" << 3;
    QTest::newRow("device with fuller records") << true << "" << 2;
}

void tst_sdkwrappersearch::formats()
{
    QFETCH(bool, detailDevice);
    QFETCH(QString, extra);
    QFETCH(int, unionFlag);
    searchProbe probe;
    void *session = search(probe, dayRequest(0, 4, "14:00:00", "14:59:59", extra), false,
                           detailDevice ? m_detailDevice : m_device);
    QVERIFY(session && probe.waitEnd());
    QCOMPARE(probe.results().size(), size_t(1));
    const QJsonObject r = probe.results().front();
    QCOMPARE(r.value("union flag").toInt(), unionFlag);
    QCOMPARE(r.contains("record id"), unionFlag > 1);
    if (unionFlag > 1) {
        QCOMPARE(r.value("new str record type").toString(), QString("io"));
        QCOMPARE(r.value("lock").toBool(), false);
    }
    QCOMPARE(r.value("record type arr").toArray(), unionFlag == 3 ? QJsonArray({"io"}) : QJsonArray());
    // Only up to the last type that is set, in the fullest format.
    QCOMPARE(r.value("New type").toArray().size(), unionFlag == 3 ? 1 : 4);
    QCOMPARE(sdkwrapper_stop_search_record(0, session), 0);
}

void tst_sdkwrappersearch::searchByMonth_data()
{
    QTest::addColumn<int>("recordType");
    QTest::addColumn<QString>("channels");
    QTest::newRow("every type") << -1 << "0 3";
    QTest::newRow("alarm input") << 4 << "";
}

void tst_sdkwrappersearch::searchByMonth()
{
    QFETCH(int, recordType);
    QFETCH(QString, channels);
    const QString month = QString::fromStdString(zqYesterday()).left(7);
    searchProbe probe;
    void *session = search(probe,
                           QString(R"({"record type": %1, "record type ex": [-1], "stream type": "main stream", )"
                                   R"("time": "%2", "channel": "%3"})")
                               .arg(recordType)
                               .arg(month, channels),
                           true);
    QVERIFY(session && probe.waitEnd());
    const std::vector<uint32_t> catalogue =
        m_recorder->recordings().monthDays(month.left(4).toInt(), month.mid(5).toInt(), uint32_t(recordType));
    QStringList expected;
    for (size_t d = 1; d < catalogue.size(); ++d)
        if (catalogue[d])
            expected << QString::number(d);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(probe.values("day"), expected);
    QVERIFY(m_log->text().contains("[127.0.0.1 ch:0] call <search_record_month start> result:success\n"));
    QCOMPARE(sdkwrapper_stop_search_record(0, session), 0);
    QVERIFY(m_log->text().contains("[127.0.0.1 ch:0] call <search_record_month stop> result:success\n"));
}

void tst_sdkwrappersearch::refusals_data()
{
    QTest::addColumn<bool>("byMonth");
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("entry");
    const QString parseError = "[127.0.0.1] call <search_record start> error:zq_parse_json_error";
    QTest::newRow("array") << false << "[]" << parseError;
    QTest::newRow("record type ex not a list") << false << dayRequest(0, 2, "08:00:00", "09:00:00", R"(, "record type ex": "x")") << parseError;
    QTest::newRow("negative count") << false << dayRequest(0, 2, "08:00:00", "09:00:00", R"(, "count": -1)") << parseError;
    QTest::newRow("channel the device lacks") << false << dayRequest(4, 2, "08:00:00", "09:00:00")
                                              << "[127.0.0.1 ch:4] call <search_record_day start> result:fail";
    QTest::newRow("hour 25") << false << dayRequest(0, 2, "25:00:00", "09:00:00")
                             << "[127.0.0.1 ch:0] call <search_record_day start> result:fail";
    QTest::newRow("no end") << false << QString(R"({"begin time": "%1"})").arg(at("08:00:00"))
                            << "[127.0.0.1 ch:0] call <search_record_day start> result:fail";
    QTest::newRow("month 13") << true << R"({"time": "2024-13"})"
                              << "[127.0.0.1 ch:0] call <search_record_month start> result:fail";
    QTest::newRow("channel beyond the mask") << true << R"({"time": "2024-02", "channel": "0 300"})"
                                             << "[127.0.0.1 ch:0] call <search_record_month start> result:fail";
    QTest::newRow("channel list of numbers") << true << R"({"time": "2024-02", "channel": [0, 1]})" << parseError;
}

void tst_sdkwrappersearch::refusals()
{
    QFETCH(bool, byMonth);
    QFETCH(QString, json);
    QFETCH(QString, entry);
    searchProbe probe;
    QVERIFY(!search(probe, json, byMonth));
    QVERIFY2(m_log->text().contains(entry + "\n"), qPrintable(m_log->text()));
    QCOMPARE(wrapper_device::of(m_device)->session_count(), size_t(0));
}

void tst_sdkwrappersearch::noAuthority_data()
{
    QTest::addColumn<bool>("byMonth");
    QTest::newRow("by day") << false;
    QTest::newRow("by month") << true;
}

void tst_sdkwrappersearch::noAuthority()
{
    QFETCH(bool, byMonth);
    searchProbe probe;
    void *session = nullptr;
    {
        m_recorder->setStreamRefusal(zqnp::StatusNoAuthority);
        struct allowAgain
        {
            zqdevsimdevice *device;
            ~allowAgain() { device->setStreamRefusal(0); }
        } allow{m_recorder};
        session = byMonth ? search(probe, R"({"time": "2024-02"})", true)
                          : search(probe, dayRequest(0, 2, "08:00:00", "09:00:00"));
        QVERIFY(session && probe.texts.waitForCount(1));
    }
    QCOMPARE(zqJsonOf(probe.texts.items().front()), QJsonObject({{"status", "no authority"}}));
    // The refusal is all: no batch follows, not even its end.
    laterSearchEnds();
    QCOMPARE(probe.texts.size(), size_t(1));
    QCOMPARE(sdkwrapper_stop_search_record(0, session), 0);
}

void tst_sdkwrappersearch::stopWhileResultsArrive()
{
    // One file a batch, every file of a day: far more texts than come before the stop.
    searchProbe probe;
    probe.slowUs = 2000;
    void *session = search(probe, dayRequest(2, -1, "00:00:00", "23:59:59", R"(, "count": 1)"));
    QVERIFY(session);
    QVERIFY(probe.texts.waitForCount(20));
    QCOMPARE(sdkwrapper_stop_search_record(0, session), 0);
    probe.stopped = true;
    laterSearchEnds();
    QCOMPARE(probe.late.load(), 0);
    QVERIFY(probe.texts.size() < 1000);
    QVERIFY(m_log->text().contains("[127.0.0.1 ch:2] call <search_record_day stop> result:success\n"));
}

void tst_sdkwrappersearch::stopFromInsideAResult()
{
    // Texts alternate between a file and the end of its batch; the third is the second file.
    searchProbe probe;
    probe.stopAtText = 3;
    void *session = search(probe, dayRequest(2, -1, "00:00:00", "23:59:59", R"(, "count": 1)"));
    QVERIFY(session);
    QVERIFY(probe.texts.waitForCount(3));
    QTRY_VERIFY(probe.stopped.load());
    laterSearchEnds();
    QCOMPARE(probe.texts.size(), size_t(3));
    QCOMPARE(probe.late.load(), 0);
    QCOMPARE(sdkwrapper_stop_search_record(0, session), -5);
}

void tst_sdkwrappersearch::destroyedDeviceTakesItsCopies()
{
    zqWrapperProbe deviceProbe;
    void *device = sdkwrapper_create_device(0);
    QCOMPARE(sdkwrapper_device_login(0, device, zqLoginJson(m_recorder->mediaPort()).c_str(), zqWrapperProbe::status,
                                     nullptr, nullptr, &deviceProbe),
             0);
    QVERIFY(deviceProbe.waitWord("success"));
    searchProbe found, running;
    QVERIFY(search(found, dayRequest(0, 2, "00:00:00", "23:59:59"), false, device) && found.waitEnd());
    QCOMPARE(wrapper_record_copies::count(device), size_t(2));
    running.slowUs = 2000;
    QVERIFY(search(running, dayRequest(1, -1, "00:00:00", "23:59:59", R"(, "count": 1)"), false, device));
    QVERIFY(running.texts.waitForCount(4));
    QCOMPARE(sdkwrapper_destroy_device(0, device), 0);
    running.stopped = true;
    QCOMPARE(m_log->count("[127.0.0.1] call <logout_clear_instance> name:search_record\n"), 2);
    QCOMPARE(wrapper_record_copies::count(device), size_t(0));
    laterSearchEnds();
    QCOMPARE(running.late.load(), 0);
}

ZQ_TEST_MAIN(tst_sdkwrappersearch)
#include "tst_sdkwrappersearch.moc"
