#pragma once

#include "zqclientbasedelegate.h"

#include <QList>
#include <QPoint>

class zqclientdelegatebtn;

// The LAN table's pictures: check box, cloud state with its text, the P2P QR button and the row's operation
// buttons (add, edit or activate, password recovery). Clicks come out as signals carrying the model row; while
// the model is busy every button is drawn disabled and ignores clicks.
class zqonlinedevicesdelegate : public ZQClientBaseDelegate
{
    Q_OBJECT
public:
    enum Button { AddButton, EditButton, RecoverButton };
    static constexpr int kIconSide = 20;
    static constexpr int kSpacing = 5;
    static constexpr int kCloudTextWidth = 70;
    static constexpr int kTipMilliseconds = 5000;
    static constexpr int kActivationTipMilliseconds = 3000;

    explicit zqonlinedevicesdelegate(QObject *parent = nullptr);
    ~zqonlinedevicesdelegate() override;

    // The operation buttons of a row, in their order, and where they lie in the cell.
    static QList<Button> buttons(const QModelIndex &index);
    QList<QRect> buttonRects(const QRect &cell, int count) const;
    // Whether a button of the row takes clicks: the model is not busy, and only the add button serves devices
    // of other makers' SDKs.
    static bool isActive(Button button, const QModelIndex &index);
    QRect cloudRect(const QRect &cell, int cloudStatus) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

signals:
    void GetP2PIDInfoRequest(int row);
    void AddDeviceRequest(int row);
    void EidtedDevInfoRequest(int row);
    void RecoverPwd(int row);

private:
    void emitButton(Button button, int row);
    static void showTip(const QPoint &globalPos, const QString &text, int milliseconds);
    bool qrEvent(QEvent *event, const QStyleOptionViewItem &option, const QModelIndex &index);
    bool operationEvent(QEvent *event, const QStyleOptionViewItem &option, const QModelIndex &index);

    zqclientdelegatebtn *m_qr = nullptr;
    QList<zqclientdelegatebtn *> m_buttons;
    zqclientdelegatebtn *m_cloud = nullptr;
    zqclientdelegatebtn *m_check = nullptr;
    QPoint m_hover{-1, -1};
    bool m_pressed = false;
};
