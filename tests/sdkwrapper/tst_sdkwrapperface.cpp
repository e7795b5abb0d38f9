// AI report and face parameter sessions of the own kind: the reader of face snapshot reports against reports
// built byte by byte, and both sessions against virtual AI cameras on 127.0.0.1.

#include "wrapper_device.h"
#include "wrapper_face_report.h"
#include "wrapper_face_session.h"
#include "zqtesthome.h"
#include "zqwrappertestkit.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace {

// 2024-03-05 10:00:00 UTC, the date of every item below.
constexpr qint64 kStart = 1709632800;

struct faceItem
{
    int kind = 0, qualifier = 0;
    QByteArray picture1, picture2, feature, background;
    std::vector<std::pair<size_t, float>> floats;
    bool ends = true;  // an end date 5 s after the start
};

QByteArray faceReport(int version, const std::vector<faceItem> &items, const QByteArray *shared = nullptr)
{
    zqTestRecord header(12);
    header.u32(0, 12).u32(4, uint32_t(items.size() + (shared ? 1 : 0))).u16(8, uint16_t(version)).u8(10, shared ? 1 : 0);
    QByteArray out(header.chars(), int(header.size()));
    for (const faceItem &i : items) {
        zqTestRecord h(112);
        h.u32(0, 112).u32(4, 1).u32(8, uint32_t(i.picture1.size())).u32(12, uint32_t(i.picture2.size())).u32(16, 7);
        h.u16(36, 24).u8(38, 3).u8(39, 5).u8(40, 10);
        if (i.ends)
            h.u16(44, 24).u8(46, 3).u8(47, 5).u8(48, 10).u8(50, 5);
        h.u8(54, uint8_t(i.kind)).u8(56, 95).u8(57, uint8_t(i.qualifier));
        h.u32(64, uint32_t(i.feature.size())).u32(68, uint32_t(i.background.size()));
        for (const auto &f : i.floats) {
            uint32_t bits;
            std::memcpy(&bits, &f.second, sizeof bits);
            h.u32(f.first, bits);
        }
        out += QByteArray(h.chars(), int(h.size())) + i.picture1 + i.picture2;
        if (version >= 3)
            out += i.feature;
        if (version >= 4)
            out += i.background;
    }
    if (shared) {
        zqTestRecord record(12);
        record.u32(0, 12).u32(8, uint32_t(shared->size()));
        out += QByteArray(record.chars(), int(record.size())) + *shared;
    }
    return out;
}

QString document(const QString &json) { return json.isEmpty() ? QString() : zqCompact(zqParse(json.toStdString())); }

struct faceProbe : zqWrapperProbe
{
    zqRecorder<std::pair<std::string, std::string>> reports;  // header, data
    zqRecorder<std::string> answers;

    static void report(const unsigned char *data, unsigned int length, const char *header, void *user)
    {
        static_cast<faceProbe *>(user)->reports.add({header, std::string(reinterpret_cast<const char *>(data), length)});
    }
    static void answer(const unsigned char *data, unsigned int length, void *user)
    {
        static_cast<faceProbe *>(user)->answers.add(std::string(reinterpret_cast<const char *>(data), length));
    }
    QString header(size_t i) const { return zqCompact(zqParse(reports.items().at(i).first)); }
    Json::Value data(size_t i) const { return zqParse(reports.items().at(i).second); }
};

void *startFace(void *device, faceProbe &probe, bool report)
{
    sdkwrapper_face_request r{};
    r.device = device;
    r.dataCallback = report ? reinterpret_cast<void *>(faceProbe::report) : reinterpret_cast<void *>(faceProbe::answer);
    r.statusCallback = zqWrapperProbe::status;
    r.user = &probe;
    return report ? sdkwrapper_start_human_face_alarm_report(0, &r) : sdkwrapper_start_human_face_remote_param(0, &r);
}

bool isJpeg(const Json::Value &base64)
{
    return QByteArray::fromBase64(QByteArray::fromStdString(base64.asString())).startsWith("\xFF\xD8");
}

}  // namespace

class tst_sdkwrapperface : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void faceSnapshotReports_data();
    void faceSnapshotReports();
    void reportsFromDevice();
    void oneSubscriptionPerDevice();
    void noReportAfterStop();
    void statusWords();
    void startRefusals_data();
    void startRefusals();
    void parameterChannel();
    void sendOnClosedChannel();
    void logoutStopsFaceSessions();
    void remoteTestAnswers();

