#pragma once

// What the SDK wrapper's tests share: the callbacks of the call surface recorded, login texts, the device log
// read back, records built byte by byte and JSON texts for comparisons.

#include "sdkwrapper.h"
#include "wrapper_log.h"
#include "zqnettestkit.h"

#include <json/json.h>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

inline QJsonObject zqJsonOf(const std::string &text)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// Every report of one device or session, in order.
class zqWrapperProbe
{
public:
    zqRecorder<std::string> statuses;                            // status JSON texts
    zqRecorder<std::pair<std::string, std::string>> messages;     // named JSON messages
    zqRecorder<zqMessage> raw;                                   // raw device messages

    static void status(const char *text, void *user) { static_cast<zqWrapperProbe *>(user)->statuses.add(text); }
    static void json(const char *name, const char *text, void *user)
    {
        static_cast<zqWrapperProbe *>(user)->messages.add({name, text});
    }
    static void rawMessage(int message, const char *data, int length, void *user)
    {
        static_cast<zqWrapperProbe *>(user)->raw.add(zqMessage{message, std::string(data ? data : "", size_t(length))});
    }

    // The "status" words reported so far.
    std::vector<std::string> words() const
    {
        std::vector<std::string> out;
        for (const std::string &t : statuses.items())
            out.push_back(zqJsonOf(t).value("status").toString().toStdString());
        return out;
    }
    bool waitWord(const std::string &word, int timeoutMs = 15000) const
    {
        return statuses.waitFor(
            [&](const std::vector<std::string> &v) {
                return std::any_of(v.begin(), v.end(), [&](const std::string &t) {
                    return zqJsonOf(t).value("status").toString().toStdString() == word;
                });
            },
            timeoutMs);
    }
    // The first report whose status is the word.
    QJsonObject report(const std::string &word) const
    {
        for (const std::string &t : statuses.items()) {
            const QJsonObject o = zqJsonOf(t);
            if (o.value("status").toString().toStdString() == word)
                return o;
        }
        return QJsonObject();
    }
    bool waitMessage(const std::string &name, int timeoutMs = 15000) const
    {
        return messages.waitFor(
            [&](const std::vector<std::pair<std::string, std::string>> &v) {
                return std::any_of(v.begin(), v.end(), [&](const auto &m) { return m.first == name; });
            },
            timeoutMs);
    }
    std::string message(const std::string &name) const
    {
        for (const auto &m : messages.items())
            if (m.first == name)
                return m.second;
        return std::string();
    }
};

inline std::string zqLoginJson(int port, const std::string &user = "admin", const std::string &password = "admin123",
                               QJsonObject extra = QJsonObject())
{
    extra.insert("ip or id", extra.contains("ip or id") ? extra.value("ip or id") : QJsonValue("127.0.0.1"));
    if (port)
        extra.insert("port", port);
    extra.insert("user", QString::fromStdString(user));
    extra.insert("password", QString::fromStdString(password));
    if (!extra.contains("protocol"))
        extra.insert("protocol", "media");
    return QJsonDocument(extra).toJson(QJsonDocument::Compact).toStdString();
}

// A device object logged in to a virtual device with the probe's callbacks; null when the login failed.
inline void *zqLoggedIn(zqWrapperProbe &probe, int port, const char *protocol = "media")
{
    void *device = sdkwrapper_create_device(0);
    QJsonObject extra;
    extra.insert("protocol", protocol);
    const std::string json = zqLoginJson(port, "admin", "admin123", extra);
    if (sdkwrapper_device_login(0, device, json.c_str(), zqWrapperProbe::status, zqWrapperProbe::json, nullptr,
                                &probe) != 0 ||
        !probe.waitWord("success")) {
        sdkwrapper_destroy_device(0, device);
        return nullptr;
    }
    return device;
}

// The device log of the test, in a temporary folder of its own.
class zqDeviceLog
{
public:
    zqDeviceLog()
    {
        QFile ini(m_dir.filePath("ZQNet.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(QString("log_path=%1/zq.log\n").arg(m_dir.path()).toUtf8());
        ini.close();
        device_log_open_from(m_dir.path().toStdString());
    }
    ~zqDeviceLog() { device_log_close(); }

    QString text() const
    {
        QFile f(m_dir.filePath("TNWrapper.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    int count(const QString &part) const { return text().count(part); }

private:
    QTemporaryDir m_dir;
};

// A record as a device or the network library lays it out: zero-filled, little-endian.
class zqTestRecord
{
public:
    explicit zqTestRecord(size_t size) : m_bytes(size, 0) {}

    zqTestRecord &u8(size_t at, uint8_t v)
    {
        m_bytes.at(at) = v;
        return *this;
    }
    zqTestRecord &u16(size_t at, uint16_t v) { return u8(at, uint8_t(v)).u8(at + 1, uint8_t(v >> 8)); }
    zqTestRecord &u32(size_t at, uint32_t v) { return u16(at, uint16_t(v)).u16(at + 2, uint16_t(v >> 16)); }
    zqTestRecord &u64(size_t at, uint64_t v) { return u32(at, uint32_t(v)).u32(at + 4, uint32_t(v >> 32)); }
    zqTestRecord &bytes(size_t at, const QByteArray &b)
    {
        for (int i = 0; i < b.size(); ++i)
            u8(at + size_t(i), uint8_t(b[i]));
        return *this;
    }
    zqTestRecord &text(size_t at, const std::string &t) { return bytes(at, QByteArray::fromStdString(t)); }

    uint8_t *data() { return m_bytes.data(); }
    const char *chars() const { return reinterpret_cast<const char *>(m_bytes.data()); }
    size_t size() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
};

// One line, no blanks: the form the tests compare values in.
inline QString zqCompact(const Json::Value &v)
{
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    return QString::fromStdString(Json::writeString(b, v));
}

inline Json::Value zqParse(const std::string &text)
{
    Json::Value v;
    Json::CharReaderBuilder b;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    reader->parse(text.data(), text.data() + text.size(), &v, &errors);
    return v;
}
