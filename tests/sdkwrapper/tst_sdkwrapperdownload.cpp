// Record downloads of the own kind against a virtual device on 127.0.0.1: by a file a search found and by time, into
// real files the player opens, with progress, pause and resume, refusals, and stops while the recording flows.

#include "wrapper_device.h"
#include "zqtesthome.h"
#include "zqwrappertestkit.h"

#include <QtTest>

namespace {

QString at(const char *time) { return QString::fromStdString(zqYesterday()) + " " + time; }

// One download's statuses; any after its stop returned is counted as late. pauseAtFirst pauses the download from
// inside its first status.
struct downloadProbe : zqWrapperProbe
{
    std::atomic<void *> session{nullptr};
    std::atomic<bool> stopped{false};
    std::atomic<int> late{0};
    std::atomic<int> slowUs{0};
    bool pauseAtFirst = false;
    std::atomic<int> pauseResult{1};

    static void onStatus(const char *text, void *user)
    {
        auto *self = static_cast<downloadProbe *>(user);
        if (self->stopped)
            ++self->late;
        self->statuses.add(text);
        if (self->slowUs)
            std::this_thread::sleep_for(std::chrono::microseconds(self->slowUs));
        if (self->pauseAtFirst && self->statuses.size() == 1) {
            // The start may not have handed its session out yet.
            zqWaitUntil([&] { return self->session.load() != nullptr; });
            self->pauseResult = sdkwrapper_pause_download(0, self->session);
        }
    }
    std::vector<int> percents() const
    {
        std::vector<int> out;
        for (const std::string &t : statuses.items())
            out.push_back(zqJsonOf(t).value("percent").toInt());
        return out;
    }
};

struct searchProbe
{
    zqRecorder<std::string> texts;
    static void onText(const char *text, void *user) { static_cast<searchProbe *>(user)->texts.add(text ? text : ""); }
};

// The time range of a record file as the player reads it, or its open result.
int fileTimes(const QString &path, const QString &password, QString &begin, QString &end)
{
    const QByteArray json = QJsonDocument(QJsonObject{{"filename", path}, {"password", password}}).toJson();
    char answer[512] = {};
    sdkwrapper_file_time_request r{json.constData(), answer, int(sizeof answer)};
    const int result = wrapper_file_time_range(&r);
    begin = zqJsonOf(answer).value("begin time").toString();
    end = zqJsonOf(answer).value("end time").toString();
    return result;
}

}  // namespace

class tst_sdkwrapperdownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void byFile_data();
    void byFile();
    void byTimeWithPassword();
    void refusals_data();
    void refusals();
    void recordOfAnotherDevice();
    void pauseAndResume();
    void stopWhileTheRecordingFlows();
    void nothingRecorded();

private:
    // The handle of the one record a search by day finds; 0 when it finds another number.
    uint64_t findRecord(const QString &json, void *device = nullptr);
    void *download(downloadProbe &probe, const QString &json, bool byTime, void *device = nullptr);
    std::vector<std::string> deviceDownloads() const;

    zqdevsim m_sim;
    zqdevsimdevice *m_recorder = nullptr;
    zqWrapperProbe m_probe;
    void *m_device = nullptr;
    uint64_t m_rsp = 0;  // a record of the second format on channel 2
    std::unique_ptr<zqDeviceLog> m_log;
    QTemporaryDir m_dir;
};

void tst_sdkwrapperdownload::initTestCase()
{
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    QCOMPARE(m_sim.addDevice(zqTestDevice("recorder", 4), &error), 0);
    m_recorder = m_sim.device(0);
    ZQNetInit();
    m_device = sdkwrapper_create_device(0);
    QCOMPARE(sdkwrapper_device_login(0, m_device, zqLoginJson(m_recorder->mediaPort()).c_str(), zqWrapperProbe::status,
                                     nullptr, nullptr, &m_probe),
             0);
    QVERIFY(m_probe.waitWord("success"));
    m_rsp = findRecord(QString(R"({"channel": 2, "record type": 2, "count": 5, "begin time": "%1", "end time": "%2"})")
                           .arg(at("07:00:00"), at("09:00:00")));
}

void tst_sdkwrapperdownload::cleanupTestCase()
{
    sdkwrapper_destroy_device(0, m_device);
    ZQNetRelease();
    m_sim.stop();
}

void tst_sdkwrapperdownload::init()
{
    m_log.reset();
    m_log = std::make_unique<zqDeviceLog>();
}

