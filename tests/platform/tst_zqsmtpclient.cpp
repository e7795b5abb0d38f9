// The SMTP client against a real SMTP server on 127.0.0.1 (aiosmtpd through tests/support/zqsmtpserver.py):
// plain, STARTTLS and TLS from the start, both AUTH mechanisms, every error class and the message as received.

#include "zqsmtpclient.h"
#include "zqsmtptestserver.h"
#include "zqtesthome.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTcpServer>

#include <memory>

namespace {

const char kUser[] = "alarm@zq.test";
const char kPassword[] = "S3cret-pass\xc3\xa4";
const char kSender[] = "alarm@zq.test";
// Generous for a loaded machine; only the silent-server case waits for its own short time-out.
constexpr int kResultWaitMs = 20000;
constexpr int kSilentTimeoutMs = 300;

MailInfo mailInfo(quint16 port, int encryption, const QString &user, const QString &password,
                  const QStringList &receivers)
{
    MailInfo info;
    info.encryption = quint8(encryption);
    info.port = port;
    info.server = QStringLiteral("127.0.0.1");
    info.userName = user;
    info.password = password;
    info.sender = QString::fromLatin1(kSender);
    info.receivers = receivers;
    return info;
}

// Sends one mail and returns the error code; the result signal must come exactly once.
int sendMail(ZQSmtpClient &client, const QString &subject, const QString &body)
{
    QSignalSpy spy(&client, &ZQSmtpClient::SendResultSig);
    client.SendEmail(subject, body);
    if (!spy.wait(kResultWaitMs))
        return -1;
    // A second result would be queued behind this flush at the latest.
    QCoreApplication::processEvents();
    if (spy.count() != 1)
        return -2;
    if (spy.first().first().toBool() != (client.GetErrorCode() == ZQSmtpClient::NoError))
        return -3;
    return client.GetErrorCode();
}

}  // namespace

class TestZQSmtpClient : public QObject
{
    Q_OBJECT

private slots:
    void send_data();
    void send();
    void message_data();
    void message();
    void deleteOnResult();
};

void TestZQSmtpClient::send_data()
{
    QTest::addColumn<QStringList>("serverArgs");
    QTest::addColumn<int>("encryption");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("receivers");
    QTest::addColumn<bool>("trustTestAuthority");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("overTls");

    const QString user = QString::fromLatin1(kUser);
    const QString pw = QString::fromUtf8(kPassword);
    const QStringList auth{QStringLiteral("--user"), user, QStringLiteral("--password"), pw};
    const QStringList one{QStringLiteral("one@zq.test")};
    const QStringList gaps{QString(), QStringLiteral("two@zq.test"), QString()};
    const QString none;
    const QStringList starttls = QStringList{QStringLiteral("--starttls")} + auth;
    const QStringList tls = QStringList{QStringLiteral("--tls")} + auth;
    using E = ZQSmtpClient;

    QTest::newRow("plain, no account") << QStringList() << int(E::TcpConnection) << none << gaps << false
                                       << int(E::NoError) << false;
    QTest::newRow("plain, AUTH PLAIN") << auth << int(E::TcpConnection) << pw << one << false << int(E::NoError)
                                       << false;
    QTest::newRow("plain, AUTH LOGIN") << QStringList{QStringLiteral("--exclude-auth"), QStringLiteral("PLAIN")} + auth
                                       << int(E::TcpConnection) << pw << one << false << int(E::NoError) << false;
    QTest::newRow("STARTTLS") << starttls << int(E::TlsConnection) << pw << one << true << int(E::NoError) << true;
    QTest::newRow("TLS from the start") << tls << int(E::SslConnection) << pw << one << true << int(E::NoError)
                                        << true;
    QTest::newRow("automatic, STARTTLS offered") << starttls << int(E::Automatic) << pw << one << true
                                                 << int(E::NoError) << true;
    QTest::newRow("automatic, plain server") << auth << int(E::Automatic) << pw << one << false << int(E::NoError)
                                             << false;
    QTest::newRow("wrong password") << auth << int(E::TcpConnection) << QStringLiteral("wrong") << one << false
                                    << int(E::AuthenticationError) << false;
    QTest::newRow("STARTTLS required, not offered") << auth << int(E::TlsConnection) << pw << one << false
                                                    << int(E::ConnectionError) << false;
    QTest::newRow("STARTTLS, unknown authority") << starttls << int(E::TlsConnection) << pw << one << false
                                                 << int(E::ConnectionError) << false;
    QTest::newRow("TLS, unknown authority") << tls << int(E::SslConnection) << pw << one << false
                                            << int(E::ConnectionError) << false;
    QTest::newRow("nothing listening") << QStringList{QStringLiteral("-")} << int(E::TcpConnection) << pw << one
                                       << false << int(E::ConnectionError) << false;
    QTest::newRow("receiver refused") << QStringList{QStringLiteral("--refuse"), QStringLiteral("bad@zq.test")}
                                      << int(E::TcpConnection) << none
                                      << QStringList{QStringLiteral("one@zq.test"), QStringLiteral("bad@zq.test")}
                                      << false << int(E::MailSendingError) << false;
    QTest::newRow("no receiver") << QStringList() << int(E::TcpConnection) << none
                                 << QStringList{QString(), QStringLiteral("  ")} << false << int(E::MailSendingError)
                                 << false;
    QTest::newRow("silent server") << QStringList{QStringLiteral("--silent")} << int(E::TcpConnection) << none << one
                                   << false << int(E::ConnectionError) << false;
}

