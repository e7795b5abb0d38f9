#pragma once

#include "zqtreenodehost.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QPair>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>

#include <functional>

class DeviceIteminfo;
class zqchanneldata;
class zqEquipmentModel;
class zqdatabase;
class zqgroupdata;
class zqitemdata;

// One TLocalRecordSchedule row as the tree takes it.
struct zqrecordschedulerow
{
    quint64 channelId = 0;
    int strategyId = -1;
    bool checked = false;
    bool started = false;
};

// The application-wide device, group and channel tree: roots, device groups with their channels, custom
// groups and the cloud account's groups, every page looking at it through a filter proxy of its own.
// Lives on the GUI thread; between starting a load and its result event the load maps belong to the
// database worker.
class zqtreemodel : public QAbstractItemModel, public zqtreenodehost
{
    Q_OBJECT
public:
    static constexpr quint64 kDeviceRootId = 1;
    static constexpr quint64 kCustomRootId = 2;
    static constexpr int kRefreshDelayMs = 2000;
    static constexpr int kImportLoginBurst = 30;
    // The import's rows are written; the alarm and scene rows of its channels follow.
    static constexpr int kImportStoredEvent = 1054;
    // Channel filter types of the lookups.
    enum ChannelFilter { AnyChannel = 0, CustomOnly = 1, OwnOnly = 2, AnyChannelAnyDevice = 3 };
    // Where the tree's icons come from (the service locator's theme icons).
    using IconSource = std::function<QIcon(IconKind kind, int state, bool dome)>;

    explicit zqtreemodel(QObject *parent = nullptr);
    ~zqtreemodel() override;

    void setEquipmentModel(zqEquipmentModel *devices);
    zqEquipmentModel *equipmentModel() const;
    void setIconSource(const IconSource &source) { m_iconSource = source; }

    // Structure and roles.
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The pages' check roles, each with its own rule and selection list, and renaming (the edit role).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // The channels a page's check role holds, in the order they were checked (roles 359 and 373 share one).
    QList<zqchanneldata *> getSelection(int role) const;
    QList<zqchanneldata *> getLocalPlaybackChannels() const { return getSelection(366); }
    // A remote-playback window stopped: its channel (any number with -1) leaves the list, its tick stays.
    void removePlaybackChannel(quint64 deviceId, int channelNo);
    void removeRepeatVisitorDevice(quint64 deviceId);
    // The clear operations emit nothing; the calling page repaints its view.
    void clearRemotePlaybackSelection();
    void clearLocalPlaybackSelection();
    void clearSmartSelection();
    void clearImagePlaybackSelection();
    void clearTagPlaybackSelection();
    void clearEventSelection();
    void clearBackupSelection();
    void resetFaceOrObjectGroup(zqgroupdata *group, bool face);
    void resetMultiTypeGroup(zqgroupdata *group);
    bool m_itemsDisabled = false;

    // Loading from the database.
    void loadGroups(QObject *receiver);
    // Takes the rows of the map (the map is left empty); copy makes fresh nodes and deletes the rows.
    void buildGroupsFromRows(QMap<quint64, zqgroupdata *> &rows, bool copy);
    // The rows that loadGroups had read.
    void buildGroupsFromRows() { buildGroupsFromRows(m_groups, true); }
    void loadChannels(QObject *receiver);
    void buildChannelsFromRows();
    // Channels whose recordings exist without a strategy (strategy id -1) get their record mark.
    void markRecordedChannels(const QList<QPair<quint64, int>> &channelStrategies);
    void registerChannelDevice(zqchanneldata *channel, bool add);
    void clearImportMaps();

    // Appends the node under the parent (the top node when null) and enters groups and channels in the maps;
    // the parent owns it from here. For building a tree by hand; the operations below keep the row order.
    void appendItem(zqitemdata *node, zqitemdata *parent = nullptr);

