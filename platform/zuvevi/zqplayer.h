#pragma once

// Locks of a play instance, and the order in which they are taken: one may be taken while holding those above it,
// never one above while holding one below. No lock but the first is held while a callback runs.
//
//  1. TalkSession::m_sendMutex   the talk's packets and levels, handed on one at a time and in order.
//  2. Player::m_mutex            play state: started or stopped, the generation that drops stale pictures, the
//                                network queue, the files and where they are read, speed and direction, the members
//                                of a synchronous play, the render queue. A synchronous play takes its own before
//                                its members'.
//  3. LocalRecorder::m_mutex     the record files.
//  4. PictureRenderer::m_mutex   the picture shown last and the converters but the play thread's; held while
//                                converting.
//  5. FisheyeView::m_mutex       the fisheye view and its map.
//  6. FrameSink::mutex           what the window shows and how it lays it out.
//  7. PlayClock::m_mutex         media time against wall time.
//  8. TalkSession::m_mutex       the talk's encoder and format.
//  9. CallbackSlot::m_mutex      a callback registration; then the lock of its gate.

#include "zqfisheyeview.h"
#include "zqframequeue.h"
#include "zqlocalrecorder.h"
#include "zqplay.h"
#include "zqplaycallbacks.h"
#include "zqplayfiles.h"
#include "zqpicturerenderer.h"
#include "zqtalksession.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct AVFrame;

namespace zqmedia {
class MediaReader;
}

namespace zqplay {

class AudioDecoder;
class AudioOutput;
class FrameSink;
class PlayClock;
class VideoDecoder;

// One play instance. Its play thread reads or receives frames and decodes them; its render thread paces the
// pictures and hands them on, so that handing one on overlaps decoding the next. The API calls come from any
// thread and change shared state under m_mutex.
class Player : public std::enable_shared_from_this<Player>
{
public:
    explicit Player(int kind);
    ~Player();
    Player(const Player &) = delete;
    Player &operator=(const Player &) = delete;

    int kind() const { return m_kind; }
    void shutdown();

    int setWindow(void *window, const ZQPlayWndInfo *info);
    int startPlay();
    int stopPlay();
    int inputFrame(const uint8_t *data, size_t length);

    void setMessageCallback(ZQPlayMessageCallback callback, void *user);
    void setMessageRecord(const ZQPlayMessageInfo &record);
    void setCallbackTable(const ZQPlayCallbackTable &table);
    void setPictureRecord(const ZQPlayPictureRecord &record);
    void setZoomRecord(const ZQPlayZoomRecord &record);
    void setDrawCallback(ZQPlayDrawCallback callback, void *user);

    void setCushion(int minimum, int maximum);
    void clearFlag(int flag);
    void clearFrameBuffer();
    void clearTime();
    void lost();
    void resetPlay();

    int setPlayMode(int mode);
    int seekTime(int64_t time, int fileIndex);
    int seekKeyFrame(int fileIndex, int keyIndex);
    uint64_t playedTime() const;

    int openFiles(const ZQPlayFileList &list);
    int fileTimeRange(uint64_t *begin, uint64_t *end);
    int closeFiles();

    int addSyncMember(const std::shared_ptr<Player> &member);
    int removeSyncMember(const std::shared_ptr<Player> &member);

    int convertStart(const std::string &source, const std::string &target, void *user, ZQPlayProgressCallback progress);
    int convertStop();

    int openSound();
    int closeSound();
    int setVolume(int volume);
    int volume() const { return m_volume.load(); }

    int startTalk(const ZQPlayTalkInfo &info);
    int sendTalkData(const ZQPlayTalkData &data);
    int stopTalk();
    void setDualCallback(ZQPlayDualCallback callback, void *user);
    void setAudioDbCallback(ZQPlayAudioDbCallback callback, void *user);

    int capturePicture(const std::string &path);
    int startRecord(const std::string &path, const std::string &picture, int maxSizeMb, const std::string &password);
    int switchRecord(const std::string &path, const std::string &password);
    int stopRecord(uint64_t *begin, uint64_t *end);

    int fishSetMode(int installMode, int displayMode);
    int fishControl(const ZQPlayFishControlInfo &control);
    int setProportion(int proportion);
    int pictureSize(int *width, int *height);
    int adjustViewArea(int left, int right, int top, int bottom);

    std::shared_ptr<FrameSink> sink() const { return m_sink; }
    static void clearDecoderFlag() { s_decoderFlag.store(false); }

private:
    struct QueuedPicture {
        AVFrame *frame;
        uint64_t generation;
        QImage window; // made ahead by the play thread, or null
    };
    // A jump the caller asked for, waiting for the play thread.
    struct Seek {
        bool pending = false;
        int64_t time = 0;
        int file = -1;
        int key = -1;
    };

