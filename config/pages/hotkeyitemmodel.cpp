#include "hotkeyitemmodel.h"

#include "widget_config_hotkey.h"

HotkeyItemModel::HotkeyItemModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_keys(widget_config_hotkey::kActionCount, -1)
{
}

int HotkeyItemModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_keys.size(); }

int HotkeyItemModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 1; }

QVariant HotkeyItemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_keys.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return m_keys.at(index.row());
}

void HotkeyItemModel::ModifyHotRes(int nRow, int HotIndex)
{
    if (nRow < 0 || nRow >= m_keys.size() || HotIndex < -1 || HotIndex >= widget_config_hotkey::kKeyCount)
        return;
    m_keys[nRow] = HotIndex;
    const QModelIndex changed = index(nRow, 0);
    emit dataChanged(changed, changed);
}
