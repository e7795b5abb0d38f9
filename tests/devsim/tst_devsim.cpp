// The virtual device on its own: its recordings, its generated pictures, its JSON API, its control
// interface, its forwarder and search answers, and the zqdevsim program.

#include "zqdevsim.h"
#include "zqdevsimdevice.h"
#include "zqdevsimfleet.h"
#include "zqdevsimhttp.h"
#include "zqdevsimrecordings.h"
#include "zqmediagen.h"
#include "zqnetproto.h"
#include "zqtesthome.h"

#include <QtTest>

#include <QAuthenticator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QTextCodec>
#include <QUdpSocket>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

// One request to the API with Qt's own HTTP engine; answers with the body, sets status and headers.
QByteArray post(QNetworkAccessManager &manager, const QUrl &url, const QByteArray &body, int *status = nullptr,
                QList<QNetworkReply::RawHeaderPair> *headers = nullptr,
                const QList<QPair<QByteArray, QByteArray>> &extra = {}, int timeoutMs = 0)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json;charset=UTF-8");
    for (const auto &h : extra)
        request.setRawHeader(h.first, h.second);
    if (timeoutMs > 0)
        request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = manager.post(request, body);
    QSignalSpy done(reply, &QNetworkReply::finished);
    done.wait(10000);
    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (headers)
        *headers = reply->rawHeaderPairs();
    const QByteArray answer = reply->isOpen() ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return answer;
}

// A session of the JSON API as a client holds it after its login.
struct apiSession
{
    explicit apiSession(zqdevsimdevice *device) : port(device->httpPort())
    {
        std::string t;
        cookie = "session=" + QByteArray::fromStdString(device->httpLogin(device->users().front().name, t));
        token = QByteArray::fromStdString(t);
    }
    QJsonObject post(QNetworkAccessManager &manager, const QString &path, const QByteArray &body = kEmptyBody,
                     int *status = nullptr, int timeoutMs = 0, QByteArray *raw = nullptr) const
    {
        const QByteArray answer =
            ::post(manager, QUrl(QString("http://127.0.0.1:%1%2").arg(port).arg(path)), body, status, nullptr,
                   {{"X-csrftoken", token}, {"Cookie", cookie}}, timeoutMs);
        if (raw)
            *raw = answer;
        return QJsonDocument::fromJson(answer).object();
    }
    static constexpr const char *kEmptyBody = R"({"version":"1.0","data":{}})";
    int port;
    QByteArray token;
    QByteArray cookie;
};

// The member at a path of names and array positions ("data/main/0/title").
QJsonValue member(QJsonValue value, const QString &path)
{
    for (const QString &step : path.split('/')) {
        bool index = false;
        const int i = step.toInt(&index);
        value = index && value.isArray() ? value.toArray().at(i) : value.toObject().value(step);
    }
    return value;
}

// A raw exchange, for what Qt's engine would hide (gzip, charset, dropped connections).
QByteArray raw(int port, const QByteArray &request)
{
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", quint16(port));
    if (!socket.waitForConnected(5000))
        return QByteArray();
    socket.write(request);
    QByteArray answer;
    while (socket.waitForReadyRead(5000))
        answer += socket.readAll();
    return answer;
}

}  // namespace

Q_DECLARE_METATYPE(zqdevsimhttpfault)

class tst_devsim : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void recordingsOfADay();
    void recordingsOfAMonth();
    void timeTexts_data();
    void timeTexts();
    void generatedLoopsDecode_data();
    void generatedLoopsDecode();
    void mainStreamShape_data();
    void mainStreamShape();
    void stillAndTone();
    void apiLoginAndSession();
    void apiOverHttps();
    void apiGzipAndGbk();
    void apiFaults();
    void apiInformation_data();
    void apiInformation();
    void apiSettings_data();
    void apiSettings();
    void apiLogout();
    void apiScripts_data();
    void apiScripts();
    void apiRequestOrder();
    void fleetLogins();
    void fleetOfMany();
    void controlInterface();
    void forwarder();
    void searchAnswers();
    void program();

private:
    zqdevsim m_sim{[] {
        zqdevsimconfig c;
        c.controlPort = 0;
        return c;
    }()};
    zqdevsimdevice *m_device = nullptr;
    zqdevsimdevice *m_hybrid = nullptr;  // analog, IP and wireless channels, two disks
    zqdevsimdevice *m_ai = nullptr;
    QNetworkAccessManager *m_manager = nullptr;
};

void tst_devsim::initTestCase()
{
    std::string error;
    QVERIFY2(m_sim.start(&error), error.c_str());
    zqdevsimdeviceconfig d;
    d.name = "\xe5\xbd\x95\xe5\x83\x8f\xe6\x9c\xba";  // Chinese for "recorder", to travel as GBK
    d.channels = 4;
    d.mainWidth = 160;
    d.mainHeight = 96;
    d.subWidth = 96;
    d.subHeight = 64;
    d.loopSeconds = 1;
    QCOMPARE(m_sim.addDevice(d, &error), 0);
    m_device = m_sim.device(0);
    zqdevsimdeviceconfig hybrid;
    hybrid.name = "Hybrid";
    hybrid.channels = 4;
    hybrid.analogChannels = 1;
    hybrid.wirelessChannels = 1;
    hybrid.disks = 2;
    hybrid.https = false;
    m_hybrid = m_sim.device(m_sim.addDevice(hybrid, &error));
    QVERIFY2(m_hybrid, error.c_str());
    zqdevsimdeviceconfig ai;
    ai.name = "AI";
    ai.kind = "aicamera";
    ai.channels = 1;
    ai.https = false;
    m_ai = m_sim.device(m_sim.addDevice(ai, &error));
    QVERIFY2(m_ai, error.c_str());
    m_manager = new QNetworkAccessManager(this);
    connect(m_manager, &QNetworkAccessManager::authenticationRequired, this,
            [](QNetworkReply *, QAuthenticator *auth) {
                auth->setUser("admin");
                auth->setPassword("admin123");
            });
}

void tst_devsim::cleanupTestCase()
{
    m_sim.stop();
}

