#pragma once

#include "tnright.h"
#include "zqchannelright.h"

#include <QList>
#include <QMap>
#include <QObject>

#include <memory>

class QAbstractItemModel;
class QModelIndex;
class zqchanneldata;
class zqgroupdata;
class zqitemdata;
class zqrightsmodel;
struct zquser;

// The rights of the logged-in user: the fifteen group rights of its rights group and the eight channel
// rights, combined for channels with the cloud share rights and the device account's own permissions.
// No user means no rights.
class zqCurUserRight : public QObject
{
    Q_OBJECT
public:
    // Share kinds of getChannelState.
    enum ShareKind { SharePreview = 0, SharePtz = 1, SharePlayback = 4, ShareNone = -1 };
    // Answers of getChannelState.
    enum ShareState { ShareUnknown = 0, ShareDenied = 1, ShareGranted = 2 };

    // The device tree's lookups; the tree offers them once it exists. Without them a channel of a custom
    // group finds no own channel and no group carries a cloud id.
    class TreeLookup
    {
    public:
        virtual ~TreeLookup() = default;
        virtual zqgroupdata *findGroupById(quint64 id) const = 0;
        // Every channel node outside custom groups, in the tree's order.
        virtual QList<zqchanneldata *> ownChannels() const = 0;
        // The tree itself for views that show it, and the node of one of its indexes; none by default.
        virtual QAbstractItemModel *treeModel() const { return nullptr; }
        virtual zqitemdata *itemAt(const QModelIndex &) const { return nullptr; }
    };
    static void setTreeLookup(TreeLookup *lookup);
    // Null while the tree offers none.
    static TreeLookup *getTreeLookup();

    // Reads the channel rights of the user's group (one blocking read) unless the user is the administrator.
    zqCurUserRight(const std::shared_ptr<zquser> &user, const zqrightsmodel *rights, QObject *parent = nullptr);
    ~zqCurUserRight() override;

    bool hasRight(int bit) const;
    bool hasPreviewRight(const zqchanneldata *item) const;
    bool hasPtzRight(const zqchanneldata *item) const;
    bool hasCaptureRight(const zqchanneldata *item) const;
    bool hasRecordRight(const zqchanneldata *item) const;
    bool hasPlaybackRight(const zqchanneldata *item) const;
    bool hasBackupRight(const zqchanneldata *item) const;
    bool hasLocalRecordRight(const zqchanneldata *item) const;
    bool hasSearchRight(const zqchanneldata *item) const;
    bool hasAllRights() const;
    bool isNotOrdinaryUser() const;

    int getChannelState(const zqchanneldata *item, int kind) const;
    bool hasDevicePermission(int kind, const zqchanneldata *item) const;
    const zqchanneldata *findChannelItem(const zqchanneldata *item) const;
    const zqChannelRight *findChannelRight(const zqchanneldata *item) const;
    void addChannelRight(qint64 groupChannelId, const zqChannelRight &right);

    // The logged-in user's group right; false while nobody is logged in.
    static bool currentHasRight(int bit);

private:
    struct Check;
    bool isAdministratorLike() const;
    bool channelCheck(const Check &check, const zqchanneldata *item) const;
    bool inCloudGroup(const zqchanneldata *item) const;
    void onChannelRightsAdded(const QList<zqChannelRight> &rights);

    std::shared_ptr<zquser> m_user;
    bool m_hasGroup = false;
    TNRight m_group;
    QMap<qint64, zqChannelRight> m_channels;
};
