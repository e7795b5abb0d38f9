#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class DeviceIteminfo;
class zqchanneldata;

// What a voice broadcast plays: a text spoken by text to speech or an audio file, how often, and how often
// it has played.
struct IPSpeakerVoiceSettings
{
    bool fromFile = false;
    int totalPlays = 1;  // -1: endless
    int playsDone = 0;
    QString textOrPath;
};

// The IP speakers' talks and voice broadcasts of the live windows: one user of a speaker at a time. GUI thread.
class IPSpeakerManager : public QObject
{
    Q_OBJECT
public:
    // Status codes of ipSpeakerStatusSig.
    enum Status { Busy = 2, Refused = 3, Ended = 4, Progress = 101, Offline = 104 };
    static constexpr int kBusyText = 2800;
    static constexpr int kOfflineText = 1720;

    static IPSpeakerManager *getInstance();

    // False with a message when the speaker is offline or another window uses it.
    bool startTalk(DeviceIteminfo *speaker, quint64 channelId, QString &message, QObject *window);
    bool startVoiceBroadcast(DeviceIteminfo *speaker, quint64 channelId, QString &message, const QString &file,
                             int plays, QObject *window);
    void stopVoiceBroadcast(DeviceIteminfo *speaker);
    // Ends the window's use of the speaker; the speaker goes back to its queued audio files.
    void playFileList(DeviceIteminfo *speaker);
    // The window that uses the speaker now, or null.
    QObject *userOf(DeviceIteminfo *speaker) const;

    // The settings of the last broadcast the live view started or resumed.
    IPSpeakerVoiceSettings lastVoiceSettings() const { return m_lastSettings; }
    void setLastVoiceSettings(const IPSpeakerVoiceSettings &settings) { m_lastSettings = settings; }

signals:
    // (window, speaker, status code, message, plays done, reserved); delivered queued.
    void ipSpeakerStatusSig(QObject *window, DeviceIteminfo *speaker, int code, QString message, int played, int reserved);

private:
    explicit IPSpeakerManager(QObject *parent = nullptr);
    bool take(DeviceIteminfo *speaker, QString &message, QObject *window);

    QHash<DeviceIteminfo *, QPointer<QObject>> m_users;
    IPSpeakerVoiceSettings m_lastSettings;
};

// The IP speaker bound to a camera channel, or null; the speaker relations answer through the installed lookup.
DeviceIteminfo *findRelatedSpeaker(zqchanneldata *channel);
void setRelatedSpeakerLookup(const std::function<DeviceIteminfo *(zqchanneldata *)> &lookup);

// Whether the speakers' alarm audio uses the text, whose voice file must then stay.
bool isAlarmAudioText(const QString &text);

// Voice files spoken from texts; made once per text. Empty while no speech engine is installed.
class textToAudioFileManager
{
public:
    using Speaker = std::function<QString(const QString &text)>;
    static textToAudioFileManager *getInstance();
    void setSpeaker(const Speaker &speaker) { m_speaker = speaker; }
    QString textToWavFile(const QString &text);
    void removeWavFile(const QString &text);

private:
    Speaker m_speaker;
    QHash<QString, QString> m_files;
};

// Broadcasts cut short by a speaker going offline, kept to be resumed when it is back.
class ipspeakerOfflineTaskManager
{
public:
    struct Task
    {
        QPointer<zqchanneldata> channel;
        QPointer<DeviceIteminfo> speaker;
        QPointer<QObject> window;
        IPSpeakerVoiceSettings settings;
    };
    static ipspeakerOfflineTaskManager *getInstance();
    void addTask(const Task &task);
    // The tasks waiting for the speaker, taken out.
    QList<Task> takeTasks(DeviceIteminfo *speaker);
    // Who resumes a task; the live view sets it, as this library knows no windows.
    void setReplayer(std::function<void(const Task &)> replayer) { m_replayer = std::move(replayer); }
    // Hands every task whose speaker is online to the replayer; without one the tasks wait.
    void replayPending();
    int count() const { return m_tasks.size(); }

private:
    QList<Task> m_tasks;
    std::function<void(const Task &)> m_replayer;
};
