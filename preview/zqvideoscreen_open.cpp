// Opening channels on the video wall: one channel, lists, groups, a device, saved views in batches, drops from
// the trees, window exchanges and stream switches.

#include "zqvideoscreen.h"

#include "deviceiteminfo.h"
#include "previewvideo.h"
#include "previewvideoframe.h"
#include "previewvideoregistry.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqclientdroplistwidget.h"
#include "zqclientmsgpopup.h"
#include "zqcontrolbarmanager.h"
#include "zqcuruserright.h"
#include "zqdevparamwrap.h"
#include "zqgroupdata.h"
#include "zqlanguagetable.h"
#include "zqtreedrag.h"
#include "zqtreemodel.h"
#include "zqvideoscreenlayout.h"

#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

const QString kGroupTreeFormat = QStringLiteral("grouptree-drag");
const QString kHybridTreeFormat = QStringLiteral("hybridtree-drag");
const QString kAccessTreeFormat = QStringLiteral("accesscontroltree-drag");
const QString kViewTreeFormat = QStringLiteral("viewtree-drag");
const QString kAttendanceFormat = QString::fromLatin1(zqclientdroplistwidget::kDragFormat);

constexpr int kQuentaFlag = 2;
constexpr int kMainStream = 0;
constexpr int kSubStream = 1;
// Preview states of a channel.
constexpr int kStateOffline = 0;
constexpr int kStateOnline = 1;
constexpr int kStateOfflinePlaced = 3;
constexpr int kStateAlarm = 4;
constexpr int kStateSleeping = 6;
constexpr int kMainViewType = 0;

zqvideoscreen::DeviceSource &deviceSource()
{
    static zqvideoscreen::DeviceSource source;
    return source;
}

zqvideoscreen::ViewDragResolver &viewResolver()
{
    static zqvideoscreen::ViewDragResolver resolver;
    return resolver;
}

// GUI thread only, like the walls.
int &liveStreamType()
{
    static int type = kSubStream;
    return type;
}

void popup(const QString &text) { zqclientmsgpopup::getInstance()->showMessage(text); }

bool previewAllowed(const zqchanneldata *channel)
{
    return PreviewVideoFrame::rightGranted(&zqCurUserRight::hasPreviewRight, channel);
}

// Channel states -1 (no such channel), 8 and 9 (not usable) cannot be opened.
bool channelUnusable(const zqchanneldata *channel)
{
    const DeviceIteminfo *device = channel->getDevItem();
    if (!device)
        return true;
    const int state = device->getChnStateValue(int(channel->m_channelNo));
    return state == zqdevparamwrap::ChStateUnknown || state == zqdevparamwrap::ChStateDeviceOffline
           || state == zqdevparamwrap::ChStateNotConfigured;
}

bool placedOffline(const zqchanneldata *channel)
{
    const int state = channel->getPreviewState(kMainViewType);
    return state == kStateOffline || state == kStateOfflinePlaced;
}

// The configuration's default stream value: 1 asks for the sub stream of channels opened from the trees.
bool subStreamByDefault()
{
    const zqClientConfig *config = zqClientConfig::instance();
    return config && config->channelNodeKind == 1;
}

// Only the maker's own device families offer the sub stream by default.
bool offersDefaultSubStream(const DeviceIteminfo *device)
{
    const int sdk = device ? device->getSdkType() : -1;
    return sdk == 0 || sdk == 8;
}

int treeStreamType(const zqchanneldata *channel)
{
    return offersDefaultSubStream(channel->getDevItem()) && subStreamByDefault() ? kSubStream : kMainStream;
}

// The drag started in this process: Qt names its source object only then.
bool fromThisProcess(QObject *source) { return qobject_cast<QWidget *>(source) != nullptr; }

} // namespace

// ---------------------------------------------------------------- settings of the process

void zqvideoscreen::setCurrentDeviceSource(DeviceSource source) { deviceSource() = std::move(source); }

void zqvideoscreen::setViewDragResolver(ViewDragResolver resolver) { viewResolver() = std::move(resolver); }

