#include "zqplayer.h"

#include "zqaudio.h"
#include "zqframesink.h"
#include "zqmediafile.h"
#include "zqplayclock.h"
#include "zqvideodecoder.h"
#include "zqvideosurface.h"

#include <chrono>

extern "C" {
#include <libavutil/frame.h>
}

namespace zqplay {

namespace {

// A picture later than this (in media time) is dropped rather than shown during playback.
constexpr int64_t kLateDropUs = 250000;
constexpr int64_t kSyncLateUs = 40000;
// Live pictures later than this re-anchor the clock instead of racing to catch up.
constexpr int64_t kLiveResyncUs = 1000000;
// Recording gaps longer than this are skipped, not waited out.
constexpr int64_t kGapUs = 3000000;
constexpr int64_t kPollUs = 20000;
constexpr int64_t kRawFrameStepUs = 40000;
// From this speed on only key frames are decoded.
constexpr double kKeyOnlySpeed = 8.0;
constexpr size_t kMaxReverseGop = 300;
// Pictures decoded ahead of the one being shown.
constexpr size_t kRenderDepth = 2;

} // namespace

std::atomic<bool> Player::s_decoderFlag{false};
std::atomic<int> Player::s_playingVideo{0};

Player::Player(int kind)
    : m_kind(kind), m_sink(std::make_shared<FrameSink>()), m_renderer(m_sink, m_fisheye), m_recorder(m_callbacks),
      m_talk(m_callbacks), m_ownClock(std::make_shared<PlayClock>()), m_decoder(std::make_unique<VideoDecoder>()),
      m_audioDecoder(std::make_unique<AudioDecoder>())
{
}

Player::~Player() { shutdown(); }

bool Player::selfThread() const { return m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id(); }

bool Player::onRenderThread() const
{
    return m_renderThread.joinable() && m_renderThread.get_id() == std::this_thread::get_id();
}

void Player::wake()
{
    m_wake.notify_all();
    m_renderWake.notify_all();
}

void Player::joinThreads()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_rendering = false;
    }
    wake();
    // A thread that destroys its own instance from a callback is let go; its reference keeps us alive.
    for (std::thread *t : {&m_thread, &m_renderThread}) {
        if (!t->joinable())
            continue;
        if (t->get_id() == std::this_thread::get_id())
            t->detach();
        else
            t->join();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    for (QueuedPicture &q : m_renderQueue)
        av_frame_free(&q.frame);
    m_renderQueue.clear();
}

void Player::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    if (m_kind != ZQPLAY_KIND_TALK && m_kind != ZQPLAY_KIND_SYNC)
        s_playingVideo += playing ? 1 : -1;
}

std::shared_ptr<PlayClock> Player::clock() const { return m_syncClock ? m_syncClock : m_ownClock; }

void Player::shutdown()
{
    convertStop();
    stopTalk();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        setPlaying(false);
        m_members.clear();
        m_syncClock.reset();
    }
    m_recorder.stop(nullptr, nullptr);
    joinThreads();
    closeCallbacks();
    m_audioOut.reset();
    detachSink(m_sink);
}

void Player::openCallbacks()
{
    m_callbacks.open();
    m_sink->draw.open();
}

void Player::closeCallbacks()
{
    m_callbacks.close();
    m_sink->draw.close();
}

void Player::ensureThread()
{
    if (m_thread.joinable() || m_kind == ZQPLAY_KIND_SYNC)
        return;
    std::shared_ptr<Player> self = shared_from_this();
    m_thread = std::thread([self] { self->run(); });
    m_renderThread = std::thread([self] { self->renderRun(); });
    m_rendering = true;
}

int Player::setWindow(void *window, const ZQPlayWndInfo *)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_window = window;
    }
    {
        std::lock_guard<std::mutex> lock(m_sink->mutex);
        if (!m_sink->refresh) {
            const std::weak_ptr<Player> self = shared_from_this();
            m_sink->refresh = [self] {
                if (const std::shared_ptr<Player> player = self.lock())
                    player->refreshWindow();
            };
        }
    }
    if (window)
        attachSink(m_sink, window);
    else
        detachSink(m_sink);
    return 0;
}

int Player::startPlay()
{
    openCallbacks();
    if (m_kind == ZQPLAY_KIND_SYNC) {
        m_ownClock->setPaused(false);
        return 0;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stop)
        return -1;
    if (m_kind == ZQPLAY_KIND_FILE && !m_filesOpen)
        return -1;
    setPlaying(true);
    m_reportedArrival = false;
    m_renderedOnce = false;
    void *window = m_window;
    ensureThread();
    lock.unlock();
    // Unlocked: a surface made on the GUI thread asks for the picture at once.
    if (window)
        attachSink(m_sink, window);
    wake();
    return 0;
}

int Player::stopPlay()
{
    if (m_kind == ZQPLAY_KIND_SYNC) {
        m_ownClock->setPaused(true);
        closeCallbacks();
        return 0;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        setPlaying(false);
        ++m_generation;
        m_queue.clear();
    }
    m_recorder.stop(nullptr, nullptr);
    wake();
    closeSound();
    detachSink(m_sink);
    // Last, so that the end of a recording is still told.
    closeCallbacks();
    return 0;
}