    // Insertion, removal and drag moves. A group or channel that addGroup or addChannel refuses stays the
    // caller's; one they take belongs to the tree.
    bool addGroup(zqgroupdata *group, bool writeDb);
    bool addChannel(zqchanneldata *channel, bool writeDb);
    // No database work; true when the last channel of the list found its group.
    bool addChannels(const QList<zqchanneldata *> &channels);
    void registerChannel(zqchanneldata *channel, bool add);
    // Without deleteIt the node leaves the tree but stays in the maps, without a QObject parent.
    void removeNode(zqitemdata *node, bool deleteIt);
    void deleteChannel(quint64 channelId);
    // Channels of PoE switches and of devices of an unknown type stay.
    void deleteDeviceChannels(quint64 deviceId, QList<quint64> &removedIds);
    void deleteGroupsChannels(QList<quint64> &removedIds, const QList<quint64> &groupIds);
    void deleteGroup(quint64 groupId, bool writeDb);
    // The editors' channels of the device.
    void removeDeviceNodes(quint64 deviceId);
    void renameChannel(zqitemdata *node, const QString &name);
    void removeChannelFromSelections(zqchanneldata *channel);

    // Node and index helpers.
    QModelIndex indexOfNode(zqitemdata *node) const;
    QModelIndex getItemIndex(zqitemdata *node) const;
    zqitemdata *getItem(const QModelIndex &index) const;
    int getItemType(const QModelIndex &index) const;
    zqgroupdata *getTopNode() const { return m_topNode; }

    // Lookups.
    zqgroupdata *findGroupById(quint64 id) const override { return m_groups.value(id); }
    QList<zqgroupdata *> getAllGroups() const { return m_groups.values(); }
    void collectGroupIds(quint64 id);
    const QMap<quint64, quint64> &collectedGroupIds() const { return m_groupIds; }
    void clearCollectedGroupIds() { m_groupIds.clear(); }
    QList<zqgroupdata *> getCheckedCloudGroups() const;
    zqchanneldata *findChannelById(quint64 id, int filter) const;
    zqchanneldata *findChannelByDev(quint64 deviceId, quint64 channelNo, bool inCustom) const;
    void getChannelsByDevId(quint64 deviceId, QList<zqchanneldata *> &out, int channelNo, int filter) const;
    QList<zqchanneldata *> getDevChannels(quint64 deviceId) const;
    QList<zqchanneldata *> getAllChannels(int filter) const;
    QList<zqchanneldata *> getChannelsUnder(zqitemdata *node, int filter) const;
    QList<zqchanneldata *> getChannelsByGroup(quint64 groupId) const;
    QMap<quint64, zqchanneldata *> getChannelMap() const { return m_channels; }
    bool isStrategyRecording(int strategyId) const;
    // Refills the in-use list with the channels below the node whose device has a live or playback session
    // open; whether any was found.
    bool hasChannelsInUse(zqitemdata *node);
    QList<zqchanneldata *> getInUseChannels() const { return m_selections.value(kInUseList); }
    // The cloud group the cloud pages work on (0 when none).
    void setCurrentCloudId(quint64 id) { m_currentCloudId = id; }
    // Coalesced repaint of the whole tree: at most one per kRefreshDelayMs, that long after the first call.
    void refreshLater();

    // Tree building.
    void createRootNodes();
    void buildTree(bool fromImport);
    void buildSubtree(zqgroupdata *group, bool fromImport);
    void attachChannels(zqgroupdata *group, bool fromImport);
    // Writes the import maps (groups, devices, channels) with fresh ids, then enters them in the tree and
    // the device list (importDBEnd).
    void storeImportedItems();
    zqgroupdata *customRoot() const { return m_customRoot; }
    zqgroupdata *cloudRoot() const { return m_cloudRoot; }
    // The group row of type 11 that stands for the cloud root in the current login mode; 0 when not loaded.
    quint64 cloudRootId() const { return m_cloudRootId; }

    // Edits and device-driven updates.
    bool saveGroup(zqgroupdata *group);
    bool saveChannel(zqchanneldata *channel);
    void moveGroupTo(zqgroupdata *group, zqgroupdata *parent);
    void updateChannelsOnline(DeviceIteminfo *device, int channelNo, bool useChannelStates, bool quiet);
    void updateEditorChannelsOnline(DeviceIteminfo *device, int channelNo, bool useChannelStates);
    void updateDeviceGroup(DeviceIteminfo *device);
    void refreshNode(zqitemdata *node);
    void emitNodeChanged(zqitemdata *node);
    void applyLocalRecordSchedule(const QList<zqrecordschedulerow> &rows);
    void markChannelsOnMap(const QList<quint64> &ids);
    // The channels outside any device's group list that the editors show (none unless a page adds them).
    QList<zqchanneldata *> &editorChannels() { return m_devChannelList; }

