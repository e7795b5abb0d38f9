#include "databasewrap.h"

#include "zqbatchclock.h"
#include "zqclientconfig.h"
#include "zqdbtransaction.h"
#include "zqsqlcipherdriver.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMap>
#include <QMutexLocker>
#include <QSemaphore>
#include <QThread>

#include <exception>

namespace {

const char *const kBaseConnection = "base";

QMap<QString, DataBaseWrap *> &registry()
{
    static QMap<QString, DataBaseWrap *> map;
    return map;
}

QMutex &registryMutex()
{
    static QMutex mutex;
    return mutex;
}

void registerTypes()
{
    qRegisterMetaType<sqlCallback>("sqlCallback");
    qRegisterMetaType<zqBatchStatement>("zqBatchStatement");
    qRegisterMetaType<QList<zqBatchStatement>>("QList<zqBatchStatement>");
    qRegisterMetaType<std::shared_ptr<QSemaphore>>("std::shared_ptr<QSemaphore>");
}

} // namespace

DataBaseWrap *DataBaseWrap::getDataBase(const QString &name)
{
    QMutexLocker lock(&registryMutex());
    DataBaseWrap *&wrap = registry()[name];
    if (!wrap)
        wrap = new DataBaseWrap(name);
    return wrap;
}

bool DataBaseWrap::closeDataBase(const QString &name, int timeoutMs)
{
    DataBaseWrap *wrap = nullptr;
    {
        QMutexLocker lock(&registryMutex());
        wrap = registry().value(name);
    }
    if (!wrap)
        return true;
    QElapsedTimer clock;
    clock.start();
    if (wrap->isRunning()) {
        auto done = std::make_shared<QSemaphore>();
        emit wrap->closeSig(done);
        if (!done->tryAcquire(1, timeoutMs)) {
            qWarning() << "DataBaseWrap::closeDataBase: connection" << name << "did not finish its jobs within"
                       << timeoutMs << "ms";
            return false;
        }
        wrap->m_thread->quit();
        const qint64 left = qMax<qint64>(1, timeoutMs - clock.elapsed());
        if (!wrap->m_thread->wait(static_cast<unsigned long>(left))) {
            qWarning() << "DataBaseWrap::closeDataBase: the thread of connection" << name << "did not end in time";
            return false;
        }
    }
    {
        QMutexLocker lock(&registryMutex());
        registry().remove(name);
    }
    delete wrap;
    return true;
}

bool DataBaseWrap::isConnectionRunning(const QString &name)
{
    QMutexLocker lock(&registryMutex());
    const DataBaseWrap *wrap = registry().value(name);
    return wrap && wrap->isRunning();
}

DataBaseWrap::DataBaseWrap(const QString &name)
    : m_name(name)
{
    registerTypes();
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("db:") + name);
    m_work = new DataBaseWork(name);
    m_work->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_work, &QObject::deleteLater);
    connect(m_thread, &QThread::started, m_work, &DataBaseWork::createTime);
    connect(this, &DataBaseWrap::msgSqlsig, m_work, &DataBaseWork::msgSqlslot);
    connect(this, &DataBaseWrap::postSqlsig, m_work, &DataBaseWork::postSqlslot, Qt::QueuedConnection);
    connect(this, &DataBaseWrap::sendSqlsig, m_work, &DataBaseWork::sendSqlslot, Qt::BlockingQueuedConnection);
    connect(this, &DataBaseWrap::msgSqlListsig, m_work, &DataBaseWork::msgSqlListslot);
    connect(this, &DataBaseWrap::closeSig, m_work, &DataBaseWork::closeRequest, Qt::QueuedConnection);
}

DataBaseWrap::~DataBaseWrap()
{
    if (m_thread->isRunning()) {
        m_thread->quit();
        m_thread->wait();
    } else if (!m_thread->isFinished()) {
        delete m_work; // never started: the worker is still idle on no thread
    }
    delete m_thread;
    qDebug() << "db thread end 22" << m_name;
}

void DataBaseWrap::setCreateKey(bool on) { m_work->setCreateKey(on); }

void DataBaseWrap::setBatchClock(zqBatchClock *clock)
{
    if (m_thread->isRunning()) {
        delete clock;
        return;
    }
    clock->setParent(nullptr);
    clock->moveToThread(m_thread);
    m_work->setBatchClock(clock);
}

void DataBaseWrap::open(const QString &filePath)
{
    if (m_thread->isRunning() || m_thread->isFinished())
        return;
    // Registered here, on the opening thread, before any worker looks the drivers up.
    zqRegisterSqlDrivers();
    // Read here: the settings are the opening thread's.
    if (m_name == QLatin1String(kBaseConnection))
        m_work->setKeys(databaseKeyCandidates());
    m_work->setPath(filePath);
    m_thread->start(QThread::InheritPriority);
}

QString DataBaseWrap::getDbPath() const { return m_work ? m_work->path() : QString(); }

bool DataBaseWrap::isRunning() const { return m_thread->isRunning(); }

bool DataBaseWrap::isOpen(QString *openError)
{
    bool open = false;
    QString error = QStringLiteral("the connection is not running");
    DataBaseWork *work = m_work;
    sendSql([&open, &error, work](zqdatabase *db) {
        open = db != nullptr;
        error = open ? QString() : work->openError();
    });
    if (openError)
        *openError = error;
    return open;
}

