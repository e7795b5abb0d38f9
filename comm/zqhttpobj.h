#pragma once

#include "zqhttptypes.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QTimer>
#include <QWeakPointer>

#include <functional>
#include <map>

class QAuthenticator;
class QNetworkAccessManager;
class QNetworkReply;
class QSslCertificate;
class QSslError;
class QUrl;

// The one engine of the device JSON API and other HTTP transfers, over the application's shared network
// access manager. Lives on the GUI thread with the manager; takes no locks.
class zqhttpobj : public QObject
{
    Q_OBJECT
public:
    using RequestPtr = QSharedPointer<HttpRequestData>;

    // What the user is asked when a device shows a certificate no authority vouches for.
    struct CertificateQuestion
    {
        QString device;       // the device's name, or its address when it has none
        QString origin;       // scheme://host:port
        QByteArray pin;       // hex SHA-256 of the certificate's public key
        QString fingerprint;  // the same, in colon-separated pairs for people
    };
    // Answers true to pin the certificate. Until the pages that ask exist, tests set it; without one, unknown
    // certificates are refused and reported by certificateUnknown.
    using CertificateAsker = std::function<bool(const CertificateQuestion &)>;

    static constexpr int kDefaultTimeoutSec = 20;
    static constexpr int kAuthGiveUpCount = 5;
    static constexpr int kAuthGiveUpWindowMs = 1000;
    static constexpr int kImmediateDeadlineMs = 500;

    ~zqhttpobj() override;

    // Where the engine takes the shared manager from; the shell names its service locator's.
    static void setNetworkManagerSource(std::function<QNetworkAccessManager *()> source);
    static QWeakPointer<zqhttpobj> getInstance();
    static void setCertificateAsker(CertificateAsker asker);
    static QByteArray publicKeyPin(const QSslCertificate &certificate);

    bool postRequest(const RequestPtr &request);
    bool getRequest(const RequestPtr &request);
    bool postJsonRequest(httpAnalysisBaseObj *owner, const QString &path, const QVariant &body, int cmdId, bool gzip,
                         int timeoutSec, bool parallel);
    void cancelRequest(httpAnalysisBaseObj *owner, int cmdId);
    void setUserInfo(httpAnalysisBaseObj *owner, const QString &user, const QString &password);
    void setHostInfo(httpAnalysisBaseObj *owner, const QString &host, const QString &port);
    void setLoginHeaders(httpAnalysisBaseObj *owner, const QString &csrfToken, const QString &cookie);
    void setWebProtocol(httpAnalysisBaseObj *owner, int protocol);
    // The device's name and the certificate key pinned with it (empty: none yet).
    void setDeviceIdentity(httpAnalysisBaseObj *owner, const QString &name, const QByteArray &pin);
    QByteArray certificatePin(httpAnalysisBaseObj *owner) const;

signals:
    void certificateUnknown(QObject *owner, const zqhttpobj::CertificateQuestion &question);
    void certificateRefused(QObject *owner, const QString &message);
    void certificatePinned(QObject *owner, const QByteArray &pin);

private slots:
    void replyTimeOut();
    void networkResp(QNetworkReply *reply);
    void authenticationReq(QNetworkReply *reply, QAuthenticator *authenticator);
    void destroyedSlot(QObject *owner);
    void uploadProgressSlot(qlonglong sent, qlonglong total);
    void manageDeleteSlot();

private:
    explicit zqhttpobj(QNetworkAccessManager *manager);
    bool submit(const RequestPtr &request, int method);
    void sendRequest(const RequestPtr &request, bool fromQueue);
    void cancelOwner(QObject *owner, int cmdId);
    void removeReply(QNetworkReply *reply);
    void restartTimer();
    void sendNextQueued(QObject *owner);
    void sslErrors(QNetworkReply *reply, const QList<QSslError> &errors);
    HttpHostInfo &host(QObject *owner);
    QString ownerOrigin(QObject *owner) const;
    HttpReplyData startAnswer(const HttpRequestData &request, int status) const;

    QPointer<QNetworkAccessManager> m_manager;
    qint64 m_armedDeadline = -1;
    QTimer m_timer;
    std::multimap<qint64, QNetworkReply *> m_deadlines;
    QHash<QNetworkReply *, RequestPtr> m_replies;
    QHash<QObject *, QList<RequestPtr>> m_queues;
    QHash<QObject *, QList<QNetworkReply *>> m_parallel;
    QHash<QObject *, HttpHostInfo> m_hosts;
    QHash<QNetworkReply *, QString> m_certificateErrors;
};
