// The live view page's layouts, paging, aspect ratio, alarm icons, panorama and level popups, and the hooks the
// main window calls.
#include "zqpreview.h"

#include "deviceiteminfo.h"
#include "liveviewstatus.h"
#include "panoramapopupwidget.h"
#include "previewdevlist.h"
#include "previewrgbpanel.h"
#include "previewvideo.h"
#include "previewvideoframe.h"
#include "zqflexiblewidget.h"
#include "widget_confirmbox.h"
#include "zqchanneldata.h"
#include "zqclientbaselabel.h"
#include "zqclientbasespinbox.h"
#include "zqclientbasewidget.h"
#include "zqclientconfig.h"
#include "zqclientscrollarea.h"
#include "zqclientsvgpushbtn.h"
#include "zqcontrolbarmanager.h"
#include "zqcustomtreewidget.h"
#include "zqdevparamwrap.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"
#include "zqlayoutpicker.h"
#include "zqpopupdialog.h"
#include "zqswitchscale.h"
#include "zqthemepath.h"
#include "zqvideoscreen.h"
#include "zqvideoscreenlayout.h"
#include "zqvolumewidget.h"

#include <QCursor>
#include <QKeyEvent>
#include <QtMath>

namespace {

constexpr int kCustomerSmallLayouts = 2;
constexpr int kCustomerDovrel = 41;
constexpr int kCustomerAlarmIconsOn = 92;
// Window counts of the layout manager's indexes 0 to 18; the last one is left out for customer flag 2.
constexpr int kLayoutWindows[] = {1, 4, 6, 8, 9, 10, 10, 13, 13, 14, 16, 17, 19, 22, 25, 32, 48, 64, 128};
// Gap between the tool bar's button and a popup above it, in unscaled pixels.
constexpr int kLayoutMenuGap = 10;
// The panorama popup's side margin and the tool bar's inner margin, in unscaled pixels.
constexpr int kPanoramaMargin = 4;
constexpr int kToolBarInset = 12;
constexpr int kConfirmBaseHeight = 200;
// The live preview state of a channel that a page switch must not stop and start.
constexpr int kPreviewStateBusy = 3;

} // namespace

void zqpreview::fillLayoutWindowCounts()
{
    m_layoutWindowCounts.clear();
    const int count = int(sizeof(kLayoutWindows) / sizeof(kLayoutWindows[0]));
    const bool smallLayouts = zqClientConfig::customerFlagSet(kCustomerSmallLayouts);
    for (int i = 0; i < count; ++i) {
        if (smallLayouts && i == count - 1)
            break;
        m_layoutWindowCounts.append(kLayoutWindows[i]);
    }
}

int zqpreview::layoutIndexForWindows(int count) const
{
    for (int i = 0; i < m_layoutWindowCounts.size(); ++i) {
        if (m_layoutWindowCounts.at(i) >= count)
            return i;
    }
    return m_layoutWindowCounts.size() - 1;
}

void zqpreview::switchScreenLayout(int index)
{
    zqVideoScreenLayout *layout = zqVideoScreenLayoutManager::instance()->getLayout(index);
    if (!layout)
        return;
    m_nCurLayoutIndex = index;
    m_pVideoScreen->setScreenLayout(layout);
}

void zqpreview::onChangeScreenLayout(int count)
{
    const int index = layoutIndexForWindows(count);
    if (index >= 0)
        switchScreenLayout(index);
}

void zqpreview::showLayoutMenu()
{
    m_pLayoutMenu->updateCustomButtons();
    m_pLayoutMenu->adjustSize();
    const QPoint g = ui->m_pBtnLayout->mapToGlobal(QPoint(0, 0));
    const int w = m_pLayoutMenu->width();
    const int h = m_pLayoutMenu->height();
    const int b = ui->m_pBtnLayout->width();
    const int above = qRound(kLayoutMenuGap * scaleFactor() + h);
    m_pLayoutMenu->move(g.x() - (w - b) / 2, g.y() - above);
    m_pLayoutMenu->show();
}

void zqpreview::HideLayoutMenu() { m_pLayoutMenu->hide(); }

