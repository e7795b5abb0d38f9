// The network library's roads to devices other than a direct connection: LAN search and network change,
// the P2P forwarder and tunnels, the HTTP client and the HTTP form of the login.

#include "zqnethttp.h"
#include "zqnettestkit.h"
#include "zqnetproto.h"
#include "zqtesthome.h"

#include <QtTest>

#include <QTcpSocket>

#include <cerrno>

namespace {

struct searchResults
{
    zqRecorder<ZQNET_SEARCH_RESULT> found;
    std::atomic<int> ends{0};
    static int result(const ZQNET_SEARCH_RESULT *r, void *context)
    {
        auto *self = static_cast<searchResults *>(context);
        if (r)
            self->found.add(*r);
        else
            ++self->ends;
        return 1;
    }
};

}  // namespace

Q_DECLARE_METATYPE(std::string)

inline bool operator==(const ZQNET_SEARCH_RESULT &a, const ZQNET_SEARCH_RESULT &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class tst_zqnetremote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void lanSearch();
    void pointToPointSearch();
    void networkChange();
    void p2pServerNotice();
    void loginThroughForwarder();
    void tunnel();
    void httpClient_data();
    void httpClient();
    void httpChunkedAnswerLimits_data();
    void httpChunkedAnswerLimits();
    void httpLogin_data();
    void httpLogin();
    void httpLoginRefusals_data();
    void httpLoginRefusals();
    void httpAlarms();
    void httpCertificatePin();

private:
    zqdevsim m_sim;
    zqdevsimdevice *m_recorder = nullptr;
    zqdevsimdevice *m_camera = nullptr;
    zqdevsimdevice *m_api = nullptr;
    zqRecorder<std::string> m_notices;
};

namespace {
zqRecorder<std::string> *g_notices = nullptr;
int noticeCallback(const char *text, void *user)
{
    static_cast<zqRecorder<std::string> *>(user)->add(text);
    return 0;
}
}  // namespace

void tst_zqnetremote::initTestCase()
{
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    QCOMPARE(m_sim.addDevice(zqTestDevice("recorder", 8), &error), 0);
    QCOMPARE(m_sim.addDevice(zqTestDevice("ipc", 1), &error), 1);
    zqdevsimdeviceconfig api = zqTestDevice("ipc", 2);
    api.protocol = "http";
    QCOMPARE(m_sim.addDevice(api, &error), 2);
    m_recorder = m_sim.device(0);
    m_camera = m_sim.device(1);
    m_api = m_sim.device(2);
    // The library searches on the port the devices answer on; HTTPS trusts the devices' test authority.
    qputenv("ZQNET_SEARCH_PORT", QByteArray::number(m_sim.searchPort()));
    qputenv("SSL_CERT_FILE", QByteArray::fromStdString(m_sim.caFile()));
    g_notices = &m_notices;
    ZQNetInit();
}

void tst_zqnetremote::cleanupTestCase()
{
    ZQNetRelease();
    m_sim.stop();
}

void tst_zqnetremote::lanSearch()
{
    searchResults results;
    ZQNET_SEARCH_PARAM p{};
    p.callback = searchResults::result;
    p.context = &results;
    p.receiveTimeoutMs = 400;
    QCOMPARE(ZQNetSearchDev(&p), 1);
    QVERIFY(zqWaitUntil([&] { return results.ends == 1; }));
    const std::vector<ZQNET_SEARCH_RESULT> found = results.found.items();
    QCOMPARE(found.size(), size_t(3));
    const ZQNET_SEARCH_RESULT &r = found.front();
    QCOMPARE(std::string(r.ip), std::string("127.0.0.1"));
    QCOMPARE(int(r.mediaPort), m_recorder->mediaPort());
    QCOMPARE(int(r.webPort), m_recorder->httpPort());
    QCOMPARE(std::string(r.macAddr), m_recorder->mac());
    QCOMPARE(std::string(r.p2pId), m_recorder->p2pId());
    QCOMPARE(int(r.channelNumber), 8);
    QCOMPARE(int((r.deviceTypeUll >> 40) & 0xF), 3);
    QVERIFY(r.systemTime.year >= 2024);
    QCOMPARE(int(found[1].channelNumber), 1);
    QCOMPARE(ZQNetSearchDev(nullptr), 0);
}

