#include "zqplayer.h"

#include "zqaudio.h"
#include "zqmediafile.h"
#include "zqvideodecoder.h"
#include "zqvideosurface.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavutil/frame.h>
}

namespace zqplay {

namespace {

// A flow-controlled stream is told "full" beyond these.
constexpr size_t kMaxQueuedFrames = 120;
constexpr size_t kMaxQueuedBytes = 64u * 1024u * 1024u;
// A live stream never answers "full"; past this it drops its oldest GOPs.
constexpr size_t kMaxLiveFrames = 1000;
// A picture later than this (in media time) is dropped rather than shown during playback.
constexpr int64_t kLateDropUs = 250000;
constexpr int64_t kSyncLateUs = 40000;
// Live pictures later than this re-anchor the clock instead of racing to catch up.
constexpr int64_t kLiveResyncUs = 1000000;
// Recording gaps longer than this are skipped, not waited out.
constexpr int64_t kGapUs = 3000000;
constexpr int64_t kPollUs = 20000;
constexpr int64_t kRawFrameStepUs = 40000;
constexpr int64_t kLevelReportUs = 100000;
// From this speed on only key frames are decoded.
constexpr double kKeyOnlySpeed = 8.0;
constexpr size_t kMaxReverseGop = 300;

int64_t wallMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t utcMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

QString localText(int64_t microseconds)
{
    return QDateTime::fromMSecsSinceEpoch(microseconds / 1000).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

std::string partPath(const std::string &path, int part)
{
    if (part == 0)
        return path;
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    const std::string suffix = "_" + std::to_string(part);
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

const char *imageFormat(const std::string &path)
{
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return "PNG";
    if (suffix == QLatin1String("bmp"))
        return "BMP";
    return "JPG";
}

std::atomic<Player *> g_talkOwner{nullptr};

} // namespace

std::atomic<bool> Player::s_decoderFlag{false};

int64_t PlayClock::nowLocked() const
{
    if (!m_anchored)
        return INT64_MIN;
    if (m_paused)
        return m_media;
    const double elapsed = double(wallMicroseconds() - m_wall) * m_speed;
    return m_media + (m_reverse ? -int64_t(elapsed) : int64_t(elapsed));
}

int64_t PlayClock::now() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return nowLocked();
}

bool PlayClock::anchored() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_anchored;
}

void PlayClock::anchor(int64_t media)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_media = media;
    m_wall = wallMicroseconds();
    m_anchored = true;
}

void PlayClock::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_anchored = false;
}

void PlayClock::setSpeed(double speed, bool reverse)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_anchored) {
        m_media = nowLocked();
        m_wall = wallMicroseconds();
    }
    m_speed = speed;
    m_reverse = reverse;
}

void PlayClock::setPaused(bool paused)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_anchored) {
        m_media = nowLocked();
        m_wall = wallMicroseconds();
    }
    m_paused = paused;
}

bool PlayClock::paused() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_paused;
}

double PlayClock::speed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_speed;
}

bool PlayClock::reverse() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reverse;
}

Player::Player(int kind)
    : m_kind(kind), m_ownClock(std::make_shared<PlayClock>()), m_decoder(std::make_unique<VideoDecoder>()),
      m_converter(std::make_unique<PictureConverter>()), m_fullConverter(std::make_unique<PictureConverter>()),
      m_sink(std::make_shared<FrameSink>()), m_audioDecoder(std::make_unique<AudioDecoder>())
{
}

Player::~Player()
{
    shutdown();
    av_frame_free(&m_lastFrame);
}

bool Player::selfThread() const { return m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id(); }

void Player::wake()
{
    m_wake.notify_all();
    m_renderWake.notify_all();
}

bool Player::onRenderThread() const
{
    return m_renderThread.joinable() && m_renderThread.get_id() == std::this_thread::get_id();
}

void Player::joinThreads()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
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

void Player::queuePicture(AVFrame *picture, uint64_t generation, std::unique_lock<std::mutex> &lock)
{
    constexpr size_t kRenderDepth = 2;
    while (!m_stop && generation == m_generation && m_renderQueue.size() >= kRenderDepth)
        m_renderWake.wait(lock);
    if (m_stop || generation != m_generation)
        return;
    m_renderQueue.push_back({av_frame_clone(picture), generation});
    m_renderWake.notify_all();
}

void Player::renderRun()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        if (m_renderQueue.empty()) {
            m_renderWake.wait(lock);
            continue;
        }
        QueuedPicture q = m_renderQueue.front();
        m_renderQueue.pop_front();
        m_renderBusy = true;
        if (q.frame && q.generation == m_generation) {
            {
                std::lock_guard<std::mutex> lastLock(m_lastMutex);
                av_frame_free(&m_lastFrame);
                m_lastFrame = av_frame_clone(q.frame);
            }
            if (waitForTime(q.frame->pts, lock))
                present(q.frame, lock);
        }
        av_frame_free(&q.frame);
        m_renderBusy = false;
        m_renderWake.notify_all();
    }
}

void Player::waitRenderIdle(std::unique_lock<std::mutex> &lock)
{
    const uint64_t generation = m_generation;
    while (!m_stop && generation == m_generation && (!m_renderQueue.empty() || m_renderBusy))
        m_renderWake.wait(lock);
}

std::shared_ptr<PlayClock> Player::clock() const { return m_syncClock ? m_syncClock : m_ownClock; }

