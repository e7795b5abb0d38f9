#pragma once

#include <QObject>

#include <memory>

class QTimer;
class zqSystemFigures;

// Measures the machine's load once per tick; lives on the resource-monitor thread.
class SysResWorker : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;

    // The figures come from procRoot and netClassRoot (the kernel's, unless a test names others).
    explicit SysResWorker(const QString &procRoot = QStringLiteral("/proc"),
                          const QString &netClassRoot = QStringLiteral("/sys/class/net"));
    ~SysResWorker() override;

public slots:
    void doWork();
    // Stops the tick; only on the worker's thread.
    void stopWork();

signals:
    void resultValue(int cpu, int net, int mem);

private:
    void tick();

    std::unique_ptr<zqSystemFigures> m_figures;
    QTimer *m_timer = nullptr;
};
