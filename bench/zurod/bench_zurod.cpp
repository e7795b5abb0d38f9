// Live 1080p H.264 from a virtual recorder on loopback: frames a second and CPU time of the network library
// delivering 16 and 64 channels, against the same streams read from plain TCP sockets in the same run.
//
// CPU time is counted per thread from /proc: the library's threads are named "zqnet-...", the plain readers
// "plain-read", the virtual device's "devsim-..."; the device's own work is left out of both figures.

#include "zqbenchthreads.h"
#include "zqdevsim.h"
#include "zqdevsimdevice.h"
#include "zqnet.h"
#include "zqnetproto.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <json/json.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// CPU time of the process's threads whose names start with the prefix.
double threadSeconds(const char *prefix)
{
    double total = 0;
    zqbench::eachThreadCpu([&](const std::string &name, bool, double seconds) {
        if (name.compare(0, std::strlen(prefix), prefix) == 0)
            total += seconds;
    });
    return total;
}

struct counter
{
    std::atomic<uint64_t> frames{0};
    std::atomic<uint64_t> bytes{0};
};

int onFrame(const unsigned char *, unsigned length, void *user, void *)
{
    auto *c = static_cast<counter *>(user);
    c->frames.fetch_add(1, std::memory_order_relaxed);
    c->bytes.fetch_add(length, std::memory_order_relaxed);
    return 1;
}

int onStatus(int code, void *, void *user)
{
    static_cast<std::atomic<int> *>(user)->store(code);
    return 0;
}

// The own protocol done by hand, just far enough to open a stream on a socket that is then read raw.
class plainClient
{
public:
    bool login(int port, const std::string &user, const std::string &password)
    {
        m_port = port;
        m_control = open();
        if (m_control < 0)
            return false;
        const std::string cnonce = hex(16);
        Json::Value hello;
        hello["version"] = 1;
        hello["purpose"] = "control";
        hello["user"] = user;
        hello["cnonce"] = cnonce;
        Json::Value challenge;
        if (!exchange(m_control, zqnp::CmdHello, hello, challenge))
            return false;
        std::vector<uint8_t> salt;
        zqnp::fromHex(challenge["salt"].asString(), salt);
        const std::vector<uint8_t> key = zqnp::passwordKey(password, salt, challenge["iterations"].asInt());
        Json::Value proof;
        proof["user"] = user;
        proof["proof"] = zqnp::loginProof(key, challenge["nonce"].asString(), cnonce, user);
        Json::Value accepted;
        if (!exchange(m_control, zqnp::CmdLogin, proof, accepted))
            return false;
        m_session = accepted["session"].asString();
        m_key = zqnp::sessionKey(key, challenge["nonce"].asString(), cnonce);
        return !m_session.empty();
    }