void Player::shutdown()
{
    convertStop();
    stopTalk();
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_stop = true;
        m_playing = false;
        if (m_recording)
            closeRecordFile(true, lock);
        m_recording = false;
        m_nextRecord.reset();
        m_members.clear();
        m_syncClock.reset();
    }
    joinThreads();
    m_audioOut.reset();
    detachSink(m_sink);
}

void Player::ensureThread()
{
    if (m_thread.joinable() || m_kind == ZQPLAY_KIND_SYNC)
        return;
    std::shared_ptr<Player> self = shared_from_this();
    m_thread = std::thread([self] { self->run(); });
    m_renderThread = std::thread([self] { self->renderRun(); });
}

int Player::setWindow(void *window, const ZQPlayWndInfo *)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_window = window;
    }
    if (window)
        attachSink(m_sink, window);
    else
        detachSink(m_sink);
    return 0;
}

int Player::startPlay()
{
    if (m_kind == ZQPLAY_KIND_SYNC) {
        m_ownClock->setPaused(false);
        return 0;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stop)
        return -1;
    if (m_kind == ZQPLAY_KIND_FILE && !m_filesOpen)
        return -1;
    m_playing = true;
    m_reportedArrival = false;
    m_renderedOnce = false;
    if (m_window)
        attachSink(m_sink, m_window);
    ensureThread();
    lock.unlock();
    wake();
    return 0;
}

int Player::stopPlay()
{
    if (m_kind == ZQPLAY_KIND_SYNC) {
        m_ownClock->setPaused(true);
        return 0;
    }
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_playing = false;
        ++m_generation;
        m_queue.clear();
        m_queueBytes = 0;
        if (m_recording) {
            closeRecordFile(true, lock);
            m_recording = false;
            m_nextRecord.reset();
        }
    }
    wake();
    closeSound();
    detachSink(m_sink);
    return 0;
}

int Player::inputFrame(const uint8_t *data, size_t length)
{
    if (m_kind == ZQPLAY_KIND_SYNC || m_kind == ZQPLAY_KIND_FILE)
        return -1;
    Frame frame;
    bool parsed = parseNetFrame(data, length, &frame);
    std::unique_lock<std::mutex> lock(m_mutex);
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
        if (!payload || size == 0 || size > kMaxPayload || !m_talking)
            return -1;
        frame = Frame();
        frame.header.kind = FrameAudio;
        frame.header.codec = uint8_t(m_talkCodec);
        frame.header.time = h.time;
        frame.header.sampleRate = uint32_t(m_talkRate);
        frame.header.audioChannels = 1;
        frame.header.payloadLength = uint32_t(size);
        frame.payload.assign(payload, payload + size);
        parsed = true;
    }
    if (!parsed || m_stop)
        return -1;
    if (frame.header.time == 0) {
        frame.header.time = m_kind == ZQPLAY_KIND_LIVE ? utcMicroseconds()
                                                       : (m_lastInputTime ? m_lastInputTime + kRawFrameStepUs : utcMicroseconds());
    }
    if (frame.header.isVideo())
        m_lastInputTime = frame.header.time;
    if (m_kind == ZQPLAY_KIND_PLAYBACK &&
        (m_queue.size() >= kMaxQueuedFrames || m_queueBytes >= kMaxQueuedBytes)) {
        m_answeredFull = true;
        return ZQPLAY_E_OUTOFMEMORY;
    }
    if (m_queue.size() >= kMaxLiveFrames) {
        // Drop whole GOPs from the front so that decoding resumes at a key frame.
        m_queue.pop_front();
        while (!m_queue.empty() && !m_queue.front().header.isKey())
            m_queue.pop_front();
        m_queueBytes = 0;
        for (const Frame &f : m_queue)
            m_queueBytes += f.payload.size();
    }
    m_queueBytes += frame.payload.size();
    m_queue.push_back(std::move(frame));
    const bool first = !m_reportedArrival && m_playing;
    if (first)
        m_reportedArrival = true;
    lock.unlock();
    wake();
    if (first) {
        std::unique_lock<std::mutex> relock(m_mutex);
        sendMessage(ZQPLAY_MSG_FRAME_ARRIVED, relock);
    }
    return 0;
}

void Player::setMessageCallback(ZQPlayMessageCallback callback, void *user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messageCallback = callback;
    m_messageUser = user;
}

void Player::setMessageRecord(const ZQPlayMessageInfo &record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messageRecord = record;
}

void Player::setCallbackTable(const ZQPlayCallbackTable &table)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_table = table;
}

void Player::setPictureRecord(const ZQPlayPictureRecord &record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pictureRecord = record;
}

void Player::setZoomRecord(const ZQPlayZoomRecord &record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_zoomRecord = record;
}

void Player::setDrawCallback(ZQPlayDrawCallback callback, void *user)
{
    {
        std::lock_guard<std::mutex> lock(m_sink->mutex);
        m_sink->drawCallback = callback;
        m_sink->drawUser = user;
    }
    m_sink->requestUpdate();
}

void Player::sendMessage(int code, std::unique_lock<std::mutex> &lock, long long v1, long long v2)
{
    const ZQPlayMessageCallback callback = m_messageCallback;
    void *user = m_messageUser;
    std::shared_ptr<Player> owner = m_syncOwner.lock();
    lock.unlock();
    if (callback)
        callback(code, user, v1, v2);
    if (owner && code == ZQPLAY_MSG_FILE_END) {
        std::unique_lock<std::mutex> ownerLock(owner->m_mutex);
        owner->sendMessage(code, ownerLock, v1, v2);
    }
    lock.lock();
}

