#pragma once

#include "zqitemdata.h"

class DeviceIteminfo;

// A channel node of the device tree (kind 4), with what TGroupChannel stores of it.
class zqchanneldata : public zqitemdata
{
public:
    static constexpr int kDefaultFishEyeMode = 41;

    explicit zqchanneldata(const QString &name = QString(), DeviceIteminfo *device = nullptr)
        : zqitemdata(ChannelNode, name)
        , m_device(device)
    {
    }
    // A detached copy of the channel's record (see zqitemdata).
    zqchanneldata(const zqchanneldata &other) = default;

    // The device of the channel, null when it cannot be found.
    DeviceIteminfo *getDevItem() const { return m_device; }
    void setDevItem(DeviceIteminfo *device) { m_device = device; }
    bool isInCustomGroup() const { return m_inCustomGroup; }
    void setInCustomGroup(bool on) { m_inCustomGroup = on; }

    quint64 id = 0;
    quint64 groupId = 0;
    quint64 deviceId = 0;
    quint64 channelNo = 0;
    quint64 streamType = quint64(-1); // no choice yet
    int cameraKind = 0;               // 0 plain camera, other values ball camera
    bool hasRecord = false;
    int previewFishEyeMode = kDefaultFishEyeMode;
    int playBackEyeMode = kDefaultFishEyeMode;
    int localPlayBackEyeMode = kDefaultFishEyeMode;
    int loginModel = 0;

private:
    DeviceIteminfo *m_device = nullptr;
    bool m_inCustomGroup = false;
};