int zqvideoscreen::liveDefaultStreamType() { return liveStreamType(); }

void zqvideoscreen::setLiveDefaultStreamType(int type) { liveStreamType() = type; }

void zqvideoscreen::setAttendanceSource(DeviceIteminfo *device) { m_attendanceSource = device; }

void zqvideoscreen::setDelayedIntervals(int normalMs, int slowMs)
{
    m_batchIntervalMs = normalMs;
    m_slowBatchIntervalMs = slowMs;
    m_delayedTimer->setInterval(normalMs);
}

int zqvideoscreen::windowLimit() const
{
    return zqClientConfig::customerFlagSet(kQuentaFlag) ? kSmallWindowLimit : kWindowLimit;
}

int zqvideoscreen::channelHoldingCount() const
{
    return int(std::count_if(m_frames.cbegin(), m_frames.cend(), [](PreviewVideoFrame *f) { return f->channel(); }));
}

void zqvideoscreen::pauseWindow(PreviewVideoFrame *frame) { frame->video()->stopPreviewKeepStream(true); }

// ---------------------------------------------------------------- one channel, lists, groups

void zqvideoscreen::openChannel(zqchanneldata *channel)
{
    if (!channel || !channel->getDevItem())
        return;
    channel->m_streamType = treeStreamType(channel);
    if (!previewAllowed(channel)) {
        popup(getLangText(kNoRightText));
        return;
    }
    if (channelUnusable(channel)) {
        popup(getLangText(kOfflineText));
        return;
    }
    if (m_frames.isEmpty())
        return;
    PreviewVideoFrame *selected = selectedVideo();
    if (selected && m_frames.contains(selected)) {
        selected->playChannel(channel, true, true);
    } else {
        auto free = std::find_if(m_frames.cbegin(), m_frames.cend(), [](PreviewVideoFrame *f) { return !f->channel(); });
        PreviewVideoFrame *frame = free != m_frames.cend() ? *free : m_frames.last();
        frame->playChannel(channel, true, true);
        setSelectedVideo(frame);
    }
    syncTree();
    updatePageInfo();
}

void zqvideoscreen::openChannels(QList<zqchanneldata *> channels, int layoutIndex, bool changeLayout)
{
    int total = channels.size();
    if (changeLayout) {
        // Windows that hold a channel move to the front in their order, so the new ones follow them.
        int front = 0;
        for (int j = 0; j < m_frames.size(); ++j) {
            zqchanneldata *held = m_frames.at(j)->channel();
            if (!held)
                continue;
            if (j != front)
                std::swap(m_frames[j], m_frames[front]);
            if (!channels.contains(held))
                ++total;
            ++front;
        }
        zqVideoScreenLayoutManager *manager = zqVideoScreenLayoutManager::instance();
        if (manager && layoutIndex >= 0 && layoutIndex < manager->getLayoutCount())
            if (zqVideoScreenLayout *layout = manager->getLayout(layoutIndex))
                total = layout->getVideoCount();
        emit ChangeScreenLayoutRequest(total);
    }
    const int limit = windowLimit();
    if (m_frames.isEmpty())
        return;
    int p = 0;
    for (zqchanneldata *channel : qAsConst(channels)) {
        if (!channel)
            continue;
        // A channel already on this wall gets no second window; a paused or stopped one is woken up.
        QList<PreviewVideoFrame *> holding;
        for (PreviewVideo *video : getChannelPreviewVideos(channel)) {
            PreviewVideoFrame *f = PreviewVideoBase::isAlive(video) ? video->frame() : nullptr;
            if (f && f->wall() == this && m_frames.contains(f))
                holding << f;
        }
        if (!holding.isEmpty()) {
            for (PreviewVideoFrame *f : qAsConst(holding)) {
                const int state = channel->getPreviewState(f->viewType());
                if (state != kStateOnline && state != kStateAlarm && state != kStateSleeping)
                    continue;
                if (f->isVisible())
                    f->playChannel(channel, true, true);
                else
                    pauseWindow(f);
            }
            continue;
        }
        while (p < m_frames.size() && m_frames.at(p)->channel())
            ++p;
        // The window limit ends the whole list; the rest is dropped on purpose.
        if (p >= limit)
            break;
        if (p == m_frames.size())
            createFrame(false);
        PreviewVideoFrame *frame = m_frames.at(p);
        frame->playChannel(channel, true, true);
        // Only windows of the page shown stream.
        if (!isOnCurrentPage(frame))
            pauseWindow(frame);
    }
    updatePageInfo();
    if (!channels.isEmpty() && !selectedVideo() && !m_frames.isEmpty())
        setSelectedVideo(m_frames.first());
}

