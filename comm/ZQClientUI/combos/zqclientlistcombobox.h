#pragma once

#include "zqclientbasecombobox.h"

class zqclientbaselistwidget;

// A drop-down whose rows carry an id and, optionally, a remove button; a text typed and confirmed with
// Enter becomes a new row.
class zqclientlistcombobox : public zqclientbasecombobox
{
    Q_OBJECT
public:
    explicit zqclientlistcombobox(QWidget *parent = nullptr);

    void addItem(const QString &text, qlonglong id, bool removable);
    void removeItem(const QString &text);
    void setCurrentIndex(int index);
    QString getItemText(qlonglong id) const;
    QStringList texts() const { return m_texts; }
    qlonglong idAt(int row) const;
    zqclientbaselistwidget *listWidget() const { return m_list; }

    void setScale(double scale) override;
    void showPopup() override;
    void hidePopup() override;

    // The id of a row typed into an empty list.
    static constexpr qlonglong kFirstId = 1;
    static constexpr int kConfirmText = 21;
    static constexpr int kConfirmTitle = 107;

signals:
    void removeItemReq(qlonglong id);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private slots:
    void SlotShowItem(qlonglong id);
    void SlotRemoveItem(qlonglong id);

private:
    int rowOfId(qlonglong id) const;
    void takeRow(int row);

    double m_scale = 1.0;
    QStringList m_texts;
    zqclientbaselistwidget *m_list = nullptr;
};
