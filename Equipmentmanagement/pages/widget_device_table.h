#pragma once

#include "zqclientbasewidget.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointer>

class DeviceIteminfo;
class QHBoxLayout;
class QModelIndex;
class QTimer;
class QVBoxLayout;
class zqclientbaselabel;
class zqclientbasemenu;
class zqclientbasetableview;
class zqclientcheckheaderview;
class zqclienticonlineedit;
class zqclienticonpushbtn;
class zqclientpathlineedit;
class Widget_Device_Add;
class zqEquipment;
class zqEquipmentDelegate;
class zqEquipmentModel;
class zqequipmentproxy;
class zqtreemodel;
class zqwaitingdialog;

// The device table tab of the device management page: every device of the inventory, one row each, through the
// application-wide device list, with the filter, the sort, the check marks, the batch buttons and the per-row
// buttons of the row delegate. Every action checks the user's rights where it acts. GUI thread only.
class widget_device_table : public zqclientbasewidget
{
    Q_OBJECT
public:
    static constexpr int kDeviceManagementRight = 4;
    static constexpr int kNoRightText = 5442;
    static constexpr int kQueryIntervalMs = 1000;
    static constexpr int kBusySeconds = 60;
    static constexpr int kRowHeight = 28;
    static constexpr int kButtonSide = 32;
    static constexpr int kDovrelFlag = 5;
    static constexpr int kModifyMenuFlag = 48;
    static constexpr int kAutoLoginFlag = 108;
    static constexpr int kDoubleAuthFlag = 117;
    static constexpr int kMaxCloudTextLength = 64;

    explicit widget_device_table(QWidget *parent = nullptr);
    ~widget_device_table() override;

    // The user's standing for the table: the administrator may add and import; managing devices (delete, login
    // and logout, upgrade, configuration import, list export) needs the device page's right. With no rights object
    // only the administrator's session passes; a cloud account manages the devices of its own account.
    static bool isAdministrator();
    static bool mayManageDevices();

    zqEquipmentModel *model() const;
    zqclientbasetableview *tableView() const { return m_tableView; }
    const QMap<int, int> &columnWidths() const { return m_columnWidths; }
    // The widths the columns get for a view of the given width and scale (the rule of the resize event).
    QList<int> computeColumnWidths(int viewWidth, int scrollBarWidth, double scale) const;