void zqvideoscreen::showRefusals(const QList<zqchanneldata *> &offline, const QList<zqchanneldata *> &noRight)
{
    const int refused = offline.size() + noRight.size();
    if (refused == 0)
        return;
    QString text;
    if (refused == 1)
        text = getLangText(kOneRefusedText) + (offline.isEmpty() ? noRight : offline).first()->getName() + QLatin1Char(' ');
    else
        text = getLangText(kSomeRefusedText);
    if (!offline.isEmpty())
        text += getLangText(noRight.isEmpty() ? kRefusedOfflineText : kRefusedOfflineOrRightText);
    else
        text += getLangText(kNoRightText);
    popup(text);
}

void zqvideoscreen::openGroupRequest(zqitemdata *group, bool changeLayout)
{
    if (m_restoreTimer->isActive())
        m_restoreTimer->stop();
    zqtreemodel *tree = treeModel();
    if (!group || !tree)
        return;
    auto *asGroup = qobject_cast<zqgroupdata *>(group);
    const int filter = asGroup && asGroup->isCustomGroup() ? zqtreemodel::CustomOnly : zqtreemodel::OwnOnly;
    QList<zqchanneldata *> open, offline, noRight;
    for (zqchanneldata *channel : tree->getChannelsUnder(group, filter)) {
        DeviceIteminfo *device = channel->getDevItem();
        if (!device)
            continue;
        // The access-control wall shows only channels with a door.
        if (m_type == 3 && !(device->paramWrap() && device->paramWrap()->isChnDoorStatus(int(channel->m_channelNo))))
            continue;
        channel->m_streamType = offersDefaultSubStream(device) && subStreamByDefault() ? kSubStream : kMainStream;
        if (channelUnusable(channel))
            offline << channel;
        else if (!previewAllowed(channel))
            noRight << channel;
        else
            open << channel;
    }
    showRefusals(offline, noRight);
    openChannels(open, -1, changeLayout);
}

void zqvideoscreen::openRootRequest(zqitemdata *root)
{
    zqtreemodel *tree = treeModel();
    QList<zqgroupdata *> groups;
    if (root)
        for (zqitemdata *child : qAsConst(root->m_children))
            if (auto *group = qobject_cast<zqgroupdata *>(child))
                groups << group;
    if (groups.isEmpty() || !tree) {
        emit ChangeScreenLayoutRequest(0);
        return;
    }
    int total = 0;
    for (zqgroupdata *group : qAsConst(groups))
        for (zqchanneldata *channel : tree->getChannelsUnder(group, zqtreemodel::OwnOnly))
            if (!placedOffline(channel) && previewAllowed(channel))
                ++total;
    emit ChangeScreenLayoutRequest(total);
    for (zqgroupdata *group : qAsConst(groups))
        openGroupRequest(group, false);
}

// ---------------------------------------------------------------- the current device

