#pragma once

#include "zqclientbasewidget.h"

class QHBoxLayout;
class zqclientbaselabel;
class zqclientsvgpushbtn;

// A row of the list combo box: its text and, when removable, a remove button.
class zqClientListComboBoxItem : public zqclientbasewidget
{
    Q_OBJECT
public:
    zqClientListComboBoxItem(qlonglong id, const QString &text, bool removable, QWidget *parent = nullptr);
    ~zqClientListComboBoxItem() override;

    qlonglong id() const { return m_id; }
    QString text() const { return m_text; }
    zqclientsvgpushbtn *removeButton() const { return m_remove; }

signals:
    void SignalRemoveItem(qlonglong id);
    void SignalShowItem(qlonglong id);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    qlonglong m_id;
    QString m_text;
    zqclientbaselabel *m_label = nullptr;
    zqclientsvgpushbtn *m_remove = nullptr;
    QHBoxLayout *m_layout = nullptr;
};
