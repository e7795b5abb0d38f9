#include "zqdevsimserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

void zqdevsimNameThread(const char *what)
{
    char name[16];
    std::snprintf(name, sizeof name, "devsim-%s", what);
    pthread_setname_np(pthread_self(), name);
}

zqdevsimserver::~zqdevsimserver()
{
    stop();
}

bool zqdevsimserver::start(int port, handler onConnection, const char *threadName)
{
    m_handler = std::move(onConnection);
    m_threadName = threadName;
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return false;
    const int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never another address
    address.sin_port = htons(uint16_t(port));
    socklen_t length = sizeof address;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(m_listenFd, 128) != 0 ||
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    m_port = ntohs(address.sin_port);
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    m_acceptor = std::thread([this] { acceptMain(); });
    return true;
}

void zqdevsimserver::acceptMain()
{
    zqdevsimNameThread("accept");
    while (!m_stopping) {
        pollfd p[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        if (::poll(p, 2, -1) <= 0 || !(p[0].revents & POLLIN))
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_stopping) {
            ::close(fd);
            break;
        }
        m_open.insert(fd);
        // Finished threads are collected here, so that a long run does not pile them up.
        for (auto it = m_threads.begin(); it != m_threads.end();) {
            if (*it->done) {
                it->thread.join();
                it = m_threads.erase(it);
            } else {
                ++it;
            }
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        m_threads.push_back(worker{std::thread([this, fd, done] {
                                       zqdevsimNameThread(m_threadName);
                                       m_handler(fd);
                                       std::lock_guard<std::mutex> lock(m_lock);
                                       m_open.erase(fd);
                                       ::close(fd);
                                       *done = true;
                                   }),
                                   done});
    }
}

void zqdevsimserver::dropConnections()
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (int fd : m_open)
        ::shutdown(fd, SHUT_RDWR);
}

void zqdevsimserver::stop()
{
    if (m_listenFd < 0)
        return;
    m_stopping = true;
    const uint64_t one = 1;
    if (::write(m_wakeFd, &one, sizeof one) < 0) {
        // A counter at its limit still wakes the poll.
    }
    if (m_acceptor.joinable())
        m_acceptor.join();
    std::list<worker> threads;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (int fd : m_open)
            ::shutdown(fd, SHUT_RDWR);
        threads.swap(m_threads);
    }
    for (worker &w : threads)
        if (w.thread.joinable())
            w.thread.join();
    ::close(m_listenFd);
    m_listenFd = -1;
    ::close(m_wakeFd);
    m_wakeFd = -1;
}

zqdevsimudpserver::~zqdevsimudpserver()
{
    stop();
}

void zqdevsimudpserver::start(int fd, const char *threadName, handler onDatagram)
{
    m_fd = fd;
    m_stopping = false;
    m_thread = std::thread([this, threadName, onDatagram] {
        zqdevsimNameThread(threadName);
        std::string buffer(65536, '\0');
        while (!m_stopping) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n =
                ::recvfrom(m_fd, &buffer[0], buffer.size(), 0, reinterpret_cast<sockaddr *>(&from), &fromLength);
            if (n > 0)
                onDatagram(m_fd, buffer.substr(0, size_t(n)), from);
        }
    });
}

void zqdevsimudpserver::stop()
{
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

int zqdevsimUdpSocket(int &port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}
