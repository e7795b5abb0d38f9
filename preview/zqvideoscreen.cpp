#include "zqvideoscreen.h"

#include "colormanager.h"
#include "previewvideo.h"
#include "previewvideoframe.h"
#include "zqchanneldata.h"
#include "zqclientbasewidget.h"
#include "zqclientconfig.h"
#include "zqclientstackedwidget.h"
#include "zqcontrolbarmanager.h"
#include "zqcustomtreewidget.h"
#include "zqtreemodel.h"
#include "zqvideoscreenlayout.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {
constexpr int kAlarmIconFlag = 92;
constexpr int kPlayingState = 2;
constexpr int kMainStream = 0;
constexpr int kSubStream = 1;
constexpr int kMaxRestoreAttempts = 10;
// Beyond this many channel-holding windows, windows off the page are paused to spare decoding.
constexpr int kMaxLiveWindows = 64;

// Any 1 x 1 layout counts as the one-window layout, so that an owner's own single layout never "maximises".
bool isSingleWindow(const zqVideoScreenLayout *layout)
{
    quint8 rows = 0;
    quint8 columns = 0;
    if (layout)
        layout->getSize(rows, columns);
    return rows == 1 && columns == 1;
}
} // namespace

zqvideoscreen::zqvideoscreen(QWidget *parent, int type)
    : zqvideoscreen(type, parent)
{
}

zqvideoscreen::zqvideoscreen(int kind, QWidget *parent)
    : zqclientbaseframe(parent)
    , m_type(kind)
    , m_alarmIconShown(zqClientConfig::customerFlagSet(kAlarmIconFlag))
{
    m_delayedTimer = new QTimer(this);
    m_delayedTimer->setInterval(kBatchIntervalMs);
    connect(m_delayedTimer, &QTimer::timeout, this, &zqvideoscreen::OpenViewByDelay);
    setMouseTracking(true);
    // A palette, not the frame's style sheet: that sheet would cascade onto the windows, which are frames too.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorManager::getColor(ColorManager::CN_VIEWSCREEN_BACKGROUND));
    setPalette(palette);
    setAutoFillBackground(true);
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (zqVideoScreenLayoutManager *manager = zqVideoScreenLayoutManager::instance())
        m_oneWindowLayout = manager->getLayout(0);
    m_restoreTimer = new QTimer(this);
    connect(m_restoreTimer, &QTimer::timeout, this, &zqvideoscreen::doRestorePreview);
    // The player draws into the windows' native handles.
    setAttribute(Qt::WA_NativeWindow);
    m_barManager = new VideoControlBarManager(this);
    m_barManager->setVideoScreen(this);
    m_barManager->setWallKind(kind);
    connect(m_barManager, &VideoControlBarManager::setVideoSelRequest, this, &zqvideoscreen::setSelectedVideo);
}

zqvideoscreen::~zqvideoscreen()
{
    // The windows go while the wall is still whole: their last signals and events reach a complete wall.
    const QVector<PreviewVideoFrame *> frames = std::exchange(m_frames, {});
    m_selected = nullptr;
    for (PreviewVideoFrame *f : frames) {
        f->removeEventFilter(this);
        delete f;
    }
}

zqchanneldata *zqvideoscreen::instantPlaybackChannel() const
{
    return qobject_cast<zqchanneldata *>(m_instantChannel.data());
}

void zqvideoscreen::setInstantPlaybackChannel(zqchanneldata *channel) { m_instantChannel = channel; }

PreviewVideoFrame *zqvideoscreen::selectedVideo() const { return qobject_cast<PreviewVideoFrame *>(m_selected.data()); }

// ---------------------------------------------------------------- windows

PreviewVideoFrame *zqvideoscreen::createFrame(bool fromPageLayout)
{
    auto *frame = new PreviewVideoFrame(this, m_type);
    if (currentScale() > 0)
        frame->setScale(currentScale());
    frame->video()->setVideoScreen(this);
    connect(frame, &PreviewVideoFrame::videoStatusChanged, this, &zqvideoscreen::controlBtnStatusChanged);
    connect(frame, &PreviewVideoFrame::ChNStalkStatusChangedreq, this, &zqvideoscreen::updateDevStalkStatus);
    connect(frame, &PreviewVideoFrame::switchVideoFrame, this, &zqvideoscreen::doSwitchVideoFrame);
    if (fromPageLayout) {
        connect(frame, &PreviewVideoFrame::previewStoped, this, &zqvideoscreen::doPreviewStoped);
        connect(frame, &PreviewVideoFrame::switchCh4kResolutionreq, this, &zqvideoscreen::updata4kStreamType);
    }
    frame->hide();
    frame->installEventFilter(this);
    m_frames.append(frame);
    return frame;
}