void TestZQSmtpClient::send()
{
    QFETCH(QStringList, serverArgs);
    QFETCH(int, encryption);
    QFETCH(QString, password);
    QFETCH(QStringList, receivers);
    QFETCH(bool, trustTestAuthority);
    QFETCH(int, expected);
    QFETCH(bool, overTls);

    ZQSmtpTestServer server;
    quint16 port = 0;
    if (serverArgs == QStringList{QStringLiteral("-")}) {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    } else {
        QVERIFY(server.start(serverArgs));
        port = server.port();
    }
    const QString user = password.isEmpty() ? QString() : QString::fromLatin1(kUser);
    ZQSmtpClient client(mailInfo(port, encryption, user, password, receivers));
    client.setStepTimeout(serverArgs.contains(QStringLiteral("--silent")) ? kSilentTimeoutMs : kResultWaitMs);
    if (trustTestAuthority)
        client.addCaCertificates(QSslCertificate::fromPath(server.path(QStringLiteral("ca.pem"))));

    zqCaptureLog();
    QCOMPARE(sendMail(client, QStringLiteral("Alarm"), QStringLiteral("Motion on channel 3")), expected);
    const QStringList log = zqTakeCapturedLog();
    QVERIFY(!log.join(QLatin1Char('\n')).contains(QString::fromUtf8(kPassword)));

    if (expected != ZQSmtpClient::NoError) {
        QVERIFY(server.records().isEmpty());
        return;
    }
    QCOMPARE(server.records(), QStringList{QStringLiteral("1.json")});
    const QJsonObject r = server.record(1);
    QCOMPARE(r.value(QStringLiteral("tls")).toBool(), overTls);
    QCOMPARE(r.value(QStringLiteral("login")).toString(), user);
    QCOMPARE(r.value(QStringLiteral("mail_from")).toString(), QString::fromLatin1(kSender));
    QStringList expectedRcpt;
    for (const QString &rc : receivers) {
        if (!rc.isEmpty())
            expectedRcpt << rc;
    }
    QCOMPARE(r.value(QStringLiteral("rcpt_tos")).toVariant().toStringList(), expectedRcpt);
    QCOMPARE(r.value(QStringLiteral("to")).toVariant().toStringList(), expectedRcpt);
}

void TestZQSmtpClient::message_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QByteArray>("transfer");
    QTest::newRow("8-bit text, dots, mixed line ends")
        << QStringLiteral("Hello!\nThis is a test Email.\r\n.\n..two dots\r\nGrüße, 监控\n.") << QByteArray("8bit");
    // Longer than a line of RFC 5322 may be: the body goes as base64.
    QTest::newRow("long line") << QStringLiteral("Start\n") + QString(1200, QLatin1Char('x')) + QStringLiteral("\n.end")
                               << QByteArray("base64");
}