int Player::inputFrame(const uint8_t *data, size_t length)
{
    if (m_kind == ZQPLAY_KIND_SYNC || m_kind == ZQPLAY_KIND_FILE)
        return -1;
    Frame frame;
    bool parsed = parseNetFrame(data, length, &frame);
    if (m_kind == ZQPLAY_KIND_TALK && (!parsed || !frame.header.isAudio())) {
        // A device's talk audio may come bare, or framed without a codec, in the format the talk was started with.
        FrameHeader h;
        const uint8_t *payload = data;
        size_t size = length;
        if (readFrame(data, length, &h, &payload)) {
            if (!h.isAudio() || h.codec != CodecNone)
                return -1;
            size = h.payloadLength;
        } else if (hasMagic(data, length)) {
            return -1;
        }
        int codec = 0, rate = 0;
        if (!payload || size == 0 || size > kMaxPayload || !m_talk.format(&codec, &rate))
            return -1;
        frame = Frame();
        frame.header.kind = FrameAudio;
        frame.header.codec = uint8_t(codec);
        frame.header.time = h.time;
        frame.header.sampleRate = uint32_t(rate);
        frame.header.audioChannels = 1;
        frame.header.payloadLength = uint32_t(size);
        frame.payload.assign(payload, payload + size);
        parsed = true;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!parsed || m_stop)
        return -1;
    if (frame.header.time == 0) {
        frame.header.time = m_kind == ZQPLAY_KIND_LIVE ? utcMicroseconds()
                                                       : (m_lastInputTime ? m_lastInputTime + kRawFrameStepUs : utcMicroseconds());
    }
    if (frame.header.isVideo())
        m_lastInputTime = frame.header.time;
    if (!m_queue.push(std::move(frame), m_kind == ZQPLAY_KIND_PLAYBACK))
        return ZQPLAY_E_OUTOFMEMORY;
    const bool first = !m_reportedArrival && m_playing;
    if (first)
        m_reportedArrival = true;
    lock.unlock();
    m_wake.notify_all();
    if (first)
        m_callbacks.message(ZQPLAY_MSG_FRAME_ARRIVED);
    return 0;
}

void Player::setMessageCallback(ZQPlayMessageCallback callback, void *user) { m_callbacks.setMessage(callback, user); }

void Player::setMessageRecord(const ZQPlayMessageInfo &record) { m_callbacks.setMessageRecord(record); }

void Player::setCallbackTable(const ZQPlayCallbackTable &table) { m_callbacks.setTable(table); }

void Player::setPictureRecord(const ZQPlayPictureRecord &record) { m_callbacks.setPicture(record); }

void Player::setZoomRecord(const ZQPlayZoomRecord &record) { m_callbacks.setZoom(record); }

void Player::setDrawCallback(ZQPlayDrawCallback callback, void *user)
{
    m_sink->draw.set({callback, user});
    m_sink->requestUpdate();
}

void Player::sendMessage(int code, std::unique_lock<std::mutex> &lock, long long v1, long long v2)
{
    // The end of a member's files is the end of the synchronous play too.
    const std::shared_ptr<Player> owner = code == ZQPLAY_MSG_FILE_END ? m_syncOwner.lock() : nullptr;
    lock.unlock();
    m_callbacks.message(code, v1, v2);
    if (owner)
        owner->m_callbacks.message(code, v1, v2);
    lock.lock();
}

void Player::sendZoom()
{
    ZQPlayZoomInfo info{};
    {
        std::lock_guard<std::mutex> sinkLock(m_sink->mutex);
        info.pictureWidth = m_sink->pictureSize.width();
        info.pictureHeight = m_sink->pictureSize.height();
        const QRect area = m_sink->viewArea.isEmpty() ? QRect(QPoint(0, 0), m_sink->pictureSize) : m_sink->viewArea;
        info.zoomLeft = area.left();
        info.zoomTop = area.top();
        info.zoomWidth = area.width();
        info.zoomHeight = area.height();
    }
    m_callbacks.zoom(info);
}

void Player::setCushion(int minimum, int maximum)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cushionMin = std::max(0, minimum);
    m_cushionMax = std::max(m_cushionMin + 1, maximum);
}

void Player::restartStream()
{
    m_waitKey = true;
    m_decoderStale = true;
    m_reverseGop.clear();
    ++m_generation;
    if (!m_syncClock)
        m_ownClock->reset();
}

void Player::clearFlag(int flag)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (flag & 1)
            restartStream();
    }
    wake();
}

void Player::clearFrameBuffer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.reset();
        m_reverseGop.clear();
        ++m_generation;
    }
    wake();
}

void Player::clearTime()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_playedTime.store(0);
        m_lastInputTime = 0;
        clock()->reset();
        ++m_generation;
    }
    wake();
}

void Player::lost() { m_callbacks.message(ZQPLAY_MSG_DEVICE_LOST); }

void Player::resetPlay()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.reset();
        restartStream();
    }
    wake();
    m_callbacks.message(ZQPLAY_MSG_DEVICE_RESET);
}