void tst_devsim::recordingsOfADay()
{
    zqdevsimdeviceconfig c;
    c.recordDays = 3;
    c.recordFileMinutes = 30;
    int64_t now = 0;
    QVERIFY(zqdevsimrecordings::parseTime("2024-03-05 12:10:00", now));
    const zqdevsimrecordings r(c, now);
    QCOMPARE(zqdevsimrecordings::timeText(r.first()), std::string("2024-03-03 00:00:00"));
    int64_t dayStart = 0, dayEnd = 0;
    QVERIFY(zqdevsimrecordings::parseTime("2024-03-04 00:00:00", dayStart));
    dayEnd = dayStart + 86400;
    const std::vector<zqdevsimrecord> all = r.find(0, dayStart, dayEnd, 0);
    // 48 files of half an hour; each event file splits the half hour it starts.
    QCOMPARE(int(all.size()), 48 + 3);
    for (size_t i = 1; i < all.size(); ++i)
        QCOMPARE(all[i].begin, all[i - 1].end);
    QCOMPARE(all.front().begin, dayStart);
    QCOMPARE(all.back().end, dayEnd);
    const std::vector<zqdevsimrecord> motion = r.find(0, dayStart, dayEnd, 2);
    QCOMPARE(motion.size(), size_t(2));
    QCOMPARE(zqdevsimrecordings::timeText(motion[0].begin), std::string("2024-03-04 08:00:00"));
    QCOMPARE(zqdevsimrecordings::timeText(motion[0].end), std::string("2024-03-04 08:05:00"));
    QCOMPARE(motion[0].typeName, std::string("md"));
    const std::vector<zqdevsimrecord> alarm = r.find(0, dayStart, dayEnd, 4);
    QCOMPARE(alarm.size(), size_t(1));
    QCOMPARE(zqdevsimrecordings::timeText(alarm[0].begin), std::string("2024-03-04 14:30:00"));
    // Nothing after the device started, nothing before its first day.
    const std::vector<zqdevsimrecord> today = r.find(0, now - 3600, now + 3600, 0);
    QCOMPARE(today.back().end, now);
    QVERIFY(r.find(0, r.first() - 7200, r.first(), 0).empty());
    // Record numbers are unique within a day and stay the same for a second search.
    std::set<uint32_t> ids;
    for (const zqdevsimrecord &x : all)
        ids.insert(x.id);
    QCOMPARE(ids.size(), all.size());
    QCOMPARE(r.find(0, dayStart, dayEnd, 0)[7].id, all[7].id);
}

void tst_devsim::recordingsOfAMonth()
{
    zqdevsimdeviceconfig c;
    c.recordDays = 40;
    int64_t now = 0;
    QVERIFY(zqdevsimrecordings::parseTime("2024-03-05 12:10:00", now));
    const zqdevsimrecordings r(c, now);
    const std::vector<uint32_t> february = r.monthDays(2024, 2, 0);
    int days = 0;
    for (uint32_t mask : february)
        days += mask ? 1 : 0;
    // From 2024-01-26 on: the whole of February, a leap month.
    QCOMPARE(days, 29);
    QCOMPARE(february[29], 7u);
    const std::vector<uint32_t> march = r.monthDays(2024, 3, 4);
    QVERIFY(march[4] != 0);
    QCOMPARE(march[5], 0u);  // the alarm at 14:30 is still to come on the 5th
    QCOMPARE(march[6], 0u);
}

void tst_devsim::timeTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "2024-02-29 23:59:59" << true;
    QTest::newRow("single digits") << "2024-2-9 3:4:5" << true;
    QTest::newRow("month 13") << "2024-13-01 00:00:00" << false;
    QTest::newRow("hour 24") << "2024-01-01 24:00:00" << false;
    QTest::newRow("date only") << "2024-01-01" << false;
    QTest::newRow("before 1970") << "1969-12-31 23:59:59" << false;
}

void tst_devsim::timeTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    int64_t t = 0;
    QCOMPARE(zqdevsimrecordings::parseTime(text.toStdString(), t), valid);
    if (valid && text.size() == 19)
        QCOMPARE(QString::fromStdString(zqdevsimrecordings::timeText(t)), text);
}

void tst_devsim::generatedLoopsDecode_data()
{
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("H.264") << int(zqmediaspec::H264) << 320 << 180;
    QTest::newRow("H.265") << int(zqmediaspec::H265) << 192 << 108;
}

void tst_devsim::generatedLoopsDecode()
{
    QFETCH(int, codec);
    QFETCH(int, width);
    QFETCH(int, height);
    zqmediaspec spec;
    spec.codec = codec;
    spec.width = width;
    spec.height = height;
    spec.fps = 10;
    spec.seconds = 2;
    spec.channel = 6;
    const std::shared_ptr<const zqmedialoop> loop = zqmediagen::loop(spec);
    QVERIFY(loop);
    QCOMPARE(int(loop->packets.size()), 20);
    // Encoded once: a second call hands out the same loop.
    QCOMPARE(zqmediagen::loop(spec).get(), loop.get());
    // Key frames once a second, each carrying its parameter sets after an Annex-B start code.
    for (size_t i = 0; i < loop->packets.size(); ++i) {
        const zqmediapacket &p = loop->packets[i];
        QCOMPARE(p.key, i % 10 == 0);
        QCOMPARE(p.timeUs, int64_t(i) * 100000);
        QVERIFY(p.data.size() > 4);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(p.data.data()), 3), QByteArray("\0\0\0", 3));
        if (p.key) {
            const int nal = codec == zqmediaspec::H264 ? (p.data[4] & 0x1F) : ((p.data[4] >> 1) & 0x3F);
            QCOMPARE(nal, codec == zqmediaspec::H264 ? 7 : 32);
        }
    }
    // Every packet decodes, and the picture is the pattern the encoder was given.
    const AVCodec *decoder = avcodec_find_decoder(codec == zqmediaspec::H264 ? AV_CODEC_ID_H264 : AV_CODEC_ID_HEVC);
    QVERIFY(decoder);
    AVCodecContext *ctx = avcodec_alloc_context3(decoder);
    QVERIFY(avcodec_open2(ctx, decoder, nullptr) == 0);
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    int decoded = 0;
    double difference = 0;
    for (size_t i = 0; i <= loop->packets.size(); ++i) {
        if (i < loop->packets.size()) {
            packet->data = const_cast<uint8_t *>(loop->packets[i].data.data());
            packet->size = int(loop->packets[i].data.size());
            QCOMPARE(avcodec_send_packet(ctx, packet), 0);
        } else {
            avcodec_send_packet(ctx, nullptr);
        }
        while (avcodec_receive_frame(ctx, frame) == 0) {
            QCOMPARE(frame->width, width);
            QCOMPARE(frame->height, height);
            if (decoded == 5) {
                const std::vector<uint8_t> source = zqmediagen::picture(spec, 500000);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        difference += std::abs(int(frame->data[0][y * frame->linesize[0] + x]) - int(source[y * width + x]));
                difference /= double(width * height);
            }
            ++decoded;
        }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&ctx);
    QCOMPARE(decoded, 20);
    QVERIFY2(difference < 12, qPrintable(QString::number(difference)));
    // The channel number shows: the text band differs between channels.
    zqmediaspec other = spec;
    other.channel = 7;
    QVERIFY(zqmediagen::picture(spec, 0) != zqmediagen::picture(other, 0));
    QVERIFY(zqmediagen::picture(spec, 0) != zqmediagen::picture(spec, 1000000 / 10));
}

