#include "zqpreview.h"

#include "previewvideo.h"
#include "previewvideoframe.h"
#include "previewvideoregistry.h"
#include "zqchanneldata.h"
#include "zqclientmsgpopup.h"
#include "zqclientsvgpushbtn.h"
#include "zqclienttoolbutton.h"
#include "zqdatabase.h"
#include "zqgroupchtable.h"
#include "zqlanguagetable.h"
#include "zqthemepath.h"
#include "zqvideoscreen.h"

#include <QDebug>

namespace {
enum Text {
    SwitchedText = 2955, CpuText = 2956, RefusedText = 2952, SubTipText = 2950, MainTipText = 2951,
    MainSaveFailedText = 234, SubSaveFailedText = 239, MobileSaveFailedText = 236
};
constexpr int kPopupSeconds = 6;
constexpr int kSpriteStates = 4;
constexpr int kSpriteSideBySide = 2;

void showText(const QString &text, bool success)
{
    zqclientmsgpopup::getInstance()->showMessage(text, success, 0, 0, kPopupSeconds);
}

// Stores the channel's new stream type in its row (local database only); the old type comes back on failure.
bool storeStreamType(zqchanneldata *channel, int type, int failText)
{
    const qint64 old = channel->m_streamType;
    channel->m_streamType = type;
    if (!g_useLocalDb || zqgroupchtable().updateChannel(*channel))
        return true;
    qWarning() << "zqpreview stream type of channel" << channel->m_id << "not stored";
    channel->m_streamType = old;
    showText(getLangText(failText), false);
    return false;
}
} // namespace

void zqpreview::switchStream(int type) { switchStream(type, nullptr); }

void zqpreview::switchStream(int type, zqchanneldata *channel)
{
    int switched = 0;
    int refused = 0;
    for (PreviewVideoFrame *frame : m_pVideoScreen->videoFrames()) {
        PreviewVideo *video = frame->video();
        if (!video || !video->isPlaying() || video->streamType() == type)
            continue;
        if (channel && frame->channel() != channel)
            continue;
        video->switchStreamType(type);
        ++switched;
        if (video->streamType() != type)
            ++refused;
        if (channel)
            break;
    }
    if (switched == 0)
        return;
    if (refused == 0)
        showText(getLangText(SwitchedText), true);
    else if (!channel)
        showText(getLangText(CpuText) + getLangText(RefusedText), false);
}

void zqpreview::switchAllChannelSreamType()
{
    zqchanneldata *channel = m_curChannelGuard ? m_pCurChannel : nullptr;
    if (!channel)
        return;
    const bool showsMain = ui->m_pBtnSdHd->toolTip() == getLangText(MainTipText);
    switchStream(showsMain ? PreviewVideo::StreamSub : PreviewVideo::StreamMain, channel);
    // The button tells the selected window's stream as it really is, also when the window refused the switch.
    PreviewVideo *video = m_pVideoScreen->selectedVideo() ? m_pVideoScreen->selectedVideo()->video() : nullptr;
    const int shown = video && video->isPlaying() && m_pVideoScreen->selectedVideo()->channel() == channel
        ? video->streamType()
        : (showsMain ? PreviewVideo::StreamSub : PreviewVideo::StreamMain);
    ChangeStreamBtnStatus(shown);
}

void zqpreview::ChangeStreamBtnStatus(int type)
{
    const bool main = type == PreviewVideo::StreamMain;
    ui->m_pBtnSdHd->setToolTip(getLangText(main ? MainTipText : SubTipText));
    ui->m_pBtnSdHd->setIcon(getSvgPath(QLatin1String(main ? "preview/HD" : "preview/SD")), QString(), kSpriteStates,
                            kSpriteSideBySide);
}

void zqpreview::switchChannelStream(zqchanneldata *channel, int type, int failText)
{
    if (!channel)
        return;
    if (channel->m_streamType != type && !storeStreamType(channel, type, failText))
        return;
    for (PreviewVideo *video : getChannelPreviewVideos(channel)) {
        if (!video)
            break;
        video->switchStreamType(type);
    }
}

void zqpreview::mainStream(zqchanneldata *channel)
{
    switchChannelStream(channel, PreviewVideo::StreamMain, MainSaveFailedText);
}

void zqpreview::subStream(zqchanneldata *channel)
{
    switchChannelStream(channel, PreviewVideo::StreamSub, SubSaveFailedText);
}

void zqpreview::mobileStream(zqchanneldata *channel)
{
    switchChannelStream(channel, PreviewVideo::StreamMobile, MobileSaveFailedText);
}

void zqpreview::mainStream() {}
void zqpreview::subStream() {}
void zqpreview::mobileStream() {}

void zqpreview::UpdateStreamBtnStatusRsp(bool bLayoutOne)
{
    if (!bLayoutOne)
        ui->m_pBtnSubStream->setChecked(true);
}

void zqpreview::onStreamButtonClicked(int type)
{
    zqclienttoolbutton *button = type == PreviewVideo::StreamMain ? ui->m_pBtnMainStream
        : type == PreviewVideo::StreamSub                          ? ui->m_pBtnSubStream
                                                                   : ui->m_pBtnMobileStream;
    button->setChecked(true);
    m_pVideoScreen->switchCurPageStream(type);
    zqvideoscreen::setLiveDefaultStreamType(type);
}
