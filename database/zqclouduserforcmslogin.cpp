#include "zqclouduserforcmslogin.h"

#include "databasewrap.h"
#include "encryfile.h"
#include "zqclientconfig.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString kSeparator = QStringLiteral("!@#$%");
const QString kStampFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
const QString kInsert = QStringLiteral("INSERT INTO TCloudUser(Mode,Email,Password,Uid,Uuid,Repwd,DnsName) "
                                       "VALUES(:Mode,:Email,:Password,:Uid,:Uuid,:Repwd,:DnsName)");
const QString kUpdate = QStringLiteral("UPDATE TCloudUser SET Mode = :Mode,Email = :Email, Password = :Password,"
                                       "Uid = :Uid, Uuid = :Uuid, Repwd = :Repwd,DnsName = :DnsName WHERE ID = :ID");

DataBaseWrap *base() { return DataBaseWrap::getDataBase(QStringLiteral("base")); }

QString hostName() { return QSysInfo::machineHostName(); }

// A token sealed with the stamp of the file; without a stamp it could never be read back, so none is stored.
QString seal(const QString &token, const QString &stamp)
{
    if (token.isEmpty() || stamp.isEmpty())
        return QString();
    const QString joined = token + kSeparator + stamp + kSeparator + hostName();
    return QString::fromUtf8(encryFile::instance()->encrypt(joined.toUtf8()));
}

QString unseal(const QString &stored, const QString &stamp)
{
    if (stored.isEmpty())
        return stored;
    const QStringList parts = QString::fromUtf8(encryFile::instance()->decrypt(stored.toUtf8())).split(kSeparator);
    if (parts.size() != 3 || parts.at(1).isEmpty() || parts.at(1) != stamp || parts.at(2) != hostName())
        return QString();
    return parts.at(0);
}

QVariantList columns(const TNUserForCMSCloud *user, const QString &stamp)
{
    return {user->Mode,
            user->Email,
            seal(user->Password, stamp),
            user->Uid,
            user->Uuid,
            user->Repwd,
            user->DnsName};
}

// Settings key of the stamp kept for one file, named by a digest so that no path lands in the settings.
QString stampKey(const QString &filePath)
{
    const QByteArray digest = QCryptographicHash::hash(filePath.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("database/createStamp_") + QString::fromLatin1(digest.left(16));
}

} // namespace

bool zqIsCloudRegion(const QString &region)
{
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    return label.match(region).hasMatch();
}

QString zqcloudusertable::creationStamp(const QString &filePath, bool useBirthTime)
{
    const QByteArray path = QFile::encodeName(filePath);
    struct statx info = {};
    if (filePath.isEmpty() || statx(AT_FDCWD, path.constData(), 0, STATX_BTIME | STATX_INO, &info) != 0)
        return QString();
    // With the nanoseconds, so that a copy made within the same second is still another file.
    if (useBirthTime && (info.stx_mask & STATX_BTIME) && info.stx_btime.tv_sec > 0)
        return QDateTime::fromSecsSinceEpoch(info.stx_btime.tv_sec).toString(kStampFormat)
            + QStringLiteral(".%1").arg(info.stx_btime.tv_nsec, 9, 10, QLatin1Char('0'));

    // No birth time: the file's identity (device and inode) with the time it was first seen stands for it, so
    // that a copied or restored file still reads as another file.
    const QString identity = QStringLiteral("%1:%2:%3")
                                 .arg(info.stx_dev_major)
                                 .arg(info.stx_dev_minor)
                                 .arg(quint64(info.stx_ino));
    QSettings *settings = getMainSettings();
    if (!settings)
        return QString();
    const QString key = stampKey(QFileInfo(filePath).absoluteFilePath());
    const QStringList kept = settings->value(key).toString().split(QLatin1Char('|'));
    if (kept.size() == 2 && kept.at(0) == identity && !kept.at(1).isEmpty())
        return kept.at(1);
    const QString stamp = QDateTime::currentDateTime().toString(kStampFormat + QStringLiteral(".zzz"))
        + QLatin1Char('-') + QString::number(QRandomGenerator::global()->generate(), 16);
    settings->setValue(key, identity + QLatin1Char('|') + stamp);
    syncMainSettings();
    return stamp;
}

QString zqcloudusertable::getBaseDbCreateTime()
{
    DataBaseWrap *wrap = base();
    return wrap ? creationStamp(wrap->getDbPath()) : QString();
}

QString zqcloudusertable::encryptCloudPassword(const QString &token)
{
    return token.isEmpty() ? token : seal(token, getBaseDbCreateTime());
}

QString zqcloudusertable::decryptCloudPassword(const QString &stored)
{
    return stored.isEmpty() ? stored : unseal(stored, getBaseDbCreateTime());
}

