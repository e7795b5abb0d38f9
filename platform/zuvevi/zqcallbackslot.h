#pragma once

#include <mutex>

namespace zqplay {

// A function the caller registered and the user value it goes with.
template <class Fn>
struct CallbackTarget {
    Fn callback = nullptr;
    void *user = nullptr;
};

// One callback registration (a record of functions and user values, replaced as a whole). Any thread.
template <class Record>
class CallbackSlot
{
public:
    void set(const Record &record)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_record = record;
    }

    Record record() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_record;
    }

    // Runs f(record) with the registration as it is now.
    template <class F>
    bool call(F &&f) const
    {
        f(record());
        return true;
    }

private:
    mutable std::mutex m_mutex;
    Record m_record{};
};

} // namespace zqplay
