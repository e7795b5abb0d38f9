#include "comboboxcustommodel.h"

QVariant comboboxCustomModel::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && role == Qt::ToolTipRole)
        return QVariant(QStandardItemModel::data(index, Qt::DisplayRole).toString());
    return QStandardItemModel::data(index, role);
}
