#include "zqsmtpclient.h"

#include <QDebug>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

namespace {

// A reply line longer than this is no SMTP (RFC 5321 allows 512 bytes).
constexpr qint64 kMaxReplyLine = 4096;
constexpr int kMaxReplyLines = 100;
// Server texts are untrusted: only this much reaches a log.
constexpr int kMaxLoggedReply = 200;

QString loggedReply(const QStringList &lines)
{
    QString text = lines.join(QLatin1Char(' '));
    text.truncate(kMaxLoggedReply);
    for (QChar &c : text) {
        if (!c.isPrint())
            c = QLatin1Char('?');
    }
    return text;
}

// The client names itself by its address, as it has no domain name of its own to offer.
QByteArray ehloLine(const QHostAddress &local)
{
    const QString literal = local.protocol() == QAbstractSocket::IPv6Protocol
                                ? QStringLiteral("[IPv6:%1]").arg(local.toString())
                                : QStringLiteral("[%1]").arg(local.toString());
    return "EHLO " + literal.toLatin1();
}

}  // namespace

ZQSmtpClient::ZQSmtpClient(const MailInfo &info, QObject *parent) : QObject(parent), m_info(info)
{
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this]() { fail(ConnectionError, QStringLiteral("no answer in time")); });
}

ZQSmtpClient::~ZQSmtpClient() = default;

void ZQSmtpClient::setStepTimeout(int milliseconds)
{
    m_stepTimeoutMs = milliseconds;
}

void ZQSmtpClient::addCaCertificates(const QList<QSslCertificate> &certificates)
{
    m_extraAuthorities += certificates;
}

void ZQSmtpClient::SendEmail(const QString &subject, const QString &body)
{
    if (m_step != Step::Idle) {
        qWarning() << "ZQSmtpClient::SendEmail: a send is running";
        return;
    }
    m_message = ZQSmtpMessage();
    m_message.sender = m_info.sender.trimmed();
    for (const QString &r : m_info.receivers) {
        if (!r.trimmed().isEmpty())
            m_message.receivers << r.trimmed();
    }
    m_message.subject = subject;
    m_message.body = body;
    m_nextReceiver = 0;
    m_authMechanisms.clear();
    m_offersStartTls = m_offers8BitMime = m_tls = m_sent = false;
    m_replyLines.clear();

    bool addressesOk = ZQSmtpMessage::isPlainAddress(m_message.sender) && !m_message.receivers.isEmpty();
    for (const QString &r : m_message.receivers)
        addressesOk = addressesOk && ZQSmtpMessage::isPlainAddress(r);
    const int type = m_info.encryption;
    m_step = Step::Greeting;
    // The result always comes later than the call, also when nothing could be tried.
    if (!addressesOk) {
        QTimer::singleShot(0, this, [this]() { fail(MailSendingError, QStringLiteral("no valid sender or receiver")); });
        return;
    }
    if (m_info.server.trimmed().isEmpty() || m_info.port == 0 || type < TcpConnection || type > Automatic) {
        QTimer::singleShot(0, this, [this]() { fail(ConnectionError, QStringLiteral("no server, port or type")); });
        return;
    }

    m_socket = new QSslSocket(this);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!m_extraAuthorities.isEmpty())
        ssl.setCaCertificates(ssl.caCertificates() + m_extraAuthorities);
    m_socket->setSslConfiguration(ssl);
    connect(m_socket, &QSslSocket::readyRead, this, &ZQSmtpClient::onReadyRead);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        fail(ConnectionError, m_socket->errorString());
    });
    connect(m_socket, QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors), this,
            [](const QList<QSslError> &errors) {
                for (const QSslError &e : errors)
                    qWarning() << "ZQSmtpClient::SendEmail: certificate refused:" << e.errorString();
            });
    connect(m_socket, &QAbstractSocket::disconnected, this, [this]() {
        // A server may close at once after its answer to QUIT.
        if (m_step == Step::Quit)
            finish(NoError);
        else
            fail(ConnectionError, QStringLiteral("the server closed the connection"));
    });
    m_timer->start(m_stepTimeoutMs);
    if (type == SslConnection) {
        m_tls = true;
        m_socket->connectToHostEncrypted(m_info.server.trimmed(), m_info.port);
    } else {
        m_socket->connectToHost(m_info.server.trimmed(), m_info.port);
    }
}

