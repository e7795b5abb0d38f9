#include "zqplay.h"

#include "zqaudio.h"
#include "zqmediafile.h"
#include "zqplayer.h"
#include "zqvideosurface.h"

extern "C" {
#include <libavutil/log.h>
}

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

using zqplay::Player;

static_assert(sizeof(ZQPlayInfo) == 280, "player information record");
static_assert(offsetof(ZQPlayInfo, enableHardwareRender) == 28, "hardware render byte");
static_assert(sizeof(ZQPlayMoreInfo) == 264, "player extras record");
static_assert(sizeof(ZQPlayWndInfo) == 264 && offsetof(ZQPlayWndInfo, disableHardwareDecode) == 4 &&
                  offsetof(ZQPlayWndInfo, deviceName) == 8 && offsetof(ZQPlayWndInfo, channel) == 16,
              "window record");
static_assert(sizeof(ZQPlayMessageInfo) == 272, "message record");
static_assert(sizeof(ZQPlayZoomRecord) == 80, "zoom record");
static_assert(sizeof(ZQPlayPictureRecord) == 272 && offsetof(ZQPlayPictureRecord, bufferCallback) == 16 &&
                  offsetof(ZQPlayPictureRecord, bufferValue) == 24,
              "picture record");
static_assert(sizeof(ZQPlayCallbackTable) == 1912 && offsetof(ZQPlayCallbackTable, text) == 40 &&
                  offsetof(ZQPlayCallbackTable, textUser) == 48,
              "callback table");
static_assert(sizeof(ZQPlayFileEntry) == 1376 && offsetof(ZQPlayFileEntry, beginTime) == 1024 &&
                  offsetof(ZQPlayFileEntry, endTime) == 1032 && offsetof(ZQPlayFileEntry, password) == 1056 &&
                  offsetof(ZQPlayFileEntry, comvIndex) == 1120,
              "file record");
static_assert(sizeof(ZQPlayFileList) == 272 && offsetof(ZQPlayFileList, count) == 8 &&
                  offsetof(ZQPlayFileList, disableAutoNext) == 12,
              "file list request");
// The record files' open results are handed to the caller as they are.
static_assert(int(ZQPLAY_OPEN_UNKNOWN) == zqmedia::OpenUnknown && int(ZQPLAY_OPEN_NOT_FOUND) == zqmedia::OpenNotFound &&
                  int(ZQPLAY_OPEN_ACCESS) == zqmedia::OpenAccess && int(ZQPLAY_OPEN_PASSWORD) == zqmedia::OpenPassword &&
                  int(ZQPLAY_OPEN_OTHER_MAKER) == zqmedia::OpenOtherMaker &&
                  int(ZQPLAY_OPEN_UNKNOWN_CONTAINER) == zqmedia::OpenUnknownContainer &&
                  int(ZQPLAY_OPEN_DECODE) == zqmedia::OpenDecode,
              "open results");
static_assert(sizeof(ZQPlaySeekRecord) == 272 && offsetof(ZQPlaySeekRecord, index) == 8, "seek record");
static_assert(sizeof(ZQPlayRecordRequest) == 280 && offsetof(ZQPlayRecordRequest, pictureName) == 8 &&
                  offsetof(ZQPlayRecordRequest, maxFileSizeMb) == 16 && offsetof(ZQPlayRecordRequest, password) == 32,
              "local record request");
static_assert(sizeof(ZQPlaySwitchRequest) == 280 && offsetof(ZQPlaySwitchRequest, password) == 16, "switch request");
static_assert(sizeof(ZQPlayTalkInfo) == 280 && offsetof(ZQPlayTalkInfo, echoCanceller) == 28, "talk record");
static_assert(sizeof(ZQPlayFishControlInfo) == 288 && offsetof(ZQPlayFishControlInfo, code) == 16 &&
                  offsetof(ZQPlayFishControlInfo, x) == 20 && offsetof(ZQPlayFishControlInfo, u) == 28,
              "fisheye control record");

