#include "zqcontrolbarmanager.h"

#include "deviceiteminfo.h"
#include "previewrgbpanel.h"
#include "previewvideo.h"
#include "previewvideoframe.h"
#include "previewvideoregistry.h"
#include "widget_video_controlbar.h"
#include "zqchanneldata.h"
#include "colormanager.h"
#include "zqclientbaselabel.h"
#include "zqclientconfig.h"
#include "zqclientsvgpushbtn.h"
#include "zqcuruserright.h"
#include "zqdevparamwrap.h"
#include "zqdialogbase.h"
#include "zqptzprogresspoll.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"
#include "zqvideoscreenintercommenu.h"

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QDesktopWidget>
#include <QEvent>
#include <QHBoxLayout>

namespace {

constexpr int kSpriteFrames = 4;

struct ButtonLook
{
    const char *icon;
    int text;          // 0: the literal below
    const char *literal;
    bool checkable;
};

// In the order of VideoControlBarManager::Button.
const ButtonLook kLooks[VideoControlBarManager::ButtonCount] = {
    {"preview/CtrBar_snap", VideoControlBarManager::kSnapText, nullptr, false},
    {"preview/CtrBar_record", VideoControlBarManager::kRecordText, nullptr, false},
    {"preview/CtrBar_zoom", VideoControlBarManager::kZoomText, nullptr, true},
    {"preview/CtrBar_talk", VideoControlBarManager::kTalkText, nullptr, true},
    {"preview/CtrBar_ipspeaker_talk", VideoControlBarManager::kTalkText, nullptr, true},
    {"preview/devCtrBar_talk", VideoControlBarManager::kDevTalkText, nullptr, true},
    {"preview/CtrBar_color", 0, "RGB", false},
    {"preview/CtrBar_fisheye", VideoControlBarManager::kFisheyeText, nullptr, false},
    {"preview/fastplayback", VideoControlBarManager::kPlaybackText, nullptr, false},
    {"playback/CustomAddTag", VideoControlBarManager::kTagText, nullptr, false},
    {"preview/CtrBar_ptz", VideoControlBarManager::kPtzText, nullptr, false},
    {"preview/CtrBar_3dpostion", 0, "3D PTZ", true},
    {"preview/RegionFocus", VideoControlBarManager::kRegionFocusText, nullptr, true},
    {"preview/montage", VideoControlBarManager::kMontageText, nullptr, false},
};

// The order the bar shows them in; the colour button stays off the bar.
const VideoControlBarManager::Button kBarOrder[] = {
    VideoControlBarManager::Snap, VideoControlBarManager::Record, VideoControlBarManager::Zoom,
    VideoControlBarManager::Talk, VideoControlBarManager::SpeakerTalk, VideoControlBarManager::DevTalk,
    VideoControlBarManager::Tag, VideoControlBarManager::Fisheye, VideoControlBarManager::Playback,
    VideoControlBarManager::Ptz, VideoControlBarManager::Pos3D, VideoControlBarManager::RegionFocus,
    VideoControlBarManager::Montage,
};

const char *const kRecordIcon = "playback/Controlbar_record";
const char *const kRecordingIcon = "playback/Controlbar_recording";

void setShown(zqclientsvgpushbtn *button, bool shown, bool enabled)
{
    button->setVisible(shown);
    button->setEnabled(enabled);
}

void setRecordIcon(zqclientsvgpushbtn *button, bool recording)
{
    button->setIcon(getPngPath(QLatin1String(recording ? kRecordingIcon : kRecordIcon)), QString(), kSpriteFrames);
}

} // namespace

TitleNameLabel::TitleNameLabel(QWidget *parent)
    : zqclientbaseframe(parent)
    , m_label(new zqclientbaselabel(this))
{
    setBaseHeight(kBaseHeight);
    setFixedHeight(kBaseHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_label);
    setBackgroundColor(ColorManager::getColor(ColorManager::CN_VIDEO_CTRLBAR_BACKGROUND));
    m_label->setTextColor(ColorManager::getColor(ColorManager::CN_PLAYBACK_VIDEO_INFOBAR_TEXT));
    installEventFilter(this);
}

