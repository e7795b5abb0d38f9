#include "zqcontrolbarmanager.h"

#include "deviceiteminfo.h"
#include "previewptz.h"
#include "previewvideo.h"
#include "previewvideoframe.h"
#include "ptzcontrolwidget.h"
#include "ptzcontrolwidgetver2.h"
#include "ptzreqanswers.h"
#include "ptzreqsender.h"
#include "ptzreqtypes.h"
#include "showconfirmbox.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqclientstackedwidget.h"
#include "zqclientsvgpushbtn.h"
#include "zqcloudptzwidget.h"
#include "zqconsumptzwidget.h"
#include "zqcuruserright.h"
#include "zqdevparamwrap.h"
#include "zqdialogbase.h"
#include "zqdialogbasetitlebar.h"
#include "zqfisheyemodewidget.h"
#include "zqlanguagetable.h"
#include "zqptzprogresspoll.h"

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QJsonValue>
#include <QScreen>

namespace {

// Customer editions that change which page a device gets.
constexpr int kCustomerClassicOnly = 11;
constexpr int kCustomerVer2Always = 41;

// Every wall's manager, for the process-wide "one dialog open" rule.
QList<QPointer<VideoControlBarManager>> &managers()
{
    static QList<QPointer<VideoControlBarManager>> list;
    return list;
}

// The consumer (3) and cloud (4) pages are built in their own files and taken through here.
QWidget *makePtzPage(int page, QWidget *parent)
{
    if (page == VideoControlBarManager::CloudPage)
        return new zqcloudptzwidget(parent);
    if (page == VideoControlBarManager::ConsumerPage)
        return new zqconsumptzwidget(parent);
    return new QWidget(parent);
}

// The device's channel of a frame, or null when the frame, its window, channel or device is missing.
DeviceIteminfo *deviceOf(PreviewVideoFrame *frame)
{
    if (!frame || !frame->video() || !frame->channel())
        return nullptr;
    return frame->channel()->getDevItem();
}

} // namespace

bool VideoControlBarManager::isPtzSupported(const DeviceIteminfo *device, int channelNo)
{
    if (!device)
        return false;
    const zqdevparamwrap *abilities = device->paramWrap();
    if (!abilities)
        return false;
    if (device->isCloudDevice())
        return abilities->getChPtzRightVersion(channelNo) != 0;
    if (device->m_protocol == DeviceIteminfo::ProtocolMedia)
        return abilities->isChnPtzShown(channelNo);
    return abilities->isChnSupportPtz(channelNo);
}

