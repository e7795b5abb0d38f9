#pragma once

#include "zqplay.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace zqplay {

class AudioEncoder;
class AudioInput;
class PlayCallbacks;

// The talk of a talk instance: what the caller hands in or the microphone hears goes out encoded in the talk
// format through the dual callback, and the loudness of both sides through the level callback. One talk at a time
// in the process. Any thread; the microphone calls in on the audio thread.
class TalkSession
{
public:
    explicit TalkSession(const PlayCallbacks &callbacks);
    ~TalkSession();
    TalkSession(const TalkSession &) = delete;
    TalkSession &operator=(const TalkSession &) = delete;

    // 0, -1, or ZQPLAY_TALK_BUSY while another instance talks.
    int start(const ZQPlayTalkInfo &info);
    // False when there was no talk.
    bool stop();
    int send(const ZQPlayTalkData &data);
    bool active() const { return m_active.load(); }
    // The codec and sample rate of the device's sound; false when there is no talk.
    bool format(int *codec, int *rate) const;
    // A block of the device's sound, for its level.
    void heard(const int16_t *samples, size_t count);
    // Levels go out at a steady pace while the talk lasts, whether anybody speaks or not.
    void reportLevels();

private:
    void said(const int16_t *samples, size_t count);
    void reportLevelsLocked();

    const PlayCallbacks &m_callbacks;
    // Packets and levels go out one at a time and in order; held while they are handed on.
    std::mutex m_sendMutex;
    mutable std::mutex m_mutex; // the encoder and the talk's format
    std::unique_ptr<AudioEncoder> m_encoder;
    std::unique_ptr<AudioInput> m_input;
    std::atomic<bool> m_active{false};
    int m_codec = 0;
    int m_rate = 8000;
    int64_t m_lastReport = 0;
    std::atomic<int> m_saidDb{0};
    std::atomic<int> m_heardDb{0};
};

} // namespace zqplay
