#pragma once

#include <QStandardItemModel>

// The kit combo box's model: every entry's tool tip is its own text.
class comboboxCustomModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
