#include "zqhttpobj.h"

#include "httpanalysisbaseobj.h"
#include "zqgzip.h"
#include "zqhttpanswer.h"
#include "zqtracesink.h"

#include <QAuthenticator>
#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslError>
#include <QSslKey>
#include <QUrl>

#include <cstdarg>
#include <cstdio>

namespace {

QSharedPointer<zqhttpobj> &strongInstance()
{
    static QSharedPointer<zqhttpobj> engine;
    return engine;
}

bool &everCreated()
{
    static bool created = false;
    return created;
}

std::function<QNetworkAccessManager *()> &managerSource()
{
    static std::function<QNetworkAccessManager *()> source;
    return source;
}

zqhttpobj::CertificateAsker &certificateAsker()
{
    static zqhttpobj::CertificateAsker asker;
    return asker;
}

void logRecord(const char *format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);
void logRecord(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const QString message = QString::vasprintf(format, args);
    va_end(args);
    zqTraceRecord(message.toUtf8());
}

QString originOf(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    const int defaultPort = url.scheme() == QLatin1String("https") ? 443 : 80;
    return url.scheme().toLower() + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':') +
           QString::number(url.port(defaultPort));
}

QString readableFingerprint(const QByteArray &hexPin)
{
    QStringList pairs;
    for (int i = 0; i + 1 < hexPin.size(); i += 2)
        pairs << QString::fromLatin1(hexPin.mid(i, 2)).toUpper();
    return pairs.join(QLatin1Char(':'));
}

}  // namespace

zqhttpobj::zqhttpobj(QNetworkAccessManager *manager)
    : m_manager(manager)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &zqhttpobj::replyTimeOut);
    if (m_manager) {
        connect(m_manager, &QObject::destroyed, this, &zqhttpobj::manageDeleteSlot);
        connect(m_manager, &QNetworkAccessManager::finished, this, &zqhttpobj::networkResp);
        connect(m_manager, &QNetworkAccessManager::authenticationRequired, this, &zqhttpobj::authenticationReq);
        connect(m_manager, &QNetworkAccessManager::sslErrors, this,
                [this](QNetworkReply *reply, const QList<QSslError> &errors) { sslErrors(reply, errors); });
    }
}

zqhttpobj::~zqhttpobj() = default;

void zqhttpobj::setNetworkManagerSource(std::function<QNetworkAccessManager *()> source)
{
    managerSource() = std::move(source);
}

QWeakPointer<zqhttpobj> zqhttpobj::getInstance()
{
    if (!everCreated()) {
        everCreated() = true;
        QNetworkAccessManager *manager = managerSource() ? managerSource()() : nullptr;
        // Deleted from the event loop: the release may come from inside one of the engine's own slots.
        strongInstance().reset(new zqhttpobj(manager), &QObject::deleteLater);
    }
    return strongInstance().toWeakRef();
}

void zqhttpobj::setCertificateAsker(CertificateAsker asker)
{
    certificateAsker() = std::move(asker);
}

QByteArray zqhttpobj::publicKeyPin(const QSslCertificate &certificate)
{
    if (certificate.isNull())
        return QByteArray();
    return QCryptographicHash::hash(certificate.publicKey().toDer(), QCryptographicHash::Sha256).toHex();
}

bool zqhttpobj::postRequest(const RequestPtr &request)
{
    return submit(request, HttpRequestData::Post);
}

bool zqhttpobj::getRequest(const RequestPtr &request)
{
    return submit(request, HttpRequestData::Get);
}

bool zqhttpobj::postJsonRequest(httpAnalysisBaseObj *owner, const QString &path, const QVariant &body, int cmdId,
                                bool gzip, int timeoutSec, bool parallel)
{
    RequestPtr request(new HttpRequestData);
    request->owner = owner;
    request->path = path;
    request->body = body;
    request->cmdId = cmdId;
    request->gzip = gzip;
    request->timeoutSec = timeoutSec;
    request->parallel = parallel;
    return postRequest(request);
}