uint64_t tst_sdkwrapperdownload::findRecord(const QString &json, void *device)
{
    searchProbe probe;
    const QByteArray text = json.toUtf8();
    void *session = sdkwrapper_search_record_by_day(0, device ? device : m_device, text.constData(),
                                                    searchProbe::onText, &probe);
    if (!session || !probe.texts.waitForItem("", 20000))
        return 0;
    sdkwrapper_stop_search_record(0, session);
    const std::vector<std::string> texts = probe.texts.items();
    return texts.size() == 2 ? zqJsonOf(texts[0]).value("rsp").toVariant().toULongLong() : 0;
}

void *tst_sdkwrapperdownload::download(downloadProbe &probe, const QString &json, bool byTime, void *device)
{
    const QByteArray text = json.toUtf8();
    void *d = device ? device : m_device;
    void *session = byTime ? sdkwrapper_start_download_ex(0, d, text.constData(), downloadProbe::onStatus, &probe)
                           : sdkwrapper_start_download(0, d, text.constData(), downloadProbe::onStatus, &probe);
    probe.session = session;
    return session;
}

std::vector<std::string> tst_sdkwrapperdownload::deviceDownloads() const
{
    std::vector<std::string> out;
    for (const std::string &l : m_recorder->log())
        if (l.rfind("download ch=", 0) == 0)
            out.push_back(l);
    return out;
}

void tst_sdkwrapperdownload::byFile_data()
{
    QTest::addColumn<QString>("searchOptions");
    QTest::addColumn<int>("unionFlag");
    QTest::addColumn<QString>("downloadOptions");
    QTest::addColumn<QString>("typesAsked");  // the record types the device was told
    QTest::newRow("first format") << "" << 1 << "" << "";
    QTest::newRow("second format") << R"(, "count": 5)" << 2 << "" << "";
    QTest::newRow("third format with the record's own types") << R"(, "fusion type": 1)" << 3 << "" << R"( types=["io"])";
    QTest::newRow("third format with types asked") << R"(, "fusion type": 1)" << 3 << R"(, "record type arr": [1, 2])"
                                                   << " types=[1,2]";
}

void tst_sdkwrapperdownload::byFile()
{
    QFETCH(QString, searchOptions);
    QFETCH(int, unionFlag);
    QFETCH(QString, downloadOptions);
    QFETCH(QString, typesAsked);
    const uint64_t rsp = findRecord(
        QString(R"({"channel": 2, "record type": 4, "begin time": "%1", "end time": "%2"%3})")
            .arg(at("00:00:00"), at("23:59:59"), searchOptions));
    QVERIFY(rsp);
    const QString path = m_dir.filePath(QString("by-file-%1.rec").arg(QTest::currentDataTag()).replace(' ', '-'));
    downloadProbe probe;
    void *session = download(probe,
                             QString(R"({"rsp": %1, "union flag": %2, "file name": "%3"%4})")
                                 .arg(rsp)
                                 .arg(unionFlag)
                                 .arg(path, downloadOptions),
                             false);
    QVERIFY(session);
    QVERIFY(probe.waitWord("download ok", 30000));
    const std::vector<std::string> words = probe.words();
    QCOMPARE(words.back(), std::string("download ok"));
    QVERIFY(std::all_of(words.begin(), words.end() - 1, [](const std::string &w) { return w == "download percent"; }));
    const std::vector<int> percents = probe.percents();
    QVERIFY(std::is_sorted(percents.begin(), percents.end()));
    QCOMPARE(percents.back(), 100);
    QCOMPARE(sdkwrapper_stop_download(0, session), 0);
    QVERIFY(m_log->text().contains("[127.0.0.1 ch:2] call <download_record start> result:success\n"));
    QVERIFY(m_log->text().contains("[127.0.0.1 ch:2] call <download_record stop> result:success\n"));
    QCOMPARE(QString::fromStdString(deviceDownloads().back()),
             "download ch=2 by=file " + at("14:30:00") + " - " + at("14:32:00") + typesAsked);
    // The file plays: the player reads the whole recording's time range from it.
    QString begin, end;
    QCOMPARE(fileTimes(path, "", begin, end), 0);
    QCOMPARE(begin, at("14:30:00"));
    QCOMPARE(end, at("14:32:00"));
}

void tst_sdkwrapperdownload::byTimeWithPassword()
{
    const QString path = m_dir.filePath("by-time.rec");
    downloadProbe probe;
    void *session = download(probe,
                             QString(R"({"channel": 1, "streamtype": 0, "union flag": 1, "type": 0, "New Type": [1, 2, 4, 8, 16], )"
                                     R"("begin time": "%1", "end time": "%2", "file name": "%3", "password": "secret"})")
                                 .arg(at("08:04:50"), at("08:05:10"), path),
                             true);
    QVERIFY(session);
    QVERIFY(probe.waitWord("download ok", 30000));
    QCOMPARE(sdkwrapper_stop_download(0, session), 0);
    QCOMPARE(QString::fromStdString(deviceDownloads().back()),
             "download ch=1 by=time " + at("08:04:50") + " - " + at("08:05:10"));
    QString begin, end;
    QCOMPARE(fileTimes(path, "", begin, end), -10);
    QCOMPARE(fileTimes(path, "secret", begin, end), 0);
    QCOMPARE(begin, at("08:04:50"));
    QCOMPARE(end, at("08:05:10"));
}

