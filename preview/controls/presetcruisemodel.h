#pragma once

#include <QAbstractTableModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

// Rows of a camera's preset table: number, name and cruise dwell time, plus whether the preset is set on the
// device. The table sends nothing itself; its panel fills it and records what the device accepted.
class presetCruiseModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { NumberColumn = 0, NameColumn, TimeColumn, OperationColumn, ColumnCount };
    enum Role { AddedRole = Qt::UserRole + 1, ButtonMaskRole = Qt::UserRole + 2 };
    enum Button { CallButton = 0x1, AddButton = 0x2, DeleteButton = 0x4, AllButtons = 0x7 };
    static constexpr int kDefaultTime = 15;
    // Preset lists come from devices; a longer list than any camera keeps is cut here.
    static constexpr int kMaxPresets = 1024;
    static constexpr int kMaxTime = 255;
    static constexpr int kNumberText = 154;
    static constexpr int kNameText = 717;
    static constexpr int kTimeText = 482;
    static constexpr int kOperationText = 760;

    explicit presetCruiseModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setPresets(const QJsonArray &presets, bool keepTimes);
    void setAdded(int row, bool added);
    // Stores a name the device accepted; an empty name or a missing row changes nothing.
    bool setPresetName(int row, const QString &name);
    QString presetName(int row) const;
    int cruiseTime(int row) const;
    bool isAdded(int row) const;
    int clampTime(int value) const;
    void setTimeRange(int min, int max);
    int timeMinimum() const { return m_timeMin; }
    int timeMaximum() const { return m_timeMax; }
    void setButtonMask(int mask);
    int buttonMask() const { return m_buttonMask; }
    QJsonArray presets() const { return m_rows; }

    // Header of the PTZ tables: centred, with a text for each column that has one.
    static QVariant tableHeader(const QStringList &texts, int section, Qt::Orientation orientation, int role);

private:
    bool hasRow(int row) const { return row >= 0 && row < m_rows.size(); }

    QJsonArray m_rows;
    QStringList m_headers;
    int m_timeMin = kDefaultTime;
    int m_timeMax = kMaxTime;
    int m_buttonMask = AllButtons;
};