void VideoControlBarManager::setUpDialogs()
{
    managers().removeAll(nullptr);
    managers().append(this);

    m_pFisheyeWidget = new zqfisheyemodewidget;
    m_pFisheyeDialog = new zqdialogbase(m_pFisheyeWidget, getLangText(kFisheyeText), this);
    m_pFisheyeDialog->setObjectName(QStringLiteral("fisheyeDialog"));
    m_pFisheyeDialog->setStayOnTop(true);
    m_pFisheyeDialog->move(kDialogX, kDialogY);
    m_pFisheyeDialog->hide();
    connect(m_pFisheyeWidget, &zqfisheyemodewidget::setFisheyeModeReq, this, &VideoControlBarManager::setFisheyeModeRes);
    connect(m_pFisheyeWidget, &zqfisheyemodewidget::hideFisheye, this, [this] {
        if (m_pSelFrame && m_pSelFrame->channel() && m_pSelFrame->video())
            m_pSelFrame->video()->setFisheyePanelOpen(false);
    });

    m_pPtzStack = new zqclientstackedwidget;
    m_pPtzStack->setObjectName(QStringLiteral("ptzStack"));
    m_pLensPanel = new previewPTZ(m_pPtzStack);
    m_pPtzPanel = new PTZControlWidget(m_pPtzStack);
    m_pPtzPanelVer2 = new PTZControlWidgetVer2(m_pPtzStack);
    m_pConsumerPtzPanel = makePtzPage(ConsumerPage, m_pPtzStack);
    m_pCloudPtzPanel = makePtzPage(CloudPage, m_pPtzStack);
    for (QWidget *page : {static_cast<QWidget *>(m_pLensPanel), static_cast<QWidget *>(m_pPtzPanel),
                          static_cast<QWidget *>(m_pPtzPanelVer2), m_pConsumerPtzPanel, m_pCloudPtzPanel})
        m_pPtzStack->addWidget(page);
    m_pPtzStack->setBaseSize(kPtzStackWidth, m_pLensPanel->panelHeight());
    m_pPtzDialog = new zqdialogbase(m_pPtzStack, getLangText(kPtzText), this);
    m_pPtzDialog->setObjectName(QStringLiteral("ptzDialog"));
    m_pPtzDialog->setStayOnTop(true);
    m_pPtzDialog->move(kDialogX, kDialogY);
    m_pPtzDialog->hide();
    m_pPtzDialog->installEventFilter(this);
    // The lens page's progress, paced, while the lens page is shown.
    m_progressPoll = new zqPtzProgressPoll(
        [this] {
            zqchanneldata *channel = m_pSelFrame ? m_pSelFrame->channel() : nullptr;
            return channel && PreviewVideoFrame::rightGranted(&zqCurUserRight::hasPtzRight, channel)
                && m_ptzSender->queryProgress(channel);
        },
        this);

    // The pages only emit; the manager sends and reports back.
    using V2 = PTZControlWidgetVer2;
    connect(m_pPtzPanelVer2, &V2::ptzNormalCtrl, this, &VideoControlBarManager::ptzNormalRes);
    connect(m_pPtzPanelVer2, &V2::ptzNormalCtrlVer2, this, &VideoControlBarManager::ptzNormalResVer2, Qt::DirectConnection);
    connect(m_pPtzPanelVer2, &V2::ptzPresetCtrlReq, this, &VideoControlBarManager::ptzPresetResVer2);
    connect(m_pPtzPanelVer2, &V2::ptzCruiseCtrl, this, &VideoControlBarManager::ptzCruiseRes);
    connect(m_pPtzPanelVer2, &V2::setPtzUtcProtocol, this, &VideoControlBarManager::ptzUtcProtocol);
    connect(m_pPtzPanelVer2, &V2::ptz3dButtonClick, this, &VideoControlBarManager::Set3DButtonStatus);

    using C = PTZControlWidget;
    connect(m_pPtzPanel, &C::ptzNormalCtrl, this, &VideoControlBarManager::ptzNormalRes);
    connect(m_pPtzPanel, &C::ptzPresetCtrlReq, this, &VideoControlBarManager::ptzPresetRes);
    connect(m_pPtzPanel, &C::ptzCruiseCtrl, this, &VideoControlBarManager::ptzCruiseRes);
    connect(m_pPtzPanel, &C::setPtzUtcProtocol, this, &VideoControlBarManager::ptzUtcProtocol);
    connect(m_pPtzPanel, &C::changeHikName, this, &VideoControlBarManager::changehikPresetInfo);
    connect(m_pPtzPanel, &C::setPTZconSig, this, &VideoControlBarManager::setPTZconSlot);
    connect(m_pPtzPanel, &C::setPTZJsonData, this, &VideoControlBarManager::setPTZJsonSlot);
    // The adapter road's preset outcomes reach the classic page's tables.
    connect(m_ptzSender, &PtzReqSender::presetMarked, m_pPtzPanel, [this](int row, bool set) {
        if (set)
            m_pPtzPanel->markPresetSet(row);
        else
            m_pPtzPanel->markPresetCleared(row);
    });
    connect(m_ptzSender, &PtzReqSender::presetTimesChanged, m_pPtzPanel, &PTZControlWidget::setPresetTimes);

    connect(m_pLensPanel, &previewPTZ::NewptzNormalCtrl, this, &VideoControlBarManager::ptzNormalRes);
    connect(m_pLensPanel, &previewPTZ::getZoomPtzSig, this, &VideoControlBarManager::GetPtzZoomParamInfo);
    connect(m_pLensPanel, &previewPTZ::setPTZconSig, this, &VideoControlBarManager::setPTZconSlot);
    connect(m_pLensPanel, &previewPTZ::setPTZJsonData, this, &VideoControlBarManager::setPTZJsonSlot);
    attachCloudPtzPages(qobject_cast<zqconsumptzwidget *>(m_pConsumerPtzPanel),
                        qobject_cast<zqcloudptzwidget *>(m_pCloudPtzPanel));

    connect(m_buttons[Ptz], &QPushButton::clicked, this, [this] { OnPtzBtnClick(); });
    connect(m_buttons[Fisheye], &QPushButton::clicked, this, [this] { OnFisheyeBtnClick(); });
    connect(m_buttons[Pos3D], &QPushButton::clicked, this, &VideoControlBarManager::On3DPostionClick);
}