void zqvideoscreen::openDevAllPreview(bool ignored, bool changeLayout)
{
    Q_UNUSED(ignored)
    DeviceIteminfo *device = deviceSource() ? deviceSource()() : nullptr;
    if (!device || device->m_channels.isEmpty() || !device->m_channels.first() || !device->m_channels.first()->getDevItem())
        return;
    const bool quenta = zqClientConfig::customerFlagSet(kQuentaFlag);
    QList<zqchanneldata *> open;
    int refused = 0;
    for (zqchanneldata *channel : qAsConst(device->m_channels)) {
        if (!channel)
            continue;
        channel->m_streamType = liveDefaultStreamType();
        if (!quenta && placedOffline(channel))
            continue;
        if (!previewAllowed(channel))
            ++refused;
        else
            open << channel;
    }
    if (refused > 0)
        popup(getLangText(kNoRightText));
    // A device reports its own channel count; the wall never grows beyond its window limit for it.
    const int count = qMin(int(device->m_channels.size()), windowLimit());
    if (changeLayout)
        emit ChangeScreenLayoutRequest(quenta && count == 8 ? 9 : count);
    for (int j = 0; j < open.size() && j < count; ++j) {
        while (m_frames.size() <= j)
            createFrame(false);
        PreviewVideoFrame *frame = m_frames.at(j);
        frame->playChannel(open.at(j), true, true);
        if (!isOnCurrentPage(frame))
            pauseWindow(frame);
    }
    updatePageInfo();
    if (!m_frames.isEmpty())
        setSelectedVideo(m_frames.first());
}

void zqvideoscreen::openAllPreview()
{
    DeviceIteminfo *device = deviceSource() ? deviceSource()() : nullptr;
    QList<zqchanneldata *> open, offline, noRight;
    if (device) {
        for (zqchanneldata *channel : qAsConst(device->m_channels)) {
            if (!channel)
                continue;
            channel->m_streamType = liveDefaultStreamType();
            if (placedOffline(channel))
                offline << channel;
            else if (!previewAllowed(channel))
                noRight << channel;
            else
                open << channel;
        }
    }
    showRefusals(offline, noRight);
    openChannels(open, -1, true);
    m_barManager->hideControlBar();
    setSelectedVideo(nullptr);
}

// ---------------------------------------------------------------- saved views in batches

void zqvideoscreen::openChannelsDelayed(const QList<DelayedOpenEntry> &entries)
{
    if (entries.isEmpty())
        return;
    m_delayedNext = 0;
    m_delayedList = entries;
    m_delayedTimer->stop();
    ++m_delayedGeneration;
    OpenViewByDelay();
    if (m_delayedList.size() > kBatchSize)
        m_delayedTimer->start();
}

void zqvideoscreen::stopDelayedOpen()
{
    m_delayedTimer->stop();
    ++m_delayedGeneration;
}

bool zqvideoscreen::isDelayedOpenRunning() const { return m_delayedTimer->isActive(); }

void zqvideoscreen::OpenViewByDelay()
{
    const int size = int(m_delayedList.size());
    if (m_delayedNext >= size) {
        m_delayedTimer->stop();
        return;
    }
    int end = m_delayedNext + kBatchSize;
    const bool last = end >= size;
    if (last) {
        end = size;
        m_delayedTimer->stop();
    }
    int slow = 0;
    for (int i = m_delayedNext; i < end; ++i) {
        const DelayedOpenEntry &entry = m_delayedList.at(i);
        if (entry.slowConnection)
            ++slow;
        // Entries beyond the windows, and channels gone since the view was read, are skipped.
        if (!entry.channel || entry.windowIndex < 0 || entry.windowIndex >= m_frames.size())
            continue;
        m_frames.at(int(entry.windowIndex))->playChannel(entry.channel, true, true);
    }
    m_delayedNext = end;
    const int interval = slow >= kSlowBatchThreshold ? m_slowBatchIntervalMs : m_batchIntervalMs;
    m_delayedTimer->setInterval(interval);
    if (last) {
        // The page starts its next tour step on this signal; a view stopped or replaced meanwhile must not.
        const quint64 generation = m_delayedGeneration;
        QTimer::singleShot(interval, this, [this, generation] {
            if (generation == m_delayedGeneration)
                emit DelayOpenViewOverSig();
        });
    }
}

// ---------------------------------------------------------------- stopping and exchanging windows

