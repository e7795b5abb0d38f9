#include "previewtalkstate.h"
#include "previewtalkwidget.h"
#include "previewvideo.h"

#include "sdkwrapper.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "deviceiteminfo.h"
#include "zqchanneldata.h"

#include "devbase.h"
#include "devmsgdistributor.h"
#include "ipspeakermanager.h"
#include "qdevdataevent.h"
#include "zqclientmsgpopup.h"
#include "zqdevparamwrap.h"
#include "zqeventtypes.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"

#include <QDebug>
#include <QJsonDocument>
#include <QPointer>

int channelTalkCount = 0;
bool ipSpeakerTalkActive = false;

namespace {
constexpr int kTalkRefusedText = 166;
constexpr int kTalkSampleRate = 8000;
constexpr int kAnalogueTalkMode = 4;
constexpr int kPopupSeconds = 6;
constexpr int kNoVoiceFileText = 2815;
QPointer<DevMsgDistributor> g_alarmDistributor;

// The talk statuses that end a talk, and the text shown for each (0: none).
int talkEndText(const QString &status, bool *known)
{
    static const QHash<QString, int> texts{{QStringLiteral("talk busy"), 2774},
                                           {QStringLiteral("busy"), 2774},
                                           {QStringLiteral("talk close"), kTalkRefusedText},
                                           {QStringLiteral("no_permission"), 181},
                                           {QStringLiteral("switch_off"), 3830},
                                           {QStringLiteral("device_upgrading"), 3831},
                                           {QStringLiteral("in_ECO_mode"), 4059},
                                           {QStringLiteral("Device_in_eco_mode"), 4059},
                                           {QStringLiteral("err_audio_codec"), 4181},
                                           {QStringLiteral("close direct"), 0}};
    const auto it = texts.constFind(status);
    *known = it != texts.constEnd();
    return *known ? it.value() : 0;
}

void showMessage(int textId)
{
    zqclientmsgpopup::getInstance()->showMessage(getLangText(textId), false, 0, 0, kPopupSeconds);
}

// An interrupted broadcast comes back to its window only while that window still shows the channel, is on
// screen and uses no speaker; no replay while a channel talk holds the microphone.
bool replayOfflineTask(const ipspeakerOfflineTaskManager::Task &task)
{
    auto *window = qobject_cast<PreviewVideo *>(task.window.data());
    if (!window || !PreviewVideoBase::isAlive(window) || !task.channel || window->channel() != task.channel.data()
        || !window->isVisible() || window->isSpeakerBroadcastOn() || window->isSpeakerIntercomOn())
        return false;
    IPSpeakerManager::getInstance()->setLastVoiceSettings(task.settings);
    window->openOrCloseSpeakerBroadcast(task.settings);
    return true;
}

void installOfflineReplay()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    ipspeakerOfflineTaskManager::getInstance()->setLiveView([] { return channelTalkCount > 0; }, replayOfflineTask);
}
} // namespace

void PreviewVideo::setAlarmDistributor(DevMsgDistributor *distributor) { g_alarmDistributor = distributor; }

// ---------------------------------------------------------------- sound

void PreviewVideo::followSoundSilencer(bool on)
{
    if (!g_alarmDistributor)
        return;
    if (on)
        connect(g_alarmDistributor.data(), &DevMsgDistributor::closeSoundRequest, this,
                &PreviewVideo::closeSoundSwitchVideo, Qt::UniqueConnection);
    else
        disconnect(g_alarmDistributor.data(), &DevMsgDistributor::closeSoundRequest, this,
                   &PreviewVideo::closeSoundSwitchVideo);
}

void PreviewVideo::openSound()
{
    void *handle = openHandle();
    if (m_soundWanted || !m_playing || !m_adapter || !handle)
        return;
    // The player plays one sound at a time: every other window gives its sound up first.
    for (PreviewVideo *other : getAllPreviewVideos())
        if (other != this && other->m_soundWanted)
            other->closeSound();
    m_adapter->setSoundEnable(handle, 1);
    m_soundWanted = true;
    m_soundAudible = true;
    qInfo() << "PreviewVideo ch:" << (m_channel ? ch()->getName() : QString()) << "opensound";
    followSoundSilencer(true);
    emit videoStatusChanged();
}