int Player::setPlayMode(int mode)
{
    double speed = 0;
    switch (mode) {
    case ZQPLAY_MODE_NORMAL:
        speed = 1;
        break;
    case ZQPLAY_MODE_SLOW2:
        speed = 0.5;
        break;
    case ZQPLAY_MODE_SLOW4:
        speed = 0.25;
        break;
    case ZQPLAY_MODE_SLOW8:
        speed = 0.125;
        break;
    case ZQPLAY_MODE_SLOW16:
        speed = 0.0625;
        break;
    case ZQPLAY_MODE_FAST2:
        speed = 2;
        break;
    case ZQPLAY_MODE_FAST4:
        speed = 4;
        break;
    case ZQPLAY_MODE_FAST8:
        speed = 8;
        break;
    case ZQPLAY_MODE_FAST16:
        speed = 16;
        break;
    case ZQPLAY_MODE_PAUSE:
    case ZQPLAY_MODE_SINGLE_FRAME:
    case ZQPLAY_MODE_FORWARD:
    case ZQPLAY_MODE_REVERSE:
        break;
    default:
        return -1;
    }
    if (m_kind == ZQPLAY_KIND_TALK)
        return -1;
    std::unique_lock<std::mutex> lock(m_mutex);
    std::shared_ptr<PlayClock> c = clock();
    if (m_kind == ZQPLAY_KIND_SYNC && (mode == ZQPLAY_MODE_FORWARD || mode == ZQPLAY_MODE_REVERSE))
        return -1;
    if (speed > 0) {
        if (m_speed >= kKeyOnlySpeed && speed < kKeyOnlySpeed)
            m_waitKey = true; // delta frames were skipped: decoding resumes at a key frame
        m_speed = speed;
        c->setSpeed(speed, c->reverse());
        c->setPaused(false);
        m_steps = 0;
    } else if (mode == ZQPLAY_MODE_PAUSE) {
        c->setPaused(true);
    } else if (mode == ZQPLAY_MODE_SINGLE_FRAME) {
        c->setPaused(true);
        ++m_steps;
    } else {
        const bool reverse = mode == ZQPLAY_MODE_REVERSE;
        if (reverse != m_reverse) {
            m_reverse = reverse;
            m_fileEnded = false;
            c->setSpeed(c->speed(), reverse);
            const int64_t at = m_playedTime.load();
            if (m_filesOpen) {
                if (reverse) {
                    m_reverseCursor = at ? at : INT64_MAX;
                } else {
                    m_seek.pending = true;
                    m_seek.time = at;
                    m_seek.file = int(m_fileIndex);
                    m_showFrom = at + 1;
                }
                c->reset();
            }
            m_reverseGop.clear();
            m_waitKey = true;
            ++m_generation;
        }
    }
    if (m_kind == ZQPLAY_KIND_SYNC) {
        for (const std::weak_ptr<Player> &w : m_members) {
            if (std::shared_ptr<Player> member = w.lock()) {
                std::lock_guard<std::mutex> memberLock(member->m_mutex);
                member->m_speed = c->speed();
                if (mode == ZQPLAY_MODE_SINGLE_FRAME)
                    ++member->m_steps;
                member->wake();
            }
        }
    }
    lock.unlock();
    wake();
    return 0;
}

int Player::seekTime(int64_t time, int fileIndex)
{
    if (m_kind == ZQPLAY_KIND_SYNC) {
        std::vector<std::shared_ptr<Player>> members;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (const std::weak_ptr<Player> &w : m_members)
                if (std::shared_ptr<Player> m = w.lock())
                    members.push_back(m);
        }
        m_ownClock->reset();
        for (const std::shared_ptr<Player> &m : members)
            m->seekTime(time, fileIndex);
        return members.empty() ? -1 : 0;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_filesOpen)
        return -1;
    if (fileIndex >= int(m_files.count()))
        return -1;
    m_seek.pending = true;
    m_seek.time = time;
    m_seek.file = fileIndex;
    m_seek.key = -1;
    m_showFrom = time;
    m_reverseCursor = time;
    m_fileEnded = false;
    m_playedTime.store(time);
    clock()->reset();
    ++m_generation;
    lock.unlock();
    wake();
    return 0;
}

int Player::seekKeyFrame(int fileIndex, int keyIndex)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_filesOpen || keyIndex < 0 || fileIndex >= int(m_files.count()))
        return -1;
    m_seek.pending = true;
    m_seek.file = fileIndex < 0 ? int(m_fileIndex) : fileIndex;
    m_seek.key = keyIndex;
    m_showFrom = INT64_MIN;
    m_fileEnded = false;
    clock()->reset();
    ++m_generation;
    lock.unlock();
    wake();
    return 0;
}

uint64_t Player::playedTime() const
{
    if (m_kind == ZQPLAY_KIND_SYNC) {
        const int64_t now = m_ownClock->now();
        return now == INT64_MIN ? 0 : uint64_t(std::max<int64_t>(0, now));
    }
    return uint64_t(std::max<int64_t>(0, m_playedTime.load()));
}