bool DataBaseWrap::sendSql(const sqlCallback &job)
{
    if (QThread::currentThread() == m_thread) {
        // A job of this connection asking for more: waiting on itself would never end.
        m_work->runJob(job);
        return true;
    }
    if (!m_thread->isRunning()) {
        qWarning() << "DataBaseWrap::sendSql: connection" << m_name << "is not running";
        return false;
    }
    emit sendSqlsig(job);
    return true;
}

void DataBaseWrap::postSql(const sqlCallback &job) { emit postSqlsig(job); }

// Log writers queue a statement per row; handing each to the worker as an event would cost more than writing it.
void DataBaseWrap::msgSql(const zqBatchStatement &statement) { m_work->appendPending(statement); }

void DataBaseWrap::msgSqlList(const QList<zqBatchStatement> &statements) { m_work->appendPending(statements); }

DataBaseWork::DataBaseWork(const QString &name)
    : m_name(name)
{
}

DataBaseWork::~DataBaseWork()
{
    if (m_db) {
        m_db.reset();
        qDebug() << "db thread end 11" << m_name;
    }
}

QString DataBaseWork::openError() const
{
    if (!m_db)
        return QStringLiteral("not opened");
    return m_db->openError().isEmpty() && !m_db->isOpen() ? QStringLiteral("not opened") : m_db->openError();
}

void DataBaseWork::setBatchClock(zqBatchClock *clock)
{
    delete m_clock;
    m_clock = clock;
    m_clock->setParent(this);
    connect(m_clock, &zqBatchClock::timeout, this, &DataBaseWork::timeout, Qt::UniqueConnection);
}

void DataBaseWork::createTime()
{
    m_db.reset(new zqdatabase);
    m_db->setKeys(m_keys);
    m_db->open(m_name, m_path, m_createKey);
}

void DataBaseWork::runJob(const sqlCallback &job)
{
    if (!job)
        return;
    zqdatabase *db = m_db && m_db->isOpen() ? m_db.get() : nullptr;
    try {
        job(db);
    } catch (const std::exception &e) {
        qWarning() << "DataBaseWork: a job of" << m_name << "failed:" << e.what();
    } catch (...) {
        qWarning() << "DataBaseWork: a job of" << m_name << "failed";
    }
    if (db) {
        db->releaseStatements();
        if (db->transactionDepth() != 0) {
            qWarning() << "DataBaseWork: a job of" << m_name << "left a transaction open; rolled back";
            db->exec(QStringLiteral("ROLLBACK"));
            db->setTransactionDepth(0);
        }
    }
}

void DataBaseWork::postSqlslot(const sqlCallback &job) { runJob(job); }

void DataBaseWork::sendSqlslot(const sqlCallback &job)
{
    if (job) {
        runJob(job);
        return;
    }
    if (m_clock)
        m_clock->stop();
    timeout();
    qDebug() << "db thread end 00" << m_name;
}

void DataBaseWork::closeRequest(const std::shared_ptr<QSemaphore> &done)
{
    sendSqlslot(sqlCallback());
    done->release();
}

void DataBaseWork::startClock()
{
    if (!m_clock)
        setBatchClock(new zqTimerBatchClock);
    if (!m_clock->isActive())
        m_clock->start(DataBaseWrap::kBatchIntervalMs);
}

void DataBaseWork::appendPending(const QList<zqBatchStatement> &statements)
{
    {
        QMutexLocker lock(&m_mutex);
        m_pending.append(statements);
    }
    if (!m_clockRequested.exchange(true))
        QMetaObject::invokeMethod(this, &DataBaseWork::startClock, Qt::QueuedConnection);
}

void DataBaseWork::appendPending(const zqBatchStatement &statement)
{
    {
        QMutexLocker lock(&m_mutex);
        m_pending.append(statement);
    }
    if (!m_clockRequested.exchange(true))
        QMetaObject::invokeMethod(this, &DataBaseWork::startClock, Qt::QueuedConnection);
}

void DataBaseWork::msgSqlslot(const zqBatchStatement &statement)
{
    {
        QMutexLocker lock(&m_mutex);
        m_pending.append(statement);
    }
    startClock();
}

void DataBaseWork::msgSqlListslot(const QList<zqBatchStatement> &statements)
{
    {
        QMutexLocker lock(&m_mutex);
        m_pending.append(statements);
    }
    startClock();
}

void DataBaseWork::timeout()
{
    QList<zqBatchStatement> batch;
    {
        QMutexLocker lock(&m_mutex);
        if (m_pending.isEmpty())
            return;
        batch.swap(m_pending);
    }
    zqdatabase *db = m_db && m_db->isOpen() ? m_db.get() : nullptr;
    if (!db) {
        qWarning() << "DataBaseWork::timeout:" << batch.size() << "statements of" << m_name
                   << "dropped: the connection is not open";
        return;
    }
    zqdbtransaction transaction(db);
    for (const zqBatchStatement &statement : qAsConst(batch)) {
        if (statement.sql.isEmpty())
            continue;
        if (statement.values.isEmpty())
            db->exec(statement.sql);
        else
            db->execBatch(statement.sql, statement.values);
    }
    transaction.commit();
    db->releaseStatements();
}
