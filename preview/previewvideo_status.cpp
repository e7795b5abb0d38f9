#include "previewvideo.h"

// Before the device object, whose declaration of the kind folding it shares.
#include "devbase.h"
#include "colormanager.h"
#include "deviceiteminfo.h"
#include "ifontconfig.h"
#include "previewplaystate.h"
#include "videoscreen.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqdevparamwrap.h"
#include "zqdrawalarmpic.h"
#include "zqlanguagetable.h"
#include "zqvideoscreen.h"

#include <QPainter>

namespace {

constexpr int kQuentaFlag = 2;
constexpr int kStreamIconFlag = 80;
constexpr int kPrivacyOn = 3;
constexpr int kPrivacyText = 3254;
constexpr int kNoSessionText = 9501;
constexpr int kDecoderText = 9502;
constexpr int kMediumWeight = 57;
// Bits of the Quenta icon set.
constexpr int kQuentaGreenMotion = 1;
constexpr int kQuentaRedIo = 2;
constexpr int kQuentaGreenIo = 3;
constexpr int kQuentaRedPir = 4;
constexpr int kQuentaGreenPir = 5;
constexpr int kQuentaContinuous = 6;
constexpr int kQuentaRedHdd = 7;
constexpr int kQuentaRedPerson = 8;
// The model whose HDD icon follows the first channel's record instead of the HDD alarm value.
const char kHddIconModel[] = "N9K-HDD";

bool quenta() { return zqClientConfig::customerFlagSet(kQuentaFlag); }

// Text of a channel state, 0 when the state has none.
int channelStateText(int state, bool noPermission)
{
    switch (state) {
    case 0:
    case 10: return 373;
    case 1: return noPermission ? 1972 : 890;
    case 4: return 2599;
    case 5: return 305;
    case 7: return kPrivacyText;
    case 8:
    case -1: return 37;
    case 9: return 3255;
    case 25: return 3983;
    case 26: return 3984;
    default: return state >= 11 && state <= 16 ? 3248 + state - 11 : 0;
    }
}

int stopReasonText(int reason)
{
    switch (reason) {
    case PreviewVideo::StopBandwidth: return 2599;
    case PreviewVideo::StopMaxPreview: return 3251;
    case PreviewVideo::StopDevicePlayback: return 1038;
    case PreviewVideo::StopMaxNum: return 3968;
    case PreviewVideo::StopNoAuthority: return 1972;
    case PreviewVideo::StopNoSession: return kNoSessionText;
    case PreviewVideo::StopDecoder: return kDecoderText;
    default: return 0;
    }
}

// Alarm types to the icon bit they light; -1 for none.
int alarmBit(int type)
{
    static const QList<int> intelligent{4,  5,  6,  7,  10, 11, 12, 18, 19, 20, 21, 22, 23, 36, 37, 38,
                                        39, 43, 44, 45, 58, 59, 60, 64, 65, 66, 68};
    switch (type) {
    case 0: return PreviewVideo::IconMotion;
    case 1: return PreviewVideo::IconIo;
    case 8: return PreviewVideo::IconPir;
    case 9: return PreviewVideo::IconCovered;
    default: return intelligent.contains(type) ? PreviewVideo::IconIntelligent : -1;
    }
}

} // namespace

QString PreviewVideo::statusText() const
{
    const PreviewVideoFrame *f = frame();
    zqchanneldata *channel = f ? f->channel() : ch();
    DeviceIteminfo *device = channel ? channel->getDevItem() : nullptr;
    int id = 0;
    if (device) {
        const int number = int(channel->m_channelNo);
        zqdevparamwrap *wrap = device->paramWrap();
        id = channelStateText(device->getChnStateValue(number), wrap && !wrap->isChnLiveViewRight(number));
    }
    if (!id)
        id = stopReasonText(m_stopReason);
    return id ? getLangText(id) : QString();
}

