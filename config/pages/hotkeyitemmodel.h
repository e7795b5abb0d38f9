#pragma once

#include <QAbstractTableModel>
#include <QVector>

// One key index per hot-key action row (0 to 11 F1 to F12, 12 to 37 Ctrl+A to Ctrl+Z, -1 none).
class HotkeyItemModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit HotkeyItemModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

public slots:
    // Rows or indices outside the table are ignored.
    void ModifyHotRes(int nRow, int HotIndex);

private:
    QVector<int> m_keys;
};