void tst_zqnetremote::pointToPointSearch()
{
    searchResults results;
    ZQNET_SEARCH_P2P_PARAM p{};
    p.callback = searchResults::result;
    p.context = &results;
    p.receiveTimeoutMs = 400;
    std::strcpy(p.startIp, "127.0.0.1");
    std::strcpy(p.stopIp, "127.0.0.3");
    QCOMPARE(ZQNetSearchDevPoint2Point(&p), 1);
    QVERIFY(zqWaitUntil([&] { return results.ends == 1; }));
    QCOMPARE(results.found.size(), size_t(3));
    // A range the wrong way round, or too wide, is refused.
    std::strcpy(p.startIp, "127.0.0.9");
    QCOMPARE(ZQNetSearchDevPoint2Point(&p), 0);
    std::strcpy(p.startIp, "10.0.0.0");
    std::strcpy(p.stopIp, "10.1.0.0");
    QCOMPARE(ZQNetSearchDevPoint2Point(&p), 0);
}

void tst_zqnetremote::networkChange()
{
    ZQNET_NEW_DEV_INFO r{};
    std::strcpy(r.user, "admin");
    std::strcpy(r.password, "admin123");
    const uint8_t original[4] = {127, 0, 0, 1};
    const uint8_t changed[4] = {10, 1, 2, 3};
    std::memcpy(r.originalIp, original, 4);
    std::memcpy(r.changeIp, changed, 4);
    std::strcpy(r.macAddr, m_camera->mac().c_str());
    r.networkMode = 2;
    r.mediaPort = 9000;
    QCOMPARE(ZQNetSetNewDevInfoEx(&r), 1);
    QCOMPARE(m_camera->searchAnswer()["ip"].asString(), std::string("10.1.2.3"));
    // A wrong password is refused, and the password never travels in the clear.
    std::strcpy(r.password, "admin124");
    r.changeIp[3] = 4;
    QCOMPARE(ZQNetSetNewDevInfoEx(&r), 0);
    QCOMPARE(m_camera->searchAnswer()["ip"].asString(), std::string("10.1.2.3"));
    const std::vector<std::string> log = m_camera->log();
    QVERIFY(std::none_of(log.begin(), log.end(), [](const std::string &l) { return l.find("admin12") != std::string::npos; }));
    // An unknown device.
    std::strcpy(r.macAddr, "00:00:00:00:00:00");
    QCOMPARE(ZQNetSetNewDevInfoEx(&r), 0);
}

void tst_zqnetremote::p2pServerNotice()
{
    QCOMPARE(ZQNetRegisterP2PProcessCallback(noticeCallback, &m_notices), 0);
    ZQNET_P2P_SERVER_INFO info{};
    std::strcpy(info.mainServerAddr, "127.0.0.1");
    info.mainServerPort = m_sim.forwarderPort();
    QCOMPARE(ZQNetInitP2PServerInfo(&info), 0);
    QVERIFY(m_notices.waitForItem("p2p server connect success"));
    // A receiver that registers late learns how the servers stand.
    zqRecorder<std::string> late;
    ZQNetRegisterP2PProcessCallback(noticeCallback, &late);
    QVERIFY(late.waitForItem("p2p server connect success"));
    ZQNetRegisterP2PProcessCallback(nullptr, nullptr);
}

void tst_zqnetremote::loginThroughForwarder()
{
    ZQNET_P2P_SERVER_INFO info{};
    std::strcpy(info.mainServerAddr, "127.0.0.1");
    info.mainServerPort = m_sim.forwarderPort();
    ZQNetInitP2PServerInfo(&info);
    zqTestConnection c;
    QVERIFY(c.start(m_recorder->p2pId(), 9000, "admin", "admin123", ZQNET_PROTOCOL_MEDIA, 1) != 0);
    QVERIFY(c.waitStatus(101));
    // The relay mode comes first, so that it is known when the success is told.
    const std::vector<int> statuses = c.statuses.items();
    QCOMPARE(statuses[0], 122);
    ZQNET_HTTP_DEVICE_INFO http;
    QCOMPARE(ZQNetGetHttpDevInfo(c.handle, &http, int(sizeof http)), 1);
    QCOMPARE(std::string(http.realAddress), m_recorder->p2pId());
    QCOMPARE(http.realPort, m_recorder->mediaPort());

    // Streams travel the same road.
    zqRecorder<int> frames;
    ZQNET_PREVIEW_REQUEST r{};
    r.channel = 5;
    r.streamCode = 1;
    r.userValue = &frames;
    r.frameCallback = [](const unsigned char *, unsigned, void *user, void *) {
        static_cast<zqRecorder<int> *>(user)->add(1);
        return 1;
    };
    ZQNET_HANDLE stream = ZQNetStartPreviewV1(c.handle, &r);
    QVERIFY(frames.waitForCount(5));
    ZQNetStopPreview(c.handle, &stream);

    // An identifier no device has.
    zqTestConnection unknown;
    unknown.start("ZQNOBODY", 9000, "admin", "admin123", ZQNET_PROTOCOL_MEDIA, 1, false);
    QVERIFY(unknown.waitStatus(3));
}

