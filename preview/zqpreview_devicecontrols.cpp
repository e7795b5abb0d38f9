// The live view page's device-control strip: its buttons for the selected channel, the dispatch of its clicks
// and the routing of the device's HTTP answers.
#include "zqpreview.h"

#include "deviceiteminfo.h"
#include "panoramapopupwidget.h"
#include "previewvideoframe.h"
#include "zqchanneldata.h"
#include "zqclientmsgpopup.h"
#include "zqclientsvgpushbtn.h"
#include "zqdevicecontrols.h"
#include "zqdevparamwrap.h"
#include "zqflexiblewidget.h"
#include "zqlanguagetable.h"
#include "zqlightwidget.h"
#include "zqvideoscreen.h"
#include "zqvolumewidget.h"

#include <QHBoxLayout>

namespace {
// Messages of the device controls stay this long.
constexpr quint8 kMessageSeconds = 6;
} // namespace

zqflexiblewidget *zqpreview::flexibleWidget()
{
    if (ui->m_FlexibleWidget)
        return ui->m_FlexibleWidget;
    ui->m_FlexibleWidget = new zqflexiblewidget(ui->m_pControlBar);
    ui->horizontalLayout_7->insertWidget(Ui_zqpreview::kFlexibleWidgetPosition, ui->m_FlexibleWidget);
    ui->m_FlexibleWidget->hide();
    connect(ui->m_FlexibleWidget, &zqflexiblewidget::SendClickBtnSig, this, &zqpreview::RecvFlexClickSlot,
            Qt::UniqueConnection);
    return ui->m_FlexibleWidget;
}

zqDeviceControls *zqpreview::deviceControls()
{
    if (m_pDeviceControls)
        return m_pDeviceControls;
    m_pDeviceControls = new zqDeviceControls(this);
    m_pDeviceControls->bindState({&m_lightStatus, &m_bLightClickPending, &m_bRedBlueClickPending,
                                  &m_bFloodLightHasValue, &m_bSirenHasValue, &m_strStatusChannel});
    m_pDeviceControls->setStrip(flexibleWidget());
    m_pDeviceControls->setLevelPopups(m_pLightValueWidget, m_pAudioAlarmWidget, m_pVolumeWidget);
    if (!m_pFloodLightPanel) {
        m_pFloodLightPanel = new zqlightwidget(this);
        m_pFloodLightPanel->setPageType(zqlightwidget::kFloodLight);
        m_pFloodLightPanel->hide();
        connect(m_pFloodLightPanel, &zqlightwidget::openLight, this, &zqpreview::openLightorRed);
    }
    if (!m_pRedBlueLightPanel) {
        m_pRedBlueLightPanel = new zqlightwidget(this);
        m_pRedBlueLightPanel->setPageType(zqlightwidget::kRedBlueLight);
        m_pRedBlueLightPanel->hide();
        connect(m_pRedBlueLightPanel, &zqlightwidget::openLight, this, &zqpreview::openLightorRed);
    }
    m_pDeviceControls->setLightPanels(m_pFloodLightPanel, m_pRedBlueLightPanel);
    m_pDeviceControls->setChannelSources([this] { return m_pCurChannel; }, [this] { return selectedChannel(); });
    connect(m_pDeviceControls, &zqDeviceControls::message, this, [](int text, bool success) {
        zqclientmsgpopup::getInstance()->showMessage(getLangText(text), success, 0, 0, kMessageSeconds);
    });
    // The baby-mode status belongs to the baby-mode controls, when the page has them.
    connect(m_pDeviceControls, &zqDeviceControls::babyModeStatus, this, [this](const QJsonObject &answer, int res) {
        if (metaObject()->indexOfMethod("onBabyModeStatus(QJsonObject,int)") >= 0)
            QMetaObject::invokeMethod(this, "onBabyModeStatus", Q_ARG(QJsonObject, answer), Q_ARG(int, res));
    });
    if (m_pLightValueWidget) {
        connect(m_pLightValueWidget, &zqvolumewidget::SoundControlReq, this, &zqpreview::setLightResp,
                Qt::UniqueConnection);
        connect(m_pLightValueWidget, &zqvolumewidget::setVolumeReq, this, &zqpreview::setLightValueResp,
                Qt::UniqueConnection);
    }
    if (m_pAudioAlarmWidget) {
        connect(m_pAudioAlarmWidget, &zqvolumewidget::SoundControlReq, this, &zqpreview::setAudioAlarmResp,
                Qt::UniqueConnection);
        connect(m_pAudioAlarmWidget, &zqvolumewidget::setVolumeReq, this, &zqpreview::setAudioAlarmValueResp,
                Qt::UniqueConnection);
    }
    return m_pDeviceControls;
}