void zqpreview::ChangeRegionFocusStateRsp(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(ui->m_pBtnLayout), static_cast<QWidget *>(ui->m_pBtnFirst),
                       static_cast<QWidget *>(ui->m_pBtnPrve), static_cast<QWidget *>(ui->m_pBtnNext),
                       static_cast<QWidget *>(ui->m_pBtnLast), static_cast<QWidget *>(ui->m_pSpinBoxPage),
                       static_cast<QWidget *>(ui->m_pLabPage)})
        w->setVisible(!on);
}

void zqpreview::onUpdatePageInfo(int page, int pages)
{
    ui->m_pSpinBoxPage->setValue(page + 1);
    ui->m_pLabPage->setText(QStringLiteral("/%1").arg(pages));
}

void zqpreview::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const int n = ui->m_pSpinBoxPage->value();
        bool ok = false;
        const int p = ui->m_pLabPage->getText().remove(QLatin1Char('/')).trimmed().toInt(&ok);
        if (ok && p >= 1)
            m_pVideoScreen->goToPage(qMax(1, qMin(n, p)) - 1);
    }
    // Left ignored so that the parent sees the key too.
    event->ignore();
}

void zqpreview::OnSwitchScaleClicked()
{
    m_pSwitchScale->adjustSize();
    const QPoint g = ui->m_pBtnSwitchScale->mapToGlobal(QPoint(0, 0));
    m_pSwitchScale->move(g.x() + ui->m_pBtnSwitchScale->width() - m_pSwitchScale->width(),
                         g.y() - m_pSwitchScale->height());
    m_pSwitchScale->show();
}

void zqpreview::OnSwitchScaleChange(int mode)
{
    m_nVideoScale = mode;
    m_pVideoScreen->OnSwitchVideoScale(mode);
}

void zqpreview::onPreviewStart(zqchanneldata *channel)
{
    Q_UNUSED(channel)
    if (PreviewVideoFrame *frame = m_pVideoScreen->selectedVideo())
        frame->setVideoScale(m_nVideoScale);
}

void zqpreview::onAlarmIconsClicked()
{
    if (m_bAlarmIconsShown) {
        ui->m_peasyMode->setIcon(getPngPath(QStringLiteral("preview/AlarmIcon")), QString(), 4, 2);
        m_bAlarmIconsShown = false;
    } else {
        ui->m_peasyMode->setIcon(getPngPath(QStringLiteral("preview/AlarmIcon_off")), QString(), 4, 2);
        m_bAlarmIconsShown = true;
    }
    m_pVideoScreen->setAlarmIconShown(m_bAlarmIconsShown);
}

void zqpreview::applyAlarmIconFlag()
{
    ui->m_peasyMode->setIcon(
        getSvgPath(m_bAlarmIconsShown ? QStringLiteral("preview/AlarmIcon_off") : QStringLiteral("preview/AlarmIcon")),
        QString(), 4, 2);
    m_pVideoScreen->setAlarmIconShown(m_bAlarmIconsShown);
}

void zqpreview::showPanoramaPopup(bool show)
{
    if (!m_pPanoramaPopup) {
        if (!show)
            return;
        auto *box = new Widget_ConfirmBox(getLangText(kPanoramaConfirmText));
        box->setBaseHeight(kConfirmBaseHeight);
        zqdialogbase dialog(box, getLangText(kPanoramaConfirmTitle), this);
        if (dialog.exec() != 0) {
            setStripButtonChecked(kPanoramaButton, false);
            return;
        }
        m_pPanoramaPopup = new PanoramaPopupWidget(ui->scrollArea);
        connect(m_pPanoramaPopup, &PanoramaPopupWidget::ResizeReq, this, &zqpreview::AdjustPanoramaPopupPos);
        connect(m_pPanoramaPopup, &PanoramaPopupWidget::Hidden, this, &zqpreview::onPanoramaHidden);
    }
    if (!show) {
        m_pPanoramaPopup->hide();
        return;
    }
    PreviewVideoFrame *frame = m_pVideoScreen->selectedVideo();
    if (!frame)
        return;
    m_pPanoramaPopup->setChannel(frame->channel());
    m_pPanoramaPopup->show();
    AdjustPanoramaPopupPos();
}

void zqpreview::onPanoramaHidden() { setStripButtonChecked(kPanoramaButton, false); }

