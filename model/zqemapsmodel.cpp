#include "zqemapsmodel.h"

#include "databasewrap.h"
#include "qdatabaseevent.h"

#include <QPointer>

zqemapsmodel::zqemapsmodel(QObject *parent)
    : QObject(parent)
{
}

void zqemapsmodel::loadAll(QObject *receiver)
{
    QPointer<QObject> target(receiver);
    // No map table is kept yet: both answers come empty, in order.
    DataBaseWrap::getDataBase(QStringLiteral("base"))->postSql([target](zqdatabase *db) {
        postDataBaseEvent(kMapsEvent, zqDbEvent::kQuery, db != nullptr, target);
        postDataBaseEvent(kObjectsEvent, zqDbEvent::kQuery, db != nullptr, target);
    });
}