void tst_zqnetremote::tunnel()
{
    ZQNET_P2P_SERVER_INFO info{};
    std::strcpy(info.mainServerAddr, "127.0.0.1");
    info.mainServerPort = m_sim.forwarderPort();
    ZQNetInitP2PServerInfo(&info);
    struct tunnelProbe
    {
        zqRecorder<int> codes;
        std::atomic<int> localPort{0};
        std::atomic<int> realPort{0};
        std::string protocol;
        static int status(const ZQNET_P2P_TUNNEL_STATUS *s)
        {
            auto *self = static_cast<tunnelProbe *>(s->userValue);
            if (s->code == 101) {
                self->localPort = int(s->port);
                self->realPort = int(s->realPort);
                self->protocol = s->protocol;
            }
            self->codes.add(s->code);
            return 0;
        }
    } probe;
    const std::string id = m_camera->p2pId();
    ZQNET_P2P_TUNNEL_REQUEST r{};
    r.address = id.c_str();
    r.port = m_camera->httpPort();
    r.p2pType = 1;
    r.statusCallback = tunnelProbe::status;
    r.userValue = &probe;
    r.protocolMask = ZQNET_PROTOCOL_HTTP;
    ZQNET_HANDLE tunnel = ZQNetStartP2PTunnel(&r);
    QVERIFY(tunnel != 0);
    QVERIFY(probe.codes.waitForItem(101));
    QCOMPARE(probe.codes.items().front(), 0);
    QCOMPARE(probe.realPort.load(), m_camera->httpPort());
    QCOMPARE(probe.protocol, std::string("http"));
    // The device's API answers on the local end of the tunnel.
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", quint16(probe.localPort.load()));
    QVERIFY(socket.waitForConnected(5000));
    socket.write("POST /API/Login/Range HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
    QByteArray answer;
    while (socket.waitForReadyRead(5000))
        answer += socket.readAll();
    QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());
    QVERIFY(answer.contains("\"success\""));
    ZQNetStopP2PTunnel(&tunnel);
    QCOMPARE(tunnel, ZQNET_HANDLE(0));

    // A device that cannot be reached.
    tunnelProbe failed;
    r.address = "ZQNOBODY";
    r.userValue = &failed;
    tunnel = ZQNetStartP2PTunnel(&r);
    QVERIFY(failed.codes.waitForItem(3));
    ZQNetStopP2PTunnel(&tunnel);
}

namespace {

struct httpProbe
{
    std::mutex lock;
    std::string body;
    int status = 0;
    zqRecorder<int> states;
    static int answer(const ZQNET_HTTP_ANSWER *a, int, int length, int state)
    {
        auto *self = static_cast<httpProbe *>(a->userValue);
        {
            std::lock_guard<std::mutex> l(self->lock);
            self->body.append(a->data, size_t(length));
            self->status = a->httpStatus;
        }
        self->states.add(state);
        return 0;
    }
};

}  // namespace

void tst_zqnetremote::httpClient_data()
{
    QTest::addColumn<bool>("https");
    QTest::addColumn<bool>("post");
    QTest::addColumn<bool>("gbk");
    QTest::newRow("http get") << false << false << false;
    QTest::newRow("http post") << false << true << false;
    QTest::newRow("https post") << true << true << false;
    QTest::newRow("answer in GBK") << false << true << true;
}