void tst_sdkwrapperdownload::refusals_data()
{
    QTest::addColumn<bool>("byTime");
    QTest::addColumn<QString>("json");  // %rsp: a record the search found, of the second format, on channel 2
    QTest::addColumn<QString>("entry");  // the device log's entry; empty: none of the download
    const QString times = QString(R"("begin time": "%1", "end time": "%2")").arg(at("08:04:50"), at("08:05:10"));
    QTest::newRow("array") << false << "[]" << "";
    QTest::newRow("no record") << false << R"({"rsp": 0, "union flag": 2})" << "";
    QTest::newRow("record never found") << false << R"({"rsp": 123456789012, "union flag": 2})" << "";
    QTest::newRow("record of another format") << false << R"({"rsp": %rsp, "union flag": 1})" << "";
    QTest::newRow("no such format") << false << R"({"rsp": %rsp, "union flag": 4})" << "";
    QTest::newRow("name longer than its field")
        << false << QString(R"({"rsp": %rsp, "union flag": 2, "file name": "%1"})").arg(QString(300, 'n'))
        << "[127.0.0.1 ch:2] call <download_record start> result:fail";
    QTest::newRow("size limit of text") << false << R"({"rsp": %rsp, "union flag": 2, "max single file size": "big"})"
                                        << "[127.0.0.1] call <download_record start> error:zq_parse_json_error";
    QTest::newRow("channel the device lacks") << true << "{\"channel\": 4, \"union flag\": 1, " + times + "}" << "";
    QTest::newRow("negative stream") << true << "{\"streamtype\": -1, \"union flag\": 1, " + times + "}" << "";
    QTest::newRow("no format") << true << "{\"union flag\": 0, " + times + "}" << "";
    QTest::newRow("minute 61") << true << QString(R"({"union flag": 1, "begin time": "%1", "end time": "%2"})").arg(at("08:61:00"), at("09:00:00"))
                               << "[127.0.0.1 ch:0] call <download_record start> result:fail";
    QTest::newRow("no end") << true << QString(R"({"union flag": 1, "begin time": "%1"})").arg(at("08:00:00"))
                            << "[127.0.0.1 ch:0] call <download_record start> result:fail";
}

void tst_sdkwrapperdownload::refusals()
{
    QFETCH(bool, byTime);
    QFETCH(QString, json);
    QFETCH(QString, entry);
    QVERIFY(m_rsp);
    downloadProbe probe;
    QVERIFY(!download(probe, json.replace("%rsp", QString::number(m_rsp)), byTime));
    if (entry.isEmpty())
        QVERIFY2(!m_log->text().contains("download_record"), qPrintable(m_log->text()));
    else
        QVERIFY2(m_log->text().contains(entry + "\n"), qPrintable(m_log->text()));
    QCOMPARE(wrapper_device::of(m_device)->session_count(), size_t(0));
}

void tst_sdkwrapperdownload::recordOfAnotherDevice()
{
    zqWrapperProbe deviceProbe;
    void *other = sdkwrapper_create_device(0);
    QCOMPARE(sdkwrapper_device_login(0, other, zqLoginJson(m_recorder->mediaPort()).c_str(), zqWrapperProbe::status,
                                     nullptr, nullptr, &deviceProbe),
             0);
    QVERIFY(deviceProbe.waitWord("success"));
    const uint64_t rsp = findRecord(
        QString(R"({"channel": 0, "record type": 4, "begin time": "%1", "end time": "%2"})").arg(at("00:00:00"), at("23:59:59")),
        other);
    QVERIFY(rsp);
    const QString json = QString(R"({"rsp": %1, "union flag": 1, "file name": "%2"})").arg(rsp).arg(m_dir.filePath("x.rec"));
    downloadProbe probe;
    QVERIFY(!download(probe, json, false));
    QCOMPARE(sdkwrapper_destroy_device(0, other), 0);
    // The record went with its device: the handle names nothing, and a device made at the same address finds none.
    void *again = sdkwrapper_create_device(0);
    QVERIFY(!download(probe, json, false, again));
    QCOMPARE(sdkwrapper_destroy_device(0, again), 0);
}

