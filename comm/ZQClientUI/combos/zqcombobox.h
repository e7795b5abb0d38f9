#pragma once

#include "zqclientbasecombobox.h"

class zqclientbaselabel;

// A row of zqcombobox: an id and a label.
class zqcomboboxItem : public QWidget
{
    Q_OBJECT
public:
    zqcomboboxItem(qlonglong id, const QString &text, QWidget *parent = nullptr);
    qlonglong id() const { return m_id; }
    QString text() const;

signals:
    void SignalRemoveItem(qlonglong id);
    void SignalShowItem(qlonglong id);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    qlonglong m_id;
    zqclientbaselabel *m_label = nullptr;
};

// A drop-down of id rows that can be shown or removed (with a stay-on-top confirmation).
class zqcombobox : public zqclientbasecombobox
{
    Q_OBJECT
public:
    explicit zqcombobox(QWidget *parent = nullptr);

    zqcomboboxItem *addRow(qlonglong id, const QString &text);
    int rowCount() const;

signals:
    void removeItemReq(qlonglong id);

public slots:
    void SlotShowItem(qlonglong id);
    void SlotRemoveItem(qlonglong id);

private:
    zqcomboboxItem *rowAt(int row) const;
    int rowOfId(qlonglong id) const;
    void takeRow(int row);

    class QListWidget *m_list = nullptr;
};
