#include "zqsqlcipherdriver.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStringList>
#include <QVector>

#include <cstdio>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace {

const int kDefaultBusyTimeoutMs = 5000;
const char kPlainHeader[] = "SQLite format 3";

QSqlError makeError(sqlite3 *db, const QString &what, QSqlError::ErrorType type, int code)
{
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    return QSqlError(what, text, type, QString::number(db ? sqlite3_extended_errcode(db) : code));
}

QVariant columnValue(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_BLOB: {
        const void *data = sqlite3_column_blob(stmt, column);
        const int size = sqlite3_column_bytes(stmt, column);
        return QVariant(QByteArray(static_cast<const char *>(data), size));
    }
    case SQLITE_NULL:
        return QVariant();
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        const int size = sqlite3_column_bytes(stmt, column);
        return QVariant(QString::fromUtf8(text, size));
    }
    }
}

int bindSqlValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    if (value.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (value.userType()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(stmt, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime:
        return bindSqlValue(stmt, index, value.toDateTime().toString(Qt::ISODateWithMs));
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text(stmt, index, text.constData(), text.size(), SQLITE_TRANSIENT);
    }
    }
}

QVariant::Type typeOfDeclared(const QString &declared)
{
    const QString type = declared.toLower();
    if (type.contains(QLatin1String("int")))
        return QVariant::LongLong;
    if (type.contains(QLatin1String("real")) || type.contains(QLatin1String("floa"))
        || type.contains(QLatin1String("doub")))
        return QVariant::Double;
    if (type.contains(QLatin1String("blob")))
        return QVariant::ByteArray;
    if (type.contains(QLatin1String("bool")))
        return QVariant::Bool;
    return QVariant::String;
}

