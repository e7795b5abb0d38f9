#include "zqdevsim.h"

#include "zqdevsimcontrol.h"
#include "zqdevsimdevice.h"
#include "zqdevsimforwarder.h"
#include "zqdevsimhttp.h"
#include "zqdevsimmulticast.h"
#include "zqdevsimsearch.h"
#include "zqdevsimserver.h"
#include "zqdevsimtls.h"
#include "zqdevsimx25519.h"
#include "zqnetproto.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

zqdevsim::zqdevsim(const zqdevsimconfig &config) : m_config(config) {}

zqdevsim::~zqdevsim()
{
    stop();
}

bool zqdevsim::start(std::string *error)
{
    // Its TLS writes go through write(): a client that drops a certificate it refuses must not end the host.
    std::signal(SIGPIPE, SIG_IGN);
    std::string why;
    auto fail = [&](const std::string &reason) {
        if (error)
            *error = reason;
        stop();
        return false;
    };
    m_folder = m_config.dataFolder;
    if (m_folder.empty()) {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zqdevsim.XXXXXX";
        if (!::mkdtemp(&pattern[0]))
            return fail("cannot make a data folder");
        m_folder = pattern;
        m_ownFolder = true;
    }
    m_tls = std::make_unique<zqdevsimtls>();
    if (!m_tls->create(m_folder, why))
        return fail(why);
    m_started = true;
    m_forwarder = std::make_unique<zqdevsimforwarder>();
    if (!m_forwarder->start(m_config.forwarderPort, [this](const std::string &id, int port) { return resolve(id, port); }))
        return fail("forwarder port " + std::to_string(m_config.forwarderPort) + " is not free");
    m_search = std::make_unique<zqdevsimsearch>();
    if (!m_search->start(m_config.searchPort, [this] { return devices(); }))
        return fail("search port " + std::to_string(m_config.searchPort) + " is not free");
    if (!m_config.multicastInterfaces.empty()) {
        m_multicast = std::make_unique<zqdevsimmulticast>();
        // A device's own key exchange unless a test hands another.
        if (!m_config.multicastCipher)
            m_config.multicastCipher = std::make_shared<zqdevsimx25519>();
        if (!m_multicast->start(m_config.multicastPort, m_config.multicastInterfaces, m_config.multicastCipher,
                                [this] { return devices(); }, &why))
            return fail(why);
    }
    if (m_config.controlPort >= 0) {
        m_control = std::make_unique<zqdevsimserver>();
        const bool ok = m_control->start(
            m_config.controlPort,
            [this](int fd) {
                zqdevsimhttp::serve(fd, nullptr, [this](const zqdevsimhttprequest &request, zqdevsimhttpresponse &response) {
                    Json::Value answer;
                    Json::Value body;
                    if (request.method == "GET" && request.path == "/status") {
                        Json::Value c;
                        c["command"] = "status";
                        answer = command(c);
                    } else if (request.method == "POST" && request.path == "/control" &&
                               zqdevsimjson::parse(request.body, body)) {
                        answer = command(body);
                    } else {
                        response.status = 404;
                        answer["result"] = "error";
                        answer["error"] = "POST /control with a JSON command, or GET /status";
                    }
                    response.body = zqdevsimjson::write(answer);
                });
            },
            "control");
        if (!ok)
            return fail("control port " + std::to_string(m_config.controlPort) + " is not free");
    }
    for (const zqdevsimdeviceconfig &d : m_config.devices)
        if (addDevice(d, &why) < 0)
            return fail(why);
    return true;
}

void zqdevsim::stop()
{
    if (m_control)
        m_control->stop();
    if (m_search)
        m_search->stop();
    if (m_multicast)
        m_multicast->stop();
    if (m_forwarder)
        m_forwarder->stop();
    std::vector<std::unique_ptr<zqdevsimdevice>> devices;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        devices.swap(m_devices);
    }
    for (auto &d : devices)
        d->stop();
    devices.clear();
    m_control.reset();
    m_search.reset();
    m_multicast.reset();
    m_forwarder.reset();
    if (m_tls && m_ownFolder) {
        if (!m_tls->caFile().empty())
            std::remove(m_tls->caFile().c_str());
        ::rmdir(m_folder.c_str());
    }
    m_tls.reset();
    m_ownFolder = false;
    m_started = false;
}

int zqdevsim::addDevice(const zqdevsimdeviceconfig &config, std::string *error)
{
    if (!m_started) {
        if (error)
            *error = "the virtual devices are not started";
        return -1;
    }
    int index;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        index = int(m_devices.size());
    }
    auto device = std::make_unique<zqdevsimdevice>(index, config, int64_t(time(nullptr)));
    std::string why;
    if (!device->start(m_tls->context(), why)) {
        device->stop();
        if (error)
            *error = why;
        return -1;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    m_devices.push_back(std::move(device));
    return int(m_devices.size()) - 1;
}

zqdevsimdevice *zqdevsim::device(int index) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return index >= 0 && index < int(m_devices.size()) ? m_devices[size_t(index)].get() : nullptr;
}

int zqdevsim::deviceCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return int(m_devices.size());
}

std::vector<zqdevsimdevice *> zqdevsim::devices() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<zqdevsimdevice *> out;
    for (const auto &d : m_devices)
        out.push_back(d.get());
    return out;
}

int zqdevsim::resolve(const std::string &id, int port) const
{
    for (zqdevsimdevice *d : devices()) {
        if (d->p2pId() != id)
            continue;
        if (port > 0 && (port == d->mediaPort() || port == d->httpPort() || port == d->httpsPort()))
            return port;
        // A client that knows the device by identifier only asks for the usual port of a service.
        if (port == 80)
            return d->httpPort();
        if (port == 443)
            return d->httpsPort() > 0 ? d->httpsPort() : -1;
        return d->mediaPort() > 0 ? d->mediaPort() : d->httpPort();
    }
    return -1;
}

int zqdevsim::searchPort() const
{
    return m_search ? m_search->port() : 0;
}

int zqdevsim::forwarderPort() const
{
    return m_forwarder ? m_forwarder->port() : 0;
}

int zqdevsim::controlPort() const
{
    return m_control ? m_control->port() : 0;
}

std::string zqdevsim::caFile() const
{
    return m_tls ? m_tls->caFile() : std::string();
}

Json::Value zqdevsim::command(const Json::Value &c)
{
    return zqdevsimcontrol::run(*this, c);
}
