#include "zqspeakeralarmconfig.h"

#include <QPointer>

namespace {
QPointer<zqspeakeralarmconfig> &currentConfig()
{
    static QPointer<zqspeakeralarmconfig> config;
    return config;
}
} // namespace

zqspeakeralarmconfig::zqspeakeralarmconfig(QObject *parent)
    : QObject(parent)
{
    currentConfig() = this;
}

zqspeakeralarmconfig::~zqspeakeralarmconfig() = default;

zqspeakeralarmconfig *zqspeakeralarmconfig::current() { return currentConfig().data(); }

void zqspeakeralarmconfig::setAlarmAudioTexts(quint64 speakerId, const QStringList &texts)
{
    if (texts.isEmpty())
        m_texts.remove(speakerId);
    else
        m_texts.insert(speakerId, texts);
}

void zqspeakeralarmconfig::removeSpeaker(quint64 speakerId) { m_texts.remove(speakerId); }

bool zqspeakeralarmconfig::usesText(const QString &text) const
{
    if (text.isEmpty())
        return false;
    for (const QStringList &texts : m_texts)
        if (texts.contains(text))
            return true;
    return false;
}