void PreviewVideo::paintEvent(QPaintEvent *event)
{
    m_privacyShown = false;
    if (m_showPlaceholder) {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const QImage &placeholder = placeholderPicture();
        if (placeholder.isNull())
            painter.fillRect(rect(), ColorManager::getColor(ColorManager::CN_VIEWSCREEN_BACKGROUND));
        else
            painter.drawImage(rect(), placeholder);
        return;
    }
    QString text;
    bool paintOwn = false;
    if (m_playing) {
        if (dev() && ch() && dev()->paramWrap() && dev()->paramWrap()->isChnSupportPrivacy(m_channelNo) == kPrivacyOn) {
            text = getLangText(kPrivacyText);
            paintOwn = true;
        }
    } else {
        text = statusText();
        paintOwn = true;
    }
    m_privacyShown = !text.isEmpty() && text == getLangText(kPrivacyText);
    setToolTip(text);
    if (!paintOwn) {
        zqclientbasewidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), ColorManager::getColor(ColorManager::CN_VIEWSCREEN_BACKGROUND));
    if (text.isEmpty())
        return;
    const double scale = currentScale() > 0 ? currentScale() : 1.0;
    QFont font(IFontConfig::getInstance()->getFontFamily(kMediumWeight));
    font.setWeight(kMediumWeight);
    font.setPixelSize(int((scale * 210 > width() ? 12 : 16) * scale));
    painter.setFont(font);
    painter.setPen(ColorManager::getColor(ColorManager::CN_VIDEOSCREENLAYOUTMENU_TOOLBTN_TEXT_NORMAL));
    QString shown = text;
    if (painter.fontMetrics().horizontalAdvance(text) > width())
        shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, int(width() * 3 / 2 - 20 * scale));
    painter.drawText(QRect(width() / 8, height() / 8, width() * 3 / 4, height() * 3 / 4),
                     Qt::AlignCenter | Qt::TextWordWrap, shown);
}

void PreviewVideo::resizeEvent(QResizeEvent *event)
{
    drawAlarmPic();
    zqclientbasewidget::resizeEvent(event);
}

void PreviewVideo::setScale(double scale)
{
    zqclientbasewidget::setScale(scale);
    m_iconStrip->setScale(scale);
}

void PreviewVideo::setIconBit(int bit, bool on)
{
    if (on)
        m_iconFlags.fetchAndOrOrdered(1u << bit);
    else
        m_iconFlags.fetchAndAndOrdered(~(1u << bit));
}

void PreviewVideo::drawAlarmPic()
{
    bool hidden = false;
    if (m_renderSurface && m_renderSurface->isHidden() && m_privacyShown)
        hidden = true;
    else if (dev() && ch() && dev()->paramWrap())
        hidden = dev()->paramWrap()->isChnSupportPrivacy(m_channelNo) == kPrivacyOn;
    if (!m_playing || hidden)
        m_iconStrip->hideAllIcons();
    else
        m_iconStrip->layoutIcons(width(), height(), int(m_iconFlags.loadAcquire()));
}

void PreviewVideo::drawRecPicForCh()
{
    if (!ch() || !m_adapter || !dev() || !dev()->paramWrap())
        return;
    const bool recording = dev()->paramWrap()->getChRecordState(m_channelNo) != 0;
    const bool was = m_iconFlags.loadAcquire() & (1u << IconRecording);
    if (recording == was)
        return;
    setIconBit(IconRecording, recording);
    drawAlarmPic();
}

void PreviewVideo::updateStreamIcon()
{
    if (!zqClientConfig::customerFlagSet(kStreamIconFlag)) {
        drawAlarmPic();
        return;
    }
    if (!ch() || !m_adapter)
        return;
    const bool main = m_streamType == StreamMain;
    const quint32 flags = m_iconFlags.loadAcquire();
    const bool shown = main ? (flags & (1u << IconMainStream)) && !(flags & (1u << IconSubStream))
                            : (flags & (1u << IconSubStream)) && !(flags & (1u << IconMainStream));
    if (shown)
        return;
    setIconBit(IconMainStream, main);
    setIconBit(IconSubStream, !main);
    drawAlarmPic();
}

void PreviewVideo::updateAlarmStatus(int alarmType, bool on)
{
    if (quenta() || alarmType == 2 || alarmType == 3 || !openHandle() || !dev())
        return;
    const int bit = alarmBit(alarmType);
    if (bit < 0 || m_streamPictureIds.size() <= bit)
        return;
    setIconBit(bit, on);
    drawAlarmPic();
}

