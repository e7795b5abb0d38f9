#include "zqwebproxyserver.h"

#include "zqwebproxyframe.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>

#include <zlib.h>

namespace {

const QString kDevNormalPath = QStringLiteral("/zq/dev/normal");

QByteArray statusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 409: return "Conflict";
    case 502: return "Bad Gateway";
    case 504: return "Gateway Timeout";
    default: return "Error";
    }
}

QJsonObject failed(const QString &reason)
{
    return {{QStringLiteral("result"), QStringLiteral("failed")}, {QStringLiteral("reason"), reason}};
}

// Inflates a gzip stream; false when it is broken or would grow past limit.
bool gunzip(const QByteArray &packed, int limit, QByteArray &out)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    out.clear();
    char chunk[16384];
    int r = Z_OK;
    while (r == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        r = inflate(&stream, Z_NO_FLUSH);
        if (r != Z_OK && r != Z_STREAM_END)
            break;
        const int produced = int(sizeof chunk - stream.avail_out);
        if (out.size() + produced > limit) {
            r = Z_MEM_ERROR;
            break;
        }
        out.append(chunk, produced);
        if (r == Z_OK && produced == 0 && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    return r == Z_STREAM_END;
}

} // namespace

struct zqwebproxyserver::connection
{
    enum Kind { Unknown, Control, Http };
    QTcpSocket *socket = nullptr;
    Kind kind = Unknown;
    QByteArray buffer;
    bool answered = false; // an HTTP request was taken; later bytes are ignored
    QTimer idle;
};

zqwebproxyserver::zqwebproxyserver(const settings &s, QObject *parent)
    : QObject(parent), m_settings(s), m_net(new QNetworkAccessManager(this))
{
    m_tls = QSslConfiguration::defaultConfiguration();
    m_tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!s.caFile.isEmpty())
        m_tls.setCaCertificates(m_tls.caCertificates() + QSslCertificate::fromPath(s.caFile, QSsl::Pem));
}

zqwebproxyserver::~zqwebproxyserver()
{
    cancelAll();
    qDeleteAll(m_connections);
}

bool zqwebproxyserver::parseSettings(const QByteArray &line, settings &s, QString &why)
{
    if (line.size() > zqwebproxy::kMaxStartLine) {
        why = QStringLiteral("start line too long");
        return false;
    }
    const QJsonObject o = QJsonDocument::fromJson(line.trimmed()).object();
    const auto text = [&o](const char *key) {
        const QJsonValue v = o.value(QLatin1String(key));
        return v.isString() ? v.toString() : QString();
    };
    s.token = text("token").toLatin1();
    s.cloudUrl = QUrl(text("cloud_url"), QUrl::StrictMode);
    s.app = text("app");
    s.accountToken = text("account_token").toLatin1();
    s.caFile = text("ca_file");
    // A short session token could be guessed by another local user.
    if (s.token.size() < 32) {
        why = QStringLiteral("no session token");
        return false;
    }
    if (!s.cloudUrl.isValid() || s.cloudUrl.scheme() != QLatin1String("https") || s.cloudUrl.host().isEmpty()) {
        why = QStringLiteral("no https cloud address");
        return false;
    }
    return true;
}

bool zqwebproxyserver::listen()
{
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &zqwebproxyserver::accept);
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 zqwebproxyserver::port() const { return m_server ? m_server->serverPort() : 0; }

void zqwebproxyserver::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        if (m_connections.size() >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto *c = new connection;
        c->socket = socket;
        m_connections.insert(socket, c);
        c->idle.setSingleShot(true);
        c->idle.setInterval(kIdleTimeoutMs);
        connect(&c->idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
        c->idle.start();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            delete m_connections.take(socket);
            socket->deleteLater();
        });
    }
}

void zqwebproxyserver::readable(QTcpSocket *socket)
{
    connection *c = m_connections.value(socket);
    if (!c)
        return;
    const int limit = c->kind == connection::Control ? zqwebproxy::kFrameHeaderSize + zqwebproxy::kMaxFramePayload
                                                     : kMaxHeaderBytes + kMaxBodyBytes;
    c->buffer.append(socket->read(qMax<qint64>(0, limit - c->buffer.size() + 1)));
    if (c->buffer.size() > limit) {
        socket->abort();
        return;
    }
    if (c->kind == connection::Unknown) {
        if (c->buffer.size() < zqwebproxy::kMagicSize)
            return;
        c->kind = c->buffer.startsWith(zqwebproxy::kMagic) ? connection::Control : connection::Http;
    }
    if (c->kind == connection::Control) {
        control(*c);
    } else if (!c->answered) {
        http(*c);
    }
}

