#pragma once

#include "zqclientbasedelegate.h"

#include <QPoint>
#include <QVector>

class zqclientdelegatebtn;

// Draws the call, add and delete buttons of each preset row and edits names and dwell times. It never
// changes whether a preset is set, nor its name: the panel asks the device and records what it accepted.
class presetCruiseDelegate : public ZQClientBaseDelegate
{
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 20;
    static constexpr int kButtonHeight = 20;
    static constexpr int kButtonSpacing = 4;
    static constexpr int kToolTipMs = 5000;
    static constexpr int kCallTipText = 1886;
    static constexpr int kAddTipText = 1887;
    static constexpr int kDeleteTipText = 58;
    static constexpr int kEmptyNameText = 1256;

    enum ButtonKind { CallKind = 0, AddKind, DeleteKind };
    struct Button
    {
        ButtonKind kind;
        QRect rect;
    };

    explicit presetCruiseDelegate(QObject *parent = nullptr);

    // The offered buttons of a cell and where they lie, at the current scale.
    QVector<Button> buttons(const QRect &cell, int mask) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

signals:
    void callPoint(int row, const QString &name, int time);
    void addPoint(int row, const QString &name, int time);
    void deletePoint(int row, const QString &name, int time);
    void renamePoint(int row, const QString &name, int time);
    void changeCruiseTime(int row, const QString &name, int time);

private:
    zqclientdelegatebtn *m_addButton = nullptr;
    zqclientdelegatebtn *m_deleteButton = nullptr;
    zqclientdelegatebtn *m_callButton = nullptr;
    QPoint lastMousePos;
    bool m_handled = false;
    bool buttonPressed = false;
    ButtonKind m_pressedKind = CallKind;
    int m_pressedRow = -1;
};
