// P2P tunnels and device HTTP clients of the own kind against virtual devices on 127.0.0.1: a tunnel carries bytes
// to a device's port, directly or through the P2P forwarder; the HTTP client gets the device's answer over HTTP
// and HTTPS, reports a failing URL as a failure, and stops while its answer arrives.

#include "p2p_tunnel.h"
#include "wrapper_identity.h"
#include "zq_wrapper_http_client.h"
#include "zqtesthome.h"
#include "zqwrappertestkit.h"

#include <QtTest>

#include <QTcpSocket>

namespace {

// The chunks of one HTTP answer; any that comes after the client's stop returned is counted as late.
struct httpProbe
{
    std::mutex lock;
    std::string body;
    int status = 0;
    zqRecorder<int> states;
    std::atomic<bool> stopped{false};
    std::atomic<int> late{0};
    // How the answer's callback meets the stop (see httpStopWhileAnswerArrives).
    enum stopWay { none, fromOtherThread, fromInside } way = none;
    std::atomic<void *> session{nullptr};
    std::atomic<bool> inside{false}, stopBegun{false}, left{false};
    std::atomic<int> insideStopResult{1};

    static void answer(const char *data, int length, int httpStatus, int state, void *user)
    {
        auto *self = static_cast<httpProbe *>(user);
        if (self->stopped)
            ++self->late;
        {
            std::lock_guard<std::mutex> l(self->lock);
            self->body.append(data, size_t(length));
            self->status = httpStatus;
        }
        if (self->way == fromOtherThread) {
            self->inside = true;
            zqWaitUntil([&] { return self->stopBegun.load(); });
            // Gives the stop the time to reach its wait for this call.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            self->left = true;
        } else if (self->way == fromInside) {
            zqWaitUntil([&] { return self->session.load() != nullptr; });
            self->insideStopResult = zq_wrapper_http_client_stop(self->session.load());
            self->stopped = true;
        }
        self->states.add(state);
    }
    std::string text()
    {
        std::lock_guard<std::mutex> l(lock);
        return body;
    }
};

void *startHttp(httpProbe &probe, const QString &json)
{
    const QByteArray text = json.toUtf8();
    sdkwrapper_http_client_request r{text.constData(), httpProbe::answer, &probe};
    return zq_wrapper_http_client_start(&r);
}

}  // namespace

class tst_sdkwrappertunnel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void tunnelTables_data();
    void tunnelTables();
    void tunnelStatusTexts();
    void tunnelCarriesBytes_data();
    void tunnelCarriesBytes();
    void tunnelToNobody();
    void tunnelRefusals_data();
    void tunnelRefusals();
    void httpAnswer_data();
    void httpAnswer();
    void httpFailures_data();
    void httpFailures();
    void httpStopWhileAnswerArrives_data();
    void httpStopWhileAnswerArrives();

private:
    QString url(bool https, const QString &path = "/API/Login/Range") const;

    zqdevsim m_sim;
    zqdevsimdevice *m_camera = nullptr;
    std::unique_ptr<zqDeviceLog> m_log;
};

void tst_sdkwrappertunnel::initTestCase()
{
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    QCOMPARE(m_sim.addDevice(zqTestDevice("ipc", 1), &error), 0);
    m_camera = m_sim.device(0);
    // HTTPS trusts the virtual devices' test authority.
    qputenv("SSL_CERT_FILE", QByteArray::fromStdString(m_sim.caFile()));
    ZQNetInit();
    const QByteArray init =
        QString(R"({"tq main server addr": "127.0.0.1", "tq main server port": %1})").arg(m_sim.forwarderPort()).toUtf8();
    QCOMPARE(sdkwrapper_sdk_init(0, init.constData()), 0);
}

void tst_sdkwrappertunnel::cleanupTestCase()
{
    ZQNetRelease();
    m_sim.stop();
}

void tst_sdkwrappertunnel::init()
{
    m_log.reset();
    m_log = std::make_unique<zqDeviceLog>();
    m_camera->clearHttpFaults();
}

QString tst_sdkwrappertunnel::url(bool https, const QString &path) const
{
    return QString("%1://127.0.0.1:%2%3")
        .arg(https ? "https" : "http")
        .arg(https ? m_camera->httpsPort() : m_camera->httpPort())
        .arg(path);
}