void tst_devsim::mainStreamShape_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("gop");
    QTest::addColumn<int>("kbps");
    QTest::addColumn<QString>("error");
    QTest::newRow("defaults") << "{}" << 0 << 0 << QString();
    QTest::newRow("camera-like") << R"({"main gop": 4, "main bitrate kbps": 300})" << 4 << 300 << QString();
    QTest::newRow("negative gop") << R"({"main gop": -1})" << 0 << 0 << "main gop";
    QTest::newRow("bit rate too high") << R"({"main bitrate kbps": 100001})" << 0 << 0 << "main bitrate kbps";
    QTest::newRow("bit rate as text") << R"({"main bitrate kbps": "300"})" << 0 << 0 << "main bitrate kbps";
}

// Key frame distance and bit rate shape the live main stream only; sub streams and recordings keep their own.
void tst_devsim::mainStreamShape()
{
    QFETCH(QString, json);
    QFETCH(int, gop);
    QFETCH(int, kbps);
    QFETCH(QString, error);
    Json::Value j;
    QVERIFY(zqdevsimjson::parse(json.toStdString(), j));
    zqdevsimdeviceconfig c;
    c.mainWidth = 160;
    c.mainHeight = 96;
    c.fps = 10;
    c.loopSeconds = 1;
    std::string e;
    QCOMPARE(zqdevsimjson::readDevice(j, c, e), error.isEmpty());
    QVERIFY2(QString::fromStdString(e).contains(error), e.c_str());
    if (!error.isEmpty())
        return;
    const zqmediaspec live = zqdevsimdevice::loopSpec(c, 2, 0, false);
    QCOMPARE(live.gop, gop);
    QCOMPARE(live.bitrateKbps, kbps);
    for (const zqmediaspec &other : {zqdevsimdevice::loopSpec(c, 2, 1, false), zqdevsimdevice::loopSpec(c, 2, 0, true)}) {
        QCOMPARE(other.gop, 0);
        QCOMPARE(other.bitrateKbps, 0);
    }
    const zqdevsimdevice device(0, c, 1709632800);
    const std::shared_ptr<const zqmedialoop> loop = device.loop(2, 0, false);
    QVERIFY(loop);
    const int keyEvery = gop > 0 ? gop : c.fps;
    for (size_t i = 0; i < loop->packets.size(); ++i)
        QCOMPARE(loop->packets[i].key, i % size_t(keyEvery) == 0);
}

void tst_devsim::stillAndTone()
{
    zqmediaspec spec;
    spec.width = 128;
    spec.height = 72;
    const std::vector<uint8_t> jpeg = zqmediagen::still(spec, 0);
    QVERIFY(jpeg.size() > 100);
    QCOMPARE(int(jpeg[0]), 0xFF);
    QCOMPARE(int(jpeg[1]), 0xD8);
    QCOMPARE(int(jpeg[jpeg.size() - 2]), 0xFF);
    QCOMPARE(int(jpeg.back()), 0xD9);
    const std::vector<uint8_t> tone = zqmediagen::tone(20, 1000);
    QCOMPARE(tone.size(), size_t(160));
    QVERIFY(std::set<uint8_t>(tone.begin(), tone.end()).size() > 4);
}

void tst_devsim::apiLoginAndSession()
{
    const QString base = QString("http://127.0.0.1:%1").arg(m_device->httpPort());
    const QByteArray body = R"({"version":"1.0","data":{}})";
    // Without a login: a challenge and no data.
    int status = 0;
    QByteArray answer = post(*m_manager, QUrl(base + "/API/Login/DeviceInfo/Get"), body, &status);
    QCOMPARE(status, 401);
    // The login: Digest authentication by Qt's own engine, then the token and the cookie.
    QList<QNetworkReply::RawHeaderPair> headers;
    answer = post(*m_manager, QUrl(base + "/API/Web/Login"), body, &status, &headers);
    QCOMPARE(status, 200);
    QCOMPARE(QJsonDocument::fromJson(answer).object().value("result").toString(), QString("success"));
    QByteArray token, cookie;
    for (const auto &h : headers) {
        if (h.first.compare("X-csrftoken", Qt::CaseInsensitive) == 0)
            token = h.second;
        if (h.first.compare("Set-Cookie", Qt::CaseInsensitive) == 0)
            cookie = h.second.left(h.second.indexOf(';'));
    }
    QVERIFY(token.size() >= 16);
    QVERIFY(cookie.startsWith("session="));
    QNetworkAccessManager fresh;
    answer = post(fresh, QUrl(base + "/API/Login/DeviceInfo/Get"), body, &status, nullptr,
                  {{"X-csrftoken", token}, {"Cookie", cookie}});
    QCOMPARE(status, 200);
    const QJsonObject data = QJsonDocument::fromJson(answer).object().value("data").toObject();
    QCOMPARE(data.value("channel_num").toInt(), 4);
    QCOMPARE(data.value("mac_addr").toString().toStdString(), m_device->mac());
    // A wrong token is refused.
    post(fresh, QUrl(base + "/API/Login/DeviceInfo/Get"), body, &status, nullptr,
         {{"X-csrftoken", "0000"}, {"Cookie", cookie}});
    QCOMPARE(status, 401);
    // An unknown path.
    post(fresh, QUrl(base + "/API/No/Such/Path"), body, &status, nullptr, {{"X-csrftoken", token}, {"Cookie", cookie}});
    QCOMPARE(status, 404);
    // A nonce serves once: a replayed authorization is refused.
    QNetworkAccessManager wrong;
    connect(&wrong, &QNetworkAccessManager::authenticationRequired, this, [](QNetworkReply *, QAuthenticator *auth) {
        auth->setUser("admin");
        auth->setPassword("not the password");
    });
    answer = post(wrong, QUrl(base + "/API/Web/Login"), body, &status);
    QCOMPARE(status, 401);
}

void tst_devsim::apiOverHttps()
{
    const QString url = QString("https://127.0.0.1:%1/API/Login/Range").arg(m_device->httpsPort());
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(QString::fromStdString(m_sim.caFile())));
    request.setSslConfiguration(tls);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply *reply = manager.post(request, "{}");
    QSignalSpy done(reply, &QNetworkReply::finished);
    QVERIFY(done.wait(10000));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QVERIFY(reply->readAll().contains("\"min_len\":8"));
    reply->deleteLater();
    // Without the test authority the certificate is not trusted.
    QNetworkAccessManager other;
    QNetworkRequest untrusted(url);
    untrusted.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QSslConfiguration plain = QSslConfiguration::defaultConfiguration();
    plain.setCaCertificates({});
    untrusted.setSslConfiguration(plain);
    QNetworkReply *refused = other.post(untrusted, "{}");
    QSignalSpy refusedDone(refused, &QNetworkReply::finished);
    QVERIFY(refusedDone.wait(10000));
    QCOMPARE(refused->error(), QNetworkReply::SslHandshakeFailedError);
    refused->deleteLater();
}

