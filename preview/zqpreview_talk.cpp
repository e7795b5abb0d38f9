#include "zqpreview.h"

#include "devbase.h"
#include "deviceiteminfo.h"
#include "ipspeakermanager.h"
#include "previewtalkstate.h"
#include "previewtalkwidget.h"
#include "previewvideo.h"
#include "previewvideoframe.h"
#include "qdevdataevent.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqclientsvgpushbtn.h"
#include "zqcontrolbarmanager.h"
#include "zqdevparamwrap.h"
#include "zqeventtypes.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"
#include "zqvideoscreen.h"
#include "zqvolumewidget.h"

#include <QDebug>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QWeakPointer>

bool deviceTalkRunning = false;

namespace {
constexpr int kTalkRefusedText = 166;
constexpr int kNoRightText = 180;
constexpr int kPopupSeconds = 6;
constexpr int kTalkSampleRate = 8000;
constexpr int kHalfDuplexCustomer = 11;
constexpr int kSpriteStates = 4;
constexpr int kSpriteSideBySide = 2;
constexpr int kDefaultVolume = 25;
constexpr int kMaxVolume = 100;

// The one device talk of the live page: its device, the adapter that opened it and the session.
struct RunningDeviceTalk
{
    QPointer<DeviceIteminfo> device;
    QWeakPointer<devBase> adapter;
    void *handle = nullptr;
};
RunningDeviceTalk g_deviceTalk;

void showMessage(int textId)
{
    zqclientmsgpopup::getInstance()->showMessage(getLangText(textId), false, 0, 0, kPopupSeconds);
}

void setButtonIcon(zqclientsvgpushbtn *button, const char *icon)
{
    button->setIcon(getSvgPath(QLatin1String(icon)), QString(), kSpriteStates, kSpriteSideBySide);
}

// Ends the running device talk's session through the adapter that opened it, also when the device is gone; the
// adapter refuses a session it does not know.
void endDeviceTalk()
{
    const QSharedPointer<devBase> adapter = g_deviceTalk.adapter.toStrongRef();
    if (adapter && g_deviceTalk.handle)
        adapter->stopTalk(g_deviceTalk.handle);
    g_deviceTalk = RunningDeviceTalk();
    deviceTalkRunning = false;
}

// The statuses that end a device talk, and the message each shows (0: none).
int talkEndText(const QString &status, bool *ends)
{
    static const QHash<QString, int> texts{{QStringLiteral("no_permission"), 181},
                                           {QStringLiteral("talk busy"), 2774},
                                           {QStringLiteral("talk close"), kTalkRefusedText},
                                           {QStringLiteral("close direct"), 0},
                                           {QStringLiteral("in_ECO_mode"), 4059},
                                           {QStringLiteral("Device_in_eco_mode"), 4059},
                                           {QStringLiteral("err_audio_codec"), 4181}};
    const auto it = texts.constFind(status);
    *ends = it != texts.constEnd();
    return *ends ? it.value() : 0;
}
} // namespace

DeviceIteminfo *deviceTalkDevice() { return g_deviceTalk.handle ? g_deviceTalk.device.data() : nullptr; }

// ---------------------------------------------------------------- sound

void zqpreview::doSoundButtonClicked()
{
    m_pVideoScreen->controlBarManager()->hideControlBar();
    PreviewVideoFrame *selected = m_pVideoScreen->selectedVideo();
    zqchanneldata *channel = selected ? selected->channel() : nullptr;
    DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    zqdevparamwrap *abilities = device ? device->paramWrap() : nullptr;
    if (!abilities)
        return;
    if (device->getSdkType() == 0 && !abilities->getUserSetRight()) {
        showMessage(kNoRightText);
        return;
    }
    if (!selected->video() || !selected->video()->isPlaying())
        return;
    if (!levelPopupShown(m_pVolumeWidget)) {
        const QPoint at = ui->m_pControlBar->mapToGlobal(ui->m_pBtnVolume->pos());
        m_pVolumeWidget->setGeometry(at.x(), at.y() - m_pVolumeWidget->height(), m_pVolumeWidget->width(),
                                     m_pVolumeWidget->height());
        m_pVolumeWidget->show();
        setLevelPopupShown(m_pVolumeWidget, true);
        for (zqvolumewidget *other : {m_pAudioAlarmWidget, m_pLightValueWidget}) {
            if (other) {
                other->hide();
                setLevelPopupShown(other, false);
            }
        }
    } else {
        // The popup closed itself on this button's press.
        setLevelPopupShown(m_pVolumeWidget, false);
    }
}

