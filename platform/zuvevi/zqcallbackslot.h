#pragma once

#include "zqcallbackgate.h"

#include <memory>
#include <mutex>
#include <utility>

namespace zqplay {

// A function the caller registered and the user value it goes with.
template <class Fn>
struct CallbackTarget {
    Fn callback = nullptr;
    void *user = nullptr;
};

// One callback registration (a record of functions and user values, replaced as a whole) and the gate it runs
// through. Once set() or close() has returned, the registration before no longer runs, so that the caller may free
// its user value; called from inside that very callback they do not wait for it. Any thread.
template <class Record>
class CallbackSlot
{
public:
    void set(const Record &record)
    {
        std::shared_ptr<zqcallbackgate> old;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            old = std::exchange(m_gate, std::make_shared<zqcallbackgate>());
            m_record = record;
        }
        old->close();
    }

    // The registration stays but does not run until open().
    void close()
    {
        std::shared_ptr<zqcallbackgate> gate;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            gate = m_gate;
        }
        gate->close();
    }

    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_gate->closed())
            m_gate = std::make_shared<zqcallbackgate>();
    }

    Record record() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_record;
    }

    // Runs f(record) through the gate of the registration as it is now; false when that is closed.
    template <class F>
    bool call(F &&f) const
    {
        Record record;
        std::shared_ptr<zqcallbackgate> gate;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            record = m_record;
            gate = m_gate;
        }
        return gate->run([&] { f(record); });
    }

private:
    mutable std::mutex m_mutex;
    Record m_record{};
    std::shared_ptr<zqcallbackgate> m_gate = std::make_shared<zqcallbackgate>();
};

} // namespace zqplay