void zqvideoscreen::stopAllPreview()
{
    for (PreviewVideoFrame *f : QVector<PreviewVideoFrame *>(m_frames))
        if (f->channel())
            f->stopVideo(true);
    m_barManager->hideControlBar();
    updatePageInfo();
}

void zqvideoscreen::stopCurPreview()
{
    PreviewVideoFrame *selected = selectedVideo();
    if (!selected)
        return;
    selected->video()->resetSoundFlag();
    selected->stopVideo(true);
    m_barManager->hideControlBar();
    emit curVideoStatusChanged(selected);
}

void zqvideoscreen::doPreviewStoped(PreviewVideoFrame *frame)
{
    updatePageInfo();
    syncTree();
    if (frame && frame == selectedVideo())
        emit curVideoStatusChanged(frame);
}

void zqvideoscreen::doSwitchVideoFrame(PreviewVideoFrame *source, PreviewVideoFrame *target)
{
    if (isFullScreen() || !source || !target || source == target)
        return;
    auto *sourceWall = qobject_cast<zqvideoscreen *>(source->wall());
    if (sourceWall)
        sourceWall->restoreTimer()->stop();
    m_restoreTimer->stop();
    const int from = int(m_frames.indexOf(source));
    const int to = int(m_frames.indexOf(target));
    if (from >= 0 && to >= 0) {
        // Same wall: the windows change places, their streams run on.
        std::swap(m_frames[from], m_frames[to]);
        showPage(m_firstIndex);
        return;
    }
    if (to < 0)
        return;
    zqchanneldata *moving = source->channel();
    zqchanneldata *former = target->channel();
    source->playChannel(nullptr, true, true);
    target->playChannel(moving, true, true);
    if (former)
        source->playChannel(former, true, true);
    if (sourceWall)
        sourceWall->controlBarManager()->hideControlBar();
}

// ---------------------------------------------------------------- streams

void zqvideoscreen::switchSelectedStream(int type)
{
    PreviewVideoFrame *selected = selectedVideo();
    if (!selected)
        return;
    PreviewVideo *video = selected->video();
    video->switchStreamType(type);
    if (video->streamType() == type)
        popup(getLangText(kStreamSwitchedText));
    else if (type == kMainStream)
        popup(getLangText(kStreamSwitchFailedText) + getLangText(kStreamRefusedText));
    else
        popup(getLangText(kStreamRefusedText));
}

void zqvideoscreen::switchMainStream() { switchSelectedStream(kMainStream); }

void zqvideoscreen::switchSubStream() { switchSelectedStream(kSubStream); }

void zqvideoscreen::switchCurPageStream(int type)
{
    const int end = qMin(m_firstIndex + windowsPerPage(), int(m_frames.size()));
    for (int i = m_firstIndex; i < end; ++i)
        if (m_frames.at(i)->channel())
            m_frames.at(i)->video()->switchStreamType(type);
}

int zqvideoscreen::getPageChannels(zqview::WindowMap &map) const
{
    const int end = m_firstIndex + windowsPerPage();
    if (m_frames.size() < end)
        return end;
    for (int i = m_firstIndex; i < end; ++i) {
        zqchanneldata *channel = m_frames.at(i)->channel();
        if (!channel)
            continue;
        // A stream switched in the window since it opened is what the view keeps, not the stream it opened with.
        const int shown = m_frames.at(i)->video()->streamType();
        const qint64 stream = shown >= 0 ? shown : qMax<qint64>(channel->m_streamType, 0);
        map.insert(i - m_firstIndex, qMakePair(channel->m_id, quint64(stream)));
    }
    return end;
}

void zqvideoscreen::syncGroupTree() { syncTree(); }

// ---------------------------------------------------------------- drops

bool zqvideoscreen::formatAccepted(const QMimeData *data, bool withPage)
{
    if (!data)
        return false;
    switch (m_type) {
    case 1:
        return data->hasFormat(kHybridTreeFormat);
    case 3:
        return data->hasFormat(kAccessTreeFormat);
    case 4:
        return data->hasFormat(kAttendanceFormat);
    default:
        break;
    }
    if (!data->hasFormat(kGroupTreeFormat) && !data->hasFormat(kViewTreeFormat))
        return false;
    return !withPage || (getPreviewPage() && !isTourRunning());
}

