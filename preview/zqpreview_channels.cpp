#include "zqpreview.h"

#include "deviceiteminfo.h"
#include "previewdevlist.h"
#include "previewvideo.h"
#include "previewvideoframe.h"
#include "previewvideoregistry.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqclientsvgpushbtn.h"
#include "zqcontrolbarmanager.h"
#include "zqcurrentuser.h"
#include "zqcuruserright.h"
#include "zqcustomtreewidget.h"
#include "zqdatabase.h"
#include "zqdevparamwrap.h"
#include "zqdevthread.h"
#include "zqequipmenttable.h"
#include "zqgroupdata.h"
#include "zqlanguagetable.h"
#include "zqtreemodel.h"
#include "zqvideoscreen.h"
#include "zqvolumewidget.h"
#include "previewtalkwidget.h"
#include "zqclienttoolbutton.h"

#include <QDebug>
#include <QListWidgetItem>
#include <QTimer>

namespace {
enum Text { TourRunningText = 1195, OnvifPlaybackText = 2583, OfflineText = 1720, StartFailedText = 990 };
enum WorkType { StreamStartWork = 10, StreamStopWork = 11 };
enum GroupAction {
    OpenGroup = 0, CloseGroup = 1, DeviceTalk = 2, UsbControl = 3, Playback = 5, QueryOsd = 6, ManualAlarm = 7,
    RemoteSetting = 10, DeviceInfo = 11, LoginOrLogout = 12
};
enum ChannelAction { SelectChannel = 8, OpenChannel = 9 };
constexpr int kOnvifSdk = 3;
constexpr int kMediaProtocol = 2;
constexpr int kPopupSeconds = 6;
constexpr int kAutoLoginCustomer = 102;
constexpr int kCustomGroupType = 2;
constexpr int kOldCustomGroupType = 10;
constexpr int kLoggedOutState = 1;
constexpr int kCustomGroupChannels = 1;
constexpr int kOwnChannels = 2;
constexpr int kFirstOpenTimerMs = 1000;

void showText(int id)
{
    zqclientmsgpopup::getInstance()->showMessage(getLangText(id), false, 0, 0, kPopupSeconds);
}

// The automatic opening after start-up: whether a device was found, and how often it was tried.
struct FirstOpenState
{
    bool found = false;
    int tries = 0;
};
FirstOpenState g_firstOpen;
int g_autoOpenRetryMs = zqpreview::kAutoOpenRetryMs;

zqtreemodel *treeModel() { return zqcustomtreewidget::treeModel(); }
} // namespace

// ---------------------------------------------------------------- selection

void zqpreview::doCurVideoStatusChanged(PreviewVideoFrame *frame)
{
    VideoControlBarManager *manager = m_pVideoScreen->controlBarManager();
    manager->setCurrentFrame(frame);
    if (!frame) {
        ui->m_pBtnVolume->setEnabled(false);
        m_pVolumeWidget->hide();
        manager->hidePtzDialog();
        resetToolBar();
        return;
    }
    zqchanneldata *channel = frame->channel();
    PreviewVideo *video = frame->video();
    const bool paused = video && !video->isPlaying() && video->streamType() != PreviewVideo::StreamNone;
    if (!channel || !video || paused) {
        ui->m_pBtnVolume->setEnabled(false);
        manager->hidePtzDialog();
        if (m_pVideoScreen->hasNoChannel())
            setSoundButtonOff();
        m_pVolumeWidget->hide();
        updateDeviceControls(channel != nullptr);
        return;
    }
    setCurrentChannel(channel);
    ui->m_pBtnVolume->setEnabled(true);
    if (m_pVolumeWidget->isOn() && video->isPlaying()) {
        video->openSound();
        video->setVolume(m_pVolumeWidget->value());
    }
    zqchanneldata *bound = video->channel();
    if (!bound) {
        updateDeviceControls(true);
        return;
    }
    setCurrentChannel(bound);
    m_pCurVideo = video;
    ChangeStreamBtnStatus(video->streamType());
    ui->m_pBtnSdHd->show();
    DeviceIteminfo *device = bound->getDevItem();
    if (!device)
        return;
    for (zqvolumewidget *popup : {m_pLightValueWidget, m_pAudioAlarmWidget})
        if (popup) {
            popup->hide();
            setLevelPopupShown(popup, false);
        }
    updateDeviceControls(true);
    if (const zqdevparamwrap *abilities = device->paramWrap()) {
        const int ch = int(bound->m_channelNo);
        if (abilities->isSupportFloodLight(ch) || abilities->isChnSupportAudioAlarm(ch)
            || abilities->isSupportRedBlueLight(ch)) {
            m_bLightClickPending = false;
            m_bRedBlueClickPending = false;
            queryLightStatus();
        }
        if (abilities->isChnSupportBabyMode(ch))
            queryBabyModeStatus();
    }
    if (zqCurUserRight *rights = zqCurrentUser::rights()) {
        if (!rights->hasPtzRight(bound)) {
            manager->hidePtzDialog();
            qDebug() << "zqpreview::doCurVideoStatusChanged" << 1357 << "Permission declined";
        }
    } else if (!zqCurrentUser::isAdministrator()) {
        // Without a rights object only the administrator's session may use PTZ.
        manager->hidePtzDialog();
    }
    if (device->m_protocol != kMediaProtocol)
        followDeviceAnswers(device);
}

