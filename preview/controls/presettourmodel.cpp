#include "presettourmodel.h"

#include "presetcruisemodel.h"
#include "zqlanguagetable.h"

#include <QJsonObject>

namespace {
constexpr int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;
}

presetTourModel::presetTourModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_headers{getLangText(kPresetText), getLangText(kSpeedText), getLangText(kIntervalText) + QStringLiteral("(S)")}
{
}

QString presetTourModel::columnKey(int column)
{
    switch (column) {
    case PresetColumn:
        return QStringLiteral("no");
    case SpeedColumn:
        return QStringLiteral("trace_scan_speed");
    case IntervalColumn:
        return QStringLiteral("trace_interval");
    default:
        return QString();
    }
}

int presetTourModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_points.size(); }

int presetTourModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant presetTourModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_points.size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return kCentred;
    if (role == ValueRole && index.column() < ColumnCount)
        return m_points.at(index.row()).toObject().value(columnKey(index.column())).toInt();
    return {};
}

bool presetTourModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_points.size() || role != ValueRole || index.column() >= ColumnCount)
        return false;
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok)
        return false;
    QJsonObject point = m_points.at(index.row()).toObject();
    point.insert(columnKey(index.column()), number);
    m_points.replace(index.row(), point);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags presetTourModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

QVariant presetTourModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return presetCruiseModel::tableHeader(m_headers, section, orientation, role);
}

void presetTourModel::setPoints(const QJsonArray &points)
{
    beginResetModel();
    m_points = points;
    endResetModel();
}

void presetTourModel::removePoint(int row)
{
    beginResetModel();
    if (row >= 0 && row < m_points.size())
        m_points.removeAt(row);
    endResetModel();
}

int presetTourModel::swapPoints(int row, int other)
{
    // Always a reset: the panel reopens its editors after every change of order.
    beginResetModel();
    int moved = -1;
    if (row >= 0 && other >= 0 && row < m_points.size() && other < m_points.size()) {
        const QJsonValue point = m_points.at(row);
        m_points.replace(row, m_points.at(other));
        m_points.replace(other, point);
        moved = other;
    }
    endResetModel();
    return moved;
}

int presetTourModel::moveUp(int row) { return row > 0 ? swapPoints(row, row - 1) : swapPoints(-1, -1); }

int presetTourModel::moveDown(int row) { return swapPoints(row, row + 1); }
