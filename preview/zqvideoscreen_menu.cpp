#include "zqvideoscreen.h"

#include "deviceiteminfo.h"
#include "ipspeakermanager.h"
#include "previewtalkstate.h"
#include "previewvideo.h"
#include "previewvideoframe.h"
#include "previewvideoregistry.h"
#include "zqchanneldata.h"
#include "zqclientbaseaction.h"
#include "zqclientbaselineedit.h"
#include "zqclientbasemenu.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqcontrolbarmanager.h"
#include "zqcurrentuser.h"
#include "zqcuruserright.h"
#include "zqdevparamwrap.h"
#include "zqdialogbase.h"
#include "zqequipmentmodel.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqmodifyipcpassword.h"
#include "zqthemepath.h"
#include "zqvideoscreenvoiceeditwidget.h"

#include <QDebug>
#include <QMouseEvent>

#include <memory>

namespace {
constexpr int kAccessControlWall = 3;
constexpr int kTargetWall = 1;
constexpr int kAttendanceWall = 4;
constexpr int kPlayingState = 2;
constexpr int kPrivacyOn = 3;
constexpr int kMediaProtocol = 2;
constexpr int kIpSpeakerType = 1000;
constexpr int kTalkHiddenCustomer = 2;
constexpr int kDevTalkHiddenCustomer = 41;
// Channel states that call for a new IP camera password: unauthorised, weak password, login blocked.
constexpr int kStateUnauthorised = 1;
constexpr int kStateWeakPassword = 15;
constexpr int kStateLoginBlocked = 16;
constexpr QPoint kPopupOffset{2, 2};
constexpr int kPopupSeconds = 6;
constexpr int kNoRightTextId = 180;
constexpr int kPasswordChangedTextId = 894;
constexpr int kOperationFailedTextId = 929;
constexpr int kPasswordRefusedTextId = 9801;

enum Text {
    StopText = 268, SnapText = 1334, RecordText = 260, RecordingText = 269, TalkText = 277, TalkOffText = 263,
    TalkOnText = 270, DevTalkText = 2572, DevTalkOnText = 2573, FisheyeText = 88, ColourText = 308,
    PasswordText = 897, StreamText = 2954, FullText = 99, RestoreText = 202, MainText = 130, SubText = 272,
    IntercomText = 2807, BroadcastText = 2805
};

struct EntrySpec
{
    const char *icon;
    int text;
};

const EntrySpec kEntries[zqvideoscreen::MenuEntryCount] = {
    {"preview/action_stop", StopText},
    {"preview/action_snap", SnapText},
    {"preview/action_record", RecordText},
    {"preview/action_talk", TalkText},
    {"preview/action_ipspeaker_talk", TalkText},
    {"preview/devaction_talk", DevTalkText},
    {"preview/action_fisheye", FisheyeText},
    {"preview/action_color", ColourText},
    {"preview/action_modifypwd", PasswordText},
    {"preview/action_streamSet", StreamText},
    {"preview/action_fullscreen", FullText},
    {"preview/action_hd", MainText},
    {"preview/action_sd", SubText},
    {"preview/action_ipspeaker_intercom", IntercomText},
    {"preview/action_ipspeaker_voicebroadcast", BroadcastText},
};

QString iconPath(const char *name) { return getPngPath(QLatin1String(name), true, QStringLiteral("svg")); }

bool nobodyTalks() { return channelTalkCount <= 0 && !deviceTalkRunning && !ipSpeakerTalkActive; }

// The device's answer to a camera password change: its own reason when it gave one.
void showIpcPasswordOutcome(bool ok, const QString &reason)
{
    QString text;
    if (ok)
        text = getLangText(kPasswordChangedTextId);
    else if (reason.isEmpty())
        text = getLangText(kOperationFailedTextId);
    else
        text = getLangText(kPasswordRefusedTextId).arg(reason);
    zqclientmsgpopup::getInstance()->showMessage(text, ok, 0, 0, kPopupSeconds);
}

} // namespace

