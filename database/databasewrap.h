#pragma once

#include "zqdatabase.h"

#include <QObject>

class QThread;
class DataBaseWork;

// Owns one named connection and the worker thread every statement on it runs on.
class DataBaseWrap : public QObject
{
    Q_OBJECT
public:
    static DataBaseWrap *getDataBase(const QString &name);
    static void closeDataBase(const QString &name);

    ~DataBaseWrap() override;

    void setCreateKey(bool on);
    void open(const QString &filePath);
    bool isRunning() const;
    // Runs the job on the worker and waits for it.
    void sendSql(const sqlCallback &job);
    // Queues the job; jobs from one thread run in the order posted.
    void postSql(const sqlCallback &job);

signals:
    void postSqlsig(const sqlCallback &job);
    void sendSqlsig(const sqlCallback &job);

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
    void setCreateKey(bool on) { m_createKey = on; }

public slots:
    void createTime();
    void runJob(const sqlCallback &job);

private:
    QString m_name;
    QString m_path;
    bool m_createKey = false;
    zqdatabase *m_db = nullptr;
};

Q_DECLARE_METATYPE(sqlCallback)
