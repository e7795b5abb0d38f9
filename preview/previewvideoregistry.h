#pragma once

#include <QList>
#include <QtGlobal>

class PreviewVideo;
class zqchanneldata;

// A channel of a device: device id, then channel number.
struct DevChannelKey
{
    qint64 deviceId = 0;
    quint16 channel = 0;

    bool operator<(const DevChannelKey &other) const
    {
        return deviceId != other.deviceId ? deviceId < other.deviceId : channel < other.channel;
    }
    bool operator==(const DevChannelKey &other) const
    {
        return deviceId == other.deviceId && channel == other.channel;
    }
};

// The live windows that have a channel bound, by channel and by device channel. GUI thread only; the windows
// register themselves when they bind a channel and leave when they release it.
void addChannelPreviewVideo(zqchanneldata *channel, PreviewVideo *window);
void removeChannelPreviewVideo(zqchanneldata *channel, PreviewVideo *window);
// Every entry of the window, without reading its channel (which may be gone already).
void removePreviewVideoEverywhere(PreviewVideo *window);
// Copies, newest first: callers may start or stop windows while walking them.
QList<PreviewVideo *> getChannelPreviewVideos(zqchanneldata *channel);
QList<PreviewVideo *> getPreviewVideosByDevChannel(const DevChannelKey &key);
// Every value of the by-channel index (a window under two channels is listed twice).
QList<PreviewVideo *> getRegisteredPreviewVideos();
