#include "qdatabaseevent.h"

#include <QCoreApplication>

QDataBaseEvent::QDataBaseEvent(int type, int operation, bool success, QObject *owner)
    : QEvent(QEvent::Type(type))
    , m_operation(operation)
    , m_success(success)
    , m_owner(owner)
{
}

QDataBaseEvent::QDataBaseEvent(int type, int operation, bool success, QObject *owner, const QList<qint64> &list)
    : QDataBaseEvent(type, operation, success, owner)
{
    m_list = list;
}

QDataBaseEvent::QDataBaseEvent(int type, int operation, bool success, const QString &text, QObject *owner)
    : QDataBaseEvent(type, operation, success, owner)
{
    m_text = text;
}

void postDataBaseEvent(int type, int operation, bool success, const QPointer<QObject> &receiver, const char *text,
                       const QList<qint64> &list)
{
    QObject *target = receiver.data();
    if (!target)
        return;
    QDataBaseEvent *event = nullptr;
    if (!list.isEmpty())
        event = new QDataBaseEvent(type, operation, success, target, list);
    else if (text)
        event = new QDataBaseEvent(type, operation, success, QString::fromUtf8(text), target);
    else
        event = new QDataBaseEvent(type, operation, success, target);
    QCoreApplication::postEvent(target, event, Qt::NormalEventPriority);
}