int zqvideoscreen::windowsPerPage() const
{
    return m_shownLayout ? qMax(m_shownLayout->getVideoCount(), 1) : 1;
}

int zqvideoscreen::pageOf(PreviewVideoFrame *frame) const
{
    return int(m_frames.indexOf(frame)) / windowsPerPage();
}

bool zqvideoscreen::isOnCurrentPage(PreviewVideoFrame *frame) const
{
    return m_frames.contains(frame) && pageOf(frame) == currentPage();
}

int zqvideoscreen::lastUsedIndex() const
{
    for (int i = int(m_frames.size()) - 1; i >= 0; --i)
        if (m_frames.at(i)->channel())
            return i;
    return 0;
}

int zqvideoscreen::pageCount() const { return lastUsedIndex() / windowsPerPage() + 1; }

bool zqvideoscreen::hasNoChannel() const
{
    return std::none_of(m_frames.cbegin(), m_frames.cend(), [](PreviewVideoFrame *f) { return f->channel(); });
}

bool zqvideoscreen::hasInstantPlayback() const
{
    return std::any_of(m_frames.cbegin(), m_frames.cend(),
                       [](PreviewVideoFrame *f) { return isInstantPlaybackShown(f, true); });
}

void zqvideoscreen::setAlarmIconShown(bool shown) { m_alarmIconShown = shown; }

void zqvideoscreen::setTreeModel(zqtreemodel *model) { m_treeModel = model; }

zqtreemodel *zqvideoscreen::treeModel() const
{
    return m_treeModel ? m_treeModel.data() : zqcustomtreewidget::treeModel();
}

// ---------------------------------------------------------------- layout and pages

void zqvideoscreen::setScreenLayout(zqVideoScreenLayout *layout)
{
    if (!layout)
        return;
    m_chosenLayout = m_shownLayout = layout;
    m_firstIndex = 0;
    showPage(0);
    PreviewVideoFrame *selected = selectedVideo();
    if (!m_frames.isEmpty() && selected && !isOnCurrentPage(selected))
        setSelectedVideo(m_frames.first());
}

int zqvideoscreen::showPage(int first)
{
    if (!m_shownLayout)
        return first;
    if (m_restoreTimer->isActive() && m_restoreAttempts > kMaxRestoreAttempts)
        m_restoreTimer->stop();
    m_layingOut = true;
    for (PreviewVideoFrame *f : qAsConst(m_frames))
        f->hide();
    delete layout();
    auto *box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    box->addLayout(grid);

    quint8 rows = 0;
    quint8 columns = 0;
    m_shownLayout->getSize(rows, columns);
    const bool custom = m_shownLayout->isCustom();
    int k = first;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int value = custom ? m_shownLayout->getCustomValue(r, c) : m_shownLayout->getValue(quint8(r), quint8(c));
            if (value == 0)
                continue;
            while (m_frames.size() <= k)
                createFrame(true);
            const int rowSpan = custom ? m_shownLayout->getCustomRowSpan(r, c) : value;
            const int columnSpan = custom ? m_shownLayout->getCustomColumnSpan(r, c) : value;
            grid->addWidget(m_frames.at(k), r, c, qMax(rowSpan, 1), qMax(columnSpan, 1));
            ++k;
        }
    }
    // A single window is laid out before it shows, so that it never flashes at its old size.
    const bool layoutFirst = m_shownLayout != m_chosenLayout || isSingleWindow(m_chosenLayout);
    if (layoutFirst) {
        setLayout(box);
        updatePageInfo();
    }
    for (int i = first; i < k; ++i)
        m_frames.at(i)->show();
    if (!layoutFirst) {
        setLayout(box);
        updatePageInfo();
    }
    QCoreApplication::processEvents();
    m_layingOut = false;

    const bool oneWindow = rows == 1 && columns == 1;
    emit ChangeLayoutStatusReq(oneWindow);
    if (!oneWindow)
        for (PreviewVideoFrame *f : qAsConst(m_frames))
            if (f->video()->isRegionFocusOn())
                f->setRegionFocus(false);
    const int holding = int(std::count_if(m_frames.cbegin(), m_frames.cend(), [](PreviewVideoFrame *f) { return f->channel(); }));
    for (PreviewVideoFrame *f : qAsConst(m_frames)) {
        if (holding > kMaxLiveWindows && f->video()->isPlaying() && !f->isVisible())
            f->video()->stopPreviewKeepStream(true);
        zqchanneldata *ch = f->channel();
        if (f->isVisible() && ch && ch->getPreviewState(f->viewType()) == kPlayingState && !f->video()->isPlaying())
            f->video()->startPreview(true);
    }
    if (lastUsedIndex() < m_firstIndex)
        updatePageInfo();
    return k;
}