QString quote(const QString &identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

bool onlyTrailingSpace(const char *tail)
{
    for (; tail && *tail; ++tail) {
        if (*tail != ';' && *tail != ' ' && *tail != '\n' && *tail != '\r' && *tail != '\t')
            return false;
    }
    return true;
}

int stepAll(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The one text a statement gives, such as a pragma's answer.
QByteArray firstText(sqlite3 *db, const char *sql)
{
    QByteArray text;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        text = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return text;
}

// A renamed file survives a power loss only once its folder is on the disk too.
bool syncToDisk(const QString &path, bool folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

zqRekeyResult zqRekeyDatabaseFile(const QString &path, const QByteArray &oldKey, const QByteArray &newKey, QString *error)
{
    // A plain file is under no key; trying one would cost a key derivation for nothing.
    if (!QFile::exists(path) || (!oldKey.isEmpty() && zqIsPlainSqliteFile(path))) {
        if (error)
            *error = QStringLiteral("not a database under that key");
        return zqRekeyResult::Unreadable;
    }
    const QString copy = path + QStringLiteral(".zqenc");
    QFile::remove(copy);
    sqlite3 *db = nullptr;
    // The copy is attached, and an attached file is opened with the flags of the connection.
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc == SQLITE_OK && !oldKey.isEmpty())
        sqlite3_key(db, oldKey.constData(), oldKey.size());
    // Nothing is written to a file that does not read with the old key.
    if (rc != SQLITE_OK || stepAll(db, "SELECT count(*) FROM sqlite_master") != SQLITE_OK) {
        if (error)
            *error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        return zqRekeyResult::Unreadable;
    }
    // A write-ahead log left beside the new file would be played into it; the old file takes its log in first.
    bool ok = firstText(db, "PRAGMA main.journal_mode = DELETE") == "delete";
    if (ok) {
        sqlite3_stmt *attach = nullptr;
        rc = sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS zq_rekeyed KEY ?2", -1, &attach, nullptr);
        ok = rc == SQLITE_OK;
        if (ok) {
            const QByteArray file = QFile::encodeName(copy);
            sqlite3_bind_text(attach, 1, file.constData(), file.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(attach, 2, newKey.constData(), newKey.size(), SQLITE_TRANSIENT);
            ok = sqlite3_step(attach) == SQLITE_DONE;
        }
        sqlite3_finalize(attach);
    }
    if (ok) {
        const QByteArray userVersion = firstText(db, "PRAGMA main.user_version");
        ok = stepAll(db, "SELECT sqlcipher_export('zq_rekeyed')") == SQLITE_OK
            && stepAll(db, ("PRAGMA zq_rekeyed.user_version = " + QByteArray::number(userVersion.toInt())).constData())
                == SQLITE_OK
            && stepAll(db, "DETACH DATABASE zq_rekeyed") == SQLITE_OK;
    }
    if (!ok && error)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    if (ok) {
        QFile::setPermissions(copy, QFileInfo(path).permissions());
        ok = syncToDisk(copy, false)
            && std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) == 0;
        if (!ok && error)
            *error = QStringLiteral("cannot put the re-keyed copy in place");
        if (ok)
            syncToDisk(QFileInfo(path).absolutePath(), true);
    }
    if (!ok)
        QFile::remove(copy);
    return ok ? zqRekeyResult::Done : zqRekeyResult::Failed;
}

// One statement of a connection; rows are read one step at a time and, unless the query is
// forward-only, kept so that the caller may go back.
class zqSqlCipherResult : public QSqlResult
{
public:
    explicit zqSqlCipherResult(const zqSqlCipherDriver *driver)
        : QSqlResult(driver)
    {
    }
    ~zqSqlCipherResult() override { finalize(); }

protected:
    bool reset(const QString &query) override { return prepare(query) && exec(); }

    bool prepare(const QString &query) override
    {
        finalize();
        m_db = static_cast<const zqSqlCipherDriver *>(driver())->connection();
        if (!m_db) {
            setLastError(QSqlError(QStringLiteral("Driver not open"), QString(), QSqlError::ConnectionError));
            return false;
        }
        const QByteArray sql = query.toUtf8();
        const char *tail = nullptr;
        const int rc = sqlite3_prepare_v2(m_db, sql.constData(), sql.size() + 1, &m_stmt, &tail);
        if (rc != SQLITE_OK) {
            setLastError(makeError(m_db, QStringLiteral("Unable to prepare statement"), QSqlError::StatementError, rc));
            finalize();
            return false;
        }
        if (!onlyTrailingSpace(tail)) {
            setLastError(QSqlError(QStringLiteral("Unable to execute multiple statements at a time"), QString(),
                                   QSqlError::StatementError));
            finalize();
            return false;
        }
        return true;
    }

    bool exec() override
    {
        m_rows.clear();
        m_current.clear();
        m_hasPending = false;
        m_done = false;
        m_fetched = 0;
        setAt(QSql::BeforeFirstRow);
        if (!m_stmt) {
            setLastError(QSqlError(QStringLiteral("No statement"), QString(), QSqlError::StatementError));
            return false;
        }
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        const QVector<QVariant> &values = boundValues();
        const int params = sqlite3_bind_parameter_count(m_stmt);
        if (values.size() != params) {
            setLastError(QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError));
            setActive(false);
            return false;
        }
        for (int i = 0; i < params; ++i) {
            const int rc = bindSqlValue(m_stmt, i + 1, values.at(i));
            if (rc != SQLITE_OK) {
                setLastError(makeError(m_db, QStringLiteral("Unable to bind parameters"), QSqlError::StatementError, rc));
                setActive(false);
                return false;
            }
        }
        const int columns = sqlite3_column_count(m_stmt);
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) {
            m_pending = readRow(columns);
            m_hasPending = true;
        } else if (rc == SQLITE_DONE) {
            m_done = true;
            m_changes = sqlite3_changes(m_db);
            m_lastId = sqlite3_last_insert_rowid(m_db);
            sqlite3_reset(m_stmt);
        } else {
            setLastError(makeError(m_db, QStringLiteral("Unable to fetch row"), QSqlError::StatementError, rc));
            sqlite3_reset(m_stmt);
            setActive(false);
            return false;
        }
        buildRecord(columns);
        setSelect(columns > 0);
        setActive(true);
        return true;
    }

    QVariant data(int i) override { return i >= 0 && i < m_current.size() ? m_current.at(i) : QVariant(); }
    bool isNull(int i) override { return i < 0 || i >= m_current.size() || m_current.at(i).isNull(); }

    bool fetch(int i) override
    {
        if (i < 0 || !isActive() || !isSelect())
            return false;
        if (!isForwardOnly() && i < m_rows.size()) {
            m_current = m_rows.at(i);
            setAt(i);
            return true;
        }
        if (isForwardOnly() && i <= at())
            return i == at();
        while (m_fetched <= i) {
            QVector<QVariant> row;
            if (!pullRow(row)) {
                setAt(QSql::AfterLastRow);
                return false;
            }
            if (!isForwardOnly())
                m_rows.append(row);
            m_current = row;
            ++m_fetched;
        }
        setAt(i);
        return true;
    }

    bool fetchNext() override { return fetch(at() < 0 ? 0 : at() + 1); }
    bool fetchFirst() override { return fetch(0); }

    bool fetchLast() override
    {
        int last = m_fetched - 1;
        QVector<QVariant> row;
        while (pullRow(row)) {
            if (!isForwardOnly())
                m_rows.append(row);
            m_current = row;
            last = m_fetched++;
        }
        if (last < 0)
            return false;
        if (!isForwardOnly())
            m_current = m_rows.at(last);
        setAt(last);
        return true;
    }

    int size() override { return -1; }
    int numRowsAffected() override { return isSelect() ? -1 : m_changes; }
    QVariant lastInsertId() const override { return isActive() ? QVariant(qlonglong(m_lastId)) : QVariant(); }
    QSqlRecord record() const override { return isActive() && isSelect() ? m_record : QSqlRecord(); }

    void detachFromResultSet() override
    {
        if (m_stmt)
            sqlite3_reset(m_stmt);
        m_hasPending = false;
        m_done = true;
    }

private:
    QVector<QVariant> readRow(int columns)
    {
        QVector<QVariant> row(columns);
        for (int c = 0; c < columns; ++c)
            row[c] = columnValue(m_stmt, c);
        return row;
    }

    bool pullRow(QVector<QVariant> &row)
    {
        if (m_hasPending) {
            row = m_pending;
            m_hasPending = false;
            return true;
        }
        if (m_done || !m_stmt)
            return false;
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) {
            row = readRow(sqlite3_column_count(m_stmt));
            return true;
        }
        if (rc != SQLITE_DONE)
            setLastError(makeError(m_db, QStringLiteral("Unable to fetch row"), QSqlError::StatementError, rc));
        // A finished read gives its lock back at once.
        sqlite3_reset(m_stmt);
        m_done = true;
        return false;
    }

    void buildRecord(int columns)
    {
        m_record.clear();
        for (int c = 0; c < columns; ++c) {
            const QString name = QString::fromUtf8(sqlite3_column_name(m_stmt, c));
            const char *declared = sqlite3_column_decltype(m_stmt, c);
            m_record.append(QSqlField(name, typeOfDeclared(QString::fromUtf8(declared ? declared : ""))));
        }
    }

    void finalize()
    {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QVector<QVariant> m_current;
    QVector<QVariant> m_pending;
    QVector<QVector<QVariant>> m_rows;
    QSqlRecord m_record;
    bool m_hasPending = false;
    bool m_done = true;
    int m_fetched = 0;
    int m_changes = 0;
    qint64 m_lastId = 0;
};

