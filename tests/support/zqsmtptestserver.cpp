#include "zqsmtptestserver.h"

#include "zqtesthome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

bool ZQSmtpTestServer::start(const QStringList &args)
{
    if (!m_folder.isValid())
        return false;
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    QStringList{QString::fromLatin1(ZQ_SOURCE_DIR) + QStringLiteral("/tests/support/zqsmtpserver.py"),
                                QStringLiteral("--folder"), m_folder.path()} +
                        args);
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(kStartWaitMs))
            return false;
    }
    m_port = quint16(m_process.readLine().trimmed().toUInt());
    return m_port != 0;
}

ZQSmtpTestServer::~ZQSmtpTestServer()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

QStringList ZQSmtpTestServer::records() const
{
    return QDir(m_folder.path()).entryList({QStringLiteral("*.json")});
}

QJsonObject ZQSmtpTestServer::record(int n) const
{
    QFile f(path(QStringLiteral("%1.json").arg(n)));
    if (!f.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(f.readAll()).object();
}
