#pragma once

#include <cstdint>
#include <mutex>

namespace zqplay {

// Steady wall time and UTC, in microseconds.
int64_t wallMicroseconds();
int64_t utcMicroseconds();

// Media time against wall time, at a speed, forwards or backwards. Shared by the members of a synchronous play;
// any thread.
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

} // namespace zqplay