int Player::openFiles(const ZQPlayFileList &list)
{
    if (m_kind != ZQPLAY_KIND_FILE && m_kind != ZQPLAY_KIND_PLAYBACK)
        return ZQPLAY_OPEN_UNKNOWN;
    PlayFiles files;
    std::unique_ptr<MediaReader> reader;
    const int result = PlayFiles::load(list, &files, &reader);
    if (result != 0)
        return result;
    // The play thread may be reading the files open now; they are closed (and it stopped) first.
    bool open;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        open = m_filesOpen || m_reader;
    }
    if (open) {
        if (selfThread() || onRenderThread())
            return ZQPLAY_OPEN_UNKNOWN;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_filesOpen = false;
            setPlaying(false);
            ++m_generation;
        }
        joinThreads();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = false;
        m_reader.reset();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_files = std::move(files);
    m_fileIndex = 0;
    m_reader = std::move(reader);
    m_filesOpen = true;
    m_fileEnded = false;
    m_waitKey = true;
    return 0;
}

int Player::fileTimeRange(uint64_t *begin, uint64_t *end)
{
    PlayFiles files;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_filesOpen || !begin || !end)
            return -1;
        files = m_files;
    }
    int64_t first = 0, last = 0;
    if (files.timeRange(&first, &last) != 0)
        return -1;
    *begin = uint64_t(first);
    *end = uint64_t(last);
    return 0;
}

int Player::closeFiles()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_filesOpen)
            return -1;
        m_filesOpen = false;
        setPlaying(false);
        ++m_generation;
    }
    wake();
    // The play thread owns the reader while it runs; it lets go once it sees the files closed.
    if (m_thread.joinable() && !selfThread() && !onRenderThread()) {
        joinThreads();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = false;
    }
    // From one of our own threads (a callback) the reader may still be in use; it goes with the instance.
    if (selfThread() || onRenderThread())
        return 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reader.reset();
    m_files = PlayFiles();
    return 0;
}

int Player::addSyncMember(const std::shared_ptr<Player> &member)
{
    if (m_kind != ZQPLAY_KIND_SYNC || !member || member.get() == this || member->m_kind == ZQPLAY_KIND_SYNC)
        return -1;
    member->openCallbacks();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::weak_ptr<Player> &w : m_members)
            if (w.lock() == member)
                return 0;
        m_members.push_back(member);
    }
    void *window;
    {
        std::lock_guard<std::mutex> lock(member->m_mutex);
        member->m_syncClock = m_ownClock;
        member->m_syncOwner = shared_from_this();
        member->m_speed = m_ownClock->speed();
        if (member->m_kind == ZQPLAY_KIND_FILE && !member->m_filesOpen)
            return -1;
        member->setPlaying(true);
        member->m_renderedOnce = false;
        window = member->m_window;
        member->ensureThread();
    }
    if (window)
        attachSink(member->m_sink, window);
    member->wake();
    return 0;
}

int Player::removeSyncMember(const std::shared_ptr<Player> &member)
{
    if (m_kind != ZQPLAY_KIND_SYNC || !member)
        return -1;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_members.begin(); it != m_members.end(); ++it) {
            if (it->lock() == member) {
                m_members.erase(it);
                found = true;
                break;
            }
        }
    }
    if (!found)
        return -1;
    {
        std::lock_guard<std::mutex> lock(member->m_mutex);
        // Goes on alone from where it is.
        member->m_syncClock.reset();
        member->m_syncOwner.reset();
        member->m_ownClock->reset();
    }
    member->wake();
    return 0;
}

int Player::convertStart(const std::string &source, const std::string &target, void *user, ZQPlayProgressCallback progress)
{
    if (m_kind != ZQPLAY_KIND_FILE || source.empty() || target.empty() || m_convertThread.joinable())
        return -1;
    int result = 0;
    if (!openMediaReader(source, std::string(), &result))
        return -1;
    m_convertStop.store(false);
    m_callbacks.setProgress(progress, user);
    // The thread holds the instance: the progress callback may destroy it.
    std::shared_ptr<Player> self = shared_from_this();
    m_convertThread = std::thread([self, source, target] {
        const int r = convertRecordFile(source, target, self->m_convertStop,
                                        [&](int percent) { self->m_callbacks.progress(percent); });
        // A failed conversion reports -1 so that the caller does not wait for 100.
        if (r == -1)
            self->m_callbacks.progress(-1);
    });
    return 0;
}

int Player::convertStop()
{
    m_convertStop.store(true);
    m_callbacks.closeProgress();
    if (m_convertThread.joinable()) {
        if (m_convertThread.get_id() == std::this_thread::get_id())
            m_convertThread.detach();
        else
            m_convertThread.join();
    }
    return 0;
}

int Player::openSound()
{
    if (m_kind == ZQPLAY_KIND_SYNC)
        return -1;
    if (!AudioOutput::deviceAvailable())
        return -1;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_audioOut) {
        m_audioOut = std::make_unique<AudioOutput>();
        m_audioOut->setVolume(m_volume.load());
    }
    m_soundOn = true;
    return 0;
}

int Player::closeSound()
{
    std::unique_ptr<AudioOutput> out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_soundOn = false;
        if (!m_talk.active())
            out = std::move(m_audioOut);
    }
    return 0;
}

int Player::setVolume(int volume)
{
    if (volume < 0 || volume > 100)
        return -1;
    m_volume.store(volume);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_audioOut)
        m_audioOut->setVolume(volume);
    return 0;
}