private:
    void *login();

    zqdevsim m_sim;
    zqdevsimdevice *m_camera = nullptr;
    void *m_device = nullptr;
    std::unique_ptr<zqDeviceLog> m_log;
};

void tst_sdkwrapperface::initTestCase()
{
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    QCOMPARE(m_sim.addDevice(zqTestDevice("aicamera", 1), &error), 0);
    m_camera = m_sim.device(0);
    ZQNetInit();
    m_device = login();
    QVERIFY(m_device);
}

void tst_sdkwrapperface::cleanupTestCase()
{
    sdkwrapper_destroy_device(0, m_device);
    ZQNetRelease();
    m_sim.stop();
}

void tst_sdkwrapperface::init()
{
    m_log.reset();
    m_log = std::make_unique<zqDeviceLog>();
}

void *tst_sdkwrapperface::login()
{
    static zqWrapperProbe probes[4];
    static int used = 0;
    zqWrapperProbe &probe = probes[used++ % 4];
    return zqLoggedIn(probe, m_camera->mediaPort());
}

void tst_sdkwrapperface::faceSnapshotReports_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QString>("faces");
    QTest::addColumn<QString>("objects");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    faceItem face;
    face.picture1 = "abc";
    face.picture2 = "de";
    face.feature = "wxyz";
    face.background = "bg";
    face.floats = {{72, 30.9f}, {76, -3.7f}, {92, nan}, {96, 200.5f}, {100, 1.0f}};
    const QString times = QString(R"("Chn":1,"SnapId":7,"StartTime":%1,"EndTime":%2)").arg(kStart).arg(kStart + 5);
    const QString pictures = R"("Image2":"YWJj","Image3":"ZGU=","Image4":"Ymc=","Feature":"d3h5eg==")";
    QTest::newRow("face, version 5")
        << faceReport(5, {face})
        << QString(R"({"FaceInfo":[{%1,"Score":95,%2,"FaceAttr":{"Age":30,"Beauty":-3,"Race":-1,"Expression":-56,)"
                   R"("Gender":1,"GlassType":0,"MouthMask":0,"bFAttr":true}}]})").arg(times, pictures)
        << "";
    QTest::newRow("face, version 4: no attributes")
        << faceReport(4, {face}) << QString(R"({"FaceInfo":[{%1,"Score":95,%2}]})").arg(times, pictures) << "";
    QTest::newRow("face, version 2: no feature, no background")
        << faceReport(2, {face}) << QString(R"({"FaceInfo":[{%1,"Score":95,"Image2":"YWJj","Image3":"ZGU="}]})").arg(times)
        << "";
    faceItem open = face;
    open.ends = false;
    QTest::newRow("no end date: the start")
        << faceReport(2, {open})
        << QString(R"({"FaceInfo":[{"Chn":1,"SnapId":7,"StartTime":%1,"EndTime":%1,"Score":95,"Image2":"YWJj",)"
                   R"("Image3":"ZGU="}]})").arg(kStart)
        << "";

    const auto object = [](int kind, int qualifier) {
        faceItem i;
        i.kind = kind;
        i.qualifier = qualifier;
        i.picture1 = "obj";
        i.picture2 = "xx";
        i.feature = "ffff";
        i.background = "bg";
        return i;
    };
    const QString objectOf = QString(R"({"SnapedObjInfo":[{%1,"Type":%2,"ObjectImage":"b2Jq","Background":"Ymc="}]})");
    QTest::newRow("kind 3, qualifier 2: type 5") << faceReport(4, {object(3, 2)}) << "" << objectOf.arg(times).arg(5);
    QTest::newRow("kind 1, qualifier 1: type 7") << faceReport(4, {object(1, 1)}) << "" << objectOf.arg(times).arg(7);
    QTest::newRow("kind 2: its picture 1") << faceReport(4, {object(2, 0)}) << "" << objectOf.arg(times).arg(2);
    QTest::newRow("kind 9: no pictures")
        << faceReport(4, {object(9, 0)}) << "" << QString(R"({"SnapedObjInfo":[{%1,"Type":9}]})").arg(times);

    faceItem bare = face;
    bare.background.clear();
    faceItem bareObject = object(1, 0);
    bareObject.background.clear();
    const QByteArray shared = "sh";
    QTest::newRow("shared background")
        << faceReport(4, {bare, bareObject, face}, &shared)
        << QString(R"({"FaceInfo":[{%1,"Score":95,"Image2":"YWJj","Image3":"ZGU=","Image4":"c2g=","Feature":"d3h5eg=="},)"
                   R"({%1,"Score":95,%2}]})").arg(times, pictures)
        << QString(R"({"SnapedObjInfo":[{%1,"Type":1,"ObjectImage":"b2Jq","Background":"c2g="}]})").arg(times);
    QTest::newRow("shared background alone") << faceReport(4, {}, &shared) << "" << "";

    const QByteArray good = faceReport(4, {face});
    QByteArray version1 = good;
    version1[8] = 1;
    QByteArray headerPastEnd = good;
    headerPastEnd[1] = 0x10;
    QByteArray itemPastEnd = good;
    itemPastEnd[13] = 0x10;
    std::vector<faceItem> many(65);
    QTest::newRow("version 1") << version1 << "" << "";
    QTest::newRow("three bytes") << good.left(3) << "" << "";
    QTest::newRow("report header past the end") << headerPastEnd << "" << "";
    QTest::newRow("item header past the end") << itemPastEnd << "" << "";
    QTest::newRow("picture past the end") << good.left(good.size() - 1) << "" << "";
    QTest::newRow("shared background record missing") << faceReport(4, {face}, &shared).left(good.size()) << "" << "";
    QTest::newRow("more items than a report holds") << faceReport(4, many) << "" << "";
}