    // A socket that carries the live main stream of a channel, after the device's answer.
    int stream(int channel)
    {
        const int fd = open();
        const std::string cnonce = hex(16);
        Json::Value hello;
        hello["version"] = 1;
        hello["purpose"] = "attach";
        hello["session"] = m_session;
        hello["cnonce"] = cnonce;
        Json::Value challenge, attached, opened;
        if (fd < 0 || !exchange(fd, zqnp::CmdHello, hello, challenge))
            return -1;
        Json::Value proof;
        proof["proof"] = zqnp::attachProof(m_key, challenge["nonce"].asString(), cnonce, m_session);
        Json::Value request;
        request["channel"] = channel;
        request["stream"] = 0;
        if (!exchange(fd, zqnp::CmdAttach, proof, attached) || !exchange(fd, zqnp::CmdOpenPreview, request, opened)) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    ~plainClient()
    {
        if (m_control >= 0)
            ::close(m_control);
    }

private:
    static std::string hex(size_t n)
    {
        std::vector<uint8_t> bytes(n);
        for (uint8_t &b : bytes)
            b = uint8_t(std::rand());
        return zqnp::toHex(bytes.data(), n);
    }

    int open() const
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(m_port));
        if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
            ::close(fd);
            return -1;
        }
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return fd;
    }

    // Sends a JSON frame and reads exactly one answer frame, byte by byte past nothing else.
    static bool exchange(int fd, uint16_t command, const Json::Value &body, Json::Value &answer)
    {
        Json::StreamWriterBuilder w;
        w["indentation"] = "";
        const std::string json = Json::writeString(w, body);
        zqnp::FrameHeader h;
        h.command = command;
        h.flags = zqnp::FlagJson;
        const std::vector<uint8_t> frame = zqnp::encodeFrame(h, json.data(), json.size());
        if (::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) != ssize_t(frame.size()))
            return false;
        uint8_t head[zqnp::kHeaderSize];
        if (!readAll(fd, head, sizeof head) || zqnp::decodeHeader(head, sizeof head, h) != zqnp::DecodeResult::Ok ||
            h.status != 0)
            return false;
        std::string payload(h.payloadLength, '\0');
        if (h.payloadLength && !readAll(fd, &payload[0], payload.size()))
            return false;
        Json::CharReaderBuilder r;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(r.newCharReader());
        return reader->parse(payload.data(), payload.data() + payload.size(), &answer, &errors);
    }

    static bool readAll(int fd, void *data, size_t size)
    {
        auto *p = static_cast<char *>(data);
        while (size > 0) {
            const ssize_t n = ::recv(fd, p, size, 0);
            if (n <= 0)
                return false;
            p += n;
            size -= size_t(n);
        }
        return true;
    }

    int m_port = 0;
    int m_control = -1;
    std::string m_session;
    std::vector<uint8_t> m_key;
};

struct figures
{
    double seconds = 0;
    uint64_t frames = 0;
    uint64_t bytes = 0;
    double cpu = 0;
};

figures runLibrary(zqdevsimdevice &device, int channels, double seconds)
{
    std::atomic<int> login{-1};
    ZQNET_CONNECT_REQUEST r{};
    r.address = "127.0.0.1";
    r.port = device.mediaPort();
    r.user = "admin";
    r.password = "admin123";
    r.statusCallback = onStatus;
    r.userValue = &login;
    r.autoReconnect = 1;
    r.keepAlive = 1;
    ZQNET_HANDLE connection = ZQNetConnectionStartV1(&r);
    while (login != 101)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::vector<counter> counters(static_cast<size_t>(channels));
    std::vector<ZQNET_HANDLE> streams;
    for (int ch = 0; ch < channels; ++ch) {
        ZQNET_PREVIEW_REQUEST p{};
        p.channel = uint32_t(ch);
        p.frameCallback = onFrame;
        p.userValue = &counters[size_t(ch)];
        streams.push_back(ZQNetStartPreviewV1(connection, &p));
    }
    // Settles first, so that opening the streams is not measured.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    figures f;
    uint64_t frames0 = 0, bytes0 = 0;
    for (const counter &c : counters) {
        frames0 += c.frames;
        bytes0 += c.bytes;
    }
    const double cpu0 = threadSeconds("zqnet-");
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    f.cpu = threadSeconds("zqnet-") - cpu0;
    for (const counter &c : counters) {
        f.frames += c.frames;
        f.bytes += c.bytes;
    }
    f.frames -= frames0;
    f.bytes -= bytes0;
    for (ZQNET_HANDLE &s : streams)
        ZQNetStopPreview(connection, &s);
    ZQNetConnectionStop(&connection);
    return f;
}