    // Found devices of the LAN search: unique names (names given earlier in the batch count), queued and committed
    // together; the busy indicator at point while the database write runs. The list hands its devices over.
    void addFoundDevices(const QList<DeviceIteminfo *> &devices, const QPoint &point);
    // The records of the LAN search, each made into a device and added as above.
    void addOnlineDevice(const QList<zqEquipment *> &found, const QPoint &point);
    static DeviceIteminfo *deviceFromFound(const zqEquipment &record);
    // Deferred delete, re-run every second by m_queryTimer until the model is idle.
    void onQueryDevInfoComplete();

signals:
    void UpdataChannelTable(const QModelIndex &index);
    void sendDeviceSig(DeviceIteminfo *device);
    void OpenPreviewSig(DeviceIteminfo *device);
    void sendCloudDevByStaticSig(DeviceIteminfo *device);
    void sendupgradeprogress(const QString &text);
    // Actions whose windows belong to the main window or to other pages; whoever hosts the page connects them.
    void remoteSettingRequest(DeviceIteminfo *device, bool advanced);
    void switchUserRequest();
    void upgradeRequest(DeviceIteminfo *device);
    void passwordRequest(DeviceIteminfo *device, int action);
    void exportRequest(int kind);
    void parameterExportRequest(DeviceIteminfo *device);
    void importRequest();
    void configImportRequest();
    void batchUpgradeRequest();
    // A table action was refused for want of the right.
    void actionRefused(int textId);

public slots:
    bool addDevice();
    void deleteSelectedInfo();
    void RevAddDevice(DeviceIteminfo *device);
    void DeleteLoginDevRes(DeviceIteminfo *device);
    void SearchFilter();
    void LoginOrOutCurdev(int row, bool online);
    void LoginOrOutSelDev();
    void AddToCloudByStatic();
    void UpdateCloudP2PDev();
    void cloudServerAddStaticRsp(const QString &ret, const QJsonObject &body, const QJsonObject &request);
    void DelCloudDeviceRes(const QString &ret, const QJsonObject &body, const QJsonObject &request);
    // The second user's authorisation of a device whose login waits for it.
    void RecvDoubleAuthRes(int row);
    // Renames the device on the device after the rename dialog.
    void ModifyDeviceName(DeviceIteminfo *device);
    void sortByColumnRes(int column);

private slots:
    void ModifyInfoEx(int row);
    void ModifyInfo(int row);
    void deleteInfo(int row);
    void RemoteSetting(int row);
    void getP2PID(int row);
    void reconnectSlot(int row);
    void upgradeDevSlot(int row);
    void getFirstLoginInfo(int row);
    void recvRecoverPwdSlot(int row);
    void addRecoverWay(int row);
    void getDeviceConfig(int row);
    // The device's word on a second authorisation, in the message pop-up.
    void doubleAuthAnswered(bool accepted, const QString &reason);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void buildForm();
    void initForm();
    void Creatconnect();
    void applyButtonVisibility();
    zqclienticonpushbtn *makeButton(const char *name, const char *icon, int tipId);
    void applyColumnWidths();
    // Deletes one device, asking first unless known; true when it went or its removal is under way.
    bool deleteOne(int row, DeviceIteminfo *device, bool ask);
    void afterDelete();
    // The add-device dialog run modally over the page, and what it left.
    struct EditorOutcome
    {
        int result = -1;
        QObject *handed = nullptr;
        DeviceIteminfo *device = nullptr;
        bool nameChanged = false;
    };
    EditorOutcome runEditor(Widget_Device_Add *content, int titleId);
    // What a modify accepted by its dialog changes beyond the device: its row, its tree node, the cloud record.
    void applyModify(DeviceIteminfo *device, const QString &oldKey, bool nameChanged);
    bool refuseUnlessManager();
    bool refuseUnlessAdministrator();
    // True with a cloud account logged in; otherwise says so and asks for the switch-user login.
    bool cloudReady();
    bool confirm(int textId, int titleId);
    void showBusy(const QPoint &point);
    void showBusyOverTable();
    void stopBusy();
    static void popup(int textId);
    static bool customerFlag(int n);

    QMap<int, int> m_columnWidths;
    QTimer *m_queryTimer = nullptr;
    zqclientbasemenu *m_remoteMenu = nullptr;
    zqclientbasemenu *m_modifyMenu = nullptr;
    zqclientbasemenu *m_exportMenu = nullptr;
    bool m_bUpgradeMode = false;
    QPointer<zqEquipmentModel> m_model;
    QPointer<zqtreemodel> m_tree;
    zqequipmentproxy *m_proxy = nullptr;
    zqEquipmentDelegate *m_delegate = nullptr;
    zqclientcheckheaderview *m_header = nullptr;
    zqwaitingdialog *m_waiting = nullptr;

    QVBoxLayout *m_verticalLayout = nullptr;
    zqclienticonlineedit *m_FilterEdit = nullptr;
    zqclientbasewidget *m_upgradeWidget = nullptr;
    zqclientbaselabel *m_labPath = nullptr;
    zqclientpathlineedit *m_FileEdit = nullptr;
    zqclienticonpushbtn *m_pbtnUpdate = nullptr;
    zqclientbaselabel *m_labMost = nullptr;
    QHBoxLayout *m_pBtnLayout = nullptr;
    zqclienticonpushbtn *m_BtnUpdateCloudP2P = nullptr;
    zqclienticonpushbtn *m_AddDevToCloudBtn = nullptr;
    zqclienticonpushbtn *m_pbtnImportConfig = nullptr;
    zqclienticonpushbtn *m_pbtnBatchUpgrade = nullptr;
    zqclienticonpushbtn *m_batchlogin = nullptr;
    zqclienticonpushbtn *m_batchlogout = nullptr;
    zqclienticonpushbtn *m_pbtnExportDevice = nullptr;
    zqclienticonpushbtn *m_pbtnImportDevice = nullptr;
    zqclienticonpushbtn *m_pbtnAddDevice = nullptr;
    zqclienticonpushbtn *m_pdeleteDevice = nullptr;
    zqclientbasetableview *m_tableView = nullptr;
};
