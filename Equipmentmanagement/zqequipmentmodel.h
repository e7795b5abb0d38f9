#pragma once

#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include "zqequipmenttable.h"
#include "zqtreemodel.h"

class DeviceIteminfo;
class QTimer;
class zqchanneldata;
class zqgroupdata;

// The application-wide device list: owns one device object per stored device, shows the table devices as
// 15 columns, answers lookups by id, group, key, name and MAC, stages the logins at start and writes added,
// changed and deleted devices together with their tree nodes and database rows. GUI thread only.
class zqEquipmentModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        ColCheck = 0, ColNumber, ColName, ColAddress, ColType, ColProtocol, ColVersion, ColStatus, ColCloud,
        ColAutoPreview, ColPort, ColChannels, ColP2p, ColDoubleAuth, ColOperation, ColumnCount
    };
    enum Role {
        ConnectedRole = 257, HasP2pRole, StatusRole, FirmwareCheckRole, SdkKindRole, FirstLoginRole, LoginStateRole,
        RecoverPwdSupportRole, RecoverPwdSettableRole, UpgradeStateRole, UpgradeSucceededRole, UpgradeProgressRole,
        UpgradeStatusRole, ParamExportRole, CloudIconRole, CloudStatusRole, CloudKindRole, RemoteSettingRole,
        BatchUpgradeRole
    };
    // Up to this many devices log in at once; more are staged by the login timer.
    static constexpr int kLoginAtOnce = 30;
    static constexpr int kLoginsPerTick = 20;
    static constexpr int kLoginTickMs = 500;

    explicit zqEquipmentModel(QObject *parent = nullptr);
    ~zqEquipmentModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The tree whose device groups and channels follow the device list; set by the service locator.
    void setTreeModel(zqtreemodel *tree) { m_tree = tree; }
    void setProxyModel(QAbstractProxyModel *proxy) { m_proxy = proxy; }
    void setSortState(int column, int order);
    int sortColumn() const { return m_sortColumn; }
    int sortOrder() const { return m_sortOrder; }

    // Takes the devices the database read (moved to this thread) into the model; the list is emptied.
    void loadDevices(QList<DeviceIteminfo *> &loaded);

    DeviceIteminfo *findDevById(qulonglong id) const { return m_idToDevice.value(id); }
    DeviceIteminfo *findDevByGroupId(qulonglong groupId) const;
    DeviceIteminfo *findDevByMac(const QString &mac) const;
    DeviceIteminfo *findDevByKey(const QString &key) const { return m_devByKey.value(key); }
    DeviceIteminfo *findDevByDid(const QString &did) const { return m_cloudByDid.value(did); }
    DeviceIteminfo *devAtRow(int row) const;
    bool containsDevice(DeviceIteminfo *device) const { return m_tableDevices.contains(device); }
    QList<DeviceIteminfo *> checkedDevices() const;
    // Every device, in load and add order.
    const QList<DeviceIteminfo *> &allDevices() const { return m_allDevices; }
    // Every device by ascending id.
    QList<DeviceIteminfo *> getDevList() const;
    int deviceCount() const { return m_allDevices.size(); }
    bool isDeviceNameUsed(qulonglong id, const QString &name) const;
    bool isDuplicateDevice(qulonglong id, const QString &address, int port, const QString &user,
                           QString &existingName) const;
    DeviceIteminfo *findAddedDevice(qulonglong id, const QString &address, int port, const QString &user) const;
    bool isOnlineDevAdded(const QString &p2pId, const QString &ip, int mediaPort, int webPort,
                          const QString &mac) const;
    QString getUniqueDevName(const QString &name, const QString &base, DeviceIteminfo *device = nullptr);
    bool hasCheckedCloudOrRouted() const;
    // The cloud account records the device as one of its P2P devices.
    bool isCloudRecorded(const DeviceIteminfo *device) const { return m_cloudRouteByKey.contains(m_rows.value(device).key); }

    // The device key: lower-case MD5 hex of the P2P ID (ID login) or the address, the port and the user.
    static QString deviceKey(const DeviceIteminfo &device);
    // Takes the device's key anew after the device reported its own port or ID. When another device already has
    // that key the device keeps its old key, nothing of the other device is taken over, and the duplicate is
    // reported; false then.
    bool rekeyDevice(DeviceIteminfo *device);
    // What the list keeps of a device beside its stored columns.
    bool isChecked(const DeviceIteminfo *device) const { return m_rows.value(device).checked; }
    void setChecked(DeviceIteminfo *device, bool checked);
    bool mayLogin(const DeviceIteminfo *device) const { return m_rows.value(device, RowState()).mayLogin; }
    bool isConnected(const DeviceIteminfo *device) const;

    void updateDevRow(DeviceIteminfo *device, int column = -1);
    void emitDevConnectStatusChange(qulonglong id) { emit devConnectStatusChange(id); }
    void resetAndRefreshHeader();
    void resetAndSort();
    void setBatchUpgradeMode(bool on);
    bool batchUpgradeMode() const { return m_batchUpgradeMode; }
    void setFilterText(const QString &text);
    void refilter();
    QString filterText() const { return m_filterText; }
    Qt::CheckState headerCheckState() const;
    void resetConnections();

    // Login scheduling.
    void startUpLogin();
    void logoutAllDevices();
    QTimer *loginTimer() const { return m_loginTimer; }
    QTimer *autoLoginTimer() const { return m_autoLoginTimer; }
    // Stops both login timers; the main window calls it when the application quits.
    void stopLoginTimers();

    // Adding, modifying and deleting.
    void stageDevice(DeviceIteminfo *device, qulonglong parentGroupId);
    bool commitStagedDevices();
    int stagedCount() const { return m_addBatch.size(); }
    // False for a device or id the list already holds.
    bool insertDevice(DeviceIteminfo *device, bool loginNow);
    bool modifyDevice(DeviceIteminfo *device, bool nameChanged);
    bool deleteDevice(int row, DeviceIteminfo *device = nullptr);
    bool deletepartInfo();
    void removeDevices(const QList<DeviceIteminfo *> &devices);
    bool noPostponedDeletes() const { return m_ExecuTaskDev.isEmpty(); }
    DeviceIteminfo *postponedDevice() const { return m_postponedDevice; }
    bool checkBatchUpgrade();
    // The cloud account's side of the table. The P2P key is the ID (or address), the port and the user, unjoined;
    // the record is what the account keeps of a P2P device.
    static QString cloudP2pKey(const DeviceIteminfo &device);
    static QJsonObject cloudP2pEntry(const DeviceIteminfo &device);
    // Starts putting one device into the account group: by its static code, as a P2P record (collected by
    // takeUnsentP2pRecords), or only its cloud-add state when it cannot be added.
    void startCloudBind(DeviceIteminfo *device, const QString &groupId);
    // The records of devices waiting to be recorded as P2P devices that were not sent yet; they count as sent now.
    QJsonArray takeUnsentP2pRecords();
    DeviceIteminfo *pendingStaticAdd(const QString &code) const { return m_pendingCloudAdds.value(code.toLower()); }
    void dropPendingStaticAdd(const QString &code) { m_pendingCloudAdds.remove(code.toLower()); }
    // The answer word of an add by code: true when conflicts wait and no add by code still waits for its answer.
    bool onStaticAddResult(const QString &ret, const QString &cloudId);
    // Cloud ID of an account device bound through a share -> (device being added, that account device).
    const QMap<QString, QPair<DeviceIteminfo *, DeviceIteminfo *>> &cloudConflicts() const { return m_cloudIdExisted; }
    void dropCloudConflict(const QString &cloudId) { m_cloudIdExisted.remove(cloudId); }
    // After a modify: tells the account a cloud device's new name and keeps the account's P2P record of the device
    // (keyed by oldKey, its P2P key before the change) and the list's key map in step.
    void updateCloudRecord(DeviceIteminfo *device, const QString &oldKey, bool nameChanged);
    // Hands the cloud session's answers to an add by code and a removal of shares to the tree's signals, and the
    // answers to P2P records as addCloudByP2PReq; once.
    void routeCloudAnswers();
    // Gives the device objects their way to the cloud account (an add by address); once per process.
    static void installCloudLink();

    // Provisional ids of devices, groups and channels not yet stored; shared with the tree's imports.
    static qulonglong nextDeviceNumber();
    static qulonglong nextGroupId();
    static qulonglong nextChannelId();