void tst_sdkwrappertunnel::tunnelTables_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("p2p");
    QTest::addColumn<int>("oem");
    QTest::newRow("ip") << "ip" << 0 << 0;
    QTest::newRow("id") << "id" << 1 << 0;
    QTest::newRow("zorv") << "zorv" << 2 << 0;
    QTest::newRow("quenta") << "quenta" << 4 << 2;
    QTest::newRow("qnt") << "qnt" << 4 << 2;
    QTest::newRow("tq") << "tq" << 5 << 0;
    QTest::newRow("zqtq") << "zqtq" << 7 << 0;
    QTest::newRow("velmar v2") << "velmar v2" << 9 << 0;
    QTest::newRow("fennox ur") << "fennox ur" << 11 << 0;
    QTest::newRow("ddns") << "ddns" << 23 << 0;
    QTest::newRow("zq") << "zq" << 24 << 0;
    QTest::newRow("default") << "default" << 0 << 0;
    QTest::newRow("selvik") << "selvik" << 0 << 16;
    QTest::newRow("upper case") << "ID" << 0 << 0;
}

void tst_sdkwrappertunnel::tunnelTables()
{
    QFETCH(QString, name);
    QFETCH(int, p2p);
    QFETCH(int, oem);
    QCOMPARE(wrapper_identity::tunnel_p2p_platform(name.toStdString()), p2p);
    QCOMPARE(wrapper_identity::tunnel_oem_number(name.toStdString()), oem);
}

void tst_sdkwrappertunnel::tunnelStatusTexts()
{
    ZQNET_P2P_TUNNEL_STATUS s{};
    QCOMPARE(zqCompact(p2p_tunnel_status_of(s)), QString(R"({"status":"connecting"})"));
    s.code = 1;
    QCOMPARE(zqCompact(p2p_tunnel_status_of(s)), QString(R"({"status":""})"));
    s.code = 3;
    QCOMPARE(zqCompact(p2p_tunnel_status_of(s)), QString(R"({"status":"close"})"));
    s.code = 101;
    QCOMPARE(zqCompact(p2p_tunnel_status_of(s)), QString(R"({"info":null,"status":"success"})"));
    s.ip = "127.0.0.1";
    s.port = 8000;
    QCOMPARE(zqCompact(p2p_tunnel_status_of(s)), QString(R"({"info":{"ip":"127.0.0.1","port":8000},"status":"success"})"));
}

void tst_sdkwrappertunnel::tunnelCarriesBytes_data()
{
    QTest::addColumn<bool>("byId");
    QTest::addColumn<QString>("portKey");
    QTest::newRow("P2P ID through the forwarder") << true << "port";
    QTest::newRow("address, media port") << false << "media port";
}

void tst_sdkwrappertunnel::tunnelCarriesBytes()
{
    QFETCH(bool, byId);
    QFETCH(QString, portKey);
    const QString target = byId ? QString::fromStdString(m_camera->p2pId()) : QString("127.0.0.1");
    const QByteArray json = QString(R"({"ip or id": "%1", "%2": %3, "p2p type": "%4", "protocol": "http"})")
                                .arg(target, portKey)
                                .arg(m_camera->httpPort())
                                .arg(byId ? "id" : "ip")
                                .toUtf8();
    zqWrapperProbe probe;
    void *session = sdkwrapper_start_p2p_tunnel(0, json.constData(), zqWrapperProbe::status, &probe);
    QVERIFY(session);
    QCOMPARE(static_cast<p2p_tunnel *>(base_instance::of(session))->port(), m_camera->httpPort());
    QVERIFY(probe.waitWord("success"));
    QCOMPARE(probe.words().front(), std::string("connecting"));
    const QJsonObject info = probe.report("success").value("info").toObject();
    QCOMPARE(info.value("real_ip_or_id").toString(), target);
    QCOMPARE(info.value("real_port").toInt(), m_camera->httpPort());
    QCOMPARE(info.value("protocol").toString(), QString("http"));
    QCOMPARE(info.value("ip").toString(), QString("127.0.0.1"));
    const quint16 local = quint16(info.value("port").toInt());

    // The device's JSON API answers at the tunnel's local end.
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", local);
    QVERIFY(socket.waitForConnected(5000));
    socket.write("POST /API/Login/Range HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
    QByteArray answer;
    while (socket.waitForReadyRead(5000))
        answer += socket.readAll();
    QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());
    QVERIFY(answer.contains("\"success\""));

    // Not a session of a device: only the stop-and-delete call takes it.
    QCOMPARE(sdkwrapper_stop_session(0, session), -5);
    QCOMPARE(sdkwrapper_stop_http_client(0, session), 0);
    QCOMPARE(zq_wrapper_http_client_stop(session), -5);
    const QString name = QString("[%1] call <p2p_tunnel ").arg(target);
    QCOMPARE(m_log->count(name + "start> result:success\n"), 1);
    QCOMPARE(m_log->count(name + "stop> result:success\n"), 1);
    // The local end is closed with the tunnel.
    QTcpSocket after;
    after.connectToHost("127.0.0.1", local);
    QVERIFY(!after.waitForConnected(5000));
}