void ZQSmtpClient::command(Step next, const QByteArray &line)
{
    m_step = next;
    m_socket->write(line + "\r\n");
    m_timer->start(m_stepTimeoutMs);
}

void ZQSmtpClient::onReadyRead()
{
    while (m_socket && m_step != Step::Idle) {
        if (!m_socket->canReadLine()) {
            if (m_socket->bytesAvailable() > kMaxReplyLine)
                fail(ConnectionError, QStringLiteral("reply line too long"));
            return;
        }
        const QByteArray raw = m_socket->readLine(kMaxReplyLine);
        const QString line = QString::fromUtf8(raw).trimmed();
        bool numeric = false;
        const int code = line.leftRef(3).toInt(&numeric);
        if (line.size() < 3 || !numeric || (line.size() > 3 && line.at(3) != QLatin1Char(' ') &&
                                            line.at(3) != QLatin1Char('-'))) {
            fail(ConnectionError, QStringLiteral("not an SMTP reply"));
            return;
        }
        m_replyLines << line.mid(4);
        if (m_replyLines.size() > kMaxReplyLines) {
            fail(ConnectionError, QStringLiteral("reply too long"));
            return;
        }
        if (line.size() > 3 && line.at(3) == QLatin1Char('-'))
            continue;
        const QStringList lines = m_replyLines;
        m_replyLines.clear();
        onReply(code, lines);
    }
}

void ZQSmtpClient::onReply(int code, const QStringList &lines)
{
    m_timer->stop();
    const bool ok = code >= 200 && code < 300;
    switch (m_step) {
    case Step::Idle:
        return;
    case Step::Greeting:
        if (code != 220)
            return fail(ConnectionError, QStringLiteral("greeting ") + loggedReply(lines));
        return command(Step::Ehlo, ehloLine(m_socket->localAddress()));
    case Step::Ehlo:
    case Step::EhloAfterTls:
        return onEhlo(code, lines);
    case Step::StartTls:
        if (code != 220)
            return fail(ConnectionError, QStringLiteral("STARTTLS refused: ") + loggedReply(lines));
        // Bytes sent before the handshake would be read as if they came over TLS.
        if (m_socket->bytesAvailable() > 0)
            return fail(ConnectionError, QStringLiteral("data after the STARTTLS answer"));
        m_tls = true;
        connect(m_socket, &QSslSocket::encrypted, this,
                [this]() { command(Step::EhloAfterTls, ehloLine(m_socket->localAddress())); });
        m_step = Step::EhloAfterTls;
        m_timer->start(m_stepTimeoutMs);
        m_socket->startClientEncryption();
        return;
    case Step::AuthPlain:
    case Step::AuthLoginPassword:
        if (code != 235)
            return fail(AuthenticationError, QStringLiteral("authentication refused: ") + loggedReply(lines));
        return sendMailFrom();
    case Step::AuthLoginUser:
        if (code != 334)
            return fail(AuthenticationError, QStringLiteral("authentication refused: ") + loggedReply(lines));
        return command(Step::AuthLoginPassword, m_info.password.toUtf8().toBase64());
    case Step::MailFrom:
        if (!ok)
            return fail(MailSendingError, QStringLiteral("sender refused: ") + loggedReply(lines));
        return sendNextRcpt();
    case Step::RcptTo:
        if (!ok)
            return fail(MailSendingError, QStringLiteral("receiver refused: ") + loggedReply(lines));
        return sendNextRcpt();
    case Step::Data:
        if (code != 354)
            return fail(MailSendingError, QStringLiteral("DATA refused: ") + loggedReply(lines));
        m_step = Step::Body;
        m_socket->write(m_message.toData(m_offers8BitMime) + ".\r\n");
        m_timer->start(m_stepTimeoutMs);
        return;
    case Step::Body:
        if (!ok)
            return fail(MailSendingError, QStringLiteral("message refused: ") + loggedReply(lines));
        m_sent = true;
        return command(Step::Quit, "QUIT");
    case Step::Quit:
        return finish(NoError);
    }
}