void VideoControlBarManager::hideAllPtzPanels()
{
    for (const QPointer<VideoControlBarManager> &m : managers())
        if (m)
            m->setPtzPanelShown(false);
}

void VideoControlBarManager::hideAllFisheyePanels()
{
    for (const QPointer<VideoControlBarManager> &m : managers())
        if (m)
            m->setFisheyePanelShown(false);
}

void VideoControlBarManager::setPtzPanelShown(bool show)
{
    if (!show) {
        m_pPtzDialog->hide();
        return;
    }
    hideAllPtzPanels();
    m_pPtzDialog->raise();
    m_pPtzDialog->show();
}

void VideoControlBarManager::hidePtzDialog() { m_pPtzDialog->hide(); }

void VideoControlBarManager::setFisheyePanelShown(bool show)
{
    if (!show) {
        if (m_pBarFrame && m_pBarFrame->video())
            m_pBarFrame->video()->setFisheyePanelOpen(false);
        m_pFisheyeDialog->hide();
        return;
    }
    hideAllFisheyePanels();
    m_pFisheyeDialog->raise();
    m_pFisheyeDialog->show();
}

// ---------------------------------------------------------------- the PTZ dialog

void VideoControlBarManager::OnPtzBtnClick(bool bclicked)
{
    m_bPtzOpening = true;
    if (bclicked) {
        PreviewVideo *selected = m_pSelFrame ? m_pSelFrame->video() : nullptr;
        PreviewVideo *bar = m_pBarFrame ? m_pBarFrame->video() : nullptr;
        if (selected && selected->isFisheyePanelOpen() && bar && bar != selected) {
            selected->setFisheyePanelOpen(false);
            bar->setFisheyePanelOpen(true);
        }
        m_pSelFrame = m_pBarFrame;
        emit setVideoSelRequest(m_pBarFrame);
    }
    if (!m_pSelFrame || !m_pSelFrame->video() || !m_pSelFrame->channel())
        return;
    zqchanneldata *channel = ptzChannel();
    DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    if (!device)
        return;
    followPrivacy(m_pSelFrame);

    if (PtzReqSender::roadOf(*device) == ptzreq::Road::DeviceApi) {
        m_pPtzPanel->setEnabled(true);
        m_pPtzPanel->setControlsDisabled(false);
        m_pPtzPanel->setAfModeDisabled(false);
        m_pLensPanel->setAfModeDisabled(false);
        m_pLensPanel->setLockAfterButtons(true);
        connect(device, &DeviceIteminfo::sendHttpObjSigPreviewPTZ, this, &VideoControlBarManager::recHttpResp,
                Qt::UniqueConnection);
        // The page is chosen when the range comes back.
        m_ptzSender->queryRange(channel);
        return;
    }

    const int kind = device->getSdkType();
    const int ch = int(channel->m_channelNo);
    // Hikvision and ONVIF devices list their own presets.
    const bool listTable = kind == 1 || kind == 3;
    m_pPtzPanel->setPresetMode(listTable, kind);
    if (listTable) {
        QList<PtzPresetInfo> presets;
        int maxPresets = 0;
        if (m_ptzSender->queryDevicePresets(*device, ch, presets, maxPresets))
            m_pPtzPanel->loadPresetList(presets, maxPresets);
    }
    m_pPtzPanel->setAllSectionsVisible(true);
    m_pLensPanel->setModeRowsVisible(true);
    m_pLensPanel->setLockAfterButtons(false);
    m_pPtzPanel->setUtcVisible(false);
    zqdevparamwrap *abilities = device->paramWrap();
    const bool ok = abilities && abilities->isChnPtzShown(ch);
    m_pPtzPanel->setEnabled(ok);
    m_pPtzPanel->setControlsDisabled(!ok);
    // Both ways: a device without PTZ shown before must not leave the focus modes locked for this one.
    m_pPtzPanel->setAfModeDisabled(!ok);
    m_pLensPanel->setAfModeDisabled(!ok);
    const bool ipc = abilities && abilities->isIpc();
    if (zqClientConfig::customerFlagSet(kCustomerClassicOnly)) {
        showPtzPage(ClassicPage, m_pPtzPanel->panelHeight());
        if (ok)
            classicPageTail(channel, ipc);
    } else if (!ok) {
        showPtzPage(ClassicPage, m_pPtzPanel->panelHeight());
    } else if (abilities->getPtzVersion() != 0) {
        m_pLensPanel->stopTimers();
        showPtzPage(LensPage, m_pLensPanel->panelHeight());
        m_pLensPanel->bindDeviceModel(abilities);
        m_pLensPanel->requestRefresh();
    } else {
        showPtzPage(ClassicPage, m_pPtzPanel->panelHeight());
        classicPageTail(channel, ipc);
    }
}

