#pragma once

#include <QMetaType>
#include <QString>

// One channel's rights in one rights group, a row of TChannelRight. Bit n of the rights grants channel right n.
struct zqChannelRight
{
    static constexpr quint64 kAllRights = 0xFFFFFFFFull;
    enum Bit { Preview = 0, Ptz = 1, Capture = 2, Record = 3, Playback = 4, Backup = 5, LocalRecord = 6, Search = 7 };

    bool hasBit(int n) const { return n >= 0 && n < 64 && (rights >> n) & 1u; }
    void setBit(int n, bool on)
    {
        if (n < 0 || n >= 64)
            return;
        rights = on ? rights | (quint64(1) << n) : rights & ~(quint64(1) << n);
    }

    qint64 groupChannelId = -1;
    quint64 deviceId = 0;
    quint64 rightId = 1;
    quint64 rights = 0;
    QString deviceName;  // for display only
    QString channelName; // for display only
};

Q_DECLARE_METATYPE(zqChannelRight)
