#pragma once

#include <QColor>
#include <QIcon>
#include <QtGlobal>

class DeviceIteminfo;
class zqchanneldata;
class zqgroupdata;
class zqitemdata;

// What the tree nodes need of the tree model that holds them (device and group lookups, repaints, the
// channel row's store, rights and the theme). The tree model installs itself; without a host a node
// resolves nothing, shows no icon and denies every right.
class zqtreenodehost
{
public:
    enum IconKind { ChannelIcon, GroupIcon, SpeakerIcon, NoPermissionIcon, RootIcon, RemoteGroupIcon, RemoteChannelIcon };
    enum Right { PreviewRight, PlaybackRight, SearchRight, LocalRecordRight };

    virtual ~zqtreenodehost() = default;
    virtual DeviceIteminfo *deviceById(quint64) const { return nullptr; }
    virtual DeviceIteminfo *deviceByGroupId(quint64) const { return nullptr; }
    virtual zqgroupdata *findGroupById(quint64) const { return nullptr; }
    // A node is being destroyed: no map may keep it reachable.
    virtual void forgetNode(zqitemdata *) {}
    // The node's row changed (dataChanged on its index).
    virtual void nodeChanged(zqitemdata *) {}
    // Writes the channel row at once; false when the write failed.
    virtual bool storeChannel(const zqchanneldata &) { return false; }
    virtual bool hasChannelRight(Right, const zqchanneldata *) const { return false; }
    // state: the channel icon code for ChannelIcon, 1 for offline with GroupIcon and SpeakerIcon.
    virtual QIcon icon(IconKind, int, bool) const { return QIcon(); }
    virtual QColor textColor() const { return QColor(); }
    // Live video windows of the view type that show the channel now.
    virtual int playingWindows(const zqchanneldata *, int) const { return 0; }
    // The cloud group the cloud pages work on; 0 when none.
    virtual quint64 currentCloudId() const { return 0; }
    // Whether the node cannot take part in the parking camera binding.
    virtual bool isPlateSceneUnavailable(const zqitemdata *) const { return false; }

    // The latest installed host serves the nodes until it is uninstalled.
    static void install(zqtreenodehost *host);
    static void uninstall(zqtreenodehost *host);
    static zqtreenodehost *current();
};
