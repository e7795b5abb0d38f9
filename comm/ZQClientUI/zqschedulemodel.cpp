#include "zqschedulemodel.h"

#include "zqkitcommon.h"
#include "zqlanguagetable.h"

#include <QAbstractProxyModel>
#include <QDateTime>

zqschedulemodel::zqschedulemodel(zqschedulestore *store, QObject *parent)
    : QAbstractTableModel(parent)
    , m_store(store)
{
    m_header = QStringList{QStringLiteral(" "), getLangText(kNameText), QStringLiteral(" "), getLangText(kOperationText)};
    reload();
}

zqschedulemodel::~zqschedulemodel()
{
    // The store first, so that no answer can reach a half-destroyed model.
    delete m_store;
    qDeleteAll(m_schedules);
}

void zqschedulemodel::done() { --m_pending; }

void zqschedulemodel::reload()
{
    ++m_pending;
    m_store->loadSchedules([this](bool ok, const QList<ScheduleItem> &items) {
        done();
        if (!ok) {
            kitLog("zqschedulemodel::reload the schedules could not be read\n");
            emit storageFailed(LoadOperation, QString());
            emit schedulesLoaded(false);
            return;
        }
        beginResetModel();
        qDeleteAll(m_schedules);
        m_schedules.clear();
        for (const ScheduleItem &item : items)
            m_schedules << new ScheduleItem(item);
        if (m_schedules.size() > 1)
            m_schedules.at(1)->name = QStringLiteral("7*24");
        endResetModel();
        updateHeaderCheckState();
        emit schedulesLoaded(true);
    });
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
    ScheduleItem item;
    item.name = name;
    item.plan = plan;
    ++m_pending;
    m_store->insertSchedule(item, [this, item](bool ok, qint64 id) {
        done();
        if (!ok) {
            emit storageFailed(AddOperation, item.name);
            return;
        }
        auto *added = new ScheduleItem(item);
        added->id = id;
        beginInsertRows(QModelIndex(), m_schedules.size(), m_schedules.size());
        m_schedules << added;
        endInsertRows();
        updateHeaderCheckState();
        emit addOrDelScheduleNotify({});
    });
    return true;
}

bool zqschedulemodel::modifySchedule(int row, const QString &name, const QByteArray &plan)
{
    if (row < 0 || row >= m_schedules.size() || plan.size() != ScheduleItem::kPlanBytes)
        return false;
    ScheduleItem changed = *m_schedules.at(row);
    changed.name = name;
    changed.plan = plan;
    ++m_pending;
    m_store->modifySchedule(changed, [this, changed](bool ok) {
        done();
        const int at = rowOf(changed.id);
        if (!ok || at < 0) {
            emit storageFailed(ModifyOperation, changed.name);
            return;
        }
        ScheduleItem *item = m_schedules.at(at);
        const QString oldName = item->name;
        item->name = changed.name;
        item->plan = changed.plan;
        emit dataChanged(index(at, 0), index(at, columnCount() - 1));
        emit changeScheduleNotify(oldName, changed.name, changed.plan);
    });
    return true;
}

bool zqschedulemodel::removeSchedule(int row)
{
    if (row < 0 || row >= m_schedules.size() || isBuiltIn(m_schedules.at(row)->id))
        return false;
    const qint64 id = m_schedules.at(row)->id;
    const QString name = m_schedules.at(row)->name;
    ++m_pending;
    m_store->removeSchedules({id}, [this, name](const QList<qint64> &removed) {
        done();
        if (removed.isEmpty()) {
            emit storageFailed(RemoveOperation, name);
            return;
        }
        takeRows(removed);
    });
    return true;
}

bool zqschedulemodel::removeCheckedSchedules()
{
    QList<qint64> ids;
    for (const ScheduleItem *item : qAsConst(m_schedules)) {
        if (item->checked && !isBuiltIn(item->id))
            ids << item->id;
    }
    if (ids.isEmpty())
        return false;
    ++m_pending;
    m_store->removeSchedules(ids, [this, ids](const QList<qint64> &removed) {
        done();
        for (qint64 id : ids) {
            const int row = rowOf(id);
            if (!removed.contains(id) && row >= 0)
                emit storageFailed(RemoveOperation, m_schedules.at(row)->name);
        }
        if (!removed.isEmpty())
            takeRows(removed);
    });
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
