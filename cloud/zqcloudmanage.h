#pragma once

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// The account paths of the cloud: what the requests are sent to and what the answers' "msg" names.
namespace zqCloudPath {
inline const QString kAuthPwd = QStringLiteral("/zq/usr/auth_pwd");
inline const QString kAuthCode = QStringLiteral("/zq/usr/auth_code");
inline const QString kAuthToken = QStringLiteral("/zq/usr/auth_token");
inline const QString kSendEmail = QStringLiteral("/zq/usr/send_email");
inline const QString kReg = QStringLiteral("/zq/usr/reg");
inline const QString kForget = QStringLiteral("/zq/usr/forget_pwd");
inline const QString kSubUsrInfo = QStringLiteral("/zq/usr/sub_usr_info");
inline const QString kAddDev = QStringLiteral("/zq/usr/add_dev");
inline const QString kAddP2pDev = QStringLiteral("/zq/usr/add_p2p_dev");
inline const QString kDelShareDev = QStringLiteral("/zq/usr/nch_del_dev");
inline const QString kSetDevName = QStringLiteral("/zq/usr/set_dev_name");
inline const QString kSetP2pDevInfo = QStringLiteral("/zq/usr/set_p2p_dev_info");
inline const QString kDelP2pDev = QStringLiteral("/zq/usr/del_p2p_dev");
inline const QString kGetP2pDev = QStringLiteral("/zq/API/get_p2p_dev");
inline const QString kAddDevV2 = QStringLiteral("/zq/usr/add_dev_v2");
inline const QString kAddDevV3 = QStringLiteral("/zq/usr/add_dev_v3");
} // namespace zqCloudPath

// The one cloud account session. Lives on the GUI thread; every answer comes back there.
//
// Wire form: each request is an HTTPS POST of its JSON body to https://<server>:<port><path> (path
// "/zq/usr/..."), with the application code in the header "ZQ-App". The answer is
// {"head":{"ret":<word>,"msg":<path>},"body":{...},"push":[{"head":..,"body":..},...]}; "push" carries what the
// cloud sends after the answer (the account information "/zq/usr/sub_usr_info" after an accepted sign-in).
// Certificates are verified against the system authorities plus the file of the setting "cloud/caFile".
class zqcloudmanage : public QObject
{
    Q_OBJECT
public:
    // Error word of sendcloudinfosig for a request that got no answer in its time-out (also its head's "ret").
    static const QString kTimeoutWord; // "zq_cloud_timeout"
    // Error word for a request that reached no trusted server (refused, TLS failure, no server set, no answer
    // in the wire form); its head's "ret" is "e_service_unreachable".
    static const QString kUnreachableWord; // "zq_cloud_unreachable"
    static const QString kUnreachableRet;  // "e_service_unreachable"
    static constexpr int kInteractiveTimeoutSeconds = 30;

    static zqcloudmanage *getInstance();

    // Opens the day's "yyyy-MM-dd.Glog" in the log folder as the trace file; false when none is open.
    bool Init(const QDate &day = QDate::currentDate());

    // Logs out without a signal, drops pending requests and releases the cloud client.
    void shutdownCloud();

    // Rebuilds the request queue for the server when host, port or application code changed: the login ends
    // (without sendcloudlogoutsig) and pending requests of the old queue are dropped without an answer.
    void CreateCloudQueue(const QString &server, const QString &port, const QString &appCode);

    // Sign-in requests: each ends an earlier login without sendcloudlogoutsig (AuthByToken then keeps its three
    // values) and becomes the session's login call. time-out in seconds.
    void AuthByPassword(const QString &email, const QString &password, const QString &uid,
                        const QString &terminalUuid, const QString &terminalName, int timeoutSeconds);
    void AuthByCode(const QString &email, const QString &code, int trust, const QString &uid,
                    const QString &terminalUuid, const QString &terminalName, const QString &terminalInfo,
                    int timeoutSeconds);
    void AuthByToken(const QString &token, const QString &uid, const QString &terminalUuid, int timeoutSeconds);
    void SendEmailCode(const QString &email, const QString &usage, int timeoutSeconds);
    void RegisterAccount(const QString &email, const QString &password, const QString &code,
                         const QString &terminalName, const QString &terminalInfo, int timeoutSeconds);
    void ForgetPassword(const QString &email, const QString &password, const QString &code, int timeoutSeconds);

    // Device requests of the account; each answer comes through sendcloudinfosig with the body that was sent.
    void AddDevice(const QString &cloudId, const QString &groupId);
    void AddP2pDevice(const QJsonArray &p2ps, const QString &groupId);
    // Removes the channels (cloud ID -> channel numbers) of devices shared with the account.
    void DelShareDevice(const QMap<QString, QList<int>> &channels);
    void SetDevName(const QString &name, const QString &did);
    void SetP2pDevInfo(const QJsonObject &record);
    void DelP2pDevice(const QString &key);
    void GetP2pDevList();
    // Device adds to the account: "/zq/usr/add_dev_v2" {"cloud_id", "code", "group_id"} and "/zq/usr/add_dev_v3"
    // {"cloud_id", "pwd", "group_id"}; their answers come as sendcloudinfosig with the path as the head's "msg".
    void AddDeviceV2(const QString &cloudId, const QString &code, const QString &groupId);
    void AddDeviceV3(const QString &cloudId, const QString &password, const QString &groupId);