zqSqlCipherDriver::zqSqlCipherDriver(QObject *parent)
    : QSqlDriver(parent)
{
}

zqSqlCipherDriver::~zqSqlCipherDriver() { close(); }

bool zqSqlCipherDriver::hasFeature(DriverFeature feature) const
{
    switch (feature) {
    case Transactions:
    case BLOB:
    case Unicode:
    case PreparedQueries:
    case PositionalPlaceholders:
    case LastInsertId:
    case SimpleLocking:
    case FinishQuery:
        return true;
    default:
        return false;
    }
}

bool zqSqlCipherDriver::open(const QString &db, const QString &user, const QString &password, const QString &host,
                             int port, const QString &options)
{
    Q_UNUSED(user)
    Q_UNUSED(host)
    Q_UNUSED(port)
    if (isOpen())
        close();
    bool createKey = false;
    int busyTimeout = kDefaultBusyTimeoutMs;
    for (const QString &raw : options.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString option = raw.trimmed();
        if (option == QLatin1String("QSQLITE_CREATE_KEY"))
            createKey = true;
        else if (option.startsWith(QLatin1String("QSQLITE_BUSY_TIMEOUT=")))
            busyTimeout = option.mid(option.indexOf(QLatin1Char('=')) + 1).toInt();
        else if (option != QLatin1String("QSQLITE_USE_CIPHER=sqlcipher"))
            qWarning() << "zqSqlCipherDriver::open: unknown option ignored:" << option;
    }
    if (db.isEmpty()) {
        setLastError(QSqlError(QStringLiteral("No database file"), QString(), QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    const QByteArray key = password.toUtf8();
    if (!key.isEmpty() && createKey && zqIsPlainSqliteFile(db)) {
        QString error;
        if (zqRekeyDatabaseFile(db, QByteArray(), key, &error) != zqRekeyResult::Done) {
            setLastError(QSqlError(QStringLiteral("Unable to encrypt the database"), error, QSqlError::ConnectionError));
            setOpenError(true);
            return false;
        }
    }
    const int rc = sqlite3_open_v2(QFile::encodeName(db).constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        setLastError(makeError(m_db, QStringLiteral("Error opening database"), QSqlError::ConnectionError, rc));
        sqlite3_close(m_db);
        m_db = nullptr;
        setOpenError(true);
        return false;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, busyTimeout);
    if (!key.isEmpty())
        sqlite3_key(m_db, key.constData(), key.size());
    // A wrong key or a file that is no database opens without complaint; the first read tells.
    if (stepAll(m_db, "SELECT count(*) FROM sqlite_master") != SQLITE_OK) {
        setLastError(makeError(m_db, QStringLiteral("Unable to read the database"), QSqlError::ConnectionError,
                               SQLITE_NOTADB));
        sqlite3_close(m_db);
        m_db = nullptr;
        setOpenError(true);
        return false;
    }
    setOpen(true);
    setOpenError(false);
    return true;
}

void zqSqlCipherDriver::close()
{
    if (!m_db)
        return;
    // Statements still alive belong to queries the caller kept; closing anyway frees them at their end.
    if (sqlite3_close(m_db) != SQLITE_OK)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
    setOpen(false);
    setOpenError(false);
}

QSqlResult *zqSqlCipherDriver::createResult() const { return new zqSqlCipherResult(this); }

bool zqSqlCipherDriver::execSimple(const char *sql, QSqlError::ErrorType type, const QString &what)
{
    if (!m_db)
        return false;
    const int rc = stepAll(m_db, sql);
    if (rc != SQLITE_OK) {
        setLastError(makeError(m_db, what, type, rc));
        return false;
    }
    return true;
}

bool zqSqlCipherDriver::beginTransaction()
{
    return execSimple("BEGIN", QSqlError::TransactionError, QStringLiteral("Unable to begin transaction"));
}

bool zqSqlCipherDriver::commitTransaction()
{
    return execSimple("COMMIT", QSqlError::TransactionError, QStringLiteral("Unable to commit transaction"));
}

bool zqSqlCipherDriver::rollbackTransaction()
{
    return execSimple("ROLLBACK", QSqlError::TransactionError, QStringLiteral("Unable to rollback transaction"));
}

QStringList zqSqlCipherDriver::tables(QSql::TableType type) const
{
    QStringList result;
    if (!m_db)
        return result;
    QString sql;
    if (type & QSql::Tables)
        sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                             "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    if (type & QSql::Views)
        sql += (sql.isEmpty() ? QString() : QStringLiteral(" UNION ALL "))
            + QStringLiteral("SELECT name FROM sqlite_master WHERE type='view'");
    if (!sql.isEmpty()) {
        QSqlQuery query(createResult());
        query.setForwardOnly(true);
        if (query.exec(sql)) {
            while (query.next())
                result << query.value(0).toString();
        }
    }
    if (type & QSql::SystemTables)
        result << QStringLiteral("sqlite_master");
    return result;
}

QSqlRecord zqSqlCipherDriver::record(const QString &tableName) const
{
    QSqlRecord record;
    if (!m_db)
        return record;
    QSqlQuery query(createResult());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quote(tableName))))
        return record;
    while (query.next())
        record.append(QSqlField(query.value(1).toString(), typeOfDeclared(query.value(2).toString()), tableName));
    return record;
}

