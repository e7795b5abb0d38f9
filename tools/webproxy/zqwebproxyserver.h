#pragma once

#include "zqwebproxyparse.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTcpServer;
class QTcpSocket;

// The local web proxy: takes framed control messages and HTTP requests of the client that started it on
// 127.0.0.1 (wire forms in cloud/zqwebproxyframe.h) and relays device API requests to the cloud. Lives on the
// program's one thread.
class zqwebproxyserver : public QObject
{
    Q_OBJECT
public:
    using settings = zqwebproxyparse::settings;

    static constexpr int kRelayTimeoutMs = 30000;
    // A connection that says nothing useful in this time is closed.
    static constexpr int kIdleTimeoutMs = 60000;
    // The client needs a few at a time; more are someone else's.
    static constexpr int kMaxConnections = 64;

    explicit zqwebproxyserver(const settings &s, QObject *parent = nullptr);
    ~zqwebproxyserver() override;

    bool listen();
    quint16 port() const;

private:
    struct connection;

    void accept();
    void readable(QTcpSocket *socket);
    void control(connection &c);
    void http(connection &c);
    void handleRequest(QTcpSocket *socket, const zqwebproxyparse::httpRequest &request);
    void relay(QTcpSocket *socket, const QString &path, const QJsonObject &body);
    void relayFinished(QNetworkReply *reply, bool timedOut);
    void respond(QTcpSocket *socket, int status, const QJsonObject &answer);
    void refuse(QTcpSocket *socket, int status, const char *reason);
    int cancelAll();
    // Control bytes already sent are read before an HTTP request acts, so that a device update the client sent
    // first is applied first.
    void drainControl();

    settings m_settings;
    QSslConfiguration m_tls;
    QTcpServer *m_server = nullptr;
    QNetworkAccessManager *m_net = nullptr;
    QHash<QTcpSocket *, connection *> m_connections;
    QHash<QNetworkReply *, QPointer<QTcpSocket>> m_relays;
    QString m_did;
    bool m_draining = false;
};
