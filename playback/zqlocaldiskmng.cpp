#include "zqlocaldiskmng.h"

#include "zqclientconfig.h"
#include "zqdiskworkthreadwrap.h"
#include "zqlocalrecdiskmodel.h"

#include <QFileInfo>
#include <QMutexLocker>

namespace {
zqlocaldiskmng *g_diskManager = nullptr;
}

zqlocaldiskmng *zqlocaldiskmng::instance()
{
    if (!g_diskManager)
        g_diskManager = new zqlocaldiskmng;
    return g_diskManager;
}

void zqlocaldiskmng::destroyInstance()
{
    delete g_diskManager;
    g_diskManager = nullptr;
}

bool zqlocaldiskmng::exists() { return g_diskManager; }

zqlocaldiskmng::~zqlocaldiskmng() { delete m_scan; }

void zqlocaldiskmng::startWork()
{
    if (!m_scan)
        m_scan = new zqdiskworkthreadwrap(QStringLiteral("disk-scan"));
    m_scan->startWork(kCleanupIntervalMs);
}

bool zqlocaldiskmng::isScanRunning() const { return m_scan && m_scan->isRunning(); }

QString zqlocaldiskmng::getCurrentRecordPath() const
{
    QMutexLocker locker(zqlocalrecdiskmodel::instance()->lock());
    const QString path = zqClientConfig::instance()->getVideoPath();
    return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}
