#include "zqdevicecontrols.h"

#include "zqdeviceoutputrequests.h"

#include "devbase.h"
#include "deviceiteminfo.h"
#include "httpobj.h"
#include "qdevdataevent.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqclientsvgpushbtn.h"
#include "zqcloudmanage.h"
#include "zqcurrentuser.h"
#include "zqdevicecontrolrules.h"
#include "zqdevparamwrap.h"
#include "zqdevwrap.h"
#include "zqeventtypes.h"
#include "zqflexiblewidget.h"
#include "zqlightwidget.h"
#include "zqptzform.h"
#include "zqvolumewidget.h"

#include <QDebug>
#include <QWidget>

using namespace devctrl;

namespace {

const QString kData = QStringLiteral("data");
const QString kFloodSwitch = QStringLiteral("floodlight_switch");
const QString kSirenSwitch = QStringLiteral("audioAlarm_switch");
const QString kRedBlueSwitch = QStringLiteral("redBlueLight_switch");
const QString kFloodValue = QStringLiteral("floodlight_value");
const QString kSirenValue = QStringLiteral("audioAlarm_value");
const QString kOperation = QStringLiteral("operation_type");

zqDeviceControls::Confirm &confirmHook()
{
    static zqDeviceControls::Confirm hook;
    return hook;
}

bool valueOf(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    return !v.isNull() && !v.isUndefined();
}

} // namespace

void zqDeviceControls::cloudCallback(QObject *receiver, const QJsonObject &head, const QJsonDocument &body, const QString &code,
                          const QJsonObject &request, const QString &did)
{
    if (auto *controls = qobject_cast<zqDeviceControls *>(receiver))
        controls->RecvCloudParamInfo(head, body, code, request, did);
}

zqDeviceControls::zqDeviceControls(QWidget *page)
    : QObject(page)
    , m_page(page)
{
    connect(zqcloudmanage::getInstance(), &zqcloudmanage::sendcloudinfosig, this, &zqDeviceControls::RecvCloudInfo,
            Qt::UniqueConnection);
}

zqDeviceControls::~zqDeviceControls()
{
    // Parameter answers still queued for this object are dropped by the wrapper.
    if (zqdevwrap *wrap = zqdevwrap::instance())
        wrap->removeReceiver(this);
}

void zqDeviceControls::bindState(const State &state)
{
    if (state.lightStatus && state.lightClickPending && state.redBlueClickPending && state.floodLightHasValue
        && state.sirenHasValue && state.statusChannel)
        m_state = state;
}

void zqDeviceControls::setStrip(zqflexiblewidget *strip) { m_strip = strip; }

void zqDeviceControls::setLevelPopups(zqvolumewidget *light, zqvolumewidget *siren, QWidget *sound)
{
    m_pLightValueWidget = light;
    m_pAudioAlarmWidget = siren;
    m_pVolumeWidget = sound;
}

void zqDeviceControls::setLightPanels(zqlightwidget *flood, zqlightwidget *redBlue)
{
    m_pFloodLightPanel = flood;
    m_pRedBlueLightPanel = redBlue;
}

void zqDeviceControls::setChannelSources(ChannelSource current, ChannelSource selected)
{
    m_current = std::move(current);
    m_selected = std::move(selected);
}

void zqDeviceControls::setConfirm(Confirm confirm) { confirmHook() = std::move(confirm); }

bool zqDeviceControls::mayControl(const zqchanneldata *channel)
{
    return channel && (zqCurrentUser::isAdministrator() || zqCurrentUser::hasRight(kDeviceControlRight));
}

zqchanneldata *zqDeviceControls::current() const { return m_current ? m_current() : nullptr; }
zqchanneldata *zqDeviceControls::selected() const { return m_selected ? m_selected() : nullptr; }

DeviceIteminfo *zqDeviceControls::currentDevice() const
{
    zqchanneldata *c = current();
    return c ? c->getDevItem() : nullptr;
}

QString zqDeviceControls::currentName() const
{
    zqchanneldata *c = current();
    return c ? channelName(*c) : QString();
}