void TitleNameLabel::setText(const QString &text) { m_label->setText(text); }

QString TitleNameLabel::text() const { return m_label->text(); }

// A minimised window hides the strip while it still counts as visible; hiding it for good keeps it from
// coming back by itself.
bool TitleNameLabel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::Hide && isVisible())
        hide();
    return zqclientbaseframe::eventFilter(watched, event);
}

VideoControlBarManager::VideoControlBarManager(QWidget *wall)
    : zqclientbasewidget(wall)
{
    setObjectName(QStringLiteral("controlBarManager"));
    hide();
    m_pIntercomMenu = new zqvideoscreenintercommenu(this);
    m_pIntercomMenu->hide();
    for (int i = 0; i < ButtonCount; ++i) {
        auto *button = new zqclientsvgpushbtn;
        button->setObjectName(QString::fromLatin1(kLooks[i].icon).section(QLatin1Char('/'), 1));
        button->setToolTip(kLooks[i].text ? getLangText(kLooks[i].text) : QString::fromLatin1(kLooks[i].literal));
        button->setIcon(getPngPath(QLatin1String(kLooks[i].icon)), QString(), kSpriteFrames);
        if (kLooks[i].checkable)
            button->setCheckable(true);
        m_buttons[i] = button;
    }
    // Off the bar: kept here so it has an owner.
    m_buttons[Rgb]->setParent(this);
    m_buttons[Rgb]->hide();
    buildBar();
    m_pTitleLabel = new TitleNameLabel(this);
    m_pTitleLabel->hide();

    connect(m_buttons[Snap], &QPushButton::clicked, this, &VideoControlBarManager::OnCaptureBtnClick);
    connect(m_buttons[Record], &QPushButton::clicked, this, &VideoControlBarManager::OnRecordBtnClick);
    connect(m_buttons[Zoom], &QPushButton::clicked, this, &VideoControlBarManager::OnZoomBtnClick);
    connect(m_buttons[Talk], &QPushButton::clicked, this, &VideoControlBarManager::OnTalkBtnClick);
    connect(m_buttons[SpeakerTalk], &QPushButton::clicked, this, &VideoControlBarManager::OnSpeakerTalkBtnClick);
    connect(m_pIntercomMenu, &zqvideoscreenintercommenu::intercomTypeSig, this,
            &VideoControlBarManager::intercomTypeSlot);
    connect(m_buttons[DevTalk], &QPushButton::clicked, this, &VideoControlBarManager::onDevTalkClick);
    connect(m_buttons[Rgb], &QPushButton::clicked, this, &VideoControlBarManager::OnRGBBtnClick);
    connect(m_buttons[Playback], &QPushButton::clicked, this, &VideoControlBarManager::OnPlaybackBtnClick);
    connect(m_buttons[Tag], &QPushButton::clicked, this, &VideoControlBarManager::onTagClick);
    connect(m_buttons[RegionFocus], &QPushButton::clicked, this, &VideoControlBarManager::SetRegionFocusClick);
    connect(m_buttons[Montage], &QPushButton::clicked, this, &VideoControlBarManager::SetDsMotage);

    m_pRgbPanel = new PreviewRgbPanel;
    m_pRgbPanel->setObjectName(QStringLiteral("rgbPanel"));
    m_pRgbPanel->setFixedSize(kRgbPanelWidth, kRgbPanelHeight);
    m_pRgbPanel->hide();
    connect(m_pRgbPanel, &PreviewRgbPanel::refreshRgbRequest, this, &VideoControlBarManager::doRgbRefresh);
    connect(m_pRgbPanel, &PreviewRgbPanel::resetRgbRequest, this, &VideoControlBarManager::doRgbResetDefault);

    m_hideTimer.setInterval(kHideIntervalMs);
    connect(&m_hideTimer, &QTimer::timeout, this, &VideoControlBarManager::autoHide);
    m_dragHideTimer.setInterval(kDragHideIntervalMs);
    connect(&m_dragHideTimer, &QTimer::timeout, this, &VideoControlBarManager::hideBar);
    setUpPtz();
    setUpDialogs();
    setUpWebProxy();
    enterLive(true);
    connect(this, &VideoControlBarManager::ParsePTZJsonData, this, &VideoControlBarManager::onAfReport);
    connect(this, &VideoControlBarManager::sendPTZJSonDataRes, this, &VideoControlBarManager::onAfSetResult);
    m_hideTimer.start();
}