void zqpreview::AdjustPanoramaPopupPos()
{
    if (!m_pPanoramaPopup)
        return;
    m_pPanoramaPopup->adjustSize();
    const double s = scaleFactor();
    const double m = kPanoramaMargin;
    const int w = ui->scrollArea->width();
    // The popup is a child of the scroll area: its move takes coordinates of the scroll area's parent frame.
    const QPoint global = ui->scrollArea->mapToGlobal(QPoint(0, 0));
    m_pPanoramaPopup->setFixedWidth(int(w - 2 * kToolBarInset * s + 2 * m * s));
    const QPoint target(qRound(global.x() + kToolBarInset * s - m * s),
                        qRound(global.y() - kToolBarInset * s - m_pPanoramaPopup->height()));
    QWidget *parent = m_pPanoramaPopup->parentWidget();
    m_pPanoramaPopup->move(parent && !m_pPanoramaPopup->isWindow() ? parent->mapFromGlobal(target) : target);
}

QRect zqpreview::levelPopupButtonRect(const zqvolumewidget *popup) const
{
    if (popup == m_pVolumeWidget)
        return QRect(ui->m_pControlBar->mapToGlobal(ui->m_pBtnVolume->geometry().topLeft()),
                     ui->m_pBtnVolume->size());
    const int index = popup == m_pLightValueWidget ? kStripLightButton : kStripAudioAlarmButton;
    QWidget *button = stripButton(index);
    QWidget *strip = button ? button->parentWidget() : nullptr;
    if (!strip)
        return QRect();
    return QRect(strip->mapToGlobal(button->geometry().topLeft()), button->size());
}

void zqpreview::volumepagecloseRes()
{
    auto *popup = qobject_cast<zqvolumewidget *>(sender());
    if (!popup)
        return;
    // Closed by a click on its own button: the flag stays, so that the button's click closes it for good.
    if (!levelPopupButtonRect(popup).contains(QCursor::pos()))
        setLevelPopupShown(popup, false);
}

void zqpreview::SetAllPreviewVisible(bool visible)
{
    for (PreviewVideoFrame *frame : m_pVideoScreen->videoFrames()) {
        if (frame->video())
            frame->video()->setVisible(visible);
    }
}

void zqpreview::RecExpandAll()
{
    if (m_pDevTree)
        m_pDevTree->SearchFilter(true);
}

// ---------------------------------------------------------------- main window hooks

void zqpreview::setPageHidden(bool hidden)
{
    m_pageHidden = hidden;
    if (hidden) {
        if (m_pDevInfoPopup)
            m_pDevInfoPopup->hidePopup();
        if (m_pTalkDevice)
            openDevTalkForDev(m_pTalkDevice);
    }
    SetAllPreviewVisible(!hidden);

    if (m_bTourRunning) {
        if (!hidden) {
            m_bTourPaused = false;
            resumeTourView();
            return;
        }
        m_bTourPaused = true;
        m_pTourTimer->stop();
        m_pVideoScreen->stopDelayedOpen();
    }

    int occupied = 0;
    const QVector<PreviewVideoFrame *> frames = m_pVideoScreen->videoFrames();
    for (PreviewVideoFrame *frame : frames) {
        if (isInstantPlaybackShown(frame, true))
            frame->restorePreviewSlot();
        if (frame->channel())
            ++occupied;
    }
    for (PreviewVideoFrame *frame : frames) {
        PreviewVideo *video = frame->video();
        zqchanneldata *channel = video ? video->channel() : nullptr;
        if (!channel)
            continue;
        const int state = channel->getPreviewState(0);
        if (hidden) {
            if (!video->isPlaying() && state != kPreviewStateBusy)
                continue;
            if (m_bTourRunning) {
                frame->stopVideo(true);
            } else {
                video->stopPreviewKeepStream(true);
                if (!m_pageSwitchStopped.contains(video))
                    m_pageSwitchStopped.append(video);
            }
        } else if (m_pageSwitchStopped.contains(video) && state != kPreviewStateBusy) {
            m_pageSwitchStopped.removeAll(video);
            video->startPreview(true);
            // Too many windows to stream at once: only the shown page keeps its streams.
            if (occupied > kResumeAllLimit && !m_pVideoScreen->isOnCurrentPage(frame)) {
                video->stopPreviewKeepStream(true);
                m_pageSwitchStopped.append(video);
            }
        }
    }
    m_pageSwitchStopped.removeAll(nullptr);

    if (!hidden) {
        // The live AI face and plate group configurations are asked by the AI area when the page returns.
        if (zqClientConfig::customerFlagSet(kCustomerDovrel))
            RecExpandAll();
    }
}

