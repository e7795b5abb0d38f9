#include "treeviewlinedelegate.h"

#include "sspushbutton.h"
#include "zqthemepath.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>

TreeViewLineDelegate::TreeViewLineDelegate(bool showButtons, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_showButtons(showButtons)
    , m_editButton(new SSPushButton)
    , m_deleteButton(new SSPushButton)
{
    // The buttons are never shown; the style paints them into the row.
    m_editButton->setIcon(QIcon(getPngPath(QStringLiteral("Equipmentmanagement/Edit"))));
    m_deleteButton->setIcon(QIcon(getPngPath(QStringLiteral("Equipmentmanagement/delete"))));
}

TreeViewLineDelegate::~TreeViewLineDelegate()
{
    delete m_editButton;
    delete m_deleteButton;
}

QRect TreeViewLineDelegate::buttonRect(const QRect &itemRect, int i)
{
    const int x = itemRect.left() + itemRect.width() + i * (kButtonWidth + kButtonSpacing) + kRightMargin
                  - (kButtonCount - 1) * kButtonSpacing - kButtonCount * kButtonWidth;
    const int y = itemRect.top() + (itemRect.height() - kButtonHeight) / 2;
    return QRect(x, y, kButtonWidth, kButtonHeight);
}

void TreeViewLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem plain(option);
    plain.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, plain, index);
    if (!index.isValid())
        return;

    const QRect r = option.rect;
    const QVariant above = index.data(kDropMarkerRole);
    if (above.isValid()) {
        const QPen previous = painter->pen();
        painter->setPen(QPen(Qt::black, kMarkerWidth));
        if (above.toBool())
            painter->drawLine(r.topRight(), r.topLeft());
        else
            painter->drawLine(r.bottomRight(), r.bottomLeft());
        painter->setPen(previous);
    }

    const QVariant hidden = index.data(kButtonsHiddenRole);
    if (!m_showButtons || !hidden.isValid() || hidden.toBool())
        return;
    for (int i = 0; i < kButtonCount; ++i) {
        QStyleOptionButton button;
        button.state = QStyle::State_Enabled;
        button.rect = buttonRect(r, i);
        SSPushButton *widget = i == 0 ? m_editButton : m_deleteButton;
        button.icon = widget->icon();
        button.iconSize = QSize(kButtonWidth, kButtonHeight);
        QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter, widget);
    }
}
