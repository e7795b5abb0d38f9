#pragma once

#include <QList>
#include <QObject>

class zqcruiseplan;
class zqdatabase;

// Table TCruisePlan on "base": the tours of the live view. Every operation but the delete blocks.
class zqcruiseplantable : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The new ID goes into the record; false when the row was not added (the ID stays 0).
    bool addPlan(zqcruiseplan &plan);
    bool renamePlan(const zqcruiseplan &plan);
    // Queued; the plan's views and their windows go with it.
    void deletePlan(qint64 id);
    // Appends one new record per row in ID order; the caller owns them. False when the query failed.
    bool queryPlans(QList<zqcruiseplan *> &plans);

    // Start-up check inside a job on "base": the tour, view and window tables that a file written before they
    // joined the template lacks.
    static bool checkTable(zqdatabase *db);
};
