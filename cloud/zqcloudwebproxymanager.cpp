#include "zqcloudwebproxymanager.h"

#include "zqclientconfig.h"
#include "zqcloudmanage.h"
#include "zqwebproxyframe.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpSocket>

namespace {

constexpr int kTokenBytes = 32;
constexpr int kMaxPortLine = 64;

void stopAtExit() { zqcloudwebproxymanager::getInstance()->stop(); }

} // namespace

zqcloudwebproxymanager *zqcloudwebproxymanager::getInstance()
{
    static zqcloudwebproxymanager manager;
    return &manager;
}

zqcloudwebproxymanager::zqcloudwebproxymanager()
{
    // The proxy holds the account's token: it ends with the login, and with the client.
    connect(zqcloudmanage::getInstance(), &zqcloudmanage::sendcloudloginstatussig, this, [this](bool loggedIn) {
        if (!loggedIn)
            stop();
    });
    qAddPostRoutine(stopAtExit);
}

zqcloudwebproxymanager::~zqcloudwebproxymanager() { stop(); }

int zqcloudwebproxymanager::GetProxyPort() const { return isRunning() ? m_port : 0; }

bool zqcloudwebproxymanager::CanUse(int use) const { return m_useType == UseNone || m_useType == use; }

void zqcloudwebproxymanager::SetUseType(int use)
{
    if (m_useType == UseNone)
        m_useType = use;
}

void zqcloudwebproxymanager::ResetUseType(int use)
{
    if (m_useType == use)
        m_useType = UseNone;
}

bool zqcloudwebproxymanager::UpdateDevInfo(const QString &deviceId)
{
    if (m_useType != UsePtz || deviceId.isEmpty())
        return false;
    if ((!isRunning() || m_startedFor != sessionKey()) && !start())
        return false;
    return writeFrame(zqwebproxy::kUpdateDevInfoPtz, QJsonObject{{QStringLiteral("did"), deviceId}});
}

bool zqcloudwebproxymanager::SendMsgToServer(const QString &head, const QJsonObject &body)
{
    return isRunning() && writeFrame(head, body);
}

QByteArray zqcloudwebproxymanager::requestTokenValue() const { return isRunning() ? m_token : QByteArray(); }

bool zqcloudwebproxymanager::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running && m_control
        && m_control->state() == QAbstractSocket::ConnectedState && m_port > 0;
}

QString zqcloudwebproxymanager::programPath() const
{
    if (!m_programPath.isEmpty())
        return m_programPath;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zqwebproxy"));
}

QString zqcloudwebproxymanager::sessionKey() const
{
    const zqcloudmanage *cloud = zqcloudmanage::getInstance();
    const QUrl url = cloudServiceUrl(cloud->currentServer(), cloud->currentPort().toInt(), QString());
    // The account's token by its digest: the key is compared, never shown.
    const QByteArray account = QCryptographicHash::hash(cloud->token().toUtf8(), QCryptographicHash::Sha256).toHex();
    return url.toString() + QLatin1Char('|') + cloud->currentAppCode() + QLatin1Char('|')
        + QString::fromLatin1(account);
}