void Player::sendText(const std::string &text, std::unique_lock<std::mutex> &lock)
{
    const ZQPlayTextCallback callback = m_table.text;
    void *user = m_table.textUser;
    lock.unlock();
    if (callback)
        callback(text.c_str(), user);
    lock.lock();
}

void Player::sendZoom(std::unique_lock<std::mutex> &lock)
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
    const ZQPlayZoomCallback callback = m_zoomRecord.callback;
    void *user = m_zoomRecord.user;
    lock.unlock();
    if (callback)
        callback(&info, user);
    lock.lock();
}

void Player::setCushion(int minimum, int maximum)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cushionMin = std::max(0, minimum);
    m_cushionMax = std::max(m_cushionMin + 1, maximum);
}

void Player::clearFlag(int flag)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (flag & 1) {
            m_waitKey = true;
            m_decoderStale = true;
            m_reverseGop.clear();
            ++m_generation;
            if (!m_syncClock)
                m_ownClock->reset();
        }
    }
    wake();
}

void Player::clearFrameBuffer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.clear();
        m_queueBytes = 0;
        m_answeredFull = false;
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

void Player::lost()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    sendMessage(ZQPLAY_MSG_DEVICE_LOST, lock);
}

void Player::resetPlay()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_queue.clear();
    m_queueBytes = 0;
    m_answeredFull = false;
    m_waitKey = true;
    m_decoderStale = true;
    m_reverseGop.clear();
    ++m_generation;
    if (!m_syncClock)
        m_ownClock->reset();
    wake();
    sendMessage(ZQPLAY_MSG_DEVICE_RESET, lock);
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
                    m_seekPending = true;
                    m_seekTime = at;
                    m_seekFile = int(m_fileIndex);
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
                member->m_wake.notify_all();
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
    if (fileIndex >= int(m_files.size()))
        return -1;
    m_seekPending = true;
    m_seekTime = time;
    m_seekFile = fileIndex;
    m_seekKey = -1;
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
    if (!m_filesOpen || keyIndex < 0 || fileIndex >= int(m_files.size()))
        return -1;
    m_seekPending = true;
    m_seekFile = fileIndex < 0 ? int(m_fileIndex) : fileIndex;
    m_seekKey = keyIndex;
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
    if (!list.entries || list.count <= 0)
        return ZQPLAY_OPEN_UNKNOWN;
    std::vector<FileItem> files;
    for (int i = 0; i < list.count; ++i) {
        const ZQPlayFileEntry &e = list.entries[i];
        FileItem item;
        item.path.assign(e.path, qstrnlen(e.path, sizeof e.path));
        item.password.assign(e.password, qstrnlen(e.password, sizeof e.password));
        item.begin = int64_t(e.beginTime);
        item.end = int64_t(e.endTime);
        files.push_back(item);
    }
    int result = 0;
    std::unique_ptr<MediaReader> reader = openMediaReader(files[0].path, files[0].password, &result);
    if (!reader)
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
            m_playing = false;
            ++m_generation;
        }
        joinThreads();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = false;
        m_reader.reset();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_files = files;
    m_fileIndex = 0;
    if (files[0].begin > 0)
        reader->seekTime(files[0].begin);
    m_reader = std::move(reader);
    m_disableAutoNext = list.disableAutoNext != 0;
    m_filesOpen = true;
    m_fileEnded = false;
    m_waitKey = true;
    return 0;
}

int Player::fileTimeRange(uint64_t *begin, uint64_t *end)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_filesOpen || !begin || !end)
        return -1;
    int64_t first = m_files.front().begin;
    int64_t last = m_files.back().end;
    if (first <= 0 || last <= 0) {
        int result = 0;
        // The reader of the file being played belongs to the play thread; these are opened afresh.
        std::unique_ptr<MediaReader> head = openMediaReader(m_files.front().path, m_files.front().password, &result);
        std::unique_ptr<MediaReader> tail =
            m_files.size() == 1 ? nullptr : openMediaReader(m_files.back().path, m_files.back().password, &result);
        if (!head)
            return -1;
        if (first <= 0)
            first = head->beginTime();
        if (last <= 0)
            last = tail ? tail->endTime() : head->endTime();
    }
    *begin = uint64_t(std::max<int64_t>(0, first));
    *end = uint64_t(std::max<int64_t>(0, last));
    return 0;
}

int Player::closeFiles()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_filesOpen)
            return -1;
        m_filesOpen = false;
        m_playing = false;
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
    m_files.clear();
    return 0;
}

int Player::addSyncMember(const std::shared_ptr<Player> &member)
{
    if (m_kind != ZQPLAY_KIND_SYNC || !member || member.get() == this || member->m_kind == ZQPLAY_KIND_SYNC)
        return -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::weak_ptr<Player> &w : m_members)
            if (w.lock() == member)
                return 0;
        m_members.push_back(member);
    }
    {
        std::lock_guard<std::mutex> lock(member->m_mutex);
        member->m_syncClock = m_ownClock;
        member->m_syncOwner = shared_from_this();
        member->m_speed = m_ownClock->speed();
        if (member->m_kind == ZQPLAY_KIND_FILE && !member->m_filesOpen)
            return -1;
        member->m_playing = true;
        member->m_renderedOnce = false;
        if (member->m_window)
            attachSink(member->m_sink, member->m_window);
        member->ensureThread();
    }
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
    m_convertThread = std::thread([this, source, target, user, progress] {
        const int r = convertRecordFile(source, target, m_convertStop, [&](int percent) {
            if (progress && !m_convertStop.load())
                progress(percent, user);
        });
        // A failed conversion reports -1 so that the caller does not wait for 100.
        if (r == -1 && progress && !m_convertStop.load())
            progress(-1, user);
    });
    return 0;
}

