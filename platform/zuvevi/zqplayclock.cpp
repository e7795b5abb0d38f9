#include "zqplayclock.h"

#include <chrono>

namespace zqplay {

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

} // namespace zqplay
