// Baby mode, lullaby, mirror, privacy, door, mobile device, manual alarm outputs and the device information
// button of the live view page.
#include "sdkwrapper.h"
// After the call surface, whose declaration of the kind folding it shares.
#include "zqpreview.h"

#include "checkcurrentpassword.h"
#include "deviceiteminfo.h"
#include "httpobj.h"
#include "zqchanneldata.h"
#include "zqclientmsgpopup.h"
#include "zqclientsvgpushbtn.h"
#include "zqcredentials.h"
#include "zqcustomtreewidget.h"
#include "zqdeviceoutputrequests.h"
#include "zqdeviceoutputsender.h"
#include "zqdevicecontrols.h"
#include "zqdevparamwrap.h"
#include "zqdialogbase.h"
#include "zqdoorcontrol.h"
#include "zqflexiblewidget.h"
#include "zqlanguagetable.h"
#include "zqmanualalarmwidget.h"
#include "zqpopupdialog.h"

#include <QDebug>
#include <QPointer>

using namespace deviceOutputs;

namespace {

constexpr int kOfflineText = 1720;
constexpr int kNotSupportedText = 2514;
constexpr int kQueryFailedText = 1872;
constexpr int kNoDeviceText = 474;
constexpr int kOtherSdkText = 1822;
constexpr int kMediaProtocolText = 2031;
constexpr int kPasswordTitleText = 837;
// The result of the password dialog when the typed password matched.
constexpr int kPasswordMatched = 1;
// Baby-mode values the page writes into the ability model.
constexpr int kAbilityOn = 3;
constexpr int kAbilityOff = 1;

std::function<bool(const DeviceIteminfo *)> &mobileDevState()
{
    static std::function<bool(const DeviceIteminfo *)> lookup;
    return lookup;
}

struct devInfoFactory
{
    std::function<QWidget *(DeviceIteminfo *)> make;
    std::function<void(QWidget *, DeviceIteminfo *)> rebind;
};

devInfoFactory &devInfo()
{
    static devInfoFactory factory;
    return factory;
}

void showText(int textId, bool success = false)
{
    zqclientmsgpopup::getInstance()->showMessage(getLangText(textId), success);
}

} // namespace

void zqpreview::setMobileDevStateLookup(std::function<bool(const DeviceIteminfo *)> lookup)
{
    mobileDevState() = std::move(lookup);
}

void zqpreview::setDevInfoFactory(std::function<QWidget *(DeviceIteminfo *)> make,
                                  std::function<void(QWidget *, DeviceIteminfo *)> rebind)
{
    devInfo() = devInfoFactory{std::move(make), std::move(rebind)};
}

void zqpreview::setupDeviceOutputs()
{
    connect(ui->m_pBtnManual, &QPushButton::clicked, this, [this] { onBtnManualAlarmClicked(); });
    connect(ui->m_pBtnDevInfo, &QPushButton::clicked, this, [this] { onBtnDevInfoClicked(); });
}

DeviceIteminfo *zqpreview::currentChannelDevice() const { return m_pCurChannel ? m_pCurChannel->getDevItem() : nullptr; }

relayTarget zqpreview::pageRelay()
{
    return relayTarget{&zqpreview::previewCloudCallback, this};
}

// ---- Baby mode

void zqpreview::onBtnBabyModeClicked(bool bcheck)
{
    DeviceIteminfo *dev = currentChannelDevice();
    if (!dev)
        return;
    sendBabyMode(dev, int(m_pCurChannel->m_channelNo), bcheck, pageRelay());
}

void zqpreview::queryBabyModeStatus()
{
    DeviceIteminfo *dev = currentChannelDevice();
    if (!dev)
        return;
    queryBabyMode(dev, int(m_pCurChannel->m_channelNo), pageRelay(), &m_strStatusChannel);
}

