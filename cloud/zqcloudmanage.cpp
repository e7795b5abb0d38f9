#include "zqcloudmanage.h"

#include "zqclientconfig.h"
#include "zqcloudgroupmodel.h"
#include "zqclouduserforcmslogin.h"
#include "zqtracesink.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <cstdio>

const QString zqcloudmanage::kTimeoutWord = QStringLiteral("zq_cloud_timeout");
const QString zqcloudmanage::kUnreachableWord = QStringLiteral("zq_cloud_unreachable");
const QString zqcloudmanage::kUnreachableRet = QStringLiteral("e_service_unreachable");

namespace {

using namespace zqCloudPath;
const QString kOk = QStringLiteral("ok");
// Answers are small JSON objects; anything larger is not the cloud.
constexpr qint64 kMaxAnswerBytes = 1 << 20;

QString &logDir()
{
    static QString dir;
    return dir;
}

QJsonObject head(const QString &ret, const QString &path)
{
    return QJsonObject{{QStringLiteral("ret"), ret}, {QStringLiteral("msg"), path}};
}

QSslConfiguration tlsConfiguration()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    const QString caFile = readMainString(zqClientConfig::instance()->cloudCaFile);
    if (!caFile.isEmpty()) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(caFile, QSsl::Pem);
        if (extra.isEmpty())
            qWarning() << "zqcloudmanage: no certificate in" << caFile;
        tls.setCaCertificates(tls.caCertificates() + extra);
    }
    return tls;
}

QUrl requestUrl(const QString &server, const QString &port, const QString &path)
{
    const zqClientConfig *config = zqClientConfig::instance();
    const QString address = readMainString(config->cloudServerAddress);
    const unsigned int portOverride = readIntSetting(config->cloudServerPort);
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(address.isEmpty() ? server : address);
    url.setPort(portOverride > 0 && portOverride < 65536 ? int(portOverride) : port.toInt());
    url.setPath(path);
    return url;
}

} // namespace

void setCloudLogDirectory(const QString &dir) { logDir() = dir; }
QString cloudLogDirectory() { return logDir(); }

QString getCloudDomain()
{
    const zqClientConfig *config = zqClientConfig::instance();
    const int brand = config->cloudBrand >= 1 && config->cloudBrand <= 4 ? config->cloudBrand : 0;
    return readMainString(config->cloudDomains[brand]);
}

QString getCloudPort(const QString &regionCode)
{
    if (zqClientConfig::instance()->cloudBrand == 2)
        return QStringLiteral("43555");
    return regionCode.compare(QLatin1String("CN"), Qt::CaseInsensitive) == 0 ? QStringLiteral("43444")
                                                                             : QStringLiteral("443");
}

QString getCloudAppName()
{
    switch (zqClientConfig::instance()->cloudBrand) {
    case 1: return QStringLiteral("b60");
    case 2: return QStringLiteral("b24");
    case 3: return QStringLiteral("b73");
    case 4: return QStringLiteral("c16");
    default: return QStringLiteral("a06");
    }
}

QString getCloudServerHost(const QString &regionCode)
{
    const QString domain = getCloudDomain();
    if (domain.isEmpty() || !zqIsCloudRegion(regionCode))
        return QString();
    return regionCode.toLower() + QLatin1Char('.') + domain;
}

zqcloudmanage *zqcloudmanage::getInstance()
{
    static zqcloudmanage session;
    return &session;
}

zqcloudmanage::zqcloudmanage() = default;

zqcloudmanage::~zqcloudmanage() = default;

bool zqcloudmanage::Init(const QDate &day)
{
    const QString dir = cloudLogDirectory();
    if (dir.isEmpty()) {
        zqTraceSink::clear();
        return false;
    }
    const QString path = QDir(dir).filePath(day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".Glog"));
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "a+");
    zqTraceSink::set(file);
    return file != nullptr;
}

void zqcloudmanage::shutdownCloud()
{
    zqTraceSink::clear();
    LogoutCloud(false);
    dropQueue(true);
    m_loginCall = false;
    m_loggedIn = false;
    m_uid.clear();
    m_email.clear();
    m_name.clear();
    m_server.clear();
    m_port.clear();
    m_appCode.clear();
    m_cachedReplies.clear();
}

void zqcloudmanage::dropQueue(bool now)
{
    if (!m_net)
        return;
    // Dropped requests end without an answer: their owner asked for another server.
    const QList<QNetworkReply *> pending = m_net->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : pending) {
        reply->disconnect(this);
        reply->abort();
    }
    // Later unless asked: a receiver of an answer may rebuild the queue while the answer's reply is still running.
    if (now)
        delete m_net;
    else
        m_net->deleteLater();
    m_net = nullptr;
}

