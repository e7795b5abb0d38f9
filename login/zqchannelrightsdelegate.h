#pragma once

#include "zqclientbasedelegate.h"

class zqclientbasemenu;
class zqclientdelegatebtn;

// The cells of the channel rights grid: a switch per right, and on the device name an arrow whose menu
// switches the whole row on or off.
class zqchannelrightsdelegate : public ZQClientBaseDelegate
{
    Q_OBJECT
public:
    static constexpr int kArrowSide = 20;
    static constexpr int kArrowGap = 2;
    static constexpr int kSwitchWidth = 26;
    static constexpr int kSwitchHeight = 14;

    explicit zqchannelrightsdelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    // The arrow of a device name cell.
    QRect arrowRect(const QRect &cell) const;
    zqclientbasemenu *menu() const { return m_menu; }

signals:
    void AlarmChange(int row, int state);

private:
    zqclientdelegatebtn *m_arrow = nullptr;
    zqclientdelegatebtn *m_switchOn = nullptr;
    zqclientdelegatebtn *m_switchOff = nullptr;
    zqclientbasemenu *m_menu = nullptr;
    int m_row = -1;
};