figures runPlain(zqdevsimdevice &device, int channels, double seconds, double bytesPerFrame)
{
    plainClient client;
    figures f;
    if (!client.login(device.mediaPort(), "admin", "admin123"))
        return f;
    std::vector<int> sockets;
    for (int ch = 0; ch < channels; ++ch)
        sockets.push_back(client.stream(ch));
    std::atomic<bool> running{true};
    std::atomic<uint64_t> bytes{0};
    std::vector<std::thread> readers;
    for (int fd : sockets)
        readers.emplace_back([fd, &running, &bytes] {
            pthread_setname_np(pthread_self(), "plain-read");
            std::vector<char> buffer(256 * 1024);
            while (running) {
                const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
                if (n <= 0)
                    break;
                bytes.fetch_add(uint64_t(n), std::memory_order_relaxed);
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const uint64_t bytes0 = bytes;
    const double cpu0 = threadSeconds("plain-read");
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    f.cpu = threadSeconds("plain-read") - cpu0;
    f.bytes = bytes - bytes0;
    f.frames = bytesPerFrame > 0 ? uint64_t(double(f.bytes) / bytesPerFrame) : 0;
    running = false;
    for (int fd : sockets)
        ::shutdown(fd, SHUT_RDWR);
    for (std::thread &t : readers)
        t.join();
    for (int fd : sockets)
        ::close(fd);
    return f;
}

void print(const char *what, int channels, const figures &f)
{
    std::printf("%-8s %2d ch: %8.0f frames/s %8.1f MB/s  cpu %6.3f s/s  %7.2f us/frame  %6.3f ns/byte\n", what,
                channels, double(f.frames) / f.seconds, double(f.bytes) / f.seconds / 1e6, f.cpu / f.seconds,
                f.frames ? f.cpu / double(f.frames) * 1e6 : 0.0, f.bytes ? f.cpu / double(f.bytes) * 1e9 : 0.0);
}

}  // namespace

int main(int argc, char **argv)
{
    double seconds = 5;
    bool paced = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--unpaced") == 0)
            paced = false;
        else {
            std::fprintf(stderr, "Usage: bench_zurod [--seconds S] [--unpaced]\n");
            return 2;
        }
    }
    zqdevsimconfig config;
    zqdevsimdeviceconfig d;
    d.channels = 64;
    d.mainWidth = 1920;
    d.mainHeight = 1080;
    d.loopSeconds = 1;
    d.maxUsers = 64;
    d.livePacing = paced;
    // About 5 Mbit/s a channel, as a 1080p camera sends.
    d.grain = 3;
    config.devices.push_back(d);
    zqdevsim sim(config);
    std::string error;
    std::printf("encoding 64 loops of 1080p H.264 (kept in the cache folder for the next run)...\n");
    std::fflush(stdout);
    if (!sim.start(&error)) {
        std::fprintf(stderr, "bench_zurod: %s\n", error.c_str());
        return 1;
    }
    zqdevsimdevice &device = *sim.device(0);
    for (int ch = 0; ch < 64; ++ch)
        device.loop(ch, 0, false);
    ZQNetInit();
    std::printf("live 1080p H.264, %s, %.0f s a run, %u processors\n",
                paced ? "25 frames a second a channel" : "as fast as taken", seconds,
                std::thread::hardware_concurrency());
    for (int channels : {16, 64}) {
        const figures library = runLibrary(device, channels, seconds);
        // Plain bytes carry the frame header of the protocol as well.
        const double perFrame =
            library.frames ? double(library.bytes) / double(library.frames) + double(zqnp::kHeaderSize) : 0;
        const figures plain = runPlain(device, channels, seconds, perFrame);
        print("library", channels, library);
        print("plain", channels, plain);
        const double libraryPerByte = library.bytes ? library.cpu / double(library.bytes) : 0;
        const double plainPerByte = plain.bytes ? plain.cpu / double(plain.bytes) : 0;
        std::printf("ratio    %2d ch: frames/s %.2f, cpu per byte %.2f (library / plain)\n", channels,
                    plain.frames ? (double(library.frames) / library.seconds) / (double(plain.frames) / plain.seconds)
                                 : 0.0,
                    plainPerByte > 0 ? libraryPerByte / plainPerByte : 0.0);
        std::fflush(stdout);
    }
    ZQNetRelease();
    sim.stop();
    return 0;
}
