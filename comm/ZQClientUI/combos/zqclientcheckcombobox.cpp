#include "zqclientcheckcombobox.h"

#include "zqclientcheckcomboboxitem.h"
#include "zqkitcommon.h"
#include "zqlanguagetable.h"

#include <QLineEdit>
#include <QListWidget>
#include <QWheelEvent>

zqclientcheckcombobox::zqclientcheckcombobox(QWidget *parent)
    : zqclientbasecombobox(parent)
{
    m_list = new QListWidget(this);
    setModel(m_list->model());
    setView(m_list);
    reset();
}

void zqclientcheckcombobox::reset()
{
    m_list->clear();
    m_items.clear();
    m_allItem = new zqclientcheckcomboboxitem(this, 0, getLangText(kAllText), QString());
    m_allItem->setCheckState(Qt::Checked);
    auto *row = new QListWidgetItem(m_list);
    m_list->setItemWidget(row, m_allItem);
    connect(m_allItem, &zqclientcheckcomboboxitem::CheckBoxStateChanged, this, &zqclientcheckcombobox::allItemCheckStateChanged);
    updateText();
}

void zqclientcheckcombobox::addItems(const QStringList &texts)
{
    reset();
    for (int i = 0; i < texts.size(); ++i) {
        auto *item = new zqclientcheckcomboboxitem(this, i + 1, texts.at(i), QString());
        item->setCheckState(Qt::Checked);
        auto *row = new QListWidgetItem(m_list);
        row->setToolTip(texts.at(i));
        m_list->setItemWidget(row, item);
        m_items << item;
        connect(item, &zqclientcheckcomboboxitem::CheckBoxStateChanged, this, &zqclientcheckcombobox::itemCheckStateChanged);
    }
    updateText();
}

QStringList zqclientcheckcombobox::getCheckedTexts() const
{
    QStringList out;
    for (zqclientcheckcomboboxitem *item : m_items) {
        if (item->isChecked())
            out << item->text();
    }
    return out;
}

void zqclientcheckcombobox::updateText()
{
    const QStringList texts = getCheckedTexts();
    if (QLineEdit *edit = lineEdit())
        edit->setText(texts.join(QStringLiteral("; ")));
    setToolTip(texts.join(QLatin1Char('\n')));
}

void zqclientcheckcombobox::itemCheckStateChanged()
{
    int checked = 0;
    for (zqclientcheckcomboboxitem *item : qAsConst(m_items))
        checked += item->isChecked();
    m_allItem->setCheckState(checked == m_items.size() ? Qt::Checked : checked > 0 ? Qt::PartiallyChecked : Qt::Unchecked);
    updateText();
}

void zqclientcheckcombobox::allItemCheckStateChanged()
{
    if (m_allItem->checkState() == Qt::PartiallyChecked)
        m_allItem->setCheckState(Qt::Checked);
    for (zqclientcheckcomboboxitem *item : qAsConst(m_items))
        item->setCheckState(m_allItem->checkState());
    updateText();
}

void zqclientcheckcombobox::setScale(double s)
{
    if (kitIsZero(s))
        return;
    zqclientbasecombobox::setScale(s);
    for (int i = 0; i < m_list->count(); ++i) {
        if (auto *item = qobject_cast<zqclientcheckcomboboxitem *>(m_list->itemWidget(m_list->item(i))))
            item->applyScale(s);
    }
}

void zqclientcheckcombobox::wheelEvent(QWheelEvent *event) { event->ignore(); }
