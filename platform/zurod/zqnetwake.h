#pragma once

#include <atomic>

// A stop signal that a thread blocked on a socket can wait for next to the socket: once woken it stays
// woken, so a wait that starts after the stop returns at once as well. Any thread may wake it.
class zqnetwake
{
public:
    enum class Wait { Ready, Timeout, Woken };

    zqnetwake();
    ~zqnetwake();
    zqnetwake(const zqnetwake &) = delete;
    zqnetwake &operator=(const zqnetwake &) = delete;

    void wake();
    bool woken() const;
    // Readable once woken.
    int fd() const { return m_fd; }

    // Waits until fd shows one of the events, the time-out passes (negative: none) or the wake comes.
    // Without a wake it waits on fd alone.
    static Wait waitFor(int fd, short events, int timeoutMs, const zqnetwake *wake);

private:
    int m_fd = -1;
    std::atomic<bool> m_woken{false};
};