void zqvideoscreen::buildContextMenu()
{
    if (m_menu)
        return;
    m_menu = new zqclientbasemenu(this);
    m_menu->setBaseWidth(kMenuBaseWidth);
    m_streamMenu = new zqclientbasemenu(m_menu);
    m_speakerMenu = new zqclientbasemenu(m_menu);
    auto make = [this](MenuEntry entry, zqclientbasemenu *menu) {
        // The action adds itself to the menu.
        auto *action = new ZQClientBaseAction(menu, getLangText(kEntries[entry].text), iconPath(kEntries[entry].icon));
        m_menuActions[entry] = action;
        return action;
    };
    // The stop runs after the menu has closed: it tears down what the menu points at.
    connect(make(MenuStop, m_menu), &QAction::triggered, this, &zqvideoscreen::stopCurPreview, Qt::QueuedConnection);
    connect(make(MenuSnapshot, m_menu), &QAction::triggered, this, &zqvideoscreen::startCapture);
    connect(make(MenuRecord, m_menu), &QAction::triggered, this, &zqvideoscreen::startOrStopRecord);
    connect(make(MenuTalk, m_menu), &QAction::triggered, this, &zqvideoscreen::OpenOrCloseTalk);
    connect(make(MenuSpeakerTalk, m_menu), &QAction::triggered, this, &zqvideoscreen::OpenOrCloseIpSpeakerTalk);
    connect(make(MenuDevTalk, m_menu), &QAction::triggered, this, &zqvideoscreen::OpenOrCloseDevTalk);
    connect(make(MenuFisheye, m_menu), &QAction::triggered, this, &zqvideoscreen::OpenFisheyeMode);
    connect(make(MenuColour, m_menu), &QAction::triggered, this, &zqvideoscreen::lightAndRGBSetting);
    connect(make(MenuPassword, m_menu), &QAction::triggered, this, &zqvideoscreen::modifyIPCPassword);
    const bool reducedWall = m_type == kTargetWall || m_type == kAttendanceWall;
    if (!reducedWall)
        m_menu->addSeparator();
    make(MenuStream, m_menu)->setSubMenu(m_streamMenu);
    if (!reducedWall)
        m_menu->addSeparator();
    connect(make(MenuFullScreen, m_menu), &QAction::triggered, this, &zqvideoscreen::dofullOrRestoreScreen);
    m_menuActions[MenuFullScreen]->setVisible(m_type == 0);
    connect(make(MenuMainStream, m_streamMenu), &QAction::triggered, this, &zqvideoscreen::switchMainStream);
    connect(make(MenuSubStream, m_streamMenu), &QAction::triggered, this, &zqvideoscreen::switchSubStream);
    connect(make(MenuIntercom, m_speakerMenu), &QAction::triggered, this, &zqvideoscreen::OpenOrCloseIpSpeakerTalk);
    connect(make(MenuBroadcast, m_speakerMenu), &QAction::triggered, this, &zqvideoscreen::OpenOrCloseIpSpeakerTalk);
    m_menuActions[MenuSpeakerTalk]->setSubMenu(m_speakerMenu);
}

void zqvideoscreen::setEquipmentModel(QObject *model)
{
    if (m_equipmentModel == model)
        return;
    if (auto *old = qobject_cast<zqEquipmentModel *>(m_equipmentModel.data()))
        disconnect(old, &zqEquipmentModel::devConnectStatusChange, this, &zqvideoscreen::refreshMenuTalkActions);
    m_equipmentModel = model;
    if (auto *devices = qobject_cast<zqEquipmentModel *>(model))
        connect(devices, &zqEquipmentModel::devConnectStatusChange, this, &zqvideoscreen::refreshMenuTalkActions);
}

void zqvideoscreen::hideMenu()
{
    if (m_menu)
        m_menu->hide();
}