    // zqtreenodehost
    DeviceIteminfo *deviceById(quint64 id) const override;
    DeviceIteminfo *deviceByGroupId(quint64 groupId) const override;
    void forgetNode(zqitemdata *node) override;
    void nodeChanged(zqitemdata *node) override { refreshNode(node); }
    bool storeChannel(const zqchanneldata &channel) override;
    bool hasChannelRight(Right right, const zqchanneldata *channel) const override;
    QIcon icon(IconKind kind, int state, bool dome) const override;
    QColor textColor() const override;
    int playingWindows(const zqchanneldata *, int) const override { return 0; }
    quint64 currentCloudId() const override { return m_currentCloudId; }
    bool isPlateSceneUnavailable(const zqitemdata *node) const override;

    // Role values the views set on the model.
    QPersistentModelIndex m_index381;
    bool m_value381 = false;
    QPersistentModelIndex m_viewHoverIndex;
    bool m_value382 = false;
    bool m_value389 = false;
    int m_hoverGroupState = -1;
    QPersistentModelIndex m_dropIndex;
    QPersistentModelIndex m_buttonHoverIndex;
    bool m_dropAbove = false;
    bool m_hoverButtonsHidden = true;

signals:
    void impUpdateModel(zqgroupdata *group);
    void importDBEnd();
    void SendExpandPreviewSig();
    void sendrefreshmodelsig();
    void createFaceDevBtnReq();
    void createHVObjDevBtnReq();
    void updataHeatMap(zqchanneldata *channel, bool on);
    void updataCross(zqchanneldata *channel, bool on);
    void UpdataMultiType();
    void UpdataImagePlayView();
    void UpdataConfig();
    void localPbMonthSearchReq(zqchanneldata *channel, bool checked);
    void UpdateLicensePlate(DeviceIteminfo *device);
    void SendCkBoxChangeToPB(zqchanneldata *channel);
    void UpdataTagPlayView();
    void UpdataSmartPlayback(zqchanneldata *channel);
    void UpdataEventPlayView();
    void UpdataBackupView();
    void UpdataAttendance(DeviceIteminfo *device);
    void UpdataRepeatVisitors(DeviceIteminfo *device);
    void UpdataSelDevPic(DeviceIteminfo *device);
    void UpdataFaceStatistics(DeviceIteminfo *device);
    void UpdataHumanVehicleStatistics(DeviceIteminfo *device);
    void closeEdit(QModelIndex index);
    // A cloud folder renamed in the tree: the cloud session renames the account's group.
    void setCloudGroupNameReq(const QString &name, quint32 cloudGroupId, int flag);
    // The cloud's answers to an add by static code and to a removal of shared devices: result word, answer body
    // and the request body that was sent.
    void addCloudByStaticReq(const QString &ret, const QJsonObject &body, const QJsonObject &request);
    void delCloudDevRes(const QString &ret, const QJsonObject &body, const QJsonObject &request);