bool zqDeviceControls::confirm()
{
    if (confirmHook())
        return confirmHook()(m_page);
    return zqPtzForm::confirm(m_page, kTextAskSiren, kTitleAskSiren);
}

bool zqDeviceControls::allowed(int button, bool checked)
{
    if (mayControl(current()))
        return true;
    qInfo() << "zqDeviceControls::allowed" << "output" << button << "refused: no control right";
    if (button >= 0 && m_strip)
        m_strip->setButtonChecked(button, !checked);
    emit message(kTextNoRight, false);
    return false;
}

void zqDeviceControls::setButton(int index, bool checked)
{
    if (m_strip)
        m_strip->setButtonChecked(index, checked);
}

void zqDeviceControls::placeAbove(QWidget *popup, int button)
{
    zqclientsvgpushbtn *b = m_strip ? m_strip->button(button) : nullptr;
    if (!popup || !b)
        return;
    popup->adjustSize();
    const QPoint corner = b->mapToGlobal(QPoint(0, 0));
    popup->move(corner.x(), corner.y() - popup->height());
}

void zqDeviceControls::showLevelPopup(zqvolumewidget *popup, int button, zqvolumewidget *other)
{
    if (!popup)
        return;
    if (popup->isVisible()) {
        popup->hide();
        return;
    }
    placeAbove(popup, button);
    popup->show();
    if (other)
        other->hide();
    if (m_pVolumeWidget)
        m_pVolumeWidget->hide();
}

QJsonObject zqDeviceControls::lightData() const { return m_state.lightStatus->value(kData).toObject(); }

void zqDeviceControls::setLightData(const QJsonObject &data) { m_state.lightStatus->insert(kData, data); }

bool zqDeviceControls::relay(const QString &path, const QJsonObject &body, const DeviceIteminfo &device)
{
    return zqcloudmanage::getInstance()->SendDevNormalReq(path, withVersion(body), device.m_did, 0,
                                                          &zqDeviceControls::cloudCallback, this) >= 0;
}

bool zqDeviceControls::sendChannelRequest(zqchanneldata *channel, int cmd, QJsonObject body)
{
    DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    const QString path = setPath(cmd);
    if (!device || !device->m_httpObj || path.isEmpty())
        return false;
    QJsonObject data = body.value(kData).toObject();
    const QString name = device->getDefaultChnName(int(channel->m_channelNo));
    if (!name.isEmpty()) {
        data.insert(QStringLiteral("channel"), name);
        body.insert(kData, data);
    }
    return device->m_httpObj->sendJsonRequest(path, body, cmd, kHttpTimeoutSeconds, true);
}

bool zqDeviceControls::queryChannelStatus(zqchanneldata *channel, int cmd)
{
    DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    const QString path = queryPath(cmd);
    if (!device || path.isEmpty())
        return false;
    *m_state.statusChannel = device->getDefaultChnName(int(channel->m_channelNo));
    const QJsonObject body{{kData, QJsonObject{{QStringLiteral("channel"), *m_state.statusChannel}}}};
    return device->m_httpObj && device->m_httpObj->sendJsonRequest(path, body, cmd, kHttpTimeoutSeconds, true);
}

void zqDeviceControls::channelSelected()
{
    if (m_pLightValueWidget)
        m_pLightValueWidget->hide();
    if (m_pAudioAlarmWidget)
        m_pAudioAlarmWidget->hide();
    zqchanneldata *c = current();
    DeviceIteminfo *device = c ? c->getDevItem() : nullptr;
    zqdevparamwrap *abilities = device ? device->paramWrap() : nullptr;
    if (!abilities)
        return;
    const int ch = int(c->m_channelNo);
    if (abilities->isSupportFloodLight(ch) || abilities->isChnSupportAudioAlarm(ch)
        || abilities->isSupportRedBlueLight(ch)) {
        queryLightStatus();
        *m_state.lightClickPending = false;
        *m_state.redBlueClickPending = false;
    }
}

void zqDeviceControls::queryLightMessage(DeviceIteminfo &device, int channelNo)
{
    if (!device.m_conn)
        return;
    m_lightQueryDevice = &device;
    m_lightQueryChannel = channelNo;
    device.m_conn->sendMsg(lightQueryText(channelNo), kLightMessage, this);
}