void tst_sdkwrapperdownload::pauseAndResume()
{
    const QString path = m_dir.filePath("paused.rec");
    downloadProbe probe;
    probe.pauseAtFirst = true;
    void *session = download(probe,
                             QString(R"({"channel": 3, "union flag": 2, "begin time": "%1", "end time": "%2", "file name": "%3"})")
                                 .arg(at("08:00:00"), at("08:05:00"), path),
                             true);
    QVERIFY(session);
    QVERIFY(probe.statuses.waitForCount(1));
    // The first status is counted before its callback pauses.
    QVERIFY(zqWaitUntil([&] { return probe.pauseResult.load() != 1; }));
    QCOMPARE(probe.pauseResult.load(), 0);
    // A search on the device runs to its end while the download waits: the download reports nothing meanwhile.
    QVERIFY(findRecord(QString(R"({"channel": 3, "record type": 4, "begin time": "%1", "end time": "%2"})")
                           .arg(at("00:00:00"), at("23:59:59"))));
    QCOMPARE(probe.statuses.size(), size_t(1));
    QCOMPARE(probe.percents(), std::vector<int>{0});
    QCOMPARE(sdkwrapper_resume_download(0, session), 0);
    QVERIFY(probe.waitWord("download ok", 30000));
    QCOMPARE(sdkwrapper_stop_download(0, session), 0);
    QString begin, end;
    QCOMPARE(fileTimes(path, "", begin, end), 0);
    QCOMPARE(begin, at("08:00:00"));
    QCOMPARE(end, at("08:05:00"));
    // What has no download to pause: a stopped download's handle, and a search.
    QCOMPARE(sdkwrapper_pause_download(0, session), -5);
    searchProbe search;
    void *other = sdkwrapper_search_record_by_month(0, m_device, R"({"time": "2024-02"})", searchProbe::onText, &search);
    QVERIFY(other);
    QCOMPARE(sdkwrapper_resume_download(0, other), -5);
    QCOMPARE(sdkwrapper_stop_search_record(0, other), 0);
}

void tst_sdkwrapperdownload::stopWhileTheRecordingFlows()
{
    const QString path = m_dir.filePath("stopped.rec");
    downloadProbe probe;
    probe.slowUs = 20000;
    void *session = download(probe,
                             QString(R"({"channel": 0, "union flag": 1, "begin time": "%1", "end time": "%2", "file name": "%3"})")
                                 .arg(at("00:00:00"), at("06:00:00"), path),
                             true);
    QVERIFY(session);
    QVERIFY(probe.statuses.waitFor([](const std::vector<std::string> &v) { return v.size() >= 3; }, 30000));
    QCOMPARE(sdkwrapper_stop_download(0, session), 0);
    probe.stopped = true;
    const size_t reported = probe.statuses.size();
    // A later download runs to its end: the stopped one had its chance to report.
    downloadProbe later;
    void *second = download(later,
                            QString(R"({"channel": 1, "union flag": 1, "begin time": "%1", "end time": "%2", "file name": "%3"})")
                                .arg(at("14:30:00"), at("14:30:10"), m_dir.filePath("later.rec")),
                            true);
    QVERIFY(second && later.waitWord("download ok", 30000));
    QCOMPARE(sdkwrapper_stop_download(0, second), 0);
    QCOMPARE(probe.late.load(), 0);
    QCOMPARE(probe.statuses.size(), reported);
    QVERIFY(probe.report("download ok").isEmpty());
    QVERIFY(m_log->text().contains("[127.0.0.1 ch:0] call <download_record stop> result:success\n"));
    // What came before the stop is a file that plays.
    QString begin, end;
    QCOMPARE(fileTimes(path, "", begin, end), 0);
    QCOMPARE(begin, at("00:00:00"));
    QVERIFY2(end < at("06:00:00"), qPrintable(end));
}

void tst_sdkwrapperdownload::nothingRecorded()
{
    const time_t t = time(nullptr) - 30 * 86400;
    tm parts{};
    gmtime_r(&t, &parts);
    const QString day = QString::asprintf("%04d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    downloadProbe probe;
    void *session = download(probe,
                             QString(R"({"channel": 0, "union flag": 1, "begin time": "%1 10:00:00", "end time": "%1 11:00:00", "file name": "%2"})")
                                 .arg(day, m_dir.filePath("none.rec")),
                             true);
    QVERIFY(session);
    QVERIFY(probe.waitWord("no file"));
    QCOMPARE(sdkwrapper_stop_download(0, session), 0);
}

ZQ_TEST_MAIN(tst_sdkwrapperdownload)
#include "tst_sdkwrapperdownload.moc"