signals:
    void checkStateToCustomHeaderView(Qt::CheckState state);
    void delDevForVMSOpReq(qulonglong id);
    void devConnectStatusChange(qulonglong id);
    // A parameter request has finished; device work deferred meanwhile may go on.
    void CompleteQueryDevInfo();
    void addDev(DeviceIteminfo *device);
    void addCloudByP2PReq(const QString &result);
    // A staged device matched a stored one by key; the stored one took the new login and nothing was added.
    void duplicateDevice(DeviceIteminfo *existing, const QString &stagedName);
    // A database write of the list failed: 1 update, 2 delete, 4 add.
    void storeFailed(int operation, qulonglong id);
    // The device object is about to be freed; holders of its pointer let go.
    void deviceDeleted(qulonglong id);
    // The alarm defaults of an added batch were written; the waiting dialog may close.
    void addFinished();
    // The database deletion of devices has ended; the waiting dialog may close.
    void deleteFinished();

public slots:
    void onCheckStateCustomChange(Qt::CheckState state);
    void UpdateNumAndDevTypeRes(DeviceIteminfo *device, bool store);
    void loginDevice();
    void LoginOrOutDev(bool login);

protected:
    void customEvent(QEvent *event) override;

private:
    struct RowState
    {
        bool checked = false;
        bool mayLogin = true;
        bool connectedCleared = false;
        QString key;
    };
    void adopt(DeviceIteminfo *device);
    // The device's refreshes of its row, its key and its tree nodes.
    void wireDevice(DeviceIteminfo *device);
    void emitHeaderState();
    QString displayText(const DeviceIteminfo *device, int column, int row) const;
    QVariant roleValue(const DeviceIteminfo *device, int role) const;
    // Every login and logout of this list goes through here. A login starts on a later turn of the event
    // loop, one device per turn, so that a wave of logins never holds the GUI thread for long.
    void loginOne(DeviceIteminfo *device);
    void startNextLogin();
    void logoutOne(DeviceIteminfo *device);
    static bool hasAdapter(const DeviceIteminfo *device);
    void autoLoginTick();
    // Whether the parameter bridge still runs a call for the device's adapter.
    static bool hasRunningTask(const DeviceIteminfo *device);
    void detachDevice(DeviceIteminfo *device, bool showMessage);
    void dropFromMaps(DeviceIteminfo *device);
    void retryPostponed();
    void finishBatch(bool success);
    void nameChannels(DeviceIteminfo *device, zqgroupdata *group, zqDeviceAddEntry &entry);
    void addTreeNodes(const zqDeviceAddEntry &entry);
    // Tree steps the tree model does not offer yet.
    void removeTreeNodes(DeviceIteminfo *device);
    void freeDevice(DeviceIteminfo *device);
    static void showPopup(int textId);
    static bool customerFlag(int n);

    int m_sortColumn = -1;
    QStringList m_headers;
    QList<DeviceIteminfo *> m_tableDevices;
    int m_sortOrder = 0;
    QList<qulonglong> m_deldev;
    QList<qulonglong> m_ExecuTaskDev;
    DeviceIteminfo *m_postponedDevice = nullptr;
    QList<qulonglong> m_deletedGroupIds;
    QMap<QString, qulonglong> m_nameToId;
    int m_nameSuffix = 0;
    QList<DeviceIteminfo *> m_videoBusyDevices;
    QList<DeviceIteminfo *> m_autoLoginQueue;
    QPointer<QAbstractProxyModel> m_proxy;
    QString m_filterText;
    bool m_batchUpgradeMode = false;
    QMap<qulonglong, DeviceIteminfo *> m_idToDevice;
    QList<DeviceIteminfo *> m_allDevices;
    QTimer *m_loginTimer = nullptr;
    int m_DevCount = 0;
    QList<qulonglong> m_loginIds;
    QSet<qulonglong> m_loginIdSet;
    QList<qulonglong> m_deletedChannelIds;
    bool m_deleting = false;
    QTimer *m_autoLoginTimer = nullptr;
    QList<qulonglong> m_loginStarts;
    QTimer *m_loginStartTimer = nullptr;
    zqDeviceAddItems m_addBatch;
    QMap<QString, DeviceIteminfo *> m_cloudByDid;
    QMap<QString, DeviceIteminfo *> m_cloudByCloudId;
    QMap<QString, DeviceIteminfo *> m_pendingCloudAdds;
    QMap<QString, QPair<DeviceIteminfo *, DeviceIteminfo *>> m_cloudIdExisted;
    QMap<QString, DeviceIteminfo *> m_pendingP2pAdds;
    QMap<QString, DeviceIteminfo *> m_cloudRouteByKey;
    QMap<QString, DeviceIteminfo *> m_devByKey;

    QHash<const DeviceIteminfo *, RowState> m_rows;
    QPointer<zqtreemodel> m_tree;
    // Detached copies of the new channels, for the alarm defaults of a written batch.
    QList<zqchanneldata *> m_batchChannels;
    // Devices removed from the list whose adapter still serves a parameter call; freed when it ends.
    QList<DeviceIteminfo *> m_releasing;
    bool m_cloudRouted = false;
    // The finished signal comes only in local-account mode, so postponed work is also retried on a clock.
    QTimer *m_retry = nullptr;
};
