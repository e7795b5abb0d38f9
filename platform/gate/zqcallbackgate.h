#pragma once

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// The door through which one registration, connection or session calls its owner back. Once close() has returned no
// callback runs or starts; close() called from inside a callback does not wait for that callback.
class zqcallbackgate
{
public:
    template <class F>
    bool run(F &&callback)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_closed)
                return false;
            m_inside.push_back(std::this_thread::get_id());
        }
        callback();
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_inside.erase(std::find(m_inside.begin(), m_inside.end(), std::this_thread::get_id()));
        }
        m_done.notify_all();
        return true;
    }

    void close()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_closed = true;
        const std::thread::id self = std::this_thread::get_id();
        m_done.wait(lock, [&] {
            return std::all_of(m_inside.begin(), m_inside.end(), [&](std::thread::id id) { return id == self; });
        });
    }

    bool closed() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_closed;
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_done;
    std::vector<std::thread::id> m_inside;
    bool m_closed = false;
};
