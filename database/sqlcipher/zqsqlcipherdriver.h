#pragma once

#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// Qt SQL driver over libsqlcipher: the one SQLite library of the process.
// Connect options: "QSQLITE_USE_CIPHER=sqlcipher" (accepted, the only cipher), "QSQLITE_CREATE_KEY"
// (a database without a key yet is encrypted with the password on open), "QSQLITE_BUSY_TIMEOUT=<ms>".
// A password, when given, is the SQLCipher key; an open succeeds only when the file can be read with it. A password
// "x'<64 hex digits>'" is a raw key and costs no key derivation; any other is a passphrase, stretched on every open.
class zqSqlCipherDriver : public QSqlDriver
{
    Q_OBJECT
public:
    explicit zqSqlCipherDriver(QObject *parent = nullptr);
    ~zqSqlCipherDriver() override;

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString &db, const QString &user, const QString &password, const QString &host, int port,
              const QString &options) override;
    void close() override;
    QSqlResult *createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QStringList tables(QSql::TableType type) const override;
    QSqlRecord record(const QString &tableName) const override;
    QSqlIndex primaryIndex(const QString &tableName) const override;
    QString escapeIdentifier(const QString &identifier, IdentifierType type) const override;

    sqlite3 *connection() const { return m_db; }

private:
    bool execSimple(const char *sql, QSqlError::ErrorType type, const QString &what);

    sqlite3 *m_db = nullptr;
};

// A statement prepared once and run many times with positional values and no result rows, below QSqlQuery:
// the batch writes of a connection take this road. Used on the connection's thread only.
class zqSqlitePrepared
{
public:
    // The driver of an open connection of this driver; isValid tells whether the statement compiled.
    zqSqlitePrepared(const QSqlDriver *driver, const QString &sql);
    ~zqSqlitePrepared();
    zqSqlitePrepared(const zqSqlitePrepared &) = delete;
    zqSqlitePrepared &operator=(const zqSqlitePrepared &) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    bool exec(const QVariantList &values);
    QString lastError() const { return m_error; }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_error;
};

// Registers the driver under "SQLITECIPHER" and "QSQLITE", so that Qt's own SQLite plugin (which links
// a second SQLite library) is never loaded. Safe to call from any thread, any number of times; the first
// call must happen before any connection of either name is added.
void zqRegisterSqlDrivers();

enum class zqRekeyResult {
    Done,
    Unreadable, // not a database under the old key; left as it was
    Failed,     // read, but not rewritten; left whole under the old key
};
// Writes the database at path anew under newKey, read with oldKey (empty: a plain file), and puts the copy in the
// file's place in one rename, so that an interruption leaves the file whole under one key or the other. Keys take
// SQLCipher's forms: a passphrase, or "x'<64 hex digits>'" for a raw key.
zqRekeyResult zqRekeyDatabaseFile(const QString &path, const QByteArray &oldKey, const QByteArray &newKey,
                                  QString *error = nullptr);

// Whether the file starts with the header of an unencrypted SQLite database.
bool zqIsPlainSqliteFile(const QString &path);

// The SQLite version of the loaded library, for diagnostics.
QString zqSqliteVersion();