void tst_sdkwrappertunnel::tunnelToNobody()
{
    zqWrapperProbe probe;
    void *session = sdkwrapper_start_p2p_tunnel(0, R"({"ip or id": "ZQNOBODY", "p2p type": "id", "port": 80})",
                                                zqWrapperProbe::status, &probe);
    QVERIFY(session);
    QVERIFY(probe.waitWord("close"));
    QCOMPARE(probe.words(), (std::vector<std::string>{"connecting", "close"}));
    // The tunnel's state does not end the session: its caller does.
    QCOMPARE(sdkwrapper_stop_http_client(0, session), 0);
}

void tst_sdkwrappertunnel::tunnelRefusals_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("entry");
    QTest::newRow("array") << "[1]" << "[] call <p2p_tunnel start> error:zq_parse_json_error\n";
    QTest::newRow("port beyond 65535") << R"({"ip or id": "127.0.0.1", "port": 65536})"
                                       << "[] call <p2p_tunnel start> error:zq_parse_json_error\n";
    QTest::newRow("over-long address") << QString(R"({"ip or id": "%1", "port": 80})").arg(QString(256, 'a'))
                                       << "[] call <p2p_tunnel start> error:zq_parse_json_error\n";
    QTest::newRow("no address") << R"({"port": 80})" << "[] call <p2p_tunnel start> result:fail\n";
}

void tst_sdkwrappertunnel::tunnelRefusals()
{
    QFETCH(QString, json);
    QFETCH(QString, entry);
    zqWrapperProbe probe;
    QVERIFY(!sdkwrapper_start_p2p_tunnel(0, json.toUtf8().constData(), zqWrapperProbe::status, &probe));
    QVERIFY(!sdkwrapper_start_p2p_tunnel(1, "{}", zqWrapperProbe::status, &probe));
    QCOMPARE(m_log->text().right(entry.size()), entry);
    QCOMPARE(probe.statuses.size(), size_t(0));
}

void tst_sdkwrappertunnel::httpAnswer_data()
{
    QTest::addColumn<bool>("https");
    QTest::addColumn<QString>("json");  // %1: the URL
    QTest::newRow("http get") << false << R"({"http_method": "get", "url": "%1"})";
    QTest::newRow("http post") << false << R"({"http_method": "post", "url": "%1", "post_data": "{\"data\":{}}"})";
    QTest::newRow("https, GET in capitals posts") << true << R"({"http_method": "GET", "url": "%1", "post_data": "{}"})";
}

void tst_sdkwrappertunnel::httpAnswer()
{
    QFETCH(bool, https);
    QFETCH(QString, json);
    httpProbe probe;
    void *session = startHttp(probe, json.arg(url(https)));
    QVERIFY(session);
    QVERIFY(probe.states.waitForItem(1));
    QCOMPARE(probe.status, 200);
    QVERIFY2(probe.text().find("\"success\"") != std::string::npos, probe.text().c_str());
    QVERIFY(probe.text().find("min_len") != std::string::npos);
    QCOMPARE(sdkwrapper_stop_http_client(0, session), 0);
    QCOMPARE(sdkwrapper_stop_http_client(0, session), -5);
    QCOMPARE(m_log->count("[] call <zq_wrapper_http_client start> result:success\n"), 1);
    QCOMPARE(m_log->count("[] call <zq_wrapper_http_client stop> result:success\n"), 1);
}

