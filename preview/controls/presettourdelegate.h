#pragma once

#include "zqclientbasedelegate.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>

class zqxpcombobox;

// Combo-box editors of a trace's points: the preset visited, the scan speed and the interval.
class presetTourDelegate : public ZQClientBaseDelegate
{
    Q_OBJECT
public:
    // A device range becomes one combo item per value; a wider span is cut to this many items.
    static constexpr int kMaxRangeItems = 1000;

    explicit presetTourDelegate(QObject *parent = nullptr);

    void setPresetList(const QJsonArray &presets) { m_presets = presets; }
    void setSpeedRange(const QJsonObject &range) { m_speedRange = range; }
    void setIntervalRange(const QJsonObject &range) { m_intervalRange = range; }
    // The items a column's combo box offers.
    QStringList items(int column) const;
    int openEditorCount() const;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setScale(double scale) override;

    int defaultPresetNo = 0;

private:
    static QStringList rangeItems(const QJsonObject &range);

    QJsonObject m_intervalRange;
    QJsonObject m_speedRange;
    QJsonArray m_presets;
    mutable QList<QPointer<zqxpcombobox>> m_editors;
};
