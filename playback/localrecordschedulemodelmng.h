#pragma once

#include <QList>
#include <QObject>

class zqalarmandmanualschedule;
class zqLocalRecordPlan;

// The channels with local alarm or manual recordings on this computer. GUI thread.
class localrecordscheduleModelMng : public QObject
{
    Q_OBJECT
public:
    // Takes the table over and reads its channels; without a table the plans are kept in memory only.
    // Answer of loadAll.
    static constexpr int kLoadedEvent = 1046;

    explicit localrecordscheduleModelMng(zqalarmandmanualschedule *table, QObject *parent = nullptr);
    ~localrecordscheduleModelMng() override;

    zqalarmandmanualschedule *scheduleTable() const { return m_table; }
    const QList<zqLocalRecordPlan *> &plans() const { return m_plans; }

    // The plans are read when the manager is made; this answers event 1046 (query) behind the jobs queued on
    // "Local" before it.
    void loadAll(QObject *receiver);

public slots:
    // Registers the channel once: a new plan, stored as a row, unless one is there for it.
    void addPlan(quint64 channelId, bool checked);

private:
    zqalarmandmanualschedule *m_table = nullptr;
    QList<zqLocalRecordPlan *> m_plans;
};