void zqvideoscreen::showPageKeepingSelection()
{
    showPage(m_firstIndex);
    PreviewVideoFrame *selected = selectedVideo();
    if (selected && isOnCurrentPage(selected))
        return;
    if (m_firstIndex < m_frames.size())
        setSelectedVideo(m_frames.at(m_firstIndex));
}

void zqvideoscreen::goToPage(int page)
{
    m_firstIndex = qMax(page, 0) * windowsPerPage();
    showPageKeepingSelection();
}

void zqvideoscreen::firstScreenPage()
{
    m_firstIndex = 0;
    showPageKeepingSelection();
}

void zqvideoscreen::nextScreenPage()
{
    m_firstIndex += windowsPerPage();
    if (m_firstIndex > lastUsedIndex())
        m_firstIndex = 0;
    showPageKeepingSelection();
}

void zqvideoscreen::prevScreenPage()
{
    const int n = windowsPerPage();
    m_firstIndex -= n;
    if (m_firstIndex < 0)
        m_firstIndex = lastUsedIndex() / n * n;
    showPageKeepingSelection();
}

void zqvideoscreen::lastScreenPage()
{
    const int n = windowsPerPage();
    const int last = lastUsedIndex();
    while (last >= m_firstIndex + n)
        m_firstIndex += n;
    showPageKeepingSelection();
}

void zqvideoscreen::updatePageInfo()
{
    const int last = lastUsedIndex();
    const int n = windowsPerPage();
    // Windows emptied behind the page shown: fall back to the page of the last used one.
    if (!m_layingOut && last < m_firstIndex && last < m_frames.size()) {
        m_firstIndex = last / n * n;
        showPage(m_firstIndex);
        setSelectedVideo(m_frames.at(last));
        return;
    }
    emit updatePageInfoRequest(m_firstIndex / n, last / n + 1);
}

// ---------------------------------------------------------------- selection

void zqvideoscreen::markSelected(PreviewVideoFrame *frame, bool selected)
{
    frame->setProperty("selected", selected);
    frame->style()->unpolish(frame);
    frame->style()->polish(frame);
    frame->update();
}

void zqvideoscreen::syncTree()
{
    PreviewVideoFrame *selected = selectedVideo();
    if (!selected)
        return;
    zqchanneldata *ch = selected->channel();
    zqtreemodel *tree = treeModel();
    emit syncGroupTreeRequest(ch && tree ? tree->getItemIndex(ch) : QModelIndex());
}

void zqvideoscreen::setSelectedVideo(PreviewVideoFrame *frame)
{
    PreviewVideoFrame *previous = selectedVideo();
    if (previous && previous == frame) {
        syncTree();
        emit curVideoStatusChanged(frame);
        return;
    }
    if (previous) {
        markSelected(previous, false);
        if (previous->video()->isSoundWanted())
            previous->setSound(false);
        if (isInstantPlaybackShown(previous, true)) {
            const bool soundOn = instantPlaybackSoundOn();
            previous->setOverlaySoundWasOn(soundOn);
            if (soundOn)
                toggleInstantPlaybackSound();
        }
    }
    m_selected = frame;
    if (frame) {
        if (isInstantPlaybackShown(frame, true) && !instantPlaybackSoundOn() && frame->overlaySoundWasOn())
            toggleInstantPlaybackSound();
        syncTree();
        emit curVideoStatusChanged(frame);
        markSelected(frame, true);
        if (m_frames.contains(frame) && !isOnCurrentPage(frame))
            goToPage(pageOf(frame));
        else
            updatePageInfo();
    } else {
        emit curVideoStatusChanged(nullptr);
        updatePageInfo();
    }
}

// ---------------------------------------------------------------- maximise and full screen

void zqvideoscreen::maxmizeOrRestoreVideo(bool ignoreZeroChannel)
{
    emit layoutToggled(ignoreZeroChannel);
    PreviewVideoFrame *selected = selectedVideo();
    if (!selected || !selected->channel() || !m_frames.contains(selected))
        return;
    const bool zeroChannel = selected->channel()->isZeroChannel();
    // The zero channel shows the device's own split; the window asks the device which cell to show.
    if (!ignoreZeroChannel && zeroChannel) {
        selected->video()->requestZeroChannelState(true);
        return;
    }
    if (!m_chosenLayout || isSingleWindow(m_chosenLayout) || !m_oneWindowLayout)
        return;
    const bool maximize = m_shownLayout == m_chosenLayout;
    PreviewVideo *video = selected->video();
    if (maximize) {
        m_shownLayout = m_oneWindowLayout;
        m_firstIndex = int(m_frames.indexOf(selected));
        showPage(m_firstIndex);
        m_streamBeforeMaximize = video->streamType();
        // A refusal of the main stream leaves the window on its stream; the wall stays maximised.
        video->switchStreamType(zeroChannel ? kSubStream : kMainStream);
    } else {
        m_shownLayout = m_chosenLayout;
        const int back = zeroChannel ? kSubStream : m_streamBeforeMaximize;
        if (back >= 0 && back != video->streamType())
            video->switchStreamType(back);
        m_streamBeforeMaximize = -1;
        m_firstIndex = pageOf(selected) * windowsPerPage();
        showPage(m_firstIndex);
    }
    emit updateStreamBtnStatusReq(maximize);
    emit curVideoStatusChanged(selected);
    emit controlBtnStatusChanged();
}