    void delDevByIDSig(qulonglong deviceId);
    // type 0: one channel is being deleted (its id); type 1: the channels of deleted devices left the tree.
    void deleteItemForhotSpotDeleted(int type, qulonglong chID);
    // A channel node is about to be deleted: the alarm list, the recorder and the channel table let go of it.
    void channelRemovedReq(quint64 channelId, quint64 deviceId, quint64 channelNo);
    // Operation-log rows: main type 1 group, 2 device, 3 channel; sub-type 0 add, 1 delete, 2 modify. The
    // node is null for a channel the tree does not know.
    void operationLogReq(int mainType, int subType, zqitemdata *node);

public slots:
    void updatatoGroup(zqgroupdata *group);
    // Moves the source node to the target (custom-group views drop here).
    void dragInModRes(const QModelIndex &source, const QModelIndex &target);
    // Declared for the views; no page connects it.
    void dragItemRes(const QModelIndex &source, const QModelIndex &target);

private slots:
    void impModelData();

protected:
    void customEvent(QEvent *event) override;

private:
    void rekeyImportedGroups(zqdatabase *db, quint64 oldParent, quint64 newParent, QSet<zqgroupdata *> &done);
    bool storeImportedChannels(zqdatabase *db);
    bool isExcludedDevice(const zqchanneldata *channel) const;
    bool keepByFilter(const zqchanneldata *channel, int filter) const;
    QVariant groupToolTip(const zqgroupdata *group) const;
    void appendRoot(zqgroupdata *root);
    void insertNode(zqgroupdata *parent, zqitemdata *node);
    void insertNodeAt(zqitemdata *parent, zqitemdata *node, int row);
    // Enters the group in the map, and in the tree when its parent is known.
    void placeGroup(zqgroupdata *group);
    void dropChannel(zqchanneldata *channel, QList<quint64> &removedIds);
    // Moves the node to the row of the new parent, the row counted before the move.
    void moveNodeTo(zqitemdata *node, zqitemdata *newParent, int row);
    static bool isInside(const zqitemdata *node, const zqitemdata *ancestor);
    void dropOfflineSelections(DeviceIteminfo *device, zqgroupdata *group);
    static int selectionKey(int role);
    bool renameFromEditor(const QModelIndex &index, zqitemdata *node, const QString &name);
    bool setRemotePlaybackState(zqitemdata *node, int role, int state);
    bool setLocalPlaybackState(zqitemdata *node, int state);
    bool setStatisticsState(zqitemdata *node, int role, int state);
    bool setOneGroupPlaybackState(zqitemdata *node, int role, int state);
    bool setSmartPlaybackState(zqitemdata *node, int state);
    bool setCountingMapState(zqitemdata *node, int role, int state);
    bool setPeopleCountingState(zqitemdata *node, int state);
    bool setLimitedDevicesState(zqitemdata *node, int role, int state);
    void recomputeFromChildren(zqitemdata *parent, int role);
    void emitLimitedDevicesSignal(int role);
    void resetDown(zqitemdata *node, int role, bool recursive);
    void clearListed(int role);
    void clearEveryChannel(int role);
    void dropOtherGroups(int role, quint64 groupId, QList<zqitemdata *> &parents);
    void recomputeUpward(zqitemdata *node, int role);

    QPointer<zqEquipmentModel> m_devices;
    IconSource m_iconSource;
    zqgroupdata *m_topNode = nullptr;
    zqgroupdata *m_customRoot = nullptr;
    zqgroupdata *m_cloudRoot = nullptr;
    quint64 m_cloudRootId = 0;
    QMap<quint64, zqgroupdata *> m_groups;
    QMap<quint32, zqgroupdata *> m_cloudFolders;
    QHash<quint64, QList<zqgroupdata *> *> m_childrenByParent;
    QMap<quint64, zqchanneldata *> m_channels;
    QMap<quint64, QMultiMap<quint64, zqchanneldata *>> m_devChannels;
    QList<zqchanneldata *> m_devChannelList;
    QMap<quint64, quint64> m_groupIds;
    QHash<int, QList<zqchanneldata *>> m_selections;
    // Keys of the selection lists that belong to no check role: the in-use list, and the channels the parking
    // camera binding leaves out.
    static constexpr int kInUseList = -1;
    static constexpr int kBindingExclusionList = -2;
    quint64 m_currentCloudId = 0;
    // The database worker's by-device copy of the channel rows, filled with m_channels.
    QMap<quint64, QMap<quint64, zqchanneldata *>> m_loadedDevChannels;
    bool m_refreshArmed = true;
    // While buildTree runs: the channels not yet placed, by group id.
    QHash<quint64, QList<zqchanneldata *>> *m_buildingChannels = nullptr;

public:
    // Import maps: filled by the device pages' import before storeImportedItems.
    QMap<quint64, zqgroupdata *> m_pendingGroups;
    QMap<quint64, zqchanneldata *> m_pendingChannels;
    QMap<QString, DeviceIteminfo *> m_pendingDevices;
    QMap<quint64, QPair<quint64, quint64>> m_rekeyMap;
};