void PreviewVideo::closeSound()
{
    void *handle = openHandle();
    if (!m_soundWanted || !m_adapter || !handle)
        return;
    m_adapter->setSoundEnable(handle, 0);
    m_soundAudible = false;
    m_soundWanted = false;
    qInfo() << "PreviewVideo ch:" << (m_channel ? ch()->getName() : QString()) << "closeSound";
    followSoundSilencer(false);
    emit videoStatusChanged();
}

void PreviewVideo::openOrCloseSound()
{
    if (m_soundWanted)
        closeSound();
    else
        openSound();
}

void PreviewVideo::setSoundOn(bool on)
{
    if (on)
        openSound();
    else
        closeSound();
}

void PreviewVideo::resetSoundFlag()
{
    m_soundWanted = false;
    m_soundAudible = false;
    followSoundSilencer(false);
}

void PreviewVideo::closeSoundSwitchVideo()
{
    void *handle = openHandle();
    if (!m_soundWanted || !m_playing || !m_soundAudible)
        return;
    if (m_adapter && handle)
        m_adapter->setSoundEnable(handle, 0);
    m_soundAudible = false;
    followSoundSilencer(false);
    emit videoStatusChanged();
}

void PreviewVideo::openSoundSwitchVideo()
{
    if (!m_soundWanted || !m_playing || m_soundAudible)
        return;
    if (void *handle = openHandle(); handle && m_adapter)
        m_adapter->setSoundEnable(handle, 1);
    m_soundAudible = true;
    followSoundSilencer(true);
}

void PreviewVideo::setVolume(int volume)
{
    void *handle = openHandle();
    if (!m_playing || !m_adapter || !handle)
        return;
    const int result = m_adapter->setVolume(handle, volume);
    qInfo() << "PreviewVideo ch:" << (m_channel ? ch()->getName() : QString()) << "value:" << volume
            << "!!!!setVolume:" << result;
}

// ---------------------------------------------------------------- channel talk

void PreviewVideo::talkStateChanged(bool alsoSound)
{
    emit videoStatusChanged();
    if (g_loginMode == 1)
        emit ChNStalkStatusChanged();
    if (alsoSound)
        emit talkChangeSound();
}

void PreviewVideo::endTalkSession()
{
    if (m_adapter && m_talkHandle)
        m_adapter->stopTalk(m_talkHandle);
    m_talkHandle = nullptr;
    if (m_channelTalk) {
        m_channelTalk = false;
        --channelTalkCount;
    }
}

void PreviewVideo::openOrCloseTalk(bool showPopup, QWidget *popupParent)
{
    if (!m_channel)
        return;
    if (m_channelTalk && m_talkHandle) {
        endTalkSession();
        if (showPopup)
            previewTalkWidget::getInstance()->hideTalkWidget();
        talkStateChanged(true);
        return;
    }
    if (m_channelTalk || m_talkHandle)
        return;
    zqdevparamwrap *wrap = dev() ? dev()->paramWrap() : nullptr;
    const int talkChannel = dev() && dev()->isIpc() ? -1 : m_channelNo;
    int mode = -1;
    const QString modeText = wrap ? wrap->getTalkMode(&mode, talkChannel) : QString();
    QJsonObject request{{QStringLiteral("talk mode"), modeText}};
    const bool withChannel = mode == 1 || mode == 2 || mode == kAnalogueTalkMode;
    if (withChannel)
        request.insert(QStringLiteral("channel"), m_channelNo);
    if (withChannel || mode == 0 || mode == 3)
        request.insert(QStringLiteral("sample rate"), kTalkSampleRate);
    const QByteArray json = QJsonDocument(request).toJson(QJsonDocument::Compact);
    void *handle = nullptr;
    if (m_adapter && mode >= 0 && mode <= kAnalogueTalkMode) {
        // One microphone: a talk that can start ends the talk of any other window first.
        for (PreviewVideo *other : getAllPreviewVideos())
            if (other != this && other->m_channelTalk)
                other->closeCHTalk(true);
        devSessionRequest r;
        r.receiver = this;
        r.user = this;
        r.json = json.constData();
        handle = (mode == 1 || mode == 2) ? m_adapter->startTalkEx(r) : m_adapter->startTalk(r);
    }
    if (!handle) {
        showMessage(kTalkRefusedText);
        if (g_loginMode == 1)
            emit ChNStalkStatusChanged();
        return;
    }
    m_talkHandle = handle;
    m_channelTalk = true;
    ++channelTalkCount;
    followTalkBar();
    if (showPopup)
        showTalkBar(popupParent);
    talkStateChanged(true);
}