void zqpreview::setCurrentChannel(zqchanneldata *channel)
{
    m_pCurChannel = channel;
    m_curChannelGuard = channel;
}

void zqpreview::setChannelNull()
{
    zqchanneldata *channel = m_curChannelGuard ? m_pCurChannel : nullptr;
    if (DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr)
        unfollowDeviceAnswers(device);
    setCurrentChannel(nullptr);
}

void zqpreview::syncCurrentVideo(zqchanneldata *channel)
{
    VideoControlBarManager *manager = m_pVideoScreen->controlBarManager();
    const QList<PreviewVideo *> windows = channel ? getChannelPreviewVideos(channel) : QList<PreviewVideo *>();
    PreviewVideo *window = windows.isEmpty() ? nullptr : windows.first();
    PreviewVideoFrame *frame = window ? window->frame() : nullptr;
    auto *wall = frame ? qobject_cast<zqvideoscreen *>(frame->wall()) : nullptr;
    if (!frame || wall == m_pVideoScreen) {
        m_pVideoScreen->setSelectedVideo(frame);
        manager->hideControlBar();
        return;
    }
    m_pVideoScreen->setSelectedVideo(nullptr);
    manager->hideControlBar();
    if (wall) {
        wall->setSelectedVideo(frame);
        wall->controlBarManager()->hideControlBar();
    }
}

void zqpreview::openChannelHere(zqchanneldata *channel, bool skipOtherWalls)
{
    for (PreviewVideo *window : getChannelPreviewVideos(channel)) {
        PreviewVideoFrame *frame = window->frame();
        auto *wall = frame ? qobject_cast<zqvideoscreen *>(frame->wall()) : nullptr;
        if (skipOtherWalls && wall != m_pVideoScreen)
            continue;
        if (!wall)
            continue;
        if (window->isPlaying()) {
            wall->controlBarManager()->hideControlBar();
            m_pVideoScreen->maxmizeOrRestoreVideo(false);
            return;
        }
        break;
    }
    m_pVideoScreen->openChannel(channel);
    if (!getChannelPreviewVideos(channel).isEmpty())
        doCurVideoStatusChanged(m_pVideoScreen->selectedVideo());
}

void zqpreview::OnTreeItemDbClick(zqchanneldata *channel)
{
    if (!channel)
        return;
    if (m_bTourRunning) {
        showText(TourRunningText);
        return;
    }
    openChannelHere(channel, true);
}

zqchanneldata *zqpreview::devListChannel(QListWidgetItem *item) const
{
    DeviceIteminfo *device = currentDevice();
    if (!item || !device || !m_pDevList)
        return nullptr;
    const int row = m_pDevList->row(item);
    return row >= 0 && row < device->m_channels.size() ? device->m_channels.at(row) : nullptr;
}

void zqpreview::OnChListItemClick(QListWidgetItem *item) { syncCurrentVideo(devListChannel(item)); }

void zqpreview::OnChListItemDbClick(QListWidgetItem *item)
{
    if (zqchanneldata *channel = devListChannel(item))
        openChannelHere(channel, false);
}

// ---------------------------------------------------------------- tree actions

void zqpreview::clickChannelRes(zqchanneldata *channel, int action)
{
    if (action == SelectChannel)
        syncCurrentVideo(channel);
    else if (action == OpenChannel)
        OnTreeItemDbClick(channel);
}

void zqpreview::clickGroupRes(zqgroupdata *group, int action)
{
    if (!group)
        return;
    DeviceIteminfo *device = group->getDevice();
    switch (action) {
    case OpenGroup:
        m_pVideoScreen->openGroupRequest(group, true);
        break;
    case CloseGroup:
        closeAllChannel(group);
        break;
    case Playback:
        OnPlayback(group);
        break;
    case RemoteSetting:
        if (device)
            emit openDeviceSettingRequest(device);
        break;
    case LoginOrLogout:
        loginOrLogout(group);
        break;
    default:
        OpenDevFormGrp(group, action);
    }
}

