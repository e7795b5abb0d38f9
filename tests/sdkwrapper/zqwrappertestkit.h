#pragma once

// What the SDK wrapper's device tests share: the callbacks of the call surface recorded, login texts, and the
// device log read back.

#include "sdkwrapper.h"
#include "wrapper_log.h"
#include "zqnettestkit.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <utility>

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

// A device logged in to the virtual device on that port, its status reports going to probe; null when the login
// failed.
inline void *zqLoggedInDevice(int port, zqWrapperProbe &probe)
{
    void *device = sdkwrapper_create_device(0);
    const std::string json = zqLoginJson(port);
    if (sdkwrapper_device_login(0, device, json.c_str(), zqWrapperProbe::status, nullptr, nullptr, &probe) != 0 ||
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
