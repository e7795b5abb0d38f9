#include "zqdatabase.h"

#include "zqsqlcipherdriver.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QSqlError>

#include <exception>

bool g_useLocalDb = true;

namespace {
const char *const kBaseConnection = "base";
// Enough for every statement a table class runs repeatedly; beyond it the cache starts again.
const int kMaxPreparedStatements = 64;
} // namespace

zqdatabase::zqdatabase()
    : m_prepared(new QHash<QString, QSqlQuery *>)
{
}

zqdatabase::~zqdatabase() { close(); }

void zqdatabase::setKeys(const QStringList &keys) { m_keys = keys; }

namespace {

// Opens db with the first key; a file that reads with a later one (written before, or left by an interrupted
// re-key) is moved under the first key. The index of the key the file is under afterwards, or -1.
int openKeyed(QSqlDatabase &db, const QStringList &keys)
{
    db.setPassword(keys.first());
    if (db.open())
        return 0;
    const QString path = db.databaseName();
    if (!QFile::exists(path))
        return -1;
    for (int i = 1; i < keys.size(); ++i) {
        QString error;
        const zqRekeyResult result = zqRekeyDatabaseFile(path, keys.at(i).toUtf8(), keys.first().toUtf8(), &error);
        if (result == zqRekeyResult::Unreadable)
            continue;
        if (result == zqRekeyResult::Done) {
            qInfo() << "zqdatabase::open: moved" << path << "from an earlier key to the installation's";
            db.setPassword(keys.first());
            return db.open() ? 0 : -1;
        }
        qWarning() << "zqdatabase::open: cannot move" << path << "to the installation's key, it stays under an earlier one:"
                   << error;
        db.setPassword(keys.at(i));
        return db.open() ? i : -1;
    }
    // The error kept is the one of the first key.
    return -1;
}

} // namespace

bool zqdatabase::open(const QString &connectionName, const QString &filePath, bool createKey)
{
    close();
    zqRegisterSqlDrivers();
    m_connectionName = connectionName;
    m_filePath = filePath;
    m_openError.clear();
    m_keyIndex = -1;
    const bool encrypted = connectionName == QLatin1String(kBaseConnection);
    if (encrypted && (m_keys.isEmpty() || m_keys.first().isEmpty())) {
        m_openError = QStringLiteral("no database key");
        qWarning() << "db open failed:" << m_openError << "db name :" << connectionName;
        m_connectionName.clear();
        return false;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            encrypted ? QStringLiteral("SQLITECIPHER") : QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(filePath);
        if (encrypted)
            db.setConnectOptions(createKey ? QStringLiteral("QSQLITE_CREATE_KEY;QSQLITE_USE_CIPHER=sqlcipher")
                                           : QStringLiteral("QSQLITE_USE_CIPHER=sqlcipher"));
        m_keyIndex = encrypted ? openKeyed(db, m_keys) : (db.open() ? 0 : -1);
        if (m_keyIndex < 0) {
            m_openError = db.lastError().text();
            qWarning() << "db open failed:" << m_openError << "db name :" << connectionName << filePath;
        } else {
            m_query.reset(new QSqlQuery(db));
            m_query->setForwardOnly(true);
        }
    }
    if (!m_query) {
        QSqlDatabase::removeDatabase(connectionName);
        m_connectionName.clear();
        return false;
    }
    if (!m_query->exec(QStringLiteral("PRAGMA foreign_keys = ON")))
        qDebug() << "db foreign_keys failed:" << m_query->lastError().text();
    // A write-ahead log keeps every commit across a crash of the process and needs no flush to the disk
    // per commit; only a power loss may take back the last commits, and never damages the file.
    if (!m_query->exec(QStringLiteral("PRAGMA journal_mode = WAL"))
        || !m_query->exec(QStringLiteral("PRAGMA synchronous = NORMAL")))
        qDebug() << "db journal mode failed:" << m_query->lastError().text();
    m_query->finish();
    return true;
}

