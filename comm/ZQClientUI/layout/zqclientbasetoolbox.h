#pragma once

#include "zqclientbaseframe.h"

#include <QMap>
#include <QPair>

class QVBoxLayout;
class zqClientToolBoxItem;

// The kit's accordion: a column of pages under clickable headers, of which exactly one is open.
class zqclientbasetoolbox : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit zqclientbasetoolbox(QWidget *parent = nullptr);

    // The index of the new page, or -1 for no page.
    int addItem(const QString &title, QWidget *page);
    void expandItem(int index);
    zqClientToolBoxItem *header(int index) const { return m_pages.value(index).first; }
    QWidget *page(int index) const { return m_pages.value(index).second; }
    int count() const { return m_count; }

private:
    void onItemClicked(int index);

    QMap<int, QPair<zqClientToolBoxItem *, QWidget *>> m_pages;
    QVBoxLayout *m_column = nullptr;
    int m_count = 0;
};
