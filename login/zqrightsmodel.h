#pragma once

#include "tnright.h"
#include "zqrighttable.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMap>
#include <QStringList>

// The one list model of the rights groups, in the order loaded or added. It owns its records.
class zqrightsmodel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kColumnCount = 6;

    explicit zqrightsmodel(QObject *parent = nullptr);
    ~zqrightsmodel() override;

    void reload();
    // Takes the record over and appends its row.
    void addRight(TNRight *right);
    TNRight *rightAt(int row) const;
    QMap<qint64, TNRight *> getRightMap() const;
    void refreshRow(int row);
    // Never widens anyone's rights: the built-in group and groups that accounts belong to stay.
    zqrighttable::DeleteResult deleteRow(int row);
    // Deletes every checked group that may go; the number of checked groups kept because accounts belong to them.
    int deleteChecked();

    // The labels of the granted rights of bits 0 to 14, joined with "; ".
    static QString describeRight(const TNRight &right);
    // The label text of a group right bit.
    static QString rightLabel(int bit);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

public slots:
    void onCheckStateChange(Qt::CheckState state);

signals:
    void checkStateToHeaderView(Qt::CheckState state);

private:
    void updateHeaderCheckState();

    QStringList m_headers;
    QList<TNRight *> m_rights;
};
