#include "zqschedulemodel.h"

#include "databasewrap.h"
#include "qdatabaseevent.h"
#include "zqkitcommon.h"
#include "zqlanguagetable.h"

#include <QAbstractProxyModel>
#include <QCoreApplication>
#include <QDateTime>

zqschedulemodel::zqschedulemodel(QObject *parent)
    : QAbstractTableModel(parent)
{
    m_header = QStringList{QStringLiteral(" "), getLangText(kNameText), QStringLiteral(" "), getLangText(kOperationText)};
    reload();
}

zqschedulemodel::~zqschedulemodel()
{
    waitForLoad();
    qDeleteAll(m_schedules);
}

// The load job writes into m_loading on the worker; it must have run before the list goes, and its
// answer must not be taken for that of a later load.
void zqschedulemodel::waitForLoad()
{
    if (!m_loading)
        return;
    if (!DataBaseWrap::getDataBase(QStringLiteral("Alarm"))->sendSql([](zqdatabase *) {})) {
        // No worker runs yet: the job may still run once one starts, so the list stays with it.
        m_loading = nullptr;
        return;
    }
    QCoreApplication::removePostedEvents(this, zqalarmscheduletable::kResultEvent);
    qDeleteAll(*m_loading);
    delete m_loading;
    m_loading = nullptr;
}

// A change made while the load runs would be undone by the load's older rows, so the load ends first.
void zqschedulemodel::finishLoad()
{
    if (m_loading && DataBaseWrap::getDataBase(QStringLiteral("Alarm"))->sendSql([](zqdatabase *) {}))
        QCoreApplication::sendPostedEvents(this, zqalarmscheduletable::kResultEvent);
}

void zqschedulemodel::reload()
{
    waitForLoad();
    m_loading = new QList<ScheduleItem *>;
    zqalarmscheduletable().checkTable(m_loading, this);
}

void zqschedulemodel::customEvent(QEvent *event)
{
    if (event->type() != QEvent::Type(zqalarmscheduletable::kResultEvent) || !m_loading)
        return;
    const auto *result = static_cast<QDataBaseEvent *>(event);
    if (result->operation() != zqDbEvent::kQuery)
        return;
    QList<ScheduleItem *> *loaded = m_loading;
    m_loading = nullptr;
    if (!result->success()) {
        kitLog("zqschedulemodel::reload the schedules could not be read\n");
        qDeleteAll(*loaded);
        delete loaded;
        emit storageFailed(LoadOperation, QString());
        emit schedulesLoaded(false);
        return;
    }
    beginResetModel();
    qDeleteAll(m_schedules);
    m_schedules = *loaded;
    delete loaded;
    if (m_schedules.size() > 1)
        m_schedules.at(1)->name = QStringLiteral("7*24");
    endResetModel();
    updateHeaderCheckState();
    emit schedulesLoaded(true);
}

int zqschedulemodel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_schedules.size(); }
int zqschedulemodel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_header.size(); }

QVariant zqschedulemodel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_header.value(section);
    return QVariant();
}

QModelIndex zqschedulemodel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= m_schedules.size() || column < 0 || column >= m_header.size())
        return QModelIndex();
    return createIndex(row, column, m_schedules.at(row));
}

QVariant zqschedulemodel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_schedules.size())
        return QVariant();
    const ScheduleItem *item = m_schedules.at(index.row());
    if (role == Qt::DisplayRole && index.column() == 1)
        return item->name;
    if (role == Qt::CheckStateRole && index.column() == 0)
        return item->checked ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QVariant();
}

Qt::ItemFlags zqschedulemodel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() == 0 && index.row() >= 2)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool zqschedulemodel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= m_schedules.size())
        return false;
    m_schedules.at(index.row())->checked = value.toInt() == Qt::Checked;
    emit dataChanged(index, index);
    updateHeaderCheckState();
    return true;
}

int zqschedulemodel::rowOf(qint64 id) const
{
    for (int row = 0; row < m_schedules.size(); ++row) {
        if (m_schedules.at(row)->id == id)
            return row;
    }
    return -1;
}