// Also when the user kept the fisheye dialog: the page is ready for the next opening.
void VideoControlBarManager::classicPageTail(zqchanneldata *channel, bool ipc)
{
    m_pPtzPanel->updateIntervalRange(ipc);
    if (channel)
        m_pPtzPanel->setPresetTimes(channel->m_presetBook.times);
}

void VideoControlBarManager::analyseRange(const QJsonObject &obj, int res)
{
    if (!ptzreq::isGoodAnswer(obj, res)) {
        m_pLensPanel->reportError(obj);
        return;
    }
    zqchanneldata *channel = m_pSelFrame ? m_pSelFrame->channel() : nullptr;
    DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    const QJsonObject data = obj.value(QStringLiteral("data")).toObject();
    const QJsonValue direction = data.value(QStringLiteral("ptz_direction_control"));
    const QJsonValue version = data.value(QStringLiteral("ptz_version"));
    const QString versionText = version.isString() ? version.toString() : QString();
    const bool hasDirection = direction.isObject() && !direction.toObject().isEmpty();
    const bool customerVer2 = zqClientConfig::customerFlagSet(kCustomerVer2Always);

    if (!hasDirection && versionText != QLatin1String("3.0")) {
        m_pLensPanel->stopTimers();
        showPtzPage(LensPage, m_pLensPanel->panelHeight());
        m_pLensPanel->analyPTZData(data);
        emit m_pLensPanel->getZoomPtzSig();
    } else if (!customerVer2 && (version.isUndefined() || version.isNull())) {
        m_pPtzPanel->applyPtzRange(data);
        showPtzPage(ClassicPage, m_pPtzPanel->panelHeight());
        const zqdevparamwrap *abilities = device ? device->paramWrap() : nullptr;
        classicPageTail(channel, abilities && abilities->isIpc());
    } else if (customerVer2 || versionText == QLatin1String("1.0") || versionText == QLatin1String("2.0")
               || versionText == QLatin1String("3.0")) {
        m_pPtzPanelVer2->setPtzRange(data, channel);
        if (m_pBarFrame && m_pBarFrame->video())
            m_pPtzPanelVer2->setVideoWindow(m_pBarFrame->video());
        showPtzPage(Ver2Page, m_pPtzPanelVer2->panelHeight());
        m_ptzSender->queryPtzState(channel, ptzreq::CmdStateVer2);
    }
    // A version this client does not know opens nothing.
}

void VideoControlBarManager::storeRange3D(const QJsonObject &answer)
{
    int x = 0, y = 0;
    if (ptzreq::readRange3D(answer.value(QStringLiteral("data")).toObject(), x, y)) {
        m_range3DX = x;
        m_range3DY = y;
    }
}

