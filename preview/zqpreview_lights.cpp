// The live view page's floodlight, red and blue light and siren: the page's slots over its light engine.
#include "zqpreview.h"

#include "deviceiteminfo.h"
#include "zqclientsvgpushbtn.h"
#include "zqdevicecontrols.h"
#include "zqflexiblewidget.h"

void zqpreview::onFloodLightClicked(bool checked) { deviceControls()->onFloodLightClicked(checked); }

void zqpreview::onBtnRBLightClicked()
{
    zqclientsvgpushbtn *button = flexibleWidget()->button(TnMoreRedBlueLight);
    deviceControls()->onBtnRBLightClicked(button && button->isChecked());
}

void zqpreview::onSirenClicked(bool checked) { deviceControls()->onSirenClicked(checked); }

void zqpreview::setLightResp(bool bOpen) { deviceControls()->setLightResp(bOpen); }

void zqpreview::setLightValueResp(int value) { deviceControls()->setLightValueResp(value); }

void zqpreview::setAudioAlarmResp(bool bOpen) { deviceControls()->setAudioAlarmResp(bOpen); }

void zqpreview::setAudioAlarmValueResp(int value) { deviceControls()->setAudioAlarmValueResp(value); }

void zqpreview::openLightorRed(bool open, int type) { deviceControls()->openLightorRed(open, type); }

void zqpreview::queryLightStatus() { deviceControls()->queryLightStatus(); }

void zqpreview::onLightStatus(const QJsonObject &answer, int res) { deviceControls()->onLightStatus(answer, res); }

void zqpreview::sendLightParam(const QJsonObject &obj) { deviceControls()->sendLightParam(obj); }

void zqpreview::lightAudioStatusChanged(int ch, QJsonObject floodlight)
{
    deviceControls()->lightAudioStatusChanged(qobject_cast<DeviceIteminfo *>(sender()), ch, floodlight);
}

void zqpreview::OnUpdateFloodLightBtnStaus(QJsonObject obj) { deviceControls()->OnUpdateFloodLightBtnStaus(obj); }

void zqpreview::OnLightOrBuzzerBtnClick()
{
    QObject *button = sender();
    deviceControls()->lightOrBuzzerClick(button && button == flexibleWidget()->button(TnMoreSiren));
}