void zqvideoscreen::applyTalkEntries(PreviewVideoFrame *frame)
{
    ZQClientBaseAction *talk = m_menuActions[MenuTalk];
    ZQClientBaseAction *speaker = m_menuActions[MenuSpeakerTalk];
    ZQClientBaseAction *devTalk = m_menuActions[MenuDevTalk];
    for (ZQClientBaseAction *a : {talk, speaker, devTalk}) {
        a->setVisible(false);
        a->setEnabled(false);
    }
    PreviewVideo *video = frame ? frame->video() : nullptr;
    zqchanneldata *channel = frame ? frame->channel() : nullptr;
    DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    zqdevparamwrap *abilities = device ? device->paramWrap() : nullptr;
    if (!video || !abilities)
        return;
    const int ch = int(channel->m_channelNo);
    const bool channelTalk = abilities->isSupportTalk(ch, true);
    const bool deviceTalk = abilities->isSupportTalkback();
    if (!zqClientConfig::customerFlagSet(kTalkHiddenCustomer) && !abilities->isModelFamilyFlag()
        && abilities->getUserSetRight()) {
        talk->setVisible(channelTalk);
        devTalk->setVisible(deviceTalk && !zqClientConfig::customerFlagSet(kDevTalkHiddenCustomer));
    }
    DeviceIteminfo *speakerDevice = findRelatedSpeaker(channel);
    const bool localMode = g_loginMode == 0;
    if (speakerDevice && speakerDevice->isOnline())
        speaker->setVisible(localMode);

    if (nobodyTalks()) {
        talk->setEnabled(channelTalk);
        speaker->setEnabled(localMode);
        devTalk->setEnabled(deviceTalk);
    }
    talk->setText(getLangText(video->isChannelTalkOn() ? TalkOnText : TalkOffText));
    talk->setIcon(iconPath(video->isChannelTalkOn() ? "preview/action_talk_on" : "preview/action_talk"));
    if (video->isChannelTalkOn())
        talk->setEnabled(true);
    const bool speakerOn = video->isSpeakerIntercomOn() || video->isSpeakerBroadcastOn();
    speaker->setText(getLangText(speakerOn ? TalkOnText : TalkOffText));
    speaker->setIcon(iconPath(speakerOn ? "preview/action_ipspeaker_talk_on" : "preview/action_ipspeaker_talk"));
    speaker->setSubMenu(speakerOn ? nullptr : m_speakerMenu);
    if (speakerOn)
        speaker->setEnabled(true);
    const bool devTalkOn = deviceTalkRunning && deviceTalkDevice() == device;
    devTalk->setText(getLangText(devTalkOn ? DevTalkOnText : DevTalkText));
    devTalk->setIcon(iconPath(devTalkOn ? "preview/devaction_talk_on" : "preview/devaction_talk"));
    if (devTalkOn)
        devTalk->setEnabled(true);
}

bool zqvideoscreen::prepareContextMenu()
{
    buildContextMenu();
    ZQClientBaseAction *const *a = m_menuActions;
    PreviewVideoFrame *selected = selectedVideo();
    zqchanneldata *channel = selected ? selected->channel() : nullptr;
    PreviewVideo *video = selected ? selected->video() : nullptr;
    DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    zqdevparamwrap *abilities = device ? device->paramWrap() : nullptr;
    const int ch = channel ? int(channel->m_channelNo) : -1;
    const bool tour = m_tourRunning;
    auto setAll = [a](std::initializer_list<MenuEntry> entries, bool enabled) {
        for (MenuEntry e : entries)
            a[e]->setEnabled(enabled);
    };
    auto showAll = [a](std::initializer_list<MenuEntry> entries, bool shown) {
        for (MenuEntry e : entries)
            a[e]->setVisible(shown);
    };
    // Each opening starts from every entry shown; the rules below hide what does not apply.
    for (MenuEntry e : {MenuStop, MenuSnapshot, MenuRecord, MenuTalk, MenuSpeakerTalk, MenuDevTalk, MenuFisheye,
                        MenuColour, MenuStream, MenuMainStream, MenuSubStream, MenuIntercom, MenuBroadcast})
        a[e]->setVisible(true);
    a[MenuFullScreen]->setVisible(m_type == 0);
    a[MenuSpeakerTalk]->setSubMenu(m_speakerMenu);
    // A window whose stream is paused with its type kept shows no live picture to act on.
    const bool paused = video && !video->isPlaying() && video->streamType() != PreviewVideo::StreamNone;
    if (!selected || !channel || !video || paused || tour) {
        setAll({MenuStop, MenuRecord, MenuSnapshot, MenuStream, MenuMainStream, MenuSubStream}, false);
        showAll({MenuFisheye, MenuTalk, MenuSpeakerTalk, MenuDevTalk, MenuColour}, false);
        a[MenuStop]->setEnabled(selected && channel);
    } else if (abilities && abilities->isChnSupportPrivacy(ch) == kPrivacyOn) {
        // The covered channel shows what it offers, none of it usable.
        applyTalkEntries(selected);
        a[MenuFisheye]->setVisible(abilities->isFishEye(ch));
        a[MenuStop]->setEnabled(true);
        setAll({MenuRecord, MenuSnapshot, MenuFisheye, MenuTalk, MenuSpeakerTalk, MenuDevTalk, MenuColour, MenuStream,
                MenuMainStream, MenuSubStream},
               false);
    } else {
        a[MenuColour]->setEnabled(true);
        a[MenuColour]->setVisible(true);
        a[MenuStop]->setEnabled(true);
        a[MenuStream]->setEnabled(true);
        // The menu acts on the window the registry knows for the channel; a stale selection opens nothing.
        if (!getChannelPreviewVideos(channel).contains(video))
            return false;
        const bool zeroChannel = abilities ? abilities->isZeroChannel(ch) : channel->isZeroChannel();
        if (device && device->getSdkType() != 0) {
            a[MenuDevTalk]->setVisible(false);
            a[MenuColour]->setVisible(false);
        }
        a[MenuRecord]->setText(getLangText(video->isRecording() ? RecordingText : RecordText));
        a[MenuRecord]->setIcon(iconPath(video->isRecording() ? "preview/action_record_rec" : "preview/action_record"));

        if (channel->m_fixedStream == -1) {
            a[MenuMainStream]->setVisible(abilities && abilities->isChnSupportMainStream(ch));
            a[MenuSubStream]->setVisible(abilities && abilities->isChnSupportSubStream(ch));
            a[MenuMainStream]->setEnabled(video->streamType() != PreviewVideo::StreamMain);
            a[MenuSubStream]->setEnabled(video->streamType() == PreviewVideo::StreamMain);
        } else {
            a[MenuMainStream]->setEnabled(false);
            a[MenuSubStream]->setEnabled(false);
        }

        const bool playing = channel->getPreviewState(selected->viewType()) == kPlayingState;
        a[MenuSnapshot]->setEnabled(playing && PreviewVideoFrame::rightGranted(&zqCurUserRight::hasCaptureRight, channel));
        a[MenuRecord]->setEnabled(playing && PreviewVideoFrame::rightGranted(&zqCurUserRight::hasRecordRight, channel));

        applyTalkEntries(selected);
        a[MenuFisheye]->setVisible(abilities && abilities->isFishEye(ch));
        a[MenuFisheye]->setEnabled(true);
        if (zeroChannel)
            showAll({MenuTalk, MenuFisheye, MenuColour}, false);
    }
    const bool full = m_fullScreen || isFullScreen();
    a[MenuFullScreen]->setText(getLangText(full ? RestoreText : FullText));

    const int state = device && channel ? device->getChnStateValue(ch) : -1;
    const bool passwordWanted = state == kStateUnauthorised || state == kStateWeakPassword || state == kStateLoginBlocked;
    a[MenuPassword]->setVisible(selected && device && device->m_protocol != kMediaProtocol
                                && device->getSdkType() == 0 && passwordWanted);

    if (m_type == kTargetWall || m_type == kAttendanceWall) {
        showAll({MenuTalk, MenuSpeakerTalk, MenuIntercom, MenuBroadcast, MenuDevTalk, MenuFisheye, MenuFullScreen,
                 MenuColour, MenuStream, MenuMainStream, MenuSubStream, MenuPassword},
                false);
        a[MenuSpeakerTalk]->setSubMenu(nullptr);
    }
    return true;
}

