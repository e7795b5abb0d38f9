#pragma once

#include <QAbstractTableModel>
#include <QJsonArray>
#include <QStringList>

// Points of one trace: the preset each point visits, the speed of the move to it and the time spent there.
// The values are shown and edited by the combo boxes of presetTourDelegate.
class presetTourModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { PresetColumn = 0, SpeedColumn, IntervalColumn, ColumnCount };
    static constexpr int ValueRole = Qt::UserRole + 1;
    static constexpr int kPresetText = 811;
    static constexpr int kSpeedText = 1900;
    static constexpr int kIntervalText = 482;

    explicit presetTourModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = ValueRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setPoints(const QJsonArray &points);
    QJsonArray points() const { return m_points; }
    void removePoint(int row);
    int moveUp(int row);
    int moveDown(int row);

    // JSON member of a column's value.
    static QString columnKey(int column);

private:
    int swapPoints(int row, int other);

    QStringList m_headers;
    QJsonArray m_points;
};
