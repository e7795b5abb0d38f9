#include "zqcloudsim.h"

#include "zqclientconfig.h"
#include "zqdevsimhttp.h"
#include "zqdevsimserver.h"
#include "zqdevsimtls.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QRandomGenerator>
#include <QSettings>
#include <QtTest>

#include <zlib.h>

#include <condition_variable>
#include <mutex>

namespace {

struct account
{
    QString password;
    QString uid;
    QString code;
    QString token;
    int failures = 0;
};

QString randomHex(int bytes)
{
    QByteArray data(bytes, '\0');
    for (char &c : data)
        c = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(data.toHex());
}

QByteArray gzip(const QByteArray &data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

} // namespace

struct zqcloudsim::state
{
    zqdevsimtls tls;
    zqdevsimserver server;
    bool running = false;

    mutable std::mutex lock;
    std::condition_variable wake;
    bool stopping = false;
    QMap<QString, account> accounts;
    QMap<QString, QString> pendingCodes;
    QMap<QString, QPair<QString, QJsonObject>> replies;
    QSet<QString> silent;
    QMap<QString, QJsonObject> rawReplies;
    QMap<QString, QPair<zqcloudsim::Packing, QJsonObject>> deviceAnswers;
    QList<zqcloudsim::request> received;
    int retryAfter = 60;
    bool push = true;
    QString pushEmail;
    QJsonArray groups;

    // Under lock. The body of an accepted sign-in, and its push.
    QJsonObject signIn(account &a, const QString &email, const QJsonObject &sent, QJsonArray &pushes)
    {
        a.failures = 0;
        a.token = randomHex(16);
        QString uuid = sent.value(QStringLiteral("terminal_uuid")).toString();
        if (uuid.isEmpty())
            uuid = randomHex(8);
        if (push)
            pushes.append(QJsonObject{
                {QStringLiteral("head"),
                 QJsonObject{{QStringLiteral("ret"), QStringLiteral("ok")},
                             {QStringLiteral("msg"), QStringLiteral("/zq/usr/sub_usr_info")}}},
                {QStringLiteral("body"), QJsonObject{{QStringLiteral("email"), pushEmail.isEmpty() ? email : pushEmail},
                                                     {QStringLiteral("uid"), a.uid},
                                                     {QStringLiteral("groups"), groups}}}});
        return {{QStringLiteral("uid"), a.uid},
                {QStringLiteral("terminal_uuid"), uuid},
                {QStringLiteral("auth_token"), a.token}};
    }

    // Under lock: the answer word and body of the default behaviour.
    QString answer(const QString &path, const QJsonObject &sent, const QString &token, QJsonObject &body,
                   QJsonArray &pushes)
    {
        const QString email = sent.value(QStringLiteral("email")).toString();
        const QString code = sent.value(QStringLiteral("code")).toString();
        const QString pwd = sent.value(QStringLiteral("pwd")).toString();
        const bool known = accounts.contains(email);
        if (path == QLatin1String("/zq/usr/send_email")) {
            if (email.isEmpty())
                return QStringLiteral("e_parm_email");
            // Codes to addresses without an account wait apart, so that they make no account.
            const QString fresh = QString::number(QRandomGenerator::global()->bounded(100000, 1000000));
            if (known)
                accounts[email].code = fresh;
            else
                pendingCodes.insert(email, fresh);
            body.insert(QStringLiteral("retry_after_secs"), retryAfter);
            return QStringLiteral("ok");
        }
        const bool byPassword = path == QLatin1String("/zq/usr/auth_pwd");
        if (byPassword || path == QLatin1String("/zq/usr/auth_code")) {
            if (!known)
                return QStringLiteral("e_usr_not_exist");
            account &a = accounts[email];
            if (byPassword && a.password != pwd) {
                body.insert(QStringLiteral("e_pwd_count"), ++a.failures);
                return QStringLiteral("e_pwd");
            }
            if (!byPassword && (a.code.isEmpty() || a.code != code))
                return QStringLiteral("e_code");
            body = signIn(a, email, sent, pushes);
            return QStringLiteral("ok");
        }
        if (path == QLatin1String("/zq/usr/auth_token")) {
            const QString token = sent.value(QStringLiteral("auth_token")).toString();
            for (auto it = accounts.begin(); it != accounts.end(); ++it) {
                if (!token.isEmpty() && it->token == token && it->uid == sent.value(QStringLiteral("uid")).toString()) {
                    body = signIn(*it, it.key(), sent, pushes);
                    return QStringLiteral("ok");
                }
            }
            return QStringLiteral("e_auth_token");
        }
        if (path == QLatin1String("/zq/usr/reg")) {
            if (known)
                return QStringLiteral("e_usr_existed");
            if (code.isEmpty() || pendingCodes.value(email) != code)
                return QStringLiteral("e_code");
            if (pwd.isEmpty())
                return QStringLiteral("e_parm");
            pendingCodes.remove(email);
            account &a = accounts[email];
            a.password = pwd;
            a.uid = randomHex(6);
            body = {{QStringLiteral("uid"), a.uid}, {QStringLiteral("terminal_uuid"), randomHex(8)}};
            return QStringLiteral("ok");
        }
        if (path == QLatin1String("/zq/dev/normal")) {
            bool signedIn = false;
            for (const account &a : qAsConst(accounts))
                signedIn = signedIn || (!token.isEmpty() && a.token == token);
            if (!signedIn)
                return QStringLiteral("e_auth_token");
            const QString url = sent.value(QStringLiteral("url")).toString();
            const auto scripted = deviceAnswers.value(
                url, qMakePair(zqcloudsim::Packing::Plain, QJsonObject{{QStringLiteral("result"), QStringLiteral("not_support")}}));
            if (scripted.first == zqcloudsim::Packing::Raw) {
                body = scripted.second;
                return QStringLiteral("ok");
            }
            body = {{QStringLiteral("url"), url}, {QStringLiteral("msg_id"), sent.value(QStringLiteral("msg_id"))}};
            if (scripted.first == zqcloudsim::Packing::Gzip)
                body.insert(QStringLiteral("gzip_body"),
                            QString::fromLatin1(gzip(QJsonDocument(scripted.second).toJson(QJsonDocument::Compact)).toBase64()));
            else
                body.insert(QStringLiteral("body"), scripted.second);
            return QStringLiteral("ok");
        }
        if (path == QLatin1String("/zq/usr/forget_pwd")) {
            if (!known)
                return QStringLiteral("e_usr_not_exist");
            account &a = accounts[email];
            if (a.code.isEmpty() || a.code != code)
                return QStringLiteral("e_code");
            a.password = pwd;
            a.code.clear();
            return QStringLiteral("ok");
        }
        return QString();
    }