void TestZQSmtpClient::message()
{
    QFETCH(QString, body);
    QFETCH(QByteArray, transfer);
    ZQSmtpTestServer server;
    QVERIFY(server.start({}));
    ZQSmtpClient client(mailInfo(server.port(), ZQSmtpClient::TcpConnection, QString(), QString(),
                                 {QStringLiteral("one@zq.test"), QStringLiteral("two@zq.test")}));
    client.setStepTimeout(kResultWaitMs);
    // Long enough to need more than one encoded word, with a character outside the basic plane.
    const QString subject = QStringLiteral("Alarm: Bewegung erkannt – Kanal 3 – 监控报警 – Überwachung \U0001F6A8 Ende");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QCOMPARE(sendMail(client, subject, body), int(ZQSmtpClient::NoError));

    const QJsonObject r = server.record(1);
    QCOMPARE(r.value(QStringLiteral("subject")).toString(), subject);
    QCOMPARE(r.value(QStringLiteral("from")).toString(), QString::fromLatin1(kSender));
    QCOMPARE(r.value(QStringLiteral("to")).toVariant().toStringList(),
             (QStringList{QStringLiteral("one@zq.test"), QStringLiteral("two@zq.test")}));
    // Lines end in CRLF whatever the caller used, and the body ends with a line end.
    QString expectedBody = body;
    expectedBody.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    expectedBody.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    QCOMPARE(r.value(QStringLiteral("body")).toString(), expectedBody + QLatin1String("\r\n"));
    QCOMPARE(r.value(QStringLiteral("defects")).toArray().size(), 0);
    const QDateTime date = QDateTime::fromString(r.value(QStringLiteral("date")).toString(), Qt::RFC2822Date);
    QVERIFY(date.isValid());
    QVERIFY(date >= before && date <= QDateTime::currentDateTime().addSecs(1));

    // On the wire: CRLF lines only, none longer than RFC 5322 allows, headers of a UTF-8 text message.
    QFile raw(server.path(QStringLiteral("1.eml")));
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    for (const QByteArray &line : bytes.split('\n')) {
        QVERIFY(line.size() <= 1000);
    }
    const QByteArray head = bytes.left(bytes.indexOf("\r\n\r\n") + 2);
    QVERIFY(head.contains("\r\nMIME-Version: 1.0\r\n"));
    QVERIFY(head.contains("\r\nContent-Type: text/plain; charset=UTF-8\r\n"));
    QVERIFY(head.contains("\r\nMessage-ID: <"));
    QVERIFY(head.contains("\r\nContent-Transfer-Encoding: " + transfer + "\r\n"));
    QVERIFY(head.contains("\r\nSubject: =?UTF-8?B?"));
    for (const QByteArray &line : head.split('\n'))
        QVERIFY2(line.size() <= 77, line.constData());
}

// The page releases its client in the result slot; the client must survive that.
void TestZQSmtpClient::deleteOnResult()
{
    ZQSmtpTestServer server;
    QVERIFY(server.start({QStringLiteral("--refuse"), QStringLiteral("one@zq.test")}));
    QPointer<ZQSmtpClient> client =
        new ZQSmtpClient(mailInfo(server.port(), ZQSmtpClient::TcpConnection, QString(), QString(),
                                  {QStringLiteral("one@zq.test")}));
    int code = -1;
    connect(client, &ZQSmtpClient::SendResultSig, this, [&](bool) {
        code = client->GetErrorCode();
        delete client;
    });
    client->SendEmail(QStringLiteral("Alarm"), QStringLiteral("Body"));
    QTRY_VERIFY_WITH_TIMEOUT(client.isNull(), kResultWaitMs);
    QCOMPARE(code, int(ZQSmtpClient::MailSendingError));
}

ZQ_TEST_MAIN(TestZQSmtpClient)
#include "tst_zqsmtpclient.moc"