void zqcloudmanage::CreateCloudQueue(const QString &server, const QString &port, const QString &appCode)
{
    if (m_net && server == m_server && port == m_port && appCode == m_appCode)
        return;
    // Not the operator's sign-out: receivers of sendcloudlogoutsig forget remembered accounts.
    LogoutCloud(false);
    dropQueue();
    m_server = server;
    m_port = port;
    m_appCode = appCode;
    m_net = new QNetworkAccessManager(this);
    qInfo() << "zqcloudmanage::CreateCloudQueue" << server << port << appCode;
}

void zqcloudmanage::AuthByPassword(const QString &email, const QString &password, const QString &uid,
                                   const QString &terminalUuid, const QString &terminalName, int timeoutSeconds)
{
    LogoutCloud(false);
    post(kAuthPwd,
         {{QStringLiteral("email"), email},
          {QStringLiteral("pwd"), password},
          {QStringLiteral("uid"), uid},
          {QStringLiteral("terminal_uuid"), terminalUuid},
          {QStringLiteral("terminal_name"), terminalName}},
         timeoutSeconds, true);
}

void zqcloudmanage::AuthByCode(const QString &email, const QString &code, int trust, const QString &uid,
                               const QString &terminalUuid, const QString &terminalName,
                               const QString &terminalInfo, int timeoutSeconds)
{
    LogoutCloud(false);
    post(kAuthCode,
         {{QStringLiteral("email"), email},
          {QStringLiteral("code"), code},
          {QStringLiteral("trust"), trust},
          {QStringLiteral("uid"), uid},
          {QStringLiteral("terminal_uuid"), terminalUuid},
          {QStringLiteral("terminal_name"), terminalName},
          {QStringLiteral("terminal_info"), terminalInfo}},
         timeoutSeconds, true);
}

void zqcloudmanage::AuthByToken(const QString &token, const QString &uid, const QString &terminalUuid,
                                int timeoutSeconds)
{
    LogoutCloud(false);
    m_token = token;
    m_uid = uid;
    m_terminalUuid = terminalUuid;
    post(kAuthToken,
         {{QStringLiteral("auth_token"), token},
          {QStringLiteral("uid"), uid},
          {QStringLiteral("terminal_uuid"), terminalUuid}},
         timeoutSeconds, true);
}

void zqcloudmanage::SendEmailCode(const QString &email, const QString &usage, int timeoutSeconds)
{
    post(kSendEmail, {{QStringLiteral("email"), email}, {QStringLiteral("usage"), usage}},
         timeoutSeconds, false);
}

void zqcloudmanage::RegisterAccount(const QString &email, const QString &password, const QString &code,
                                    const QString &terminalName, const QString &terminalInfo, int timeoutSeconds)
{
    post(kReg,
         {{QStringLiteral("email"), email},
          {QStringLiteral("pwd"), password},
          {QStringLiteral("code"), code},
          {QStringLiteral("terminal_name"), terminalName},
          {QStringLiteral("terminal_info"), terminalInfo}},
         timeoutSeconds, false);
}

void zqcloudmanage::ForgetPassword(const QString &email, const QString &password, const QString &code,
                                   int timeoutSeconds)
{
    post(kForget,
         {{QStringLiteral("email"), email}, {QStringLiteral("pwd"), password}, {QStringLiteral("code"), code}},
         timeoutSeconds, false);
}