void zqvideoscreen::mouseReleaseEvent(QMouseEvent *event)
{
    // The release stays unaccepted: the owner sees it too.
    event->ignore();
    if (m_type == kAccessControlWall || event->button() != Qt::RightButton)
        return;
    if (!prepareContextMenu())
        return;
    m_menuPoint = event->globalPos() + kPopupOffset;
    m_menu->update();
    m_menu->popup(m_menuPoint);
}

void zqvideoscreen::refreshMenuTalkActions(qulonglong deviceId)
{
    auto *devices = qobject_cast<zqEquipmentModel *>(m_equipmentModel.data());
    DeviceIteminfo *device = devices ? devices->findDevById(deviceId) : nullptr;
    if (!device || !device->isOnline() || device->m_devType != kIpSpeakerType)
        return;
    if (!(m_menu && m_menu->isVisible()) && !m_barManager->isControlBarVisible())
        return;
    PreviewVideoFrame *selected = selectedVideo();
    if (m_menu && selected && selected->channel() && !m_tourRunning) {
        // The window under the menu that plays the selected channel.
        PreviewVideoFrame *target = nullptr;
        for (PreviewVideoFrame *f : qAsConst(m_frames))
            if (f->channel() == selected->channel() && f->isVisible()
                && QRect(f->mapToGlobal(QPoint(0, 0)), f->size()).contains(m_menuPoint)) {
                target = f;
                break;
            }
        if (target) {
            applyTalkEntries(target);
            DeviceIteminfo *owner = target->channel()->getDevItem();
            if (owner && owner->getSdkType() != 0)
                for (MenuEntry e : {MenuTalk, MenuSpeakerTalk, MenuDevTalk})
                    m_menuActions[e]->setVisible(false);
        }
    }
    m_barManager->updateControlBar();
    emit controlBtnStatusChanged();
}

// ---------------------------------------------------------------- entries

void zqvideoscreen::startCapture()
{
    hideMenu();
    if (PreviewVideoFrame *selected = selectedVideo())
        selected->startCapture();
}

