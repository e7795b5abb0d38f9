#pragma once

// The virtual device as a child process for the video benchmarks, so that the process's CPU time is the client's
// alone.

#include "zqbenchvideo.h"
#include "zqdevsimconfig.h"
#include "zqdevsimdevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zqbench {

constexpr int kStartTimeoutMs = 60000;
constexpr int kLoopSeconds = 10;
constexpr const char *kUser = "admin";
constexpr const char *kPassword = "admin123";

// Recorders whose main streams are the player benchmark's stream, one picture of the pattern per channel.
inline Json::Value deviceConfig(int devices, int channels)
{
    const zqmediaspec spec = cameraSpec(kLoopSeconds);
    Json::Value c;
    c["search port"] = 0;
    for (int i = 0; i < devices; ++i) {
        Json::Value d;
        d["name"] = "Bench NVR " + std::to_string(i + 1);
        d["channels"] = channels;
        d["main width"] = spec.width;
        d["main height"] = spec.height;
        d["fps"] = spec.fps;
        d["loop seconds"] = spec.seconds;
        d["grain"] = spec.grain;
        d["main gop"] = spec.gop;
        d["main bitrate kbps"] = spec.bitrateKbps;
        d["max users"] = channels + 4;
        d["https"] = false;
        c["devices"].append(d);
    }
    return c;
}

inline bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// The main streams the first device of the configuration sends on its first channels, encoded here first: the
// device finds them in the encoder's cache folder. False with error when they cannot be made.
inline bool deviceStreams(const Json::Value &configJson, int channels, std::vector<stream> &streams, size_t &bytes,
                          std::string &error)
{
    zqdevsimconfig config;
    if (!zqdevsimjson::readConfig(configJson, config, error))
        return false;
    std::printf("Encoding %d channels of %d s of 1080p H.264 at %d frames/s (kept in the cache folder)...\n", channels,
                kLoopSeconds, kFps);
    std::fflush(stdout);
    bytes = 0;
    for (int ch = 0; ch < channels; ++ch) {
        const std::shared_ptr<const zqmedialoop> loop =
            zqmediagen::loop(zqdevsimdevice::loopSpec(config.devices[0], ch, 0, false));
        if (!loop) {
            error = "no H.264 encoder";
            return false;
        }
        streams.push_back(framesOf(*loop));
        bytes += loop->bytes;
    }
    return true;
}

// zqdevsim with the given configuration; the media ports come from the status line it prints when ready, one a
// configured device.
class deviceProcess
{
public:
    bool start(const std::string &configText, std::string &error)
    {
        const QString path = m_dir.filePath("devsim.json");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(configText.data(), qint64(configText.size())) < 0) {
            error = "cannot write " + path.toStdString();
            return false;
        }
        file.close();
        m_process.setProgram(QString::fromUtf8(ZQ_DEVSIM_PROGRAM));
        m_process.setArguments({"--config", path});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(10000) || !m_process.waitForReadyRead(kStartTimeoutMs)) {
            error = "zqdevsim did not start: " + m_process.errorString().toStdString();
            return false;
        }
        Json::Value status;
        if (!zqdevsimjson::parse(m_process.readLine().toStdString(), status) || !status["devices"].isArray()) {
            error = "zqdevsim told no media port";
            return false;
        }
        for (const Json::Value &d : status["devices"]) {
            if (!d["media port"].isInt()) {
                error = "zqdevsim told no media port";
                return false;
            }
            m_ports.push_back(d["media port"].asInt());
        }
        return !m_ports.empty();
    }
    int port(size_t device = 0) const { return m_ports.at(device); }
    size_t devices() const { return m_ports.size(); }
    qint64 pid() const { return m_process.processId(); }
    ~deviceProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(10000))
                m_process.kill();
        }
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    std::vector<int> m_ports;
};

}  // namespace zqbench
