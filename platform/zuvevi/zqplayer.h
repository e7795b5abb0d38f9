#pragma once

#include "zqplay.h"
#include "zqplayframe.h"

#include <QImage>
#include <QRect>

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
class RecordWriter;
} // namespace zqmedia

namespace zqplay {

class AudioDecoder;
class AudioEncoder;
class AudioInput;
class AudioOutput;
class FrameSink;
class PictureConverter;
class VideoDecoder;

// Media time against wall time, at a speed, forwards or backwards. Shared by the members of a synchronous play.
class PlayClock
{
public:
    // INT64_MIN until the first picture anchors it.
    int64_t now() const;
    bool anchored() const;
    void anchor(int64_t media);
    void reset();
    void setSpeed(double speed, bool reverse);
    void setPaused(bool paused);
    bool paused() const;
    double speed() const;
    bool reverse() const;

private:
    int64_t nowLocked() const;
    mutable std::mutex m_mutex;
    bool m_anchored = false;
    bool m_paused = false;
    bool m_reverse = false;
    double m_speed = 1.0;
    int64_t m_media = 0;
    int64_t m_wall = 0;
};

// One play instance. Its own thread reads or receives frames, decodes, paces and hands pictures on;
// the API calls come from any thread and only change shared state under m_mutex.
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
    struct FileItem {
        std::string path;
        std::string password;
        int64_t begin = 0;
        int64_t end = 0;
    };
    struct Picture {
        QImage image;
        int64_t time = 0;
    };

    void ensureThread();
    void run();
    bool nextFrame(Frame *frame, std::unique_lock<std::mutex> &lock);
    bool openFileAt(size_t index, std::unique_lock<std::mutex> &lock);
    void applyPendingSeek(std::unique_lock<std::mutex> &lock);
    void handleFrame(Frame &frame, std::unique_lock<std::mutex> &lock);
    void handleVideo(Frame &frame, std::unique_lock<std::mutex> &lock);
    void handleAudio(const Frame &frame, std::unique_lock<std::mutex> &lock);
    void drainDecoder(std::unique_lock<std::mutex> &lock);
    void playReverseGop(std::vector<Frame> &gop, std::unique_lock<std::mutex> &lock);
    bool decodeFrame(const Frame &frame, std::vector<AVFrame *> *out);
    // Waits until the clock reaches the time; false when the picture is to be dropped.
    bool waitForTime(int64_t time, std::unique_lock<std::mutex> &lock);
    void present(AVFrame *frame, std::unique_lock<std::mutex> &lock);
    QImage renderForWindow(AVFrame *frame, QSize *pictureSize);
    void writeRecord(const Frame &frame, std::unique_lock<std::mutex> &lock);
    void closeRecordFile(bool announce, std::unique_lock<std::mutex> &lock);
    bool openRecordFile(const std::string &path, std::unique_lock<std::mutex> &lock);
    void sendMessage(int code, std::unique_lock<std::mutex> &lock, long long v1 = 0, long long v2 = 0);
    void sendText(const std::string &text, std::unique_lock<std::mutex> &lock);
    void sendZoom(std::unique_lock<std::mutex> &lock);
    void refreshFromLast();
    QImage dewarp(const AVFrame *frame, const QSize &target);
    void reportLevels();
    void talkCaptured(const int16_t *samples, size_t count);
    bool needPictures() const;
    std::shared_ptr<PlayClock> clock() const;
    void wake();
    bool selfThread() const;

    struct QueuedPicture {
        AVFrame *frame;
        uint64_t generation;
    };
    void renderRun();
    // Hands a decoded picture to the render thread; waits while it has enough.
    void queuePicture(AVFrame *picture, uint64_t generation, std::unique_lock<std::mutex> &lock);
    bool onRenderThread() const;
    void joinThreads();

    const int m_kind;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    // The play thread reads and decodes; the render thread paces, converts and hands pictures on, so
    // that converting one picture overlaps decoding the next.
    std::thread m_thread;
    std::thread m_renderThread;
    std::condition_variable m_renderWake;
    std::deque<QueuedPicture> m_renderQueue;
    bool m_renderBusy = false;
    // Until every queued picture is shown: an end is told after its last picture.
    void waitRenderIdle(std::unique_lock<std::mutex> &lock);
    bool m_stop = false;     // the thread ends
    bool m_playing = false;  // StartPlay was called
    uint64_t m_generation = 0; // bumped by every clear, so that a waiting picture is dropped

