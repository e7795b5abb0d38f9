#pragma once

#include <QStyledItemDelegate>

class SSPushButton;

// Item delegate of the group-editing trees: draws the drop marker of a drag on the tree model's drop
// target row and, when asked to, edit and delete buttons on the hovered row. The view's press handler
// tests the same rectangles through buttonRect.
class TreeViewLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The tree model's row-button geometry.
    static constexpr int kButtonWidth = 20;
    static constexpr int kButtonHeight = 20;
    static constexpr int kButtonSpacing = 4;
    static constexpr int kButtonCount = 2;
    static constexpr int kRightMargin = 30;
    // Roles the tree model answers only for its drop target row and its hovered row.
    static constexpr int kDropMarkerRole = 357;
    static constexpr int kButtonsHiddenRole = 358;
    static constexpr int kMarkerWidth = 2;

    explicit TreeViewLineDelegate(bool showButtons, QObject *parent = nullptr);
    ~TreeViewLineDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool showsButtons() const { return m_showButtons; }
    // Rectangle of button i (0 edit, 1 delete) on a row of that rectangle.
    static QRect buttonRect(const QRect &itemRect, int i);

private:
    bool m_showButtons;
    SSPushButton *m_editButton;
    SSPushButton *m_deleteButton;
};
