#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>

// The alarm audio of each IP speaker: which texts its alarm entries speak. The live windows keep a voice file
// whose text an alarm entry still uses. GUI thread.
class zqspeakeralarmconfig : public QObject
{
    Q_OBJECT
public:
    explicit zqspeakeralarmconfig(QObject *parent = nullptr);
    ~zqspeakeralarmconfig() override;

    // The configuration of the running client (the one made last), or null.
    static zqspeakeralarmconfig *current();

    void setAlarmAudioTexts(quint64 speakerId, const QStringList &texts);
    void removeSpeaker(quint64 speakerId);
    bool usesText(const QString &text) const;

private:
    QHash<quint64, QStringList> m_texts;
};
