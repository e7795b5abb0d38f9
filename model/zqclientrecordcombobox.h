#pragma once

#include "zqclientbasecombobox.h"

class QListWidget;
class zqclientbasecheckbox;

// A row of the themed record-type box: a check box and the row's number.
class zqClientRecordComboBoxItem : public QWidget
{
    Q_OBJECT
public:
    zqClientRecordComboBoxItem(int number, const QString &text, QWidget *parent = nullptr);
    int number() const { return m_number; }
    zqclientbasecheckbox *checkBox() const { return m_check; }

signals:
    void CheckBoxStateChanged();

private:
    int m_number;
    zqclientbasecheckbox *m_check = nullptr;
};

// The themed record-type box: "all" and the three record-type groups; a click edits the 32-bit mask.
class zqclientrecordcombobox : public zqclientbasecombobox
{
    Q_OBJECT
public:
    explicit zqclientrecordcombobox(QWidget *parent = nullptr);

    uint recordTypes() const { return m_mask; }
    zqClientRecordComboBoxItem *row(int index) const { return m_rows[index]; }

    void hidePopup() override;

signals:
    void chkChange(uint mask);

private slots:
    void CheckClickSlot();

private:
    QListWidget *m_list = nullptr;
    zqClientRecordComboBoxItem *m_rows[4] = {};
    uint m_mask = 0xFFFFFFFFu;
};
