#include "localrecordschedulemodelmng.h"

#include "databasewrap.h"
#include "qdatabaseevent.h"
#include "zqalarmandmanualschedule.h"
#include "zqlocalrecordplan.h"

#include <QPointer>

localrecordscheduleModelMng::localrecordscheduleModelMng(zqalarmandmanualschedule *table, QObject *parent)
    : QObject(parent)
    , m_table(table)
{
    if (!m_table)
        return;
    m_table->setParent(this);
    m_table->querySchedules(m_plans);
    for (zqLocalRecordPlan *plan : qAsConst(m_plans))
        plan->setParent(this);
}

localrecordscheduleModelMng::~localrecordscheduleModelMng() = default;

void localrecordscheduleModelMng::addPlan(quint64 channelId, bool checked)
{
    for (const zqLocalRecordPlan *plan : qAsConst(m_plans)) {
        if (plan->channelId == channelId)
            return;
    }
    auto *plan = new zqLocalRecordPlan(this);
    plan->channelId = channelId;
    plan->IsChecked = checked ? 1 : 0;
    m_plans << plan;
    if (m_table)
        m_table->addSchedules(*plan);
}

void localrecordscheduleModelMng::loadAll(QObject *receiver)
{
    QPointer<QObject> target(receiver);
    DataBaseWrap::getDataBase(QStringLiteral("Local"))->postSql([target](zqdatabase *db) {
        postDataBaseEvent(kLoadedEvent, zqDbEvent::kQuery, db != nullptr, target);
    });
}
