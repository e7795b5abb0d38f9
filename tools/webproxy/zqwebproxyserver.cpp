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
                                                     : zqwebproxyparse::kMaxHeaderBytes
                                                           + zqwebproxyparse::kMaxBodyBytes;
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
        const zqwebproxyparse::controlMessage message = zqwebproxyparse::readControlMessage(frame, m_settings.token);
        QJsonObject reply{{QStringLiteral("head"), message.head}};
        switch (message.kind) {
        case zqwebproxyparse::controlMessage::WrongToken:
            qWarning() << "zqwebproxy: control message refused, wrong token";
            reply.insert(QStringLiteral("ret"), QStringLiteral("e_token"));
            socket->write(zqwebproxy::encodeFrame(reply));
            socket->disconnectFromHost();
            return;
        case zqwebproxyparse::controlMessage::UpdateDevice:
            m_did = message.did;
            reply.insert(QStringLiteral("ret"), QStringLiteral("ok"));
            break;
        case zqwebproxyparse::controlMessage::BadParameter:
            reply.insert(QStringLiteral("ret"), QStringLiteral("e_parm"));
            break;
        case zqwebproxyparse::controlMessage::CancelAll:
            reply.insert(QStringLiteral("ret"), QStringLiteral("ok"));
            reply.insert(QStringLiteral("cancelled"), cancelAll());
            break;
        case zqwebproxyparse::controlMessage::UnknownHead:
            reply.insert(QStringLiteral("ret"), QStringLiteral("e_head"));
            break;
        }
        c.idle.stop(); // the client's control line stays open while the client runs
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
    const zqwebproxyparse::httpRequest request = zqwebproxyparse::readHttpRequest(c.buffer);
    if (request.state == zqwebproxyparse::httpRequest::Incomplete)
        return;
    if (request.state == zqwebproxyparse::httpRequest::Refused) {
        refuse(c.socket, request.status, request.reason);
        return;
    }
    c.answered = true;
    c.idle.stop();
    c.buffer.clear();
    handleRequest(c.socket, request);
}

void zqwebproxyserver::handleRequest(QTcpSocket *socket, const zqwebproxyparse::httpRequest &request)
{
    if (!zqwebproxy::sameSecret(request.token, m_settings.token)) {
        qWarning() << "zqwebproxy: HTTP request refused, wrong or no token";
        refuse(socket, 403, "forbidden");
        return;
    }
    const zqwebproxyparse::deviceRequest call =
        zqwebproxyparse::readDeviceRequest(request.method, request.target, request.body);
    if (call.status != 0) {
        refuse(socket, call.status, call.reason);
        return;
    }
    drainControl();
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (m_did.isEmpty()) {
        refuse(socket, 409, "no_device");
        return;
    }
    relay(socket, call.path, call.body);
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
    const zqwebproxyparse::cloudAnswer answer =
        zqwebproxyparse::readCloudAnswer(reply->read(zqwebproxyparse::kMaxAnswerBytes));
    respond(socket, answer.status, answer.answer);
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
    respond(socket, status, zqwebproxyparse::failed(QLatin1String(reason)));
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
