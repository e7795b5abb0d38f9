#include "zqcontrolbarmanager.h"

#include "previewvideoframe.h"
#include "ptzreqsender.h"
#include "zqchanneldata.h"
#include "zqclientmsgpopup.h"
#include "zqcuruserright.h"
#include "zqlanguagetable.h"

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

bool VideoControlBarManager::ptzNormalRes(int type, bool start, int speed, const QString &cmd)
{
    zqchanneldata *channel = ptzChannel();
    return channel && m_ptzSender->ptzNormalRes(channel, type, start, speed, cmd, m_ptzPage);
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
