#include "qdevdataevent.h"

#include <cstring>

char *zqCopyPayload(const void *bytes, int count)
{
    if (!bytes || count <= 0)
        return nullptr;
    char *buffer = new char[size_t(count) + 2]();
    std::memcpy(buffer, bytes, size_t(count));
    return buffer;
}

QDevDataEvent::QDevDataEvent(int type, int value1, int value2, const char *text, void *owner)
    : QEvent(QEvent::Type(type))
    , m_owner(owner)
    , m_value1(value1)
    , m_value2(value2)
{
    copyText(text);
}

QDevDataEvent::QDevDataEvent(int type, const char *name, const void *bytes, int count, void *owner)
    : QEvent(QEvent::Type(type))
    , m_name(QString::fromLatin1(name))
    , m_owner(owner)
{
    copyBytes(bytes, count);
}

QDevDataEvent::QDevDataEvent(int type, const char *name, const char *text, void *owner)
    : QEvent(QEvent::Type(type))
    , m_name(QString::fromLatin1(name))
    , m_owner(owner)
{
    copyText(text);
}

QDevDataEvent::QDevDataEvent(int type, const void *bytes, int count, void *owner)
    : QEvent(QEvent::Type(type))
    , m_owner(owner)
{
    copyBytes(bytes, count);
}

QDevDataEvent::QDevDataEvent(int type, const char *text, void *owner)
    : QEvent(QEvent::Type(type))
    , m_owner(owner)
{
    copyText(text);
}

QDevDataEvent::~QDevDataEvent() { delete[] m_data; }

void QDevDataEvent::copyText(const char *text)
{
    if (!text)
        return;
    copyBytes(text, int(strnlen(text, size_t(kMaxText))));
}

void QDevDataEvent::copyBytes(const void *bytes, int count)
{
    m_data = zqCopyPayload(bytes, count);
    m_length = m_data ? count : 0;
}

QAlaramEvent::QAlaramEvent(int type, int alarmType, const void *bytes, int count, void *owner)
    : QEvent(QEvent::Type(type))
    , m_alarmType(alarmType)
    , m_owner(owner)
{
    const int copied = count > kMaxBytes ? kMaxBytes : count;
    m_data = zqCopyPayload(bytes, copied);
    m_length = m_data ? copied : 0;
}

QAlaramEvent::~QAlaramEvent() { delete[] m_data; }