void zqDeviceControls::queryLightStatus()
{
    zqchanneldata *c = current();
    DeviceIteminfo *device = c ? c->getDevItem() : nullptr;
    if (!device)
        return;
    const int ch = int(c->m_channelNo);
    switch (roadOf(*device)) {
    case Road::Cloud: {
        const zqdevparamwrap *abilities = device->paramWrap();
        if (!abilities)
            return;
        const QJsonObject body = cloudChannelQuery(channelName(*c));
        if (abilities->isSupportFloodLight(ch))
            relay(kCloudSpotlightGet, body, *device);
        if (abilities->isChnSupportAudioAlarm(ch)) {
            *m_state.sirenHasValue = false;
            relay(kCloudSirenRange, body, *device);
        }
        if (abilities->isSupportRedBlueLight(ch))
            relay(kCloudRedBlueGet, body, *device);
        return;
    }
    case Road::Media:
        queryLightMessage(*device, ch);
        return;
    case Road::Http:
        queryChannelStatus(c, kCmdLightGet);
        return;
    }
}

void zqDeviceControls::stripMode(int index, bool checked)
{
    zqchanneldata *c = current();
    DeviceIteminfo *device = c ? c->getDevItem() : nullptr;
    if (!device || index < TnMorePrivacy || index > TnMoreLullaby || !allowed(index, checked))
        return;
    // The bodies are those of the page's relayed strip requests, so both ways send the same.
    const int ch = int(c->m_channelNo);
    if (device->isCloudDevice()) {
        const deviceOutputs::relayRequest request = deviceOutputs::cloudModeRequest(index, ch, checked);
        relay(request.path, request.body, *device);
        return;
    }
    if (index == TnMorePrivacy && device->m_httpObj)
        device->m_httpObj->sendJsonRequest(QLatin1String(deviceOutputs::kControlBtnSetPath),
                                           deviceOutputs::privacyHttpBody(ch, checked), kCmdPrivacySet,
                                           kHttpTimeoutSeconds, true);
}

void zqDeviceControls::queryMirrors()
{
    zqchanneldata *c = current();
    DeviceIteminfo *device = c ? c->getDevItem() : nullptr;
    if (!device)
        return;
    relay(kCloudMirrorGet, cloudChannelQuery(QStringLiteral("CH%1").arg(c->m_channelNo + 1)), *device);
}

void zqDeviceControls::querySirenStatus()
{
    zqchanneldata *c = current();
    DeviceIteminfo *device = c ? c->getDevItem() : nullptr;
    if (!device || roadOf(*device) != Road::Cloud || !device->paramWrap()
        || !device->paramWrap()->isChnSupportAudioAlarm(int(c->m_channelNo)))
        return;
    relay(kCloudSirenGet, cloudChannelQuery(channelName(*c)), *device);
}

void zqDeviceControls::sendLightSet(const QJsonObject &data)
{
    if (!sendChannelRequest(current(), kCmdLightSet, QJsonObject{{kData, data}}))
        return;
    // The record follows what was asked, so that the next set built from it does not switch back an output
    // changed since the last status answer.
    QJsonObject record = lightData();
    for (const QString &key : {kFloodSwitch, kSirenSwitch, kRedBlueSwitch, kFloodValue, kSirenValue})
        if (data.contains(key))
            record.insert(key, data.value(key));
    setLightData(record);
}

void zqDeviceControls::onFloodLightClicked(bool checked)
{
    zqchanneldata *c = current();
    DeviceIteminfo *device = c ? c->getDevItem() : nullptr;
    if (!device || !allowed(TnMoreFloodLight, checked))
        return;
    const Road road = roadOf(*device);
    if (road == Road::Cloud) {
        relay(kCloudSpotlightSet, cloudSwitch(channelName(*c), QStringLiteral("spotlight_enable"), checked), *device);
    } else if (road == Road::Media) {
        queryLightStatus();
        *m_state.lightClickPending = true;
    } else if (zqClientConfig::customerFlagSet(kCustomerLightPanels)) {
        if (m_pFloodLightPanel) {
            placeAbove(m_pFloodLightPanel, TnMoreFloodLight);
            m_pFloodLightPanel->setDevice(device, int(c->m_channelNo));
            m_pFloodLightPanel->show();
        }
    } else if (*m_state.floodLightHasValue) {
        showLevelPopup(m_pLightValueWidget, TnMoreFloodLight, m_pAudioAlarmWidget);
    } else {
        sendLightSet({{kFloodSwitch, checked}, {kOperation, QStringLiteral("Floodlight")},
                      {QStringLiteral("channel"), channelName(*c)}});
    }
}

