#pragma once

#include "zqclientbaseheaderview.h"

#include <functional>

class zqclientbasemenu;
class zqclientdelegatebtn;

// The channel rights grid's header: the right columns carry an arrow whose menu switches the column on or off
// in every row.
class TNRightHeadView : public ZQClientBaseHeaderView
{
    Q_OBJECT
public:
    static constexpr int kFirstMenuSection = 3;
    static constexpr int kArrowSide = 20;
    static constexpr int kMenuWidth = 100;

    explicit TNRightHeadView(Qt::Orientation orientation, QWidget *parent = nullptr);

    // The "ON" and "OFF" menu of the grid's header and cells; chosen(true) for "ON". Not modal, so that
    // nothing waits on it.
    static zqclientbasemenu *makeSwitchMenu(QWidget *parent, const std::function<void(bool)> &chosen);
    zqclientbasemenu *menu() const { return m_menu; }

signals:
    void AlarmChange(int column, qulonglong state);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    zqclientdelegatebtn *m_arrow = nullptr;
    zqclientbasemenu *m_menu = nullptr;
    int m_section = -1;
};