void zqpreview::setPageSoundHidden(bool hidden)
{
    PreviewVideoFrame *frame = m_pVideoScreen->selectedVideo();
    if (!frame || !frame->channel())
        return;
    const bool soundOn = m_pVolumeWidget && m_pVolumeWidget->isOn();
    if (hidden) {
        if (soundOn)
            frame->setSound(false);
        hideFisheyePanel();
        hidePtzPanel();
    } else if (soundOn) {
        frame->setSound(true);
    }
}

void zqpreview::storeStatus(LiveViewStatus &status) const
{
    status.screenIndex = m_nCurLayoutIndex;
    status.hideAlarmImage = m_bAlarmIconsShown ? 1 : 0;
    m_pVideoScreen->getWindowStatus(status);
}

void zqpreview::restoreStatus(const LiveViewStatus &status)
{
    if (m_pVideoScreen->restoreWindowStatus(status))
        switchScreenLayout(status.screenIndex);
    m_bAlarmIconsShown = status.hideAlarmImage != 0 || zqClientConfig::customerFlagSet(kCustomerAlarmIconsOn);
    applyAlarmIconFlag();
}

int zqpreview::aiAlarmListLeft() const { return m_pVideoScreen ? m_pVideoScreen->aiAlarmPanelX() : 0; }

void zqpreview::hideFisheyePanel()
{
    if (VideoControlBarManager *manager = m_pVideoScreen->controlBarManager())
        manager->setFisheyePanelShown(false);
}

void zqpreview::hidePtzPanel()
{
    if (VideoControlBarManager *manager = m_pVideoScreen->controlBarManager())
        manager->setPtzPanelShown(false);
}

void zqpreview::hideColourPanel()
{
    if (VideoControlBarManager *manager = m_pVideoScreen->controlBarManager()) {
        if (PreviewRgbPanel *panel = manager->rgbPanel())
            panel->hide();
    }
}

void zqpreview::startControlBarHide()
{
    if (VideoControlBarManager *manager = m_pVideoScreen->controlBarManager())
        manager->startDragHide();
}

void zqpreview::setDragging(bool dragging)
{
    m_dragging = dragging;
    if (dragging)
        startControlBarHide();
}

void zqpreview::updateDeviceList(const QList<DeviceIteminfo *> &devices)
{
    m_pDevList->updateDeviceList(devices);
}

void zqpreview::closeDetachedWall()
{
    if (m_pVideoScreen && !m_pVideoScreen->parentWidget())
        m_pVideoScreen->close();
}

bool zqpreview::isCurChannelAmong(qint64 deviceId, const QSet<int> &channels) const
{
    return m_pCurChannel && qint64(m_pCurChannel->m_deviceId) == deviceId
           && channels.contains(int(m_pCurChannel->m_channelNo));
}

void zqpreview::onChannelAbilityChanged(qint64 deviceId, const QSet<int> &channels)
{
    if (isCurChannelAmong(deviceId, channels))
        updateDeviceButtons(true);
}

void zqpreview::followSelectedAbilities(PreviewVideoFrame *frame)
{
    disconnect(m_abilityLink);
    zqchanneldata *channel = frame ? frame->channel() : nullptr;
    DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    zqdevparamwrap *abilities = device ? device->paramWrap() : nullptr;
    if (!abilities)
        return;
    const qint64 deviceId = device->m_id;
    m_abilityLink = connect(abilities, &zqdevparamwrap::channelControlsChanged, this,
                            [this, deviceId](const QSet<int> &channels) { onChannelAbilityChanged(deviceId, channels); });
}

QWidget *zqpreview::stripButton(int index) const
{
    return ui->m_FlexibleWidget ? ui->m_FlexibleWidget->button(index) : nullptr;
}

void zqpreview::setStripButtonChecked(int index, bool checked)
{
    if (ui->m_FlexibleWidget)
        ui->m_FlexibleWidget->setButtonChecked(index, checked);
}
