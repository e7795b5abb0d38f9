#pragma once

#include <list>
#include <mutex>

// The cached-frame queue of the playing sessions: buffers of the C heap, owned by the queue until popped.
class wrapper_frame_queue
{
public:
    ~wrapper_frame_queue() { clear(); }

    // The oldest buffer, which the caller then frees with free(); null when empty.
    void *pop();
    void clear();

private:
    std::mutex m_lock;
    std::list<void *> m_buffers;
};
