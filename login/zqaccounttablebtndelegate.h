#pragma once

#include "zqclientbasedelegate.h"

#include <QList>
#include <QPoint>

class zqclientdelegatebtn;

// The cells of the accounts page's tables: the check box of column 0 and the edit and delete buttons of
// column 5.
class zqaccounttablebtndelegate : public ZQClientBaseDelegate
{
    Q_OBJECT
public:
    enum Mode { UsersMode = 0, RightsMode = 1 };
    static constexpr int kCheckColumn = 0;
    static constexpr int kButtonColumn = 5;
    static constexpr int kButtonSide = 20;
    static constexpr int kButtonGap = 5;
    static constexpr int kTipMilliseconds = 5000;

    explicit zqaccounttablebtndelegate(int mode, QObject *parent = nullptr);

    // The buttons of a cell of column 5, edit first; which ones follow the row.
    QList<QRect> buttonRects(const QRect &cell, const QModelIndex &index) const;
    // Kinds of the rectangles of buttonRects, in the same order.
    enum Button { EditButton, DeleteButton };
    QList<Button> buttons(const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

signals:
    void delUserRow(int row);
    void modUserRow(int row);

private:
    int m_mode;
    zqclientdelegatebtn *m_delete = nullptr;
    zqclientdelegatebtn *m_edit = nullptr;
    zqclientdelegatebtn *m_check = nullptr;
    QPoint m_mousePos{-1, -1};
    bool m_pressed = false;
};