void zqpreview::setSoundResp(bool bOpen)
{
    PreviewVideoFrame *selected = m_pVideoScreen->selectedVideo();
    if (!selected || !selected->channel())
        return;
    selected->setSound(bOpen);
    setButtonIcon(ui->m_pBtnVolume, bOpen ? "preview/sound" : "preview/sound_off");
    if (bOpen && selected->video() && selected->video()->isPlaying())
        selected->video()->setVolume(m_pVolumeWidget->value());
}

void zqpreview::setVolumeResp(int value)
{
    PreviewVideoFrame *selected = m_pVideoScreen->selectedVideo();
    if (selected && selected->channel())
        selected->setVolume(value);
}

void zqpreview::setSoundButtonOff()
{
    setButtonIcon(ui->m_pBtnVolume, "preview/sound_off");
    ui->m_pBtnVolume->setEnabled(false);
    m_pVolumeWidget->setRange(false, kDefaultVolume, 0, kMaxVolume);
    m_pVolumeWidget->hide();
    setLevelPopupShown(m_pVolumeWidget, false);
}

// ---------------------------------------------------------------- device talk

void zqpreview::openDevTalkForDev(DeviceIteminfo *device)
{
    if (!device)
        return;
    previewTalkWidget *popup = previewTalkWidget::getInstance();
    // The talking device was deleted meanwhile: the pointer is only compared, and the talk ends.
    const bool talkDeviceGone = device == m_pTalkDevice && !deviceTalkDevice();
    if (deviceTalkDevice() == device || talkDeviceGone) {
        endDeviceTalk();
        m_pTalkDevice = nullptr;
        if (m_pVolumeWidget && m_bSoundBeforeTalk) {
            m_pVolumeWidget->openOrCloseSound();
            m_bSoundBeforeTalk = false;
        }
        setButtonIcon(ui->m_pBtnDevTalk, "preview/DevTalkOff");
        if (popup->device())
            popup->hideTalkWidget();
    } else {
        // One device talk in the process: another device's talk ends before this one starts.
        if (deviceTalkDevice()) {
            qInfo() << "zqpreview::openDevTalkForDev ends the talk of" << deviceTalkDevice()->m_name;
            endDeviceTalk();
            if (popup->device())
                popup->hideTalkWidget();
        }
        zqdevparamwrap *abilities = device->paramWrap();
        int mode = -1;
        QJsonObject parameters{{QStringLiteral("talk mode"), abilities ? abilities->getTalkMode(&mode, -1) : QString()},
                               {QStringLiteral("sample rate"), kTalkSampleRate}};
        if (device->isIpc())
            parameters.insert(QStringLiteral("channel"), 0);
        const bool halfDuplex = device->isIpc() && zqClientConfig::customerFlagSet(kHalfDuplexCustomer);
        if (halfDuplex)
            parameters = QJsonObject{{QStringLiteral("talk mode"), QStringLiteral("half duplex")},
                                     {QStringLiteral("sample rate"), kTalkSampleRate},
                                     {QStringLiteral("channel"), 0}};
        const QByteArray json = QJsonDocument(parameters).toJson(QJsonDocument::Compact);
        const QSharedPointer<devBase> adapter = device->m_conn;
        void *handle = nullptr;
        if (adapter) {
            devSessionRequest request;
            request.receiver = this;
            request.user = device;
            request.json = json.constData();
            handle = halfDuplex ? adapter->startTalkEx(request) : adapter->startTalk(request);
        }
        if (!handle) {
            showMessage(kTalkRefusedText);
            deviceTalkRunning = false;
            m_pTalkDevice = nullptr;
        } else {
            g_deviceTalk.device = device;
            g_deviceTalk.adapter = adapter;
            g_deviceTalk.handle = handle;
            if (m_pVolumeWidget && m_pVolumeWidget->isOn()) {
                m_pVolumeWidget->openOrCloseSound();
                m_bSoundBeforeTalk = true;
            }
            popup->setDeviceTalkInfo(device);
            popup->showTalkWidget(m_pVideoScreen);
            deviceTalkRunning = true;
            m_pTalkDevice = device;
            setButtonIcon(ui->m_pBtnDevTalk, "preview/DevTalkOn");
        }
    }
    m_pVideoScreen->controlBarManager()->updateControlBar();
    ipspeakerOfflineTaskManager::getInstance()->replayNextTask();
}