bool zqvideoscreen::acceptsDrag(const QMimeData *data, QObject *source, bool enter)
{
    // Tree payloads only mean something inside this process; a drag from another program is refused.
    return fromThisProcess(source) && formatAccepted(data, enter);
}

void zqvideoscreen::dragEnterEvent(QDragEnterEvent *event)
{
    if (!acceptsDrag(event->mimeData(), event->source(), true)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void zqvideoscreen::dragMoveEvent(QDragMoveEvent *event)
{
    if (!acceptsDrag(event->mimeData(), event->source(), false)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void zqvideoscreen::dropEvent(QDropEvent *event)
{
    if (!dropData(event->mimeData(), event->source(), event->pos())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

bool zqvideoscreen::dropData(const QMimeData *data, QObject *source, const QPoint &pos)
{
    if (!acceptsDrag(data, source, false))
        return false;
    zqtreemodel *tree = treeModel();
    if (data->hasFormat(kGroupTreeFormat) || data->hasFormat(kAccessTreeFormat)) {
        if (m_restoreTimer->isActive())
            m_restoreTimer->stop();
        const QString format = data->hasFormat(kGroupTreeFormat) ? kGroupTreeFormat : kAccessTreeFormat;
        // A drop that slipped past a tour's start is taken but changes nothing.
        if (getPreviewPage() && isTourRunning() && m_type == 0)
            return true;
        // The payload names a node by id; only a node that stands in the live tree is opened.
        zqitemdata *node = zqtreedrag::resolve(data, format, tree);
        if (!node) {
            qInfo() << "zqvideoscreen::dropData no live node for the drop";
            return true;
        }
        switch (node->getType()) {
        case zqitemdata::GroupNode:
            openGroupRequest(node, true);
            break;
        case zqitemdata::ChannelNode:
            if (auto *channel = qobject_cast<zqchanneldata *>(node))
                if (channel->getDevItem())
                    openDroppedChannel(channel, pos);
            break;
        case zqitemdata::RootNode:
            stopAllPreview();
            openRootRequest(node);
            break;
        default:
            break;
        }
        return true;
    }
    if (data->hasFormat(kViewTreeFormat)) {
        if (zqtreeitem *view = viewResolver() ? viewResolver()(data->data(kViewTreeFormat)) : nullptr)
            emit openViewPreview(view);
        return true;
    }
    if (data->hasFormat(kHybridTreeFormat)) {
        if (auto *channel = qobject_cast<zqchanneldata *>(zqtreedrag::resolve(data, kHybridTreeFormat, tree)))
            if (channel->getDevItem())
                openDroppedChannel(channel, pos);
        return true;
    }
    quint32 number = 0;
    if (m_attendanceSource && tree && zqclientdroplistwidget::payloadValue(data, &number))
        if (zqchanneldata *channel = tree->findChannelByDev(quint64(m_attendanceSource->m_id), number, false))
            openDroppedChannel(channel, pos);
    return true;
}

void zqvideoscreen::openDroppedChannel(zqchanneldata *channel, const QPoint &pos)
{
    auto under = std::find_if(m_frames.cbegin(), m_frames.cend(),
                              [&pos](PreviewVideoFrame *f) { return f->isVisible() && f->geometry().contains(pos); });
    if (under == m_frames.cend()) {
        openChannel(channel);
        emit curVideoStatusChanged(selectedVideo());
        return;
    }
    PreviewVideoFrame *frame = *under;
    setSelectedVideo(frame);
    openChannel(channel);
    goToPage(pageOf(frame));
    setSelectedVideo(frame);
    emit updatePageInfoRequest(m_firstIndex / windowsPerPage(), pageCount());
    emit curVideoStatusChanged(selectedVideo());
}