VideoControlBarManager::~VideoControlBarManager()
{
    enterLive(false);
    m_hideTimer.stop();
    m_dragHideTimer.stop();
    // Before the kit widget goes: their Hide events still reach this filter.
    delete m_pPtzDialog;
    delete m_pFisheyeDialog;
    delete m_pRgbPanel;
    // The bar lives in a frame, which may outlive the manager.
    delete m_pControlBar.data();
    delete m_pTitleLabel.data();
}

void VideoControlBarManager::buildBar()
{
    QList<zqclientsvgpushbtn *> buttons;
    for (Button b : kBarOrder)
        buttons << m_buttons[b];
    m_pControlBar = new Widget_Video_Controlbar(parentWidget(), buttons);
    m_pControlBar->setObjectName(QStringLiteral("previewControlBar"));
    m_pControlBar->hide();
    connect(m_pControlBar, &Widget_Video_Controlbar::controlBarWasHiden, this,
            &VideoControlBarManager::doControlBarWasHiden, Qt::UniqueConnection);
    connect(m_pControlBar, &Widget_Video_Controlbar::updateBtnStatus, this,
            &VideoControlBarManager::updateButtonStatus, Qt::UniqueConnection);
}

bool VideoControlBarManager::isControlBarVisible() const { return m_pControlBar && m_pControlBar->isVisible(); }

void VideoControlBarManager::tellFrame(bool shown)
{
    if (m_pBarFrame && m_pControlBar)
        m_pBarFrame->setBarGeometry(shown ? m_pControlBar->height() : 0, m_pControlBar->height());
}

void VideoControlBarManager::hideBar()
{
    if (!m_pControlBar)
        return;
    m_pControlBar->hideMenu();
    m_pControlBar->hide();
    hideIntercomMenu();
    if (m_pTitleLabel)
        m_pTitleLabel->hide();
    tellFrame(false);
}

void VideoControlBarManager::hideControlBar() { hideBar(); }

void VideoControlBarManager::releaseFrame(PreviewVideoFrame *frame)
{
    if (m_pBarFrame == frame)
        hideBar();
    for (QWidget *w : {static_cast<QWidget *>(m_pControlBar.data()), static_cast<QWidget *>(m_pTitleLabel.data())})
        if (w && w->parentWidget() == frame) {
            w->hide();
            w->setParent(w == m_pTitleLabel ? this : parentWidget());
        }
    if (m_pBarFrame == frame)
        m_pBarFrame = nullptr;
}

void VideoControlBarManager::startDragHide() { m_dragHideTimer.start(); }

void VideoControlBarManager::doControlBarWasHiden()
{
    if (m_pBarFrame && !isControlBarVisible())
        tellFrame(false);
}

void VideoControlBarManager::updateControlBar()
{
    if (m_pControlBar)
        m_pControlBar->relayoutButtons();
}

bool VideoControlBarManager::placeBar(PreviewVideoFrame *frame)
{
    if (!frame || !m_pControlBar)
        return false;
    if (m_pControlBar->parentWidget() != frame)
        m_pControlBar->setParent(frame);
    m_pControlBar->setFixedWidth(qMax(0, frame->width() - 2));
    m_pControlBar->move(1, frame->height() - m_pControlBar->height() - 1);
    updateButtonStatus();
    if (m_pControlBar->isVisible())
        tellFrame(true);
    if (m_pTitleLabel) {
        if (m_pTitleLabel->parentWidget() != frame)
            m_pTitleLabel->setParent(frame);
        m_pTitleLabel->setFixedWidth(qMax(0, frame->width() - 2));
        if (zqchanneldata *channel = frame->channel())
            m_pTitleLabel->setText(channel->getDefaultName());
        m_pTitleLabel->move(1, 0);
    }
    return true;
}

