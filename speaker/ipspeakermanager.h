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
bool hasRelatedSpeaker(zqchanneldata *channel);
void setRelatedSpeakerLookup(const std::function<DeviceIteminfo *(zqchanneldata *)> &lookup);

// Whether the speakers' alarm audio uses the text, whose voice file must then stay.
bool isAlarmAudioText(const QString &text);

// Voice files spoken from texts; made once per text. Empty while no speech engine is installed. The files
// live for one run of the client in their own folder.
class textToAudioFileManager
{
public:
    // Speaks the text into the file at the path; the path on success, else empty.
    using Speaker = std::function<QString(const QString &text, const QString &path)>;
    static textToAudioFileManager *getInstance();
    ~textToAudioFileManager();
    // Null restores the installed speech engine.
    void setSpeaker(const Speaker &speaker) { m_speaker = speaker; }
    QString textToWavFile(const QString &text);
    // A file that cannot be deleted stays remembered.
    void removeWavFile(const QString &text);
    QString folder() const;
    int fileCount() const { return m_files.size(); }

private:
    textToAudioFileManager() = default;
    Speaker m_speaker;
    QHash<QString, QString> m_files;
    QString m_madeFolder;
};

// Broadcasts cut short by a speaker going offline, kept to be resumed when it is back. GUI thread.
class ipspeakerOfflineTaskManager : public QObject
{
    Q_OBJECT
public:
    struct Task
    {
        QPointer<zqchanneldata> channel;
        QPointer<DeviceIteminfo> speaker;
        QPointer<QObject> window;
        IPSpeakerVoiceSettings settings;
    };
    // What the live view offers: whether a talk blocks replays now, and the start of a task's broadcast in
    // its window (false when the window no longer shows the task's channel or is hidden).
    using Blocked = std::function<bool()>;
    using Replay = std::function<bool(const Task &task)>;

    static ipspeakerOfflineTaskManager *getInstance();
    void setLiveView(const Blocked &blocked, const Replay &replay);
    // Also follows the speaker, so that its return replays a task.
    void addTask(const Task &task);
    // The tasks waiting for the speaker, taken out.
    QList<Task> takeTasks(DeviceIteminfo *speaker);
    int count() const { return m_tasks.size(); }

public slots:
    // Replays at most one task: the oldest whose speaker is online; tasks met before it whose window moved on
    // are dropped; tasks whose speaker is offline wait.
    void replayNextTask();

private slots:
    void speakerConnectStatusChange(int status, bool secondLogin, int type);
    // A window or a speaker that is gone takes its tasks with it.
    void dropGone(QObject *gone);

private:
    ipspeakerOfflineTaskManager() = default;
    QList<Task> m_tasks;
    Blocked m_blocked;
    Replay m_replay;
    bool m_replaying = false;
};