int Player::convertStop()
{
    m_convertStop.store(true);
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
        if (!m_talking)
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
    Player *expected = nullptr;
    if (!g_talkOwner.compare_exchange_strong(expected, this) && expected != this)
        return ZQPLAY_TALK_BUSY;
    const int codec = talkCodec(info.audioFormat);
    auto encoder = std::make_unique<AudioEncoder>();
    if (!encoder->open(codec, info.sampleRate > 0 ? info.sampleRate : 8000)) {
        g_talkOwner.store(nullptr);
        return -1;
    }
    {
        std::lock_guard<std::mutex> talkLock(m_talkMutex);
        m_talkRate = encoder->sampleRate();
        m_talkEncoder = std::move(encoder);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_talking = true;
        m_talkCodec = codec;
        m_playing = true;
        if (AudioOutput::deviceAvailable() && !m_audioOut) {
            m_audioOut = std::make_unique<AudioOutput>();
            m_audioOut->setVolume(m_volume.load());
        }
        ensureThread();
    }
    // Without a microphone the talk still plays the device's sound and sends what the caller gives.
    if (!info.disableRecord && AudioInput::deviceAvailable())
        m_talkInput = std::make_unique<AudioInput>(m_talkRate, [this](const int16_t *s, size_t n) { talkCaptured(s, n); });
    return 0;
}

void Player::talkCaptured(const int16_t *samples, size_t count)
{
    ZQPlayDualCallback callback;
    void *user;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_talking)
            return;
        callback = m_dualCallback;
        user = m_dualUser;
    }
    const int level = levelDb(samples, count);
    for (int seen = m_recordDb.load(); level > seen && !m_recordDb.compare_exchange_weak(seen, level);) {
    }
    {
        std::lock_guard<std::mutex> talkLock(m_talkMutex);
        if (m_talkEncoder)
            m_talkEncoder->encode(samples, count, [&](const uint8_t *data, int length) {
                if (callback)
                    callback(length, data, user);
            });
    }
    reportLevels();
}

void Player::reportLevels()
{
    ZQPlayAudioDbCallback callback;
    void *user;
    int recordDb, playDb;
    // Reports come from the capture side and the play thread; one at a time and in order.
    std::lock_guard<std::mutex> reportLock(m_levelMutex);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const int64_t now = wallMicroseconds();
        if (!m_talking || now - m_lastDbReport < kLevelReportUs)
            return;
        m_lastDbReport = now;
        callback = m_dbCallback;
        user = m_dbUser;
        // The loudest block of each side since the last report; a side that said nothing reads 0.
        recordDb = m_recordDb.exchange(0);
        playDb = m_playDb.exchange(0);
    }
    if (callback)
        callback(recordDb, playDb, user);
}

int Player::sendTalkData(const ZQPlayTalkData &data)
{
    if (!data.data || data.length <= 0)
        return -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_talking)
            return -1;
    }
    if (data.value == 0) {
        talkCaptured(static_cast<const int16_t *>(data.data), size_t(data.length) / sizeof(int16_t));
        return 0;
    }
    ZQPlayDualCallback callback;
    void *user;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        callback = m_dualCallback;
        user = m_dualUser;
    }
    if (callback)
        callback(data.length, data.data, user);
    return 0;
}

int Player::stopTalk()
{
    std::unique_ptr<AudioInput> input = std::move(m_talkInput);
    input.reset();
    std::unique_ptr<AudioOutput> out;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_talking)
            return 0;
        m_talking = false;
        if (!m_soundOn)
            out = std::move(m_audioOut);
    }
    {
        std::lock_guard<std::mutex> talkLock(m_talkMutex);
        m_talkEncoder.reset();
    }
    Player *self = this;
    g_talkOwner.compare_exchange_strong(self, nullptr);
    return 0;
}

void Player::setDualCallback(ZQPlayDualCallback callback, void *user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dualCallback = callback;
    m_dualUser = user;
}

void Player::setAudioDbCallback(ZQPlayAudioDbCallback callback, void *user)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dbCallback = callback;
    m_dbUser = user;
}

int Player::capturePicture(const std::string &path)
{
    if (path.empty())
        return -1;
    std::lock_guard<std::mutex> lock(m_lastMutex);
    if (!m_lastFrame)
        return -1;
    const QImage image = m_fullConverter->convert(m_lastFrame, QRect(), QSize(m_lastFrame->width, m_lastFrame->height));
    return !image.isNull() && image.save(QString::fromStdString(path), imageFormat(path), 90) ? 0 : -1;
}

bool Player::openRecordFile(const std::string &path, std::unique_lock<std::mutex> &)
{
    m_record = createRecordWriter(path, m_recordPassword);
    m_recordPath = path;
    m_fileFirst = m_fileLast = 0;
    return m_record != nullptr;
}

