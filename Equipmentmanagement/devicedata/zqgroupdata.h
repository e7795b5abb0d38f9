#pragma once

#include "zqitemdata.h"

class DeviceIteminfo;

// A group node: a root, a device's group, a custom group or a group of the cloud account, with what TGroup
// stores of it.
class zqgroupdata : public zqitemdata
{
    Q_OBJECT
public:
    // TGroup.GroupType.
    enum GroupType {
        NewGroup = 1,
        CustomGroup = 2,
        DeviceGroup = 3,
        OldGroup = 10,
        CloudRootRow = 11,
        CloudDeviceGroup = 12,
        CloudFolder = 13
    };

    explicit zqgroupdata(QObject *parent = nullptr);
    ~zqgroupdata() override;

    bool isCustomGroup() const;
    bool isCloudGroup() const;
    bool isOnline() const override { return !m_offline; }
    // Row at which the node goes among the children: groups first by name, then channels by sort key.
    int insertPosition(const zqitemdata *node) const;
    void copyFrom(const zqgroupdata &group);
    // The device whose group id is this node's id; null when none.
    DeviceIteminfo *getDevice() const;
    bool isSpeakerGroup() const;
    bool isPendingTypeGroup() const;
    bool isSwitchGroup() const;

    QIcon getIcon(int role) override;
    QIcon getRemoteIcon() override;
    // Whether the group is shown in the view type; a group that passes by name is tested against pattern.
    bool filterAccept(const QRegExp &pattern, int viewType) const override;
    // useText false: a group that passes by name passes whatever its name.
    bool filterAcceptEx(const QRegExp &pattern, int viewType, bool useText) const;
    bool filterAcceptNoText(int viewType) const { return filterAcceptEx(QRegExp(), viewType, false); }
    // final true: the result is the answer; final false: the name decides when allowName, else reject.
    bool evaluateGroupFilter(int viewType, bool &final, bool &allowName) const;
    // Children bound to a parking camera.
    int boundChildCount() const;

    QIcon m_icon;
    bool m_offline = true;
    bool m_faceConfig = false;
    bool m_hvSearch = false;
    bool m_heatMap = false;
    bool m_aiCc = false;
    bool m_licensePlate = false;
    bool m_doorbell = false;
    bool m_ccScenario = false;
    bool m_aiEventSnap = false;
    bool m_loginInfoReceived = false;
    bool m_ownSdk = false;
    bool m_rightsSelected = false;
    quint64 m_parentId = 0;
    int m_groupType = NewGroup;
    quint32 m_cloudGroupId = 0;
    bool m_listed = true;
    int m_groupLoginModel = 0;
};
