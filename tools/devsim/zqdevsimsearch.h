#pragma once

#include "zqdevsimserver.h"

#include <functional>
#include <string>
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
    void answer(int fd, const std::string &datagram, const sockaddr_in &from);

    deviceList m_devices;
    int m_port = 0;
    zqdevsimudpserver m_udp;
};
