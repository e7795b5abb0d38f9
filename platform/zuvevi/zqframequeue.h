#pragma once

#include "zqplayframe.h"

#include <deque>

namespace zqplay {

// Frames given to an instance, waiting for its play thread. Guarded by the player's lock.
class FrameQueue
{
public:
    // A flow-controlled stream is refused beyond the limits (false: the caller holds it until asked for more); a
    // live one gives way from the front.
    bool push(Frame &&frame, bool flowControlled);
    // A stream further behind than the lag limit skips to its newest key frame first; *skipped tells.
    bool pop(Frame *frame, size_t lagLimit, bool *skipped);
    // True once after a refusal, when the queue has drained far enough to take frames again.
    bool wantsMore();
    bool empty() const { return m_frames.empty(); }
    // The frames only; a refusal told before still waits for wantsMore().
    void clear();
    // The frames and any refusal told before.
    void reset();

private:
    std::deque<Frame> m_frames;
    size_t m_bytes = 0;
    bool m_answeredFull = false;
};

} // namespace zqplay