void zqDeviceControls::onBtnRBLightClicked(bool checked)
{
    zqchanneldata *c = current();
    DeviceIteminfo *device = c ? c->getDevItem() : nullptr;
    if (!device || !allowed(TnMoreRedBlueLight, checked))
        return;
    const Road road = roadOf(*device);
    if (road == Road::Cloud) {
        relay(kCloudRedBlueSet, cloudSwitch(channelName(*c), QStringLiteral("light_enable"), checked), *device);
    } else if (road == Road::Media) {
        *m_state.redBlueClickPending = true;
        queryLightStatus();
    } else if (!zqClientConfig::customerFlagSet(kCustomerLightPanels)) {
        QJsonObject data = lightData();
        data.insert(kRedBlueSwitch, checked);
        data.insert(kOperation, QStringLiteral("RedBlueLight"));
        data.insert(QStringLiteral("channel"), channelName(*c));
        sendLightSet(data);
    } else if (m_pRedBlueLightPanel) {
        placeAbove(m_pRedBlueLightPanel, TnMoreRedBlueLight);
        m_pRedBlueLightPanel->setDevice(device, int(c->m_channelNo));
        m_pRedBlueLightPanel->show();
    }
}

void zqDeviceControls::onSirenClicked(bool checked)
{
    zqchanneldata *c = current();
    DeviceIteminfo *device = c ? c->getDevItem() : nullptr;
    if (!device || !allowed(TnMoreSiren, checked))
        return;
    const auto askFirst = [this, checked] {
        if (!checked || confirm())
            return true;
        setButton(TnMoreSiren, false);
        return false;
    };
    const Road road = roadOf(*device);
    if (road == Road::Cloud) {
        if (*m_state.sirenHasValue) {
            if (m_pAudioAlarmWidget) {
                placeAbove(m_pAudioAlarmWidget, TnMoreSiren);
                m_pAudioAlarmWidget->show();
            }
            return;
        }
        if (!askFirst())
            return;
        relay(kCloudSirenSet, cloudSwitch(channelName(*c), QStringLiteral("alarm_siren_enable"), checked), *device);
    } else if (road == Road::Media) {
        if (!askFirst())
            return;
        queryLightStatus();
        *m_state.lightClickPending = true;
    } else if (*m_state.sirenHasValue) {
        showLevelPopup(m_pAudioAlarmWidget, TnMoreSiren, m_pLightValueWidget);
    } else {
        if (!askFirst())
            return;
        sendLightSet({{kSirenSwitch, checked}, {kOperation, QStringLiteral("AudioAlarm")},
                      {QStringLiteral("channel"), channelName(*c)}});
    }
}