void Player::closeRecordFile(bool announce, std::unique_lock<std::mutex> &lock)
{
    if (!m_record)
        return;
    const bool wrote = m_fileFirst != 0;
    const bool ok = m_record->close();
    m_record.reset();
    if (!ok)
        sendMessage(ZQPLAY_MSG_FILE_WRITE_FAILED, lock);
    if (announce && wrote) {
        QJsonObject end;
        end.insert(QStringLiteral("file name"), QString::fromStdString(m_recordPath));
        end.insert(QStringLiteral("frame begin time"), localText(m_fileFirst));
        end.insert(QStringLiteral("frame end time"), localText(m_fileLast));
        end.insert(QStringLiteral("pc begin time"), QString::fromStdString(m_filePcBegin));
        end.insert(QStringLiteral("pc end time"), localText(utcMicroseconds()));
        sendText(QJsonDocument(QJsonObject{{QStringLiteral("record end"), end}}).toJson(QJsonDocument::Compact).toStdString(),
                 lock);
    }
}

int Player::startRecord(const std::string &path, const std::string &picture, int maxSizeMb, const std::string &password)
{
    if (path.empty() || m_kind == ZQPLAY_KIND_SYNC || m_kind == ZQPLAY_KIND_TALK)
        return -1;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_recording)
        return -1;
    m_recordPassword = password;
    if (!openRecordFile(path, lock)) {
        sendMessage(ZQPLAY_MSG_FILE_CREATE_FAILED, lock);
        return -1;
    }
    m_recordBase = path;
    m_recordPicture = picture;
    m_recordMaxMb = std::max(0, maxSizeMb);
    m_recordPart = 0;
    m_recordWaitKey = true;
    m_recording = true;
    m_recordFirst = m_recordLast = 0;
    lock.unlock();
    if (!picture.empty() && capturePicture(picture) == 0) {
        lock.lock();
        m_recordPicture.clear();
    }
    return 0;
}

int Player::switchRecord(const std::string &path, const std::string &password)
{
    if (path.empty())
        return -1;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_recording)
        return -1;
    std::unique_ptr<RecordWriter> next = createRecordWriter(path, password);
    if (!next) {
        sendMessage(ZQPLAY_MSG_FILE_CREATE_FAILED, lock);
        return -1;
    }
    m_recordPassword = password;
    m_nextRecord = std::move(next);
    m_nextRecordPath = path;
    return 0;
}

int Player::stopRecord(uint64_t *begin, uint64_t *end)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_recording)
        return -1;
    closeRecordFile(true, lock);
    if (m_nextRecord) {
        m_nextRecord->close();
        m_nextRecord.reset();
    }
    m_recording = false;
    if (begin)
        *begin = uint64_t(std::max<int64_t>(0, m_recordFirst));
    if (end)
        *end = uint64_t(std::max<int64_t>(0, m_recordLast));
    return 0;
}

void Player::writeRecord(const Frame &frame, std::unique_lock<std::mutex> &lock)
{
    if (!m_recording)
        return;
    const bool key = frame.header.isKey();
    if (m_recordWaitKey) {
        if (!key)
            return;
        m_recordWaitKey = false;
    }
    if (key && m_nextRecord) {
        closeRecordFile(true, lock);
        m_record = std::move(m_nextRecord);
        m_recordPath = m_nextRecordPath;
        m_recordBase = m_nextRecordPath;
        m_fileFirst = m_fileLast = 0;
        m_recordPart = 0;
    } else if (key && m_record && m_recordMaxMb > 0 &&
               m_record->size() + frame.payload.size() > uint64_t(m_recordMaxMb) * 1024u * 1024u && m_fileFirst != 0) {
        // The size limit rolls over to the next part at a key frame, so that every part plays alone.
        closeRecordFile(true, lock);
        ++m_recordPart;
        if (!openRecordFile(partPath(m_recordBase, m_recordPart), lock)) {
            m_recording = false;
            sendMessage(ZQPLAY_MSG_FILE_CREATE_FAILED, lock);
            return;
        }
    }
    if (!m_record)
        return;
    if (!m_record->write(frame)) {
        m_record.reset();
        m_recording = false;
        sendMessage(ZQPLAY_MSG_FILE_WRITE_FAILED, lock);
        return;
    }
    const int64_t t = frame.header.time;
    if (m_recordFirst == 0)
        m_recordFirst = t;
    m_recordLast = std::max(m_recordLast, t);
    if (m_fileFirst == 0) {
        m_fileFirst = t;
        m_fileLast = t;
        m_filePcBegin = localText(utcMicroseconds()).toStdString();
        QJsonObject begin;
        begin.insert(QStringLiteral("file name"), QString::fromStdString(m_recordPath));
        begin.insert(QStringLiteral("frame begin time"), localText(t));
        begin.insert(QStringLiteral("frame end time"), localText(t));
        begin.insert(QStringLiteral("pc begin time"), QString::fromStdString(m_filePcBegin));
        sendText(QJsonDocument(QJsonObject{{QStringLiteral("record begin"), begin}}).toJson(QJsonDocument::Compact).toStdString(),
                 lock);
    }
    m_fileLast = std::max(m_fileLast, t);
}

int Player::fishSetMode(int installMode, int displayMode)
{
    std::lock_guard<std::mutex> lock(m_fishMutex);
    m_fishInstall = installMode;
    m_fishMode = displayMode;
    m_fishPan = 0.f;
    m_fishTilt = installMode == 1 ? 0.f : 1.0f;
    m_fishZoom = 1.f;
    m_fishMap.clear();
    return 0;
}