QSqlIndex zqSqlCipherDriver::primaryIndex(const QString &tableName) const
{
    QSqlIndex index(tableName);
    if (!m_db)
        return index;
    QSqlQuery query(createResult());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quote(tableName))))
        return index;
    while (query.next()) {
        if (query.value(5).toInt() > 0)
            index.append(QSqlField(query.value(1).toString(), typeOfDeclared(query.value(2).toString()), tableName));
    }
    return index;
}

QString zqSqlCipherDriver::escapeIdentifier(const QString &identifier, IdentifierType type) const
{
    Q_UNUSED(type)
    if (identifier.size() > 1 && identifier.startsWith(QLatin1Char('"')) && identifier.endsWith(QLatin1Char('"')))
        return identifier;
    return quote(identifier);
}

zqSqlitePrepared::zqSqlitePrepared(const QSqlDriver *driver, const QString &sql)
{
    const auto *own = qobject_cast<const zqSqlCipherDriver *>(driver);
    m_db = own ? own->connection() : nullptr;
    if (!m_db) {
        m_error = QStringLiteral("Driver not open");
        return;
    }
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(m_db, text.constData(), text.size() + 1, &m_stmt, &tail) != SQLITE_OK
        || !onlyTrailingSpace(tail)) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

zqSqlitePrepared::~zqSqlitePrepared()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

