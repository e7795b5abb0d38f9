#include "zqclientmultiplecombobox.h"

#include "zqclientbasecheckbox.h"
#include "zqclientbaselabel.h"
#include "zqclientbaselistwidget.h"
#include "zqclientcheckcomboboxitem.h"
#include "zqkitcommon.h"

#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QWheelEvent>

zqclientmultiplecombobox::zqclientmultiplecombobox(QWidget *parent)
    : zqclientbasecombobox(parent)
{
    setBaseSize(0, 35);
}

void zqclientmultiplecombobox::setEntries(const QString &allText, const QList<MultipleComboBoxEntry> &entries)
{
    QList<MultipleComboBoxEntry> records{{0, allText, true}};
    records += entries;
    if (records.size() > kMaxRows) {
        kitLog("zqclientmultiplecombobox::setEntries %d entries, the last %d left out\n", int(records.size()),
               int(records.size()) - kMaxRows);
        records = records.mid(0, kMaxRows);
    }
    m_list = new zqclientbaselistwidget(this);
    m_list->viewport()->installEventFilter(this);
    QStringList summary;
    int count = 0;
    for (int i = 0; i < records.size(); ++i) {
        const MultipleComboBoxEntry &r = records.at(i);
        auto *row = new zqClientMultipleComboBoxItem(this, r.id, r.text);
        row->setCheckState(r.checked ? Qt::Checked : Qt::Unchecked);
        if (i > 0 && r.checked) {
            summary << r.text;
            ++count;
        }
        auto *item = new QListWidgetItem(m_list);
        item->setToolTip(r.text);
        m_list->setItemWidget(item, row);
        m_rows << row;
    }
    setModel(m_list->model());
    setView(m_list);
    for (zqClientMultipleComboBoxItem *row : qAsConst(m_rows))
        connect(row, &zqClientMultipleComboBoxItem::CheckBoxStateChanged, this, &zqclientmultiplecombobox::CheckClickSlot);
    zqClientMultipleComboBoxItem *all = m_rows.first();
    if (count == 0) {
        all->setCheckState(Qt::Unchecked);
    } else if (m_rows.size() == count + 1) {
        all->setCheckState(Qt::Checked);
        summary = QStringList{all->text().trimmed()};
    } else {
        all->setCheckState(Qt::PartiallyChecked);
    }
    showSummary(summary);
}

void zqclientmultiplecombobox::showSummary(QStringList list)
{
    if (QLineEdit *edit = lineEdit())
        edit->setText(list.join(QLatin1Char(';')));
    if (!list.isEmpty() && !m_rows.isEmpty() && list.first() == m_rows.first()->text().trimmed()) {
        list.clear();
        for (int i = 1; i < m_rows.size(); ++i)
            list << m_rows.at(i)->text().trimmed();
    }
    setToolTip(list.join(QLatin1Char('\n')));
}

void zqclientmultiplecombobox::CheckClickSlot()
{
    auto *sender = qobject_cast<zqClientMultipleComboBoxItem *>(this->sender());
    if (!sender || m_rows.isEmpty())
        return;
    zqClientMultipleComboBoxItem *all = m_rows.first();
    if (sender == all) {
        const Qt::CheckState state = all->checkState() != Qt::Unchecked ? Qt::Checked : Qt::Unchecked;
        for (zqClientMultipleComboBoxItem *row : qAsConst(m_rows))
            row->setCheckState(state);
    } else {
        int checked = 0;
        for (int i = 1; i < m_rows.size(); ++i)
            checked += m_rows.at(i)->checkState() == Qt::Checked;
        all->setCheckState(checked == 0 ? Qt::Unchecked : checked == m_rows.size() - 1 ? Qt::Checked : Qt::PartiallyChecked);
    }
    update();
}

void zqclientmultiplecombobox::showPopup()
{
    showSummary(QStringList());
    QComboBox::showPopup();
}

void zqclientmultiplecombobox::hidePopup()
{
    QStringList summary;
    if (!m_rows.isEmpty()) {
        if (m_rows.first()->checkState() == Qt::Checked) {
            summary << m_rows.first()->text().trimmed();
        } else {
            for (int i = 1; i < m_rows.size(); ++i) {
                if (m_rows.at(i)->checkState() == Qt::Checked)
                    summary << m_rows.at(i)->text().trimmed();
            }
        }
    }
    showSummary(summary);
    QWidget *popup = view();
    const bool below = mapToGlobal(QPoint(0, 0)).y() < popup->mapToGlobal(QPoint(0, 0)).y();
    const QRect area(0, below ? height() : -popup->height(), popup->width(), popup->height());
    if (!area.contains(mapFromGlobal(QCursor::pos())))
        QComboBox::hidePopup();
}

bool zqclientmultiplecombobox::eventFilter(QObject *watched, QEvent *event)
{
    if (m_list && watched == m_list->viewport() && event->type() == QEvent::Resize) {
        for (zqClientMultipleComboBoxItem *row : qAsConst(m_rows))
            row->setFixedWidth(m_list->viewport()->width());
    }
    return zqclientbasecombobox::eventFilter(watched, event);
}

QMap<quint8, bool> zqclientmultiplecombobox::getCheckStates() const
{
    QMap<quint8, bool> out;
    for (int i = 1; i < m_rows.size(); ++i)
        out.insert(m_rows.at(i)->id(), m_rows.at(i)->checkState() != Qt::Unchecked);
    return out;
}

void zqclientmultiplecombobox::setScale(double s)
{
    zqclientbasecombobox::setScale(s);
    for (zqClientMultipleComboBoxItem *row : qAsConst(m_rows)) {
        row->checkBox()->setScale(s);
        row->textLabel()->setScale(s);
        row->rowLayout()->setContentsMargins(int(4 * s), 0, 0, 0);
        row->rowLayout()->setSpacing(int(4 * s));
    }
}

void zqclientmultiplecombobox::wheelEvent(QWheelEvent *event) { event->ignore(); }
