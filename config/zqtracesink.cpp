#include "zqtracesink.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>
#include <QtGlobal>

#include <atomic>

namespace {

// Bounds one record so a runaway answer cannot flood the file.
constexpr int kRecordLimit = 1024000;

QMutex g_lock;
std::FILE *g_file = nullptr;
std::atomic<bool> g_enabled{true};

} // namespace

void zqTraceSink::set(std::FILE *file)
{
    QMutexLocker lock(&g_lock);
    if (g_file && g_file != file)
        std::fclose(g_file);
    g_file = file;
}

bool zqTraceSink::isSet()
{
    QMutexLocker lock(&g_lock);
    return g_file != nullptr;
}

void zqTraceSink::setEnabled(bool on) { g_enabled = on; }

bool zqTraceSink::enabled() { return g_enabled; }

void zqTraceSink::append(const QByteArray &record)
{
    if (!g_enabled)
        return;
    QMutexLocker lock(&g_lock);
    if (!g_file)
        return;
    std::fwrite(record.constData(), 1, size_t(record.size()), g_file);
    if (!record.endsWith('\n'))
        std::fputc('\n', g_file);
    // Flushed per record so a crash keeps what led up to it.
    std::fflush(g_file);
}

void zqTraceRecord(const QByteArray &message)
{
    const QDateTime now = QDateTime::currentDateTime();
    QByteArray record = QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d ", now.date().year(), now.date().month(),
                                          now.date().day(), now.time().hour(), now.time().minute(),
                                          now.time().second())
                            .toUtf8() +
                        message;
    record.truncate(kRecordLimit);
    qInfo("%s", record.constData());
    zqTraceSink::append(record);
}
