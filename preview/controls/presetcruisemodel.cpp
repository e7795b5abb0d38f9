#include "presetcruisemodel.h"

#include "zqlanguagetable.h"

namespace {
const QString kNo = QStringLiteral("no");
const QString kName = QStringLiteral("name");
const QString kTime = QStringLiteral("time");
const QString kAdd = QStringLiteral("add");
constexpr int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

int rowTime(const QJsonObject &row)
{
    const QJsonValue time = row.value(kTime);
    return time.isDouble() ? time.toInt() : presetCruiseModel::kDefaultTime;
}
} // namespace

presetCruiseModel::presetCruiseModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_headers{getLangText(kNumberText), getLangText(kNameText), getLangText(kTimeText), getLangText(kOperationText)}
{
}

int presetCruiseModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows.size(); }

int presetCruiseModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant presetCruiseModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !hasRow(index.row()))
        return {};
    const QJsonObject row = m_rows.at(index.row()).toObject();
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == NumberColumn)
            return row.value(kNo).toInt();
        if (index.column() == NameColumn)
            return row.value(kName).toString();
        if (index.column() == TimeColumn)
            return rowTime(row);
        return {};
    case Qt::EditRole:
        if (index.column() == NameColumn)
            return row.value(kName).toString();
        if (index.column() == TimeColumn)
            return rowTime(row);
        return {};
    case Qt::TextAlignmentRole:
        return kCentred;
    case AddedRole:
        return row.value(kAdd).toBool();
    case ButtonMaskRole:
        return m_buttonMask;
    default:
        return {};
    }
}

bool presetCruiseModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !hasRow(index.row()))
        return false;
    if (role == AddedRole) {
        setAdded(index.row(), value.toBool());
        return true;
    }
    QJsonObject row = m_rows.at(index.row()).toObject();
    if (role != Qt::EditRole)
        return false;
    if (index.column() == NameColumn)
        row.insert(kName, value.toString());
    else if (index.column() == TimeColumn)
        row.insert(kTime, clampTime(value.toInt()));
    else
        return false;
    m_rows.replace(index.row(), row);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags presetCruiseModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() == NameColumn || index.column() == TimeColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant presetCruiseModel::tableHeader(const QStringList &texts, int section, Qt::Orientation orientation, int role)
{
    if (role == Qt::TextAlignmentRole)
        return kCentred;
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < texts.size())
        return texts.at(section);
    return {};
}

QVariant presetCruiseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return tableHeader(m_headers, section, orientation, role);
}

void presetCruiseModel::setPresets(const QJsonArray &presets, bool keepTimes)
{
    beginResetModel();
    QJsonArray rows;
    const int count = qMin(int(presets.size()), int(kMaxPresets));
    for (int i = 0; i < count; ++i) {
        QJsonObject row = presets.at(i).toObject();
        if (keepTimes && i < m_rows.size()) {
            const QJsonValue old = m_rows.at(i).toObject().value(kTime);
            if (!old.isNull() && !old.isUndefined())
                row.insert(kTime, old.toInt());
        }
        rows.append(row);
    }
    m_rows = rows;
    endResetModel();
}

void presetCruiseModel::setAdded(int row, bool added)
{
    if (!hasRow(row))
        return;
    QJsonObject object = m_rows.at(row).toObject();
    object.insert(kAdd, added);
    m_rows.replace(row, object);
    emit dataChanged(index(row, NumberColumn), index(row, OperationColumn));
}

bool presetCruiseModel::setPresetName(int row, const QString &name)
{
    if (!hasRow(row) || name.isEmpty())
        return false;
    return setData(index(row, NameColumn), name, Qt::EditRole);
}

QString presetCruiseModel::presetName(int row) const
{
    return hasRow(row) ? m_rows.at(row).toObject().value(kName).toString() : QString();
}

int presetCruiseModel::cruiseTime(int row) const
{
    return hasRow(row) ? rowTime(m_rows.at(row).toObject()) : kDefaultTime;
}

bool presetCruiseModel::isAdded(int row) const { return hasRow(row) && m_rows.at(row).toObject().value(kAdd).toBool(); }

int presetCruiseModel::clampTime(int value) const { return qBound(m_timeMin, value, m_timeMax); }

void presetCruiseModel::setTimeRange(int min, int max)
{
    if (min < max) {
        m_timeMin = min;
        m_timeMax = max;
    }
}

void presetCruiseModel::setButtonMask(int mask) { m_buttonMask = mask; }