int Player::startTalk(const ZQPlayTalkInfo &info)
{
    if (m_kind != ZQPLAY_KIND_TALK)
        return -1;
    const int result = m_talk.start(info);
    if (result != 0)
        return result;
    openCallbacks();
    std::lock_guard<std::mutex> lock(m_mutex);
    setPlaying(true);
    if (AudioOutput::deviceAvailable() && !m_audioOut) {
        m_audioOut = std::make_unique<AudioOutput>();
        m_audioOut->setVolume(m_volume.load());
    }
    ensureThread();
    return 0;
}

int Player::sendTalkData(const ZQPlayTalkData &data) { return m_talk.send(data); }

int Player::stopTalk()
{
    if (!m_talk.stop())
        return 0;
    std::unique_ptr<AudioOutput> out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_soundOn)
            out = std::move(m_audioOut);
    }
    closeCallbacks();
    return 0;
}

void Player::setDualCallback(ZQPlayDualCallback callback, void *user) { m_callbacks.setDual(callback, user); }

void Player::setAudioDbCallback(ZQPlayAudioDbCallback callback, void *user) { m_callbacks.setLevels(callback, user); }

int Player::capturePicture(const std::string &path) { return m_renderer.capture(path); }

int Player::startRecord(const std::string &path, const std::string &picture, int maxSizeMb, const std::string &password)
{
    if (path.empty() || m_kind == ZQPLAY_KIND_SYNC || m_kind == ZQPLAY_KIND_TALK)
        return -1;
    if (m_recorder.start(path, picture, maxSizeMb, password) != 0)
        return -1;
    // The picture of the clip from what shows now; without one, from the next picture shown.
    if (!picture.empty() && m_renderer.capture(picture) == 0)
        m_recorder.takePicture();
    return 0;
}

int Player::switchRecord(const std::string &path, const std::string &password)
{
    return path.empty() ? -1 : m_recorder.switchTo(path, password);
}

int Player::stopRecord(uint64_t *begin, uint64_t *end) { return m_recorder.stop(begin, end); }

int Player::fishSetMode(int installMode, int displayMode) { return m_fisheye.setMode(installMode, displayMode); }

int Player::fishControl(const ZQPlayFishControlInfo &control)
{
    const int result = m_fisheye.control(control);
    if (result == 0)
        refreshWindow();
    return result;
}

int Player::setProportion(int proportion)
{
    if (proportion < 0 || proportion > 3)
        return -1;
    {
        std::lock_guard<std::mutex> lock(m_sink->mutex);
        m_sink->proportion = proportion;
    }
    refreshWindow();
    return 0;
}

int Player::pictureSize(int *width, int *height)
{
    if (!width || !height)
        return -1;
    std::lock_guard<std::mutex> lock(m_sink->mutex);
    *width = m_sink->pictureSize.width();
    *height = m_sink->pictureSize.height();
    return 0;
}

int Player::adjustViewArea(int left, int right, int top, int bottom)
{
    {
        std::lock_guard<std::mutex> lock(m_sink->mutex);
        const QRect whole(QPoint(0, 0), m_sink->pictureSize);
        const QRect area = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(whole);
        m_sink->viewArea = (right <= left || bottom <= top || area.isEmpty() || area == whole) ? QRect() : area;
    }
    sendZoom();
    refreshWindow();
    return 0;
}

void Player::refreshWindow()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_rendering) {
            m_refreshWanted = true;
            m_renderWake.notify_all();
            return;
        }
    }
    m_renderer.refresh();
}

bool Player::refreshIfWanted(std::unique_lock<std::mutex> &lock)
{
    if (!m_refreshWanted)
        return false;
    m_refreshWanted = false;
    lock.unlock();
    m_renderer.refresh();
    lock.lock();
    return true;
}

bool Player::needPictures() const
{
    bool window;
    {
        std::lock_guard<std::mutex> lock(m_sink->mutex);
        window = m_sink->surface != nullptr || !m_sink->widgetSize.isEmpty();
    }
    const ZQPlayPictureRecord pictures = m_callbacks.pictureRecord();
    return window || m_window || pictures.callback || pictures.bufferCallback || m_callbacks.table().yuvFrame ||
           m_recorder.wantsPicture();
}

void Player::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        if (!m_playing) {
            m_wake.wait(lock);
            continue;
        }
        if (m_filesOpen && m_reverse) {
            playFileBackwards(lock);
            continue;
        }
        if (m_talk.active()) {
            lock.unlock();
            m_talk.reportLevels();
            lock.lock();
        }
        Frame frame;
        if (!nextFrame(&frame, lock))
            continue;
        handleFrame(frame, lock);
    }
}