void zqDeviceControls::lightOrBuzzerClick(bool siren)
{
    zqchanneldata *c = current();
    DeviceIteminfo *device = c ? c->getDevItem() : nullptr;
    if (!device || !allowed(-1, false))
        return;
    const QJsonObject record = lightData();
    const bool s = boolOf(record, kSirenSwitch);
    const bool f = boolOf(record, kFloodSwitch);
    setButton(TnMoreSiren, s);
    setButton(TnMoreFloodLight, f);
    const Road road = roadOf(*device);
    if (!siren) {
        if (road == Road::Cloud) {
            relay(kCloudSpotlightSet, cloudSwitch(channelName(*c), QStringLiteral("spotlight_enable"), !f), *device);
        } else if (road == Road::Media) {
            queryLightStatus();
            *m_state.lightClickPending = true;
        } else if (zqClientConfig::customerFlagSet(kCustomerLightPanels)) {
            if (m_pFloodLightPanel) {
                placeAbove(m_pFloodLightPanel, TnMoreFloodLight);
                m_pFloodLightPanel->setDevice(device, int(c->m_channelNo));
                m_pFloodLightPanel->show();
            }
        } else if (*m_state.floodLightHasValue) {
            showLevelPopup(m_pLightValueWidget, TnMoreFloodLight, m_pAudioAlarmWidget);
        } else {
            QJsonObject data = record;
            data.insert(kFloodSwitch, !f);
            data.insert(kOperation, QStringLiteral("Floodlight"));
            sendLightSet(data);
        }
        return;
    }
    if (road == Road::Cloud && *m_state.sirenHasValue) {
        if (m_pAudioAlarmWidget) {
            placeAbove(m_pAudioAlarmWidget, TnMoreSiren);
            m_pAudioAlarmWidget->show();
        }
        return;
    }
    if (road == Road::Http && *m_state.sirenHasValue) {
        showLevelPopup(m_pAudioAlarmWidget, TnMoreSiren, m_pLightValueWidget);
        return;
    }
    // Sounding the siren is asked first; switching it off is not.
    if (!s && !confirm())
        return;
    if (road == Road::Cloud) {
        relay(kCloudSirenSet, cloudSwitch(channelName(*c), QStringLiteral("alarm_siren_enable"), !s), *device);
    } else if (road == Road::Media) {
        queryLightStatus();
        *m_state.lightClickPending = true;
    } else {
        QJsonObject data = record;
        data.insert(kSirenSwitch, !s);
        data.insert(kOperation, QStringLiteral("AudioAlarm"));
        sendLightSet(data);
    }
}

void zqDeviceControls::setLightResp(bool bOpen)
{
    if (!current() || !allowed(-1, bOpen))
        return;
    QJsonObject data = lightData();
    data.insert(kFloodSwitch, bOpen);
    data.insert(kOperation, QStringLiteral("Floodlight"));
    sendLightSet(data);
}

void zqDeviceControls::setLightValueResp(int value)
{
    if (!current() || !allowed(-1, false))
        return;
    QJsonObject data = lightData();
    data.insert(kFloodValue, value);
    data.insert(kOperation, QStringLiteral("Floodlight"));
    sendLightSet(data);
}

void zqDeviceControls::setAudioAlarmResp(bool bOpen)
{
    zqchanneldata *c = current();
    DeviceIteminfo *device = c ? c->getDevItem() : nullptr;
    if (!device || !allowed(-1, bOpen))
        return;
    if (bOpen && !confirm()) {
        if (m_pAudioAlarmWidget)
            m_pAudioAlarmWidget->setType(2);
        return;
    }
    const int v = m_pAudioAlarmWidget ? m_pAudioAlarmWidget->value() : 0;
    if (roadOf(*device) == Road::Cloud) {
        QJsonObject body = cloudSwitch(channelName(*c), QStringLiteral("alarm_siren_enable"), bOpen);
        QJsonObject data = body.value(kData).toObject();
        QJsonObject info = data.value(QStringLiteral("channel_info")).toObject();
        QJsonObject entry = info.value(channelName(*c)).toObject();
        entry.insert(QStringLiteral("siren_value"), v);
        info.insert(channelName(*c), entry);
        data.insert(QStringLiteral("channel_info"), info);
        body.insert(kData, data);
        relay(kCloudSirenSet, body, *device);
        return;
    }
    QJsonObject data = lightData();
    data.insert(kSirenValue, v);
    data.insert(kSirenSwitch, bOpen);
    data.insert(kOperation, QStringLiteral("AudioAlarm"));
    sendLightSet(data);
}