void zqwebproxyserver::control(connection &c)
{
    QTcpSocket *socket = c.socket;
    for (;;) {
        QJsonObject frame;
        const int taken = zqwebproxy::takeFrame(c.buffer, frame);
        if (taken == 0)
            return;
        if (taken < 0) {
            socket->abort();
            return;
        }
        const QString head = frame.value(QStringLiteral("head")).toString().left(64);
        QJsonObject reply{{QStringLiteral("head"), head}};
        if (!zqwebproxy::sameSecret(frame.value(QStringLiteral("token")).toString().toLatin1(), m_settings.token)) {
            qWarning() << "zqwebproxy: control message refused, wrong token";
            reply.insert(QStringLiteral("ret"), QStringLiteral("e_token"));
            socket->write(zqwebproxy::encodeFrame(reply));
            socket->disconnectFromHost();
            return;
        }
        c.idle.stop(); // the client's control line stays open while the client runs
        const QJsonObject body = frame.value(QStringLiteral("body")).toObject();
        if (head == zqwebproxy::kUpdateDevInfoPtz) {
            const QJsonValue did = body.value(QStringLiteral("did"));
            if (did.isString() && !did.toString().isEmpty() && did.toString().size() <= 128) {
                m_did = did.toString();
                reply.insert(QStringLiteral("ret"), QStringLiteral("ok"));
            } else {
                reply.insert(QStringLiteral("ret"), QStringLiteral("e_parm"));
            }
        } else if (head == zqwebproxy::kCancelAllPtzApi) {
            reply.insert(QStringLiteral("ret"), QStringLiteral("ok"));
            reply.insert(QStringLiteral("cancelled"), cancelAll());
        } else {
            reply.insert(QStringLiteral("ret"), QStringLiteral("e_head"));
        }
        socket->write(zqwebproxy::encodeFrame(reply));
    }
}

void zqwebproxyserver::drainControl()
{
    if (m_draining)
        return;
    m_draining = true;
    const QList<connection *> all = m_connections.values();
    for (connection *c : all)
        if (c->kind == connection::Control && m_connections.values().contains(c))
            c->socket->waitForReadyRead(0); // reads what is there and handles it now
    m_draining = false;
}

void zqwebproxyserver::http(connection &c)
{
    const int end = c.buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (c.buffer.size() > kMaxHeaderBytes)
            refuse(c.socket, 400, "header_too_large");
        return;
    }
    if (end > kMaxHeaderBytes) {
        refuse(c.socket, 400, "header_too_large");
        return;
    }
    const QList<QByteArray> lines = c.buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine.at(2).startsWith("HTTP/1.")) {
        refuse(c.socket, 400, "not_http");
        return;
    }
    qint64 length = 0;
    QByteArray token;
    bool lengthSeen = false;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            bool ok = false;
            length = value.toLongLong(&ok);
            if (!ok || length < 0 || length > kMaxBodyBytes || lengthSeen) {
                refuse(c.socket, 400, "bad_length");
                return;
            }
            lengthSeen = true;
        } else if (name == "transfer-encoding") {
            refuse(c.socket, 400, "chunked_not_taken");
            return;
        } else if (name == QByteArray(zqwebproxy::kTokenHeader).toLower()) {
            token = value;
        }
    }
    if (c.buffer.size() < end + 4 + length)
        return;
    c.answered = true;
    c.idle.stop();
    const QByteArray body = c.buffer.mid(end + 4, int(length));
    c.buffer.clear();
    handleRequest(c.socket, requestLine.at(0), requestLine.at(1), token, body);
}

void zqwebproxyserver::handleRequest(QTcpSocket *socket, const QByteArray &method, const QByteArray &target,
                                     const QByteArray &token, const QByteArray &body)
{
    if (!zqwebproxy::sameSecret(token, m_settings.token)) {
        qWarning() << "zqwebproxy: HTTP request refused, wrong or no token";
        refuse(socket, 403, "forbidden");
        return;
    }
    QByteArray pathBytes = target;
    const int query = pathBytes.indexOf('?');
    if (query >= 0)
        pathBytes.truncate(query);
    const QString path = QUrl::fromPercentEncoding(pathBytes);
    if (method != "POST" || !path.startsWith(QLatin1String("/API/")) || path.size() > kMaxPathLength
        || path.contains(QLatin1String(".."))) {
        refuse(socket, 400, "not_device_api");
        return;
    }
    QJsonObject request;
    if (!body.trimmed().isEmpty()) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            refuse(socket, 400, "not_json");
            return;
        }
        request = doc.object();
    }
    drainControl();
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (m_did.isEmpty()) {
        refuse(socket, 409, "no_device");
        return;
    }
    relay(socket, path, request);
}