void zqvideoscreen::setRegionFocusMaximized(bool on, PreviewVideoFrame *frame)
{
    setSelectedVideo(frame);
    if (on != isMaximized())
        maxmizeOrRestoreVideo(true);
}

zqclientstackedwidget *zqvideoscreen::stackedWidget()
{
    if (!m_stackedWidget && parentWidget())
        m_stackedWidget = qobject_cast<zqclientstackedwidget *>(parentWidget()->parentWidget());
    return m_stackedWidget;
}

QWidget *zqvideoscreen::getPreviewPage()
{
    if (m_type == 1 || m_type == 3)
        return nullptr;
    zqclientstackedwidget *stacked = stackedWidget();
    return stacked ? stacked->parentWidget() : nullptr;
}

void zqvideoscreen::dofullOrRestoreScreen()
{
    zqclientstackedwidget *stacked = stackedWidget();
    if (!stacked)
        return;
    QWidget *top = stacked->window();
    if (!m_fullScreen) {
        setParent(nullptr);
        QRect area = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
        if (QGuiApplication::screens().size() > 1)
            if (QScreen *screen = QGuiApplication::screenAt(stacked->mapToGlobal(stacked->rect().center())))
                area = screen->geometry();
        setGeometry(area);
        top->hide();
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        showFullScreen();
        show();
        activateWindow();
        raise();
        setFocus();
        m_fullScreen = true;
    } else {
        showNormal();
        setWindowFlags(Qt::SubWindow);
        auto *page = qobject_cast<zqclientbasewidget *>(stacked->widget(0));
        auto *box = page ? qobject_cast<QHBoxLayout *>(page->layout()) : nullptr;
        if (box)
            box->insertWidget(0, this, 1);
        else
            setParent(page ? static_cast<QWidget *>(page) : stacked);
        show();
        top->show();
        m_fullScreen = false;
    }
    if (m_aiAlarmPanel)
        m_aiAlarmPanel->setProperty("fullScreen", m_fullScreen);
}

void zqvideoscreen::OnSwitchVideoScale(int mode)
{
    for (PreviewVideoFrame *f : qAsConst(m_frames)) {
        if (!f->channel())
            continue;
        if (f->video()->isZooming())
            f->video()->switchZoom();
        f->setVideoScale(mode);
    }
}

void zqvideoscreen::setAiAlarmPanelVisible(bool visible)
{
    if (m_aiAlarmPanel)
        m_aiAlarmPanel->setVisible(visible);
}

int zqvideoscreen::aiAlarmPanelX() const
{
    return m_aiAlarmPanel && m_aiAlarmPanel->isVisible() ? m_aiAlarmPanel->mapToGlobal(QPoint(0, 0)).x() : 0;
}

// ---------------------------------------------------------------- events

bool zqvideoscreen::eventFilter(QObject *watched, QEvent *event)
{
    auto *frame = qobject_cast<PreviewVideoFrame *>(watched);
    if (frame && m_frames.contains(frame)) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            frame->setDragArmed(mouse->buttons() == Qt::LeftButton);
            setSelectedVideo(frame);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            PreviewVideoFrame *selected = selectedVideo();
            if (selected && mouse->buttons() == Qt::LeftButton)
                selected->setDragArmed(false);
            maxmizeOrRestoreVideo(false);
        }
    }
    return zqclientbaseframe::eventFilter(watched, event);
}

void zqvideoscreen::showEvent(QShowEvent *event)
{
    const int n = windowsPerPage();
    for (int i = 0; i < m_frames.size(); ++i)
        if (i < m_firstIndex || i >= m_firstIndex + n)
            m_frames.at(i)->hide();
    zqclientbaseframe::showEvent(event);
}

void zqvideoscreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_fullScreen)
        dofullOrRestoreScreen();
    // The owner sees every key too.
    event->ignore();
}

void zqvideoscreen::mouseMoveEvent(QMouseEvent *event) { event->accept(); }