bool VideoControlBarManager::showPtzPage(int page, int height)
{
    m_ptzPage = page;
    m_pPtzStack->setCurrentIndex(page);
    if (QWidget *shown = m_pPtzStack->widget(page))
        shown->setEnabled(true);
    m_pPtzStack->setBaseSize(kPtzStackWidth, height);
    m_pPtzDialog->setBaseHeight(height + m_pPtzDialog->titleBarHeight());
    const double scale = currentScale() > 0 ? currentScale() : 1.0;
    // The kit rescales only on a change of factor; the new height needs it applied again.
    m_pPtzDialog->setScale(scale);
    m_pPtzStack->setScale(scale);
    placePtzDialog();

    if (m_pSelFrame) {
        PreviewVideo *video = m_pSelFrame->video();
        if (!video)
            return false;
        if (video->isFisheyePanelOpen()) {
            if (!showConfirmBox(this, modeName(ViewMode::FisheyePanel), modeName(ViewMode::PtzDialog)))
                return false;
            m_pFisheyeDialog->hide();
            video->setFisheyePanelOpen(false);
        }
    }
    hideAllPtzPanels();
    m_pPtzDialog->raise();
    m_pPtzDialog->show();
    m_progressPoll->setActive(page == LensPage);
    m_bPtzOpening = false;
    // The cover of the window the dialog works for, not of whichever window the bar lies over.
    PreviewVideoFrame *target = m_pSelFrame ? m_pSelFrame.data() : m_pBarFrame.data();
    PreviewVideo *video = target ? target->video() : nullptr;
    applyPtzPrivacy(video && video->isPrivacyTextShown());
    return true;
}

// Above the bottom-left corner of the main window, pulled back onto the screen under the pointer.
void VideoControlBarManager::placePtzDialog()
{
    const QRect top = window()->geometry();
    QPoint p(top.left(), top.bottom() + 1 - m_pPtzDialog->height());
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect r = screen->availableGeometry().adjusted(0, 0, -kScreenMargin, -kScreenMargin);
        if (!r.contains(p)) {
            p.setX(qMin(qMax(p.x(), 0), r.right()));
            p.setY(qMin(qMax(p.y(), 0), r.bottom()));
        }
    }
    m_pPtzDialog->move(p);
}

void VideoControlBarManager::applyPtzPrivacy(bool privacy)
{
    m_pPtzStack->setEnabled(!privacy);
    if (privacy) {
        m_pPtzDialog->setCursor(Qt::ForbiddenCursor);
        m_pPtzDialog->getTitleBar()->setCursor(Qt::ArrowCursor);
    } else {
        m_pPtzDialog->unsetCursor();
        m_pPtzDialog->getTitleBar()->unsetCursor();
    }
}

void VideoControlBarManager::UpdateStatusByPrivacyChanged(bool bprivacy)
{
    QObject *from = sender();
    if (m_pBarFrame && from && from == m_pBarFrame->video() && m_pControlBar)
        m_pControlBar->setEnabled(!bprivacy);
    if (m_pPtzDialog->isVisible() && m_pSelFrame && from && from == m_pSelFrame->video())
        applyPtzPrivacy(bprivacy);
}

// The wall connects its windows too; a unique connection here keeps a window the dialogs follow covered.
void VideoControlBarManager::followPrivacy(PreviewVideoFrame *frame)
{
    if (frame && frame->video())
        connect(frame->video(), &PreviewVideo::videoPrivacyStatusChanged, this,
                &VideoControlBarManager::UpdateStatusByPrivacyChanged, Qt::UniqueConnection);
}

void VideoControlBarManager::setCurrentFrame(PreviewVideoFrame *frame)
{
    if ((!frame || !frame->channel()) && m_pBarFrame && m_pBarFrame->video()) {
        m_pBarFrame->video()->setFisheyePanelOpen(false);
        m_pFisheyeDialog->hide();
    }
    if (frame == m_pSelFrame)
        return;
    m_pSelFrame = frame;
    bool fish = false;
    bool ptz = false;
    if (DeviceIteminfo *device = deviceOf(frame)) {
        const int ch = int(frame->channel()->m_channelNo);
        fish = device->paramWrap() && device->paramWrap()->isFishEye(ch);
        ptz = isPtzSupported(device, ch);
        followPrivacy(frame);
    }
    if (fish && m_pFisheyeDialog->isVisible()) {
        OnFisheyeBtnClick(false);
    } else if (!fish) {
        if (m_pBarFrame && m_pBarFrame->video())
            m_pBarFrame->video()->setFisheyePanelOpen(false);
        m_pFisheyeDialog->hide();
    }
    if (!ptz)
        m_pPtzDialog->hide();
    else if (!m_pPtzDialog->isHidden())
        OnPtzBtnClick(false);
}