void VideoControlBarManager::takeFrame(PreviewVideoFrame *frame)
{
    PreviewVideo *video = frame->video();
    PreviewVideo *old = m_pBarFrame ? m_pBarFrame->video() : nullptr;
    if (video && video != old) {
        if (old) {
            disconnect(old, &PreviewVideo::ptzBoundRect, this, &VideoControlBarManager::Set3DPostion);
            // The fisheye dialog stays open while the bar moves between windows of fisheye channels.
            DeviceIteminfo *device = frame->channel() ? frame->channel()->getDevItem() : nullptr;
            if (old->isFisheyePanelOpen() && device && device->paramWrap()
                && device->paramWrap()->isFishEye(int(frame->channel()->m_channelNo))) {
                video->setFisheyePanelOpen(true);
                old->setFisheyePanelOpen(false);
            }
        }
        // A picture mode of the window the bar leaves does not follow it into the new one.
        if (video->is3DPositionOn())
            leave3D(frame);
        if (video->isZooming())
            video->switchZoom();
        if (video->isRegionFocusOn())
            frame->setRegionFocus(false);
    }
    m_pBarFrame = frame;
    if (video)
        connect(video, &PreviewVideo::ptzBoundRect, this, &VideoControlBarManager::Set3DPostion, Qt::UniqueConnection);
}

void VideoControlBarManager::showBarOn(PreviewVideoFrame *frame)
{
    if (m_wallKind == kAttendanceWall) {
        if (m_pTitleLabel) {
            m_pTitleLabel->setEnabled(!frame->video()->isPrivacyTextShown());
            m_pTitleLabel->show();
            m_pTitleLabel->raise();
        }
        return;
    }
    if (!m_pControlBar)
        return;
    tellFrame(true);
    m_pControlBar->setEnabled(!frame->video()->isPrivacyTextShown());
    m_pControlBar->show();
    m_pControlBar->raise();
}

bool VideoControlBarManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pPtzDialog && event->type() == QEvent::Hide) {
        m_progressPoll->setActive(false);
        cancelProxiedPtz();
    }
    auto *frame = qobject_cast<PreviewVideoFrame *>(watched);
    if (!frame || isInstantPlaybackShown(frame, true))
        return false;
    const QPoint cursor = frame->mapFromGlobal(QCursor::pos());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_bMousePressed = true;
        m_bMouseDragged = false;
        break;
    case QEvent::MouseMove:
        if (m_bMousePressed)
            m_bMouseDragged = true;
        break;
    case QEvent::MouseButtonRelease:
        m_bMousePressed = false;
        break;
    case QEvent::MouseButtonDblClick:
        takeFrame(frame);
        break;
    case QEvent::Enter: {
        if (m_bEnterLeaveBusy)
            break;
        m_bEnterLeaveBusy = true;
        m_dragHideTimer.stop();
        if (frame->video() && !frame->video()->isPlaying()) {
            hideBar();
        } else if (frame->rect().contains(cursor)) {
            if (m_pBarFrame && m_pBarFrame != frame)
                hideBar();
            takeFrame(frame);
            const bool wasVisible = isControlBarVisible();
            m_pControlBar->hideMenu();
            if (placeBar(frame) && !wasVisible)
                showBarOn(frame);
        }
        m_bEnterLeaveBusy = false;
        break;
    }
    case QEvent::Leave: {
        if (m_bEnterLeaveBusy)
            break;
        m_bEnterLeaveBusy = true;
        // Onto the bar or another child: the pointer is still inside.
        if (frame->rect().adjusted(1, 0, -2, -1).contains(cursor)) {
            if (m_pBarFrame != frame)
                takeFrame(frame);
        } else if (frame == m_pBarFrame && !pointerOnIntercomMenu()) {
            hideBar();
        }
        m_bEnterLeaveBusy = false;
        break;
    }
    case QEvent::Resize:
        if (frame == m_pBarFrame && placeBar(frame) && frame->channel() && frame->video()->isPlaying()
            && frame->rect().contains(cursor))
            showBarOn(frame);
        break;
    case QEvent::Hide:
        if (frame == m_pBarFrame)
            hideBar();
        break;
    default:
        break;
    }
    return false;
}