void ZQSmtpClient::onEhlo(int code, const QStringList &lines)
{
    if (code != 250)
        return fail(ConnectionError, QStringLiteral("EHLO refused: ") + loggedReply(lines));
    m_authMechanisms.clear();
    m_offersStartTls = m_offers8BitMime = false;
    for (const QString &line : lines.mid(1)) {
        const QStringList words = line.toUpper().split(QRegularExpression(QStringLiteral("[ =]")), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        if (words.first() == QLatin1String("STARTTLS"))
            m_offersStartTls = true;
        else if (words.first() == QLatin1String("8BITMIME"))
            m_offers8BitMime = true;
        else if (words.first() == QLatin1String("AUTH"))
            m_authMechanisms += words.mid(1);
    }
    const int type = m_info.encryption;
    if (!m_tls && (type == TlsConnection || (type == Automatic && m_offersStartTls))) {
        if (!m_offersStartTls)
            return fail(ConnectionError, QStringLiteral("the server offers no STARTTLS"));
        return command(Step::StartTls, "STARTTLS");
    }
    startAuthOrMail();
}

void ZQSmtpClient::startAuthOrMail()
{
    if (m_info.userName.isEmpty())
        return sendMailFrom();
    const QByteArray user = m_info.userName.toUtf8();
    const QByteArray password = m_info.password.toUtf8();
    if (m_authMechanisms.contains(QLatin1String("PLAIN")))
        return command(Step::AuthPlain, "AUTH PLAIN " + (QByteArray(1, '\0') + user + '\0' + password).toBase64());
    if (m_authMechanisms.contains(QLatin1String("LOGIN")))
        return command(Step::AuthLoginUser, "AUTH LOGIN " + user.toBase64());
    fail(AuthenticationError, QStringLiteral("the server offers neither AUTH PLAIN nor LOGIN"));
}

void ZQSmtpClient::sendMailFrom()
{
    QByteArray line = "MAIL FROM:<" + m_message.sender.toUtf8() + ">";
    if (m_offers8BitMime && m_message.needs8BitMime())
        line += " BODY=8BITMIME";
    command(Step::MailFrom, line);
}

void ZQSmtpClient::sendNextRcpt()
{
    if (m_nextReceiver < m_message.receivers.size())
        return command(Step::RcptTo, "RCPT TO:<" + m_message.receivers.at(m_nextReceiver++).toUtf8() + ">");
    command(Step::Data, "DATA");
}

void ZQSmtpClient::fail(ErrorCode error, const QString &why)
{
    if (m_step == Step::Idle)
        return;
    // Once the message is accepted, a QUIT left unanswered does not undo the send.
    if (m_sent)
        return finish(NoError);
    qWarning().noquote() << "ZQSmtpClient::SendEmail: sending to" << m_info.server << "failed:" << why;
    finish(error);
}

void ZQSmtpClient::finish(ErrorCode error)
{
    if (m_step == Step::Idle)
        return;
    m_step = Step::Idle;
    m_timer->stop();
    m_error = error;
    if (m_socket) {
        disconnect(m_socket, nullptr, this, nullptr);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    // Reported from the event loop, not from inside a socket signal, so that the receiver may delete this client.
    const bool success = error == NoError;
    QMetaObject::invokeMethod(this, [this, success]() { emit SendResultSig(success); }, Qt::QueuedConnection);
}
