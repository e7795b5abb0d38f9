#pragma once

#include <QDate>
#include <QEvent>
#include <QVariant>

class QObject;

// Results of the local recording and local playback jobs.
class QLocalPbDataEvent : public QEvent
{
public:
    QLocalPbDataEvent(int type, qint64 first, qint64 second, QObject *receiver);
    QLocalPbDataEvent(int type, qint64 first, const QDate &date, const QVariant &data);

    QObject *receiver() const { return m_receiver; }
    qint64 first() const { return m_first; }
    qint64 second() const { return m_second; }
    QDate date() const { return m_date; }
    QVariant data() const { return m_data; }

private:
    QObject *m_receiver = nullptr;
    qint64 m_first = 0;
    qint64 m_second = 0;
    QDate m_date;
    QVariant m_data;
};

// A picture frame, throttled by its poster. holder is the poster's record whose first word is the receiver.
class QPicDataEvent : public QEvent
{
public:
    QPicDataEvent(int type, const void *bytes, int count, void *user, void *holder);
    ~QPicDataEvent() override;
    QPicDataEvent(const QPicDataEvent &) = delete;
    QPicDataEvent &operator=(const QPicDataEvent &) = delete;

    const char *data() const { return m_data; }
    int length() const { return m_length; }
    void *holder() const { return m_holder; }
    void *user() const { return m_user; }

private:
    char *m_data = nullptr;
    int m_length = 0;
    void *m_holder;
    void *m_user;
};