bool zqcloudusertable::addCloudUser(zqdatabase *db, const TNUserForCMSCloud *user, const QString &stamp)
{
    if (!db || !user)
        return false;
    QSqlQuery query(db->getDatabase());
    const QVariantList values = columns(user, stamp);
    bool ok = query.prepare(kInsert);
    for (int i = 0; ok && i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    ok = ok && query.exec();
    if (!ok) {
        qInfo() << "addCloudUser:" << query.lastError().text();
        return false;
    }
    qInfo() << "addCloudUser ID:" << query.lastInsertId().toLongLong();
    return true;
}

bool zqcloudusertable::checkTable(zqdatabase *db)
{
    if (!db || !db->exec(QStringLiteral("SELECT count(*) from sqlite_master WHERE type='table' AND name='TCloudUser'")))
        return false;
    QSqlQuery &probe = db->getQuery();
    if (!probe.next() || probe.value(0).toUInt() != 0)
        return true;
    if (!db->exec(QStringLiteral("CREATE TABLE TCloudUser(ID INTEGER PRIMARY KEY AUTOINCREMENT,Mode INTEGER,"
                                 "Email TEXT,Password TEXT,Uid TEXT,Uuid TEXT,Repwd BOOL,DnsName TEXT);"))) {
        qInfo() << " Create TCloudUser Fail";
        return false;
    }
    qInfo() << " Create TCloudUser Success";
    TNUserForCMSCloud start;
    start.Mode = zqclouduserforcmslogin::kStartMode;
    start.Repwd = false;
    addCloudUser(db, &start);
    TNUserForCMSCloud client;
    client.Mode = zqclouduserforcmslogin::kClientMode;
    client.Repwd = true;
    addCloudUser(db, &client);
    return true;
}

void zqcloudusertable::loadCloudUsers(QMap<int, TNUserForCMSCloud *> &users)
{
    DataBaseWrap *wrap = base();
    if (!wrap)
        return;
    // The settings that may hold the stamp are read on this thread only, and the records are made here so
    // that they belong to it.
    const QString stamp = getBaseDbCreateTime();
    // A later row of a mode replaces an earlier one.
    QMap<int, QVariantList> rows;
    wrap->sendSql([&rows](zqdatabase *db) {
        if (!db)
            return;
        checkTable(db);
        if (!db->exec(QStringLiteral("SELECT ID,Mode,Email,Password,Uid,Uuid,Repwd,DnsName FROM TCloudUser")))
            return;
        QSqlQuery &query = db->getQuery();
        while (query.next()) {
            QVariantList row;
            for (int column = 0; column < 8; ++column)
                row << query.value(column);
            rows.insert(row.at(1).toInt(), row);
        }
    });
    for (const QVariantList &row : rows) {
        auto *user = new TNUserForCMSCloud;
        user->ID = row.at(0).toInt();
        user->Mode = row.at(1).toInt();
        user->Email = row.at(2).toString();
        user->Password = unseal(row.at(3).toString(), stamp);
        user->Uid = row.at(4).toString();
        user->Uuid = row.at(5).toString();
        user->Repwd = row.at(6).toBool();
        user->DnsName = row.at(7).toString();
        users.insert(user->Mode, user);
    }
}

bool zqcloudusertable::updateCloudUser(const TNUserForCMSCloud *user)
{
    DataBaseWrap *wrap = base();
    if (!user)
        return false;
    if (!wrap)
        return true;
    QVariantList values = columns(user, getBaseDbCreateTime());
    values << user->ID;
    bool ok = true;
    wrap->sendSql([&ok, &values](zqdatabase *db) {
        if (!db)
            return;
        QSqlQuery query(db->getDatabase());
        ok = query.prepare(kUpdate);
        for (int i = 0; ok && i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        ok = ok && query.exec();
        if (!ok)
            qDebug() << "sql errno:" << query.lastError().text();
    });
    return ok;
}

zqclouduserforcmslogin::zqclouduserforcmslogin(QObject *parent)
    : QObject(parent)
{
    QMap<int, TNUserForCMSCloud *> loaded;
    zqcloudusertable table;
    table.loadCloudUsers(loaded);
    // The records end with the cache, at the end of the program.
    for (TNUserForCMSCloud *user : loaded) {
        user->setParent(this);
        m_users.insert(user->Mode, user);
    }
}

TNUserForCMSCloud *zqclouduserforcmslogin::find(int mode) const { return m_users.value(mode, nullptr); }

bool zqclouduserforcmslogin::saveCloudUser(const TNUserForCMSCloud *user)
{
    zqcloudusertable table;
    return table.updateCloudUser(user);
}

bool zqclouduserforcmslogin::forgetSignIn(int mode)
{
    TNUserForCMSCloud *account = find(mode);
    if (!account)
        return false;
    account->Repwd = false;
    account->Email.clear();
    account->Password.clear();
    account->Uid.clear();
    account->Uuid.clear();
    account->DnsName.clear();
    return saveCloudUser(account);
}
