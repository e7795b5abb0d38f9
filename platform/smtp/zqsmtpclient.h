#pragma once

#include "zqmailinfo.h"
#include "zqsmtpmessage.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>

class QSslSocket;
class QTimer;

// Sends one mail at a time over SMTP: plain, TLS from the start or STARTTLS, with AUTH PLAIN or LOGIN.
// Lives on the thread that created it; reports through SendResultSig.
class ZQSmtpClient : public QObject
{
    Q_OBJECT
public:
    enum ErrorCode { NoError = 0, ConnectionError = 1, AuthenticationError = 2, MailSendingError = 3 };
    enum ConnectionType { TcpConnection = 0, SslConnection = 1, TlsConnection = 2, Automatic = 3 };

    // A server that leaves a step unanswered this long ends the send with ConnectionError.
    static constexpr int kDefaultStepTimeoutMs = 30000;

    explicit ZQSmtpClient(const MailInfo &info, QObject *parent = nullptr);
    ~ZQSmtpClient() override;

    // Sends from the record's sender to its non-empty receivers; SendResultSig follows once, later, and its slot may
    // delete the client. A call while a send runs is refused (returns without a signal).
    void SendEmail(const QString &subject, const QString &body);
    ErrorCode GetErrorCode() const { return m_error; }

    void setStepTimeout(int milliseconds);
    // Authorities trusted besides the system's, for a server certified by a private authority.
    void addCaCertificates(const QList<QSslCertificate> &certificates);

signals:
    void SendResultSig(bool success);

private:
    enum class Step {
        Idle, Greeting, Ehlo, StartTls, EhloAfterTls, AuthPlain, AuthLoginUser, AuthLoginPassword,
        MailFrom, RcptTo, Data, Body, Quit
    };

    void onReadyRead();
    void onReply(int code, const QStringList &lines);
    void onEhlo(int code, const QStringList &lines);
    void startAuthOrMail();
    void sendMailFrom();
    void sendNextRcpt();
    void command(Step next, const QByteArray &line);
    void fail(ErrorCode error, const QString &why);
    void finish(ErrorCode error);

    MailInfo m_info;
    QList<QSslCertificate> m_extraAuthorities;
    int m_stepTimeoutMs = kDefaultStepTimeoutMs;
    ErrorCode m_error = NoError;

    // State of the running send.
    QSslSocket *m_socket = nullptr;
    QTimer *m_timer = nullptr;
    Step m_step = Step::Idle;
    QStringList m_replyLines;
    ZQSmtpMessage m_message;
    int m_nextReceiver = 0;
    QStringList m_authMechanisms;
    bool m_offersStartTls = false;
    bool m_offers8BitMime = false;
    bool m_tls = false;
    bool m_sent = false;
};