void tst_sdkwrappertunnel::httpFailures_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("entry");
    QTest::newRow("nobody at the port") << R"({"url": "http://127.0.0.1:1/API/Login/Range"})" << true
                                        << "[] call <zq_wrapper_http_client start> result:success\n";
    QTest::newRow("not HTTP") << R"({"url": "ftp://127.0.0.1/"})" << false
                              << "[] call <zq_wrapper_http_client start> result:fail\n";
    QTest::newRow("no url") << R"({"http_method": "get"})" << false
                            << "[] call <zq_wrapper_http_client start> error:zq_parse_json_error\n";
    QTest::newRow("not JSON") << "{" << false << "[] call <zq_wrapper_http_client start> error:zq_parse_json_error\n";
    QTest::newRow("post data as object") << R"({"url": "http://127.0.0.1:1/", "post_data": {}})" << false
                                         << "[] call <zq_wrapper_http_client start> error:zq_parse_json_error\n";
}

void tst_sdkwrappertunnel::httpFailures()
{
    QFETCH(QString, json);
    QFETCH(bool, started);
    QFETCH(QString, entry);
    httpProbe probe;
    void *session = startHttp(probe, json);
    QCOMPARE(session != nullptr, started);
    QVERIFY2(m_log->text().contains(entry), qPrintable(m_log->text()));
    if (!started) {
        QCOMPARE(probe.states.size(), size_t(0));
        QVERIFY(!zq_wrapper_http_client_start(nullptr));
        return;
    }
    // The failure is told through the callback, not hidden.
    QVERIFY(probe.states.waitForItem(-1));
    QCOMPARE(probe.states.items(), std::vector<int>{-1});
    QCOMPARE(zq_wrapper_http_client_stop(session), 0);
}

void tst_sdkwrappertunnel::httpStopWhileAnswerArrives_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("from another thread") << int(httpProbe::fromOtherThread);
    QTest::newRow("from inside the answer") << int(httpProbe::fromInside);
    QTest::newRow("before the answer") << int(httpProbe::none);
}

void tst_sdkwrappertunnel::httpStopWhileAnswerArrives()
{
    QFETCH(int, way);
    const bool before = way == httpProbe::none;
    if (before) {
        zqdevsimhttpfault slow;
        slow.delayMs = 300;
        m_camera->setHttpFault("/API/Login/Range", slow);
    }
    const QString json = QString(R"({"http_method": "get", "url": "%1"})").arg(url(false));
    httpProbe probe;
    probe.way = httpProbe::stopWay(way);
    void *session = startHttp(probe, json);
    QVERIFY(session);
    probe.session = session;
    if (way == httpProbe::fromOtherThread) {
        QVERIFY(zqWaitUntil([&] { return probe.inside.load(); }));
        bool leftFirst = false;
        std::thread stopper([&] {
            probe.stopBegun = true;
            zq_wrapper_http_client_stop(session);
            leftFirst = probe.left;
            probe.stopped = true;
        });
        stopper.join();
        // The stop waited for the answer under way.
        QVERIFY(leftFirst);
    } else if (way == httpProbe::fromInside) {
        QVERIFY(zqWaitUntil([&] { return probe.stopped.load(); }));
        QCOMPARE(probe.insideStopResult.load(), 0);
    } else {
        QCOMPARE(zq_wrapper_http_client_stop(session), 0);
        probe.stopped = true;
    }
    // A later request's answer comes, so the stopped one has had its chance to be late.
    httpProbe next;
    void *later = startHttp(next, json);
    QVERIFY(next.states.waitForItem(1));
    QCOMPARE(zq_wrapper_http_client_stop(later), 0);
    QCOMPARE(probe.late.load(), 0);
    QCOMPARE(probe.states.size(), size_t(before ? 0 : 1));
    QCOMPARE(m_log->count("[] call <zq_wrapper_http_client stop> result:success\n"), 2);
}

ZQ_TEST_MAIN(tst_sdkwrappertunnel)
#include "tst_sdkwrappertunnel.moc"