void tst_devsim::apiGzipAndGbk()
{
    zqdevsimdeviceconfig d;
    d.name = "\xe5\xbd\x95\xe5\x83\x8f\xe6\x9c\xba";
    d.gbk = true;
    d.channels = 2;
    std::string error;
    const int index = m_sim.addDevice(d, &error);
    QVERIFY(index > 0);
    zqdevsimdevice *device = m_sim.device(index);
    std::string token;
    const std::string cookie = device->httpLogin("admin", token);
    const QByteArray body = R"({"version":"1.0","data":{}})";
    const QByteArray request = "POST /API/SystemInfo/Base/Get HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                               "Accept-Encoding: gzip\r\nX-csrftoken: " + QByteArray::fromStdString(token) +
                               "\r\nCookie: session=" + QByteArray::fromStdString(cookie) +
                               "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    const QByteArray answer = raw(device->httpPort(), request);
    const int split = answer.indexOf("\r\n\r\n");
    const QByteArray head = answer.left(split);
    QVERIFY(head.contains("Content-Encoding: gzip"));
    QVERIFY(head.contains("charset=GBK"));
    std::string plain;
    QVERIFY(zqdevsimhttp::gunzip(answer.mid(split + 4).toStdString(), plain));
    const QString text = QTextCodec::codecForName("GBK")->toUnicode(QByteArray::fromStdString(plain));
    QVERIFY(text.contains(QString::fromUtf8(d.name.c_str())));

    // A gzipped request body is understood.
    const std::string zipped = zqdevsimhttp::gzip("{\"version\":\"1.0\",\"data\":{}}");
    const QByteArray gzRequest = "POST /API/Login/Range HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                                 "Content-Encoding: gzip\r\nContent-Length: " +
                                 QByteArray::number(int(zipped.size())) + "\r\n\r\n" +
                                 QByteArray::fromStdString(zipped);
    QVERIFY(raw(device->httpPort(), gzRequest).contains("success"));
    // A greeting of the own protocol is refused at once.
    zqnp::FrameHeader hello;
    hello.command = zqnp::CmdHello;
    const std::vector<uint8_t> frame = zqnp::encodeFrame(hello, "{}", 2);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(raw(device->httpPort(), QByteArray(reinterpret_cast<const char *>(frame.data()), int(frame.size())))
                .startsWith("HTTP/1.1 400"));
    // Under raw()'s idle wait: the device closed the connection itself.
    QVERIFY(timer.elapsed() < 4000);
}

void tst_devsim::apiFaults()
{
    const QString base = QString("http://127.0.0.1:%1").arg(m_device->httpPort());
    QNetworkAccessManager manager;
    m_device->setHttpFault("/API/Login/Range", zqdevsimhttpfault{300, 0, "", false});
    QElapsedTimer timer;
    timer.start();
    int status = 0;
    QByteArray answer = post(manager, QUrl(base + "/API/Login/Range"), "{}", &status);
    QVERIFY(timer.elapsed() >= 280);
    QCOMPARE(status, 200);
    m_device->setHttpFault("/API/Login/Range", zqdevsimhttpfault{0, 500, "operation_failed", false});
    answer = post(manager, QUrl(base + "/API/Login/Range"), "{}", &status);
    QCOMPARE(status, 500);
    QCOMPARE(QJsonDocument::fromJson(answer).object().value("result").toString(), QString("operation_failed"));
    m_device->setHttpFault("/API/Login/Range", zqdevsimhttpfault{0, 0, "", true});
    QCOMPARE(raw(m_device->httpPort(), "POST /API/Login/Range HTTP/1.1\r\nContent-Length: 0\r\n\r\n"), QByteArray());
    m_device->clearHttpFaults();
    QVERIFY(raw(m_device->httpPort(), "POST /API/Login/Range HTTP/1.1\r\nConnection: close\r\nContent-Length: 0\r\n\r\n")
                .contains("success"));
}

void tst_devsim::apiInformation_data()
{
    // Members a client reads of each answer; "$name", "$mac", "$p2p", "$http" and "$media" stand for the
    // device's own values.
    QTest::addColumn<bool>("ai");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariantMap>("members");
    QTest::newRow("login range") << false << "/API/Login/Range"
                                 << QVariantMap{{"data/password/max_len", 32},
                                                {"data/password/min_len", 8},
                                                {"data/device_type", "NVR"},
                                                {"data/support_recover_password", true},
                                                {"data/use_recover_password", false},
                                                {"data/password_enc", false},
                                                {"data/recover_password_need_authentication", false},
                                                {"data/set_recover_password_flag", false},
                                                {"data/set_recover_password_enable", true}};
    QTest::newRow("device menu of a recorder")
        << false << "/API/Login/DevicePage/Get"
        << QVariantMap{{"data/main/0/title", "Display"},
                       {"data/main/0/sub/0/title", "Channel"},
                       {"data/main/0/sub/0/pages/0/title", "Channel Config"}};
    QTest::newRow("device menu of an AI camera")
        << true << "/API/Login/DevicePage/Get"
        << QVariantMap{{"data/main/0/title", "AI"},
                       {"data/main/0/sub/0/title", "Setup"},
                       {"data/main/1/title", "Intelligent"},
                       {"data/main/1/sub/0/title", "Reporting"},
                       {"data/main/1/sub/0/pages/0/title", "Basic Intelligent"},
                       {"data/main/1/sub/0/pages/0/page", "chn_intelligent_analysis"},
                       {"data/main/2/title", "Display"},
                       {"data/main/2/sub/0/pages/0/title", "Live"}};
    QTest::newRow("OSD range of a recorder")
        << false << "/API/ChannelConfig/OSD/Range"
        << QVariantMap{{"data/channel_info/items/CH1/items/name/items/text/max_len", 31},
                       {"data/channel_info/items/CH4/items/channel_name/max_len", 63},
                       {"data/channel_info/items/CH5", QVariant()}};
    QTest::newRow("OSD range of a camera")
        << true << "/API/ChannelConfig/OSD/Range"
        << QVariantMap{{"data/channel_info/items/CH1/items/name/items/text/max_len", 31},
                       {"data/channel_info/items/CH1/items/channel_name", QVariant()}};
    QTest::newRow("OSD names") << false << "/API/ChannelConfig/OSD/Get"
                               << QVariantMap{{"data/channel_info/CH1/name/text", "CH1"},
                                              {"data/channel_info/IP_CH3/name/text", "IP_CH3"}};
    QTest::newRow("base information")
        << false << "/API/SystemInfo/Base/Get"
        << QVariantMap{{"data/device_name", "$name"},      {"data/software_version", "V5.1.0.20240301"},
                       {"data/p2p_id", "$p2p"},            {"data/qrcode_str", "zqp2p://$p2p"},
                       {"data/mac_address", "$mac"},       {"data/device_type", "ZQ-NVR4"},
                       {"data/ip_address", "127.0.0.1"},   {"data/web", "$http"},
                       {"data/client", "$media"},          {"data/hdd_volume", "3906GB"}};
    QTest::newRow("user information")
        << false << "/API/SystemConfig/User/Get"
        << QVariantMap{{"data/user_info/ADMIN/recover_password_show", true},
                       {"data/user_info/ADMIN/username", "admin"},
                       {"data/user_info/ADMIN/password", QVariant()}};
    QTest::newRow("disarming") << false << "/API/AlarmConfig/Disarming/Get"
                               << QVariantMap{{"data/disarming", false}};
    QTest::newRow("disarming of a camera") << true << "/API/AlarmConfig/IPCDisarming/Get"
                                           << QVariantMap{{"data/enable", false}};
    QTest::newRow("channel configuration")
        << false << "/API/ChannelConfig/ChannelConfig/Get"
        << QVariantMap{{"data/channel_info/CH1/camera_type", "Analog"},
                       {"data/channel_info/IP_CH1/camera_type", "Digital"},
                       {"data/channel_info/IP_CH2/camera_type", "Digital"},
                       {"data/channel_info/IP_CH3/camera_type", "Wireless"}};
    QTest::newRow("channel information")
        << false << "/API/SystemInfo/Channel/Get"
        << QVariantMap{{"data/channel_info/CH1/state", "Online"},
                       {"data/channel_info/IP_CH3/mainstream", "640x360, 25fps, 2048Kbps"},
                       {"data/channel_info/IP_CH3/substream", "320x180, 25fps, 512Kbps"},
                       {"data/channel_info/IP_CH3/mobile_stream", "320x180, 15fps, 256Kbps"}};
    QTest::newRow("record information")
        << false << "/API/SystemInfo/Record/Get"
        << QVariantMap{{"data/channel_info/IP_CH1/record_switch", "On"},
                       {"data/channel_info/IP_CH1/resolution", "640x360"},
                       {"data/channel_info/IP_CH1/bitrate", "2048Kbps"}};
    QTest::newRow("network information")
        << false << "/API/SystemInfo/Network/Get"
        << QVariantMap{{"data/lan/ip_address", "127.0.0.1"},
                       {"data/lan/mac_address", "$mac"},
                       {"data/port/web", "$http"},
                       {"data/port/client", "$media"},
                       {"data/bandwidth/used_bandwidth", "8192Kbps"}};
    // 2,000,000 MB at 4 channels of 2 Mbit/s: 2,000,000 seconds.
    QTest::newRow("disk information")
        << false << "/API/StorageConfig/Disk/Get"
        << QVariantMap{{"data/disk_info/1/id", 2},
                       {"data/disk_info/1/total_size", 2000000},
                       {"data/disk_info/1/free_size", 1000000},
                       {"data/disk_info/1/total_time", 2000000},
                       {"data/disk_info/1/free_time", 1000000},
                       {"data/disk_info/2", QVariant()}};
    QTest::newRow("no disk in a camera") << true << "/API/StorageConfig/Disk/Get"
                                         << QVariantMap{{"data/disk_info/0", QVariant()}};
    QTest::newRow("general settings")
        << false << "/API/SystemConfig/General/Get"
        << QVariantMap{{"data/device_name", "$name"}, {"data/autoOpenPreview", true}};
}