void zqdatabase::close()
{
    clearPrepared();
    m_lastBatch.reset();
    m_lastBatchSql.clear();
    m_batch.clear();
    m_last = nullptr;
    m_query.reset();
    if (m_connectionName.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
    m_depth = 0;
    m_keyIndex = -1;
}

bool zqdatabase::isOpen() const { return m_query != nullptr; }

QSqlDatabase zqdatabase::getDatabase() const
{
    return m_connectionName.isEmpty() ? QSqlDatabase() : QSqlDatabase::database(m_connectionName, false);
}

QSqlQuery &zqdatabase::getQuery() { return m_last ? *m_last : (m_query ? *m_query : m_none); }

qint64 zqdatabase::lastInsertId() const { return m_last ? m_last->lastInsertId().toLongLong() : 0; }

bool zqdatabase::run(QSqlQuery &query, const QString &sql, bool prepared)
{
    m_last = &query;
    bool ok = false;
    try {
        ok = prepared ? query.exec() : query.exec(sql);
    } catch (const std::exception &e) {
        m_lastError = QString::fromLocal8Bit(e.what());
        qDebug() << "sql crash errno" << m_lastError << "sql :" << sql;
        return false;
    } catch (...) {
        m_lastError = QStringLiteral("exception");
        qDebug() << "sql crash errno" << "sql :" << sql;
        return false;
    }
    if (ok) {
        m_lastError.clear();
        return true;
    }
    m_lastError = query.lastError().text();
    qInfo() << "sql errno:" << m_lastError << "sql :" << sql;
    return false;
}

bool zqdatabase::exec(const QString &sql)
{
    if (!m_query) {
        m_lastError = QStringLiteral("connection not open");
        qInfo() << "sql errno:" << m_lastError << "sql :" << sql;
        return false;
    }
    return run(*m_query, sql, false);
}

bool zqdatabase::exec(const QString &sql, const QVariantList &values)
{
    if (!m_query) {
        m_lastError = QStringLiteral("connection not open");
        qInfo() << "sql errno:" << m_lastError << "sql :" << sql;
        return false;
    }
    QSqlQuery *query = m_prepared->value(sql);
    if (!query) {
        if (m_prepared->size() >= kMaxPreparedStatements)
            clearPrepared();
        auto fresh = std::make_unique<QSqlQuery>(getDatabase());
        fresh->setForwardOnly(true);
        if (!fresh->prepare(sql)) {
            m_last = m_query.get();
            m_lastError = fresh->lastError().text();
            qInfo() << "sql errno:" << m_lastError << "sql :" << sql;
            return false;
        }
        query = fresh.release();
        m_prepared->insert(sql, query);
    }
    for (int i = 0; i < values.size(); ++i)
        query->bindValue(i, values.at(i));
    return run(*query, sql, true);
}

bool zqdatabase::execBatch(const QString &sql, const QVariantList &values)
{
    if (!m_query) {
        m_lastError = QStringLiteral("connection not open");
        qInfo() << "sql errno:" << m_lastError << "sql :" << sql;
        return false;
    }
    std::shared_ptr<zqSqlitePrepared> statement = sql == m_lastBatchSql ? m_lastBatch : m_batch.value(sql);
    if (!statement) {
        if (m_batch.size() >= kMaxPreparedStatements) {
            m_batch.clear();
            m_lastBatch.reset();
            m_lastBatchSql.clear();
        }
        statement = std::make_shared<zqSqlitePrepared>(getDatabase().driver(), sql);
        if (!statement->isValid()) {
            m_lastError = statement->lastError();
            qInfo() << "sql errno:" << m_lastError << "sql :" << sql;
            return false;
        }
        m_batch.insert(sql, statement);
    }
    m_lastBatchSql = sql;
    m_lastBatch = statement;
    bool ok = false;
    try {
        ok = statement->exec(values);
    } catch (...) {
        qDebug() << "sql crash errno" << "sql :" << sql;
        return false;
    }
    if (!ok) {
        m_lastError = statement->lastError();
        qInfo() << "sql errno:" << m_lastError << "sql :" << sql;
    }
    return ok;
}

void zqdatabase::releaseStatements()
{
    if (m_query)
        m_query->finish();
    for (QSqlQuery *query : qAsConst(*m_prepared))
        query->finish();
}

void zqdatabase::clearPrepared()
{
    m_last = m_query.get();
    qDeleteAll(*m_prepared);
    m_prepared->clear();
}

bool zqdatabase::tableExists(const QString &table)
{
    if (!m_query)
        return false;
    QSqlQuery probe(getDatabase());
    probe.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"));
    probe.addBindValue(table);
    return probe.exec() && probe.next() && probe.value(0).toInt() > 0;
}

bool zqdatabase::columnExists(const QString &table, const QString &column)
{
    if (!m_query)
        return false;
    QSqlQuery probe(getDatabase());
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    if (!probe.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted)))
        return false;
    while (probe.next()) {
        if (probe.value(1).toString().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool zqdatabase::upgrade(const QString &sql)
{
    if (exec(sql))
        return true;
    qWarning() << "schema upgrade failed:" << m_lastError << "sql :" << sql << "file:" << m_filePath;
    return false;
}
