#pragma once

#include <QDate>
#include <QObject>

// The one cloud account session.
class zqcloudmanage : public QObject
{
    Q_OBJECT
public:
    static zqcloudmanage *getInstance();

    // Opens the day's "yyyy-MM-dd.Glog" in the log folder as the trace file; false when none is open.
    bool Init(const QDate &day = QDate::currentDate());

    // Logs out without a signal and releases the cloud client.
    void shutdownCloud();
    void LogoutCloud(bool emitLogout);
    bool isLoggedIn() const { return m_loggedIn; }
    QString email() const { return m_email; }
    QString accountName() const { return m_name; }

signals:
    void sendcloudloginstatussig(bool loggedIn);
    void sendcloudlogoutsig();

private:
    zqcloudmanage();
    bool m_loggedIn = false;
    QString m_email;
    QString m_name;
};

// Folder of the cloud session's log file, from "debug.ini"; empty when not set.
void setCloudLogDirectory(const QString &dir);
QString cloudLogDirectory();