void zqpreview::onBabyModeStatus(QJsonObject answer, int res)
{
    const babyModeStatus status = readBabyModeStatus(answer, res, m_strStatusChannel);
    if (!status.valid)
        return;
    DeviceIteminfo *dev = currentChannelDevice();
    if (dev && dev->paramWrap()) {
        if (ChannelAbility *ability = dev->paramWrap()->chnInfo(int(m_pCurChannel->m_channelNo)))
            ability->babyMode = quint8(status.enable ? kAbilityOn : kAbilityOff);
    }
    flexibleWidget()->setButtonChecked(TnMoreBabyMode, status.enable);
}

// ---- Relayed privacy, mirror and lullaby

void zqpreview::RecvMoreOperate(TnMoreMode mode, bool bstate)
{
    DeviceIteminfo *dev = currentChannelDevice();
    if (!dev)
        return;
    if (mode == TnMorePanorama) {
        showPanoramaPopup(true);
        return;
    }
    if (mode < TnMorePrivacy || mode > TnMoreLullaby)
        return;
    if (sendStripMode(dev, int(m_pCurChannel->m_channelNo), mode, bstate, pageRelay(), true) == Outcome::Denied)
        showText(kNoRightText);
}

// ---- Door

zqDoorControl *zqpreview::doorControl()
{
    if (!m_pDoorControl) {
        m_pDoorControl = new zqDoorControl(this);
        m_pDoorControl->hide();
        connect(m_pDoorControl, &zqDoorControl::doorControlSig, this, &zqpreview::doorControlSlot);
    }
    return m_pDoorControl;
}

void zqpreview::showDoorControl()
{
    placeDoorControl(doorControl(), flexibleWidget()->button(TnMoreDoor));
}

void zqpreview::doorControlSlot(bool lock)
{
    doorControl()->hide();
    DeviceIteminfo *dev = currentChannelDevice();
    if (!dev)
        return;
    if (sendDoor(this, dev, int(m_pCurChannel->m_channelNo), lock, pageRelay()) == Outcome::Denied)
        showText(kNoRightText);
}

// ---- Mobile device

void zqpreview::devUSBControl(DeviceIteminfo *dev)
{
    if (!dev)
        return;
    connect(dev, &DeviceIteminfo::SetUsbJsonData, this, &zqpreview::setUsbJsonRes, Qt::UniqueConnection);
    // The device's own login password, typed again, stands for the device's owner; an empty or unhashable one
    // matches nothing.
    auto *check = new CheckCurrentPassword(nullptr, zqCredentials::hashSecret(dev->m_password));
    zqdialogbase dialog(check, getLangText(kPasswordTitleText), this);
    dialog.activateWindow();
    dialog.raise();
    const QPointer<DeviceIteminfo> guard(dev);
    if (dialog.exec() != kPasswordMatched || !guard)
        return;
    const bool shownOn = mobileDevState() && mobileDevState()(dev);
    m_strMobileDevValue = mobileDevValueFor(shownOn);
    if (!m_mobileDevRequest)
        m_mobileDevRequest = std::make_shared<sdkwrapper_async_param_request>();
    if (sendMobileDev(dev, m_strMobileDevValue, *m_mobileDevRequest, m_mobileDevJson) == Outcome::Denied)
        showText(kNoRightText);
}

void zqpreview::setUsbJsonRes(bool ok)
{
    const message m = mobileDevResultMessage(ok, m_strMobileDevValue);
    showText(m.text, m.success);
}

// ---- Manual alarm outputs

void zqpreview::onBtnManualAlarmClicked(DeviceIteminfo *pdev)
{
    DeviceIteminfo *dev = pdev ? pdev : currentChannelDevice();
    if (!dev)
        return;
    if (!dev->isOnline()) {
        showText(kOfflineText);
        return;
    }
    queryManualAlarm(dev);
}