int Player::fishControl(const ZQPlayFishControlInfo &control)
{
    constexpr float kStep = 0.05f;
    {
        std::lock_guard<std::mutex> lock(m_fishMutex);
        if (control.type == 0) {
            const float step = kStep * std::max(0.1f, control.x);
            if (!control.u.start)
                return 0;
            switch (control.code) {
            case 0: m_fishPan -= step; break;
            case 1: m_fishPan += step; break;
            case 2: m_fishTilt -= step; break;
            case 3: m_fishTilt += step; break;
            case 4: m_fishPan -= step; m_fishTilt -= step; break;
            case 5: m_fishPan += step; m_fishTilt -= step; break;
            case 6: m_fishPan -= step; m_fishTilt += step; break;
            case 7: m_fishPan += step; m_fishTilt += step; break;
            case 8: m_fishZoom *= 1.1f; break;
            case 9: m_fishZoom /= 1.1f; break;
            case 10: m_fishPan += 0.2f; break;
            default: return -1;
            }
        } else {
            switch (control.code) {
            case 0:
                if (m_fishDragging) {
                    m_fishPan += (control.x - m_fishDragX) * 0.01f;
                    m_fishTilt += (control.y - m_fishDragY) * 0.01f;
                    m_fishDragX = control.x;
                    m_fishDragY = control.y;
                }
                break;
            case 1: m_fishZoom *= control.u.delta > 0 ? 1.1f : 1.f / 1.1f; break;
            case 2: m_fishDragging = true; m_fishDragX = control.x; m_fishDragY = control.y; break;
            case 3: m_fishDragging = false; break;
            case 4:
            case 5: m_fishPan = 0.f; m_fishTilt = m_fishInstall == 1 ? 0.f : 1.0f; m_fishZoom = 1.f; break;
            default: return -1;
            }
        }
        m_fishTilt = std::clamp(m_fishTilt, m_fishInstall == 1 ? -1.2f : 0.f, 1.45f);
        m_fishZoom = std::clamp(m_fishZoom, 0.5f, 8.f);
    }
    refreshFromLast();
    return 0;
}

int Player::setProportion(int proportion)
{
    if (proportion < 0 || proportion > 3)
        return -1;
    {
        std::lock_guard<std::mutex> lock(m_sink->mutex);
        m_sink->proportion = proportion;
    }
    refreshFromLast();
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
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        sendZoom(lock);
    }
    refreshFromLast();
    return 0;
}

void Player::refreshFromLast()
{
    QImage image;
    {
        std::lock_guard<std::mutex> lock(m_lastMutex);
        if (!m_lastFrame)
            return;
        QSize picture;
        image = renderForWindow(m_lastFrame, &picture);
    }
    if (image.isNull())
        return;
    {
        std::lock_guard<std::mutex> lock(m_sink->mutex);
        m_sink->image = image;
    }
    m_sink->requestUpdate();
}

// Renders for the window's current layout; converter use is serialised by the caller
// (the play thread, or m_lastMutex for refreshes).
QImage Player::renderForWindow(AVFrame *frame, QSize *pictureSize)
{
    QSize window;
    QRect crop;
    int proportion = 0;
    *pictureSize = QSize(frame->width, frame->height);
    {
        std::lock_guard<std::mutex> lock(m_sink->mutex);
        m_sink->pictureSize = *pictureSize;
        window = m_sink->widgetSize;
        crop = m_sink->viewArea;
        proportion = m_sink->proportion;
    }
    if (window.isEmpty())
        return QImage();
    // Not m_mutex: a refresh holds m_lastMutex here, and the play thread takes the two the other way round.
    int fishMode;
    {
        std::lock_guard<std::mutex> lock(m_fishMutex);
        fishMode = m_fishMode;
    }
    if (fishMode != 0)
        return dewarp(frame, layoutRect(window, window, proportion).size());
    const QSize cropSize = crop.isEmpty() ? *pictureSize : crop.size();
    const QSize target = layoutRect(window, cropSize, proportion).size();
    PictureConverter *converter = onRenderThread() ? m_converter.get() : m_fullConverter.get();
    return converter->convert(frame, crop, target);
}

QImage Player::dewarp(const AVFrame *frame, const QSize &target)
{
    PictureConverter converter;
    const QImage source = converter.convert(frame, QRect(), QSize(frame->width, frame->height));
    if (source.isNull() || target.isEmpty())
        return QImage();
    std::lock_guard<std::mutex> lock(m_fishMutex);
    const float pan = m_fishPan, tilt = m_fishTilt, zoom = m_fishZoom;
    const float key[4] = {pan, tilt, zoom, float(m_fishInstall)};
    if (m_fishMapSize != target || m_fishSourceSize != source.size() || std::memcmp(key, m_fishMapKey, sizeof key) != 0) {
        // A virtual camera looking out of an equidistant 180-degree lens.
        m_fishMap.assign(size_t(target.width()) * size_t(target.height()), -1);
        const double cx = source.width() / 2.0, cy = source.height() / 2.0;
        const double radius = std::min(cx, cy);
        const double halfFov = std::tan(0.5 * 1.5708 / zoom);
        const double fx = std::sin(tilt) * std::cos(pan), fy = std::sin(tilt) * std::sin(pan), fz = std::cos(tilt);
        double rx = -std::sin(pan), ry = std::cos(pan), rz = 0;
        const double ux = fy * rz - fz * ry, uy = fz * rx - fx * rz, uz = fx * ry - fy * rx;
        const double aspect = double(target.height()) / target.width();
        for (int y = 0; y < target.height(); ++y) {
            for (int x = 0; x < target.width(); ++x) {
                const double u = (2.0 * (x + 0.5) / target.width() - 1.0) * halfFov;
                const double v = (2.0 * (y + 0.5) / target.height() - 1.0) * halfFov * aspect;
                const double dx = fx + u * rx + v * ux, dy = fy + u * ry + v * uy, dz = fz + u * rz + v * uz;
                const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
                const double theta = std::acos(std::clamp(dz / len, -1.0, 1.0));
                const double phi = std::atan2(dy, dx);
                const double r = theta / 1.5708 * radius;
                const int sx = int(cx + r * std::cos(phi));
                const int sy = int(cy + r * std::sin(phi));
                if (sx >= 0 && sy >= 0 && sx < source.width() && sy < source.height())
                    m_fishMap[size_t(y) * size_t(target.width()) + size_t(x)] = sy * source.width() + sx;
            }
        }
        m_fishMapSize = target;
        m_fishSourceSize = source.size();
        std::memcpy(m_fishMapKey, key, sizeof key);
    }
    QImage out(target, QImage::Format_RGB32);
    const QRgb *src = reinterpret_cast<const QRgb *>(source.constBits());
    const int srcStride = int(source.bytesPerLine() / 4);
    for (int y = 0; y < target.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < target.width(); ++x) {
            const int at = m_fishMap[size_t(y) * size_t(target.width()) + size_t(x)];
            line[x] = at < 0 ? qRgb(0, 0, 0) : src[(at / source.width()) * srcStride + at % source.width()];
        }
    }
    return out;
}

