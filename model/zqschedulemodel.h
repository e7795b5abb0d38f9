#pragma once

#include "zqalarmscheduletable.h"

#include <QAbstractTableModel>
#include <QPointer>

class QAbstractProxyModel;
class QDateTime;

using ScheduleItem = zqAlarmScheduleInfo;

// The named weekly schedules of the alarm linkage: a check column, the name, a blank column and a column
// for the edit and delete buttons. Every change is written to the schedule table first; the rows change
// only when it has been stored, and a failure leaves them as they were and is reported.
class zqschedulemodel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Loads the schedules at once, in the background.
    explicit zqschedulemodel(QObject *parent = nullptr);
    ~zqschedulemodel() override;

    enum Operation { LoadOperation = 0, AddOperation = 1, ModifyOperation = 2, RemoveOperation = 3 };

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Each returns false when refused (a plan must be exactly 336 bytes, a row must exist, the two built-in
    // schedules are never removed) or when nothing could be stored, which storageFailed reports as well.
    bool addSchedule(const QString &name, const QByteArray &plan);
    bool modifySchedule(int row, const QString &name, const QByteArray &plan);
    bool removeSchedule(int row);
    bool removeCheckedSchedules();
    void reload();
    void refresh();
    void setProxy(QAbstractProxyModel *proxy) { m_proxy = proxy; }
    void updateHeaderCheckState();

    // The list the alarm service reads.
    const QList<ScheduleItem *> &schedules() const { return m_schedules; }
    ScheduleItem *scheduleAt(int row) const { return m_schedules.value(row); }
    bool hasPendingRequests() const { return m_loading != nullptr; }

    // The byte of a week plan that stands for the half hour of a moment.
    static int planIndex(const QDateTime &moment);
    static bool isBuiltIn(qint64 id) { return id == kNeverId || id == kAlwaysId; }

    static constexpr qint64 kNeverId = 1;
    static constexpr qint64 kAlwaysId = 2;
    static constexpr int kNameText = 2453;
    static constexpr int kOperationText = 760;

public slots:
    void onCheckStateChange(Qt::CheckState state);

signals:
    void checkStateToHeaderView(Qt::CheckState state);
    void addOrDelScheduleNotify(const QList<QString> &names);
    void changeScheduleNotify(const QString &oldName, const QString &newName, const QByteArray &plan);
    // Schedules that are gone; the alarm service points every linkage that used them at schedule 1.
    void schedulesRemoved(const QList<qint64> &ids);
    void storageFailed(int operation, const QString &name);
    void schedulesLoaded(bool ok);

protected:
    void customEvent(QEvent *event) override;

private:
    int rowOf(qint64 id) const;
    void takeRows(const QList<qint64> &ids);
    void waitForLoad();
    void finishLoad();

    QList<ScheduleItem *> m_schedules;
    QStringList m_header;
    QPointer<QAbstractProxyModel> m_proxy;
    // Filled on the database worker until the load result arrives.
    QList<ScheduleItem *> *m_loading = nullptr;
};