bool zqschedulemodel::addSchedule(const QString &name, const QByteArray &plan)
{
    if (plan.size() != ScheduleItem::kPlanBytes) {
        kitLog("zqschedulemodel::addSchedule refused a plan of %d bytes\n", int(plan.size()));
        return false;
    }
    finishLoad();
    auto *added = new ScheduleItem;
    added->name = name;
    added->plan = plan;
    if (!zqalarmscheduletable().addSchedule(*added)) {
        delete added;
        emit storageFailed(AddOperation, name);
        return false;
    }
    beginInsertRows(QModelIndex(), m_schedules.size(), m_schedules.size());
    m_schedules << added;
    endInsertRows();
    updateHeaderCheckState();
    emit addOrDelScheduleNotify({});
    return true;
}

bool zqschedulemodel::modifySchedule(int row, const QString &name, const QByteArray &plan)
{
    finishLoad();
    if (row < 0 || row >= m_schedules.size() || plan.size() != ScheduleItem::kPlanBytes)
        return false;
    ScheduleItem changed = *m_schedules.at(row);
    changed.name = name;
    changed.plan = plan;
    // A failed update keeps the old values, so the list never shows what was not stored.
    if (!zqalarmscheduletable().updateSchedule(changed)) {
        emit storageFailed(ModifyOperation, name);
        return false;
    }
    ScheduleItem *item = m_schedules.at(row);
    const QString oldName = item->name;
    item->name = name;
    item->plan = plan;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit changeScheduleNotify(oldName, name, plan);
    return true;
}

bool zqschedulemodel::removeSchedule(int row)
{
    finishLoad();
    if (row < 0 || row >= m_schedules.size() || isBuiltIn(m_schedules.at(row)->id))
        return false;
    const ScheduleItem *item = m_schedules.at(row);
    if (!zqalarmscheduletable().deleteSchedule(item->id)) {
        emit storageFailed(RemoveOperation, item->name);
        return false;
    }
    takeRows({item->id});
    return true;
}

bool zqschedulemodel::removeCheckedSchedules()
{
    finishLoad();
    QList<qint64> removed;
    zqalarmscheduletable table;
    for (const ScheduleItem *item : qAsConst(m_schedules)) {
        if (!item->checked || isBuiltIn(item->id))
            continue;
        if (table.deleteSchedule(item->id))
            removed << item->id;
        else
            emit storageFailed(RemoveOperation, item->name);
    }
    if (removed.isEmpty())
        return false;
    takeRows(removed);
    return true;
}

// Takes the rows out one by one through the model's own removal, so views drop them at once.
void zqschedulemodel::takeRows(const QList<qint64> &ids)
{
    QList<qint64> gone;
    QList<QString> names;
    for (const ScheduleItem *item : qAsConst(m_schedules)) {
        if (ids.contains(item->id)) {
            gone << item->id;
            names << item->name;
        }
    }
    for (qint64 id : qAsConst(gone)) {
        const int row = rowOf(id);
        beginRemoveRows(QModelIndex(), row, row);
        delete m_schedules.takeAt(row);
        endRemoveRows();
    }
    if (gone.isEmpty())
        return;
    emit schedulesRemoved(gone);
    emit addOrDelScheduleNotify(names);
    updateHeaderCheckState();
}

void zqschedulemodel::refresh()
{
    beginResetModel();
    endResetModel();
    updateHeaderCheckState();
}

void zqschedulemodel::updateHeaderCheckState()
{
    int count = 0;
    int checked = 0;
    if (m_proxy && m_proxy->sourceModel() == this) {
        count = m_proxy->rowCount();
        for (int row = 2; row < count; ++row) {
            const QModelIndex source = m_proxy->mapToSource(m_proxy->index(row, 0));
            checked += data(source, Qt::CheckStateRole).toInt() == Qt::Checked;
        }
    } else {
        count = m_schedules.size();
        for (int row = 2; row < count; ++row)
            checked += m_schedules.at(row)->checked;
    }
    Qt::CheckState state = Qt::PartiallyChecked;
    if (checked == 0 || count < 3)
        state = Qt::Unchecked;
    else if (checked == count - 2)
        state = Qt::Checked;
    emit checkStateToHeaderView(state);
}

void zqschedulemodel::onCheckStateChange(Qt::CheckState state)
{
    beginResetModel();
    for (ScheduleItem *item : qAsConst(m_schedules))
        item->checked = state != Qt::Unchecked;
    endResetModel();
}

int zqschedulemodel::planIndex(const QDateTime &moment)
{
    const QTime t = moment.time();
    return (moment.date().dayOfWeek() % 7) * ScheduleItem::kDayBytes + t.hour() * 2 + (t.minute() >= 30 ? 1 : 0);
}
