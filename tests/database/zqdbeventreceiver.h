#pragma once

#include "qdatabaseevent.h"

#include <QList>
#include <QObject>

// Keeps the database result events posted to it, for tests that wait on them.
class zqDbEventReceiver : public QObject
{
public:
    QList<QDataBaseEvent> events;

protected:
    void customEvent(QEvent *event) override
    {
        if (int(event->type()) >= QEvent::User)
            events << *static_cast<QDataBaseEvent *>(event);
    }
};
