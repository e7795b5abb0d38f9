#include "zqclientlistpushbtn.h"

#include "zqclientbaseframe.h"
#include "zqclientbaselistwidget.h"
#include "zqclientcheckcomboboxitem.h"
#include "zqlanguagetable.h"

#include <QHBoxLayout>

zqclientlistpushbtn::zqclientlistpushbtn(QWidget *parent)
    : zqclienticonpushbtn(parent)
{
    m_popup = new zqclientbaseframe(this);
    m_list = new zqclientbaselistwidget(m_popup);
    auto *layout = new QHBoxLayout(m_popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    m_popup->setBaseWidth(200);
    m_popup->setShadow();
    clearItems();
    connect(this, &QPushButton::clicked, this, &zqclientlistpushbtn::showlistwidget);
}

void zqclientlistpushbtn::clearItems()
{
    m_list->clear();
    m_items.clear();
    m_allItem = nullptr;
}

void zqclientlistpushbtn::setupAllItem(Qt::CheckState state)
{
    clearItems();
    m_allItem = new zqclientcheckcomboboxitem(m_list, 0, getLangText(14), QString());
    m_allItem->setCheckState(state);
    m_list->setItemWidget(new QListWidgetItem(m_list), m_allItem);
    connect(m_allItem, &zqclientcheckcomboboxitem::CheckBoxStateChanged, this, &zqclientlistpushbtn::allItemCheckStateChanged);
}

void zqclientlistpushbtn::addItem(const QString &text, Qt::CheckState state)
{
    auto *item = new zqclientcheckcomboboxitem(m_list, m_items.size(), text, QString());
    item->setCheckState(state);
    auto *row = new QListWidgetItem(m_list);
    row->setToolTip(text);
    m_list->setItemWidget(row, item);
    m_items << item;
    connect(item, &zqclientcheckcomboboxitem::CheckBoxStateChanged, this, &zqclientlistpushbtn::itemCheckStateChanged);
}

QStringList zqclientlistpushbtn::getCheckedTexts() const
{
    QStringList out;
    for (zqclientcheckcomboboxitem *item : m_items) {
        if (item->isChecked())
            out << item->text();
    }
    return out;
}

void zqclientlistpushbtn::allItemCheckStateChanged()
{
    if (!m_allItem)
        return;
    if (m_allItem->checkState() == Qt::PartiallyChecked)
        m_allItem->setCheckState(Qt::Checked);
    for (zqclientcheckcomboboxitem *item : qAsConst(m_items))
        item->setCheckState(m_allItem->checkState());
}

void zqclientlistpushbtn::itemCheckStateChanged()
{
    if (m_allItem) {
        int checked = 0;
        for (zqclientcheckcomboboxitem *item : qAsConst(m_items))
            checked += item->isChecked();
        m_allItem->setCheckState(checked == m_items.size() ? Qt::Checked : checked > 0 ? Qt::PartiallyChecked : Qt::Unchecked);
    }
    emit itemchange();
}

QPoint zqclientlistpushbtn::popupOffset(int popupWidth, int buttonWidth)
{
    if (popupWidth > buttonWidth)
        return QPoint(-((popupWidth - buttonWidth) / 2), 2);
    return QPoint((buttonWidth - popupWidth) / 2, 2);
}

void zqclientlistpushbtn::showlistwidget()
{
    m_popup->show();
    QWidget *owner = parentWidget() ? parentWidget() : this;
    const QPoint corner = parentWidget() ? owner->mapToGlobal(geometry().bottomLeft()) : mapToGlobal(rect().bottomLeft());
    m_popup->move(corner + popupOffset(m_popup->width(), width()));
}

void zqclientlistpushbtn::setScale(double s)
{
    for (int i = 0; i < m_list->count(); ++i) {
        if (auto *item = qobject_cast<zqclientcheckcomboboxitem *>(m_list->itemWidget(m_list->item(i))))
            item->applyScale(s);
    }
    zqclienticonpushbtn::setScale(s);
    m_popup->setScale(s);
}
