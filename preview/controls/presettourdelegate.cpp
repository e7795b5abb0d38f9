#include "presettourdelegate.h"

#include "presettourmodel.h"
#include "zqxpcombobox.h"

namespace {
constexpr int kUnsetValue = -1;
}

presetTourDelegate::presetTourDelegate(QObject *parent)
    : ZQClientBaseDelegate(parent)
{
}

QStringList presetTourDelegate::rangeItems(const QJsonObject &range)
{
    const QJsonValue min = range.value(QStringLiteral("min"));
    const QJsonValue max = range.value(QStringLiteral("max"));
    if (!min.isDouble() || !max.isDouble())
        return {};
    const qint64 first = qint64(min.toDouble());
    const qint64 last = qMin(qint64(max.toDouble()), first + kMaxRangeItems - 1);
    QStringList out;
    for (qint64 v = first; v <= last; ++v)
        out << QString::number(v);
    return out;
}

QStringList presetTourDelegate::items(int column) const
{
    switch (column) {
    case presetTourModel::PresetColumn: {
        QStringList out;
        for (const QJsonValue &preset : m_presets)
            out << QString::number(preset.toObject().value(QStringLiteral("no")).toInt());
        return out;
    }
    case presetTourModel::SpeedColumn:
        return rangeItems(m_speedRange);
    case presetTourModel::IntervalColumn:
        return rangeItems(m_intervalRange);
    default:
        return {};
    }
}

int presetTourDelegate::openEditorCount() const
{
    m_editors.removeAll(nullptr);
    return m_editors.size();
}

QWidget *presetTourDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    if (index.column() >= presetTourModel::ColumnCount)
        return nullptr;
    auto *combo = new zqxpcombobox(parent);
    combo->setBaseSize(0, 0);
    combo->setScale(m_scale);
    m_editors.removeAll(nullptr);
    m_editors.append(combo);
    combo->addItems(items(index.column()));
    int value = index.data(presetTourModel::ValueRole).toInt();
    if (index.column() == presetTourModel::PresetColumn && value == kUnsetValue)
        value = defaultPresetNo;
    const int at = combo->findText(QString::number(value));
    if (at >= 0)
        combo->setCurrentIndex(at);
    return combo;
}

void presetTourDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<zqxpcombobox *>(editor);
    if (!combo)
        return;
    int value = index.data(presetTourModel::ValueRole).toInt();
    if (index.column() == presetTourModel::PresetColumn && value == kUnsetValue)
        value = m_presets.size();
    const int at = combo->findText(QString::number(value));
    if (at >= 0)
        combo->setCurrentIndex(at);
}

void presetTourDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = qobject_cast<zqxpcombobox *>(editor);
    // An empty combo box offers nothing to store; writing 0 would invent a value the device never offered.
    if (!combo || combo->currentIndex() < 0)
        return;
    bool ok = false;
    const int value = combo->currentText().toInt(&ok, 10);
    if (ok)
        model->setData(index, value, presetTourModel::ValueRole);
}

void presetTourDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    QRect r = option.rect;
    r.setHeight(int(r.height() - 4 * m_scale));
    r.setLeft(int(r.left() + 2 * m_scale));
    r.setTop(int(r.top() + 2 * m_scale));
    editor->setGeometry(r);
}

void presetTourDelegate::setScale(double scale)
{
    ZQClientBaseDelegate::setScale(scale);
    m_editors.removeAll(nullptr);
    for (const QPointer<zqxpcombobox> &editor : qAsConst(m_editors))
        editor->setScale(scale);
}
