#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// The loopback SMTP server of zqsmtpserver.py (aiosmtpd on 127.0.0.1) in its own folder: every accepted mail
// leaves <n>.eml and <n>.json there. Stopped with the object.
class ZQSmtpTestServer
{
public:
    // Generous for a loaded machine.
    static constexpr int kStartWaitMs = 20000;

    ZQSmtpTestServer() = default;
    ~ZQSmtpTestServer();
    ZQSmtpTestServer(const ZQSmtpTestServer &) = delete;
    ZQSmtpTestServer &operator=(const ZQSmtpTestServer &) = delete;

    // The options of zqsmtpserver.py (--user, --password, --tls, --starttls, ...); false when it did not start.
    bool start(const QStringList &args);
    quint16 port() const { return m_port; }
    QString path(const QString &name) const { return m_folder.filePath(name); }
    QStringList records() const;
    QJsonObject record(int n) const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    quint16 m_port = 0;
};