// ---------------------------------------------------------------- the fisheye dialog

void VideoControlBarManager::OnFisheyeBtnClick(bool bclicked)
{
    if (bclicked) {
        m_pSelFrame = m_pBarFrame;
        emit setVideoSelRequest(m_pBarFrame);
    }
    if (!m_pSelFrame || !m_pSelFrame->channel() || !m_pBarFrame || !m_pBarFrame->video())
        return;
    PreviewVideoFrame *bar = m_pBarFrame;
    if (!m_pPtzDialog->isHidden()) {
        if (!showConfirmBox(this, modeName(ViewMode::PtzDialog), modeName(ViewMode::FisheyePanel)))
            return;
        m_pPtzDialog->hide();
    }
    if (!clearModes(bar, {ViewMode::Pos3D, ViewMode::Zoom, ViewMode::RegionFocus}, ViewMode::FisheyePanel))
        return;
    if (!m_pSelFrame || !m_pSelFrame->channel() || !m_pSelFrame->video())
        return;
    // Sends the stored combination back through setFisheyeModeReq.
    m_pFisheyeWidget->setFisheyeMode(FISHEYE_COMB_TYPE_E(m_pSelFrame->channel()->m_previewFishEyeMode));
    hideAllFisheyePanels();
    m_pFisheyeDialog->raise();
    m_pFisheyeDialog->show();
    m_pSelFrame->video()->setFisheyePanelOpen(true);
    if (bclicked) {
        m_pSelFrame = m_pBarFrame;
        emit setVideoSelRequest(m_pBarFrame);
    }
}

void VideoControlBarManager::setFisheyeModeRes(FISHEYE_COMB_TYPE_E mode)
{
    if (m_pSelFrame && m_pSelFrame->channel() && m_pSelFrame->video())
        m_pSelFrame->video()->setFisheyeMode(mode);
}

// ---------------------------------------------------------------- viewing modes

QString VideoControlBarManager::modeName(ViewMode mode)
{
    switch (mode) {
    case ViewMode::Zoom:
        return getLangText(kZoomModeText);
    case ViewMode::Pos3D:
        return QStringLiteral("3D Ptz");
    case ViewMode::RegionFocus:
        return getLangText(kRegionFocusText);
    case ViewMode::FisheyePanel:
    case ViewMode::FisheyeComb:
        return getLangText(kFisheyeText);
    case ViewMode::PtzDialog:
        return QStringLiteral("Ptz");
    }
    return QString();
}

bool VideoControlBarManager::isModeOn(PreviewVideoFrame *frame, ViewMode mode) const
{
    PreviewVideo *video = frame ? frame->video() : nullptr;
    if (!video)
        return false;
    switch (mode) {
    case ViewMode::Zoom:
        return video->isZooming();
    case ViewMode::Pos3D:
        return video->is3DPositionOn();
    case ViewMode::RegionFocus:
        return video->isRegionFocusOn();
    case ViewMode::FisheyePanel:
        return video->isFisheyePanelOpen();
    case ViewMode::FisheyeComb:
        return video->isFisheyeOn();
    case ViewMode::PtzDialog:
        return !m_pPtzDialog->isHidden();
    }
    return false;
}

void VideoControlBarManager::switchModeOff(PreviewVideoFrame *frame, ViewMode mode)
{
    PreviewVideo *video = frame->video();
    switch (mode) {
    case ViewMode::Zoom:
        video->switchZoom();
        m_buttons[Zoom]->setChecked(false);
        break;
    case ViewMode::Pos3D:
        leave3D(frame);
        break;
    case ViewMode::RegionFocus:
        toggleRegionFocus(frame, false);
        break;
    case ViewMode::FisheyePanel:
        m_pFisheyeDialog->hide();
        video->setFisheyePanelOpen(false);
        if (video->isFisheyeOn())
            video->setFisheyeMode(FISHEYE_COMB_NONE);
        break;
    case ViewMode::FisheyeComb:
        video->setFisheyeMode(FISHEYE_COMB_NONE);
        break;
    case ViewMode::PtzDialog:
        m_pPtzDialog->hide();
        break;
    }
}

