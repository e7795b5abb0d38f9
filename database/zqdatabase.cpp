#include "zqdatabase.h"

#include <QDebug>
#include <QSqlError>

zqdatabase::~zqdatabase() { close(); }

void zqdatabase::setUser(const QString &user, const QString &password)
{
    m_user = user;
    m_password = password;
}

bool zqdatabase::open(const QString &connectionName, const QString &filePath, bool createKey)
{
    m_connectionName = connectionName;
    const bool encrypted = connectionName == QLatin1String("base");
    const QString driver = encrypted ? QStringLiteral("SQLITECIPHER") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        qWarning() << "zqdatabase::open: no SQL driver" << driver << "for" << filePath;
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, connectionName);
    db.setDatabaseName(filePath);
    if (encrypted) {
        db.setUserName(m_user);
        db.setPassword(m_password);
        db.setConnectOptions(createKey ? QStringLiteral("QSQLITE_CREATE_KEY;QSQLITE_USE_CIPHER=sqlcipher")
                                       : QStringLiteral("QSQLITE_USE_CIPHER=sqlcipher"));
    }
    if (!db.open()) {
        qWarning() << "zqdatabase::open: cannot open" << filePath << db.lastError().text();
        return false;
    }
    return true;
}

void zqdatabase::close()
{
    if (m_connectionName.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
}

bool zqdatabase::isOpen() const
{
    return !m_connectionName.isEmpty() && QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase zqdatabase::getDatabase() const { return QSqlDatabase::database(m_connectionName, false); }