void tst_devsim::apiInformation()
{
    QFETCH(bool, ai);
    QFETCH(QString, path);
    QFETCH(QVariantMap, members);
    zqdevsimdevice *device = ai ? m_ai : m_hybrid;
    const QMap<QString, QString> own = {{"$name", QString::fromStdString(device->name())},
                                        {"$mac", QString::fromStdString(device->mac())},
                                        {"$p2p", QString::fromStdString(device->p2pId())},
                                        {"$http", QString::number(device->httpPort())},
                                        {"$media", QString::number(device->mediaPort())}};
    QNetworkAccessManager manager;
    int status = 0;
    const QJsonObject answer = apiSession(device).post(manager, path, apiSession::kEmptyBody, &status);
    QCOMPARE(status, 200);
    QCOMPARE(answer.value("result").toString(), QString("success"));
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        QVariant expected = it.value();
        if (expected.type() == QVariant::String) {
            QString text = expected.toString();
            for (auto o = own.cbegin(); o != own.cend(); ++o)
                text.replace(o.key(), o.value());
            expected = text;
        }
        const QJsonValue actual = member(answer, it.key());
        if (expected.isNull())
            QVERIFY2(actual.isUndefined(), qPrintable(it.key()));
        else
            QVERIFY2(actual == QJsonValue::fromVariant(expected),
                     qPrintable(it.key() + ": " + QJsonDocument(QJsonArray{actual}).toJson(QJsonDocument::Compact)));
    }
}

void tst_devsim::apiSettings_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("readPath");
    QTest::addColumn<QString>("readMember");
    QTest::addColumn<QVariant>("read");
    const QString general = "/API/SystemConfig/General/";
    QTest::newRow("name") << general + "Set" << QByteArray(R"({"data":{"device_name":"Lobby"}})") << "success"
                          << general + "Get" << "data/device_name" << QVariant("Lobby");
    QTest::newRow("name in the base information")
        << general + "Set" << QByteArray(R"({"data":{"device_name":"Gate"}})") << "success"
        << "/API/SystemInfo/Base/Get" << "data/device_name" << QVariant("Gate");
    QTest::newRow("automatic preview") << general + "Set" << QByteArray(R"({"data":{"autoOpenPreview":false}})")
                                       << "success" << general + "Get" << "data/autoOpenPreview" << QVariant(false);
    QTest::newRow("control characters refused")
        << general + "Set" << QByteArray(R"({"data":{"device_name":"a\nb","autoOpenPreview":false}})")
        << "illegal_param" << general + "Get" << "data/autoOpenPreview" << QVariant(true);
    QTest::newRow("a long name refused")
        << general + "Set" << QByteArray(R"({"data":{"device_name":")" + QByteArray(64, 'x') + "\"}}")
        << "illegal_param" << general + "Get" << "data/device_name" << QVariant("Hybrid");
    QTest::newRow("a number refused") << general + "Set" << QByteArray(R"({"data":{"device_name":7}})")
                                      << "illegal_param" << general + "Get" << "data/device_name" << QVariant("Hybrid");
    QTest::newRow("nothing to set refused") << general + "Set" << QByteArray(R"({"data":{}})") << "illegal_param"
                                            << general + "Get" << "data/device_name" << QVariant("Hybrid");
    const QString osd = "/API/ChannelConfig/OSD/";
    QTest::newRow("OSD name") << osd + "Set"
                              << QByteArray(R"({"data":{"channel_info":{"IP_CH1":{"name":{"text":"Door"}}}}})")
                              << "success" << osd + "Get" << "data/channel_info/IP_CH1/name/text" << QVariant("Door");
    QTest::newRow("OSD names all or none")
        << osd + "Set"
        << QByteArray(R"({"data":{"channel_info":{"CH1":{"name":{"text":"Door"}},"IP_CH1":{"name":{"text":""}}}}})")
        << "illegal_param" << osd + "Get" << "data/channel_info/CH1/name/text" << QVariant("CH1");
    QTest::newRow("disarm") << "/API/AlarmConfig/Disarming/Set" << QByteArray(R"({"version":"1.0","data":{"disarming":true}})")
                            << "success" << "/API/AlarmConfig/Disarming/Get" << "data/disarming" << QVariant(true);
    QTest::newRow("disarm, read by the camera form")
        << "/API/AlarmConfig/Disarming/Set" << QByteArray(R"({"version":"1.0","data":{"disarming":true}})") << "success"
        << "/API/AlarmConfig/IPCDisarming/Get" << "data/enable" << QVariant(true);
    QTest::newRow("disarm by the camera form")
        << "/API/AlarmConfig/IPCDisarming/Set" << QByteArray(R"({"version":"1.0","data":{"enable":true}})")
        << "success" << "/API/AlarmConfig/Disarming/Get" << "data/disarming" << QVariant(true);
    QTest::newRow("disarm with a text refused")
        << "/API/AlarmConfig/Disarming/Set" << QByteArray(R"({"version":"1.0","data":{"disarming":"yes"}})")
        << "illegal_param" << "/API/AlarmConfig/Disarming/Get" << "data/disarming" << QVariant(false);
}