void zqpreview::OpenDevFormGrp(zqgroupdata *group, int action)
{
    DeviceIteminfo *device = group ? group->getDevice() : nullptr;
    if (!device)
        return;
    switch (action) {
    case DeviceTalk:
        openDevTalkForDev(device);
        break;
    case UsbControl:
        devUSBControl(device);
        break;
    case QueryOsd:
        emit device->queryChnOSD(1);
        break;
    case ManualAlarm:
        if (device->isOnline())
            queryManualAlarm(device);
        else
            showText(OfflineText);
        break;
    case DeviceInfo:
        onBtnDevInfoClicked(device);
        break;
    default:
        break;
    }
}

void zqpreview::OnPlayback(zqgroupdata *group)
{
    DeviceIteminfo *device = group ? group->getDevice() : nullptr;
    if (!device)
        return;
    if (device->m_factoryType == kOnvifSdk) {
        showText(OnvifPlaybackText);
        return;
    }
    emit openPlaybackRequest(group);
}

void zqpreview::loginOrLogout(zqgroupdata *group)
{
    DeviceIteminfo *device = group ? group->getDevice() : nullptr;
    if (!device)
        return;
    const bool login = group->m_offline;
    if (login)
        device->login(1, true, QString(), QJsonObject());
    else
        device->logout(false, true, true, true);
    if (zqClientConfig::customerFlagSet(kAutoLoginCustomer)) {
        device->m_autoLogin = login;
        if (g_useLocalDb)
            zqEquipmentTable().updateAutoLogin(*device);
    }
}

// ---------------------------------------------------------------- opening and closing all

void zqpreview::openAllChannel(zqgroupdata *group)
{
    if (group)
        m_pVideoScreen->openGroupRequest(group, true);
}

void zqpreview::openAllChannel(DeviceIteminfo *device)
{
    zqtreemodel *tree = treeModel();
    if (!device || !tree)
        return;
    if (zqgroupdata *group = tree->findGroupById(quint64(device->m_id)))
        m_pVideoScreen->openGroupRequest(group, true);
}

void zqpreview::doOpenAllClicked() { m_pVideoScreen->openAllPreview(); }

void zqpreview::closeAllChannel(zqgroupdata *group)
{
    zqtreemodel *tree = treeModel();
    if (!group || !tree)
        return;
    const bool custom = group->m_groupType == kCustomGroupType || group->m_groupType == kOldCustomGroupType;
    for (zqchanneldata *channel : tree->getChannelsUnder(group, custom ? kCustomGroupChannels : kOwnChannels)) {
        for (PreviewVideo *window : getChannelPreviewVideos(channel)) {
            if (!PreviewVideoBase::isAlive(window))
                continue;
            const bool current = window == m_pCurVideo;
            if (PreviewVideoFrame *frame = window->frame())
                frame->stopVideo(true);
            else
                window->stopPreview();
            if (current)
                resetToolBar();
        }
    }
    m_pVideoScreen->controlBarManager()->hideControlBar();
    if (m_pVideoScreen->hasNoChannel())
        setSoundButtonOff();
}

void zqpreview::doStopAllClicked()
{
    resetToolBar();
    m_pVideoScreen->stopAllPreview();
    setSoundButtonOff();
}

void zqpreview::onStopAllClicked()
{
    m_pVideoScreen->stopDelayedOpen();
    PreviewVideoFrame *selected = m_pVideoScreen->selectedVideo();
    if (selected && selected->channel() && selected->video())
        selected->video()->resetSoundFlag();
    if (m_bTourRunning)
        OnSwitchBtnClick();
    doStopAllClicked();
}

// ---------------------------------------------------------------- device work results