    // play thread
    void ensureThread();
    void run();
    bool nextFrame(Frame *frame, std::unique_lock<std::mutex> &lock);
    bool nextFileFrame(Frame *frame, std::unique_lock<std::mutex> &lock);
    void playFileBackwards(std::unique_lock<std::mutex> &lock);
    bool openFileAt(size_t index, std::unique_lock<std::mutex> &lock);
    void applyPendingSeek(std::unique_lock<std::mutex> &lock);
    void handleFrame(Frame &frame, std::unique_lock<std::mutex> &lock);
    void handleVideo(Frame &frame, std::unique_lock<std::mutex> &lock);
    void handleAudio(const Frame &frame, std::unique_lock<std::mutex> &lock);
    void drainDecoder(std::unique_lock<std::mutex> &lock);
    void playReverseGop(std::vector<Frame> &gop, std::unique_lock<std::mutex> &lock);
    bool decodeFrame(const Frame &frame, std::vector<AVFrame *> *out);
    // Hands a decoded picture to the render thread; waits while it has enough.
    void queuePicture(AVFrame *picture, uint64_t generation, std::unique_lock<std::mutex> &lock,
                      const QImage &prepared = QImage());
    // Until every queued picture is shown: an end is told after its last picture.
    void waitRenderIdle(std::unique_lock<std::mutex> &lock);

    // render thread
    void renderRun();
    // Waits until the clock reaches the time; false when the picture is to be dropped.
    bool waitForTime(int64_t time, std::unique_lock<std::mutex> &lock);
    void present(const QueuedPicture &queued, std::unique_lock<std::mutex> &lock);
    // Any thread: the window's picture again for a changed layout, made by the render thread when there is one.
    void refreshWindow();
    // Render thread: false when there was nothing to refresh.
    bool refreshIfWanted(std::unique_lock<std::mutex> &lock);

    // The stream starts afresh: from a key frame, on a clock taken anew. Under m_mutex.
    void restartStream();
    // Start and stop of the play or talk for every callback but a conversion's progress.
    void openCallbacks();
    void closeCallbacks();
    void sendMessage(int code, std::unique_lock<std::mutex> &lock, long long v1 = 0, long long v2 = 0);
    void sendZoom();
    // Under m_mutex; counts the instances that play video, whose decoders share the processor.
    void setPlaying(bool playing);
    bool needPictures() const;
    std::shared_ptr<PlayClock> clock() const;
    void wake();
    bool selfThread() const;
    bool onRenderThread() const;
    void joinThreads();

    const int m_kind;
    PlayCallbacks m_callbacks;
    const std::shared_ptr<FrameSink> m_sink;
    FisheyeView m_fisheye;
    PictureRenderer m_renderer;
    LocalRecorder m_recorder;
    TalkSession m_talk;

    mutable std::mutex m_mutex;
    // m_wake wakes the play thread; m_renderWake the render thread, and a play thread waiting for room in the render
    // queue. A new frame wakes only the play thread, which a wall of windows would otherwise pay for twice.
    std::condition_variable m_wake;
    std::condition_variable m_renderWake;
    std::thread m_thread;
    std::thread m_renderThread;
    std::deque<QueuedPicture> m_renderQueue;
    bool m_renderBusy = false;
    bool m_rendering = false; // the render thread runs
    bool m_refreshWanted = false;
    bool m_stop = false;       // the threads end
    bool m_playing = false;    // StartPlay was called
    uint64_t m_generation = 0; // bumped by every clear, so that a waiting picture is dropped

    // network input
    FrameQueue m_queue;
    int m_cushionMin = 1;
    int m_cushionMax = 200;
    bool m_waitKey = true;
    bool m_lastFisheye = false;
    bool m_sawVideo = false;
    bool m_reportedArrival = false;
    int64_t m_lastInputTime = 0;
    std::vector<Frame> m_reverseGop; // network stream in reverse: frames of the GOP being gathered

    // files
    PlayFiles m_files;
    size_t m_fileIndex = 0;
    std::unique_ptr<MediaReader> m_reader;
    bool m_filesOpen = false;
    bool m_fileEnded = false;
    Seek m_seek;
    int64_t m_showFrom = INT64_MIN; // pictures before this are decoded but not shown (exact seek)
    int64_t m_reverseCursor = INT64_MAX;

    // pace
    std::shared_ptr<PlayClock> m_ownClock;
    std::shared_ptr<PlayClock> m_syncClock;
    std::vector<std::weak_ptr<Player>> m_members;
    std::weak_ptr<Player> m_syncOwner;
    bool m_reverse = false;
    double m_speed = 1.0;
    int m_steps = 0;
    std::atomic<int64_t> m_playedTime{0};
    bool m_renderedOnce = false;
    int m_pictureCount = 0;

    // decoding
    std::unique_ptr<VideoDecoder> m_decoder;
    bool m_decoderStale = false;
    bool m_decodeErrorReported = false;
    static std::atomic<bool> s_decoderFlag;
    static std::atomic<int> s_playingVideo;
    void *m_window = nullptr;

    // sound
    std::unique_ptr<AudioDecoder> m_audioDecoder;
    std::unique_ptr<AudioOutput> m_audioOut;
    std::atomic<int> m_volume{50};
    bool m_soundOn = false;

    // conversion of a record file
    std::thread m_convertThread;
    std::atomic<bool> m_convertStop{false};
};

} // namespace zqplay