void zqcloudmanage::LogoutCloud(bool emitLogout)
{
    if (!m_loginCall)
        return;
    m_loginCall = false;
    m_loggedIn = false;
    ++m_loginGeneration;
    m_uid.clear();
    m_email.clear();
    m_name.clear();
    zqcloudgroupmodel::getInstance()->clearAll();
    if (m_loginReply) {
        QNetworkReply *reply = m_loginReply;
        m_loginReply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    qInfo() << "zqcloudmanage::LogoutCloud" << m_server;
    emit sendcloudloginstatussig(false);
    emit sendcloudstatussig({{QStringLiteral("login"), false}, {QStringLiteral("server"), m_server}});
    if (emitLogout)
        emit sendcloudlogoutsig();
}

QJsonObject zqcloudmanage::getCachedReply(const QString &path) const { return m_cachedReplies.value(path); }

void zqcloudmanage::removeCachedReply(const QString &path) { m_cachedReplies.remove(path); }

void zqcloudmanage::failLater(const QString &path, const QJsonObject &request, const QString &word, bool loginCall)
{
    // Asynchronous like every answer, so that callers see one order of events; a login cancelled meanwhile is
    // not answered.
    const quint64 login = m_loginGeneration;
    QTimer::singleShot(0, this, [this, path, request, word, loginCall, login] {
        if (loginCall && login != m_loginGeneration)
            return;
        answer(path, head(word == kTimeoutWord ? kTimeoutWord : kUnreachableRet, path), QJsonObject(), word,
               request);
    });
}

void zqcloudmanage::AddDevice(const QString &cloudId, const QString &groupId)
{
    post(zqCloudPath::kAddDev, {{QStringLiteral("cloud_id"), cloudId}, {QStringLiteral("group_id"), groupId}},
         kInteractiveTimeoutSeconds, false);
}

void zqcloudmanage::AddP2pDevice(const QJsonArray &p2ps, const QString &groupId)
{
    post(zqCloudPath::kAddP2pDev, {{QStringLiteral("p2ps"), p2ps}, {QStringLiteral("group_id"), groupId}},
         kInteractiveTimeoutSeconds, false);
}

void zqcloudmanage::DelShareDevice(const QMap<QString, QList<int>> &channels)
{
    QJsonArray dids;
    for (auto it = channels.cbegin(); it != channels.cend(); ++it) {
        QJsonArray numbers;
        for (int channel : it.value())
            numbers.append(channel);
        dids.append(QJsonObject{{it.key(), numbers}});
    }
    post(zqCloudPath::kDelShareDev, {{QStringLiteral("nch_dids"), dids}}, kInteractiveTimeoutSeconds, false);
}

void zqcloudmanage::SetDevName(const QString &name, const QString &did)
{
    post(zqCloudPath::kSetDevName, {{QStringLiteral("did"), did}, {QStringLiteral("name"), name}},
         kInteractiveTimeoutSeconds, false);
}

void zqcloudmanage::SetP2pDevInfo(const QJsonObject &record)
{
    post(zqCloudPath::kSetP2pDevInfo, record, kInteractiveTimeoutSeconds, false);
}

void zqcloudmanage::DelP2pDevice(const QString &key)
{
    post(zqCloudPath::kDelP2pDev, {{QStringLiteral("key"), key}}, kInteractiveTimeoutSeconds, false);
}

void zqcloudmanage::GetP2pDevList() { post(zqCloudPath::kGetP2pDev, QJsonObject(), kInteractiveTimeoutSeconds, false); }

void zqcloudmanage::AddDeviceV2(const QString &cloudId, const QString &code, const QString &groupId)
{
    post(kAddDevV2, {{QStringLiteral("cloud_id"), cloudId}, {QStringLiteral("code"), code},
                     {QStringLiteral("group_id"), groupId}},
         kInteractiveTimeoutSeconds, false);
}

void zqcloudmanage::AddDeviceV3(const QString &cloudId, const QString &password, const QString &groupId)
{
    post(kAddDevV3, {{QStringLiteral("cloud_id"), cloudId}, {QStringLiteral("pwd"), password},
                     {QStringLiteral("group_id"), groupId}},
         kInteractiveTimeoutSeconds, false);
}

QUrl cloudServiceUrl(const QString &host, int port, const QString &path)
{
    return requestUrl(host, QString::number(port), path);
}

QSslConfiguration cloudTlsConfiguration() { return tlsConfiguration(); }

QString cloudAnswerWord(const QJsonObject &head, const QString &errorWord)
{
    if (errorWord == zqcloudmanage::kTimeoutWord)
        return QStringLiteral("e_timeout");
    return head.value(QStringLiteral("ret")).toString().left(64);
}

void zqcloudmanage::post(const QString &path, const QJsonObject &request, int timeoutSeconds, bool loginCall)
{
    if (loginCall)
        m_loginCall = true;
    qInfo() << "zqcloudmanage::post" << path << m_server;
    if (!m_net || m_server.isEmpty()) {
        failLater(path, request, kUnreachableWord, loginCall);
        return;
    }
    QNetworkRequest message(requestUrl(m_server, m_port, path));
    message.setSslConfiguration(tlsConfiguration());
    message.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    message.setRawHeader("ZQ-App", m_appCode.toUtf8());
    // The cloud relays a device call only for the account that holds the device.
    if (path == kDevNormalPath && m_loggedIn) {
        message.setRawHeader("ZQ-Uid", m_uid.toUtf8());
        message.setRawHeader("ZQ-Token", m_token.toUtf8());
    }
    message.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = m_net->post(message, QJsonDocument(request).toJson(QJsonDocument::Compact));
    if (loginCall)
        m_loginReply = reply;

    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    auto timedOut = std::make_shared<bool>(false);
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    timer->start(qMax(1, timeoutSeconds) * 1000);
    connect(reply, &QNetworkReply::finished, this, [this, reply, path, request, timedOut] {
        finished(reply, path, request, *timedOut);
    });
}

void zqcloudmanage::finished(QNetworkReply *reply, const QString &path, const QJsonObject &request, bool timedOut)
{
    reply->deleteLater();
    if (reply == m_loginReply)
        m_loginReply = nullptr;
    if (timedOut) {
        qInfo() << "zqcloudmanage::finished" << path << "timed out";
        answer(path, head(kTimeoutWord, path), QJsonObject(), kTimeoutWord, request);
        return;
    }
    if (reply->error() != QNetworkReply::NoError
        && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 0) {
        qInfo() << "zqcloudmanage::finished" << path << reply->errorString();
        answer(path, head(kUnreachableRet, path), QJsonObject(), kUnreachableWord, request);
        return;
    }
    const QByteArray data = reply->read(kMaxAnswerBytes);
    const QJsonObject envelope = QJsonDocument::fromJson(data).object();
    const QJsonObject replyHead = envelope.value(QStringLiteral("head")).toObject();
    if (!replyHead.value(QStringLiteral("ret")).isString()) {
        qInfo() << "zqcloudmanage::finished" << path << "no answer in the cloud's form";
        answer(path, head(kUnreachableRet, path), QJsonObject(), kUnreachableWord, request);
        return;
    }
    // The path is ours: an answer cannot pose as the answer of another request.
    QJsonObject fixedHead = replyHead;
    fixedHead.insert(QStringLiteral("msg"), path);
    answer(path, fixedHead, envelope.value(QStringLiteral("body")).toObject(), QString(), request);

    // Pushed messages belong to this request's sign-in only while it is still the session's login.
    const bool signIn = path == kAuthPwd || path == kAuthCode || path == kAuthToken;
    if (!signIn || !m_loginCall || fixedHead.value(QStringLiteral("ret")).toString() != kOk)
        return;
    for (const QJsonValue &value : envelope.value(QStringLiteral("push")).toArray()) {
        const QJsonObject pushed = value.toObject();
        const QJsonObject pushedHead = pushed.value(QStringLiteral("head")).toObject();
        if (!pushedHead.value(QStringLiteral("ret")).isString() || !pushedHead.value(QStringLiteral("msg")).isString())
            continue;
        answer(pushedHead.value(QStringLiteral("msg")).toString(), pushedHead,
               pushed.value(QStringLiteral("body")).toObject(), QString(), QJsonObject());
        if (!m_loginCall)
            return;
    }
}

void zqcloudmanage::answer(const QString &path, const QJsonObject &replyHead, const QJsonObject &body,
                           const QString &errorWord, const QJsonObject &request)
{
    const QString ret = replyHead.value(QStringLiteral("ret")).toString();
    qInfo() << "zqcloudmanage::answer" << path << ret;
    if (path == kAuthPwd || path == kAuthToken)
        m_cachedReplies.insert(path, replyHead);
    if (ret == kOk && m_loginCall) {
        if (path == kAuthPwd || path == kAuthCode) {
            m_uid = body.value(QStringLiteral("uid")).toString();
            m_terminalUuid = body.value(QStringLiteral("terminal_uuid")).toString();
            m_token = body.value(QStringLiteral("auth_token")).toString();
        }
        if (path == kSubUsrInfo) {
            m_email = body.value(QStringLiteral("email")).toString();
            m_name = body.value(QStringLiteral("name")).toString();
            if (body.value(QStringLiteral("groups")).isArray())
                zqcloudgroupmodel::getInstance()->setSharedGroups(body.value(QStringLiteral("groups")).toArray());
        }
        if ((path == kAuthPwd || path == kAuthCode || path == kAuthToken) && !m_loggedIn) {
            m_loggedIn = true;
            emit sendcloudloginstatussig(true);
            emit sendcloudstatussig({{QStringLiteral("login"), true}, {QStringLiteral("server"), m_server}});
        }
    }
    emit sendcloudinfosig(replyHead, QJsonDocument(body), errorWord, request, QString());
}