namespace {

std::mutex g_mutex;
std::unordered_map<void *, std::shared_ptr<Player>> g_players;
std::atomic<int> g_maxHardwareDecoders{0};
std::atomic<bool> g_hardwareRender{false};
std::string g_cacheDirectory;

std::shared_ptr<Player> find(void *handle)
{
    if (!handle)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_players.find(handle);
    return it == g_players.end() ? nullptr : it->second;
}

std::string text(const char *value, size_t limit)
{
    return value ? std::string(value, strnlen(value, limit)) : std::string();
}

constexpr size_t kPathLimit = 4096;
constexpr size_t kPasswordLimit = 63;

} // namespace

int ZQPlayInitPlayLib(int, int, int)
{
    // Damaged streams are reported through the message codes; FFmpeg's own notes would only flood the log.
    av_log_set_level(AV_LOG_ERROR);
    return 0;
}

int ZQPlayDeinitPlayLib(void)
{
    std::unordered_map<void *, std::shared_ptr<Player>> players;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        players.swap(g_players);
    }
    for (auto &entry : players)
        entry.second->shutdown();
    players.clear();
    zqplay::stopAudioThread();
    return 0;
}

int ZQPlaySetMaxHardwareDecodeNumber(int count)
{
    // Accepted and kept; decoding stays in software.
    g_maxHardwareDecoders.store(count < 0 ? 0 : count);
    return 0;
}

int ZQPlayRegisterPlayInfo(const void *info)
{
    if (!info)
        return -1;
    g_hardwareRender.store(static_cast<const ZQPlayInfo *>(info)->enableHardwareRender != 0);
    return 0;
}

int ZQPlayInitMoreInfo(const void *info)
{
    if (!info)
        return -1;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_cacheDirectory = text(static_cast<const ZQPlayMoreInfo *>(info)->cacheDirectory, kPathLimit);
    return 0;
}

void *ZQPlayCreatePlayInstance(int kind)
{
    if (kind < ZQPLAY_KIND_FILE || kind > ZQPLAY_KIND_SYNC)
        return nullptr;
    auto player = std::make_shared<Player>(kind);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_players.emplace(player.get(), player);
    return player.get();
}

int ZQPlayDestroyPlayInstance(void *play)
{
    std::shared_ptr<Player> player;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        const auto it = g_players.find(play);
        if (it == g_players.end())
            return -1;
        player = it->second;
        g_players.erase(it);
    }
    player->shutdown();
    return 0;
}

int ZQPlaySetPlayWndEx(void *play, void *window, const void *wndInfo)
{
    const std::shared_ptr<Player> p = find(play);
    return p ? p->setWindow(window, static_cast<const ZQPlayWndInfo *>(wndInfo)) : -1;
}

int ZQPlaySetPlayWnd(void *play, void *window) { return ZQPlaySetPlayWndEx(play, window, nullptr); }

int ZQPlayStartPlay(void *play)
{
    const std::shared_ptr<Player> p = find(play);
    return p ? p->startPlay() : -1;
}

int ZQPlayStopPlay(void *play)
{
    const std::shared_ptr<Player> p = find(play);
    return p ? p->stopPlay() : -1;
}

int ZQPlayInputNetFrame(void *play, const void *data, int length)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p || !data || length <= 0)
        return -1;
    return p->inputFrame(static_cast<const uint8_t *>(data), size_t(length));
}

int ZQPlaySetCallbackMessageEx(void *play, ZQPlayMessageCallback callback, void *user)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p)
        return -1;
    p->setMessageCallback(callback, user);
    return 0;
}

int ZQPlaySetCallbackMessageV1(void *play, const void *messageInfo)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p || !messageInfo)
        return -1;
    p->setMessageRecord(*static_cast<const ZQPlayMessageInfo *>(messageInfo));
    return 0;
}

int ZQPlayRegisterManyCallbacks(void *play, const void *table)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p || !table)
        return -1;
    p->setCallbackTable(*static_cast<const ZQPlayCallbackTable *>(table));
    return 0;
}

int ZQPlayRegisterPictureCallback(void *play, const void *record)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p || !record)
        return -1;
    p->setPictureRecord(*static_cast<const ZQPlayPictureRecord *>(record));
    return 0;
}