bool zqpreview::handleDeviceTalkEvent(QEvent *event)
{
    const int type = int(event->type());
    if (type != zqEventType::kTalk && type != zqEventType::kTalkEx)
        return false;
    auto *data = static_cast<QDevDataEvent *>(event);
    const QJsonDocument document = QJsonDocument::fromJson(data->bytes());
    const QString status = document.isObject() ? document.object().value(QStringLiteral("status")).toString()
                                               : QString();
    // Device text, bounded in the log.
    qInfo() << "zqpreview device talk status" << status.left(64);
    // The owner is only compared, never followed: the device may be gone by now.
    const void *owner = data->owner();
    bool ends = false;
    const int textId = talkEndText(status, &ends);
    if (!owner || !ends)
        return true;
    if (deviceTalkDevice() && deviceTalkDevice() == owner) {
        if (textId)
            showMessage(textId);
        endDeviceTalk();
        m_pTalkDevice = nullptr;
    }
    setButtonIcon(ui->m_pBtnDevTalk, "preview/DevTalkOff");
    previewTalkWidget *popup = previewTalkWidget::getInstance();
    if (popup->device())
        popup->hideTalkWidget();
    return true;
}

void zqpreview::closeCHTalk()
{
    previewTalkWidget *popup = previewTalkWidget::getInstance();
    DeviceIteminfo *device = popup->device();
    if (!device)
        return;
    popup->hideTalkWidget();
    if (deviceTalkDevice() == device)
        endDeviceTalk();
    m_pTalkDevice = nullptr;
    PreviewVideoFrame *selected = m_pVideoScreen->selectedVideo();
    if (selected && selected->channel()) {
        selected->setSound(m_bSoundBeforeTalk);
        setButtonIcon(ui->m_pBtnVolume, m_bSoundBeforeTalk ? "preview/sound" : "preview/sound_off");
        if (m_bSoundBeforeTalk && selected->video() && selected->video()->isPlaying())
            selected->video()->setVolume(m_pVolumeWidget->value());
        // The popup's switch tells the sound as it is now; the remembered state is used up.
        m_pVolumeWidget->setMode(m_bSoundBeforeTalk);
        m_bSoundBeforeTalk = false;
    }
    setButtonIcon(ui->m_pBtnDevTalk, "preview/DevTalkOff");
}

void zqpreview::onWallTalkSound()
{
    PreviewVideoFrame *selected = m_pVideoScreen ? m_pVideoScreen->selectedVideo() : nullptr;
    if (!m_pVolumeWidget || !selected || !selected->channel())
        return;
    if (m_bSoundBeforeTalk) {
        m_pVolumeWidget->openOrCloseSound();
        if (selected->video() && selected->video()->isPlaying())
            selected->video()->setVolume(m_pVolumeWidget->value());
        m_bSoundBeforeTalk = false;
    } else if (m_pVolumeWidget->isOn()) {
        m_pVolumeWidget->openOrCloseSound();
        m_bSoundBeforeTalk = true;
    }
}

void zqpreview::onWallDevTalkStatus() { ui->m_pBtnDevTalk->setEnabled(channelTalkCount <= 0); }
