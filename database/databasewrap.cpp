#include "databasewrap.h"

#include "zqclientconfig.h"

#include <QDebug>
#include <QMap>
#include <QMutex>
#include <QThread>

namespace {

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

const int kCloseWaitMs = 10000;

} // namespace

DataBaseWrap *DataBaseWrap::getDataBase(const QString &name)
{
    QMutexLocker lock(&registryMutex());
    DataBaseWrap *&wrap = registry()[name];
    if (!wrap)
        wrap = new DataBaseWrap(name);
    return wrap;
}

void DataBaseWrap::closeDataBase(const QString &name)
{
    DataBaseWrap *wrap = nullptr;
    {
        QMutexLocker lock(&registryMutex());
        wrap = registry().take(name);
    }
    if (!wrap)
        return;
    if (wrap->isRunning())
        wrap->sendSql(sqlCallback());
    delete wrap;
}

DataBaseWrap::DataBaseWrap(const QString &name)
    : m_name(name)
{
    qRegisterMetaType<sqlCallback>("sqlCallback");
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("db:") + name);
    m_work = new DataBaseWork(name);
    m_work->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_work, &QObject::deleteLater);
    connect(m_thread, &QThread::started, m_work, &DataBaseWork::createTime);
    connect(this, &DataBaseWrap::postSqlsig, m_work, &DataBaseWork::runJob, Qt::QueuedConnection);
    connect(this, &DataBaseWrap::sendSqlsig, m_work, &DataBaseWork::runJob, Qt::BlockingQueuedConnection);
}

DataBaseWrap::~DataBaseWrap()
{
    m_thread->quit();
    if (!m_thread->wait(kCloseWaitMs))
        qWarning() << "DataBaseWrap: connection" << m_name << "did not close in time";
    else
        delete m_thread;
}

void DataBaseWrap::setCreateKey(bool on) { m_work->setCreateKey(on); }

void DataBaseWrap::open(const QString &filePath)
{
    if (m_thread->isRunning())
        return;
    m_work->setPath(filePath);
    m_thread->start();
}

bool DataBaseWrap::isRunning() const { return m_thread->isRunning(); }

void DataBaseWrap::sendSql(const sqlCallback &job)
{
    if (QThread::currentThread() == m_thread) {
        m_work->runJob(job);
        return;
    }
    if (!m_thread->isRunning())
        return;
    emit sendSqlsig(job);
}

void DataBaseWrap::postSql(const sqlCallback &job) { emit postSqlsig(job); }

DataBaseWork::DataBaseWork(const QString &name)
    : m_name(name)
{
}

DataBaseWork::~DataBaseWork() { delete m_db; }

void DataBaseWork::createTime()
{
    m_db = new zqdatabase;
    if (m_name == QLatin1String("base"))
        m_db->setUser(QStringLiteral("admin"), readMainString(zqClientConfig::instance()->databaseKey));
    m_db->open(m_name, m_path, m_createKey);
}

void DataBaseWork::runJob(const sqlCallback &job)
{
    if (job)
        job(m_db);
}