void tst_devsim::apiSettings()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, result);
    QFETCH(QString, readPath);
    QFETCH(QString, readMember);
    QFETCH(QVariant, read);
    m_hybrid->setName("Hybrid");
    m_hybrid->setAutoOpenPreview(true);
    m_hybrid->setDisarmed(false);
    for (int i = 0; i < 4; ++i)
        m_hybrid->setOsdName(i, m_hybrid->channelKey(i));
    QNetworkAccessManager manager;
    const apiSession session(m_hybrid);
    QCOMPARE(session.post(manager, path, body).value("result").toString(), result);
    QCOMPARE(member(session.post(manager, readPath), readMember).toVariant(), read);
}

void tst_devsim::apiLogout()
{
    QNetworkAccessManager manager;
    const apiSession session(m_hybrid);
    int status = 0;
    QCOMPARE(session.post(manager, "/API/Web/Logout", apiSession::kEmptyBody, &status).value("result").toString(),
             QString("success"));
    QCOMPARE(status, 200);
    // The session ends with it.
    QCOMPARE(session.post(manager, "/API/SystemConfig/General/Get", apiSession::kEmptyBody, &status)
                 .value("result")
                 .toString(),
             QString("no_permission"));
    QCOMPARE(status, 401);
}

void tst_devsim::apiScripts_data()
{
    QTest::addColumn<zqdevsimhttpfault>("fault");
    QTest::addColumn<int>("status");         // 0: no answer
    QTest::addColumn<QByteArray>("answer");  // the answer's body, or its "result" word when it is JSON
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("answered");      // as the device's request record tells
    QTest::newRow("normal") << zqdevsimhttpfault() << 200 << QByteArray("success") << "" << true;
    QTest::newRow("refusal") << zqdevsimhttpfault::refusal("failed", "busy") << 200 << QByteArray("failed") << "busy"
                             << true;
    QTest::newRow("not JSON") << zqdevsimhttpfault::notJson() << 200 << QByteArray("<html>busy</html>") << "" << true;
    QTest::newRow("status 503") << zqdevsimhttpfault::answerStatus(503) << 503 << QByteArray("success") << "" << true;
    QTest::newRow("silence") << zqdevsimhttpfault::silence() << 0 << QByteArray() << "" << false;
}

void tst_devsim::apiScripts()
{
    QFETCH(zqdevsimhttpfault, fault);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, reason);
    QFETCH(bool, answered);
    const std::string path = "/API/SystemConfig/General/Get";
    // Once: the next request finds the path answering normally again.
    fault.count = 1;
    m_hybrid->setHttpFault(path, fault);
    m_hybrid->clearApiRequests();
    QNetworkAccessManager manager;
    int got = 0;
    QByteArray raw;
    const QJsonObject json =
        apiSession(m_hybrid).post(manager, QString::fromStdString(path), apiSession::kEmptyBody, &got, 500, &raw);
    QCOMPARE(got, status);
    QCOMPARE(json.isEmpty() ? raw : json.value("result").toString().toUtf8(), answer);
    QCOMPARE(json.value("reason").toString(), reason);
    if (json.value("result").toString() == "failed")
        QVERIFY(!json.contains("data"));
    QCOMPARE(int(m_hybrid->apiRequests(path).size()), 1);
    if (answered)
        QTRY_VERIFY_WITH_TIMEOUT(m_hybrid->apiRequests(path).front().answeredMs >= 0, 2000);
    else
        QCOMPARE(m_hybrid->apiRequests(path).front().answeredMs, int64_t(-1));
    QCOMPARE(apiSession(m_hybrid).post(manager, QString::fromStdString(path)).value("result").toString(),
             QString("success"));
}

void tst_devsim::apiRequestOrder()
{
    QNetworkAccessManager manager;
    const apiSession session(m_hybrid);
    m_hybrid->clearApiRequests();
    const QStringList paths = {"/API/Login/DevicePage/Get", "/API/ChannelConfig/OSD/Range", "/API/SystemInfo/Base/Get",
                               "/API/SystemConfig/User/Get"};
    // One at a time: each request arrives after the answer of the one before.
    for (const QString &p : paths)
        session.post(manager, p);
    std::vector<zqdevsimapirequest> seen = m_hybrid->apiRequests();
    QCOMPARE(int(seen.size()), paths.size());
    for (int i = 0; i < paths.size(); ++i) {
        QCOMPARE(QString::fromStdString(seen[size_t(i)].path), paths[i]);
        QCOMPARE(seen[size_t(i)].body, std::string(apiSession::kEmptyBody));
        if (i > 0)
            QCOMPARE(seen[size_t(i)].sequence, seen[size_t(i) - 1].sequence + 1);
    }
    QTRY_VERIFY_WITH_TIMEOUT(zqdevsimapirequest::oneAtATime(m_hybrid->apiRequests()), 2000);
    // Two at once: the second arrives while the first, held back, is still unanswered.
    m_hybrid->clearApiRequests();
    zqdevsimhttpfault slow;
    slow.delayMs = 400;
    m_hybrid->setHttpFault(paths[0].toStdString(), slow);
    QNetworkRequest first(QUrl(QString("http://127.0.0.1:%1%2").arg(session.port).arg(paths[0])));
    first.setRawHeader("X-csrftoken", session.token);
    first.setRawHeader("Cookie", session.cookie);
    first.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply *held = manager.post(first, apiSession::kEmptyBody);
    QTRY_COMPARE_WITH_TIMEOUT(m_hybrid->apiRequestCount(paths[0].toStdString()), 1, 5000);
    session.post(manager, paths[1]);
    QTRY_VERIFY_WITH_TIMEOUT(held->isFinished(), 5000);
    held->deleteLater();
    m_hybrid->clearHttpFaults();
    QTRY_VERIFY_WITH_TIMEOUT(m_hybrid->apiRequests(paths[0].toStdString()).front().answeredMs >= 0, 2000);
    seen = m_hybrid->apiRequests();
    QCOMPARE(int(seen.size()), 2);
    QVERIFY(seen[1].arrivedMs < seen[0].answeredMs);
    QVERIFY(!zqdevsimapirequest::oneAtATime(seen));
    // Over the control interface as well, filtered by path, and cleared.
    QNetworkAccessManager control;
    const QByteArray asked = QByteArray(R"({"command":"http requests","clear":true,"device":)") +
                             QByteArray::number(m_hybrid->index()) + R"(,"path":")" + paths[1].toUtf8() + "\"}";
    const QJsonArray listed =
        QJsonDocument::fromJson(post(control, QUrl(QString("http://127.0.0.1:%1/control").arg(m_sim.controlPort())), asked))
            .object()
            .value("requests")
            .toArray();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().toObject().value("path").toString(), paths[1]);
    QVERIFY(listed.first().toObject().value("answered ms").toInt() >= 0);
    QVERIFY(m_hybrid->apiRequests().empty());
}