void Player::playFileBackwards(std::unique_lock<std::mutex> &lock)
{
    applyPendingSeek(lock);
    if (m_fileEnded || !m_reader) {
        m_wake.wait_for(lock, std::chrono::microseconds(kPollUs));
        return;
    }
    const int64_t cursor = m_reverseCursor == INT64_MAX ? m_reader->endTime() + 1 : m_reverseCursor;
    std::vector<Frame> gop;
    MediaReader *reader = m_reader.get();
    const uint64_t generation = m_generation;
    lock.unlock();
    if (reader->seekTime(cursor - 1)) {
        Frame f;
        while (gop.size() < kMaxReverseGop && reader->read(&f) == 1 && f.header.time < cursor)
            if (f.header.isVideo())
                gop.push_back(f);
    }
    lock.lock();
    if (generation != m_generation)
        return;
    if (gop.empty() || !gop.front().header.isKey()) {
        waitRenderIdle(lock);
        if (generation != m_generation)
            return;
        m_fileEnded = true;
        sendMessage(ZQPLAY_MSG_FILE_END, lock);
        return;
    }
    m_reverseCursor = gop.front().header.time;
    m_waitKey = false;
    playReverseGop(gop, lock);
}

void Player::applyPendingSeek(std::unique_lock<std::mutex> &lock)
{
    if (!m_seek.pending)
        return;
    m_seek.pending = false;
    if (m_seek.file >= 0 && size_t(m_seek.file) != m_fileIndex) {
        if (!openFileAt(size_t(m_seek.file), lock))
            return;
    } else if (m_seek.file < 0 && m_seek.key < 0) {
        // A time over the whole list: the file that holds it.
        const PlayFiles files = m_files;
        const size_t current = m_fileIndex;
        const int64_t time = m_seek.time;
        lock.unlock();
        const int holding = files.holding(time, current);
        lock.lock();
        if (holding >= 0)
            openFileAt(size_t(holding), lock);
    }
    if (!m_reader)
        return;
    if (m_seek.key >= 0)
        m_reader->seekKeyIndex(m_seek.key);
    else
        m_reader->seekTime(m_seek.time);
    m_seek.key = -1;
    m_waitKey = true;
    m_decoder->reset();
    m_fileEnded = false;
}

bool Player::openFileAt(size_t index, std::unique_lock<std::mutex> &lock)
{
    if (index >= m_files.count())
        return false;
    const PlayFiles files = m_files;
    lock.unlock();
    int result = 0;
    std::unique_ptr<MediaReader> reader = files.open(index, &result);
    lock.lock();
    if (!reader) {
        sendMessage(result == ZQPLAY_OPEN_PASSWORD ? ZQPLAY_MSG_NEED_PASSWORD : ZQPLAY_MSG_DECODE_FAILED, lock);
        return false;
    }
    m_reader = std::move(reader);
    m_fileIndex = index;
    m_waitKey = true;
    return true;
}

bool Player::nextFrame(Frame *frame, std::unique_lock<std::mutex> &lock)
{
    if (m_filesOpen)
        return nextFileFrame(frame, lock);
    bool skipped = false;
    // Too far behind a live stream: it skips to its newest key frame.
    if (!m_queue.pop(frame, m_kind == ZQPLAY_KIND_LIVE ? size_t(m_cushionMax) : SIZE_MAX, &skipped)) {
        m_wake.wait_for(lock, std::chrono::microseconds(kPollUs * 5));
        return false;
    }
    if (skipped)
        m_ownClock->reset();
    if (m_queue.wantsMore())
        sendMessage(ZQPLAY_MSG_NEED_DATA, lock);
    return true;
}

bool Player::nextFileFrame(Frame *frame, std::unique_lock<std::mutex> &lock)
{
    applyPendingSeek(lock);
    if (m_fileEnded || !m_reader) {
        m_wake.wait_for(lock, std::chrono::microseconds(kPollUs * 5));
        return false;
    }
    MediaReader *reader = m_reader.get();
    const uint64_t generation = m_generation;
    lock.unlock();
    const int r = reader->read(frame);
    lock.lock();
    if (generation != m_generation || !m_filesOpen)
        return false;
    const int64_t end = m_files.endOf(m_fileIndex);
    if (r == 1 && (end <= 0 || frame->header.time <= end))
        return true;
    if (r == -2) {
        sendMessage(ZQPLAY_MSG_CRC_FAILED, lock);
        return false;
    }
    // End of this file (or of its part of the list): pictures still inside the decoder show first.
    drainDecoder(lock);
    waitRenderIdle(lock);
    if (generation != m_generation || !m_filesOpen)
        return false;
    if (m_fileIndex + 1 < m_files.count() && m_files.autoNext()) {
        if (openFileAt(m_fileIndex + 1, lock))
            sendMessage(ZQPLAY_MSG_FILE_NEXT, lock, (long long)m_fileIndex);
        else
            m_fileEnded = true;
        return false;
    }
    m_fileEnded = true;
    sendMessage(ZQPLAY_MSG_FILE_END, lock);
    return false;
}

void Player::handleFrame(Frame &frame, std::unique_lock<std::mutex> &lock)
{
    lock.unlock();
    m_callbacks.streamFrame(frame);
    m_recorder.write(frame);
    lock.lock();
    if (frame.header.isVideo())
        handleVideo(frame, lock);
    else if (frame.header.kind == FrameAudio)
        handleAudio(frame, lock);
}