void tst_zqnetremote::httpClient()
{
    QFETCH(bool, https);
    QFETCH(bool, post);
    QFETCH(bool, gbk);
    zqdevsimdeviceconfig config = zqTestDevice("ipc", 1);
    config.gbk = gbk;
    config.name = "\xe6\xb5\x8b\xe8\xaf\x95";  // two Chinese characters, sent as GBK when asked
    std::string error;
    const int index = m_sim.addDevice(config, &error);
    QVERIFY(index >= 0);
    zqdevsimdevice *d = m_sim.device(index);
    httpProbe probe;
    const std::string url = std::string(https ? "https" : "http") + "://127.0.0.1:" +
                            std::to_string(https ? d->httpsPort() : d->httpPort()) + "/API/Login/Range";
    ZQNET_HTTP_CLIENT_REQUEST r{};
    r.url = url.c_str();
    r.postData = post ? "{\"version\":\"1.0\",\"data\":{}}" : nullptr;
    r.method = post ? 1 : 0;
    r.answerCallback = httpProbe::answer;
    r.userValue = &probe;
    ZQNET_HANDLE client = ZQNetStartHttpClient(&r);
    QVERIFY(client != 0);
    QVERIFY(probe.states.waitForItem(1));
    ZQNetStopHttpClient(&client);
    QCOMPARE(probe.status, 200);
    QVERIFY2(probe.body.find("\"success\"") != std::string::npos, probe.body.c_str());
    QVERIFY(probe.body.find("min_len") != std::string::npos);

    // The device's own description, in its charset, as the device sent it (gzip undone).
    httpProbe unauth;
    const std::string info = std::string("http://127.0.0.1:") + std::to_string(d->httpPort()) + "/API/Login/DeviceInfo/Get";
    r.url = info.c_str();
    r.userValue = &unauth;
    client = ZQNetStartHttpClient(&r);
    QVERIFY(unauth.states.waitForItem(1));
    ZQNetStopHttpClient(&client);
    QCOMPARE(unauth.status, 401);
    QVERIFY(unauth.body.find("no_permission") != std::string::npos);

    httpProbe bad;
    r.url = "ftp://127.0.0.1/";
    r.userValue = &bad;
    QCOMPARE(ZQNetStartHttpClient(&r), ZQNET_HANDLE(0));
    // A port with nothing behind it fails through the callback.
    httpProbe closed;
    r.url = "http://127.0.0.1:1/";
    r.userValue = &closed;
    client = ZQNetStartHttpClient(&r);
    QVERIFY(closed.states.waitForItem(-1));
    ZQNetStopHttpClient(&client);
}

namespace {

// A web server on 127.0.0.1 for one request: answers with a head, then sends the filler again and again
// until the client goes away or the limit has gone out, and then holds the connection open.
class scriptedPeer
{
public:
    scriptedPeer(std::string head, std::string filler, size_t limit)
        : m_head(std::move(head)), m_filler(std::move(filler)), m_limit(limit)
    {
        m_listener = zqListenLocal(4, m_port);
        if (m_listener >= 0)
            m_thread = std::thread([this] { serve(); });
    }
    ~scriptedPeer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }

    int port() const { return m_port; }
    // Bytes sent before the client went away; 0 while it is still there.
    size_t sentBeforeGone() const { return m_gone; }

private:
    bool ready(int fd, short events)
    {
        pollfd p{fd, events, 0};
        while (!m_stop)
            if (::poll(&p, 1, 50) > 0)
                return true;
        return false;
    }
    void serve()
    {
        if (!ready(m_listener, POLLIN))
            return;
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && ready(fd, POLLIN)) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, size_t(n));
        }
        size_t sent = 0;
        bool gone = ::send(fd, m_head.data(), m_head.size(), MSG_NOSIGNAL) != ssize_t(m_head.size());
        while (!gone && sent < m_limit && ready(fd, POLLOUT)) {
            const ssize_t n = ::send(fd, m_filler.data(), m_filler.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            gone = n < 0 && errno != EAGAIN;
            sent += n > 0 ? size_t(n) : 0;
        }
        while (!gone && ready(fd, POLLIN))
            gone = ::recv(fd, buffer, sizeof buffer, 0) <= 0;
        if (gone)
            m_gone = std::max<size_t>(sent, 1);
        ::close(fd);
    }

    std::string m_head;
    std::string m_filler;
    size_t m_limit;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_gone{0};
    std::thread m_thread;
};

}  // namespace

void tst_zqnetremote::httpChunkedAnswerLimits_data()
{
    // An answer that goes on for ever must fail the request, not fill the memory.
    constexpr size_t kEndless = 48u * 1024 * 1024;
    const std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    QTest::addColumn<std::string>("answer");
    QTest::addColumn<std::string>("filler");
    QTest::addColumn<size_t>("limit");
    QTest::newRow("endless chunk-size line") << head << std::string(65536, 'f') << kEndless;
    QTest::newRow("chunk above the payload cap") << head + "1000001\r\n" << std::string(65536, 'x') << kEndless;
    QTest::newRow("size that is no number") << head + "zz\r\nbody\r\n0\r\n\r\n" << std::string() << size_t(0);
}

