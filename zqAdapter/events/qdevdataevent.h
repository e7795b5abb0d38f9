#pragma once

#include <QEvent>
#include <QString>

// Device, SDK and parameter answers posted from SDK threads and the parameter thread. The payload is copied
// at construction (the poster may free its buffer at once) and always followed by two zero bytes.
class QDevDataEvent : public QEvent
{
public:
    // Text payloads stop here, so one answer cannot flood the GUI queue.
    static constexpr int kMaxText = 4194304;

    QDevDataEvent(int type, int value1, int value2, const char *text, void *owner);
    QDevDataEvent(int type, const char *name, const void *bytes, int count, void *owner);
    QDevDataEvent(int type, const char *name, const char *text, void *owner);
    QDevDataEvent(int type, const void *bytes, int count, void *owner);
    QDevDataEvent(int type, const char *text, void *owner);
    ~QDevDataEvent() override;
    QDevDataEvent(const QDevDataEvent &) = delete;
    QDevDataEvent &operator=(const QDevDataEvent &) = delete;

    // Null when there is no payload.
    const char *data() const { return m_data; }
    QByteArray bytes() const { return m_data ? QByteArray(m_data, m_length) : QByteArray(); }
    QString name() const { return m_name; }
    void *owner() const { return m_owner; }
    int length() const { return m_length; }
    int value1() const { return m_value1; }
    int value2() const { return m_value2; }

private:
    void copyText(const char *text);
    void copyBytes(const void *bytes, int count);

    char *m_data = nullptr;
    QString m_name;
    void *m_owner = nullptr;
    int m_length = 0;
    int m_value1 = 0;
    int m_value2 = -1;
};

// A raw device alarm of the SDK's alarm structure, owner = the adapter that received it.
class QAlaramEvent : public QEvent
{
public:
    static constexpr int kMaxBytes = 4194304;

    QAlaramEvent(int type, int alarmType, const void *bytes, int count, void *owner);
    ~QAlaramEvent() override;
    QAlaramEvent(const QAlaramEvent &) = delete;
    QAlaramEvent &operator=(const QAlaramEvent &) = delete;

    int alarmType() const { return m_alarmType; }
    const char *data() const { return m_data; }
    int length() const { return m_length; }
    void *owner() const { return m_owner; }

private:
    int m_alarmType;
    char *m_data = nullptr;
    int m_length = 0;
    void *m_owner;
};

// Copies count bytes into a new zero-filled buffer with two spare zero bytes; null for no bytes.
char *zqCopyPayload(const void *bytes, int count);
