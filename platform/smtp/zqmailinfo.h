#pragma once

#include <QString>
#include <QStringList>

// The e-mail settings that the e-mail page and manager keep and hand to ZQSmtpClient.
struct MailInfo
{
    bool switchOn = false;   // alarm e-mails on
    quint8 interval = 0;     // 0 three minutes, 1 five minutes, 2 ten minutes
    quint8 encryption = 0;   // ZQSmtpClient::ConnectionType
    quint16 port = 25;
    QString server;
    QString userName;
    QString password;
    QString sender;
    QStringList receivers;   // receiver 1, 2 and 3; empty texts are left out when sending
};