void VideoControlBarManager::autoHide()
{
    if (!m_pBarFrame || !isControlBarVisible())
        return;
    if (m_pBarFrame->rect().contains(m_pBarFrame->mapFromGlobal(QCursor::pos())))
        return;
    if (m_pControlBar->isMenuShown() && m_pControlBar->menuGeometry().contains(QCursor::pos()))
        return;
    if (pointerOnIntercomMenu())
        return;
    hideBar();
}

// Rights fail closed: without a rights object only the administrator's session is granted.
void VideoControlBarManager::updateButtonStatus()
{
    PreviewVideoFrame *frame = m_pBarFrame;
    zqchanneldata *channel = frame ? frame->channel() : nullptr;
    if (!channel)
        return;
    using R = zqCurUserRight;
    setShown(m_buttons[Snap], false, false);
    setShown(m_buttons[Record], false, false);
    if (PreviewVideoFrame::rightGranted(&R::hasCaptureRight, channel))
        setShown(m_buttons[Snap], true, true);
    if (PreviewVideoFrame::rightGranted(&R::hasRecordRight, channel))
        setShown(m_buttons[Record], true, true);

    PreviewVideo *video = frame->video();
    DeviceIteminfo *device = channel->getDevItem();
    for (Button b : {Talk, SpeakerTalk, DevTalk, Fisheye, Playback, Tag, Ptz, Pos3D, RegionFocus, Montage, Zoom})
        setShown(m_buttons[b], false, false);
    if (!video || !device)
        return;
    const int ch = int(channel->m_channelNo);
    const zqdevparamwrap *abilities = device->paramWrap();

    if (abilities) {
        m_buttons[Pos3D]->setVisible(abilities->isChnSupport3DPtz(ch));
        m_buttons[RegionFocus]->setVisible(abilities->isChnSupportRegionFocus(ch));
        m_buttons[Montage]->setVisible(abilities->isChnSupportStitching(ch));
        m_buttons[Pos3D]->setEnabled(true);
        m_buttons[RegionFocus]->setEnabled(true);
        m_buttons[Montage]->setEnabled(true);
        setShown(m_buttons[Fisheye], abilities->isFishEye(ch), abilities->isFishEye(ch));
    }
    const bool ptzHidden = zqClientConfig::customerFlagSet(CUSTOMER_QUENTA) && abilities
        && isPtzHiddenModel(abilities->m_DeviceNameType);
    setShown(m_buttons[Ptz], isPtzSupported(device, ch) && !ptzHidden,
             PreviewVideoFrame::rightGranted(&R::hasPtzRight, channel));
    updateTalkButtons(video, channel, device);

    setRecordIcon(m_buttons[Record], video->isRecording());

    const int sdk = device->getSdkType();
    setShown(m_buttons[Zoom], sdk == 0 || sdk == 6 || sdk == 7 || sdk == 8, true);
    m_buttons[Zoom]->setChecked(video->isZooming());
    m_buttons[RegionFocus]->setChecked(video->isRegionFocusOn());
    m_buttons[Pos3D]->setChecked(video->is3DPositionOn());

    const bool playback = !isInstantPlaybackShown(nullptr, false)
        && PreviewVideoFrame::rightGranted(&R::hasPlaybackRight, channel) && sdk != 3 && !channel->isZeroChannel()
        && !(abilities && abilities->isChnHideInstantPlayback(ch));
    setShown(m_buttons[Playback], playback, playback);

    const bool tag = !zqClientConfig::customerFlagSet(CUSTOMER_DOVREL)
        && device->m_loginPortType != DeviceIteminfo::ProtocolMedia && abilities && abilities->isSupportRecordTag(ch);
    setShown(m_buttons[Tag], tag, tag);
}