void tst_zqnetremote::httpChunkedAnswerLimits()
{
    QFETCH(std::string, answer);
    QFETCH(std::string, filler);
    QFETCH(size_t, limit);
    scriptedPeer peer(answer, filler, limit);
    QVERIFY(peer.port() != 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(peer.port()) + "/API/Login/Range";
    httpProbe probe;
    ZQNET_HTTP_CLIENT_REQUEST r{};
    r.url = url.c_str();
    r.answerCallback = httpProbe::answer;
    r.userValue = &probe;
    struct stopped
    {
        ZQNET_HANDLE handle;
        ~stopped() { ZQNetStopHttpClient(&handle); }
    } client{ZQNetStartHttpClient(&r)};
    QVERIFY(client.handle != 0);
    QVERIFY(probe.states.waitFor([](const std::vector<int> &v) { return !v.empty(); }, 20000));
    QCOMPARE(probe.states.items(), std::vector<int>{-1});
    // The client let go of the connection long before the peer ran out of bytes.
    QVERIFY(zqWaitUntil([&] { return peer.sentBeforeGone() > 0; }));
    if (limit > 0)
        QVERIFY2(peer.sentBeforeGone() < limit / 2, qPrintable(QString::number(peer.sentBeforeGone())));
}

void tst_zqnetremote::httpLogin_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("https");
    QTest::addColumn<int>("code");
    QTest::newRow("http") << int(ZQNET_PROTOCOL_HTTP) << false << 151;
    QTest::newRow("https") << int(ZQNET_PROTOCOL_HTTPS) << true << 152;
    QTest::newRow("auto at the web port") << int(ZQNET_PROTOCOL_AUTO) << false << 151;
}

void tst_zqnetremote::httpLogin()
{
    QFETCH(int, flags);
    QFETCH(bool, https);
    QFETCH(int, code);
    zqTestConnection c;
    QVERIFY(c.start("127.0.0.1", https ? m_api->httpsPort() : m_api->httpPort(), "admin", "admin123", flags) != 0);
    QVERIFY(c.waitStatus(code));
    QCOMPARE(c.earlyCallbacks.load(), 0);
    // Auto mode tried HTTPS first at the plain port, and said so before it fell back.
    const std::vector<int> seen = c.statuses.items();
    const bool fellBack = std::find(seen.begin(), seen.end(), 165) != seen.end();
    QCOMPARE(fellBack, flags == int(ZQNET_PROTOCOL_AUTO));
    if (fellBack)
        QVERIFY(c.statusTexts.items().front().second.find("tls") != std::string::npos);
    const std::string info = c.deviceInfoTexts.items().back();
    QVERIFY2(info.find("\"channel_num\":2") != std::string::npos, info.c_str());
    ZQNET_HTTP_DEVICE_INFO http;
    QCOMPARE(ZQNetGetHttpDevInfo(c.handle, &http, int(sizeof http)), 1);
    QVERIFY(std::strlen(http.token) >= 16);
    QVERIFY(std::string(http.cookie).find("session=") == 0);
    QCOMPARE(int(http.isHttps), https ? 1 : 0);
    QCOMPARE(std::string(http.protocol), std::string(https ? "https" : "http"));
    QCOMPARE(int(http.supportRecoverPassword), 1);
    std::vector<uint8_t> block(ZQNET_DEVICE_INFO_SIZE);
    QCOMPARE(ZQNetGetDevInfo(c.handle, block.data(), int(block.size())), 1);
    QCOMPARE(int(block[166]), 2);
    // The login range comes as a device message.
    QVERIFY(c.messages.waitFor([](const std::vector<zqMessage> &v) {
        return std::any_of(v.begin(), v.end(), [](const zqMessage &m) { return m.number == 65504; });
    }));
    // Streams of the own protocol are not carried for such a device.
    zqRecorder<int> statuses;
    ZQNET_PREVIEW_REQUEST r{};
    r.userValue = &statuses;
    r.statusCallback = [](int status, void *user) {
        static_cast<zqRecorder<int> *>(user)->add(status);
        return 0;
    };
    ZQNET_HANDLE stream = ZQNetStartPreviewV1(c.handle, &r);
    QVERIFY(statuses.waitForItem(203));
    ZQNetStopPreview(c.handle, &stream);
}

