#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

// A TCP listener on 127.0.0.1 that runs every accepted connection on a thread of its own.
class zqdevsimserver
{
public:
    using handler = std::function<void(int fd)>;

    zqdevsimserver() = default;
    ~zqdevsimserver();
    zqdevsimserver(const zqdevsimserver &) = delete;
    zqdevsimserver &operator=(const zqdevsimserver &) = delete;

    // Listens on the port (0: any free port); the handler owns nothing: the server closes the socket after it.
    bool start(int port, handler onConnection, const char *threadName);
    void stop();
    int port() const { return m_port; }
    // Closes every open connection (the handlers see their sockets end); the listener stays.
    void dropConnections();

private:
    void acceptMain();

    int m_listenFd = -1;
    int m_wakeFd = -1;  // wakes the acceptor for stop, so that an idle listener costs no wake-ups
    int m_port = 0;
    handler m_handler;
    const char *m_threadName = "devsim";
    std::atomic<bool> m_stopping{false};
    std::mutex m_lock;
    std::set<int> m_open;
    struct worker
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::list<worker> m_threads;
    std::thread m_acceptor;
};

struct sockaddr_in;

// One bound UDP socket answered on a thread of its own: the handler gets each datagram with its sender.
class zqdevsimudpserver
{
public:
    using handler = std::function<void(int fd, const std::string &datagram, const sockaddr_in &from)>;

    ~zqdevsimudpserver();
    // Owns the socket from here on.
    void start(int fd, const char *threadName, handler onDatagram);
    void stop();

private:
    int m_fd = -1;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

// Binds a UDP socket on 127.0.0.1; fd or -1. The port is written back when 0 was asked.
int zqdevsimUdpSocket(int &port);
void zqdevsimNameThread(const char *what);
