#include "wrapper_frame_queue.h"

#include <cstdlib>

void *wrapper_frame_queue::pop()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_buffers.empty())
        return nullptr;
    void *buffer = m_buffers.front();
    m_buffers.pop_front();
    return buffer;
}

void wrapper_frame_queue::clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (void *buffer : m_buffers)
        std::free(buffer);
    m_buffers.clear();
}
