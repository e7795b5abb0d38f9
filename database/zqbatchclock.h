#pragma once

#include <QMutex>
#include <QObject>

class QTimer;

// Says when a connection writes its batch. The worker owns it and drives it on its thread; the default
// is a repeating timer, tests put in a clock they advance by hand.
class zqBatchClock : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void timeout();
};

// Lives on the worker thread.
class zqTimerBatchClock : public zqBatchClock
{
    Q_OBJECT
public:
    explicit zqTimerBatchClock(QObject *parent = nullptr);
    void start(int intervalMs) override;
    void stop() override;
    bool isActive() const override;

private:
    QTimer *m_timer;
};

// A clock whose time passes only through advance, which any thread may call.
class zqManualBatchClock : public zqBatchClock
{
    Q_OBJECT
public:
    using zqBatchClock::zqBatchClock;
    void start(int intervalMs) override;
    void stop() override;
    bool isActive() const override;
    // Emits timeout once for every whole interval that the time crosses while the clock runs.
    void advance(int ms);

private:
    mutable QMutex m_mutex;
    bool m_active = false;
    int m_interval = 0;
    qint64 m_elapsed = 0;
};
