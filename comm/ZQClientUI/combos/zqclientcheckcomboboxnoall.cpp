#include "zqclientcheckcomboboxnoall.h"

#include "zqclientbaselistwidget.h"
#include "zqclientcheckcomboboxitem.h"
#include "zqkitcommon.h"
#include "zqlanguagetable.h"

zqclientcheckcomboboxnoall::zqclientcheckcomboboxnoall(QWidget *parent)
    : zqclientbasecombobox(parent)
{
    m_list = new zqclientbaselistwidget(this);
    setModel(m_list->model());
    setView(m_list);
    clearRows();
}

void zqclientcheckcomboboxnoall::clearRows()
{
    m_list->clear();
    m_items.clear();
    m_allItem = nullptr;
    updateText();
}

void zqclientcheckcomboboxnoall::setupAllItem(Qt::CheckState state)
{
    clearRows();
    m_allItem = new zqclientcheckcomboboxitem(this, 0, getLangText(14), QString());
    m_allItem->setCheckState(state);
    auto *row = new QListWidgetItem(m_list);
    m_list->setItemWidget(row, m_allItem);
    connect(m_allItem, &zqclientcheckcomboboxitem::CheckBoxStateChanged, this,
            &zqclientcheckcomboboxnoall::allItemCheckStateChanged);
}

void zqclientcheckcomboboxnoall::appendRow(const QString &text, int value, Qt::CheckState state)
{
    auto *item = new zqclientcheckcomboboxitem(this, value, text, QString());
    item->setCheckState(state);
    auto *row = new QListWidgetItem(m_list);
    row->setToolTip(text);
    m_list->setItemWidget(row, item);
    m_items << item;
    connect(item, &zqclientcheckcomboboxitem::CheckBoxStateChanged, this, &zqclientcheckcomboboxnoall::itemCheckStateChanged);
}

void zqclientcheckcomboboxnoall::addItems(const QStringList &texts, Qt::CheckState state)
{
    const bool withAll = m_allItem != nullptr;
    if (!withAll)
        clearRows();
    for (int i = 0; i < texts.size(); ++i)
        appendRow(texts.at(i), withAll ? i + 1 : i, state);
    updateText();
}

void zqclientcheckcomboboxnoall::addItem(const QString &text, Qt::CheckState state)
{
    appendRow(text, m_items.size(), state);
    updateText();
}

QStringList zqclientcheckcomboboxnoall::getCheckedTexts() const
{
    QStringList out;
    for (zqclientcheckcomboboxitem *item : m_items) {
        if (item->isChecked())
            out << item->text();
    }
    return out;
}

void zqclientcheckcomboboxnoall::updateText()
{
    const QStringList texts = getCheckedTexts();
    QString shown;
    if (texts.size() == 1)
        shown = texts.first();
    else if (texts.size() > 1)
        shown = texts.first() + QLatin1Char('+') + QString::number(texts.size() - 1);
    setCurrentText(shown);
}

void zqclientcheckcomboboxnoall::itemCheckStateChanged()
{
    if (m_allItem) {
        int checked = 0;
        for (zqclientcheckcomboboxitem *item : qAsConst(m_items))
            checked += item->isChecked();
        m_allItem->setCheckState(checked == m_items.size() ? Qt::Checked
                                 : checked > 0              ? Qt::PartiallyChecked
                                                            : Qt::Unchecked);
    }
    emit itemchange();
    updateText();
}

void zqclientcheckcomboboxnoall::allItemCheckStateChanged()
{
    if (m_allItem) {
        if (m_allItem->checkState() == Qt::PartiallyChecked)
            m_allItem->setCheckState(Qt::Checked);
        for (zqclientcheckcomboboxitem *item : qAsConst(m_items))
            item->setCheckState(m_allItem->checkState());
    }
    updateText();
}

void zqclientcheckcomboboxnoall::setScale(double s)
{
    if (kitIsZero(s))
        return;
    zqclientbasecombobox::setScale(s);
    for (int i = 0; i < m_list->count(); ++i) {
        if (auto *item = qobject_cast<zqclientcheckcomboboxitem *>(m_list->itemWidget(m_list->item(i))))
            item->applyScale(s);
    }
}