void zqwebproxyserver::relay(QTcpSocket *socket, const QString &path, const QJsonObject &body)
{
    QUrl url = m_settings.cloudUrl;
    url.setPath(kDevNormalPath);
    QNetworkRequest message(url);
    message.setSslConfiguration(m_tls);
    message.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    message.setRawHeader("ZQ-App", m_settings.app.toUtf8());
    message.setRawHeader(zqwebproxy::kAccountTokenHeader, m_settings.accountToken);
    message.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const QJsonObject envelope{{QStringLiteral("did"), m_did},
                               {QStringLiteral("body"), body},
                               {QStringLiteral("msg_id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
                               {QStringLiteral("url"), path}};
    QNetworkReply *reply = m_net->post(message, QJsonDocument(envelope).toJson(QJsonDocument::Compact));
    m_relays.insert(reply, socket);
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, reply] { relayFinished(reply, true); });
    timer->start(kRelayTimeoutMs);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { relayFinished(reply, false); });
    // A client that went away drops its relayed request.
    connect(socket, &QTcpSocket::disconnected, reply, [this, reply] {
        if (m_relays.remove(reply)) {
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
    });
}

void zqwebproxyserver::relayFinished(QNetworkReply *reply, bool timedOut)
{
    if (!m_relays.contains(reply))
        return;
    const QPointer<QTcpSocket> socket = m_relays.take(reply);
    reply->disconnect(this);
    reply->deleteLater();
    if (timedOut) {
        reply->abort();
        if (socket)
            refuse(socket, 504, "cloud_timeout");
        return;
    }
    if (!socket)
        return;
    if (reply->error() != QNetworkReply::NoError
        && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 0) {
        qWarning() << "zqwebproxy: cloud unreachable:" << reply->errorString();
        refuse(socket, 502, "cloud_unreachable");
        return;
    }
    const QJsonObject envelope = QJsonDocument::fromJson(reply->read(kMaxAnswerBytes)).object();
    const QJsonValue ret = envelope.value(QStringLiteral("head")).toObject().value(QStringLiteral("ret"));
    if (!ret.isString()) {
        refuse(socket, 502, "cloud_answer_broken");
        return;
    }
    if (ret.toString() != QLatin1String("ok")) {
        respond(socket, 502, failed(QStringLiteral("cloud_") + ret.toString().left(64)));
        return;
    }
    const QJsonObject outer = envelope.value(QStringLiteral("body")).toObject();
    const QJsonValue packed = outer.value(QStringLiteral("gzip_body"));
    QJsonObject answer;
    if (packed.isString()) {
        const auto decoded = QByteArray::fromBase64Encoding(packed.toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        QByteArray plain;
        if (!decoded || !gunzip(*decoded, kMaxAnswerBytes, plain)) {
            refuse(socket, 502, "device_answer_broken");
            return;
        }
        answer = QJsonDocument::fromJson(plain).object();
    } else {
        answer = outer.value(QStringLiteral("body")).toObject();
    }
    if (answer.isEmpty()) {
        refuse(socket, 502, "device_answer_broken");
        return;
    }
    respond(socket, 200, answer);
}

void zqwebproxyserver::respond(QTcpSocket *socket, int status, const QJsonObject &answer)
{
    const QByteArray body = QJsonDocument(answer).toJson(QJsonDocument::Compact);
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + statusText(status) + "\r\n";
    head += "Content-Type: application/json\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size())
            + "\r\n\r\n";
    socket->write(head + body);
    socket->disconnectFromHost();
}

void zqwebproxyserver::refuse(QTcpSocket *socket, int status, const char *reason)
{
    if (connection *c = m_connections.value(socket))
        c->answered = true;
    respond(socket, status, failed(QLatin1String(reason)));
}

int zqwebproxyserver::cancelAll()
{
    const auto relays = m_relays;
    m_relays.clear();
    for (auto it = relays.cbegin(); it != relays.cend(); ++it) {
        QNetworkReply *reply = it.key();
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        // The client dropped its side too; its connection ends without an answer.
        if (it.value())
            it.value()->abort();
    }
    return relays.size();
}
