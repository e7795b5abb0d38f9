#pragma once

#include <QList>
#include <QObject>

#include <memory>

class zqcruiseplan;
class zqview;

// The live view's tours with their views and windows, loaded from "base" when made; every change of the
// tour editor is written through it. GUI thread; it owns the plans.
class zqcruiseplans : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultPlanText = 271;
    static constexpr int kTourText = 2625;
    static constexpr int kNewViewDwellTime = 10;
    static constexpr int kNewViewLayout = 1;

    // Makes the default plan when "base" holds none.
    explicit zqcruiseplans(QObject *parent = nullptr);
    ~zqcruiseplans() override;

    // In ID order.
    const QList<zqcruiseplan *> &plans() const { return m_plans; }
    zqcruiseplan *plan(qint64 id) const;
    zqcruiseplan *defaultPlan() const;

    // Null when the plan could not be saved.
    zqcruiseplan *addPlan(const QString &name);
    bool renamePlan(qint64 id, const QString &name);
    // The plan goes with its views and their windows.
    void deletePlan(qint64 id);

    // A view as the editor starts one.
    static std::unique_ptr<zqview> newView();
    // Saves the view and its windows in the plan, which then keeps it; when the windows cannot be saved the
    // view's row is removed again and false returned.
    bool addView(qint64 planId, std::unique_ptr<zqview> view);
    // After the editor changed a view of a plan: its row, then its windows.
    bool updateView(const zqview &view);
    void deleteView(qint64 viewId);

    // The name of the plan made when there is none.
    static QString defaultPlanName();

    // Operations of planOPReq.
    enum PlanOperation { PlanAdded = 0, PlanRenamed = 1, PlanDeleted = 2 };

signals:
    // After a plan was added, renamed or deleted; the live pages keep their tour selectors in step.
    void planOPReq(qint64 id, QString name, int operation);

private:
    void load();

    QList<zqcruiseplan *> m_plans;
};