void zqvideoscreen::startOrStopRecord()
{
    hideMenu();
    PreviewVideoFrame *selected = selectedVideo();
    if (!selected)
        return;
    selected->startOrStopRecord();
    m_barManager->updateControlBar();
    emit curVideoStatusChanged(selected);
    emit controlBtnStatusChanged();
}

void zqvideoscreen::OpenOrCloseTalk()
{
    hideMenu();
    PreviewVideoFrame *selected = selectedVideo();
    if (!selected || !selected->video())
        return;
    setSelectedVideo(selected);
    selected->video()->openOrCloseTalk(true, this);
    hideMenu();
    emit curVideoStatusChanged(selected);
}

void zqvideoscreen::OpenOrCloseIpSpeakerTalk()
{
    hideMenu();
    QObject *from = sender();
    PreviewVideoFrame *selected = selectedVideo();
    PreviewVideo *video = selected ? selected->video() : nullptr;
    if (!video)
        return;
    if (from == m_menuActions[MenuIntercom]) {
        video->openOrCloseSpeakerIntercom();
    } else if (from == m_menuActions[MenuBroadcast]) {
        auto *editor = new zqvideoscreenvoiceeditwidget(IPSpeakerManager::getInstance()->lastVoiceSettings());
        zqdialogbase dialog(editor, getLangText(BroadcastText), nullptr);
        if (dialog.exec() == 0 && PreviewVideoBase::isAlive(video)) {
            const IPSpeakerVoiceSettings settings = editor->settings();
            IPSpeakerManager::getInstance()->setLastVoiceSettings(settings);
            video->openOrCloseSpeakerBroadcast(settings);
        }
    } else if (from == m_menuActions[MenuSpeakerTalk]) {
        video->closeSpeakerTalk();
    }
}

void zqvideoscreen::OpenOrCloseDevTalk()
{
    hideMenu();
    PreviewVideoFrame *selected = selectedVideo();
    zqchanneldata *channel = selected ? selected->channel() : nullptr;
    if (DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr)
        emit OpenDevVideoTalkSig(device);
}

void zqvideoscreen::OpenFisheyeMode()
{
    hideMenu();
    if (selectedVideo())
        m_barManager->OnFisheyeBtnClick(true);
}

void zqvideoscreen::lightAndRGBSetting()
{
    hideMenu();
    if (PreviewVideoFrame *selected = selectedVideo())
        if (selected->video())
            selected->video()->openVideoSetting();
}

void zqvideoscreen::modifyIPCPassword()
{
    PreviewVideoFrame *selected = selectedVideo();
    zqchanneldata *channel = selected ? selected->channel() : nullptr;
    QPointer<DeviceIteminfo> device = channel ? channel->getDevItem() : nullptr;
    if (!device)
        return;
    // Changing a camera's password is device control: checked here, not only by hiding the entry.
    if (!zqCurrentUser::hasRight(kDeviceControlRight)) {
        qInfo() << "zqvideoscreen::modifyIPCPassword refused: no device control right";
        zqclientmsgpopup::getInstance()->showMessage(getLangText(kNoRightTextId), false, 0, 0, kPopupSeconds);
        return;
    }
    const int number = int(channel->m_channelNo);
    auto *content = new zqmodifyipcpassword(channel);
    zqdialogbase dialog(content, getLangText(PasswordText), this);
    if (dialog.exec() != 0 || !device)
        return;
    // The session may have changed hands while the dialog was open.
    if (!zqCurrentUser::hasRight(kDeviceControlRight)) {
        qInfo() << "zqvideoscreen::modifyIPCPassword refused after the dialog: no device control right";
        zqclientmsgpopup::getInstance()->showMessage(getLangText(kNoRightTextId), false, 0, 0, kPopupSeconds);
        return;
    }
    // One outcome per change: the connection ends with the answer it waits for.
    auto outcome = std::make_shared<QMetaObject::Connection>();
    *outcome = connect(device, &DeviceIteminfo::ipcPasswordFinished, this,
                       [outcome](int, bool ok, const QString &reason) {
                           QObject::disconnect(*outcome);
                           showIpcPasswordOutcome(ok, reason);
                       });
    const bool sent = device->modifyIpcPassword(number, content->getPassword());
    // The dialog's copies go now, not with the dialog; setText also drops the edits' undo history.
    content->passwordEdit()->setText(QString());
    content->confirmEdit()->setText(QString());
    if (!sent) {
        disconnect(*outcome);
        showIpcPasswordOutcome(false, QString());
    }
}

void zqvideoscreen::zoom()
{
    hideMenu();
    PreviewVideoFrame *selected = selectedVideo();
    if (!selected)
        return;
    m_barManager->OnZoomBtnClick();
    emit curVideoStatusChanged(selected);
}