    // Only while there is a login call: reports the logged-out status (and sendcloudlogoutsig when asked),
    // empties the uid and the signed-in e-mail and cancels the login call. Terminal uuid and token stay.
    void LogoutCloud(bool emitLogout);
    // From a sign-in request until LogoutCloud.
    bool IsLoginCloud() const { return m_loginCall; }
    // An "ok" answer of a sign-in arrived and no logout since.
    bool isLoggedIn() const { return m_loggedIn; }

    // Head of the last answer to "/zq/usr/auth_pwd" or "/zq/usr/auth_token"; empty object otherwise.
    QJsonObject getCachedReply(const QString &path) const;
    void removeCachedReply(const QString &path);

    // Session state.
    QString currentServer() const { return m_server; }
    QString currentPort() const { return m_port; }
    QString currentAppCode() const { return m_appCode; }
    QString uid() const { return m_uid; }
    QString terminalUuid() const { return m_terminalUuid; }
    QString token() const { return m_token; }
    // "email" of "/zq/usr/sub_usr_info"; empty before it arrived.
    QString email() const { return m_email; }
    // "name" of "/zq/usr/sub_usr_info"; empty before it arrived.
    QString name() const { return m_name; }

    // ---- Device API calls relayed to cloud devices
    // Called once per relayed call on the GUI thread, with the receiver given (null once it is gone).
    using DevNormalCallback = void (*)(QObject *receiver, const QJsonObject &head, const QJsonDocument &body,
                                       const QString &errorWord, const QJsonObject &request, const QString &did);
    static const QString kDevNormalPath; // "/zq/dev/normal"
    static constexpr int kDevNormalTimeoutSeconds = 30;
    // Largest device answer taken out of a "gzip_body".
    static constexpr int kMaxInflatedBytes = 4 << 20;
    // Sends {"did", "body", "msg_id", "url"} as "/zq/dev/normal"; the device's answer (or the session's failure)
    // reaches callback. Returns the call's number, or -1 when nothing was sent (no device id, no path).
    int SendDevNormalReq(const QString &path, const QJsonObject &body, const QString &did, int user,
                         DevNormalCallback callback, QObject *receiver);
    // The object under gzipKey (base64 of gzip) when that is set, else the object under plainKey; empty when
    // neither holds an object or the packed text is broken or too large.
    static QJsonObject getGzipJsonObject(const QJsonObject &object, const QString &gzipKey, const QString &plainKey);

signals:
    // Every answer and every pushed message; request is the body that was sent (empty for pushes).
    void sendcloudinfosig(const QJsonObject &head, const QJsonDocument &body, const QString &errorWord,
                          const QJsonObject &request, const QString &deviceId);
    // {"login": bool, "server": host}: after an accepted sign-in and at logout.
    void sendcloudstatussig(const QJsonObject &status);
    void sendcloudloginstatussig(bool loggedIn);
    void sendcloudlogoutsig();

private:
    zqcloudmanage();
    ~zqcloudmanage() override;

    void post(const QString &path, const QJsonObject &request, int timeoutSeconds, bool loginCall);
    void finished(QNetworkReply *reply, const QString &path, const QJsonObject &request, bool timedOut);
    void answer(const QString &path, const QJsonObject &head, const QJsonObject &body, const QString &errorWord,
                const QJsonObject &request);
    void failLater(const QString &path, const QJsonObject &request, const QString &word, bool loginCall);
    void dropQueue(bool now = false);

    QNetworkAccessManager *m_net = nullptr;
    QPointer<QNetworkReply> m_loginReply;
    bool m_loginCall = false;
    quint64 m_loginGeneration = 0; // counts logouts
    bool m_loggedIn = false;
    QString m_server;
    QString m_port;
    QString m_appCode;
    QString m_uid;
    QString m_terminalUuid;
    QString m_token;
    QString m_email;
    QString m_name;
    QHash<QString, QJsonObject> m_cachedReplies;
    int m_devNormalCalls = 0;
};

// An HTTPS address of the cloud: host and port, unless the settings point every cloud request at one server (as
// the tests do); certificates checked as for the account requests.
QUrl cloudServiceUrl(const QString &host, int port, const QString &path);
QSslConfiguration cloudTlsConfiguration();

// The result word of an answer as the pages map it to texts: the head's "ret" (at most 64 characters), or
// "e_timeout" for the session's own time-out.
QString cloudAnswerWord(const QJsonObject &head, const QString &errorWord);

// Folder of the cloud session's log file, from "debug.ini"; empty when not set.
void setCloudLogDirectory(const QString &dir);
QString cloudLogDirectory();

// The customer's cloud domain (settings "cloud/domain" and "cloud/domainBrand1".."4" by cloud brand).
QString getCloudDomain();
// "43555" under cloud brand 2; else "43444" for the region "CN" (any case), else "443".
QString getCloudPort(const QString &regionCode);
// "b60", "b24", "b73", "c16" under cloud brands 1 to 4, else "a06".
QString getCloudAppName();
// "<region in lower case>.<domain>", or empty when the region is no single host-name label or there is no
// domain: a region read from a file never steers a token to another host.
QString getCloudServerHost(const QString &regionCode);
