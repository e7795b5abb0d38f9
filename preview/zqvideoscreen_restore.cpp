// Saving the video wall's windows when the client closes and reopening them at the next start, as devices
// come online.

#include "zqvideoscreen.h"

#include "previewvideo.h"
#include "previewvideoframe.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqcuruserright.h"
#include "zqtreemodel.h"

#include <QDebug>
#include <QTimer>

namespace {
constexpr int kMainViewType = 0;
constexpr int kStateOffline = 0;
constexpr int kStateSleeping = 6;
// Pause windows off the page beyond this many channel-holding windows.
constexpr int kMaxLiveWindows = 64;
} // namespace

void zqvideoscreen::getWindowStatus(LiveViewStatus &status) const
{
    status.isFullScreen = m_fullScreen;
    status.screenBeginIndex = m_firstIndex;
    status.isScreenEnlarge = isMaximized();
    PreviewVideoFrame *selected = selectedVideo();
    for (int i = 0; i < m_frames.size(); ++i) {
        PreviewVideoFrame *frame = m_frames.at(i);
        zqchanneldata *channel = frame->channel();
        if (!channel)
            continue;
        LiveViewChannelStatus entry;
        entry.groupChannelID = qint64(channel->m_id);
        entry.videoIndex = i;
        entry.isCurSelected = frame == selected;
        entry.isSoundOn = frame->video()->isSoundWanted();
        status.stream_status.append(entry);
    }
}

bool zqvideoscreen::restoreWindowStatus(const LiveViewStatus &status)
{
    // The restore switch (off for some customers).
    const zqClientConfig *config = zqClientConfig::instance();
    if (!config || !config->switchF)
        return false;
    m_savedStatus = status;
    m_savedStatus.stream_status.clear();
    m_restoreList = status.stream_status;
    m_restoreAttempts = 0;
    m_restoreTimer->start(m_restoreIntervalMs);
    return true;
}

bool zqvideoscreen::isRestoring() const { return m_restoreTimer->isActive(); }

void zqvideoscreen::setRestoreLimits(int intervalMs, int maxTicks)
{
    m_restoreIntervalMs = intervalMs;
    m_maxRestoreTicks = maxTicks;
    if (m_restoreTimer->isActive())
        m_restoreTimer->start(intervalMs);
}

int zqvideoscreen::restoreWindow(const LiveViewChannelStatus &entry)
{
    zqtreemodel *tree = treeModel();
    zqchanneldata *channel = tree ? tree->findChannelById(quint64(entry.groupChannelID), zqtreemodel::AnyChannelAnyDevice) : nullptr;
    if (!channel || !channel->getDevItem())
        return 1;
    // The index comes from the status file; one beyond the window limit would make windows without end.
    if (entry.videoIndex < 0 || entry.videoIndex >= windowLimit()) {
        qWarning() << "zqvideoscreen::restoreWindow window index out of range:" << entry.videoIndex;
        return 1;
    }
    while (m_frames.size() <= entry.videoIndex)
        createFrame(false);
    const int state = channel->getPreviewState(kMainViewType);
    if (state == kStateOffline || state == kStateSleeping)
        return 0;
    if (!PreviewVideoFrame::rightGranted(&zqCurUserRight::hasPreviewRight, channel))
        return 1;
    PreviewVideoFrame *frame = m_frames.at(entry.videoIndex);
    frame->playChannel(channel, true, true);
    if (channelHoldingCount() > kMaxLiveWindows && !frame->isVisible())
        pauseWindow(frame);
    if (entry.isSoundOn)
        frame->setSound(true);
    if (entry.isCurSelected)
        setSelectedVideo(frame);
    return 1;
}

void zqvideoscreen::doRestorePreview()
{
    if (!isVisible() || m_inRestoreTick)
        return;
    m_inRestoreTick = true;
    for (int i = int(m_restoreList.size()) - 1; i >= 0; --i) {
        // The list may be replaced while a window is opened; walk only what is still there.
        if (i >= m_restoreList.size())
            continue;
        if (restoreWindow(m_restoreList.at(i)) == 1 && i < m_restoreList.size())
            m_restoreList.removeAt(i);
    }
    ++m_restoreAttempts;
    m_inRestoreTick = false;
    if (!m_restoreList.isEmpty()) {
        if (m_restoreAttempts >= m_maxRestoreTicks) {
            qInfo() << "zqvideoscreen::doRestorePreview gave up, windows still waiting:" << m_restoreList.size();
            m_restoreTimer->stop();
            return;
        }
        if (!m_restoreTimer->isActive())
            m_restoreTimer->start(m_restoreIntervalMs);
        return;
    }
    // Every window is open: the saved page, maximised window and full screen follow. The index comes from the
    // status file and is kept within the windows that exist.
    const int begin = m_frames.isEmpty() ? 0 : qBound(0, m_savedStatus.screenBeginIndex, int(m_frames.size()) - 1);
    // A maximised window was saved with its own index as the page start; the layout's page holds it.
    m_firstIndex = begin / windowsPerPage() * windowsPerPage();
    showPage(m_firstIndex);
    PreviewVideoFrame *selected = selectedVideo();
    if (m_savedStatus.isScreenEnlarge && begin < m_frames.size()) {
        setSelectedVideo(m_frames.at(begin));
        if (!isMaximized())
            maxmizeOrRestoreVideo(false);
    } else if (!m_frames.isEmpty() && selected && !selected->isVisible()) {
        setSelectedVideo(m_frames.first());
    }
    m_restoreTimer->stop();
    m_restoreList.clear();
    if (m_savedStatus.isFullScreen && !m_fullScreen)
        dofullOrRestoreScreen();
}