void tst_zqnetremote::httpLoginRefusals_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("injected");
    QTest::addColumn<int>("code");
    QTest::newRow("wrong password") << "wrong" << 0 << 103;
    for (const auto &refusal : zqnp::http::kLoginRefusals)
        QTest::newRow(refusal.word) << "admin123" << refusal.code << refusal.code;
}

void tst_zqnetremote::httpLoginRefusals()
{
    QFETCH(QString, password);
    QFETCH(int, injected);
    QFETCH(int, code);
    if (injected)
        m_api->refuseLogins(injected, 1);
    zqTestConnection c;
    c.start("127.0.0.1", m_api->httpPort(), "admin", password.toStdString(), ZQNET_PROTOCOL_HTTP);
    QVERIFY(c.waitStatus(code));
    m_api->refuseLogins(0, 0);
    // A port without the login path.
    if (code == 103) {
        m_api->setHttpFault(zqnp::http::kPathLogin, zqdevsimhttpfault{0, 404, "", false});
        zqTestConnection missing;
        missing.start("127.0.0.1", m_api->httpPort(), "admin", "admin123", ZQNET_PROTOCOL_HTTP);
        QVERIFY(missing.waitStatus(161));
        m_api->clearHttpFaults();
    }
}

void tst_zqnetremote::httpAlarms()
{
    zqTestConnection c;
    c.start("127.0.0.1", m_api->httpPort(), "admin", "admin123", ZQNET_PROTOCOL_HTTP);
    QVERIFY(c.waitStatus(151));
    // The library waits for alarm information in a long poll; give it time to be waiting.
    QTest::qWait(200);
    m_api->injectAlarm(1, "motion");
    QVERIFY(c.messages.waitFor([](const std::vector<zqMessage> &v) {
        return std::any_of(v.begin(), v.end(), [](const zqMessage &m) {
            return m.number == 65502 && m.data.find("\"motion\"") != std::string::npos;
        });
    }));
    // A slow answer to the poll is waited for; a dropped one ends the connection, which comes back.
    c.statuses.clear();
    m_api->setHttpFault(zqnp::http::kPathEventCheck, zqdevsimhttpfault{0, 0, "", true});
    m_api->injectAlarm(1, "io");
    QVERIFY(c.waitStatus(2));
    m_api->clearHttpFaults();
    QVERIFY(c.waitStatus(151, 20000));
}

// A device's own certificate: refused with its key until that key is pinned, and refused again once it
// changes; the test authority still counts.
void tst_zqnetremote::httpCertificatePin()
{
    const std::string url = "https://127.0.0.1:" + std::to_string(m_api->httpsPort()) + "/API/Login/Range";
    auto certificate = [&](const char *kind) {
        Json::Value c;
        c["command"] = "certificate";
        c["device"] = 2;
        c["kind"] = kind;
        return m_sim.command(c)["result"].asString() == "success";
    };
    zqnethttp http;
    zqnethttpanswer answer;
    QVERIFY(http.request("POST", url, {}, "{}", 5000, answer));
    QVERIFY(http.refusedPin().empty());

    QVERIFY(certificate("self-signed"));
    QVERIFY(!http.request("POST", url, {}, "{}", 5000, answer));
    const std::string pin = http.refusedPin();
    QCOMPARE(pin.size(), size_t(64));
    QVERIFY(http.error().find("not trusted") != std::string::npos);
    http.setCertificatePin(pin);
    QVERIFY(http.request("POST", url, {}, "{}", 5000, answer));
    QCOMPARE(answer.status, 200);

    QVERIFY(certificate("self-signed"));
    QVERIFY(!http.request("POST", url, {}, "{}", 5000, answer));
    QVERIFY(http.error().find("has changed") != std::string::npos);
    QVERIFY(http.refusedPin() != pin);

    // A login over HTTPS alone is refused with the reason, naming the key.
    zqTestConnection c;
    QVERIFY(c.start("127.0.0.1", m_api->httpsPort(), "admin", "admin123", ZQNET_PROTOCOL_HTTPS, 0, false) != 0);
    QVERIFY(c.statusTexts.waitFor([](const std::vector<std::pair<int, std::string>> &v) {
        return std::any_of(v.begin(), v.end(), [](const std::pair<int, std::string> &t) {
            return t.first == 3 && t.second.find("not trusted (key sha256 ") != std::string::npos;
        });
    }));
    c.stop();

    QVERIFY(certificate("authority"));
    QVERIFY(http.request("POST", url, {}, "{}", 5000, answer));
}

ZQ_TEST_MAIN(tst_zqnetremote)
#include "tst_zqnetremote.moc"
