#include "zqalarmhandling.h"

#include <QJsonDocument>
#include <QMutexLocker>
#include <QThread>

#include <atomic>

namespace {
std::atomic<zqalarmhandling *> g_instance{nullptr};
}

zqalarmhandling::zqalarmhandling(QObject *parent)
    : QObject(parent)
    , m_thread(new QThread)
    , m_worker(new QObject)
{
    m_thread->setObjectName(QStringLiteral("alarmhandling"));
    m_worker->moveToThread(m_thread);
    m_thread->start();
    zqalarmhandling *expected = nullptr;
    g_instance.compare_exchange_strong(expected, this);
}

zqalarmhandling::~zqalarmhandling()
{
    zqalarmhandling *self = this;
    g_instance.compare_exchange_strong(self, nullptr);
    m_thread->quit();
    m_thread->wait();
    // Queued drains die with the worker, so nothing is emitted after this point.
    delete m_worker;
    delete m_thread;
}

zqalarmhandling *zqalarmhandling::getInstance() { return g_instance; }

void zqalarmhandling::pushAlarmData(quintptr alarmKey, int type, const QByteArray &bytes)
{
    bool wake = false;
    {
        QMutexLocker lock(&m_mutex);
        if (bytes.size() > kMaxPayload || m_pending.size() >= kMaxPending) {
            ++m_dropped;
            return;
        }
        wake = m_pending.isEmpty();
        // A deep copy: the caller's buffer belongs to the SDK thread.
        m_pending.append({alarmKey, type, QByteArray(bytes.constData(), bytes.size())});
    }
    if (wake)
        QMetaObject::invokeMethod(m_worker, [this] { drain(); }, Qt::QueuedConnection);
}

void zqalarmhandling::postDeviceJob(quintptr alarmKey, int channels, int channelsEx, int alarmChannels,
                                    int magicChannels, int deviceType)
{
    if (!m_thread->isRunning())
        return;
    // The per-device alarm states are not kept yet; the job only lands on the worker thread.
    QMetaObject::invokeMethod(m_worker, [=] {
        Q_UNUSED(alarmKey) Q_UNUSED(channels) Q_UNUSED(channelsEx) Q_UNUSED(alarmChannels)
        Q_UNUSED(magicChannels) Q_UNUSED(deviceType)
    }, Qt::QueuedConnection);
}

int zqalarmhandling::droppedCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_dropped;
}

void zqalarmhandling::drain()
{
    QList<Pending> batch;
    {
        QMutexLocker lock(&m_mutex);
        batch.swap(m_pending);
    }
    int dropped = 0;
    for (const Pending &p : batch)
        if (!parse(p))
            ++dropped;
    if (dropped) {
        QMutexLocker lock(&m_mutex);
        m_dropped += dropped;
    }
}

bool zqalarmhandling::parse(const Pending &p)
{
    if (p.type != kDeviceJsonMessage && p.type != kChannelAlarmJson)
        return false;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(p.bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    emit processFinished(quint64(p.key), p.type, doc.object());
    return true;
}
