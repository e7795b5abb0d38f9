#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

class QProcess;
class QTcpSocket;

// The client's local web proxy (the program zqwebproxy): started by this manager on first use, it relays device
// API requests of cloud devices on 127.0.0.1 to the cloud session's server. Only the process started here is
// used, and only with the session token made here; both end with the cloud login. Lives on the GUI thread.
class zqcloudwebproxymanager : public QObject
{
    Q_OBJECT
public:
    enum UseType { UseNone = 0, UsePtz = 1 };
    // Waits of the start, which happens once per login on the first request.
    static constexpr int kStartTimeoutMs = 5000;
    static constexpr int kStopTimeoutMs = 2000;
    static constexpr int kMaxReplyBuffer = 256 * 1024;

    static zqcloudwebproxymanager *getInstance();

    // The loopback port the proxy takes requests on; 0 while it does not run.
    int GetProxyPort() const;
    // True when the proxy is free or already held by use.
    bool CanUse(int use) const;
    // Claims the proxy when it is free.
    void SetUseType(int use);
    // Releases it when held by use.
    void ResetUseType(int use);
    int useType() const { return m_useType; }
    // Names the device later requests go to (starting the proxy first when needed); false when the proxy is not
    // held for PTZ, or cannot run (no cloud session, no program).
    bool UpdateDevInfo(const QString &deviceId);
    // One framed message to the running proxy; false when it does not run.
    bool SendMsgToServer(const QString &head, const QJsonObject &body);

    // What a request owner of the device API engine sends as its login header (zqwebproxy::kTokenHeader) to get
    // through to the proxy; empty while the proxy does not run.
    QByteArray requestTokenValue() const;

    bool isRunning() const;
    // Starts the proxy for the cloud session as it is now; true when it runs and answers.
    bool start();
    void stop();
    // Where the program is; empty: next to the client's own program.
    void setProgramPath(const QString &path) { m_programPath = path; }

signals:
    // Every reply of the proxy to a control message: {"head", "ret", ...}.
    void proxyReply(const QString &head, const QJsonObject &reply);

private:
    zqcloudwebproxymanager();
    ~zqcloudwebproxymanager() override;
    QString programPath() const;
    void readReplies();
    bool writeFrame(const QString &head, const QJsonObject &body);
    // What the running proxy was started with; it restarts when the session changed.
    QString sessionKey() const;

    QProcess *m_process = nullptr;
    QTcpSocket *m_control = nullptr;
    QByteArray m_replies;
    QByteArray m_token;
    QString m_startedFor;
    QString m_programPath;
    int m_port = 0;
    int m_useType = UseNone;
};
