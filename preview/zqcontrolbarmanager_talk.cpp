#include "zqcontrolbarmanager.h"

#include "deviceiteminfo.h"
#include "ipspeakermanager.h"
#include "previewtalkstate.h"
#include "previewvideo.h"
#include "previewvideoframe.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqclientsvgpushbtn.h"
#include "zqdevparamwrap.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"
#include "zqvideoscreenintercommenu.h"
#include "zqvideoscreenvoiceeditwidget.h"

#include <QCursor>
#include <QDebug>

namespace {

// Talk is an extra of some editions; this one keeps it off the bar altogether.
constexpr int kNoTalkCustomer = CUSTOMER_QUENTA;
// This edition has no device talk and no record tags.
constexpr int kNoDeviceTalkCustomer = CUSTOMER_DOVREL;

// Models on which customer 2 offers no PTZ from the bar.
const char *const kPtzHiddenModels[] = {"QD-B2041", "QD-B2042", "QD-T4081", "QD-T4082"};

void setShown(zqclientsvgpushbtn *button, bool shown, bool enabled)
{
    button->setVisible(shown);
    button->setEnabled(enabled);
}

} // namespace

bool VideoControlBarManager::isPtzHiddenModel(const QString &model)
{
    for (const char *name : kPtzHiddenModels)
        if (model == QLatin1String(name))
            return true;
    return false;
}

void VideoControlBarManager::updateTalkButtons(PreviewVideo *video, zqchanneldata *channel, DeviceIteminfo *device)
{
    zqclientsvgpushbtn *talk = m_buttons[Talk];
    zqclientsvgpushbtn *speaker = m_buttons[SpeakerTalk];
    zqclientsvgpushbtn *devTalk = m_buttons[DevTalk];
    for (zqclientsvgpushbtn *b : {talk, speaker, devTalk})
        setShown(b, false, false);

    const int ch = int(channel->m_channelNo);
    const zqdevparamwrap *abilities = device->paramWrap();
    if (abilities && !zqClientConfig::customerFlagSet(kNoTalkCustomer) && !abilities->isModelFamilyFlag()
        && abilities->getUserSetRight()) {
        talk->setVisible(abilities->isSupportTalk(ch, true));
        devTalk->setVisible(!zqClientConfig::customerFlagSet(kNoDeviceTalkCustomer) && abilities->isSupportTalkback());
    }
    const DeviceIteminfo *related = findRelatedSpeaker(channel);
    speaker->setVisible(related && related->isOnline());

    // One microphone in the process: while any talk is open only the one that runs may be ended. A running
    // device talk counts too, as on the wall's menu.
    if (channelTalkCount <= 0 && !ipSpeakerTalkActive && !deviceTalkRunning)
        for (zqclientsvgpushbtn *b : {talk, speaker, devTalk})
            b->setEnabled(true);

    const bool talking = video->isChannelTalkOn();
    const bool speaking = video->isSpeakerIntercomOn() || video->isSpeakerBroadcastOn();
    const bool deviceTalking = deviceTalkRunning && deviceTalkDevice() == device;
    if (talking)
        talk->setEnabled(true);
    talk->setChecked(talking);
    if (speaking)
        speaker->setEnabled(true);
    speaker->setChecked(speaking);
    if (deviceTalking)
        devTalk->setEnabled(true);
    devTalk->setChecked(deviceTalking);
}

// The talk menu may reach past a small window: the pointer on it still counts as on the bar.
bool VideoControlBarManager::pointerOnIntercomMenu() const
{
    return m_pIntercomMenu && m_pIntercomMenu->isVisible() && m_pIntercomMenu->geometry().contains(QCursor::pos());
}

void VideoControlBarManager::hideIntercomMenu()
{
    if (m_pIntercomMenu && m_pIntercomMenu->isVisible())
        m_pIntercomMenu->hide();
}

void VideoControlBarManager::OnSpeakerTalkBtnClick()
{
    PreviewVideoFrame *frame = actingFrame();
    zqclientsvgpushbtn *button = m_buttons[SpeakerTalk];
    if (!frame) {
        button->setChecked(false);
        return;
    }
    PreviewVideo *video = frame->video();
    if (video->isSpeakerIntercomOn() || video->isSpeakerBroadcastOn()) {
        video->closeSpeakerTalk();
        button->setChecked(false);
        emit setVideoSelRequest(frame);
        return;
    }
    // Checked only once the chosen talk runs.
    button->setChecked(false);
    if (!m_pIntercomMenu)
        return;
    // The menu fits its size when it is first shown: placed by its real height after that.
    m_pIntercomMenu->show();
    const QPoint at = button->mapToGlobal(QPoint(0, 0));
    m_pIntercomMenu->move(at.x() + button->width() / 2, at.y() - m_pIntercomMenu->height() + 5);
}

void VideoControlBarManager::intercomTypeSlot(bool isIntercom)
{
    hideIntercomMenu();
    PreviewVideoFrame *frame = actingFrame();
    if (!frame)
        return;
    PreviewVideo *video = frame->video();
    if (video->isSpeakerIntercomOn() || video->isSpeakerBroadcastOn())
        return;
    if (isIntercom) {
        video->openOrCloseSpeakerIntercom();
        updateButtonStatus();
        emit setVideoSelRequest(frame);
        return;
    }
    const QPointer<zqchanneldata> channel(frame->channel());
    const QPointer<PreviewVideoFrame> guard(frame);
    const quint64 serial = video->liveSerial();
    auto *editor = new zqvideoscreenvoiceeditwidget(IPSpeakerManager::getInstance()->lastVoiceSettings());
    zqdialogbase dialog(editor, getLangText(zqvideoscreenintercommenu::kBroadcastText), parentWidget());
    const int result = dialog.exec();
    if (result != 0)
        return;
    // The dialog ran its own event loop: the window may be gone or show another channel by now.
    if (!guard || !channel || !PreviewVideoBase::isAlive(video, serial) || frame->video() != video
        || frame->channel() != channel || video->channel() != channel) {
        qInfo() << "VideoControlBarManager::intercomTypeSlot the window changed; no broadcast";
        return;
    }
    const IPSpeakerVoiceSettings settings = editor->settings();
    IPSpeakerManager::getInstance()->setLastVoiceSettings(settings);
    video->openOrCloseSpeakerBroadcast(settings);
    updateButtonStatus();
    emit setVideoSelRequest(frame);
}
