#pragma once

#include "zqclientbasedelegate.h"

#include <QPoint>

class zqclientdelegatebtn;

// The rights group editor's device tree: devices outside the group carry an add button.
class ZQChannelRightTreeDelegate : public ZQClientBaseDelegate
{
    Q_OBJECT
public:
    // The tree's role that marks a device group node outside the edited group.
    static constexpr int kOutsideRole = 400;
    static constexpr int kButtonSide = 20;
    static constexpr int kButtonInset = 32;
    static constexpr int kTextGap = 4;

    explicit ZQChannelRightTreeDelegate(QObject *parent = nullptr);

    // Only a group saved before offers the button.
    void setButtonsEnabled(bool on) { m_enabled = on; }
    bool hasButton(const QModelIndex &index) const;
    QRect buttonRect(const QRect &row) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

signals:
    void SigAddBtnClicked(QModelIndex index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restoreCursor();

    zqclientdelegatebtn *m_button = nullptr;
    bool m_enabled = false;
    bool m_pressed = false;
    bool m_cursorSet = false;
    QPoint m_pressPoint;
    QPoint m_cursorPoint{-1, -1};
};
