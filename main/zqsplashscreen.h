#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <functional>

// The start splash shown while the main window starts.
class zqsplashscreen : public QWidget
{
    Q_OBJECT
public:
    explicit zqsplashscreen(QWidget *parent = nullptr);
    void finish(QWidget *mainWindow);

    // Each tells whether a worker that must end before the program still runs.
    using busyProbe = std::function<bool()>;
    static constexpr int kClosePollMs = 200;
    static constexpr int kMinimumClosingMs = 3000;
    // Shows the splash while closing; closeFinished comes once no probe is busy and the minimum has passed.
    void startClosing(const QList<busyProbe> &probes, int minimumMs = kMinimumClosingMs);

signals:
    void closeFinished();

private:
    void pollClosing();

    QList<busyProbe> m_probes;
    QTimer m_closeTimer;
    QElapsedTimer m_closing;
    int m_minimumClosingMs = kMinimumClosingMs;
};
