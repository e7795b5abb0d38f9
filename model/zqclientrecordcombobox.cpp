#include "zqclientrecordcombobox.h"

#include "checkcombobox.h"
#include "zqclientbasecheckbox.h"
#include "zqlanguagetable.h"

#include <QHBoxLayout>
#include <QListWidget>

zqClientRecordComboBoxItem::zqClientRecordComboBoxItem(int number, const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_number(number)
{
    m_check = new zqclientbasecheckbox(text, this);
    m_check->setTristate(number == 0);
    m_check->setChecked(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 0);
    layout->addWidget(m_check);
    connect(m_check, &QCheckBox::clicked, this, [this] {
        if (m_check->checkState() == Qt::PartiallyChecked)
            m_check->setCheckState(Qt::Checked);
        emit CheckBoxStateChanged();
    });
}

zqclientrecordcombobox::zqclientrecordcombobox(QWidget *parent)
    : zqclientbasecombobox(parent)
{
    m_list = new QListWidget(this);
    const int texts[4] = {CheckComboBox::kAllText, CheckComboBox::kGroupTexts[0], CheckComboBox::kGroupTexts[1],
                          CheckComboBox::kGroupTexts[2]};
    for (int i = 0; i < 4; ++i) {
        auto *item = new QListWidgetItem(m_list);
        m_rows[i] = new zqClientRecordComboBoxItem(i, getLangText(texts[i]), this);
        m_list->setItemWidget(item, m_rows[i]);
        connect(m_rows[i], &zqClientRecordComboBoxItem::CheckBoxStateChanged, this, &zqclientrecordcombobox::CheckClickSlot);
    }
    setModel(m_list->model());
    setView(m_list);
}

void zqclientrecordcombobox::CheckClickSlot()
{
    auto *sender = qobject_cast<zqClientRecordComboBoxItem *>(this->sender());
    if (!sender)
        return;
    m_list->setCurrentRow(sender->number());
    if (sender == m_rows[0]) {
        const bool on = m_rows[0]->checkBox()->checkState() == Qt::Checked;
        m_mask = on ? 0xFFFFFFFFu : 0;
        for (int i = 1; i < 4; ++i)
            m_rows[i]->checkBox()->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    } else {
        const uint bits = CheckComboBox::kGroupBits[sender->number() - 1];
        m_mask = sender->checkBox()->isChecked() ? (m_mask | bits) : (m_mask & ~bits);
        int checked = 0;
        for (int i = 1; i < 4; ++i)
            checked += m_rows[i]->checkBox()->isChecked();
        m_rows[0]->checkBox()->setCheckState(checked == 3 ? Qt::Checked : checked > 0 ? Qt::PartiallyChecked : Qt::Unchecked);
    }
    update();
}

void zqclientrecordcombobox::hidePopup()
{
    emit chkChange(m_mask);
    QComboBox::hidePopup();
}
