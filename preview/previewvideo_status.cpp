#include "previewvideo.h"

#include "zqdrawalarmpic.h"

#include <QPainter>

void PreviewVideo::paintEvent(QPaintEvent *event) { zqclientbasewidget::paintEvent(event); }

void PreviewVideo::resizeEvent(QResizeEvent *event)
{
    drawAlarmPic();
    zqclientbasewidget::resizeEvent(event);
}

QString PreviewVideo::statusText() const { return QString(); }

void PreviewVideo::setScale(double scale)
{
    zqclientbasewidget::setScale(scale);
    m_iconStrip->setScale(scale);
}

void PreviewVideo::updateAlarmStatus(int alarmType, bool on) { Q_UNUSED(alarmType) Q_UNUSED(on) }
void PreviewVideo::updateStreamIcon() { drawAlarmPic(); }
void PreviewVideo::updateChannelStateIcons() {}
void PreviewVideo::updatePrivacyMask() {}
bool PreviewVideo::isPrivacyTextShown() const { return m_privacyShown; }
void PreviewVideo::setStatusIconsOff(bool off) { m_statusIconsOff = off; }
void PreviewVideo::removeUploadedPictures() {}
void PreviewVideo::drawAlarmPic() {}
void PreviewVideo::drawRecPicForCh() {}
void PreviewVideo::drawHddAlarmPic(int value, bool on) { Q_UNUSED(value) Q_UNUSED(on) }
void PreviewVideo::hddAlaramSlot(int value) { Q_UNUSED(value) }
void PreviewVideo::setIconBit(int bit, bool on) { Q_UNUSED(bit) Q_UNUSED(on) }