void zqpreview::onDevWorkFinished(int workType, bool result, QSharedPointer<tnconRef> context)
{
    if (!m_aliveToken || m_aliveToken->notify.loadAcquire() != 1 || !context)
        return;
    if (workType != StreamStartWork && workType != StreamStopWork)
        return;
    // Only a window of this wall that still lives; the pointer is compared before it is followed.
    PreviewVideo *window = nullptr;
    for (PreviewVideoFrame *frame : m_pVideoScreen->videoFrames())
        if (frame->video() && static_cast<QObject *>(frame->video()) == context->owner)
            window = frame->video();
    if (!window || !PreviewVideoBase::isAlive(window))
        return;
    if (workType == StreamStopWork) {
        window->setRenderVisible(false);
        window->update();
        if (window == m_pCurVideo && !window->channel())
            updateDeviceControls(false);
        return;
    }
    if (!result) {
        if (PreviewVideoFrame *frame = window->frame())
            frame->stopVideo(true);
        else
            window->stopPreview();
        showText(StartFailedText);
        return;
    }
    window->setRenderVisible(true);
    window->setToolTip(QString());
    window->update();
    if (PreviewVideoFrame *frame = window->frame())
        frame->setVideoScale(m_nVideoScale);
    window->update();
    if (window == m_pCurVideo) {
        doCurVideoStatusChanged(window->frame());
        if (m_pVolumeWidget->isOn()) {
            window->openSound();
            window->setVolume(m_pVolumeWidget->value());
        }
    }
    if (zqchanneldata *channel = window->channel())
        for (int type : channel->alarmTypes())
            window->updateAlarmStatus(type, true);
}

// ---------------------------------------------------------------- opening after start-up

void zqpreview::tryFirstOpenDevPreview(bool reset, DeviceIteminfo *device)
{
    if (reset) {
        g_firstOpen = FirstOpenState();
    } else if (g_firstOpen.found || g_firstOpen.tries >= kAutoOpenTries) {
        return;
    }
    ++g_firstOpen.tries;
    DeviceIteminfo *chosen = nullptr;
    if (isVisible()) {
        if (device) {
            chosen = device;
        } else {
            for (DeviceIteminfo *candidate : firstOpenCandidates())
                if (candidate && candidate->isOnline() && candidate->m_autoOpenPreview) {
                    chosen = candidate;
                    break;
                }
        }
    }
    if (chosen) {
        g_firstOpen.found = true;
        zqtreemodel *tree = treeModel();
        if (chosen->m_autoOpenPreview && tree)
            if (zqgroupdata *group = tree->findGroupById(quint64(chosen->m_id)))
                m_pVideoScreen->openGroupRequest(group, true);
        if (m_pDevTree)
            m_pDevTree->SearchFilter(true);
        return;
    }
    // Bounded: a device that never comes online does not keep the page polling.
    if (g_firstOpen.tries < kAutoOpenTries) {
        QPointer<zqpreview> self(this);
        QTimer::singleShot(g_autoOpenRetryMs, this, [self] {
            if (self)
                self->tryFirstOpenDevPreview(false, nullptr);
        });
    }
}

int zqpreview::firstOpenTries() { return g_firstOpen.tries; }

void zqpreview::setAutoOpenRetryMs(int ms) { g_autoOpenRetryMs = ms > 0 ? ms : kAutoOpenRetryMs; }

void zqpreview::FirstOpenDevAllPreview() { FirstOpenDevAllPreview(-1); }

void zqpreview::FirstOpenDevAllPreview(int channel)
{
    if (window()->isVisible()) {
        if (m_pFirstOpenTimer) {
            m_pFirstOpenTimer->stop();
            m_pFirstOpenTimer->deleteLater();
            m_pFirstOpenTimer = nullptr;
        }
        if (!m_bFirstOpenDone && channel == -1) {
            m_bFirstOpenDone = true;
            m_pVideoScreen->openDevAllPreview(true, true);
        }
        return;
    }
    if (channel != -1)
        return;
    if (!m_pFirstOpenTimer) {
        m_pFirstOpenTimer = new QTimer(this);
        m_pFirstOpenTimer->setInterval(kFirstOpenTimerMs);
        connect(m_pFirstOpenTimer, &QTimer::timeout, this, qOverload<>(&zqpreview::FirstOpenDevAllPreview),
                Qt::UniqueConnection);
    }
    if (!m_pFirstOpenTimer->isActive())
        m_pFirstOpenTimer->start();
}

// ---------------------------------------------------------------- wiring

namespace {
std::function<QList<DeviceIteminfo *>()> &deviceListSource()
{
    static std::function<QList<DeviceIteminfo *>()> source;
    return source;
}
} // namespace

void zqpreview::setDeviceListSource(std::function<QList<DeviceIteminfo *>()> source)
{
    deviceListSource() = std::move(source);
}

QList<DeviceIteminfo *> zqpreview::firstOpenCandidates() const
{
    return deviceListSource() ? deviceListSource()() : QList<DeviceIteminfo *>();
}

void zqpreview::updateDeviceControls(bool withChannel) { updateDeviceButtons(withChannel); }