int ZQPlaySetZoomCallback(void *play, const void *record)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p || !record)
        return -1;
    p->setZoomRecord(*static_cast<const ZQPlayZoomRecord *>(record));
    return 0;
}

int ZQPlayRegisterSdkwrapperDrawCallback(void *play, ZQPlayDrawCallback callback, void *user)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p)
        return -1;
    p->setDrawCallback(callback, user);
    return 0;
}

int ZQPlaySetCushionRange(void *play, int minimum, int maximum)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p || minimum < 0 || maximum < minimum)
        return -1;
    p->setCushion(minimum, maximum);
    return 0;
}

int ZQPlayClearFlag(int flag)
{
    if (flag & 1)
        Player::clearDecoderFlag();
    return 0;
}

int ZQPlayClearFlagEx(void *play, int flag)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p)
        return -1;
    p->clearFlag(flag);
    return 0;
}

int ZQPlayClearFrameBuffer(void *play)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p)
        return -1;
    p->clearFrameBuffer();
    return 0;
}

int ZQPlayClearTime(void *play)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p)
        return -1;
    p->clearTime();
    return 0;
}

int ZQPlayLostPlay(void *play, void *)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p)
        return -1;
    p->lost();
    return 0;
}

int ZQPlayResetPlay(void *play, void *)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p)
        return -1;
    p->resetPlay();
    return 0;
}

int ZQPlaySetPlayMode(void *play, int mode, int)
{
    const std::shared_ptr<Player> p = find(play);
    return p ? p->setPlayMode(mode) : -1;
}

int ZQPlaySetPlayModeEx(void *play, int mode, int strategy) { return ZQPlaySetPlayMode(play, mode, strategy); }

int ZQPlaySetCurPlayedTimeV1(void *play, const void *seekRecord)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p || !seekRecord)
        return -1;
    const ZQPlaySeekRecord *r = static_cast<const ZQPlaySeekRecord *>(seekRecord);
    return p->seekTime(r->time, r->index);
}

int ZQPlaySetCurPlayedTimeEX(void *play, long long time)
{
    const std::shared_ptr<Player> p = find(play);
    return p ? p->seekTime(time, -1) : -1;
}

int ZQPlaySeekByKeyFrameIndex(void *play, int fileIndex, int keyFrameIndex, int)
{
    const std::shared_ptr<Player> p = find(play);
    return p ? p->seekKeyFrame(fileIndex, keyFrameIndex) : -1;
}

unsigned long long ZQPlayGetCurPlayedTime(void *play)
{
    const std::shared_ptr<Player> p = find(play);
    return p ? p->playedTime() : 0;
}

int ZQPlayNewOpenPlayFileListExV1(void *play, const void *fileList)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p || !fileList)
        return ZQPLAY_OPEN_UNKNOWN;
    return p->openFiles(*static_cast<const ZQPlayFileList *>(fileList));
}

int ZQPlayGetPlayFileTimeRange(void *play, unsigned long long *begin, unsigned long long *end)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p || !begin || !end)
        return -1;
    uint64_t b = 0, e = 0;
    const int r = p->fileTimeRange(&b, &e);
    if (r == 0) {
        *begin = b;
        *end = e;
    }
    return r;
}

int ZQPlayClosePlayFile(void *play)
{
    const std::shared_ptr<Player> p = find(play);
    return p ? p->closeFiles() : -1;
}

int ZQPlayAddSyncPlayInstance(void *sync, void *member)
{
    const std::shared_ptr<Player> s = find(sync);
    const std::shared_ptr<Player> m = find(member);
    return s && m ? s->addSyncMember(m) : -1;
}

int ZQPlayDelSyncPlayInstance(void *sync, void *member)
{
    const std::shared_ptr<Player> s = find(sync);
    const std::shared_ptr<Player> m = find(member);
    return s && m ? s->removeSyncMember(m) : -1;
}

int ZQPlayConvertFileStart(void *play, const char *source, const char *target, void *user, ZQPlayProgressCallback progress)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p || !source || !target)
        return -1;
    return p->convertStart(text(source, kPathLimit), text(target, kPathLimit), user, progress);
}

