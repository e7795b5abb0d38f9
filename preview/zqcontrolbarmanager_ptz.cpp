#include "zqcontrolbarmanager.h"

#include "previewptz.h"
#include "previewvideo.h"
#include "previewvideoframe.h"
#include "ptzcontrolwidget.h"
#include "ptzreqanswers.h"
#include "ptzreqsender.h"
#include "zqchanneldata.h"
#include "zqclientmsgpopup.h"
#include "zqcuruserright.h"
#include "zqlanguagetable.h"

#include <QJsonArray>
#include <QMutex>
#include <QSet>

namespace {

constexpr int kNoRightText = PreviewVideoFrame::kNoRightText;

} // namespace

void VideoControlBarManager::setUpPtz()
{
    m_ptzSender = new PtzReqSender(this);
    connect(m_ptzSender, &PtzReqSender::message, this, [](int text, bool success) {
        zqclientmsgpopup::getInstance()->showMessage(getLangText(text), success);
    });
}

zqchanneldata *VideoControlBarManager::ptzChannel() const
{
    PreviewVideoFrame *frame = m_pSelFrame ? m_pSelFrame.data() : m_pBarFrame.data();
    zqchanneldata *channel = frame ? frame->channel() : nullptr;
    if (!channel)
        return nullptr;
    // Fails closed: the sender trusts that the right was checked here.
    if (!PreviewVideoFrame::rightGranted(&zqCurUserRight::hasPtzRight, channel)) {
        zqclientmsgpopup::getInstance()->showMessage(getLangText(kNoRightText));
        return nullptr;
    }
    return channel;
}

bool VideoControlBarManager::ptzPresetRes(int row, int type, int time, int speed, int token, const QString &name)
{
    zqchanneldata *channel = ptzChannel();
    return channel && m_ptzSender->ptzPresetRes(channel, row, type, time, speed, token, name);
}

bool VideoControlBarManager::ptzCruiseRes(int intervals, bool start, int speed)
{
    zqchanneldata *channel = ptzChannel();
    return channel && m_ptzSender->ptzCruiseRes(channel, intervals, start, speed);
}

namespace {

// Managers the adapter's focus-set completion may still reach; it runs on the adapter's thread.
QMutex &liveLock()
{
    static QMutex lock;
    return lock;
}

QSet<const void *> &liveManagers()
{
    static QSet<const void *> set;
    return set;
}

} // namespace

void VideoControlBarManager::enterLive(bool live)
{
    QMutexLocker lock(&liveLock());
    if (live)
        liveManagers().insert(this);
    else
        liveManagers().remove(this);
}

bool VideoControlBarManager::ptzNormalRes(int type, bool start, int speed, const QString &cmd)
{
    zqchanneldata *channel = ptzChannel();
    if (!channel)
        return false;
    ptzreq::LensValues lens;
    // Only the lens page has steps and sliders of its own.
    if (m_ptzPage == ptzreq::PageLens && m_pLensPanel) {
        const previewPTZ::LensValues v = m_pLensPanel->lensValues();
        lens = ptzreq::LensValues{v.zoomStep, v.zoomPosition, v.focusStep, v.focusPosition};
    }
    return m_ptzSender->ptzNormalRes(channel, type, start, speed, cmd, m_ptzPage, lens);
}

void VideoControlBarManager::ptzNormalResVer2(PtzParamVer2 *param)
{
    if (!param)
        return;
    if (zqchanneldata *channel = ptzChannel())
        m_ptzSender->ptzNormalResVer2(channel, *param);
}

void VideoControlBarManager::ptzPresetResVer2(int row, int type, int time, int speed, const QString &name)
{
    if (zqchanneldata *channel = ptzChannel())
        m_ptzSender->ptzPresetResVer2(channel, row, type, time, speed, name);
}

void VideoControlBarManager::ptzUtcProtocol(int type, const QString &utc)
{
    if (zqchanneldata *channel = ptzChannel())
        m_ptzSender->ptzUtcProtocol(channel, type, utc);
}

void VideoControlBarManager::changehikPresetInfo(int token, const QString &name)
{
    if (zqchanneldata *channel = ptzChannel())
        m_ptzSender->changehikPresetInfo(channel, token, name);
}

void VideoControlBarManager::setPTZconSlot(const QString &param)
{
    if (param.isEmpty())
        return;
    hideControlBar();
    if (!m_pSelFrame || !m_pSelFrame->video() || !ptzChannel())
        return;
    m_pSelFrame->video()->setAfParam(param);
}

void VideoControlBarManager::setPTZJsonSlot(int AFMode, int PowerMode, int TDNAF)
{
    hideControlBar();
    if (!m_pSelFrame || !m_pSelFrame->video() || !ptzChannel())
        return;
    m_pSelFrame->video()->setAfParamJson(this, &VideoControlBarManager::PTZSetCallBack, AFMode, PowerMode, TDNAF);
}

int VideoControlBarManager::PTZSetCallBack(const char *answer, int length, void *user)
{
    if (!user || !answer || length <= 0)
        return 0;
    const int result = ptzreq::afSetResult(QByteArray(answer, length));
    if (result < 0)
        return 0;
    QMutexLocker lock(&liveLock());
    // A manager that went meanwhile is not called; the queued signal reaches a live one on its own thread.
    if (liveManagers().contains(user))
        emit static_cast<VideoControlBarManager *>(user)->sendPTZJSonDataRes(result == 1);
    return 0;
}

void VideoControlBarManager::onAfSetResult(bool success)
{
    zqclientmsgpopup::getInstance()->showMessage(getLangText(success ? ptzreq::TextSaved : ptzreq::TextSaveFailed),
                                                 success);
}

void VideoControlBarManager::onAfReport(const QJsonObject &obj)
{
    zqchanneldata *channel = m_pSelFrame ? m_pSelFrame->channel() : nullptr;
    QJsonObject mine;
    if (channel)
        for (const QJsonValue &v : obj.value(QStringLiteral("Channel")).toArray()) {
            const QJsonObject o = v.toObject();
            const QJsonValue number = o.value(QStringLiteral("Channel"));
            if (number.isDouble() && number.toInt() == int(channel->m_channelNo))
                mine = o;
        }
    m_pPtzPanel->setAfInfo(mine);
    m_pLensPanel->applyFocusModes(mine);
    if (m_pSelFrame && m_pSelFrame->video())
        m_pSelFrame->video()->stopParamJsonQuery();
}