bool VideoControlBarManager::clearModes(PreviewVideoFrame *frame, std::initializer_list<ViewMode> conflicts,
                                        ViewMode entering)
{
    for (ViewMode mode : conflicts) {
        if (!frame || !frame->video())
            return false;
        if (!isModeOn(frame, mode))
            continue;
        if (!showConfirmBox(this, modeName(mode), modeName(entering)))
            return false;
        switchModeOff(frame, mode);
    }
    return frame && frame->video();
}

void VideoControlBarManager::leave3D(PreviewVideoFrame *frame)
{
    if (DeviceIteminfo *device = deviceOf(frame))
        disconnect(device, &DeviceIteminfo::sendHttpObjSigPreviewPTZ, this, &VideoControlBarManager::recHttpResp);
    frame->video()->set3DPositionMode(false);
    m_buttons[Pos3D]->setChecked(false);
    m_pPtzPanelVer2->set3DPositionChecked(false);
}

void VideoControlBarManager::toggleRegionFocus(PreviewVideoFrame *frame, bool on)
{
    frame->setRegionFocus(on);
    m_buttons[RegionFocus]->setChecked(frame->video()->isRegionFocusOn());
    // The wall selects the window and maximises it for the focus, or restores its layout after.
    if (m_pVideoScreen && on == frame->video()->isRegionFocusOn())
        m_pVideoScreen->setRegionFocusMaximized(on, frame);
}

void VideoControlBarManager::OnZoomBtnClick()
{
    PreviewVideoFrame *frame = actingFrame();
    if (!frame)
        return;
    PreviewVideo *video = frame->video();
    if (!video->isZooming()
        && !clearModes(frame, {ViewMode::Pos3D, ViewMode::FisheyePanel, ViewMode::FisheyeComb, ViewMode::RegionFocus},
                       ViewMode::Zoom)) {
        m_buttons[Zoom]->setChecked(false);
        return;
    }
    frame->video()->switchZoom();
    m_buttons[Zoom]->setChecked(frame->video()->isZooming());
    emit setVideoSelRequest(frame);
}

void VideoControlBarManager::On3DPostionClick()
{
    PreviewVideoFrame *frame = actingFrame();
    DeviceIteminfo *device = deviceOf(frame);
    if (!device) {
        m_buttons[Pos3D]->setChecked(false);
        return;
    }
    if (frame->video()->is3DPositionOn()) {
        leave3D(frame);
        return;
    }
    if (!clearModes(frame, {ViewMode::Zoom, ViewMode::FisheyePanel, ViewMode::FisheyeComb, ViewMode::RegionFocus},
                    ViewMode::Pos3D)) {
        m_buttons[Pos3D]->setChecked(false);
        return;
    }
    connect(device, &DeviceIteminfo::sendHttpObjSigPreviewPTZ, this, &VideoControlBarManager::recHttpResp,
            Qt::UniqueConnection);
    // The spans the rectangles are scaled by.
    m_ptzSender->queryRange(frame->channel());
    frame->video()->set3DPositionMode(true);
    m_buttons[Pos3D]->setChecked(true);
    m_pPtzPanelVer2->set3DPositionChecked(true);
}

void VideoControlBarManager::Set3DButtonStatus()
{
    PreviewVideoFrame *frame = m_pSelFrame;
    if (!frame || !frame->video())
        return;
    const bool on = frame->video()->is3DPositionOn();
    m_buttons[Pos3D]->setChecked(on);
    if (on && !clearModes(frame, {ViewMode::FisheyeComb, ViewMode::Zoom, ViewMode::RegionFocus}, ViewMode::Pos3D)
        && frame->video())
        leave3D(frame);
}

void VideoControlBarManager::SetRegionFocusClick()
{
    PreviewVideoFrame *frame = actingFrame();
    if (!deviceOf(frame)) {
        m_buttons[RegionFocus]->setChecked(false);
        return;
    }
    const bool on = !frame->video()->isRegionFocusOn();
    if (on && !clearModes(frame, {ViewMode::Pos3D, ViewMode::Zoom, ViewMode::FisheyePanel, ViewMode::FisheyeComb},
                          ViewMode::RegionFocus)) {
        m_buttons[RegionFocus]->setChecked(false);
        return;
    }
    toggleRegionFocus(frame, on);
}

