#pragma once

#include "zqdevsimconfig.h"

#include <memory>
#include <string>
#include <vector>

class zqdevsim;
class zqdevsimdevice;

// What a test or a benchmark needs to reach one device of a fleet.
struct zqdevsimfleetdevice
{
    int index = 0;  // in the fleet and in its zqdevsim
    std::string kind;  // "recorder", "ipc" or "aicamera"
    std::string name;
    int channels = 0;
    std::string address = "127.0.0.1";
    int mediaPort = 0;  // 0: the device speaks the HTTP form only
    int httpPort = 0;
    int httpsPort = 0;  // 0: no HTTPS
    std::string user;
    std::string password;
    std::string p2pId;
    std::string mac;
    zqdevsimdevice *device = nullptr;
};

// The inventory of a fleet. Kinds are interleaved (recorder, camera, AI camera, ...) so that any first
// devices of a fleet are a mix as well.
struct zqdevsimfleetplan
{
    int recorders = 3;
    std::vector<int> recorderChannels = {4, 8, 16, 32, 64};  // taken in turn
    int cameras = 2;
    int aiCameras = 1;
    std::string protocol = "own";  // "own" or "http"
    bool https = true;
    bool light = true;             // small pictures, one day of recordings: many devices start fast
    std::string user = "admin";
    std::string password = "admin123";
    bool ownPasswords = false;     // device i's password is the password followed by i + 1

    // A realistic inventory of count devices: about 60 % recorders, 35 % IP cameras, 5 % AI cameras.
    static zqdevsimfleetplan mixed(int count);
};

// Several virtual devices at once in this process, on free ports of 127.0.0.1, with their addresses and
// accounts at hand. The devices share the run's search answers, forwarder and test authority.
class zqdevsimfleet
{
public:
    zqdevsimfleet();
    ~zqdevsimfleet();
    zqdevsimfleet(const zqdevsimfleet &) = delete;
    zqdevsimfleet &operator=(const zqdevsimfleet &) = delete;

    bool start(const zqdevsimfleetplan &plan, std::string *error = nullptr);
    void stop();

    int size() const { return int(m_devices.size()); }
    const zqdevsimfleetdevice &at(int index) const { return m_devices[size_t(index)]; }
    const std::vector<zqdevsimfleetdevice> &devices() const { return m_devices; }
    zqdevsim &sim() { return *m_sim; }

    // The configuration of the plan's device at the index.
    static zqdevsimdeviceconfig deviceConfig(const zqdevsimfleetplan &plan, int index);
    static int count(const zqdevsimfleetplan &plan);

private:
    std::unique_ptr<zqdevsim> m_sim;
    std::vector<zqdevsimfleetdevice> m_devices;
};
