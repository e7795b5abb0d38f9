#include "qlocalpbdataevent.h"

#include "qdevdataevent.h"

QLocalPbDataEvent::QLocalPbDataEvent(int type, qint64 first, qint64 second, QObject *receiver)
    : QEvent(QEvent::Type(type))
    , m_receiver(receiver)
    , m_first(first)
    , m_second(second)
{
}

QLocalPbDataEvent::QLocalPbDataEvent(int type, qint64 first, const QDate &date, const QVariant &data)
    : QEvent(QEvent::Type(type))
    , m_first(first)
    , m_date(date)
    , m_data(data)
{
}

QPicDataEvent::QPicDataEvent(int type, const void *bytes, int count, void *user, void *holder)
    : QEvent(QEvent::Type(type))
    , m_holder(holder)
    , m_user(user)
{
    m_data = zqCopyPayload(bytes, count);
    m_length = m_data ? count : 0;
}

QPicDataEvent::~QPicDataEvent() { delete[] m_data; }
