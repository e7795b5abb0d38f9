#include "zqclientlistcombobox.h"

#include "widget_confirmbox.h"
#include "zqclientbaselistwidget.h"
#include "zqclientlistcomboboxitem.h"
#include "zqdialogbase.h"
#include "zqkitcommon.h"
#include "zqlanguagetable.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace {
const char *const kPlatePageName = "License_Plate_Dection Combobox";
} // namespace

zqclientlistcombobox::zqclientlistcombobox(QWidget *parent)
    : zqclientbasecombobox(parent)
{
    m_list = new zqclientbaselistwidget(this);
    m_list->setResizeMode(QListView::Adjust);
    setModel(m_list->model());
    setView(m_list);
    setTextEditable();
}

void zqclientlistcombobox::addItem(const QString &text, qlonglong id, bool removable)
{
    auto *row = new zqClientListComboBoxItem(id, text, removable, this);
    connect(row, &zqClientListComboBoxItem::SignalRemoveItem, this, &zqclientlistcombobox::SlotRemoveItem);
    connect(row, &zqClientListComboBoxItem::SignalShowItem, this, &zqclientlistcombobox::SlotShowItem);
    auto *item = new QListWidgetItem(m_list);
    item->setToolTip(text);
    m_list->setItemWidget(item, row);
    m_texts << text;
    row->setScale(m_scale);
}

qlonglong zqclientlistcombobox::idAt(int row) const
{
    auto *widget = qobject_cast<zqClientListComboBoxItem *>(m_list->itemWidget(m_list->item(row)));
    return widget ? widget->id() : -1;
}

int zqclientlistcombobox::rowOfId(qlonglong id) const
{
    for (int row = 0; row < m_list->count(); ++row) {
        if (idAt(row) == id)
            return row;
    }
    return -1;
}

QString zqclientlistcombobox::getItemText(qlonglong id) const
{
    const int row = rowOfId(id);
    return row >= 0 ? m_texts.value(row) : QString();
}

void zqclientlistcombobox::takeRow(int row)
{
    if (row < 0 || row >= m_list->count())
        return;
    emit removeItemReq(idAt(row));
    QListWidgetItem *item = m_list->item(row);
    QWidget *widget = m_list->itemWidget(item);
    m_list->removeItemWidget(item);
    delete m_list->takeItem(row);
    delete widget;
    m_texts.removeAt(row);
}

void zqclientlistcombobox::removeItem(const QString &text) { takeRow(int(m_texts.indexOf(text))); }

void zqclientlistcombobox::setCurrentIndex(int index)
{
    QComboBox::setCurrentIndex(index);
    if (index != -1) {
        setEditText(m_texts.value(index));
        hidePopup();
    }
}

void zqclientlistcombobox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QComboBox::keyPressEvent(event);
        return;
    }
    const QString text = currentText();
    if (m_texts.contains(text)) {
        event->ignore(); // the dialog's default button may take it
        return;
    }
    const qlonglong id = m_list->count() > 0 ? idAt(m_list->count() - 1) + 1 : kFirstId;
    addItem(text, id, true);
}

void zqclientlistcombobox::SlotShowItem(qlonglong id)
{
    int row = rowOfId(id);
    QString text;
    if (row < 0)
        row = 0;
    else
        text = m_texts.value(row);
    m_list->setCurrentRow(row);
    QComboBox::setCurrentIndex(row);
    kitLog("SlotShowItem %lld %s\n", id, qPrintable(text));
    setEditText(text);
    hidePopup();
}

void zqclientlistcombobox::SlotRemoveItem(qlonglong id)
{
    if (objectName() == QLatin1String(kPlatePageName)) {
        removeItem(getItemText(id));
        hidePopup();
        showPopup();
        return;
    }
    hidePopup();
    auto *content = new Widget_ConfirmBox(getLangText(kConfirmText), nullptr, false, QString(), -1);
    zqdialogbase dialog(content, getLangText(kConfirmTitle), this);
    if (dialog.exec() == 0)
        takeRow(rowOfId(id));
}

void zqclientlistcombobox::showPopup()
{
    QComboBox::showPopup();
    m_list->scrollToTop();
    m_list->setCurrentRow(currentIndex());
}

void zqclientlistcombobox::hidePopup()
{
    m_list->scrollToTop();
    QComboBox::hidePopup();
}

void zqclientlistcombobox::setScale(double s)
{
    m_scale = s;
    zqclientbasecombobox::setScale(s);
    for (int row = 0; row < m_list->count(); ++row) {
        if (IWidgetBase *kit = kitWidgetBase(m_list->itemWidget(m_list->item(row))))
            kit->setScale(s);
    }
}

void zqclientlistcombobox::wheelEvent(QWheelEvent *event) { event->ignore(); }
