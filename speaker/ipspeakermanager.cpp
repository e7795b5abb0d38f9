#include "ipspeakermanager.h"

#include "deviceiteminfo.h"
#include "zqchanneldata.h"
#include "zqlanguagetable.h"

#include <QFile>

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

void setRelatedSpeakerLookup(const std::function<DeviceIteminfo *(zqchanneldata *)> &lookup)
{
    relatedLookup() = lookup;
}

bool isAlarmAudioText(const QString &) { return false; }

textToAudioFileManager *textToAudioFileManager::getInstance()
{
    static textToAudioFileManager manager;
    return &manager;
}

QString textToAudioFileManager::textToWavFile(const QString &text)
{
    if (text.isEmpty())
        return QString();
    const auto it = m_files.constFind(text);
    if (it != m_files.constEnd())
        return it.value();
    const QString file = m_speaker ? m_speaker(text) : QString();
    if (!file.isEmpty())
        m_files.insert(text, file);
    return file;
}

void textToAudioFileManager::removeWavFile(const QString &text)
{
    const QString file = m_files.take(text);
    if (!file.isEmpty())
        QFile::remove(file);
}

ipspeakerOfflineTaskManager *ipspeakerOfflineTaskManager::getInstance()
{
    static ipspeakerOfflineTaskManager manager;
    return &manager;
}

void ipspeakerOfflineTaskManager::addTask(const Task &task) { m_tasks.append(task); }

QList<ipspeakerOfflineTaskManager::Task> ipspeakerOfflineTaskManager::takeTasks(DeviceIteminfo *speaker)
{
    QList<Task> taken;
    for (int i = m_tasks.size() - 1; i >= 0; --i)
        if (m_tasks.at(i).speaker == speaker)
            taken.prepend(m_tasks.takeAt(i));
    return taken;
}

void ipspeakerOfflineTaskManager::replayPending()
{
    if (!m_replayer)
        return;
    QList<Task> ready;
    for (int i = m_tasks.size() - 1; i >= 0; --i) {
        const Task &t = m_tasks.at(i);
        if (!t.speaker || !t.channel || !t.window)
            m_tasks.removeAt(i);
        else if (t.speaker->isOnline())
            ready.prepend(m_tasks.takeAt(i));
    }
    for (const Task &t : qAsConst(ready))
        m_replayer(t);
}