void tst_sdkwrapperface::faceSnapshotReports()
{
    QFETCH(QByteArray, report);
    QFETCH(QString, faces);
    QFETCH(QString, objects);
    wrapper_face_report r;
    const bool ok = r.parse(reinterpret_cast<const uint8_t *>(report.constData()), size_t(report.size()));
    QCOMPARE(r.faces().empty() ? QString() : zqCompact(r.face_document()), document(faces));
    QCOMPARE(r.objects().empty() ? QString() : zqCompact(r.object_document()), document(objects));
    if (!ok)
        QVERIFY(r.faces().empty() && r.objects().empty());
}

void tst_sdkwrapperface::reportsFromDevice()
{
    faceProbe probe;
    void *session = startFace(m_device, probe, true);
    QVERIFY(session);
    QVERIFY(probe.waitWord("success"));
    m_camera->injectFaceReport(0);
    QVERIFY(probe.reports.waitForCount(1));
    QCOMPARE(probe.header(0), QString(R"({"report type":1,"version":5})"));
    const Json::Value face = probe.data(0)["FaceInfo"][0];
    QCOMPARE(face["Chn"].asInt(), 0);
    QCOMPARE(face["Score"].asInt(), 90);
    QCOMPARE(face["FaceAttr"]["Age"].asInt(), 30);
    QVERIFY(face["FaceAttr"]["bFAttr"].asBool());
    QVERIFY(isJpeg(face["Image2"]));
    QVERIFY(qAbs(qint64(face["StartTime"].asUInt64()) - qint64(time(nullptr))) < 60);

    m_camera->injectFaceReport(0, 2);
    QVERIFY(probe.reports.waitForCount(2));
    QCOMPARE(probe.header(1), QString(R"({"report type":2,"version":5})"));
    const Json::Value object = probe.data(1)["SnapedObjInfo"][0];
    QCOMPARE(object["Type"].asInt(), 2);
    QVERIFY(isJpeg(object["ObjectImage"]));

    // Type 3 is dropped; type 6 comes after it unchanged.
    m_camera->injectReport(3, 1, {9});
    m_camera->injectReport(6, 4, {1, 0, 3});
    QVERIFY(probe.reports.waitForCount(3));
    QCOMPARE(probe.header(2), QString(R"({"report type":6,"version":4})"));
    QCOMPARE(probe.reports.items().at(2).second, std::string("\x01\x00\x03", 3));
    QCOMPARE(sdkwrapper_stop_session(0, session), 0);
    QVERIFY(m_log->text().contains("[127.0.0.1] call <human_face_alarm_report start> result:success\n"));
    QVERIFY(m_log->text().contains("[127.0.0.1] call <human_face_alarm_report stop> result:success\n"));
    QCOMPARE(sdkwrapper_stop_session(0, session), -5);
}