void zqDeviceControls::setAudioAlarmValueResp(int value)
{
    zqchanneldata *c = current();
    DeviceIteminfo *device = c ? c->getDevItem() : nullptr;
    if (!device || !allowed(-1, false))
        return;
    const bool on = m_pAudioAlarmWidget && m_pAudioAlarmWidget->isOn();
    if (roadOf(*device) == Road::Cloud) {
        const QString name = channelName(*c);
        const QJsonObject info{{name, QJsonObject{{QStringLiteral("alarm_siren_enable"), on},
                                                  {QStringLiteral("siren_value"), value}}}};
        relay(kCloudSirenSet, QJsonObject{{kData, QJsonObject{{QStringLiteral("channel_info"), info}}}}, *device);
        return;
    }
    QJsonObject data = lightData();
    data.insert(kSirenValue, value);
    data.insert(kSirenSwitch, on);
    data.insert(kOperation, QStringLiteral("AudioAlarm"));
    sendLightSet(data);
}

void zqDeviceControls::openLightorRed(bool open, int type)
{
    if (type != zqlightwidget::kFloodLight && type != zqlightwidget::kRedBlueLight)
        return;
    if (!current() || !allowed(-1, open))
        return;
    if (type == zqlightwidget::kFloodLight) {
        QJsonObject data = lightData();
        data.insert(kFloodSwitch, open);
        data.insert(kOperation, QStringLiteral("Floodlight"));
        setLightData(data);
        sendChannelRequest(current(), kCmdLightSet, *m_state.lightStatus);
        return;
    }
    QJsonObject data = lightData();
    data.insert(kRedBlueSwitch, open);
    data.insert(kOperation, QStringLiteral("RedBlueLight"));
    sendLightSet(data);
}

void zqDeviceControls::recHttpResp(int index, const QJsonObject &obj, int res)
{
    const Effects e = httpAnswer(index, obj, res);
    QJsonObject record = lightData();
    const QString switches[] = {kFloodSwitch, kRedBlueSwitch, kSirenSwitch};
    for (auto it = e.buttons.cbegin(); it != e.buttons.cend(); ++it) {
        setButton(it.key(), it.value());
        if (index == kCmdLightSet && it.key() <= TnMoreSiren)
            record.insert(switches[it.key()], it.value());
    }
    if (index == kCmdLightSet && !e.buttons.isEmpty())
        setLightData(record);
    if (e.sirenPopupOff && m_pAudioAlarmWidget)
        m_pAudioAlarmWidget->setMode(false);
    if (e.text)
        emit message(e.text, e.success);
    if (e.lightStatus)
        onLightStatus(obj, res);
    if (e.babyModeStatus)
        emit babyModeStatus(obj, res);
}

void zqDeviceControls::applySwitches(bool flood, bool redBlue, bool siren)
{
    setButton(TnMoreFloodLight, flood);
    setButton(TnMoreRedBlueLight, redBlue);
    setButton(TnMoreSiren, siren);
    if (m_pFloodLightPanel)
        m_pFloodLightPanel->setState(flood);
    if (m_pRedBlueLightPanel)
        m_pRedBlueLightPanel->setState(redBlue);
}

void zqDeviceControls::onLightStatus(const QJsonObject &answer, int res)
{
    const QJsonObject data = answer.value(kData).toObject();
    if (!isGood(answer, res) || data.isEmpty())
        return;
    // An answer to an earlier channel's query must not paint the channel shown now.
    const QString channel = word(data, QStringLiteral("channel"));
    if (!channel.isEmpty() && channel != *m_state.statusChannel) {
        qInfo() << "zqDeviceControls::onLightStatus" << "late answer for" << channel << "ignored";
        return;
    }
    *m_state.lightStatus = answer;
    *m_state.floodLightHasValue = valueOf(data, kFloodValue);
    *m_state.sirenHasValue = valueOf(data, kSirenValue);
    const Level flood = readLevel(data, kFloodSwitch, kFloodValue, QStringLiteral("floodlight_value_range"));
    const Level siren = readLevel(data, kSirenSwitch, kSirenValue, QStringLiteral("audioAlarm_value_range"));
    if (m_pLightValueWidget)
        m_pLightValueWidget->setRange(flood.on, flood.value, flood.minimum, flood.maximum);
    if (m_pAudioAlarmWidget)
        m_pAudioAlarmWidget->setRange(siren.on, siren.value, siren.minimum, siren.maximum);
    applySwitches(boolOf(data, kFloodSwitch), boolOf(data, kRedBlueSwitch), boolOf(data, kSirenSwitch));
}

