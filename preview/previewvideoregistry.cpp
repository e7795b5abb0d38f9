#include "previewvideoregistry.h"

#include "deviceiteminfo.h"
#include "zqchanneldata.h"

#include <QDebug>
#include <QMap>

namespace {

constexpr qint64 kNoDevice = -1;

// GUI thread only, like the windows.
QMultiMap<const zqchanneldata *, PreviewVideo *> &byChannel()
{
    static QMultiMap<const zqchanneldata *, PreviewVideo *> index;
    return index;
}

QMultiMap<DevChannelKey, PreviewVideo *> &byDevChannel()
{
    static QMultiMap<DevChannelKey, PreviewVideo *> index;
    return index;
}

template <typename Key>
int removePair(QMultiMap<Key, PreviewVideo *> &map, const Key &key, PreviewVideo *window)
{
    int erased = 0;
    for (auto it = map.find(key); it != map.end() && it.key() == key;) {
        if (it.value() == window) {
            it = map.erase(it);
            ++erased;
        } else {
            ++it;
        }
    }
    return erased;
}

template <typename Key>
void removeWindow(QMultiMap<Key, PreviewVideo *> &map, PreviewVideo *window)
{
    for (auto it = map.begin(); it != map.end();)
        it = it.value() == window ? map.erase(it) : std::next(it);
}

} // namespace

void addChannelPreviewVideo(zqchanneldata *channel, PreviewVideo *window)
{
    if (byChannel().contains(channel, window))
        return;
    byChannel().insert(channel, window);
    const DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    if (!device || device->m_id == kNoDevice)
        return;
    byDevChannel().insert(DevChannelKey{device->m_id, quint16(channel->m_channelNo)}, window);
}

void removeChannelPreviewVideo(zqchanneldata *channel, PreviewVideo *window)
{
    removePair(byChannel(), static_cast<const zqchanneldata *>(channel), window);
    const DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    const DevChannelKey key{device ? device->m_id : 0, quint16(channel ? channel->m_channelNo : 0)};
    removePair(byDevChannel(), key, window);
    qDebug() << "delete id:" << key.deviceId << "ch:" << key.channel << "size:" << byDevChannel().size();
}

void removePreviewVideoEverywhere(PreviewVideo *window)
{
    removeWindow(byChannel(), window);
    removeWindow(byDevChannel(), window);
}

QList<PreviewVideo *> getChannelPreviewVideos(zqchanneldata *channel) { return byChannel().values(channel); }

QList<PreviewVideo *> getPreviewVideosByDevChannel(const DevChannelKey &key) { return byDevChannel().values(key); }

QList<PreviewVideo *> getRegisteredPreviewVideos() { return byChannel().values(); }
