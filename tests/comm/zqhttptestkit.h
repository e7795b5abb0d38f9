#pragma once

// What the HTTP engine's tests share: virtual devices in the test process, the shared network manager, an
// owner that records its answers, and the control commands of the devices.

#include "httpanalysisbaseobj.h"
#include "zqdevsim.h"
#include "zqdevsimdevice.h"
#include "zqhttpobj.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSslConfiguration>
#include <QtTest>

#include <memory>

inline zqdevsimdeviceconfig zqHttpTestDevice(bool gbk = false)
{
    zqdevsimdeviceconfig d;
    d.name = "Test recorder";
    d.channels = 1;
    d.protocol = "http";  // the JSON API only: no media port
    d.gbk = gbk;
    zqdevsimuser admin;
    d.users = {admin};
    return d;
}

// Records every answer an owner gets, in order.
class zqHttpProbe : public httpAnalysisBaseObj
{
    Q_OBJECT
public:
    using httpAnalysisBaseObj::httpAnalysisBaseObj;
    QList<HttpReplyData> replies;
    QList<QPair<int, int>> progress;
    std::function<void(const HttpReplyData &)> onReply;

    void analysisReply(HttpReplyData reply) override
    {
        replies.append(reply);
        if (onReply)
            onReply(reply);
        emit answered(reply.cmdId);
    }
    void progressReply(int cmdId, int percent) override { progress.append({cmdId, percent}); }
    bool waitFor(int count, int timeoutMs = 15000)
    {
        return QTest::qWaitFor([&] { return replies.size() >= count; }, timeoutMs);
    }
    QList<int> order() const
    {
        QList<int> ids;
        for (const HttpReplyData &r : replies)
            ids << r.cmdId;
        return ids;
    }

signals:
    void answered(int cmdId);
};

// Two virtual devices (the second answers in GBK) and the shared manager the engine takes.
class zqHttpTestBed
{
public:
    zqHttpTestBed()
    {
        zqdevsimconfig config;
        config.devices = {zqHttpTestDevice(false), zqHttpTestDevice(true)};
        sim = std::make_unique<zqdevsim>(config);
        std::string why;
        started = sim->start(&why);
        if (!started)
            qWarning("virtual devices: %s", why.c_str());
        manager = new QNetworkAccessManager;
        manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkAccessManager *m = manager;
        zqhttpobj::setNetworkManagerSource([m] { return m; });
    }
    ~zqHttpTestBed()
    {
        delete manager;
        sim->stop();
    }
    zqdevsimdevice *device(int i) const { return sim->device(i); }
    QString port(int i, bool https = false) const
    {
        return QString::number(https ? device(i)->httpsPort() : device(i)->httpPort());
    }
    QString url(int i, const QString &path, bool https = false) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3").arg(https ? "https" : "http", port(i, https), path);
    }
    Json::Value command(const QJsonObject &c, int deviceIndex = 0)
    {
        QJsonObject withDevice = c;
        withDevice.insert(QStringLiteral("device"), deviceIndex);
        Json::Value v;
        zqdevsimjson::parse(QJsonDocument(withDevice).toJson().toStdString(), v);
        return sim->command(v);
    }
    // The test authority's certificate, trusted as a system authority would be.
    void trustTestAuthority()
    {
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        QList<QSslCertificate> cas = c.caCertificates();
        cas += QSslCertificate::fromPath(QString::fromStdString(sim->caFile()));
        c.setCaCertificates(cas);
        QSslConfiguration::setDefaultConfiguration(c);
    }
    // Logs in to a device's JSON API; the token and cookie of its answer, as a device object keeps them.
    bool apiLogin(int i, QString &token, QString &cookie) { return apiLoginAt(port(i), token, cookie); }
    // The same for a device of another virtual fleet, by its HTTP port.
    static bool apiLoginAt(const QString &port, QString &token, QString &cookie)
    {
        zqHttpProbe probe;
        QSharedPointer<zqhttpobj> engine = zqhttpobj::getInstance().toStrongRef();
        engine->setHostInfo(&probe, "127.0.0.1", port);
        engine->setUserInfo(&probe, "admin", "admin123");
        const QJsonObject body{{"version", "1.0"}, {"data", QJsonObject()}};
        if (!engine->postJsonRequest(&probe, "/API/Web/Login", body, 1, false, 20, true) || !probe.waitFor(1))
            return false;
        for (const auto &h : probe.replies.first().headers) {
            if (h.first == "X-csrftoken")
                token = QString::fromLatin1(h.second);
            if (h.first == "Set-Cookie")
                cookie = QString::fromLatin1(h.second.left(h.second.indexOf(';')));
        }
        return !token.isEmpty();
    }
    std::unique_ptr<zqdevsim> sim;
    QNetworkAccessManager *manager = nullptr;
    bool started = false;
};

inline QJsonObject zqEnvelope(const QJsonObject &data)
{
    return QJsonObject{{"version", "1.0"}, {"data", data}};
}
