#include "zqnetwake.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

zqnetwake::zqnetwake() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

zqnetwake::~zqnetwake()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void zqnetwake::wake()
{
    // The counter is never read back, so the descriptor stays readable for every later wait.
    m_woken = true;
    const uint64_t one = 1;
    while (::write(m_fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

bool zqnetwake::woken() const
{
    return m_woken;
}

zqnetwake::Wait zqnetwake::waitFor(int fd, short events, int timeoutMs, const zqnetwake *wake)
{
    if (wake && wake->woken())
        return Wait::Woken;
    pollfd p[2] = {{fd, events, 0}, {wake ? wake->m_fd : -1, POLLIN, 0}};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            wait = int(left.count() < 0 ? 0 : left.count());
        }
        const int r = ::poll(p, 2, wait);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return Wait::Timeout;
        // A stop wins over data that came at the same moment.
        if (p[1].revents & POLLIN)
            return Wait::Woken;
        if (r > 0)
            return Wait::Ready;
        return Wait::Timeout;
    }
}