void tst_devsim::fleetLogins()
{
    zqdevsimfleetplan plan;
    plan.recorders = 3;
    plan.recorderChannels = {4, 64};
    plan.cameras = 2;
    plan.aiCameras = 1;
    plan.ownPasswords = true;
    zqdevsimfleet fleet;
    std::string error;
    QVERIFY2(fleet.start(plan, &error), error.c_str());
    QCOMPARE(fleet.size(), 6);
    QStringList kinds;
    QList<int> channels;
    QSet<int> ports;
    for (const zqdevsimfleetdevice &d : fleet.devices()) {
        kinds << QString::fromStdString(d.kind);
        channels << d.channels;
        ports << d.mediaPort << d.httpPort << d.httpsPort;
        QCOMPARE(d.address, std::string("127.0.0.1"));
        QCOMPARE(d.device->config().channels, d.channels);
    }
    // Interleaved, and the recorders take their channel counts in turn.
    QCOMPARE(kinds, QStringList({"recorder", "ipc", "recorder", "aicamera", "ipc", "recorder"}));
    QCOMPARE(channels, QList<int>({4, 1, 64, 1, 1, 4}));
    QCOMPARE(ports.size(), 3 * fleet.size());
    // Every device takes its own account, and refuses its neighbour's.
    for (const zqdevsimfleetdevice &d : fleet.devices()) {
        for (bool own : {true, false}) {
            QNetworkAccessManager manager;
            const zqdevsimfleetdevice &account = own ? d : fleet.at((d.index + 1) % fleet.size());
            connect(&manager, &QNetworkAccessManager::authenticationRequired, this,
                    [&account](QNetworkReply *, QAuthenticator *auth) {
                        auth->setUser(QString::fromStdString(account.user));
                        auth->setPassword(QString::fromStdString(account.password));
                    });
            int status = 0;
            const QByteArray answer = post(manager, QUrl(QString("http://127.0.0.1:%1/API/Web/Login").arg(d.httpPort)),
                                           apiSession::kEmptyBody, &status);
            QCOMPARE(status, own ? 200 : 401);
            QCOMPARE(QJsonDocument::fromJson(answer).object().value("result").toString() == "success", own);
        }
    }
}

void tst_devsim::fleetOfMany()
{
    // The login burst's inventory: many light devices, started at once in this process.
    const zqdevsimfleetplan plan = zqdevsimfleetplan::mixed(256);
    QCOMPARE(plan.recorders + plan.cameras + plan.aiCameras, 256);
    QVERIFY(plan.aiCameras >= 1 && plan.cameras > plan.aiCameras && plan.recorders > plan.cameras);
    QElapsedTimer timer;
    timer.start();
    zqdevsimfleet fleet;
    std::string error;
    QVERIFY2(fleet.start(plan, &error), error.c_str());
    qInfo("256 devices started in %lld ms", timer.elapsed());
    QCOMPARE(fleet.size(), 256);
    QCOMPARE(fleet.sim().deviceCount(), 256);
    std::set<std::string> ids;
    for (const zqdevsimfleetdevice &d : fleet.devices())
        ids.insert(d.p2pId);
    QCOMPARE(int(ids.size()), 256);
    // The last one answers.
    QNetworkAccessManager manager;
    QVERIFY(post(manager, QUrl(QString("http://127.0.0.1:%1/API/Login/Range").arg(fleet.at(255).httpPort)), "{}")
                .contains("success"));
    timer.restart();
    fleet.stop();
    qInfo("stopped in %lld ms", timer.elapsed());
}

void tst_devsim::controlInterface()
{
    QNetworkAccessManager manager;
    const QString url = QString("http://127.0.0.1:%1/control").arg(m_sim.controlPort());
    auto command = [&](const QByteArray &json) {
        return QJsonDocument::fromJson(post(manager, QUrl(url), json)).object();
    };
    QJsonObject status = command(R"({"command":"status"})");
    QCOMPARE(status.value("result").toString(), QString("success"));
    QCOMPARE(status.value("devices").toArray().first().toObject().value("media port").toInt(), m_device->mediaPort());
    QCOMPARE(command(R"({"command":"alarm","device":0,"channel":3,"type":"io"})").value("result").toString(),
             QString("success"));
    const QJsonObject log = command(R"({"command":"log","device":0})");
    QVERIFY(log.value("log").toArray().contains(QString("alarm ch=3 type=io")));
    QJsonObject added = command(R"({"command":"add device","kind":"ipc","channels":1,"main width":64,"main height":48})");
    QCOMPARE(added.value("result").toString(), QString("success"));
    QVERIFY(m_sim.device(added.value("device").toInt()) != nullptr);
    QCOMPARE(command(R"({"command":"add device","kind":"toaster"})").value("error").toString(),
             QString("kind must be recorder, ipc or aicamera"));
    QCOMPARE(command(R"({"command":"jump"})").value("result").toString(), QString("error"));
    QCOMPARE(command(R"({"command":"alarm","device":99})").value("error").toString(), QString("no such device"));
    QCOMPARE(command(R"({"command":"message","message":70000})").value("result").toString(), QString("error"));
    QCOMPARE(command(R"({"command":"face report","kind":300})").value("error").toString(), QString("kind must be 0 to 255"));
    QCOMPARE(command(R"({"command":"face report","channel":1,"kind":3})").value("result").toString(), QString("success"));
    QVERIFY(command(R"({"command":"log","device":0})").value("log").toArray().contains(QString("face report ch=1 kind=3")));
    QCOMPARE(command("not json").value("result").toString(), QString("error"));
    QCOMPARE(command(R"({"command":"refuse login","code":110,"count":1})").value("result").toString(),
             QString("success"));
    QCOMPARE(m_device->beginLogin("admin").refusal, 110);
    QCOMPARE(m_device->beginLogin("admin").refusal, 0);
    // A scripted answer, served once.
    QCOMPARE(command(R"({"command":"http fault","device":0,"path":"/API/Login/Range","body":"oops","count":1})")
                 .value("result")
                 .toString(),
             QString("success"));
    const QByteArray range = "POST /API/Login/Range HTTP/1.1\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    QVERIFY(raw(m_device->httpPort(), range).endsWith("\r\n\r\noops"));
    QVERIFY(raw(m_device->httpPort(), range).contains("success"));
    QCOMPARE(command(R"({"command":"http fault","status":1000})").value("result").toString(), QString("error"));
    // In the process as well.
    Json::Value c;
    c["command"] = "slow";
    c["ms"] = 0;
    QCOMPARE(m_sim.command(c)["result"].asString(), std::string("success"));
}

