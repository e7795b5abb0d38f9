// zqdevsim: virtual devices on 127.0.0.1 for the client, its tests and its benchmarks.

#include "zqdevsim.h"
#include "zqdevsimconfig.h"
#include "zqdevsimfleet.h"
#include "zqnetproto.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <iostream>
#include <sstream>
#include <string>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int)
{
    g_stop = 1;
}

const char kUsage[] =
    "Usage: zqdevsim [options]\n"
    "Plays virtual devices on 127.0.0.1 until it is interrupted.\n"
    "  --config FILE          devices and ports from a JSON file\n"
    "  --recorder N           add a recorder with N channels (the default: one with 8)\n"
    "  --ipc, --ai            add an IP camera, an AI camera\n"
    "  --fleet N              add N light devices: recorders of 4 to 64 channels, IP cameras, AI cameras\n"
    "  --http-device          the last device logs in by the HTTP form only\n"
    "  --media-port P, --http-port P, --https-port P   ports of the last device\n"
    "  --user NAME --password TEXT                      the account of the last device\n"
    "  --main-size WxH        main stream picture size of the last device\n"
    "  --h265                 main streams of the last device in H.265\n"
    "  --unpaced              live frames as fast as the client takes them\n"
    "  --search-port P        LAN search port (default 34569)\n"
    "  --multicast-interface ADDR   answer the LAN multicast search on the interface of this IPv4 address\n"
    "  --forwarder-port P     P2P forwarder port (default: any free port)\n"
    "  --control-port P       control server (POST /control, GET /status; 0: any free port)\n"
    "  --send PORT JSON       send one command to a running zqdevsim's control port and print the answer\n";

int sendCommand(int port, const std::string &json)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        std::cerr << "zqdevsim: no control server on port " << port << "\n";
        return 2;
    }
    const std::string request = "POST /control HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                "Content-Type: application/json\r\nContent-Length: " +
                                std::to_string(json.size()) + "\r\n\r\n" + json;
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[4096];
    ssize_t n;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
        answer.append(buffer, size_t(n));
    ::close(fd);
    const size_t body = answer.find("\r\n\r\n");
    std::cout << (body == std::string::npos ? answer : answer.substr(body + 4)) << "\n";
    return answer.find("\"result\":\"success\"") != std::string::npos ? 0 : 1;
}

bool number(const char *text, int &out)
{
    char *end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end || v < 0 || v > 65535)
        return false;
    out = int(v);
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    zqdevsimconfig config;
    config.searchPort = zqnp::kSearchPort;
    bool unpaced = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char * {
            if (i + 1 >= argc) {
                std::cerr << "zqdevsim: " << a << " needs a value\n" << kUsage;
                std::exit(2);
            }
            return argv[++i];
        };
        auto last = [&]() -> zqdevsimdeviceconfig & {
            if (config.devices.empty())
                config.devices.emplace_back();
            return config.devices.back();
        };
        auto port = [&]() {
            int p;
            if (!number(value(), p)) {
                std::cerr << "zqdevsim: " << a << " needs a port number\n";
                std::exit(2);
            }
            return p;
        };
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--send") {
            const int p = port();
            return sendCommand(p, value());
        } else if (a == "--config") {
            std::ifstream file(value());
            std::stringstream text;
            text << file.rdbuf();
            Json::Value json;
            std::string error;
            if (!file || !zqdevsimjson::parse(text.str(), json) || !zqdevsimjson::readConfig(json, config, error)) {
                std::cerr << "zqdevsim: bad configuration file: " << error << "\n";
                return 2;
            }
        } else if (a == "--recorder") {
            zqdevsimdeviceconfig d;
            if (!number(value(), d.channels) || d.channels < 1 || d.channels > 256) {
                std::cerr << "zqdevsim: --recorder needs 1 to 256 channels\n";
                return 2;
            }
            d.name = "Virtual NVR " + std::to_string(config.devices.size() + 1);
            config.devices.push_back(d);
        } else if (a == "--ipc" || a == "--ai") {
            zqdevsimdeviceconfig d;
            d.kind = a == "--ipc" ? "ipc" : "aicamera";
            d.channels = 1;
            d.ptzVersion = 1;
            d.name = (a == "--ipc" ? "Virtual IPC " : "Virtual AI camera ") + std::to_string(config.devices.size() + 1);
            config.devices.push_back(d);
        } else if (a == "--fleet") {
            int count = 0;
            if (!number(value(), count) || count < 1 || count > 1024) {
                std::cerr << "zqdevsim: --fleet needs 1 to 1024 devices\n";
                return 2;
            }
            const zqdevsimfleetplan plan = zqdevsimfleetplan::mixed(count);
            for (int f = 0; f < count; ++f)
                config.devices.push_back(zqdevsimfleet::deviceConfig(plan, f));
        } else if (a == "--http-device") {
            last().protocol = "http";
        } else if (a == "--media-port") {
            last().mediaPort = port();
        } else if (a == "--http-port") {
            last().httpPort = port();
        } else if (a == "--https-port") {
            last().httpsPort = port();
        } else if (a == "--user") {
            last().users = {zqdevsimuser()};
            last().users[0].name = value();
        } else if (a == "--password") {
            if (last().users.empty())
                last().users.emplace_back();
            last().users[0].password = value();
        } else if (a == "--main-size") {
            int w = 0, h = 0;
            if (std::sscanf(value(), "%dx%d", &w, &h) != 2 || w < 16 || h < 16 || w > 4096 || h > 2160) {
                std::cerr << "zqdevsim: --main-size needs WIDTHxHEIGHT\n";
                return 2;
            }
            last().mainWidth = w;
            last().mainHeight = h;
        } else if (a == "--h265") {
            last().mainCodec = "h265";
        } else if (a == "--unpaced") {
            unpaced = true;
        } else if (a == "--search-port") {
            config.searchPort = port();
        } else if (a == "--multicast-interface") {
            config.multicastInterfaces.push_back(value());
        } else if (a == "--forwarder-port") {
            config.forwarderPort = port();
        } else if (a == "--control-port") {
            config.controlPort = port();
        } else {
            std::cerr << "zqdevsim: unknown option " << a << "\n" << kUsage;
            return 2;
        }
    }
    if (config.devices.empty())
        config.devices.emplace_back();
    for (zqdevsimdeviceconfig &d : config.devices)
        d.livePacing = d.livePacing && !unpaced;

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGPIPE, SIG_IGN);

    auto sim = std::make_unique<zqdevsim>(config);
    std::string error;
    if (!sim->start(&error)) {
        // A search port in use (another zqdevsim, say) is not worth failing for: any free port will do.
        if (config.searchPort == 0 || error.find("search port") == std::string::npos) {
            std::cerr << "zqdevsim: " << error << "\n";
            return 1;
        }
        std::cerr << "zqdevsim: " << error << "; searches get answers on another port\n";
        config.searchPort = 0;
        sim = std::make_unique<zqdevsim>(config);
        if (!sim->start(&error)) {
            std::cerr << "zqdevsim: " << error << "\n";
            return 1;
        }
    }
    Json::Value status;
    status["command"] = "status";
    std::cout << zqdevsimjson::write(sim->command(status)) << std::endl;
    while (!g_stop)
        ::pause();
    sim->stop();
    return 0;
}
