#pragma once

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

class zqdevsimdevice;

// Answers LAN searches and network changes for every virtual device, on one UDP port of 127.0.0.1.
class zqdevsimsearch
{
public:
    using deviceList = std::function<std::vector<zqdevsimdevice *>()>;

    ~zqdevsimsearch();
    bool start(int port, deviceList devices);
    void stop();
    int port() const { return m_port; }

private:
    void run();

    deviceList m_devices;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};