bool zqhttpobj::submit(const RequestPtr &request, int method)
{
    if (!request || !request->owner)
        return false;
    QObject *owner = request->owner;
    const auto known = m_hosts.constFind(owner);
    if (known != m_hosts.constEnd() && known->webProtocol == 2)
        return false;
    connect(owner, &QObject::destroyed, this, &zqhttpobj::destroyedSlot, Qt::UniqueConnection);
    request->method = method;
    sendRequest(request, false);
    return true;
}

HttpHostInfo &zqhttpobj::host(QObject *owner)
{
    return m_hosts[owner];
}

QString zqhttpobj::ownerOrigin(QObject *owner) const
{
    const auto it = m_hosts.constFind(owner);
    if (it == m_hosts.constEnd())
        return QString();
    if (it->host.isEmpty())
        return it->credentialOrigin;
    QUrl url;
    url.setScheme(it->webProtocol != 0 ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(it->host);
    url.setPort(it->port.toInt());
    return originOf(url);
}

void zqhttpobj::sendRequest(const RequestPtr &request, bool fromQueue)
{
    if (!m_manager)
        return;
    QObject *owner = request->owner;
    if (!fromQueue && !request->parallel) {
        QList<RequestPtr> &queue = m_queues[owner];
        queue.append(request);
        if (queue.size() >= 2)
            return;
    }
    QString text = request->path + QStringLiteral("?%1").arg(QLocale(QLocale::English, QLocale::UnitedStates)
                                                                 .toString(QDateTime::currentDateTime(),
                                                                           QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    HttpHostInfo &info = host(owner);
    const bool relative = !text.startsWith(QLatin1String("http"));
    if (relative)
        text = QStringLiteral("%1://%2:%3").arg(info.webProtocol != 0 ? QStringLiteral("https") : QStringLiteral("http"),
                                               info.host, info.port) +
               text;
    const QUrl url(text, QUrl::TolerantMode);
    // Credentials of an owner without a device address belong to the first place it sends to.
    if (info.host.isEmpty() && info.credentialOrigin.isEmpty() && !info.user.isEmpty())
        info.credentialOrigin = originOf(url);

    QNetworkRequest netRequest(url);
    if (!request->headers.empty()) {
        for (const auto &entry : request->headers) {
            const QVariant &key = entry.first;
            const QVariant &value = entry.second;
            if (key.type() == QVariant::Int) {
                netRequest.setHeader(QNetworkRequest::KnownHeaders(key.toInt()), value);
            } else if ((key.type() == QVariant::String || key.type() == QVariant::ByteArray) &&
                       (value.type() == QVariant::String || value.type() == QVariant::ByteArray)) {
                const QByteArray name = key.type() == QVariant::String ? key.toString().toLatin1() : key.toByteArray();
                const QByteArray bytes =
                    value.type() == QVariant::String ? value.toString().toLatin1() : value.toByteArray();
                netRequest.setRawHeader(name, bytes);
            }
        }
    } else {
        netRequest.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // Login headers are the device's own: a whole URL naming another place gets none.
        if (!info.host.isEmpty() && originOf(url) == ownerOrigin(owner)) {
            for (auto it = info.loginHeaders.cbegin(); it != info.loginHeaders.cend(); ++it)
                netRequest.setRawHeader(it.key(), it.value());
        }
    }

    QNetworkReply *reply = nullptr;
    const bool bytesBody = request->body.type() == QVariant::ByteArray;
    if (request->method == HttpRequestData::Get) {
        reply = m_manager->get(netRequest);
    } else {
        QByteArray body;
        if (request->body.userType() == QMetaType::QJsonObject)
            body = QJsonDocument(request->body.toJsonObject()).toJson(QJsonDocument::Compact);
        else if (bytesBody)
            body = request->body.toByteArray();
        bool compressed = true;
        if (request->gzip) {
            const QByteArray packed = zqgzip::compress(body, &compressed);
            // A body the compressor failed on goes as it is rather than empty.
            if (compressed) {
                body = packed;
                netRequest.setRawHeader("Accept-Encoding", "gzip");
                netRequest.setRawHeader("Content-Encoding", "gzip");
            } else {
                logRecord(" [zqhttpobj] gzip failed, cmd:%d sent plain; File:%s, Line:%d", request->cmdId, __FILE__,
                          __LINE__);
            }
        }
        reply = m_manager->post(netRequest, body);
    }

    info.authCount = 0;
    info.firstAuthTime = QDateTime();
    info.lastAuthTime = QDateTime();
    m_replies.insert(reply, request);
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + qint64(request->timeoutSec) * 1000;
    m_deadlines.emplace(deadline, reply);
    if (bytesBody && request->method == HttpRequestData::Post)
        connect(reply, &QNetworkReply::uploadProgress, this, &zqhttpobj::uploadProgressSlot);
    if (request->parallel)
        m_parallel[owner].append(reply);
    restartTimer();
}

void zqhttpobj::restartTimer()
{
    if (m_deadlines.empty()) {
        m_timer.stop();
        return;
    }
    const qint64 earliest = m_deadlines.begin()->first;
    if (earliest == m_armedDeadline)
        return;
    m_armedDeadline = earliest;
    m_timer.stop();
    const qint64 wait = earliest - QDateTime::currentMSecsSinceEpoch();
    if (wait < kImmediateDeadlineMs)
        replyTimeOut();
    else
        m_timer.start(int(wait));
}

HttpReplyData zqhttpobj::startAnswer(const HttpRequestData &request, int status) const
{
    HttpReplyData answer;
    answer.cmdId = request.cmdId;
    answer.body = request.body;
    answer.path = request.path;
    answer.param = request.param;
    answer.status = status;
    return answer;
}

void zqhttpobj::sendNextQueued(QObject *owner)
{
    auto it = m_queues.find(owner);
    if (it == m_queues.end() || it->isEmpty())
        return;
    it->removeFirst();
    if (!it->isEmpty())
        sendRequest(it->first(), true);
}

void zqhttpobj::replyTimeOut()
{
    if (m_deadlines.empty())
        return;
    QList<QNetworkReply *> due;
    const auto range = m_deadlines.equal_range(m_armedDeadline);
    for (auto it = range.first; it != range.second; ++it)
        due.append(it->second);
    logRecord(" [zqhttpobj] TimeOut : %lld; File:%s, Line:%d", static_cast<long long>(m_armedDeadline), __FILE__,
              __LINE__);
    for (QNetworkReply *reply : due) {
        const RequestPtr request = m_replies.value(reply);
        if (!request)
            continue;  // cancelled by a handler earlier in this round
        removeReply(reply);
        QObject *owner = request->owner;
        if (request->parallel)
            m_parallel[owner].removeAll(reply);
        const HttpReplyData answer = startAnswer(*request, HttpReplyData::TimedOut);
        if (!request->parallel)
            sendNextQueued(owner);
        request->owner->analysisReply(answer);
    }
    restartTimer();
}

void zqhttpobj::networkResp(QNetworkReply *reply)
{
    const RequestPtr request = m_replies.value(reply);
    if (!request)
        return;
    const QByteArray body = reply->readAll();
    HttpReplyData answer = startAnswer(*request, HttpReplyData::NotOk);
    answer.headers = reply->rawHeaderPairs();
    const bool gzip = request->gzip || reply->rawHeader("Content-Encoding") == "gzip";
    answer.networkError = int(reply->error());
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    zqhttpanswer::decode(body, gzip, httpStatus, answer);
    answer.certificateError = m_certificateErrors.take(reply);
    // The answer may hold secrets: its size only.
    logRecord(" [zqhttpobj] answer cmd:%d status:%d http:%d size:%d; File:%s, Line:%d", answer.cmdId, answer.status,
              httpStatus, int(answer.raw.size()), __FILE__, __LINE__);
    removeReply(reply);
    QObject *owner = request->owner;
    if (request->parallel)
        m_parallel[owner].removeAll(reply);
    else
        sendNextQueued(owner);
    request->owner->analysisReply(answer);
    restartTimer();
}

void zqhttpobj::authenticationReq(QNetworkReply *reply, QAuthenticator *authenticator)
{
    const RequestPtr request = m_replies.value(reply);
    if (!request)
        return;
    QObject *owner = request->owner;
    HttpHostInfo &info = host(owner);
    const QString origin = originOf(reply->url());
    // Credentials answer only the place they belong to, never one that a whole URL or a redirect names.
    if (!request->user.isEmpty()) {
        if (origin == originOf(reply->request().url())) {
            authenticator->setUser(request->user);
            authenticator->setPassword(request->password);
        }
    } else if (!origin.isEmpty() && origin == ownerOrigin(owner)) {
        authenticator->setUser(info.user);
        authenticator->setPassword(info.password);
    }
    ++info.authCount;
    if (info.authCount == 1)
        info.firstAuthTime = QDateTime::currentDateTime();
    else
        info.lastAuthTime = QDateTime::currentDateTime();
    if (info.firstAuthTime.isValid() && info.lastAuthTime.isValid() &&
        info.firstAuthTime.msecsTo(info.lastAuthTime) < kAuthGiveUpWindowMs && info.authCount >= kAuthGiveUpCount) {
        removeReply(reply);
        const HttpReplyData answer = startAnswer(*request, HttpReplyData::AuthAbandoned);
        cancelRequest(request->owner, -1);
        request->owner->analysisReply(answer);
    }
}

void zqhttpobj::sslErrors(QNetworkReply *reply, const QList<QSslError> &errors)
{
    const RequestPtr request = m_replies.value(reply);
    if (!request)
        return;
    for (const QSslError &e : errors)
        logRecord(" [zqhttpobj] ssl error:%d, errStr:%s File:%s, Line:%d", int(e.error()),
                  e.errorString().toUtf8().constData(), __FILE__, __LINE__);
    QSslCertificate certificate = reply->sslConfiguration().peerCertificate();
    for (const QSslError &e : errors) {
        if (certificate.isNull())
            certificate = e.certificate();
    }
    const QByteArray pin = publicKeyPin(certificate);
    QObject *owner = request->owner;
    HttpHostInfo &info = host(owner);
    const QString origin = originOf(reply->url());
    const bool ownDevice = !info.host.isEmpty() && origin == ownerOrigin(owner);
    const QString device = !info.deviceName.isEmpty() && ownDevice ? info.deviceName : reply->url().host();
    if (pin.isEmpty()) {
        m_certificateErrors.insert(reply, tr("Device %1 (%2) presented no certificate; the connection is refused.")
                                              .arg(device, origin));
        return;
    }
    if (ownDevice && !info.certificatePin.isEmpty()) {
        if (info.certificatePin == pin) {
            reply->ignoreSslErrors(errors);
            return;
        }
        const QString message = tr("The certificate of device %1 (%2) has changed and is refused: pinned key %3, "
                                   "presented key %4.")
                                    .arg(device, origin, readableFingerprint(info.certificatePin),
                                         readableFingerprint(pin));
        m_certificateErrors.insert(reply, message);
        qWarning("%s", qUtf8Printable(message));
        emit certificateRefused(owner, message);
        return;
    }
    const CertificateQuestion question{device, origin, pin, readableFingerprint(pin)};
    if (certificateAsker() && certificateAsker()(question)) {
        if (ownDevice) {
            info.certificatePin = pin;
            emit certificatePinned(owner, pin);
        }
        reply->ignoreSslErrors(errors);
        return;
    }
    m_certificateErrors.insert(reply, tr("The certificate of device %1 (%2) is not trusted: key %3 was not accepted.")
                                          .arg(device, origin, question.fingerprint));
    emit certificateUnknown(owner, question);
}

void zqhttpobj::uploadProgressSlot(qlonglong sent, qlonglong total)
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    const RequestPtr request = m_replies.value(reply);
    if (!request || total <= 0 || sent == total)
        return;
    const int percent = int(float(sent) / float(total) * 100.0f);
    request->owner->progressReply(request->cmdId, percent);
}

void zqhttpobj::cancelRequest(httpAnalysisBaseObj *owner, int cmdId)
{
    cancelOwner(owner, cmdId);
}

void zqhttpobj::cancelOwner(QObject *key, int cmdId)
{
    const QList<RequestPtr> queue = m_queues.value(key);
    const RequestPtr head = queue.isEmpty() ? RequestPtr() : queue.first();
    QList<RequestPtr> keptQueue;
    for (const RequestPtr &request : queue) {
        if (cmdId == -1 || request->cmdId == cmdId) {
            for (auto it = m_replies.cbegin(); it != m_replies.cend(); ++it) {
                if (it.value() == request) {
                    removeReply(it.key());
                    break;
                }
            }
        } else {
            keptQueue.append(request);
        }
    }
    QList<QNetworkReply *> keptParallel;
    for (QNetworkReply *reply : m_parallel.value(key)) {
        const RequestPtr request = m_replies.value(reply);
        if (!request)
            continue;
        if (cmdId == -1 || request->cmdId == cmdId)
            removeReply(reply);
        else if (!keptParallel.contains(reply))
            keptParallel.append(reply);
    }
    if (cmdId == -1) {
        m_queues.remove(key);
        m_parallel.remove(key);
    } else {
        m_queues.insert(key, keptQueue);
        m_parallel.insert(key, keptParallel);
        if (head && !keptQueue.isEmpty() && keptQueue.first() != head)
            sendRequest(keptQueue.first(), true);
    }
    restartTimer();
}

void zqhttpobj::removeReply(QNetworkReply *reply)
{
    if (!m_replies.contains(reply))
        return;
    m_replies.remove(reply);
    for (auto it = m_deadlines.begin(); it != m_deadlines.end(); ++it) {
        if (it->second == reply) {
            const qint64 deadline = it->first;
            for (auto d = m_deadlines.lower_bound(deadline); d != m_deadlines.end() && d->first == deadline;) {
                if (d->second == reply)
                    d = m_deadlines.erase(d);
                else
                    ++d;
            }
            break;
        }
    }
    disconnect(reply, &QNetworkReply::uploadProgress, this, &zqhttpobj::uploadProgressSlot);
    reply->deleteLater();
}

void zqhttpobj::destroyedSlot(QObject *owner)
{
    // The owner is past its own destructor: only its address is used.
    cancelOwner(owner, -1);
    disconnect(owner, &QObject::destroyed, this, &zqhttpobj::destroyedSlot);
    m_hosts.remove(owner);
}

void zqhttpobj::manageDeleteSlot()
{
    m_manager = nullptr;
    m_replies.clear();
    m_queues.clear();
    m_parallel.clear();
    m_hosts.clear();
    m_deadlines.clear();
    m_certificateErrors.clear();
    m_timer.stop();
    strongInstance().reset();
}

void zqhttpobj::setUserInfo(httpAnalysisBaseObj *owner, const QString &user, const QString &password)
{
    if (!owner)
        return;
    HttpHostInfo &info = host(owner);
    if (!user.isEmpty())
        info.user = user;
    if (!password.isEmpty())
        info.password = password;
    if (!user.isEmpty() || !password.isEmpty())
        info.credentialOrigin.clear();
}

void zqhttpobj::setHostInfo(httpAnalysisBaseObj *owner, const QString &hostName, const QString &port)
{
    if (!owner || hostName.isEmpty() || port.isEmpty())
        return;
    HttpHostInfo &info = host(owner);
    info.host = hostName;
    info.port = port;
}

void zqhttpobj::setLoginHeaders(httpAnalysisBaseObj *owner, const QString &csrfToken, const QString &cookie)
{
    if (!owner)
        return;
    HttpHostInfo &info = host(owner);
    info.loginHeaders.insert("X-csrftoken", csrfToken.toLatin1());
    info.loginHeaders.insert("Cookie", cookie.toLatin1());
}

void zqhttpobj::setWebProtocol(httpAnalysisBaseObj *owner, int protocol)
{
    if (!owner)
        return;
    host(owner).webProtocol = protocol;
}

void zqhttpobj::setDeviceIdentity(httpAnalysisBaseObj *owner, const QString &name, const QByteArray &pin)
{
    if (!owner)
        return;
    HttpHostInfo &info = host(owner);
    info.deviceName = name;
    info.certificatePin = pin;
}

QByteArray zqhttpobj::certificatePin(httpAnalysisBaseObj *owner) const
{
    return m_hosts.value(owner).certificatePin;
}
