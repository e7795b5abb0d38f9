#include "zqitemdelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>

namespace {
const QString kNoCheckBox = QStringLiteral("UnShowCheckBox");
}

zqitemdelegate::zqitemdelegate(QObject *parent)
    : ZQClientBaseDelegate(parent)
{
}

void zqitemdelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    if (index.isValid() && option->version > 3 && option->type == QStyleOption::SO_ViewItem) {
        option->index = index;
        const QVariant check = index.data(kCheckRole);
        if (check.isValid() && !check.isNull() && check.toString() != kNoCheckBox) {
            option->features |= QStyleOptionViewItem::HasCheckIndicator;
            option->checkState = Qt::CheckState(check.toInt());
        }
    }
    QStyledItemDelegate::initStyleOption(option, index);
}

void zqitemdelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!index.isValid())
        return;
    drawItemPanel(painter, option);
    QStyleOptionViewItem copy = option;
    copy.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, copy, index);
}

bool zqitemdelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    if (!index.isValid() || !model)
        return false;
    const Qt::ItemFlags flags = model->flags(index);
    if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled) || !(option.state & QStyle::State_Enabled))
        return false;
    const QVariant value = index.data(kCheckRole);
    if (!value.isValid() || value.toString() == kNoCheckBox)
        return false;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease &&
        event->type() != QEvent::MouseButtonDblClick)
        return false;
    QStyleOptionViewItem prepared = option;
    initStyleOption(&prepared, index);
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    const QRect checkRect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &prepared, option.widget);
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton || !checkRect.contains(mouse->pos()))
        return false;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const int state = value.toInt();
        int next = state;
        if (state == 0 || state == 1)
            next = 2;
        else if (state == 2)
            next = 0;
        if (next != state)
            model->setData(index, next, kCheckRole);
    }
    return true;
}
