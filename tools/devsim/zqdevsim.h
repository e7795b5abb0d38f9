#pragma once

#include "zqdevsimconfig.h"

#include <json/json.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class zqdevsimdevice;
class zqdevsimforwarder;
class zqdevsimmulticast;
class zqdevsimsearch;
class zqdevsimserver;
class zqdevsimtls;

// The virtual devices of one run: one or more devices on 127.0.0.1, the LAN search answers, the P2P
// forwarder, the test certificate authority and, when asked for, the control server. Tests run it in their
// own process; the zqdevsim program runs it on its own.
class zqdevsim
{
public:
    explicit zqdevsim(const zqdevsimconfig &config = zqdevsimconfig());
    ~zqdevsim();
    zqdevsim(const zqdevsim &) = delete;
    zqdevsim &operator=(const zqdevsim &) = delete;

    bool start(std::string *error = nullptr);
    void stop();

    // Adds and starts a device; its number, or -1 with the reason in error.
    int addDevice(const zqdevsimdeviceconfig &config, std::string *error = nullptr);
    zqdevsimdevice *device(int index) const;
    int deviceCount() const;

    int searchPort() const;
    int forwarderPort() const;
    int controlPort() const;
    std::string caFile() const;

    // One command of the control interface (see zqdevsimcontrol.h): the JSON answer.
    Json::Value command(const Json::Value &command);

private:
    std::vector<zqdevsimdevice *> devices() const;
    int resolve(const std::string &id, int port) const;

    zqdevsimconfig m_config;
    std::string m_folder;
    bool m_ownFolder = false;
    bool m_started = false;
    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<zqdevsimdevice>> m_devices;
    std::unique_ptr<zqdevsimtls> m_tls;
    std::unique_ptr<zqdevsimforwarder> m_forwarder;
    std::unique_ptr<zqdevsimsearch> m_search;
    std::unique_ptr<zqdevsimserver> m_control;
    std::unique_ptr<zqdevsimmulticast> m_multicast;
};