bool zqSqlitePrepared::exec(const QVariantList &values)
{
    if (!m_stmt)
        return false;
    if (values.size() != sqlite3_bind_parameter_count(m_stmt)) {
        m_error = QStringLiteral("Parameter count mismatch");
        return false;
    }
    int rc = SQLITE_OK;
    for (int i = 0; rc == SQLITE_OK && i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        if (value.userType() == QMetaType::QString && !value.isNull()) {
            // The text stays alive in the caller's list until the step is done.
            const QString *text = static_cast<const QString *>(value.constData());
            rc = sqlite3_bind_text16(m_stmt, i + 1, text->utf16(), text->size() * 2, SQLITE_STATIC);
        } else {
            rc = bindSqlValue(m_stmt, i + 1, value);
        }
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_step(m_stmt);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok)
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    return ok;
}

void zqRegisterSqlDrivers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        QSqlDatabase::registerSqlDriver(QStringLiteral("SQLITECIPHER"), new QSqlDriverCreator<zqSqlCipherDriver>);
        QSqlDatabase::registerSqlDriver(QStringLiteral("QSQLITE"), new QSqlDriverCreator<zqSqlCipherDriver>);
    });
}

bool zqIsPlainSqliteFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(sizeof kPlainHeader);
    return head == QByteArray(kPlainHeader, sizeof kPlainHeader);
}

QString zqSqliteVersion() { return QString::fromLatin1(sqlite3_libversion()); }