void zqpreview::queryManualAlarm(DeviceIteminfo *dev)
{
    if (!dev)
        return;
    if (dev->isCloudDevice()) {
        connect(deviceControls(), &zqDeviceControls::manualAlarmAnswer, this, &zqpreview::onRelayedManualAlarm,
                Qt::UniqueConnection);
        zqcloudmanage::getInstance()->SendDevNormalReq(QLatin1String(kCloudManualAlarmGetPath),
                                                       QJsonObject{{"version", "1.0"}, {"data", QJsonObject()}},
                                                       dev->m_did, 0, &zqpreview::previewCloudCallback, this);
        return;
    }
    if (!dev->m_httpObj)
        return;
    if (dev->m_protocol == DeviceIteminfo::ProtocolMedia || !dev->m_supportManualAlarm) {
        showText(kNotSupportedText);
        return;
    }
    disconnect(dev, &DeviceIteminfo::GetHttpObjSigPreviewManualAlarm, this, &zqpreview::analysePreviewManualinfo);
    connect(dev, &DeviceIteminfo::GetHttpObjSigPreviewManualAlarm, this, &zqpreview::analysePreviewManualinfo,
            Qt::UniqueConnection);
    dev->m_httpObj->sendJsonRequest(QLatin1String(kManualAlarmGetPath), QJsonObject{{"version", "1.0"}},
                                    ManualAlarmGet, kTimeoutSeconds, true);
}

void zqpreview::analysePreviewManualinfo(int index, QJsonObject obj, int res)
{
    Q_UNUSED(index)
    auto *dev = qobject_cast<DeviceIteminfo *>(sender());
    if (!dev)
        return;
    disconnect(dev, &DeviceIteminfo::GetHttpObjSigPreviewManualAlarm, this, &zqpreview::analysePreviewManualinfo);
    if (!isGoodAnswer(obj, res)) {
        showText(kQueryFailedText);
        return;
    }
    onRelayedManualAlarm(dev, obj);
}

void zqpreview::onRelayedManualAlarm(DeviceIteminfo *dev, const QJsonObject &answer)
{
    // The popup runs modally: it starts once the answer's delivery is over, so that no device or session
    // object waits inside its own signal while the popup is open, and only while the device still exists.
    const QPointer<DeviceIteminfo> device(dev);
    QMetaObject::invokeMethod(this, [this, device, answer] {
        if (device)
            showManualAlarmPopup(this, device, answer);
    }, Qt::QueuedConnection);
}

void zqpreview::showManualAlarmPopup(QWidget *parent, DeviceIteminfo *dev, const QJsonObject &answer)
{
    const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    if (data.isEmpty()) {
        showText(kNotSupportedText);
        return;
    }
    zqmanualalarmwidget::runPopup(parent, dev, data);
}

// ---- Device information

void zqpreview::onBtnDevInfoClicked(DeviceIteminfo *dev)
{
    if (!dev && m_pDevTree)
        dev = m_pDevTree->getCurrentDevice();
    if (!dev) {
        showText(kNoDeviceText);
        return;
    }
    if (dev->getSdkType() != 0) {
        showText(kOtherSdkText);
        return;
    }
    if (dev->m_protocol == DeviceIteminfo::ProtocolMedia) {
        showText(kMediaProtocolText);
        return;
    }
    const devInfoFactory &factory = devInfo();
    if (!m_pDevInfoPopup) {
        if (!factory.make)
            return;
        m_pDevInfoWidget = factory.make(dev);
        if (!m_pDevInfoWidget)
            return;
        m_pDevInfoPopup = new zqpopupdialog(m_pDevInfoWidget, this);
        m_pDevInfoPopup->setScale(scaleFactor());
        m_pDevInfoPopup->setFixedSize(size());
        connect(m_pDevInfoPopup, &zqpopupdialog::hideSig, this, [this] { SetAllPreviewVisible(true); },
                Qt::UniqueConnection);
    } else if (factory.rebind) {
        factory.rebind(m_pDevInfoWidget, dev);
    }
    m_pDevInfoPopup->showPopup();
    // The video windows paint over anything above them.
    SetAllPreviewVisible(false);
}
