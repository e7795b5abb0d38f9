#pragma once

#include "zqclientbaseframe.h"

#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QTimer>

#include <functional>

class zqclientbaselabel;

// The closing splash: shown by the close sequence, it polls the worker threads until every one has ended and
// the minimum time has passed, then asks the main window to end the application. A worker that never ends
// holds the close no longer than the limit.
class zqcloseflash : public zqclientbaseframe
{
    Q_OBJECT
public:
    static constexpr int kPollMs = 200;
    static constexpr int kMinimumMs = 3000;
    static constexpr int kLimitMs = 30000;
    static constexpr int kClosingText = 954;
    static constexpr int kDotIntervalMs = 1000;

    // Whether a worker still runs, under the name the log gives it.
    using busyProbe = QPair<QString, std::function<bool()>>;

    explicit zqcloseflash(QWidget *mainWindow);
    // The workers every close waits for: the three database connections, the disk-scan, record-disk and
    // capture-disk threads and the device thread.
    static QList<busyProbe> workerProbes();
    void setProbes(const QList<busyProbe> &probes) { m_probes = probes; }
    // For tests: the minimum time shown and the longest wait.
    void setTimes(int minimumMs, int limitMs);
    void startClosing();
    // The names of the workers that still ran at the last poll.
    QStringList busyWorkers() const { return m_busy; }
    QString text() const;

signals:
    void closeMain();

public slots:
    void checkThreadexit();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<busyProbe> m_probes;
    QStringList m_busy;
    zqclientbaselabel *m_text = nullptr;
    QPixmap m_background;
    QElapsedTimer m_started;
    QTimer m_dotTimer;
    QTimer m_checkTimer;
    int m_dots = 0;
    int m_minimumMs = kMinimumMs;
    int m_limitMs = kLimitMs;
};