bool zqcloudwebproxymanager::start()
{
    stop();
    const zqcloudmanage *cloud = zqcloudmanage::getInstance();
    // The token outlives a logout; the proxy does not.
    if (cloud->currentServer().isEmpty() || cloud->token().isEmpty() || !cloud->isLoggedIn()) {
        qInfo() << "zqcloudwebproxymanager::start" << "no cloud session";
        return false;
    }
    const QString program = programPath();
    if (!QFileInfo(program).isExecutable()) {
        qWarning() << "zqcloudwebproxymanager::start" << "no program at" << program;
        return false;
    }
    QByteArray random(kTokenBytes, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()), kTokenBytes / 4);
    m_token = random.toHex();

    const QUrl cloudUrl = cloudServiceUrl(cloud->currentServer(), cloud->currentPort().toInt(), QString());
    QJsonObject startLine{{QStringLiteral("token"), QString::fromLatin1(m_token)},
                          {QStringLiteral("cloud_url"), cloudUrl.toString(QUrl::RemovePath)},
                          {QStringLiteral("app"), cloud->currentAppCode()},
                          {QStringLiteral("account_token"), cloud->token()},
                          {QStringLiteral("ca_file"), readMainString(zqClientConfig::instance()->cloudCaFile)}};

    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Secrets go on the input, never on the command line, where every local user can read them.
    m_process->start(program, QStringList(), QIODevice::ReadWrite);
    QDeadlineTimer deadline(kStartTimeoutMs);
    if (!m_process->waitForStarted(int(deadline.remainingTime()))) {
        qWarning() << "zqcloudwebproxymanager::start" << m_process->errorString();
        stop();
        return false;
    }
    QByteArray line = QJsonDocument(startLine).toJson(QJsonDocument::Compact) + '\n';
    m_process->write(line);
    line.fill('\0');
    startLine = QJsonObject();

    QByteArray out;
    while (!out.contains('\n') && out.size() < kMaxPortLine && !deadline.hasExpired()) {
        if (m_process->bytesAvailable() == 0 && !m_process->waitForReadyRead(int(deadline.remainingTime())))
            break;
        out.append(m_process->read(kMaxPortLine - out.size()));
    }
    const QByteArray first = out.left(out.indexOf('\n'));
    bool ok = false;
    const int port = first.startsWith(zqwebproxy::kPortLine)
        ? first.mid(int(sizeof zqwebproxy::kPortLine) - 1).toInt(&ok)
        : 0;
    if (!ok || port <= 0 || port > 65535) {
        qWarning() << "zqcloudwebproxymanager::start" << "the proxy named no port";
        stop();
        return false;
    }
    m_control = new QTcpSocket(this);
    m_control->connectToHost(QHostAddress(QHostAddress::LocalHost), quint16(port));
    if (!m_control->waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) {
        qWarning() << "zqcloudwebproxymanager::start" << "no control line:" << m_control->errorString();
        stop();
        return false;
    }
    connect(m_control, &QTcpSocket::readyRead, this, &zqcloudwebproxymanager::readReplies);
    connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this, [this] {
        qWarning() << "zqcloudwebproxymanager" << "the proxy ended";
        m_port = 0;
    });
    m_port = port;
    m_startedFor = sessionKey();
    qInfo() << "zqcloudwebproxymanager::start" << "port" << port;
    return true;
}

void zqcloudwebproxymanager::stop()
{
    if (m_control) {
        m_control->disconnect(this);
        m_control->abort();
        m_control->deleteLater();
        m_control = nullptr;
    }
    if (m_process) {
        QProcess *process = m_process;
        m_process = nullptr;
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            // End of input ends the proxy; one that does not go is killed.
            process->closeWriteChannel();
            if (!process->waitForFinished(kStopTimeoutMs)) {
                process->kill();
                process->waitForFinished(kStopTimeoutMs);
            }
        }
        delete process;
    }
    m_replies.clear();
    m_token.fill('\0');
    m_token.clear();
    m_startedFor.clear();
    m_port = 0;
}

bool zqcloudwebproxymanager::writeFrame(const QString &head, const QJsonObject &body)
{
    if (!m_control)
        return false;
    const QByteArray frame = zqwebproxy::encodeFrame(
        {{QStringLiteral("token"), QString::fromLatin1(m_token)}, {QStringLiteral("head"), head},
         {QStringLiteral("body"), body}});
    if (m_control->write(frame) != frame.size())
        return false;
    // Out now, before any request that relies on it leaves by another connection.
    m_control->flush();
    return true;
}

void zqcloudwebproxymanager::readReplies()
{
    if (!m_control)
        return;
    m_replies.append(m_control->read(kMaxReplyBuffer - m_replies.size()));
    for (;;) {
        QJsonObject reply;
        const int taken = zqwebproxy::takeFrame(m_replies, reply);
        if (taken == 0)
            break;
        if (taken < 0) {
            qWarning() << "zqcloudwebproxymanager" << "broken reply; the proxy is stopped";
            stop();
            return;
        }
        emit proxyReply(reply.value(QStringLiteral("head")).toString(), reply);
    }
}
