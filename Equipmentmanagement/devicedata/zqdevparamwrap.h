#pragma once

#include <QMap>

// What the rights checks read of a device's ability model: the share rights a cloud account grants per
// channel, the channels' PTZ capability and the flags of the login reply that exempt a device from the
// account permission check. The device sessions fill it.
class zqdevparamwrap
{
public:
    static constexpr quint32 kAllShareRights = 63;

    virtual ~zqdevparamwrap() = default;

    quint32 shareRight(int channel) const { return m_shareRights.value(channel, m_deviceShareRight); }
    bool hasPtz(int channel) const { return m_ptzChannels.value(channel, false); }
    bool isApiDev() const { return m_apiDev; }
    bool controlBit(int bit) const { return bit >= 0 && bit < 64 && (m_controlBits >> bit) & 1u; }

    void setShareRight(int channel, quint32 right) { m_shareRights.insert(channel, right); }
    void setDeviceShareRight(quint32 right) { m_deviceShareRight = right; }
    void setPtz(int channel, bool on) { m_ptzChannels.insert(channel, on); }
    void setApiDev(bool on) { m_apiDev = on; }
    void setControlBits(quint64 bits) { m_controlBits = bits; }

private:
    QMap<int, quint32> m_shareRights;
    quint32 m_deviceShareRight = kAllShareRights;
    QMap<int, bool> m_ptzChannels;
    bool m_apiDev = false;
    quint64 m_controlBits = 0;
};
