#pragma once

#include <QObject>
#include <QString>

class zqdiskworkthreadwrap;

// The disk manager of the process: the disk the recordings go to and the disk-scan worker that cleans up.
class zqlocaldiskmng : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCleanupIntervalMs = 3000;

    static zqlocaldiskmng *instance();
    static void destroyInstance();
    static bool exists();

    // Starts the disk-scan worker; a worker that runs already is left alone.
    void startWork();
    // The worker, or null before startWork.
    zqdiskworkthreadwrap *scanWorker() const { return m_scan; }
    bool isScanRunning() const;
    // The record folder of the current login mode when it exists; empty when none. Under the record-disk lock.
    QString getCurrentRecordPath() const;

signals:
    void diskFullReq(const QString &path, int kind);

private:
    zqlocaldiskmng() = default;
    ~zqlocaldiskmng() override;
    zqdiskworkthreadwrap *m_scan = nullptr;
};