int ZQPlayConvertFileStop(void *play)
{
    const std::shared_ptr<Player> p = find(play);
    return p ? p->convertStop() : -1;
}

int ZQPlayOpenSound(void *play)
{
    const std::shared_ptr<Player> p = find(play);
    return p ? p->openSound() : -1;
}

int ZQPlayCloseSound(void *play)
{
    const std::shared_ptr<Player> p = find(play);
    return p ? p->closeSound() : -1;
}

int ZQPlaySetPlayVolume_s(void *play, int volume)
{
    const std::shared_ptr<Player> p = find(play);
    return p ? p->setVolume(volume) : -1;
}

int ZQPlayGetPlayVolume_s(void *play)
{
    const std::shared_ptr<Player> p = find(play);
    return p ? p->volume() : -1;
}

int ZQPlaySetPlayVolume(void *play, int volume) { return ZQPlaySetPlayVolume_s(play, volume); }

int ZQPlayGetPlayVolume(void *play) { return ZQPlayGetPlayVolume_s(play); }

int ZQPlayStartDualTalk_V1(void *play, const void *talkInfo)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p || !talkInfo)
        return -1;
    return p->startTalk(*static_cast<const ZQPlayTalkInfo *>(talkInfo));
}

int ZQPlaySendDualTalkData(void *play, const void *talkData)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p || !talkData)
        return -1;
    return p->sendTalkData(*static_cast<const ZQPlayTalkData *>(talkData));
}

int ZQPlayStopDualTalk(void *play)
{
    const std::shared_ptr<Player> p = find(play);
    return p ? p->stopTalk() : -1;
}

int ZQPlayRegisterSetDualCallback(void *play, ZQPlayDualCallback callback, void *user)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p)
        return -1;
    p->setDualCallback(callback, user);
    return 0;
}

int ZQPlayRegisterSetAudioDbCallback(void *play, ZQPlayAudioDbCallback callback, void *user)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p)
        return -1;
    p->setAudioDbCallback(callback, user);
    return 0;
}

int ZQPlayCapturePicture(void *play, const char *fileName)
{
    const std::shared_ptr<Player> p = find(play);
    return p && fileName ? p->capturePicture(text(fileName, kPathLimit)) : -1;
}

int ZQPlayStartlocalrecordFileEx(void *play, const void *request)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p || !request)
        return -1;
    const ZQPlayRecordRequest *r = static_cast<const ZQPlayRecordRequest *>(request);
    return p->startRecord(text(r->fileName, kPathLimit), text(r->pictureName, kPathLimit), r->maxFileSizeMb,
                          text(r->password, kPasswordLimit));
}

int ZQPlaySwitchRecordFileV1(void *play, const void *request)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p || !request)
        return -1;
    const ZQPlaySwitchRequest *r = static_cast<const ZQPlaySwitchRequest *>(request);
    return p->switchRecord(text(r->fileName, kPathLimit), text(r->password, kPasswordLimit));
}

int ZQPlayStoplocalrecord(void *play, unsigned long long *begin, unsigned long long *end)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p)
        return -1;
    uint64_t b = 0, e = 0;
    const int r = p->stopRecord(&b, &e);
    if (r == 0 && begin)
        *begin = b;
    if (r == 0 && end)
        *end = e;
    return r;
}

int ZQPlayFishControl(void *play, const void *control)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p || !control)
        return -1;
    return p->fishControl(*static_cast<const ZQPlayFishControlInfo *>(control));
}

int ZQPlayFishSetMode(void *play, int installMode, int displayMode)
{
    const std::shared_ptr<Player> p = find(play);
    return p ? p->fishSetMode(installMode, displayMode) : -1;
}

int ZQPlayRenderActualProportion(void *play, int proportion)
{
    const std::shared_ptr<Player> p = find(play);
    return p ? p->setProportion(proportion) : -1;
}

int ZQPlayGetPlayPicSize(void *play, int *width, int *height)
{
    const std::shared_ptr<Player> p = find(play);
    return p ? p->pictureSize(width, height) : -1;
}

int ZQPlayAdjustViewArea(void *play, int left, int right, int top, int bottom)
{
    const std::shared_ptr<Player> p = find(play);
    return p ? p->adjustViewArea(left, right, top, bottom) : -1;
}