bool Player::needPictures() const
{
    bool window;
    {
        std::lock_guard<std::mutex> lock(m_sink->mutex);
        window = m_sink->surface != nullptr || !m_sink->widgetSize.isEmpty();
    }
    return window || m_window || m_pictureRecord.callback || m_pictureRecord.bufferCallback || m_table.yuvFrame ||
           !m_recordPicture.empty();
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
            applyPendingSeek(lock);
            if (m_fileEnded || !m_reader) {
                m_wake.wait_for(lock, std::chrono::microseconds(kPollUs));
                continue;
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
                continue;
            if (gop.empty() || !gop.front().header.isKey()) {
                waitRenderIdle(lock);
                if (generation != m_generation)
                    continue;
                m_fileEnded = true;
                sendMessage(ZQPLAY_MSG_FILE_END, lock);
                continue;
            }
            m_reverseCursor = gop.front().header.time;
            m_waitKey = false;
            playReverseGop(gop, lock);
            continue;
        }
        if (m_talking) {
            // Levels go out at a steady pace while the talk lasts, sound or not.
            lock.unlock();
            reportLevels();
            lock.lock();
        }
        Frame frame;
        if (!nextFrame(&frame, lock))
            continue;
        handleFrame(frame, lock);
    }
}

void Player::applyPendingSeek(std::unique_lock<std::mutex> &lock)
{
    if (!m_seekPending)
        return;
    m_seekPending = false;
    if (m_seekFile >= 0 && size_t(m_seekFile) != m_fileIndex) {
        if (!openFileAt(size_t(m_seekFile), lock))
            return;
    } else if (m_seekFile < 0 && m_seekKey < 0) {
        // A time over the whole list: the file that holds it.
        for (size_t i = 0; i < m_files.size(); ++i) {
            int result = 0;
            if (i == m_fileIndex)
                break;
            std::unique_ptr<MediaReader> probe = openMediaReader(m_files[i].path, m_files[i].password, &result);
            if (probe && m_seekTime >= probe->beginTime() && m_seekTime <= probe->endTime()) {
                openFileAt(i, lock);
                break;
            }
        }
    }
    if (!m_reader)
        return;
    if (m_seekKey >= 0)
        m_reader->seekKeyIndex(m_seekKey);
    else
        m_reader->seekTime(m_seekTime);
    m_seekKey = -1;
    m_waitKey = true;
    m_decoder->reset();
    m_fileEnded = false;
}