void Player::handleAudio(const Frame &frame, std::unique_lock<std::mutex> &lock)
{
    const bool talking = m_talk.active();
    const bool play = (m_soundOn || talking) && m_audioOut;
    const bool pcm = m_callbacks.table().pcm != nullptr;
    if (!play && !pcm && !talking)
        return;
    std::shared_ptr<PlayClock> c = clock();
    const bool normalSpeed = m_kind == ZQPLAY_KIND_TALK || (!c->paused() && !c->reverse() && c->speed() == 1.0);
    lock.unlock();
    std::vector<int16_t> samples;
    int rate = 0, channels = 0;
    const bool ok = m_audioDecoder->decode(frame, &samples, &rate, &channels);
    if (ok && !samples.empty()) {
        if (pcm)
            m_callbacks.pcm(samples.data(), int(samples.size()), rate, channels);
        if (m_kind == ZQPLAY_KIND_TALK)
            m_talk.heard(samples.data(), samples.size());
    }
    lock.lock();
    if (ok && play && normalSpeed && m_audioOut && !samples.empty())
        m_audioOut->push(samples.data(), samples.size(), rate, channels);
}

bool Player::decodeFrame(const Frame &frame, std::vector<AVFrame *> *out)
{
    if (!m_decoder->isOpen() || m_decoder->codec() != frame.header.codec) {
        const int threads = VideoDecoder::threadsFor(s_playingVideo.load());
        if (!m_decoder->open(frame.header.codec, m_kind == ZQPLAY_KIND_LIVE, threads))
            return false;
    }
    return m_decoder->decode(frame.payload.data(), frame.payload.size(), frame.header.time, [&](AVFrame *f) {
        AVFrame *copy = av_frame_clone(f);
        if (copy)
            out->push_back(copy);
    });
}

void Player::handleVideo(Frame &frame, std::unique_lock<std::mutex> &lock)
{
    const bool fisheye = frame.header.flags & FlagFisheye;
    if (!m_sawVideo || fisheye != m_lastFisheye) {
        m_sawVideo = true;
        m_lastFisheye = fisheye;
        sendMessage(fisheye ? ZQPLAY_MSG_FISHEYE_FRAME : ZQPLAY_MSG_NORMAL_FRAME, lock);
    }
    const bool key = frame.header.isKey();
    if (m_waitKey) {
        if (!key)
            return;
        m_waitKey = false;
        m_decoder->reset();
    }
    if (m_reverse && !m_filesOpen) {
        // A device sends its GOPs newest first; each is shown backwards once it is complete.
        if (key && !m_reverseGop.empty()) {
            std::vector<Frame> gop;
            gop.swap(m_reverseGop);
            m_reverseGop.push_back(std::move(frame));
            playReverseGop(gop, lock);
        } else if (m_reverseGop.size() < kMaxReverseGop) {
            m_reverseGop.push_back(std::move(frame));
        }
        return;
    }
    if (!needPictures()) {
        m_decoderStale = true;
        m_playedTime.store(frame.header.time);
        return;
    }
    if (m_decoderStale) {
        if (!key)
            return;
        m_decoderStale = false;
        m_decoder->reset();
    }
    std::shared_ptr<PlayClock> c = clock();
    if (c->speed() >= kKeyOnlySpeed && !key && !c->paused())
        return;
    const uint64_t generation = m_generation;
    lock.unlock();
    std::vector<AVFrame *> pictures;
    bool ok = decodeFrame(frame, &pictures);
    const bool canDecode = m_decoder->isOpen();
    std::vector<QImage> prepared;
    for (const AVFrame *picture : pictures)
        prepared.push_back(m_renderer.prepare(picture));
    lock.lock();
    if (!canDecode) {
        if (!s_decoderFlag.exchange(true))
            sendMessage(ZQPLAY_MSG_DECODER_FAILED, lock);
        m_decoderStale = true;
    } else if (!ok) {
        if (!m_decodeErrorReported) {
            m_decodeErrorReported = true;
            sendMessage(ZQPLAY_MSG_DECODE_FAILED, lock);
        }
    } else {
        m_decodeErrorReported = false;
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (pictures[i]->pts >= m_showFrom)
            queuePicture(pictures[i], generation, lock, prepared[i]);
        av_frame_free(&pictures[i]);
    }
}

void Player::drainDecoder(std::unique_lock<std::mutex> &lock)
{
    if (!m_decoder->isOpen())
        return;
    const uint64_t generation = m_generation;
    lock.unlock();
    std::vector<AVFrame *> pictures;
    m_decoder->drain([&](AVFrame *f) { pictures.push_back(av_frame_clone(f)); });
    lock.lock();
    for (AVFrame *picture : pictures) {
        if (picture->pts >= m_showFrom)
            queuePicture(picture, generation, lock);
        av_frame_free(&picture);
    }
}

void Player::playReverseGop(std::vector<Frame> &gop, std::unique_lock<std::mutex> &lock)
{
    const uint64_t generation = m_generation;
    lock.unlock();
    std::vector<AVFrame *> pictures;
    m_decoder->reset();
    for (const Frame &f : gop)
        decodeFrame(f, &pictures);
    m_decoder->drain([&](AVFrame *f) { pictures.push_back(av_frame_clone(f)); });
    lock.lock();
    for (auto it = pictures.rbegin(); it != pictures.rend(); ++it) {
        AVFrame *picture = *it;
        queuePicture(picture, generation, lock);
        av_frame_free(&picture);
    }
}

