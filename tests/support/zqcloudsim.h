#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>


// A loopback cloud for the tests: HTTPS on 127.0.0.1 under the virtual device's fresh test certificate authority,
// answering the account requests of the cloud session (zqcloudmanage) in its wire form. Connections run on
// threads of their own; every method may be called from the test's thread at any time.
//
// Default behaviour, per path ("head" "ret" word, "body"):
// - "/zq/usr/send_email" {email, usage}: "ok" {"retry_after_secs": retryAfterSecs()}; a fresh six-digit code is
//   kept for the address (lastCode); an empty address gives "e_parm_email".
// - "/zq/usr/auth_pwd" {email, pwd, ...}: unknown account "e_usr_not_exist"; wrong password "e_pwd"
//   {"e_pwd_count": failures in a row}; else "ok" {"uid", "terminal_uuid" (the one sent, or a new one),
//   "auth_token" (a new one)} with the push "/zq/usr/sub_usr_info" "ok" {"email", "uid"}.
// - "/zq/usr/auth_code" {email, code, ...}: unknown account "e_usr_not_exist"; a code other than the last sent
//   "e_code"; else as an accepted "/zq/usr/auth_pwd".
// - "/zq/usr/auth_token" {auth_token, uid, terminal_uuid}: a token the cloud gave out for that uid: "ok" with the
//   same body and push; else "e_auth_token".
// - "/zq/usr/reg" {email, pwd, code, ...}: existing account "e_usr_existed"; wrong code "e_code"; empty password
//   "e_parm"; else the account is made: "ok" {"uid", "terminal_uuid"}.
// - "/zq/usr/forget_pwd" {email, pwd, code}: unknown account "e_usr_not_exist"; wrong code "e_code"; else the
//   password is replaced: "ok" {}.
// - any other path: HTTP 404 with "e_parm".
// - "/zq/dev/normal" {did, msg_id, url, body} (a device-API call relayed to a device), with the header "ZQ-Token"
//   of a signed-in account (else "e_auth_token"): "ok" {"url", "msg_id", "body": the device's answer}; the answer
//   is the one scripted for the url by setDeviceAnswer, else {"result": "not_support"}.
// Scripts override that: setReply answers a path with a fixed word and body, setSilent leaves it unanswered.
class zqcloudsim
{
public:
    struct request
    {
        QString path;
        QJsonObject body;
        QString app; // header "ZQ-App"
        QString accountToken; // header "ZQ-Token": the signed-in account's token
    };

    zqcloudsim();
    ~zqcloudsim();
    zqcloudsim(const zqcloudsim &) = delete;
    zqcloudsim &operator=(const zqcloudsim &) = delete;

    // Makes the authority in folder (its certificate: caFile) and listens on a free port of 127.0.0.1.
    bool start(const QString &folder, QString *error = nullptr);
    // Ends silent requests without an answer and closes every connection.
    void stop();
    int port() const;
    QString caFile() const;

    // Points the client's cloud settings at this server: "cloud/serverAddress" 127.0.0.1, "cloud/serverPort" and
    // "cloud/caFile" (trust = false leaves the authority out, for the untrusted-certificate case).
    void configureClient(bool trust = true) const;

    void addAccount(const QString &email, const QString &password);
    bool hasAccount(const QString &email) const;
    QString passwordOf(const QString &email) const;
    // The code of the last "/zq/usr/send_email" to the address; empty before.
    QString lastCode(const QString &email) const;
    // The token of the last accepted sign-in of the account.
    QString tokenOf(const QString &email) const;
    void setRetryAfterSecs(int seconds);
    int retryAfterSecs() const;
    // Whether an accepted sign-in carries the push "/zq/usr/sub_usr_info" (default true).
    void setPushAccountInfo(bool on);
    // The "email" the push carries instead of the signed-in account's (empty: the account's own).
    void setPushEmail(const QString &email);
    // The account's groups ({"group_id", "name", "from_id" when shared}) the push carries as "groups".
    void setGroups(const QJsonArray &groups);

    // Every later request to the path is answered with ret and body (empty ret: the default behaviour again).
    void setReply(const QString &path, const QString &ret, const QJsonObject &body = QJsonObject());
    // Every later request to the path, by any method, gets answer as its whole JSON body (the region, route and
    // device-status services answer so); an empty answer ends that.
    void setRawReply(const QString &path, const QJsonObject &answer);
    // Requests to the path get no answer while set; clearing it, or stop, closes them without one.
    void setSilent(const QString &path, bool silent);
    // How a scripted device answer travels: plain as "body", base64 of gzip as "gzip_body", or given whole as the
    // relay answer's body (for malformed ones).
    enum class Packing { Plain, Gzip, Raw };
    // Relayed calls to url get answer (an empty answer ends that).
    void setDeviceAnswer(const QString &url, const QJsonObject &answer, Packing packing = Packing::Plain);

    // Back to the default behaviour: no fixed replies, no silence, the push on and with the account's e-mail.
    void clearScripts();

    // What arrived, in order.
    QList<request> received() const;
    int count(const QString &path) const;
    void clearReceived();
    // Spins the event loop until count(path) reaches n; false after timeoutMs.
    bool waitForRequests(const QString &path, int n, int timeoutMs = 30000) const;

private:
    struct state;
    std::unique_ptr<state> d;
};
