#pragma once

#include "zqclientbasedelegate.h"

// Shows and toggles check boxes kept in a data role of their own (an int check state, or
// "UnShowCheckBox" for a cell without a check box).
class zqitemdelegate : public ZQClientBaseDelegate
{
    Q_OBJECT
public:
    explicit zqitemdelegate(QObject *parent = nullptr);

    static constexpr int kCheckRole = Qt::UserRole + 142;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