void Player::queuePicture(AVFrame *picture, uint64_t generation, std::unique_lock<std::mutex> &lock,
                          const QImage &prepared)
{
    while (!m_stop && generation == m_generation && m_renderQueue.size() >= kRenderDepth)
        m_renderWake.wait(lock);
    if (m_stop || generation != m_generation)
        return;
    m_renderQueue.push_back({av_frame_clone(picture), generation, prepared});
    m_renderWake.notify_all();
}

void Player::waitRenderIdle(std::unique_lock<std::mutex> &lock)
{
    const uint64_t generation = m_generation;
    while (!m_stop && generation == m_generation && (!m_renderQueue.empty() || m_renderBusy))
        m_renderWake.wait(lock);
}

void Player::renderRun()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        // A refresh lets the lock go: a stop or a picture may have come meanwhile, so look again before waiting.
        if (refreshIfWanted(lock))
            continue;
        if (m_renderQueue.empty()) {
            m_renderWake.wait(lock);
            continue;
        }
        QueuedPicture q = m_renderQueue.front();
        m_renderQueue.pop_front();
        m_renderBusy = true;
        if (q.frame && q.generation == m_generation && waitForTime(q.frame->pts, lock))
            present(q, lock);
        av_frame_free(&q.frame);
        m_renderBusy = false;
        m_renderWake.notify_all();
    }
}

bool Player::waitForTime(int64_t time, std::unique_lock<std::mutex> &lock)
{
    const uint64_t generation = m_generation;
    for (;;) {
        if (m_stop || generation != m_generation)
            return false;
        if (refreshIfWanted(lock))
            continue;
        if (!m_playing) {
            m_renderWake.wait_for(lock, std::chrono::microseconds(kPollUs));
            continue;
        }
        std::shared_ptr<PlayClock> c = clock();
        if (c->paused()) {
            if (m_steps > 0) {
                --m_steps;
                c->anchor(time);
                return true;
            }
            if (!c->anchored()) {
                c->anchor(time);
                return true; // the first picture after a jump shows even while paused
            }
            if (m_kind == ZQPLAY_KIND_LIVE)
                return false;
            m_renderWake.wait_for(lock, std::chrono::microseconds(kPollUs));
            continue;
        }
        if (!c->anchored()) {
            c->anchor(time);
            return true;
        }
        const int64_t now = c->now();
        const bool reverse = c->reverse();
        const double speed = c->speed();
        const int64_t ahead = reverse ? now - time : time - now;
        if (ahead <= 0) {
            const int64_t late = -ahead;
            if (m_kind == ZQPLAY_KIND_LIVE) {
                if (late > kLiveResyncUs)
                    c->anchor(time);
                return true;
            }
            if (!m_syncClock && late > int64_t(kGapUs * speed)) {
                c->anchor(time);
                return true;
            }
            // A member of a synchronous play that falls behind skips pictures until it is back within a frame.
            if (m_syncClock)
                return late <= int64_t(kSyncLateUs * std::max(1.0, speed));
            return late <= int64_t(kLateDropUs * std::max(1.0, speed));
        }
        if (!m_syncClock && ahead > int64_t(kGapUs * speed)) {
            c->anchor(time);
            return true;
        }
        const int64_t waitUs = std::min<int64_t>(int64_t(double(ahead) / speed), kPollUs);
        m_renderWake.wait_for(lock, std::chrono::microseconds(std::max<int64_t>(1000, waitUs)));
    }
}

void Player::present(const QueuedPicture &queued, std::unique_lock<std::mutex> &lock)
{
    const AVFrame *frame = queued.frame;
    const int64_t time = frame->pts;
    const bool first = !m_renderedOnce;
    m_renderedOnce = true;
    const int count = ++m_pictureCount;
    lock.unlock();

    m_renderer.show(frame, queued.window);
    if (m_callbacks.table().yuvFrame) {
        ZQPlayYuvFrame yuv{};
        for (int i = 0; i < 3; ++i) {
            yuv.planes[i] = frame->data[i];
            yuv.strides[i] = frame->linesize[i];
        }
        yuv.width = frame->width;
        yuv.height = frame->height;
        yuv.time = time;
        m_callbacks.yuv(yuv);
    }
    const ZQPlayPictureRecord pictures = m_callbacks.pictureRecord();
    const std::string recordPicture = m_recorder.takePicture();
    const bool buffered = pictures.bufferCallback && pictures.bufferValue > 0 && count % pictures.bufferValue == 0;
    if (pictures.callback || buffered || !recordPicture.empty()) {
        const QImage whole = m_renderer.whole(frame);
        if (!whole.isNull()) {
            const ZQPlayPicture picture{whole.constBits(), whole.width(), whole.height(), int(whole.bytesPerLine()), 0, time};
            m_callbacks.picture(picture, buffered);
            if (!recordPicture.empty())
                savePicture(whole, recordPicture);
        }
    }
    m_playedTime.store(time);
    m_callbacks.playedTime(time);
    if (first) {
        m_callbacks.message(ZQPLAY_MSG_RENDER_PICTURE);
        sendZoom();
    }
    lock.lock();
}

} // namespace zqplay