void tst_sdkwrapperface::oneSubscriptionPerDevice()
{
    faceProbe first, second;
    void *session = startFace(m_device, first, true);
    QVERIFY(session);
    QVERIFY(!startFace(m_device, second, true));
    QCOMPARE(m_log->count("human_face_alarm_report start"), 1);
    QCOMPARE(sdkwrapper_stop_session(0, session), 0);

    // Starts at the same moment: the look for a running one and the registration are one step.
    constexpr int kStarts = 4;
    faceProbe probes[kStarts];
    void *sessions[kStarts] = {};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kStarts; ++i)
        threads.emplace_back([&, i] {
            while (!go.load()) {
            }
            sessions[i] = startFace(m_device, probes[i], true);
        });
    go = true;
    for (std::thread &t : threads)
        t.join();
    QCOMPARE(int(std::count_if(std::begin(sessions), std::end(sessions), [](void *s) { return s != nullptr; })), 1);
    QCOMPARE(wrapper_device::of(m_device)->session_count(), size_t(1));
    for (void *s : sessions)
        if (s)
            QCOMPARE(sdkwrapper_stop_session(0, s), 0);
}

void tst_sdkwrapperface::noReportAfterStop()
{
    void *other = login();
    QVERIFY(other);
    faceProbe stopped, running;
    void *a = startFace(m_device, stopped, true);
    void *b = startFace(other, running, true);
    QVERIFY(a && b);
    QVERIFY(stopped.waitWord("success") && running.waitWord("success"));
    QCOMPARE(sdkwrapper_stop_session(0, a), 0);
    m_camera->injectFaceReport(0);
    QVERIFY(running.reports.waitForCount(1));
    QCOMPARE(stopped.reports.size(), size_t(0));
    QCOMPARE(sdkwrapper_destroy_device(0, other), 0);
}

void tst_sdkwrapperface::statusWords()
{
    faceProbe probe;
    void *session = startFace(m_device, probe, false);
    QVERIFY(session);
    QVERIFY(probe.waitWord("success"));
    wrapper_face_session::statusCallback(3, base_instance::of(session));
    wrapper_face_session::statusCallback(2, base_instance::of(session));
    QCOMPARE(probe.words(), (std::vector<std::string>{"success", "fail"}));
    QCOMPARE(sdkwrapper_stop_session(0, session), 0);
}

void tst_sdkwrapperface::startRefusals_data()
{
    QTest::addColumn<bool>("report");
    QTest::newRow("report subscription") << true;
    QTest::newRow("parameter channel") << false;
}

void tst_sdkwrapperface::startRefusals()
{
    QFETCH(bool, report);
    faceProbe probe;
    QVERIFY(!(report ? sdkwrapper_start_human_face_alarm_report(0, nullptr) : sdkwrapper_start_human_face_remote_param(0, nullptr)));
    QVERIFY(!startFace(nullptr, probe, report));
    int notADevice = 0;
    QVERIFY(!startFace(&notADevice, probe, report));
    void *offline = sdkwrapper_create_device(0);
    QVERIFY(!startFace(offline, probe, report));
    const QString name = report ? "human_face_alarm_report" : "human_face_remote_param";
    QVERIFY2(m_log->text().contains(QString("[] call <%1 start> result:fail\n").arg(name)), qPrintable(m_log->text()));
    QCOMPARE(probe.statuses.size(), size_t(0));
    sdkwrapper_destroy_device(0, offline);
}

