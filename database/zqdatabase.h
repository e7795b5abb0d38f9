#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class zqSqlitePrepared;
#include <memory>

// Whether the table operations of devices, groups and channels touch the database; cleared after a
// cloud-account login at program start.
extern bool g_useLocalDb;

// One open SQLite connection as its worker uses it; used only on that worker's thread.
class zqdatabase
{
public:
    zqdatabase();
    ~zqdatabase();
    zqdatabase(const zqdatabase &) = delete;
    zqdatabase &operator=(const zqdatabase &) = delete;

    // The SQLCipher keys of "base": the one the file is to have first, then those an earlier file may carry.
    void setKeys(const QStringList &keys);
    // "base" is opened encrypted; a file that reads only with a later key is first moved under the first one.
    // Every other name opens without a key.
    bool open(const QString &connectionName, const QString &filePath, bool createKey);
    void close();
    bool isOpen() const;
    // Whether the open file is under the first key; false when it could not be moved there from an earlier one.
    bool hasFirstKey() const { return m_keyIndex == 0; }
    QString openError() const { return m_openError; }
    QString filePath() const { return m_filePath; }

    // Runs one statement; false after logging when it fails or throws. The rows are then read from getQuery.
    bool exec(const QString &sql);
    // Runs one statement with its values bound by position; its prepared form is kept for the next call.
    bool exec(const QString &sql, const QVariantList &values);
    // A statement of the batch: no result rows, its prepared form kept below QSqlQuery.
    bool execBatch(const QString &sql, const QVariantList &values);
    QSqlDatabase getDatabase() const;
    // The query that ran the last exec.
    QSqlQuery &getQuery();
    QString lastError() const { return m_lastError; }
    qint64 lastInsertId() const;

    // Schema probes that log nothing when the answer is no.
    bool tableExists(const QString &table);
    bool columnExists(const QString &table, const QString &column);
    // Runs one schema upgrade statement; a failure is logged as an upgrade failure.
    bool upgrade(const QString &sql);

    // Gives back the locks of statements left half-read; the worker calls it after every job.
    void releaseStatements();

    // Transaction depth kept by zqdbtransaction: the outermost begins, inner ones are savepoints.
    int transactionDepth() const { return m_depth; }
    void setTransactionDepth(int depth) { m_depth = depth; }

private:
    bool run(QSqlQuery &query, const QString &sql, bool prepared);
    void clearPrepared();

    QStringList m_keys;
    int m_keyIndex = -1;
    QString m_connectionName;
    QString m_filePath;
    QString m_openError;
    QString m_lastError;
    std::unique_ptr<QSqlQuery> m_query;
    std::unique_ptr<QHash<QString, QSqlQuery *>> m_prepared;
    QHash<QString, std::shared_ptr<zqSqlitePrepared>> m_batch;
    QString m_lastBatchSql; // a batch is mostly one statement over and over
    std::shared_ptr<zqSqlitePrepared> m_lastBatch;
    QSqlQuery *m_last = nullptr;
    QSqlQuery m_none;
    int m_depth = 0;
};

// A job run on a connection's worker thread. It is handed the open connection, or null when the
// connection could not be opened. An empty job sent blocking asks the worker to write its batch.
typedef std::function<void(zqdatabase *)> sqlCallback;