void tst_devsim::forwarder()
{
    auto exchange = [&](uint16_t command, const QByteArray &json, QTcpSocket &socket) {
        zqnp::FrameHeader h;
        h.command = command;
        h.flags = zqnp::FlagJson;
        const std::vector<uint8_t> frame = zqnp::encodeFrame(h, json.constData(), size_t(json.size()));
        socket.write(reinterpret_cast<const char *>(frame.data()), int(frame.size()));
        QByteArray answer;
        while (answer.size() < int(zqnp::kHeaderSize) && socket.waitForReadyRead(5000))
            answer += socket.read(zqnp::kHeaderSize - answer.size());
        zqnp::FrameHeader a;
        zqnp::decodeHeader(reinterpret_cast<const uint8_t *>(answer.constData()), size_t(answer.size()), a);
        while (socket.bytesAvailable() < a.payloadLength && socket.waitForReadyRead(5000)) {
        }
        socket.read(a.payloadLength);
        return a.status;
    };
    QTcpSocket ping;
    ping.connectToHost("127.0.0.1", quint16(m_sim.forwarderPort()));
    QVERIFY(ping.waitForConnected(5000));
    QCOMPARE(exchange(zqnp::CmdFwdPing, "{}", ping), int(zqnp::StatusOk));
    QTcpSocket unknown;
    unknown.connectToHost("127.0.0.1", quint16(m_sim.forwarderPort()));
    QVERIFY(unknown.waitForConnected(5000));
    QCOMPARE(exchange(zqnp::CmdFwdConnect, R"({"id":"ZQNOBODY","port":0})", unknown), int(zqnp::StatusUnknownDevice));
    // Through the forwarder to the device's web port: the connection carries the device's own bytes.
    QTcpSocket through;
    through.connectToHost("127.0.0.1", quint16(m_sim.forwarderPort()));
    QVERIFY(through.waitForConnected(5000));
    const QByteArray connect =
        QByteArray("{\"id\":\"") + QByteArray::fromStdString(m_device->p2pId()) + "\",\"port\":80}";
    QCOMPARE(exchange(zqnp::CmdFwdConnect, connect, through), int(zqnp::StatusOk));
    through.write("POST /API/Login/Range HTTP/1.1\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
    QByteArray answer;
    while (through.waitForReadyRead(5000))
        answer += through.readAll();
    QVERIFY(answer.startsWith("HTTP/1.1 200"));
}

void tst_devsim::searchAnswers()
{
    QUdpSocket socket;
    QVERIFY(socket.bind(QHostAddress(QHostAddress::LocalHost), 0));
    zqnp::FrameHeader h;
    h.command = zqnp::CmdSearchProbe;
    h.flags = zqnp::FlagJson;
    const std::vector<uint8_t> probe = zqnp::encodeFrame(h, "{}", 2);
    socket.writeDatagram(reinterpret_cast<const char *>(probe.data()), qint64(probe.size()), QHostAddress::LocalHost,
                         quint16(m_sim.searchPort()));
    QSet<QString> macs;
    while (socket.waitForReadyRead(1000)) {
        while (socket.hasPendingDatagrams()) {
            QByteArray datagram(int(socket.pendingDatagramSize()), '\0');
            socket.readDatagram(datagram.data(), datagram.size());
            zqnp::FrameHeader a;
            QCOMPARE(zqnp::decodeHeader(reinterpret_cast<const uint8_t *>(datagram.constData()), size_t(datagram.size()), a),
                     zqnp::DecodeResult::Ok);
            QCOMPARE(int(a.command), int(zqnp::CmdSearchAnswer));
            const QJsonObject o = QJsonDocument::fromJson(datagram.mid(int(zqnp::kHeaderSize))).object();
            macs.insert(o.value("mac addr").toString());
        }
    }
    QCOMPARE(macs.size(), m_sim.deviceCount());
    QVERIFY(macs.contains(QString::fromStdString(m_device->mac())));
}

void tst_devsim::program()
{
    QProcess sim;
    sim.setProgram(QString(ZQ_PROGRAM_DIR) + "/zqdevsim");
    sim.setArguments({"--search-port", "0", "--control-port", "0", "--recorder", "2", "--ipc", "--user", "op",
                      "--password", "op123456", "--main-size", "128x72", "--fleet", "3"});
    sim.start();
    QVERIFY(sim.waitForStarted(5000));
    QVERIFY(sim.waitForReadyRead(20000));
    const QJsonObject status = QJsonDocument::fromJson(sim.readLine()).object();
    QCOMPARE(status.value("result").toString(), QString("success"));
    const QJsonArray devices = status.value("devices").toArray();
    QCOMPARE(devices.size(), 5);
    QCOMPARE(devices.at(0).toObject().value("channels").toInt(), 2);
    QCOMPARE(devices.at(1).toObject().value("kind").toString(), QString("ipc"));
    QCOMPARE(devices.at(2).toObject().value("channels").toInt(), 4);
    QCOMPARE(devices.at(3).toObject().value("kind").toString(), QString("ipc"));
    QCOMPARE(devices.at(4).toObject().value("kind").toString(), QString("aicamera"));
    const int control = status.value("control port").toInt();
    QProcess send;
    send.start(QString(ZQ_PROGRAM_DIR) + "/zqdevsim",
               {"--send", QString::number(control), R"({"command":"alarm","device":1,"channel":0})"});
    QVERIFY(send.waitForFinished(10000));
    QCOMPARE(send.exitCode(), 0);
    QVERIFY(send.readAllStandardOutput().contains("\"success\""));
    sim.terminate();
    QVERIFY(sim.waitForFinished(10000));
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), 0);
    // Bad options are refused with a reason.
    QProcess bad;
    bad.start(QString(ZQ_PROGRAM_DIR) + "/zqdevsim", {"--recorder", "0"});
    QVERIFY(bad.waitForFinished(10000));
    QCOMPARE(bad.exitCode(), 2);
    QVERIFY(bad.readAllStandardError().contains("1 to 256"));
}

ZQ_TEST_MAIN(tst_devsim)
#include "tst_devsim.moc"