void zqDeviceControls::lightAudioStatusChanged(const DeviceIteminfo *sender, int ch, const QJsonObject &floodlight)
{
    zqchanneldata *c = selected();
    if (!c || !sender || c->getDevItem() != sender || int(c->m_channelNo) != ch)
        return;
    const bool siren = boolOf(floodlight, kSirenSwitch);
    const bool flood = boolOf(floodlight, kFloodSwitch);
    const bool redBlue = boolOf(floodlight, kRedBlueSwitch);
    QJsonObject data = lightData();
    data.insert(kSirenSwitch, siren);
    data.insert(kFloodSwitch, flood);
    data.insert(kRedBlueSwitch, redBlue);
    setLightData(data);
    const auto level = [&floodlight](zqvolumewidget *popup, bool on, const QString &valueKey, const QString &rangeKey) {
        if (!popup)
            return;
        const int value = intOf(floodlight, valueKey);
        if (valueOf(floodlight, rangeKey)) {
            const QJsonObject range = floodlight.value(rangeKey).toObject();
            const Level l = clampLevel(on, value, intOf(range, QStringLiteral("min")), intOf(range, QStringLiteral("max")));
            popup->setRange(l.on, l.value, l.minimum, l.maximum);
        } else {
            popup->setMode(on);
            popup->setValue(qBound(0, value, kMostLevel));
        }
    };
    level(m_pAudioAlarmWidget, siren, kSirenValue, QStringLiteral("audioAlarm_value_range"));
    level(m_pLightValueWidget, flood, kFloodValue, QStringLiteral("floodlight_value_range"));
    applySwitches(flood, redBlue, siren);
}

void zqDeviceControls::OnUpdateFloodLightBtnStaus(const QJsonObject &obj)
{
    zqchanneldata *c = selected();
    const QJsonValue chn = obj.value(QStringLiteral("chn"));
    if (!c || !chn.isDouble() || chn.toDouble() != double(c->m_channelNo))
        return;
    QJsonObject data = lightData();
    const auto take = [&](const char *key, int button, const QString &recordKey) {
        const QJsonValue v = obj.value(QLatin1String(key));
        if (v.isNull() || v.isUndefined())
            return;
        const bool on = v.isDouble() && v.toDouble() == 1;
        setButton(button, on);
        data.insert(recordKey, on);
    };
    take("FloodLightMode", TnMoreFloodLight, kFloodSwitch);
    take("AudioAlarmSwitch", TnMoreSiren, kSirenSwitch);
    take("RedBlueLightSwitch", TnMoreRedBlueLight, kRedBlueSwitch);
    setLightData(data);
}

void zqDeviceControls::sendLightParam(const QJsonObject &state)
{
    zqchanneldata *c = selected();
    DeviceIteminfo *device = c ? c->getDevItem() : nullptr;
    if (!device || !device->m_conn || !mayControl(c))
        return;
    device->m_conn->sendSetMsg(lightSetHeader(int(c->m_channelNo)),
                               QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact)), kLightMessage,
                               this);
}

void zqDeviceControls::lightAnswer(int result, const QByteArray &payload)
{
    Q_UNUSED(result)
    zqchanneldata *c = selected();
    if (!c || !m_lightQueryDevice || c->getDevItem() != m_lightQueryDevice
        || int(c->m_channelNo) != m_lightQueryChannel) {
        qInfo() << "zqDeviceControls::lightAnswer" << "answer for another channel ignored";
        return;
    }
    const QJsonObject state = QJsonDocument::fromJson(payload).object();
    zqflexiblewidget *strip = m_strip;
    if (!strip)
        return;
    const auto button = [strip](int i) { return strip->button(i); };
    if (state.isEmpty()) {
        for (int i = TnMoreFloodLight; i <= TnMoreSiren; ++i)
            button(i)->setChecked(false);
        return;
    }
    if (*m_state.lightClickPending || *m_state.redBlueClickPending) {
        sendLightParam(lightParamFromButtons(state, button(TnMoreFloodLight)->isChecked(),
                                             button(TnMoreRedBlueLight)->isChecked(),
                                             button(TnMoreSiren)->isChecked()));
        return;
    }
    const LightButtons b = lightButtonsOf(state);
    button(TnMoreFloodLight)->setChecked(b.flood);
    button(TnMoreSiren)->setChecked(b.siren);
    button(TnMoreRedBlueLight)->setChecked(b.redBlue);
}