    void handle(const zqdevsimhttprequest &in, zqdevsimhttpresponse &out)
    {
        const QString path = QString::fromStdString(in.path);
        const QJsonObject sent =
            QJsonDocument::fromJson(QByteArray(in.body.data(), int(in.body.size()))).object();
        std::unique_lock<std::mutex> guard(lock);
        const auto app = in.headers.find("zq-app");
        const auto token = in.headers.find("zq-token");
        received.append({path, sent, app == in.headers.end() ? QString() : QString::fromStdString(app->second),
                         token == in.headers.end() ? QString() : QString::fromStdString(token->second)});
        if (silent.contains(path)) {
            wake.wait(guard, [&] { return stopping || !silent.contains(path); });
            out.drop = true;
            return;
        }
        if (rawReplies.contains(path)) {
            out.body = QJsonDocument(rawReplies.value(path)).toJson(QJsonDocument::Compact).toStdString();
            return;
        }
        QJsonObject body;
        QJsonArray pushes;
        QString ret;
        if (in.method != "POST") {
            out.status = 405;
            ret = QStringLiteral("e_parm");
        } else if (replies.contains(path)) {
            ret = replies.value(path).first;
            body = replies.value(path).second;
        } else {
            const auto token = in.headers.find("zq-token");
            ret = answer(path, sent, token == in.headers.end() ? QString() : QString::fromStdString(token->second), body,
                         pushes);
            if (ret.isEmpty()) {
                out.status = 404;
                ret = QStringLiteral("e_parm");
            }
        }
        QJsonObject envelope{{QStringLiteral("head"),
                              QJsonObject{{QStringLiteral("ret"), ret}, {QStringLiteral("msg"), path}}},
                             {QStringLiteral("body"), body}};
        if (!pushes.isEmpty())
            envelope.insert(QStringLiteral("push"), pushes);
        out.body = QJsonDocument(envelope).toJson(QJsonDocument::Compact).toStdString();
    }
};

zqcloudsim::zqcloudsim()
    : d(new state)
{
}

zqcloudsim::~zqcloudsim() { stop(); }

bool zqcloudsim::start(const QString &folder, QString *error)
{
    std::string why;
    if (!d->tls.create(folder.toStdString(), why)) {
        if (error)
            *error = QString::fromStdString(why);
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(d->lock);
        d->stopping = false;
    }
    state *s = d.get();
    d->running = d->server.start(
        0,
        [s](int fd) {
            zqdevsimhttp::serve(fd, s->tls.context(),
                                [s](const zqdevsimhttprequest &in, zqdevsimhttpresponse &out) { s->handle(in, out); });
        },
        "cloudsim");
    if (!d->running && error)
        *error = QStringLiteral("cannot listen on 127.0.0.1");
    return d->running;
}

void zqcloudsim::stop()
{
    {
        std::lock_guard<std::mutex> guard(d->lock);
        d->stopping = true;
    }
    d->wake.notify_all();
    if (d->running)
        d->server.stop();
    d->running = false;
}

int zqcloudsim::port() const { return d->server.port(); }

QString zqcloudsim::caFile() const { return QString::fromStdString(d->tls.caFile()); }

void zqcloudsim::configureClient(bool trust) const
{
    const zqClientConfig *config = zqClientConfig::instance();
    QSettings *settings = getMainSettings();
    settings->setValue(config->cloudServerAddress.key, QStringLiteral("127.0.0.1"));
    settings->setValue(config->cloudServerPort.key, port());
    settings->setValue(config->cloudCaFile.key, trust ? caFile() : QString());
    settings->sync();
}

void zqcloudsim::addAccount(const QString &email, const QString &password)
{
    std::lock_guard<std::mutex> guard(d->lock);
    account &a = d->accounts[email];
    a.password = password;
    if (a.uid.isEmpty())
        a.uid = randomHex(6);
}

bool zqcloudsim::hasAccount(const QString &email) const
{
    std::lock_guard<std::mutex> guard(d->lock);
    return d->accounts.contains(email);
}

QString zqcloudsim::passwordOf(const QString &email) const
{
    std::lock_guard<std::mutex> guard(d->lock);
    return d->accounts.value(email).password;
}

QString zqcloudsim::lastCode(const QString &email) const
{
    std::lock_guard<std::mutex> guard(d->lock);
    return d->accounts.contains(email) ? d->accounts.value(email).code : d->pendingCodes.value(email);
}

QString zqcloudsim::tokenOf(const QString &email) const
{
    std::lock_guard<std::mutex> guard(d->lock);
    return d->accounts.value(email).token;
}

void zqcloudsim::setRetryAfterSecs(int seconds)
{
    std::lock_guard<std::mutex> guard(d->lock);
    d->retryAfter = seconds;
}

int zqcloudsim::retryAfterSecs() const
{
    std::lock_guard<std::mutex> guard(d->lock);
    return d->retryAfter;
}

void zqcloudsim::setPushAccountInfo(bool on)
{
    std::lock_guard<std::mutex> guard(d->lock);
    d->push = on;
}

void zqcloudsim::setPushEmail(const QString &email)
{
    std::lock_guard<std::mutex> guard(d->lock);
    d->pushEmail = email;
}

void zqcloudsim::setGroups(const QJsonArray &groups)
{
    std::lock_guard<std::mutex> guard(d->lock);
    d->groups = groups;
}

void zqcloudsim::setReply(const QString &path, const QString &ret, const QJsonObject &body)
{
    std::lock_guard<std::mutex> guard(d->lock);
    if (ret.isEmpty())
        d->replies.remove(path);
    else
        d->replies.insert(path, qMakePair(ret, body));
}

void zqcloudsim::setSilent(const QString &path, bool silent)
{
    {
        std::lock_guard<std::mutex> guard(d->lock);
        if (silent)
            d->silent.insert(path);
        else
            d->silent.remove(path);
    }
    d->wake.notify_all();
}

void zqcloudsim::setRawReply(const QString &path, const QJsonObject &answer)
{
    std::lock_guard<std::mutex> guard(d->lock);
    if (answer.isEmpty())
        d->rawReplies.remove(path);
    else
        d->rawReplies.insert(path, answer);
}

void zqcloudsim::setDeviceAnswer(const QString &url, const QJsonObject &answer, Packing packing)
{
    std::lock_guard<std::mutex> guard(d->lock);
    if (answer.isEmpty())
        d->deviceAnswers.remove(url);
    else
        d->deviceAnswers.insert(url, qMakePair(packing, answer));
}

void zqcloudsim::clearScripts()
{
    {
        std::lock_guard<std::mutex> guard(d->lock);
        d->deviceAnswers.clear();
        d->replies.clear();
        d->rawReplies.clear();
        d->silent.clear();
        d->push = true;
        d->pushEmail.clear();
    }
    d->wake.notify_all();
}

QList<zqcloudsim::request> zqcloudsim::received() const
{
    std::lock_guard<std::mutex> guard(d->lock);
    return d->received;
}

int zqcloudsim::count(const QString &path) const
{
    std::lock_guard<std::mutex> guard(d->lock);
    int n = 0;
    for (const request &r : d->received)
        n += r.path == path ? 1 : 0;
    return n;
}

void zqcloudsim::clearReceived()
{
    std::lock_guard<std::mutex> guard(d->lock);
    d->received.clear();
}

bool zqcloudsim::waitForRequests(const QString &path, int n, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (count(path) < n) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}
