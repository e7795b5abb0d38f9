#pragma once

#include "zqclientbasecombobox.h"

class zqclientbaselistwidget;
class zqclientcheckcomboboxitem;

// A drop-down of check rows with an optional "all" row; the box shows the first ticked text and how many
// more are ticked ("North+2").
class zqclientcheckcomboboxnoall : public zqclientbasecombobox
{
    Q_OBJECT
public:
    explicit zqclientcheckcomboboxnoall(QWidget *parent = nullptr);

    void setupAllItem(Qt::CheckState state);
    void addItems(const QStringList &texts, Qt::CheckState state);
    void addItem(const QString &text, Qt::CheckState state);
    QStringList getCheckedTexts() const;
    zqclientcheckcomboboxitem *allItem() const { return m_allItem; }
    QList<zqclientcheckcomboboxitem *> items() const { return m_items; }

    void setScale(double scale) override;

signals:
    void itemchange();

public slots:
    void updateText();
    void allItemCheckStateChanged();
    void itemCheckStateChanged();

private:
    void clearRows();
    void appendRow(const QString &text, int value, Qt::CheckState state);

    zqclientbaselistwidget *m_list = nullptr;
    QList<zqclientcheckcomboboxitem *> m_items;
    zqclientcheckcomboboxitem *m_allItem = nullptr;
};
