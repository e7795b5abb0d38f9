#pragma once

#include <QMap>
#include <QObject>
#include <QString>

class zqdatabase;

// One remembered cloud account (row of TCloudUser). Password holds the session token in plain; only the
// table's statements convert it to and from the stored form.
class TNUserForCMSCloud : public QObject
{
    Q_OBJECT
public:
    bool Repwd = false;
    int ID = 0;
    int Mode = 0;
    QString Email;
    QString LockPwd; // memory only, never stored
    QString Password;
    QString Uid;
    QString Uuid;
    QString DnsName;
};

// Table TCloudUser on "base". Blocking jobs; no state.
class zqcloudusertable : public QObject
{
    Q_OBJECT
public:
    // Fills the map (mode to new record; a later row of a mode replaces the pointer of an earlier one).
    void loadCloudUsers(QMap<int, TNUserForCMSCloud *> &users);
    // False only when the UPDATE failed.
    bool updateCloudUser(const TNUserForCMSCloud *user);

    // Inside the load job. A token is stored only with the creation stamp of the file, read beforehand on the
    // caller's thread.
    static bool checkTable(zqdatabase *db);
    static bool addCloudUser(zqdatabase *db, const TNUserForCMSCloud *user, const QString &stamp = QString());

    // On the GUI thread (the stamp may come from the settings).
    // Stored form of a token: sealed by the file cipher (a fresh nonce each time) together with the creation
    // stamp of "base.db" and the host name; empty text stays empty, a failed sealing gives empty text.
    static QString encryptCloudPassword(const QString &token);
    // The token, or empty text when it cannot be read back with this installation, file and host.
    static QString decryptCloudPassword(const QString &stored);
    // Creation stamp of the "base" file, "yyyy-MM-dd hh:mm:ss" local time with the fraction; empty when there is no
    // file.
    static QString getBaseDbCreateTime();
    // The stamp of a file: its birth time where the file system keeps one (and useBirthTime is set), else a
    // value kept in the main settings for that file (device and inode), made when the file is first seen.
    static QString creationStamp(const QString &filePath, bool useBirthTime = true);
};

// The remembered cloud accounts by mode (0: login dialog at program start, 1: sign-in from the running client).
// On the GUI thread; records live until the program ends.
class zqclouduserforcmslogin : public QObject
{
    Q_OBJECT
public:
    static constexpr int kStartMode = 0;
    static constexpr int kClientMode = 1;

    // Loads TCloudUser (blocking on "base").
    explicit zqclouduserforcmslogin(QObject *parent = nullptr);

    TNUserForCMSCloud *find(int mode) const;
    // Writes the record's columns; false only when the UPDATE failed. The cache is not touched.
    bool saveCloudUser(const TNUserForCMSCloud *user);
    // Forgets the remembered sign-in of a mode (address, token, ids, server) and writes it back; false when there
    // is no account of that mode or the write failed.
    bool forgetSignIn(int mode);

private:
    QMap<int, TNUserForCMSCloud *> m_users;
};

// Whether a region code may become the first label of a cloud host name: one host-name label of letters, digits
// and inner hyphens, at most 63 characters.
bool zqIsCloudRegion(const QString &region);
