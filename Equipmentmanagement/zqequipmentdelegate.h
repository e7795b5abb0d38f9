#pragma once

#include "zqclientbasedelegate.h"

#include <QList>
#include <QPoint>
#include <QPointer>

class QAbstractProxyModel;
class zqclientdelegatebtn;

// The device table's pictures: check box, status or upgrade progress, cloud state, QR and double-authentication
// buttons and the row's operation buttons. Reads the device list's roles; clicks come out as signals carrying the
// device list's row, whatever the sorting of the view.
class zqEquipmentDelegate : public ZQClientBaseDelegate
{
    Q_OBJECT
public:
    enum Button { ModifyButton, RemoteButton, LoginButton, DeleteButton, ExportButton, UpgradeButton, RecoverButton };
    static constexpr int kIconSide = 20;
    static constexpr int kSpacing = 5;
    static constexpr int kTipMilliseconds = 5000;

    explicit zqEquipmentDelegate(QObject *parent = nullptr);
    ~zqEquipmentDelegate() override;

    void setProxyModel(QAbstractProxyModel *proxy) { m_proxy = proxy; }
    // Restores a pointing-hand cursor; true when there was one, so the page repaints the table.
    bool restoreCursor();

    // The operation buttons of a row, in their order, and where they lie in the cell.
    QList<Button> buttons(const QModelIndex &index) const;
    QList<QRect> buttonRects(const QRect &cell, int count) const;
    // The operation buttons' layout, shared with the LAN table's delegate: centred, 20 wide, 5 apart, scaled.
    static QList<QRect> layoutButtons(const QRect &cell, int count, double scale);
    QRect iconRect(const QRect &cell) const;
    QRect cloudRect(const QRect &cell) const;
    // The texts of the status and cloud cells' tooltips; empty for none.
    static QString statusTip(const QModelIndex &index);
    static QString cloudTip(int cloudStatus, int cloudIcon);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

signals:
    void ModifyInfo(int row);
    void RemoteInfo(int row);
    void LoginOrOutDev(int row, bool connected);
    void deleteInfo(int row);
    void exportParameters(int row);
    void upgradeDev(int row);
    void setRecoverWay(int row);
    void getP2PID(int row);
    void SetDoubleAuthDev(int row);
    void GetPasswordRuleSig(int row);
    void reconnectSig(int row);
    void recoverPwd(int row);

private:
    int sourceRow(const QModelIndex &index) const;
    void emitButton(Button button, const QModelIndex &index);
    void showTip(const QPoint &globalPos, const QString &text);
    bool singleButtonEvent(QEvent *event, const QStyleOptionViewItem &option, const QModelIndex &index);
    static void paintIcon(zqclientdelegatebtn *icon, QPainter *painter, const QRect &rect, const QString &image);

    zqclientdelegatebtn *m_qr = nullptr;
    QPoint m_hover{-1, -1};
    QList<zqclientdelegatebtn *> m_buttons;
    zqclientdelegatebtn *m_status = nullptr;
    zqclientdelegatebtn *m_cloud = nullptr;
    zqclientdelegatebtn *m_check = nullptr;
    zqclientdelegatebtn *m_doubleAuth = nullptr;
    bool m_handled = false;
    bool m_pressed = false;
    QPointer<QAbstractProxyModel> m_proxy;
};