    // callbacks
    ZQPlayMessageCallback m_messageCallback = nullptr;
    void *m_messageUser = nullptr;
    ZQPlayMessageInfo m_messageRecord{};
    ZQPlayCallbackTable m_table{};
    ZQPlayPictureRecord m_pictureRecord{};
    ZQPlayZoomRecord m_zoomRecord{};
    ZQPlayDualCallback m_dualCallback = nullptr;
    void *m_dualUser = nullptr;
    ZQPlayAudioDbCallback m_dbCallback = nullptr;
    void *m_dbUser = nullptr;

    // network input
    std::deque<Frame> m_queue;
    size_t m_queueBytes = 0;
    bool m_answeredFull = false;
    int m_cushionMin = 1;
    int m_cushionMax = 200;
    bool m_waitKey = true;
    bool m_lastFisheye = false;
    bool m_sawVideo = false;
    bool m_reportedArrival = false;

    // files
    std::vector<FileItem> m_files;
    size_t m_fileIndex = 0;
    std::unique_ptr<MediaReader> m_reader;
    bool m_disableAutoNext = false;
    bool m_filesOpen = false;
    bool m_fileEnded = false;
    bool m_seekPending = false;
    int64_t m_seekTime = 0;
    int m_seekFile = -1;
    int m_seekKey = -1;
    int64_t m_showFrom = INT64_MIN; // pictures before this are decoded but not shown (exact seek)
    int64_t m_reverseCursor = INT64_MAX;
    std::vector<Frame> m_reverseGop; // network stream in reverse: frames of the GOP being gathered

    // play state
    std::shared_ptr<PlayClock> m_ownClock;
    std::shared_ptr<PlayClock> m_syncClock;
    std::vector<std::weak_ptr<Player>> m_members;
    std::weak_ptr<Player> m_syncOwner;
    bool m_reverse = false;
    double m_speed = 1.0;
    bool m_paused = false;
    int m_steps = 0;
    std::atomic<int64_t> m_playedTime{0};
    bool m_renderedOnce = false;

    // decoding and drawing
    std::unique_ptr<VideoDecoder> m_decoder;
    std::unique_ptr<PictureConverter> m_converter;
    std::unique_ptr<PictureConverter> m_fullConverter;
    bool m_decoderStale = false;
    bool m_decodeErrorReported = false;
    int64_t m_lastInputTime = 0;
    static std::atomic<bool> s_decoderFlag;
    mutable std::mutex m_lastMutex;
    AVFrame *m_lastFrame = nullptr;
    std::shared_ptr<FrameSink> m_sink;
    void *m_window = nullptr;
    int m_pictureCount = 0;
    int m_fishInstall = 0;
    int m_fishMode = 0;
    float m_fishPan = 0.f, m_fishTilt = 1.0f, m_fishZoom = 1.f;
    bool m_fishDragging = false;
    float m_fishDragX = 0.f, m_fishDragY = 0.f;
    std::mutex m_fishMutex;
    std::vector<int> m_fishMap;
    QSize m_fishMapSize;
    QSize m_fishSourceSize;
    float m_fishMapKey[4] = {};

    // recording
    std::unique_ptr<RecordWriter> m_record;
    std::unique_ptr<RecordWriter> m_nextRecord; // opened by a switch, used from the next key frame
    std::string m_nextRecordPath;
    std::string m_recordPath;
    std::string m_recordBase;
    std::string m_recordPassword;
    std::string m_recordPicture;
    int m_recordMaxMb = 0;
    int m_recordPart = 0;
    bool m_recordWaitKey = true;
    bool m_recording = false;
    int64_t m_recordFirst = 0;
    int64_t m_recordLast = 0;
    int64_t m_fileFirst = 0;
    int64_t m_fileLast = 0;
    std::string m_filePcBegin;

    // sound
    std::unique_ptr<AudioDecoder> m_audioDecoder;
    std::unique_ptr<AudioOutput> m_audioOut;
    std::atomic<int> m_volume{50};
    bool m_soundOn = false;

    // talk
    std::unique_ptr<AudioEncoder> m_talkEncoder;
    std::unique_ptr<AudioInput> m_talkInput;
    std::mutex m_talkMutex; // the encoder is fed from the capture thread and from callers
    bool m_talking = false;
    int m_talkCodec = 0;
    int m_talkRate = 8000;
    std::atomic<int> m_recordDb{0};
    std::atomic<int> m_playDb{0};
    int64_t m_lastDbReport = 0;
    std::mutex m_levelMutex;

    // conversion
    std::thread m_convertThread;
    std::atomic<bool> m_convertStop{false};
};

} // namespace zqplay
