#pragma once

#include "zqdatabase.h"

#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QVariantList>

#include <atomic>
#include <memory>

class QSemaphore;
class QThread;
class DataBaseWork;
class zqBatchClock;

// One statement of a batch: its text and the values of its positional placeholders.
struct zqBatchStatement
{
    QString sql;
    QVariantList values;
};

// Owns one named connection and the worker thread every statement on it runs on.
class DataBaseWrap : public QObject
{
    Q_OBJECT
public:
    // Interval at which batched statements are written, in one transaction per tick.
    static constexpr int kBatchIntervalMs = 5000;
    // How long closing waits for a worker to finish its queue and its batch.
    static constexpr int kCloseTimeoutMs = 30000;

    static DataBaseWrap *getDataBase(const QString &name);
    // Writes the batch, stops the worker and forgets the name. False when the worker did not finish in
    // time: it is then left registered and running, never torn down under a job.
    static bool closeDataBase(const QString &name, int timeoutMs = kCloseTimeoutMs);
    // Whether the worker of a registered connection runs; false for a name that is not (or no longer) registered.
    static bool isConnectionRunning(const QString &name);

    ~DataBaseWrap() override;

    void setCreateKey(bool on);
    // Before open; the worker takes the clock over. Without one it makes a repeating timer.
    void setBatchClock(zqBatchClock *clock);
    void open(const QString &filePath);
    QString getDbPath() const;
    bool isRunning() const;
    // Whether the file opened; waits for the worker. The reason of a failure goes to openError.
    bool isOpen(QString *openError = nullptr);

    // Runs the job on the worker and waits for it; false when it could not run (worker not started).
    bool sendSql(const sqlCallback &job);
    // Queues the job; jobs from one thread run in the order posted.
    void postSql(const sqlCallback &job);
    // The statements join the batch written at the next tick.
    void msgSql(const zqBatchStatement &statement);
    void msgSqlList(const QList<zqBatchStatement> &statements);

signals:
    void postSqlsig(const sqlCallback &job);
    void sendSqlsig(const sqlCallback &job);
    void msgSqlsig(const zqBatchStatement &statement);
    void msgSqlListsig(const QList<zqBatchStatement> &statements);
    void closeSig(const std::shared_ptr<QSemaphore> &done);

private:
    explicit DataBaseWrap(const QString &name);

    QString m_name;
    QThread *m_thread = nullptr;
    DataBaseWork *m_work = nullptr;
};

// Lives on its connection's worker thread.
class DataBaseWork : public QObject
{
    Q_OBJECT
public:
    explicit DataBaseWork(const QString &name);
    ~DataBaseWork() override;

    void setPath(const QString &path) { m_path = path; }
    QString path() const { return m_path; }
    // Only on the worker's thread.
    QString openError() const;
    void setCreateKey(bool on) { m_createKey = on; }
    void setKeys(const QStringList &keys) { m_keys = keys; }
    void setBatchClock(zqBatchClock *clock);
    // Runs a job directly; only on the worker's own thread.
    void runJob(const sqlCallback &job);
    // Any thread: the statements join the pending list at once, and the clock is started on the worker.
    void appendPending(const QList<zqBatchStatement> &statements);
    void appendPending(const zqBatchStatement &statement);

public slots:
    void createTime();
    void timeout();
    void postSqlslot(const sqlCallback &job);
    void sendSqlslot(const sqlCallback &job);
    void msgSqlslot(const zqBatchStatement &statement);
    void msgSqlListslot(const QList<zqBatchStatement> &statements);
    void closeRequest(const std::shared_ptr<QSemaphore> &done);
    void startClock();

private:
    QList<zqBatchStatement> m_pending;
    QString m_name;
    QString m_path;
    QStringList m_keys;
    bool m_createKey = false;
    zqBatchClock *m_clock = nullptr;
    std::unique_ptr<zqdatabase> m_db;
    QMutex m_mutex;
    std::atomic<bool> m_clockRequested{false};
};

Q_DECLARE_METATYPE(sqlCallback)
Q_DECLARE_METATYPE(zqBatchStatement)
Q_DECLARE_METATYPE(QList<zqBatchStatement>)
Q_DECLARE_METATYPE(std::shared_ptr<QSemaphore>)