void PreviewVideo::followTalkBar()
{
    connect(previewTalkWidget::getInstance(), &previewTalkWidget::closetalkSig, this,
            &PreviewVideo::onTalkPopupClosed, Qt::UniqueConnection);
}

void PreviewVideo::showTalkBar(QWidget *parent)
{
    if (!parent)
        parent = m_grid ? m_grid.data() : static_cast<QWidget *>(this);
    previewTalkWidget::getInstance()->showTalkWidget(parent);
    previewTalkWidget::getInstance()->setChannelTalkInfo(ch());
}

void PreviewVideo::closeCHTalk(bool hidePopup)
{
    if (!m_channelTalk)
        return;
    endTalkSession();
    if (hidePopup)
        previewTalkWidget::getInstance()->hideTalkWidget();
    talkStateChanged(false);
}

void PreviewVideo::closeCHTalk() { closeCHTalk(true); }

void PreviewVideo::onTalkPopupClosed()
{
    if (m_channelTalk)
        closeCHTalk(true);
    closeSpeakerTalk();
}

bool PreviewVideo::handleTalkEvent(QEvent *event)
{
    const int type = int(event->type());
    if (type != zqEventType::kTalk && type != zqEventType::kTalkEx)
        return false;
    const QByteArray text = static_cast<QDevDataEvent *>(event)->bytes();
    const QString status = QJsonDocument::fromJson(text).object().value(QStringLiteral("status")).toString();
    bool known = false;
    const int textId = talkEndText(status, &known);
    if (!known)
        return true;
    if (m_talkHandle) {
        if (textId)
            showMessage(textId);
        endTalkSession();
    }
    talkStateChanged(false);
    if (previewTalkWidget::getInstance()->isTalkWidgetVisible())
        previewTalkWidget::getInstance()->hideTalkWidget();
    return true;
}

// ---------------------------------------------------------------- IP speaker