void zqpreview::followDeviceAnswers(DeviceIteminfo *device)
{
    const auto unique = Qt::UniqueConnection;
    if (metaObject()->indexOfSlot("recHttpResp(int,QJsonObject,int)") >= 0)
        connect(device, SIGNAL(sendHttpObjSigPreviewPTZ(int,QJsonObject,int)), this,
                SLOT(recHttpResp(int,QJsonObject,int)), unique);
    if (device->metaObject()->indexOfSignal("chLightAudioStatusChanged(int,QJsonObject)") >= 0
        && metaObject()->indexOfSlot("lightAudioStatusChanged(int,QJsonObject)") >= 0)
        connect(device, SIGNAL(chLightAudioStatusChanged(int,QJsonObject)), this,
                SLOT(lightAudioStatusChanged(int,QJsonObject)), unique);
}

void zqpreview::unfollowDeviceAnswers(DeviceIteminfo *device)
{
    disconnect(device, SIGNAL(sendHttpObjSigPreviewPTZ(int,QJsonObject,int)), this, nullptr);
    if (device->metaObject()->indexOfSignal("chLightAudioStatusChanged(int,QJsonObject)") >= 0)
        disconnect(device, SIGNAL(chLightAudioStatusChanged(int,QJsonObject)), this, nullptr);
}

void zqpreview::connectPageOps()
{
    zqvideoscreen *wall = m_pVideoScreen;
    connect(wall, &zqvideoscreen::OpenDevVideoTalkSig, this, &zqpreview::openDevTalkForDev);
    // The control bar's device talk button reaches the page through the wall.
    connect(wall->controlBarManager(), &VideoControlBarManager::OpenDevTalkSig, wall,
            &zqvideoscreen::OpenDevVideoTalkSig, Qt::UniqueConnection);
    connect(wall, &zqvideoscreen::curVideoStatusChanged, this, &zqpreview::doCurVideoStatusChanged);
    connect(wall, &zqvideoscreen::updateStreamBtnStatusReq, this, &zqpreview::UpdateStreamBtnStatusRsp);
    connect(wall, &zqvideoscreen::updateDevStalkStatus, this, &zqpreview::onWallDevTalkStatus);
    connect(wall, &zqvideoscreen::talkSound, this, &zqpreview::onWallTalkSound);
    connect(wall, &zqvideoscreen::changeCurStreamType, this, &zqpreview::ChangeStreamBtnStatus, Qt::UniqueConnection);
    for (zqcustomtreewidget *tree : {m_pDevTree, m_pCustomGroupTree}) {
        if (!tree)
            continue;
        connect(tree, &zqcustomtreewidget::clickGroup, this, &zqpreview::clickGroupRes);
        connect(tree, &zqcustomtreewidget::clickChannel, this, &zqpreview::clickChannelRes);
    }
    connect(ui->m_pBtnOpenAll, &QPushButton::clicked, this, &zqpreview::doOpenAllClicked);
    connect(ui->m_pBtnSdHd, &QPushButton::clicked, this, &zqpreview::switchAllChannelSreamType);
    connect(ui->m_pBtnStopAll, &QPushButton::clicked, this, &zqpreview::onStopAllClicked);
    connect(ui->m_pBtnVolume, &QPushButton::clicked, this, &zqpreview::doSoundButtonClicked);
    connect(ui->m_pBtnMainStream, &QAbstractButton::clicked, this, [this] { onStreamButtonClicked(0); });
    connect(ui->m_pBtnSubStream, &QAbstractButton::clicked, this, [this] { onStreamButtonClicked(1); });
    connect(ui->m_pBtnMobileStream, &QAbstractButton::clicked, this, [this] { onStreamButtonClicked(2); });
    connect(m_pVolumeWidget, &zqvolumewidget::setVolumeReq, this, &zqpreview::setVolumeResp);
    connect(m_pVolumeWidget, &zqvolumewidget::SoundControlReq, this, &zqpreview::setSoundResp);
    connect(previewTalkWidget::getInstance(), &previewTalkWidget::closetalkSig, this, &zqpreview::closeCHTalk);
    if (m_pDevList) {
        connect(m_pDevList, &QListWidget::itemClicked, this, &zqpreview::OnChListItemClick);
        connect(m_pDevList, &QListWidget::itemDoubleClicked, this, &zqpreview::OnChListItemDbClick);
    }
    if (DeviceIteminfo *device = currentDevice())
        connect(device, &DeviceIteminfo::openPreviewForDevLogin, this,
                qOverload<int>(&zqpreview::FirstOpenDevAllPreview));
    if (zqdevthread *worker = PreviewVideo::workThread())
        connect(worker, &zqdevthread::finishedSig, this, &zqpreview::onDevWorkFinished);
}
