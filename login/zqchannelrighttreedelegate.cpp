#include "zqchannelrighttreedelegate.h"

#include "colormanager.h"
#include "zqclientdelegatebtn.h"
#include "zqthemepath.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {
const int kRowColour = 113;
const int kTextColour = 1;
} // namespace

ZQChannelRightTreeDelegate::ZQChannelRightTreeDelegate(QObject *parent)
    : ZQClientBaseDelegate(parent)
    , m_button(new zqclientdelegatebtn(this))
{
    m_button->setImage(getSvgPath(QStringLiteral("preview/Add")), 3, 2);
    // The cursor is the delegate's until the mouse leaves the view.
    if (auto *view = qobject_cast<QAbstractItemView *>(parent))
        view->viewport()->installEventFilter(this);
}

bool ZQChannelRightTreeDelegate::hasButton(const QModelIndex &index) const
{
    return m_enabled && index.isValid() && index.data(kOutsideRole).toBool();
}

QRect ZQChannelRightTreeDelegate::buttonRect(const QRect &row) const
{
    const int side = int(kButtonSide * m_scale);
    return QRect(row.right() + 1 - int(kButtonInset * m_scale), row.top() + (row.height() - side) / 2, side, side);
}

void ZQChannelRightTreeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    if (!hasButton(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QRect button = buttonRect(option.rect);
    painter->save();
    painter->fillRect(QRect(0, option.rect.top(), option.rect.right() + 1, option.rect.height()),
                      ColorManager::getColor(kRowColour));
    QRect text = option.rect;
    if (!item.icon.isNull()) {
        const QRect icon(text.left(), text.top() + (text.height() - item.decorationSize.height()) / 2,
                         item.decorationSize.width(), item.decorationSize.height());
        item.icon.paint(painter, icon);
        text.setLeft(icon.right() + 1 + int(kTextGap * m_scale));
    }
    text.setRight(button.left() - int(kTextGap * m_scale));
    painter->setPen(ColorManager::getColor(kTextColour));
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(item.text, Qt::ElideRight, qMax(0, text.width())));
    painter->restore();
    const bool over = button.contains(m_cursorPoint);
    m_button->paint(painter, button, over ? (m_pressed ? 2 : 1) : 0);
}

bool ZQChannelRightTreeDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                             const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!hasButton(index))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const QRect button = buttonRect(option.rect);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressPoint = mouse->pos();
            m_pressed = true;
        }
        break;
    }
    case QEvent::MouseMove: {
        m_cursorPoint = static_cast<QMouseEvent *>(event)->pos();
        if (button.contains(m_cursorPoint)) {
            if (!m_cursorSet) {
                QApplication::setOverrideCursor(Qt::PointingHandCursor);
                m_cursorSet = true;
            }
        } else {
            restoreCursor();
            m_pressed = false;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        const bool wasPressed = m_pressed;
        m_pressed = false;
        if (wasPressed && button.contains(m_pressPoint) && button.contains(mouse->pos())) {
            restoreCursor();
            emit SigAddBtnClicked(index);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool ZQChannelRightTreeDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Leave)
        restoreCursor();
    return ZQClientBaseDelegate::eventFilter(watched, event);
}

void ZQChannelRightTreeDelegate::restoreCursor()
{
    if (!m_cursorSet)
        return;
    QApplication::restoreOverrideCursor();
    m_cursorSet = false;
}