namespace {

// Runs an overlay change on the instance's sink and asks for a repaint.
template <typename Change>
int changeOverlay(void *play, Change change)
{
    const std::shared_ptr<Player> p = find(play);
    if (!p)
        return -1;
    const std::shared_ptr<zqplay::FrameSink> sink = p->sink();
    int result;
    {
        std::lock_guard<std::mutex> lock(sink->mutex);
        result = change(sink->overlays);
    }
    sink->requestUpdate();
    return result;
}

// Overlay lists are bounded so that a caller's bad count cannot exhaust memory.
constexpr int kMaxShapes = 4096;

} // namespace

int ZQPlaySetColor(void *play, int shapeKind, unsigned int color, int lineWidth)
{
    if (shapeKind < ZQPLAY_SHAPE_RECT || shapeKind > ZQPLAY_SHAPE_TEXT)
        return -1;
    return changeOverlay(play, [&](zqplay::Overlays &s) {
        s.colors[shapeKind] = color;
        if (lineWidth > 0)
            s.lineWidths[shapeKind] = lineWidth;
        return 0;
    });
}

int ZQPlayDrawRect(void *play, const ZQPlayRect *rects, int count)
{
    if (count < 0 || count > kMaxShapes || (count > 0 && !rects))
        return -1;
    return changeOverlay(play, [&](zqplay::Overlays &s) {
        s.rects.assign(rects, rects + count);
        return 0;
    });
}

int ZQPlayDrawLine(void *play, const ZQPlayLine *lines, int count)
{
    if (count < 0 || count > kMaxShapes || (count > 0 && !lines))
        return -1;
    return changeOverlay(play, [&](zqplay::Overlays &s) {
        s.lines.assign(lines, lines + count);
        return 0;
    });
}

int ZQPlayDrawSolidRect(void *play, const ZQPlayRect *rect, int slot)
{
    return changeOverlay(play, [&](zqplay::Overlays &s) {
        if (rect)
            s.solids[slot] = *rect;
        else
            s.solids.erase(slot);
        return 0;
    });
}

int ZQPlayDrawHollowCircle(void *play, const ZQPlayCircle *circles, int count)
{
    if (count < 0 || count > kMaxShapes || (count > 0 && !circles))
        return -1;
    return changeOverlay(play, [&](zqplay::Overlays &s) {
        s.circles.assign(circles, circles + count);
        return 0;
    });
}

int ZQPlayDrawText(void *play, const ZQPlayText *textShape, int slot)
{
    return changeOverlay(play, [&](zqplay::Overlays &s) {
        if (textShape) {
            ZQPlayText copy = *textShape;
            copy.text[sizeof copy.text - 1] = '\0';
            s.texts[slot] = copy;
        } else {
            s.texts.erase(slot);
        }
        return 0;
    });
}

int ZQPlayDrawPicture(void *play, int pictureId, const float *area, int show)
{
    return changeOverlay(play, [&](zqplay::Overlays &s) {
        const auto it = s.pictures.find(pictureId);
        if (it == s.pictures.end())
            return -1;
        if (area)
            it->second.area = QRectF(QPointF(area[0], area[1]), QPointF(area[2], area[3]));
        it->second.shown = show != 0;
        return 0;
    });
}

int ZQPlayUploadPictureFromMemory(void *play, const void *bytes, int size, int)
{
    if (!bytes || size <= 0)
        return 0;
    QImage image;
    if (!image.loadFromData(static_cast<const uchar *>(bytes), size))
        return 0;
    const int id = changeOverlay(play, [&](zqplay::Overlays &s) {
        const int newId = s.nextPictureId++;
        s.pictures[newId].image = image;
        return newId;
    });
    return id > 0 ? id : 0;
}

int ZQPlayDeletePicture(void *play, int pictureId, int)
{
    return changeOverlay(play, [&](zqplay::Overlays &s) {
        if (pictureId == 0)
            s.pictures.clear();
        else if (!s.pictures.erase(pictureId))
            return -1;
        return 0;
    });
}