void PreviewVideo::followSpeakerStatus(bool on)
{
    IPSpeakerManager *manager = IPSpeakerManager::getInstance();
    if (on)
        connect(manager, &IPSpeakerManager::ipSpeakerStatusSig, this, &PreviewVideo::ipSpeakerTalkStatusSlot,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    else
        disconnect(manager, &IPSpeakerManager::ipSpeakerStatusSig, this, &PreviewVideo::ipSpeakerTalkStatusSlot);
}

void PreviewVideo::releaseBroadcastText()
{
    if (!m_broadcastText.isEmpty() && !isAlarmAudioText(m_broadcastText))
        textToAudioFileManager::getInstance()->removeWavFile(m_broadcastText);
    m_broadcastText.clear();
}

void PreviewVideo::endSpeakerUse(DeviceIteminfo *speaker)
{
    followSpeakerStatus(false);
    if (speaker)
        IPSpeakerManager::getInstance()->playFileList(speaker);
    releaseBroadcastText();
}

void PreviewVideo::openOrCloseSpeakerIntercom()
{
    if (!ch())
        return;
    DeviceIteminfo *speaker = findRelatedSpeaker(ch());
    if (m_speakerIntercom) {
        endSpeakerUse(speaker);
        m_speakerIntercom = false;
        ipSpeakerTalkActive = false;
        previewTalkWidget::getInstance()->hideTalkWidget();
        talkStateChanged(true);
        return;
    }
    if (!speaker || m_speakerBroadcast)
        return;
    followSpeakerStatus(true);
    QString message;
    if (!IPSpeakerManager::getInstance()->startTalk(speaker, ch()->m_id, message, this)) {
        followSpeakerStatus(false);
        if (!message.isEmpty())
            zqclientmsgpopup::getInstance()->showMessage(message, false, 0, 0, kPopupSeconds);
        if (g_loginMode == 1)
            emit ChNStalkStatusChanged();
        return;
    }
    m_speakerIntercom = true;
    ipSpeakerTalkActive = true;
    followTalkBar();
    showTalkBar(nullptr);
    talkStateChanged(true);
}

void PreviewVideo::openOrCloseSpeakerBroadcast(const IPSpeakerVoiceSettings &settings)
{
    if (!ch())
        return;
    DeviceIteminfo *speaker = findRelatedSpeaker(ch());
    if (m_speakerBroadcast) {
        followSpeakerStatus(false);
        if (speaker)
            IPSpeakerManager::getInstance()->stopVoiceBroadcast(speaker);
        releaseBroadcastText();
        m_speakerBroadcast = false;
        ipSpeakerTalkActive = false;
        previewTalkWidget::getInstance()->hideTalkWidget();
        talkStateChanged(true);
        return;
    }
    if (!speaker || m_speakerIntercom)
        return;
    followSpeakerStatus(true);
    const bool spoken = !settings.fromFile;
    const QString file =
        spoken ? textToAudioFileManager::getInstance()->textToWavFile(settings.textOrPath) : settings.textOrPath;
    if (file.isEmpty()) {
        followSpeakerStatus(false);
        showMessage(kNoVoiceFileText);
        return;
    }
    QString message;
    const int plays = settings.totalPlays < 0 ? -1 : settings.totalPlays - settings.playsDone;
    if (!IPSpeakerManager::getInstance()->startVoiceBroadcast(speaker, ch()->m_id, message, file, plays, this)) {
        followSpeakerStatus(false);
        if (spoken && !isAlarmAudioText(settings.textOrPath))
            textToAudioFileManager::getInstance()->removeWavFile(settings.textOrPath);
        if (!message.isEmpty())
            zqclientmsgpopup::getInstance()->showMessage(message, false, 0, 0, kPopupSeconds);
        if (g_loginMode == 1)
            emit ChNStalkStatusChanged();
        return;
    }
    if (spoken)
        m_broadcastText = settings.textOrPath;
    IPSpeakerManager::getInstance()->setLastVoiceSettings(settings);
    m_speakerBroadcast = true;
    ipSpeakerTalkActive = true;
    followTalkBar();
    showTalkBar(nullptr);
    previewTalkWidget::getInstance()->setBroadcastProgress(settings.playsDone + 1, settings.totalPlays);
    talkStateChanged(true);
}

void PreviewVideo::closeSpeakerTalk()
{
    if (!m_speakerIntercom && !m_speakerBroadcast)
        return;
    m_speakerIntercom = false;
    m_speakerBroadcast = false;
    endSpeakerUse(ch() ? findRelatedSpeaker(ch()) : nullptr);
    ipSpeakerTalkActive = false;
    previewTalkWidget::getInstance()->hideTalkWidget();
    talkStateChanged(false);
}

void PreviewVideo::ipSpeakerTalkStatusSlot(QObject *window, DeviceIteminfo *speaker, int code, QString message,
                                           int played, int)
{
    if (window != this)
        return;
    IPSpeakerManager *manager = IPSpeakerManager::getInstance();
    if (code == IPSpeakerManager::Progress) {
        const IPSpeakerVoiceSettings last = manager->lastVoiceSettings();
        previewTalkWidget::getInstance()->setBroadcastProgress(played + last.playsDone + 1, last.totalPlays);
        return;
    }
    static const QList<int> ending{2, 3, 4, 100, 102, 103, 104};
    if (!ending.contains(code))
        return;
    if (code == IPSpeakerManager::Offline && m_speakerBroadcast && ch()) {
        // Resumed from where the bar last showed once the speaker is back.
        IPSpeakerVoiceSettings settings = manager->lastVoiceSettings();
        settings.playsDone = previewTalkWidget::getInstance()->getBroadcastIndex();
        installOfflineReplay();
        ipspeakerOfflineTaskManager::getInstance()->addTask({ch(), speaker, this, settings});
    }
    endSpeakerUse(speaker);
    m_speakerIntercom = false;
    m_speakerBroadcast = false;
    ipSpeakerTalkActive = false;
    previewTalkWidget::getInstance()->hideTalkWidget();
    // The speaker's message is untrusted text: the pop-up shows it as plain text.
    if (!message.isEmpty())
        zqclientmsgpopup::getInstance()->showMessage(message, false, 0, 0, kPopupSeconds);
    talkStateChanged(true);
}