void PreviewVideo::updateChannelStateIcons()
{
    zqdevparamwrap *wrap = dev() ? dev()->paramWrap() : nullptr;
    if (!quenta() || !ch() || !m_adapter || !wrap)
        return;
    const ChannelAbility *c = wrap->chnInfo(m_channelNo);
    const ChannelAbility *first = wrap->chnInfo(0);
    if (!c)
        return;
    const int r = wrap->getChRecordState(m_channelNo);
    auto in = [r](std::initializer_list<int> values) { return std::find(values.begin(), values.end(), r) != values.end(); };
    quint32 flags = 0;
    bool eventShown = false;
    if (in({3, 5, 8, 9, 11, 13, 15, 17}) || c->motionAlarm == 2) {
        flags |= 1u << kQuentaGreenMotion;
        eventShown = true;
    } else if (in({6, 14, 18}) || c->alarm8 == 2) {
        flags |= 1u << kQuentaRedPerson;
        eventShown = true;
    }
    if (in({4, 5, 9, 10, 11, 13, 16, 17})) {
        flags |= 1u << kQuentaGreenIo;
        eventShown = true;
    } else if (wrap->isChnAlarmActive(m_channelNo, zqdevparamwrap::kAlarmIo)) {
        flags |= 1u << kQuentaRedIo;
    }
    if ((r >= 7 && r <= 10) || (r >= 14 && r <= 17)) {
        flags |= 1u << kQuentaGreenPir;
        eventShown = true;
    } else if (wrap->isChnAlarmActive(m_channelNo, zqdevparamwrap::kAlarmPir)) {
        flags |= 1u << kQuentaRedPir;
    }
    if ((r == 1 && !eventShown) || (r != 1 && !eventShown && c->recordState == 2))
        flags |= 1u << kQuentaContinuous;
    if (wrap->m_DeviceNameType == QLatin1String(kHddIconModel)) {
        if (!(first && first->alarm7 == 1))
            flags |= 1u << kQuentaRedHdd;
    } else if (m_hddAlarmValue > 1) {
        flags |= 1u << kQuentaRedHdd;
    }
    if (flags != m_iconFlags.loadAcquire()) {
        m_iconFlags.storeRelease(flags);
        emit sendAlarmChange();
    }
}

void PreviewVideo::drawHddAlarmPic(int value, bool on)
{
    Q_UNUSED(on)
    if (m_channelNo == 0)
        m_hddAlarmValue = value;
}

void PreviewVideo::hddAlaramSlot(int value) { Q_UNUSED(value) }

void PreviewVideo::updatePrivacyMask()
{
    zqdevparamwrap *wrap = dev() ? dev()->paramWrap() : nullptr;
    if (!wrap || !ch() || !m_playing)
        return;
    const bool privacy = wrap->isChnSupportPrivacy(m_channelNo) == kPrivacyOn;
    m_renderSurface->setVisible(!privacy);
    if (!privacy)
        setToolTip(QString());
    update();
    emit videoPrivacyStatusChanged(privacy);
}

bool PreviewVideo::isPrivacyTextShown() const
{
    return m_renderSurface && m_renderSurface->isVisible() ? false : m_privacyShown;
}

void PreviewVideo::setStatusIconsOff(bool off)
{
    m_statusIconsOff = off;
    const bool modes = m_zoom || m_3dPosition || m_regionFocus;
    if (!off || modes) {
        m_iconStrip->setIconsHidden(false);
        drawAlarmPic();
    } else {
        m_iconStrip->setIconsHidden(true);
    }
    void *handle = openHandle();
    if (!handle)
        return;
    if (off && !modes)
        m_adapter->setDrawCallback(handle, nullptr, nullptr);
    else if (inQuentaGrid())
        m_adapter->setDrawCallback(handle, &PreviewVideo::drawCallback, this);
}

void PreviewVideo::removeUploadedPictures()
{
    if (void *handle = openHandle())
        for (qint64 id : qAsConst(m_streamPictureIds))
            m_adapter->deletePicture(handle, int(id));
    m_streamPictureIds.clear();
    m_statusPictureIds.clear();
    setStatusIconsOff(true);
}