zqchanneldata *zqpreview::selectedChannel() const
{
    PreviewVideoFrame *frame = m_pVideoScreen ? m_pVideoScreen->selectedVideo() : nullptr;
    return frame ? frame->channel() : nullptr;
}

void zqpreview::updateDeviceButtons(bool hasChannel)
{
    bool volumeEnabled = hasChannel;
    bool privacyOn = false;
    bool manualVisible = hasChannel;
    if (!hasChannel && m_pPanoramaPopup && m_pPanoramaPopup->isVisible()) {
        m_pPanoramaPopup->hide();
        volumeEnabled = false;
        manualVisible = false;
    } else if (hasChannel && m_pCurChannel) {
        DeviceIteminfo *device = m_pCurChannel->getDevItem();
        const zqdevparamwrap *abilities = device ? device->paramWrap() : nullptr;
        if (device) {
            manualVisible = device->m_supportManualAlarm;
            const int ch = int(m_pCurChannel->m_channelNo);
            if (abilities && (abilities->isChnSupportMirrorH(ch) || abilities->isChnSupportMirrorV(ch)))
                deviceControls()->queryMirrors();
            privacyOn = abilities && abilities->isChnSupportPrivacy(ch) == zqflexiblewidget::kValueOn;
            volumeEnabled = !privacyOn;
        }
    }
    ui->m_pBtnVolume->setEnabled(volumeEnabled);
    ui->m_pBtnSdHd->setVisible(hasChannel);
    ui->m_pBtnSdHd->setEnabled(!privacyOn);
    ui->m_pBtnManual->setVisible(manualVisible);
    flexibleWidget()->setChannel(hasChannel ? m_pCurChannel : nullptr);
}

void zqpreview::RecvFlexClickSlot(int index, bool bcheck)
{
    switch (index) {
    case TnMoreFloodLight:
        onFloodLightClicked(bcheck);
        break;
    case TnMoreRedBlueLight:
        onBtnRBLightClicked();
        break;
    case TnMoreSiren:
        onSirenClicked(bcheck);
        break;
    case TnMorePrivacy:
    case TnMoreHorizontalMirror:
    case TnMoreVerticalMirror:
    case TnMoreLullaby:
        deviceControls()->stripMode(index, bcheck);
        break;
    case TnMorePanorama:
        showPanoramaPopup(bcheck);
        break;
    case TnMoreBabyMode:
        if (metaObject()->indexOfMethod("onBtnBabyModeClicked(bool)") >= 0)
            QMetaObject::invokeMethod(this, "onBtnBabyModeClicked", Q_ARG(bool, bcheck));
        break;
    case TnMoreDoor:
        // The door popup is the door controls' own widget; they place it with placeDoorControl.
        if (metaObject()->indexOfMethod("showDoorControl()") >= 0)
            QMetaObject::invokeMethod(this, "showDoorControl");
        break;
    default:
        break;
    }
}

void zqpreview::placeDoorControl(QWidget *door, QWidget *button)
{
    if (!door || !button)
        return;
    door->resize(door->sizeHint());
    const QPoint topLeft = button->mapToGlobal(QPoint(0, 0));
    const QPoint target(topLeft.x(), topLeft.y() - door->height());
    QWidget *parent = door->parentWidget();
    door->move(parent && !door->isWindow() ? parent->mapFromGlobal(target) : target);
    door->show();
}

void zqpreview::recHttpResp(int index, QJsonObject obj, int res) { deviceControls()->recHttpResp(index, obj, res); }

bool zqpreview::sendChannelRequest(zqchanneldata *channel, int cmd, QJsonObject body)
{
    return deviceControls()->sendChannelRequest(channel, cmd, body);
}

bool zqpreview::queryChannelStatus(zqchanneldata *channel, int cmd)
{
    return deviceControls()->queryChannelStatus(channel, cmd);
}