void VideoControlBarManager::Set3DPostion(QRect rect, int width, int height, int vertex)
{
    zqchanneldata *channel = m_pBarFrame ? m_pBarFrame->channel() : nullptr;
    DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    if (!device || width <= 0 || height <= 0)
        return;
    const int ch = int(channel->m_channelNo);
    if (!device->paramWrap() || !device->paramWrap()->isChnSupport3DPtz(ch)) {
        // The version 2 page aims rectangles of its own 3D positioning and human trace.
        m_pPtzPanelVer2->recvPtzBoundRect(rect, width, height, vertex);
        return;
    }
    QRect scaled;
    // Before the device's range is known every corner would land on its origin: ask for it instead.
    if (!ptzreq::scale3DRect(rect, width, height, m_range3DX, m_range3DY, scaled)) {
        connect(device, &DeviceIteminfo::sendHttpObjSigPreviewPTZ, this, &VideoControlBarManager::recHttpResp,
                Qt::UniqueConnection);
        m_ptzSender->queryRange(channel);
        return;
    }
    qInfo() << "-----------------rect: " << rect << width << height << vertex;
    PtzParamVer2 param;
    param.cmd = QStringLiteral("Ptz_3DPosition");
    param.rect = scaled;
    param.rectDirection = vertex;
    ptzNormalResVer2(&param);
}

// ---------------------------------------------------------------- answers

void VideoControlBarManager::recHttpResp(int index, QJsonObject obj, int res)
{
    zqchanneldata *channel = m_pSelFrame ? m_pSelFrame->channel() : nullptr;
    ptzreq::AnswerContext ctx;
    ctx.page = m_ptzPage;
    ctx.hasChannel = channel && channel->getDevItem();
    ctx.channelName = channel ? PtzReqSender::channelName(*channel) : QString();
    ctx.opening = m_bPtzOpening;
    ctx.book = channel ? &channel->m_presetBook : nullptr;
    const ptzreq::AnswerActions a = ptzreq::routeAnswer(index, obj, res, ctx);

    if (a.text)
        zqclientmsgpopup::getInstance()->showMessage(getLangText(a.text), a.textSuccess);
    if (a.showReason)
        zqclientmsgpopup::getInstance()->showMessage(a.reason);
    if (a.presetCruising)
        m_pPtzPanelVer2->onDevicePresetCruising();
    if (a.openRange)
        analyseRange(obj, res);
    if (a.storeRange)
        storeRange3D(obj);
    if (a.progressAnswered)
        m_progressPoll->answered();
    if (a.lensError)
        m_pLensPanel->reportError(obj);
    if (a.lensData)
        m_pLensPanel->analyPTZData(obj.value(QStringLiteral("data")).toObject());
    if (a.disablePage && m_pPtzStack->currentWidget()) {
        m_pPtzStack->currentWidget()->setEnabled(false);
        m_progressPoll->setActive(false);
    }
    // The next progress query follows the poll's interval, not the answer: answering at once would keep the
    // device busy with nothing but progress queries.
    if (a.ver2State) {
        m_pPtzPanelVer2->setPtzState(obj.value(QStringLiteral("data")).toObject());
        if (m_pBarFrame && m_pBarFrame->video())
            m_pPtzPanelVer2->set3DPositionChecked(m_pBarFrame->video()->is3DPositionOn());
    }
    if (a.queryState && channel)
        m_ptzSender->queryPtzState(channel, ptzreq::CmdStateVer2);
    switch (a.preset.kind) {
    case ptzreq::PresetMark::Set:
        if (a.preset.timesChanged && channel)
            m_pPtzPanel->setPresetTimes(channel->m_presetBook.times);
        m_pPtzPanel->markPresetSet(a.preset.row);
        break;
    case ptzreq::PresetMark::Cleared:
        m_pPtzPanel->markPresetCleared(a.preset.row);
        break;
    case ptzreq::PresetMark::None:
        break;
    }
}

void VideoControlBarManager::GetPtzZoomParamInfo()
{
    if (zqchanneldata *channel = ptzChannel())
        m_ptzSender->queryPtzState(channel, ptzreq::CmdLensState);
}
