#include "zqframequeue.h"

namespace zqplay {

namespace {

// A flow-controlled stream is told "full" beyond these.
constexpr size_t kMaxQueuedFrames = 120;
constexpr size_t kMaxQueuedBytes = 64u * 1024u * 1024u;
// A live stream never answers "full"; past this it drops its oldest GOPs.
constexpr size_t kMaxLiveFrames = 1000;

} // namespace

bool FrameQueue::push(Frame &&frame, bool flowControlled)
{
    if (flowControlled && (m_frames.size() >= kMaxQueuedFrames || m_bytes >= kMaxQueuedBytes)) {
        m_answeredFull = true;
        return false;
    }
    if (m_frames.size() >= kMaxLiveFrames) {
        // Whole GOPs go from the front, so that decoding resumes at a key frame.
        m_frames.pop_front();
        while (!m_frames.empty() && !m_frames.front().header.isKey())
            m_frames.pop_front();
        m_bytes = 0;
        for (const Frame &f : m_frames)
            m_bytes += f.payload.size();
    }
    m_bytes += frame.payload.size();
    m_frames.push_back(std::move(frame));
    return true;
}

bool FrameQueue::pop(Frame *frame, size_t lagLimit, bool *skipped)
{
    *skipped = false;
    if (m_frames.empty())
        return false;
    if (m_frames.size() > lagLimit) {
        size_t lastKey = 0;
        for (size_t i = 0; i < m_frames.size(); ++i)
            if (m_frames[i].header.isKey())
                lastKey = i;
        for (size_t i = 0; i < lastKey; ++i) {
            m_bytes -= m_frames.front().payload.size();
            m_frames.pop_front();
        }
        *skipped = true;
    }
    *frame = std::move(m_frames.front());
    m_frames.pop_front();
    m_bytes -= frame->payload.size();
    return true;
}

bool FrameQueue::wantsMore()
{
    if (!m_answeredFull || m_frames.size() > kMaxQueuedFrames / 2 || m_bytes > kMaxQueuedBytes / 2)
        return false;
    m_answeredFull = false;
    return true;
}

void FrameQueue::clear()
{
    m_frames.clear();
    m_bytes = 0;
}

void FrameQueue::reset()
{
    clear();
    m_answeredFull = false;
}

} // namespace zqplay
