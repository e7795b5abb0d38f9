#include "zqcruiseplans.h"

#include "zqclientconfig.h"
#include "zqcruiseplan.h"
#include "zqcruiseplantable.h"
#include "zqlanguagetable.h"
#include "zqview.h"
#include "zqviewtable.h"

#include <QDebug>

zqcruiseplans::zqcruiseplans(QObject *parent)
    : QObject(parent)
{
    load();
}

zqcruiseplans::~zqcruiseplans() = default;

QString zqcruiseplans::defaultPlanName()
{
    if (zqClientConfig::instance()->isCustomer(CUSTOMER_DOVREL))
        return getLangText(kTourText);
    return getLangText(kDefaultPlanText) + QLatin1Char('0');
}

void zqcruiseplans::load()
{
    QList<zqcruiseplan *> loaded;
    const bool read = zqcruiseplantable().queryPlans(loaded);
    for (zqcruiseplan *plan : qAsConst(loaded))
        plan->setParent(this);
    m_plans = loaded;
    // A table that cannot be read is not taken for an empty one: no second default plan behind it.
    if (!read) {
        qWarning() << "zqcruiseplans::load: the tours could not be read";
        return;
    }
    if (m_plans.isEmpty()) {
        auto *plan = new zqcruiseplan(this);
        plan->setDefault(true);
        plan->setName(defaultPlanName());
        if (!zqcruiseplantable().addPlan(*plan))
            qWarning() << "zqcruiseplans::load: the default plan was not saved";
        m_plans.append(plan);
        return;
    }
    zqviewtable views;
    for (zqcruiseplan *plan : qAsConst(m_plans)) {
        QList<zqview *> planViews;
        views.queryViews(planViews, plan->id());
        for (zqview *view : qAsConst(planViews)) {
            views.queryViewChannels(view->windows(), view->id());
            plan->appendView(view);
        }
    }
}

zqcruiseplan *zqcruiseplans::plan(qint64 id) const
{
    for (zqcruiseplan *plan : m_plans) {
        if (plan->id() == id)
            return plan;
    }
    return nullptr;
}

zqcruiseplan *zqcruiseplans::defaultPlan() const
{
    for (zqcruiseplan *plan : m_plans) {
        if (plan->isDefault())
            return plan;
    }
    return nullptr;
}

zqcruiseplan *zqcruiseplans::addPlan(const QString &name)
{
    std::unique_ptr<zqcruiseplan> plan(new zqcruiseplan);
    plan->setName(name);
    if (!zqcruiseplantable().addPlan(*plan))
        return nullptr;
    plan->setParent(this);
    m_plans.append(plan.get());
    emit planOPReq(plan->id(), plan->name(), PlanAdded);
    return plan.release();
}

bool zqcruiseplans::renamePlan(qint64 id, const QString &name)
{
    zqcruiseplan *found = plan(id);
    if (!found)
        return false;
    const QString before = found->name();
    found->setName(name);
    if (zqcruiseplantable().renamePlan(*found)) {
        emit planOPReq(id, name, PlanRenamed);
        return true;
    }
    found->setName(before);
    return false;
}

void zqcruiseplans::deletePlan(qint64 id)
{
    zqcruiseplantable().deletePlan(id);
    zqviewtable().deleteViewsOfPlan(id);
    zqcruiseplan *found = plan(id);
    if (found) {
        m_plans.removeOne(found);
        delete found;
        emit planOPReq(id, QString(), PlanDeleted);
    }
}

std::unique_ptr<zqview> zqcruiseplans::newView()
{
    std::unique_ptr<zqview> view(new zqview);
    view->setDwellTime(kNewViewDwellTime);
    view->setLayoutIndex(kNewViewLayout);
    return view;
}

bool zqcruiseplans::addView(qint64 planId, std::unique_ptr<zqview> view)
{
    zqcruiseplan *target = plan(planId);
    if (!target || !view)
        return false;
    view->setPlanId(planId);
    zqviewtable table;
    if (!table.addView(*view))
        return false;
    if (!table.insertViewChannels(*view)) {
        table.deleteView(view->id());
        return false;
    }
    target->appendView(view.release());
    return true;
}

bool zqcruiseplans::updateView(const zqview &view)
{
    zqviewtable table;
    return table.updateView(view) && table.saveViewChannels(view);
}

void zqcruiseplans::deleteView(qint64 viewId)
{
    zqviewtable().deleteView(viewId);
    for (zqcruiseplan *plan : qAsConst(m_plans)) {
        if (plan->removeView(viewId))
            return;
    }
}