bool Player::openFileAt(size_t index, std::unique_lock<std::mutex> &lock)
{
    if (index >= m_files.size())
        return false;
    const FileItem item = m_files[index];
    lock.unlock();
    int result = 0;
    std::unique_ptr<MediaReader> reader = openMediaReader(item.path, item.password, &result);
    if (reader && item.begin > 0)
        reader->seekTime(item.begin);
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
    if (m_filesOpen) {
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
        const FileItem &item = m_files[m_fileIndex];
        if (r == 1 && (item.end <= 0 || frame->header.time <= item.end))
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
        if (m_fileIndex + 1 < m_files.size() && !m_disableAutoNext) {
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
    if (m_queue.empty()) {
        m_wake.wait_for(lock, std::chrono::microseconds(kPollUs * 5));
        return false;
    }
    if (m_kind == ZQPLAY_KIND_LIVE && m_queue.size() > size_t(m_cushionMax)) {
        // Too far behind a live stream: skip to its newest key frame.
        size_t lastKey = 0;
        for (size_t i = 0; i < m_queue.size(); ++i)
            if (m_queue[i].header.isKey())
                lastKey = i;
        for (size_t i = 0; i < lastKey; ++i) {
            m_queueBytes -= m_queue.front().payload.size();
            m_queue.pop_front();
        }
        m_ownClock->reset();
    }
    *frame = std::move(m_queue.front());
    m_queue.pop_front();
    m_queueBytes -= frame->payload.size();
    if (m_answeredFull && m_queue.size() <= kMaxQueuedFrames / 2 && m_queueBytes <= kMaxQueuedBytes / 2) {
        m_answeredFull = false;
        sendMessage(ZQPLAY_MSG_NEED_DATA, lock);
    }
    return true;
}

void Player::handleFrame(Frame &frame, std::unique_lock<std::mutex> &lock)
{
    if (m_table.streamFrame) {
        const ZQPlayStreamFrameCallback callback = m_table.streamFrame;
        void *user = m_table.user;
        lock.unlock();
        callback(frame.header.kind, frame.header.codec, frame.header.time, frame.payload.data(), int(frame.payload.size()),
                 user);
        lock.lock();
    }
    writeRecord(frame, lock);
    if (frame.header.isVideo())
        handleVideo(frame, lock);
    else if (frame.header.kind == FrameAudio)
        handleAudio(frame, lock);
}

void Player::handleAudio(const Frame &frame, std::unique_lock<std::mutex> &lock)
{
    const bool play = (m_soundOn || m_talking) && m_audioOut;
    const ZQPlayPcmCallback pcmCallback = m_table.pcm;
    void *user = m_table.user;
    if (!play && !pcmCallback && !m_talking)
        return;
    std::shared_ptr<PlayClock> c = clock();
    const bool normalSpeed = m_kind == ZQPLAY_KIND_TALK || (!c->paused() && !c->reverse() && c->speed() == 1.0);
    lock.unlock();
    std::vector<int16_t> samples;
    int rate = 0, channels = 0;
    const bool ok = m_audioDecoder->decode(frame, &samples, &rate, &channels);
    if (ok && !samples.empty()) {
        if (pcmCallback)
            pcmCallback(samples.data(), int(samples.size()), rate, channels, user);
        if (m_kind == ZQPLAY_KIND_TALK) {
            const int level = levelDb(samples.data(), samples.size());
            for (int seen = m_playDb.load(); level > seen && !m_playDb.compare_exchange_weak(seen, level);) {
            }
        }
    }
    lock.lock();
    if (ok && play && normalSpeed && m_audioOut && !samples.empty())
        m_audioOut->push(samples.data(), samples.size(), rate, channels);
}

bool Player::decodeFrame(const Frame &frame, std::vector<AVFrame *> *out)
{
    if (!m_decoder->isOpen() || m_decoder->codec() != frame.header.codec) {
        if (!m_decoder->open(frame.header.codec, m_kind == ZQPLAY_KIND_LIVE))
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
    for (AVFrame *picture : pictures) {
        if (picture->pts >= m_showFrom)
            queuePicture(picture, generation, lock);
        av_frame_free(&picture);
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

bool Player::waitForTime(int64_t time, std::unique_lock<std::mutex> &lock)
{
    const uint64_t generation = m_generation;
    for (;;) {
        if (m_stop || generation != m_generation)
            return false;
        if (!m_playing) {
            m_wake.wait_for(lock, std::chrono::microseconds(kPollUs));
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
            m_wake.wait_for(lock, std::chrono::microseconds(kPollUs));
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
        m_wake.wait_for(lock, std::chrono::microseconds(std::max<int64_t>(1000, waitUs)));
    }
}

void Player::present(AVFrame *frame, std::unique_lock<std::mutex> &lock)
{
    const int64_t time = frame->pts;
    const ZQPlayPictureRecord pictureRecord = m_pictureRecord;
    const ZQPlayYuvCallback yuvCallback = m_table.yuvFrame;
    const ZQPlayTimeCallback timeCallback = m_table.playedTime;
    void *tableUser = m_table.user;
    const std::string recordPicture = m_recordPicture;
    m_recordPicture.clear();
    const bool first = !m_renderedOnce;
    m_renderedOnce = true;
    const int count = ++m_pictureCount;
    lock.unlock();

    QSize pictureSize;
    const QImage image = renderForWindow(frame, &pictureSize);
    if (!image.isNull()) {
        {
            std::lock_guard<std::mutex> sinkLock(m_sink->mutex);
            m_sink->image = image;
        }
        m_sink->requestUpdate();
    }
    if (yuvCallback) {
        ZQPlayYuvFrame yuv{};
        for (int i = 0; i < 3; ++i) {
            yuv.planes[i] = frame->data[i];
            yuv.strides[i] = frame->linesize[i];
        }
        yuv.width = frame->width;
        yuv.height = frame->height;
        yuv.time = time;
        yuvCallback(&yuv, tableUser);
    }
    const bool buffered = pictureRecord.bufferCallback && pictureRecord.bufferValue > 0 && count % pictureRecord.bufferValue == 0;
    if (pictureRecord.callback || buffered || !recordPicture.empty()) {
        const QImage full = m_converter->convert(frame, QRect(), QSize(frame->width, frame->height));
        if (!full.isNull()) {
            ZQPlayPicture picture{full.constBits(), full.width(), full.height(), int(full.bytesPerLine()), 0, time};
            if (pictureRecord.callback)
                pictureRecord.callback(&picture, pictureRecord.user);
            if (buffered)
                pictureRecord.bufferCallback(&picture, pictureRecord.user);
            if (!recordPicture.empty())
                full.save(QString::fromStdString(recordPicture), imageFormat(recordPicture), 90);
        }
    }
    m_playedTime.store(time);
    if (timeCallback)
        timeCallback(time, tableUser);
    lock.lock();
    if (first) {
        sendMessage(ZQPLAY_MSG_RENDER_PICTURE, lock);
        sendZoom(lock);
    }
}

} // namespace zqplay