PreviewVideoFrame *VideoControlBarManager::actingFrame() const
{
    if (!m_pBarFrame || !m_pBarFrame->video() || !m_pBarFrame->channel())
        return nullptr;
    return m_pBarFrame;
}

void VideoControlBarManager::OnCaptureBtnClick()
{
    if (PreviewVideoFrame *frame = actingFrame()) {
        frame->startCapture();
        emit setVideoSelRequest(frame);
    }
}

void VideoControlBarManager::OnRecordBtnClick()
{
    if (PreviewVideoFrame *frame = actingFrame()) {
        frame->startOrStopRecord();
        setRecordIcon(m_buttons[Record], frame->video()->isRecording());
        emit setVideoSelRequest(frame);
    }
}

void VideoControlBarManager::OnTalkBtnClick()
{
    if (PreviewVideoFrame *frame = actingFrame()) {
        emit setVideoSelRequest(frame);
        frame->video()->openOrCloseTalk(true, parentWidget());
        // A refused talk leaves the button as the window is, not as the click toggled it.
        updateButtonStatus();
    }
}

void VideoControlBarManager::onDevTalkClick()
{
    if (PreviewVideoFrame *frame = actingFrame())
        if (DeviceIteminfo *device = frame->channel()->getDevItem()) {
            emit OpenDevTalkSig(device);
            updateButtonStatus();
        }
}

void VideoControlBarManager::onTagClick()
{
    if (m_pBarFrame)
        m_pBarFrame->addRecordTag();
}

void VideoControlBarManager::OnStopBtnClick()
{
    PreviewVideoFrame *frame = m_pBarFrame;
    if (!frame)
        return;
    frame->stopVideo(true);
    hideBar();
    emit setVideoSelRequest(frame);
}

void VideoControlBarManager::OnPlaybackBtnClick()
{
    if (PreviewVideoFrame *frame = actingFrame()) {
        frame->openInstantPlayback();
        hideBar();
    }
}

void VideoControlBarManager::SetDsMotage()
{
    if (PreviewVideoFrame *frame = actingFrame()) {
        frame->showDeviceMontage();
        emit setVideoSelRequest(frame);
    }
}

void VideoControlBarManager::fillRgbPanel(PreviewVideoFrame *frame)
{
    quint8 colour = 0, brightness = 0, contrast = 0, saturation = 0;
    int mode = 0, sharpness = 0;
    frame->video()->getColourParams(colour, brightness, contrast, saturation, mode, sharpness);
    qInfo() << "vColor" << colour << "vBrigthtness" << brightness << "vContrast" << contrast << "vSaturation"
            << saturation << "vSharpness" << sharpness;
    const QSignalBlocker block(m_pRgbPanel);
    m_pRgbPanel->setValues(colour, brightness, contrast, saturation, sharpness);
}

void VideoControlBarManager::OnRGBBtnClick()
{
    PreviewVideoFrame *frame = actingFrame();
    if (!frame || !m_pControlBar)
        return;
    const QRect bar = m_pControlBar->geometry();
    int x = bar.x() + bar.width();
    const int desktopWidth = QApplication::desktop()->availableGeometry(this).width();
    if (desktopWidth < x + m_pRgbPanel->width())
        x = bar.x() - m_pRgbPanel->width() < 0 ? bar.x() : bar.x() - m_pRgbPanel->width();
    m_pRgbPanel->move(x, bar.y() + bar.height() - m_pRgbPanel->height());
    m_pRgbPanel->targetFrame = frame;
    fillRgbPanel(frame);
    m_pRgbPanel->show();
    emit setVideoSelRequest(frame);
}

// The window offers no colour setter on this system: the values stay in the panel only.
void VideoControlBarManager::doRgbRefresh() {}

void VideoControlBarManager::doRgbResetDefault()
{
    auto *frame = qobject_cast<PreviewVideoFrame *>(m_pRgbPanel->targetFrame.data());
    if (frame && frame->video())
        fillRgbPanel(frame);
}
