#include "ipspeakermanager.h"

#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqclientconfig.h"
#include "zqlanguagetable.h"
#include "zqspeakeralarmconfig.h"
#include "zqspeechsynth.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {
std::function<DeviceIteminfo *(zqchanneldata *)> &relatedLookup()
{
    static std::function<DeviceIteminfo *(zqchanneldata *)> lookup;
    return lookup;
}
} // namespace

IPSpeakerManager::IPSpeakerManager(QObject *parent)
    : QObject(parent)
{
}

IPSpeakerManager *IPSpeakerManager::getInstance()
{
    static IPSpeakerManager *manager = new IPSpeakerManager;
    return manager;
}

bool IPSpeakerManager::take(DeviceIteminfo *speaker, QString &message, QObject *window)
{
    if (!speaker || !window)
        return false;
    if (!speaker->isOnline()) {
        message = getLangText(kOfflineText);
        return false;
    }
    QObject *user = m_users.value(speaker);
    if (user && user != window) {
        message = getLangText(kBusyText);
        return false;
    }
    m_users.insert(speaker, window);
    return true;
}

bool IPSpeakerManager::startTalk(DeviceIteminfo *speaker, quint64, QString &message, QObject *window)
{
    return take(speaker, message, window);
}

bool IPSpeakerManager::startVoiceBroadcast(DeviceIteminfo *speaker, quint64, QString &message, const QString &file,
                                           int, QObject *window)
{
    if (file.isEmpty() || !QFile::exists(file))
        return false;
    return take(speaker, message, window);
}

void IPSpeakerManager::stopVoiceBroadcast(DeviceIteminfo *speaker) { m_users.remove(speaker); }

void IPSpeakerManager::playFileList(DeviceIteminfo *speaker) { m_users.remove(speaker); }

QObject *IPSpeakerManager::userOf(DeviceIteminfo *speaker) const { return m_users.value(speaker); }

DeviceIteminfo *findRelatedSpeaker(zqchanneldata *channel)
{
    return channel && relatedLookup() ? relatedLookup()(channel) : nullptr;
}

bool hasRelatedSpeaker(zqchanneldata *channel) { return findRelatedSpeaker(channel) != nullptr; }

void setRelatedSpeakerLookup(const std::function<DeviceIteminfo *(zqchanneldata *)> &lookup)
{
    relatedLookup() = lookup;
}

bool isAlarmAudioText(const QString &text)
{
    const zqspeakeralarmconfig *config = zqspeakeralarmconfig::current();
    return config && config->usesText(text);
}

textToAudioFileManager *textToAudioFileManager::getInstance()
{
    static textToAudioFileManager manager;
    return &manager;
}

textToAudioFileManager::~textToAudioFileManager()
{
    if (!m_madeFolder.isEmpty())
        QDir(m_madeFolder).removeRecursively();
}

QString textToAudioFileManager::folder() const
{
    return QFileInfo(getMainSettingsFile()).absolutePath() + QStringLiteral("/AudioFile");
}

QString textToAudioFileManager::textToWavFile(const QString &text)
{
    if (text.isEmpty())
        return QString();
    const auto it = m_files.constFind(text);
    if (it != m_files.constEnd())
        return it.value();
    const QString dir = folder();
    if (!QDir().mkpath(dir))
        return QString();
    m_madeFolder = dir;
    // A fresh name for every conversion: a file deleted for a text never comes back under the same name.
    const QString path = dir + QLatin1Char('/') + QUuid::createUuid().toString() + QStringLiteral(".wav");
    const QString file = m_speaker ? m_speaker(text, path) : zqspeechsynth::speakToFile(text, path);
    if (!file.isEmpty())
        m_files.insert(text, file);
    return file;
}

void textToAudioFileManager::removeWavFile(const QString &text)
{
    const auto it = m_files.find(text);
    if (it == m_files.end())
        return;
    if (QFile::remove(it.value()) || !QFileInfo::exists(it.value()))
        m_files.erase(it);
}

ipspeakerOfflineTaskManager *ipspeakerOfflineTaskManager::getInstance()
{
    // Left to the end of the process like the speaker manager: windows may hand tasks over until then.
    static auto *manager = new ipspeakerOfflineTaskManager;
    return manager;
}

void ipspeakerOfflineTaskManager::setLiveView(const Blocked &blocked, const Replay &replay)
{
    m_blocked = blocked;
    m_replay = replay;
}

void ipspeakerOfflineTaskManager::addTask(const Task &task)
{
    m_tasks.append(task);
    if (DeviceIteminfo *speaker = task.speaker.data()) {
        connect(speaker, &DeviceIteminfo::sendConnectStatus, this,
                &ipspeakerOfflineTaskManager::speakerConnectStatusChange, Qt::UniqueConnection);
        connect(speaker, &QObject::destroyed, this, &ipspeakerOfflineTaskManager::dropGone, Qt::UniqueConnection);
    }
    if (QObject *window = task.window.data())
        connect(window, &QObject::destroyed, this, &ipspeakerOfflineTaskManager::dropGone, Qt::UniqueConnection);
}

void ipspeakerOfflineTaskManager::dropGone(QObject *gone)
{
    for (int i = m_tasks.size() - 1; i >= 0; --i) {
        const Task &task = m_tasks.at(i);
        if (!task.window || !task.speaker || task.window == gone || task.speaker == gone)
            m_tasks.removeAt(i);
    }
}

void ipspeakerOfflineTaskManager::speakerConnectStatusChange(int status, bool, int)
{
    if (DeviceIteminfo::isOnlineState(status))
        replayNextTask();
}

void ipspeakerOfflineTaskManager::replayNextTask()
{
    // A replay changes window states, whose signals ask for the next replay: one at a time.
    if (m_replaying || m_tasks.isEmpty() || !m_replay || (m_blocked && m_blocked()))
        return;
    m_replaying = true;
    for (int i = 0; i < m_tasks.size();) {
        DeviceIteminfo *speaker = m_tasks.at(i).speaker.data();
        if (speaker && !speaker->isOnline()) {
            ++i;
            continue;
        }
        const Task task = m_tasks.takeAt(i);
        if (!speaker || !task.window || !task.channel)
            continue;
        if (m_replay(task))
            break;
    }
    m_replaying = false;
}

QList<ipspeakerOfflineTaskManager::Task> ipspeakerOfflineTaskManager::takeTasks(DeviceIteminfo *speaker)
{
    QList<Task> taken;
    for (int i = m_tasks.size() - 1; i >= 0; --i)
        if (m_tasks.at(i).speaker == speaker)
            taken.prepend(m_tasks.takeAt(i));
    return taken;
}