void zqDeviceControls::customEvent(QEvent *event)
{
    const int type = int(event->type());
    if (type != zqEventType::kParamQuery && type != zqEventType::kParamSet)
        return;
    auto *e = static_cast<QDevDataEvent *>(event);
    if (e->value1() != kLightMessage)
        return;
    if (type == zqEventType::kParamQuery) {
        lightAnswer(e->value2(), e->value2() == 0 ? e->bytes() : QByteArray());
        return;
    }
    if (e->value2() != 0 && m_strip) {
        for (int i : {int(TnMoreFloodLight), int(TnMoreSiren)})
            if (m_strip->button(i)->isChecked())
                m_strip->button(i)->setChecked(false);
    }
}

void zqDeviceControls::RecvCloudParamInfo(const QJsonObject &headobj, const QJsonDocument &bodydoc,
                                          const QString &code, const QJsonObject &requestObj, const QString &did)
{
    Q_UNUSED(code)
    Q_UNUSED(requestObj)
    zqchanneldata *c = selected();
    DeviceIteminfo *device = c ? c->getDevItem() : nullptr;
    if (!device || headobj.value(QStringLiteral("msg")).toString() != zqcloudmanage::kDevNormalPath || did.isEmpty()
        || did != device->m_did)
        return;
    const CloudAnswer a = readCloudAnswer(bodydoc);
    QJsonObject data = lightData();
    const CloudEffects e = cloudAnswer(a, channelName(*c), data);
    if (e.manualAlarm) {
        emit manualAlarmAnswer(device, a.answer);
        return;
    }
    for (auto it = e.buttons.cbegin(); it != e.buttons.cend(); ++it)
        setButton(it.key(), it.value());
    if (e.sirenPopupOff && m_pAudioAlarmWidget)
        m_pAudioAlarmWidget->setMode(false);
    if (e.sirenLevel) {
        *m_state.sirenHasValue = true;
        if (m_pAudioAlarmWidget)
            m_pAudioAlarmWidget->setRange(e.level.on, e.level.value, e.level.minimum, e.level.maximum);
    }
    if (!e.doorAnswer && a.result == QLatin1String("success"))
        setLightData(data);
    if (e.text)
        emit message(e.text, e.success);
    if (e.querySiren)
        querySirenStatus();
}

void zqDeviceControls::RecvCloudInfo(const QJsonObject &headobj, const QJsonDocument &bodydoc, const QString &code,
                                     const QJsonObject &requestObj, const QString &did)
{
    Q_UNUSED(code)
    Q_UNUSED(requestObj)
    Q_UNUSED(did)
    zqchanneldata *c = selected();
    DeviceIteminfo *device = c ? c->getDevItem() : nullptr;
    if (!device || headobj.value(QStringLiteral("msg")).toString() != kSubDevStateMsg)
        return;
    const SubDevState s = readSubDevState(bodydoc, device->m_did, int(c->m_channelNo));
    if (!s.found)
        return;
    qInfo() << "sub_dev_state did:" << device->m_did << "spotlight:" << s.spotlight;
    if (m_strip)
        m_strip->setChannel(c);
    setButton(TnMoreFloodLight, s.spotlight);
    setButton(TnMoreRedBlueLight, s.redBlue);
    setButton(TnMoreSiren, s.siren);
    setButton(TnMoreBabyMode, s.babyMode);
    setButton(TnMoreLullaby, s.lullaby);
    QJsonObject data = lightData();
    data.insert(kSirenSwitch, s.siren);
    data.insert(kRedBlueSwitch, s.redBlue);
    data.insert(kFloodSwitch, s.spotlight);
    setLightData(data);
    if (m_pAudioAlarmWidget)
        m_pAudioAlarmWidget->setMode(s.siren);
}
