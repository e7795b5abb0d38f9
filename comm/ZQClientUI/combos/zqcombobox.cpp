#include "zqcombobox.h"

#include "widget_confirmbox.h"
#include "zqclientbaselabel.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"

#include <QHBoxLayout>
#include <QListWidget>

zqcomboboxItem::zqcomboboxItem(qlonglong id, const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_id(id)
{
    m_label = new zqclientbaselabel(text, this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 6, 0);
    layout->addWidget(m_label);
}

QString zqcomboboxItem::text() const { return m_label->getText(); }

void zqcomboboxItem::mousePressEvent(QMouseEvent *) { emit SignalShowItem(m_id); }

zqcombobox::zqcombobox(QWidget *parent)
    : zqclientbasecombobox(parent)
{
    m_list = new QListWidget(this);
    setModel(m_list->model());
    setView(m_list);
}

zqcomboboxItem *zqcombobox::addRow(qlonglong id, const QString &text)
{
    auto *row = new zqcomboboxItem(id, text, this);
    connect(row, &zqcomboboxItem::SignalShowItem, this, &zqcombobox::SlotShowItem);
    connect(row, &zqcomboboxItem::SignalRemoveItem, this, &zqcombobox::SlotRemoveItem);
    m_list->setItemWidget(new QListWidgetItem(m_list), row);
    return row;
}

int zqcombobox::rowCount() const { return m_list->count(); }
zqcomboboxItem *zqcombobox::rowAt(int row) const { return qobject_cast<zqcomboboxItem *>(m_list->itemWidget(m_list->item(row))); }

int zqcombobox::rowOfId(qlonglong id) const
{
    for (int row = 0; row < m_list->count(); ++row) {
        if (rowAt(row) && rowAt(row)->id() == id)
            return row;
    }
    return -1;
}

void zqcombobox::takeRow(int row)
{
    zqcomboboxItem *widget = rowAt(row);
    if (!widget)
        return;
    emit removeItemReq(widget->id());
    QListWidgetItem *item = m_list->item(row);
    m_list->removeItemWidget(item);
    delete m_list->takeItem(row);
    delete widget;
}

void zqcombobox::SlotShowItem(qlonglong id)
{
    int row = rowOfId(id);
    QString text;
    if (row < 0)
        row = 0;
    else
        text = rowAt(row)->text();
    m_list->setCurrentRow(row);
    setCurrentIndex(row);
    setEditText(text);
    hidePopup();
}

void zqcombobox::SlotRemoveItem(qlonglong id)
{
    hidePopup();
    auto *content = new Widget_ConfirmBox(getLangText(21), nullptr, false, QString(), -1);
    zqdialogbase dialog(content, getLangText(107), this);
    dialog.setStayOnTop(true);
    if (dialog.exec() == 0)
        takeRow(rowOfId(id));
}