void tst_sdkwrapperface::parameterChannel()
{
    const std::string answer = R"({"result":"success","data":{"threshold":80}})";
    m_camera->setParamAnswer("faceThreshold", answer);
    faceProbe probe, second;
    void *session = startFace(m_device, probe, false);
    void *another = startFace(m_device, second, false);
    QVERIFY(session && another);
    QVERIFY(probe.waitWord("success"));
    const QByteArray request = R"({"cmd":"faceThreshold"})";
    QCOMPARE(sdkwrapper_send_alarm_param_json(0, session, request.constData(), request.size()), 0);
    QVERIFY(probe.answers.waitForCount(1));
    QCOMPARE(probe.answers.items().front(), answer);
    QVERIFY(zqWaitUntil([&] {
        const auto log = m_camera->log();
        return std::find(log.begin(), log.end(), "ai param " + request.toStdString()) != log.end();
    }));
    QCOMPARE(second.answers.size(), size_t(0));
    QCOMPARE(sdkwrapper_send_alarm_param_json(0, session, nullptr, 5), -1);
    QCOMPARE(sdkwrapper_send_alarm_param_json(0, session, request.constData(), 0), -1);
    QCOMPARE(sdkwrapper_send_alarm_param_json(0, session, request.constData(), 4 * 1024 * 1024 + 1), -1);
    QCOMPARE(sdkwrapper_send_alarm_param_json(0, nullptr, request.constData(), request.size()), -5);
    faceProbe reports;
    void *subscription = startFace(m_device, reports, true);
    QCOMPARE(sdkwrapper_send_alarm_param_json(0, subscription, request.constData(), request.size()), -1);
    for (void *s : {session, another, subscription})
        QCOMPARE(sdkwrapper_stop_session(0, s), 0);
    QCOMPARE(m_log->count("[127.0.0.1] call <human_face_remote_param stop> result:success\n"), 2);
}

void tst_sdkwrapperface::sendOnClosedChannel()
{
    // A camera of its own: the drop closes every connection to it.
    std::string error;
    const int index = m_sim.addDevice(zqTestDevice("aicamera", 1), &error);
    QVERIFY2(index > 0, error.c_str());
    zqdevsimdevice *camera = m_sim.device(index);
    zqWrapperProbe deviceProbe;
    void *device = zqLoggedIn(deviceProbe, camera->mediaPort());
    QVERIFY(device);
    faceProbe probe;
    void *session = startFace(device, probe, false);
    QVERIFY(session && probe.waitWord("success"));
    QCOMPARE(sdkwrapper_send_alarm_param_json(0, session, "{}", 2), 0);
    camera->dropConnections();
    // What the closed channel did not send is a failure, not a silent loss.
    QTRY_COMPARE_WITH_TIMEOUT(sdkwrapper_send_alarm_param_json(0, session, "{}", 2), -1, 15000);
    QCOMPARE(sdkwrapper_stop_session(0, session), 0);
    QCOMPARE(sdkwrapper_destroy_device(0, device), 0);
}

void tst_sdkwrapperface::logoutStopsFaceSessions()
{
    void *device = login();
    QVERIFY(device);
    faceProbe a, b;
    void *report = startFace(device, a, true);
    void *param = startFace(device, b, false);
    QVERIFY(report && param);
    QCOMPARE(sdkwrapper_device_logout(0, device), 0);
    QCOMPARE(m_log->count("call <logout_clear_instance> name:human_face_alarm_report\n"), 1);
    QCOMPARE(m_log->count("call <logout_clear_instance> name:human_face_remote_param\n"), 1);
    QCOMPARE(sdkwrapper_stop_session(0, report), -5);
    QCOMPARE(sdkwrapper_send_alarm_param_json(0, param, "{}", 2), -5);
    QCOMPARE(sdkwrapper_destroy_device(0, device), 0);
}

void tst_sdkwrapperface::remoteTestAnswers()
{
    zqRecorder<std::pair<int, std::string>> answers;
    auto callback = [](int message, const char *text, void *user) {
        static_cast<zqRecorder<std::pair<int, std::string>> *>(user)->add({message, text});
    };
    // No remote test starts yet, but its callback stays registered for the answers.
    QCOMPARE(sdkwrapper_remote_test(0, m_device, 1, "{}", callback, &answers), -1);
    Json::Value value;
    value["result"] = "success";
    wrapper_device_notify_json(wrapper_device::of(m_device), 12, 6, value);
    wrapper_device_notify_json(wrapper_device::of(m_device), 13, 7, value);
    wrapper_device_notify_json(nullptr, 14, 7, value);
    QCOMPARE(answers.items().size(), size_t(1));
    QCOMPARE(answers.items().front().first, 13);
    QCOMPARE(zqCompact(zqParse(answers.items().front().second)), QString(R"({"result":"success"})"));
}

ZQ_TEST_MAIN(tst_sdkwrapperface)
#include "tst_sdkwrapperface.moc"
