#pragma once

#include "zqclientbasecombobox.h"

class QListWidget;
class zqclientcheckcomboboxitem;

// A drop-down of check rows under an "all" row; the box shows the ticked texts joined by "; " and lists
// them one per line in its tool tip.
class zqclientcheckcombobox : public zqclientbasecombobox
{
    Q_OBJECT
public:
    explicit zqclientcheckcombobox(QWidget *parent = nullptr);

    // Replaces every row; all rows start ticked.
    void addItems(const QStringList &texts);
    QStringList getCheckedTexts() const;
    zqclientcheckcomboboxitem *allItem() const { return m_allItem; }
    QList<zqclientcheckcomboboxitem *> items() const { return m_items; }

    void setScale(double scale) override;

    static constexpr int kAllText = 14;

protected:
    void wheelEvent(QWheelEvent *event) override;

private slots:
    void itemCheckStateChanged();
    void allItemCheckStateChanged();

private:
    void reset();
    void updateText();

    QListWidget *m_list = nullptr;
    zqclientcheckcomboboxitem *m_allItem = nullptr;
    QList<zqclientcheckcomboboxitem *> m_items;
};
