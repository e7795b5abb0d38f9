#include "zqclientconfig.h"
#include "zqcruiseplan.h"
#include "zqcruiseplans.h"
#include "zqcruiseplantable.h"
#include "zqdbtestutil.h"
#include "zqlanguagetable.h"
#include "zqtesthome.h"
#include "zqview.h"
#include "zqviewtable.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

// The tour and view tables and the live view's tour list on a real encrypted "base" in a temporary folder.
class tst_tours : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void planRoundTrip_data();
    void planRoundTrip();
    void viewRoundTrip();
    void insertFails_data();
    void insertFails();
    void noWindowsRunsNothing();
    void saveViewChannels_data();
    void saveViewChannels();
    void queryViewChannelsOfOneView();
    void deletes();
    void defaultPlan_data();
    void defaultPlan();
    void unreadablePlansMakeNoDefault();
    void loadAndEdit();
    void newViewUndoneWhenWindowsFail();

private:
    QTemporaryDir m_dir;
};

namespace {

const QString kBase = QStringLiteral("base");

using Plans = std::vector<std::unique_ptr<zqcruiseplan>>;
using Views = std::vector<std::unique_ptr<zqview>>;

Plans queryPlans()
{
    QList<zqcruiseplan *> list;
    zqcruiseplantable().queryPlans(list);
    Plans plans;
    for (zqcruiseplan *plan : qAsConst(list))
        plans.emplace_back(plan);
    return plans;
}

Views queryViews(qint64 planId)
{
    QList<zqview *> list;
    zqviewtable().queryViews(list, planId);
    Views views;
    for (zqview *view : qAsConst(list))
        views.emplace_back(view);
    return views;
}

qint64 addPlan(const QString &name)
{
    zqcruiseplan plan;
    plan.setName(name);
    return zqcruiseplantable().addPlan(plan) ? plan.id() : 0;
}

// A stored view of the plan with its windows.
std::unique_ptr<zqview> addView(qint64 planId, const QString &name, const zqview::WindowMap &windows)
{
    std::unique_ptr<zqview> view(new zqview);
    view->setName(name);
    view->setLayoutIndex(4);
    view->setDwellTime(30);
    view->setPlanId(planId);
    view->windows() = windows;
    if (!zqviewtable().addView(*view) || !zqviewtable().insertViewChannels(*view))
        return nullptr;
    return view;
}

zqview::WindowMap storedWindows(qint64 viewId)
{
    zqview::WindowMap windows;
    zqviewtable().queryViewChannels(windows, viewId);
    return windows;
}

int count(const QString &table)
{
    return zqQueryColumn(kBase, QStringLiteral("SELECT count(*) FROM %1").arg(table)).value(0).toInt();
}

} // namespace

Q_DECLARE_METATYPE(zqview::WindowMap)

void tst_tours::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
    QVERIFY(!getLangText(zqcruiseplans::kDefaultPlanText).isEmpty());
}

void tst_tours::init() { QVERIFY(zqOpenFreshDatabases(m_dir.path())); }

void tst_tours::cleanupTestCase() { QVERIFY(zqCloseDatabases()); }

void tst_tours::planRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<QString>("renamed");
    QTest::newRow("plain") << "Gate tour" << false << "Gates";
    QTest::newRow("default") << "Tour0" << true << "Main";
    QTest::newRow("quotes and statement text") << "O'Brien\"; DROP TABLE TView; --" << false << "a'b";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Rundgang Süd") << false << QString::fromUtf8("Обход");
    QTest::newRow("empty") << QString() << false << "named later";
}

void tst_tours::planRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(bool, isDefault);
    QFETCH(QString, renamed);
    const qint64 first = addPlan(QStringLiteral("first"));
    QVERIFY(first > 0);
    zqcruiseplan plan;
    plan.setName(name);
    plan.setDefault(isDefault);
    QVERIFY(zqcruiseplantable().addPlan(plan));
    QVERIFY(plan.id() > first);
    plan.setName(renamed);
    QVERIFY(zqcruiseplantable().renamePlan(plan));

    const Plans plans = queryPlans();
    QCOMPARE(int(plans.size()), 2);
    QCOMPARE(plans[0]->id(), first);
    QCOMPARE(plans[0]->name(), QStringLiteral("first"));
    QCOMPARE(plans[0]->isDefault(), false);
    QCOMPARE(plans[1]->id(), plan.id());
    QCOMPARE(plans[1]->name(), renamed);
    QCOMPARE(plans[1]->isDefault(), isDefault);
    QCOMPARE(count(QStringLiteral("TView")), 0);
}

void tst_tours::viewRoundTrip()
{
    const qint64 planId = addPlan(QStringLiteral("tour"));
    zqview::WindowMap windows;
    windows.insert(3, qMakePair(quint64(12), zqview::kMobileStream));
    windows.insert(0, qMakePair(quint64(10), zqview::kMainStream));
    windows.insert(1, qMakePair(quint64(11), zqview::kSubStream));
    std::unique_ptr<zqview> view(new zqview);
    QCOMPARE(view->planId(), qint64(-1));
    view->setName(QStringLiteral("Entrance 'A'"));
    view->setLayoutIndex(4);
    view->setDwellTime(30);
    view->setPlanId(planId);
    view->windows() = windows;
    QVERIFY(zqviewtable().addView(*view));
    QVERIFY(view->id() > 0);
    // One statement, windows in window order, no trailing comma.
    QCOMPARE(zqviewtable::viewChannelsInsert(*view),
             QStringLiteral("INSERT INTO TViewChannel (ChID,VideoIndex,ViewChStream,ViewID) VALUES(10, 0, 0, %1),"
                            "(11, 1, 1, %1),(12, 3, 2, %1)")
                 .arg(view->id()));
    QVERIFY(zqviewtable().insertViewChannels(*view));
    const std::unique_ptr<zqview> second = addView(planId, QStringLiteral("second"), {});
    QVERIFY(second);

    Views views = queryViews(planId);
    QCOMPARE(int(views.size()), 2);
    QCOMPARE(views[0]->id(), view->id());
    QCOMPARE(views[0]->name(), view->name());
    QCOMPARE(views[0]->layoutIndex(), 4);
    QCOMPARE(views[0]->dwellTime(), 30);
    QCOMPARE(views[0]->planId(), planId);
    QVERIFY(views[0]->windows().isEmpty());
    QCOMPARE(views[1]->id(), second->id());
    QCOMPARE(storedWindows(view->id()), windows);

    view->setName(QStringLiteral("renamed"));
    view->setLayoutIndex(9);
    view->setDwellTime(300);
    QVERIFY(zqviewtable().updateView(*view));
    views = queryViews(planId);
    QCOMPARE(views[0]->name(), QStringLiteral("renamed"));
    QCOMPARE(views[0]->layoutIndex(), 9);
    QCOMPARE(views[0]->dwellTime(), 300);
    QVERIFY(queryViews(planId + 1).empty());
}

void tst_tours::insertFails_data()
{
    QTest::addColumn<QString>("breakSql");
    QTest::addColumn<bool>("view");
    QTest::newRow("plan, table gone") << "ALTER TABLE TCruisePlan RENAME TO TCruisePlanAway" << false;
    QTest::newRow("view, table gone") << "ALTER TABLE TView RENAME TO TViewAway" << true;
    QTest::newRow("view, no such plan") << QString() << true;
}

void tst_tours::insertFails()
{
    QFETCH(QString, breakSql);
    QFETCH(bool, view);
    const qint64 planId = addPlan(QStringLiteral("tour"));
    if (!breakSql.isEmpty())
        QVERIFY(zqExec(kBase, breakSql));
    if (view) {
        zqview record;
        record.setPlanId(breakSql.isEmpty() ? planId + 100 : planId);
        QVERIFY(!zqviewtable().addView(record));
        QCOMPARE(record.id(), qint64(0));
    } else {
        zqcruiseplan record;
        record.setName(QStringLiteral("lost"));
        QVERIFY(!zqcruiseplantable().addPlan(record));
        QCOMPARE(record.id(), qint64(0));
    }
}

void tst_tours::noWindowsRunsNothing()
{
    const qint64 planId = addPlan(QStringLiteral("tour"));
    std::unique_ptr<zqview> view = addView(planId, QStringLiteral("view"), {});
    QVERIFY(view);
    // Without the table any statement would fail.
    QVERIFY(zqExec(kBase, QStringLiteral("ALTER TABLE TViewChannel RENAME TO TViewChannelAway")));
    QVERIFY(zqviewtable::viewChannelsInsert(*view).isEmpty());
    QVERIFY(zqviewtable().insertViewChannels(*view));
}

void tst_tours::saveViewChannels_data()
{
    QTest::addColumn<zqview::WindowMap>("replacement");
    QTest::addColumn<QString>("trigger"); // makes a step fail
    QTest::addColumn<bool>("saved");
    zqview::WindowMap windows;
    windows.insert(2, qMakePair(quint64(50), zqview::kSubStream));
    windows.insert(5, qMakePair(quint64(51), zqview::kMainStream));
    QTest::newRow("replaced") << windows << QString() << true;
    QTest::newRow("emptied") << zqview::WindowMap() << QString() << true;
    QTest::newRow("delete fails")
        << windows << "CREATE TRIGGER stop BEFORE DELETE ON TViewChannel BEGIN SELECT RAISE(ABORT, 'no'); END" << false;
    QTest::newRow("insert fails")
        << windows << "CREATE TRIGGER stop BEFORE INSERT ON TViewChannel BEGIN SELECT RAISE(ABORT, 'no'); END" << false;
}

void tst_tours::saveViewChannels()
{
    QFETCH(zqview::WindowMap, replacement);
    QFETCH(QString, trigger);
    QFETCH(bool, saved);
    const qint64 planId = addPlan(QStringLiteral("tour"));
    zqview::WindowMap old;
    old.insert(0, qMakePair(quint64(7), zqview::kMainStream));
    old.insert(1, qMakePair(quint64(8), zqview::kSubStream));
    std::unique_ptr<zqview> view = addView(planId, QStringLiteral("view"), old);
    QVERIFY(view);
    const std::unique_ptr<zqview> other = addView(planId, QStringLiteral("other"), old);
    QVERIFY(other);
    if (!trigger.isEmpty())
        QVERIFY(zqExec(kBase, trigger));
    view->windows() = replacement;
    QCOMPARE(zqviewtable().saveViewChannels(*view), saved);
    // A failed save leaves the old windows whole.
    QCOMPARE(storedWindows(view->id()), saved ? replacement : old);
    QCOMPARE(storedWindows(other->id()), old);
}

void tst_tours::queryViewChannelsOfOneView()
{
    const qint64 planId = addPlan(QStringLiteral("tour"));
    zqview::WindowMap windows;
    windows.insert(0, qMakePair(quint64(1), zqview::kMainStream));
    const std::unique_ptr<zqview> first = addView(planId, QStringLiteral("first"), windows);
    const std::unique_ptr<zqview> second = addView(planId, QStringLiteral("second"), {});
    QVERIFY(first && second);
    // A later row of the same window wins.
    QVERIFY(zqExec(kBase, QStringLiteral("INSERT INTO TViewChannel(ChID, VideoIndex, ViewChStream, ViewID) VALUES(?, ?, ?, ?)"),
                   {4, 3, 1, second->id()}));
    QVERIFY(zqExec(kBase, QStringLiteral("INSERT INTO TViewChannel(ChID, VideoIndex, ViewChStream, ViewID) VALUES(?, ?, ?, ?)"),
                   {5, 3, 2, second->id()}));
    zqview::WindowMap map = windows;
    map.insert(9, qMakePair(quint64(9), zqview::kSubStream));
    QVERIFY(zqviewtable().queryViewChannels(map, second->id()));
    zqview::WindowMap expected;
    expected.insert(3, qMakePair(quint64(5), zqview::kMobileStream));
    QCOMPARE(map, expected);
}

void tst_tours::deletes()
{
    zqview::WindowMap windows;
    windows.insert(0, qMakePair(quint64(1), zqview::kMainStream));
    const qint64 kept = addPlan(QStringLiteral("kept"));
    const qint64 gone = addPlan(QStringLiteral("gone"));
    const std::unique_ptr<zqview> keptView = addView(kept, QStringLiteral("kept"), windows);
    const std::unique_ptr<zqview> droppedView = addView(kept, QStringLiteral("dropped"), windows);
    const std::unique_ptr<zqview> goneView = addView(gone, QStringLiteral("gone"), windows);
    QVERIFY(keptView && droppedView && goneView);

    QVERIFY(zqviewtable().deleteView(droppedView->id()));
    zqcruiseplantable().deletePlan(gone);
    zqviewtable().deleteViewsOfPlan(gone);
    // The queries queue behind the deletes on the same worker.
    QCOMPARE(zqQueryColumn(kBase, QStringLiteral("SELECT ID FROM TCruisePlan")), QVariantList{kept});
    QCOMPARE(zqQueryColumn(kBase, QStringLiteral("SELECT ID FROM TView")), QVariantList{keptView->id()});
    QCOMPARE(zqQueryColumn(kBase, QStringLiteral("SELECT ViewID FROM TViewChannel")), QVariantList{keptView->id()});
}

void tst_tours::defaultPlan_data()
{
    QTest::addColumn<bool>("dovrel");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << false << getLangText(zqcruiseplans::kDefaultPlanText) + "0";
    QTest::newRow("customer naming it a tour") << true << getLangText(zqcruiseplans::kTourText);
}

void tst_tours::defaultPlan()
{
    QFETCH(bool, dovrel);
    QFETCH(QString, name);
    zqClientConfig::instance()->customer[CUSTOMER_DOVREL] = dovrel;
    {
        zqcruiseplans plans;
        QCOMPARE(plans.plans().size(), 1);
        zqcruiseplan *plan = plans.defaultPlan();
        QVERIFY(plan);
        QVERIFY(plan->id() > 0);
        QCOMPARE(plan->name(), name);
        QVERIFY(plan->views().isEmpty());
    }
    zqClientConfig::instance()->customer[CUSTOMER_DOVREL] = false;
    // A second start finds the plan and makes none.
    zqcruiseplans again;
    QCOMPARE(again.plans().size(), 1);
    QCOMPARE(again.plans().first()->name(), name);
    QCOMPARE(count(QStringLiteral("TCruisePlan")), 1);
    QCOMPARE(zqQueryColumn(kBase, QStringLiteral("SELECT bDefault FROM TCruisePlan")).value(0).toBool(), true);
}

void tst_tours::unreadablePlansMakeNoDefault()
{
    QVERIFY(zqExec(kBase, QStringLiteral("ALTER TABLE TCruisePlan RENAME TO TCruisePlanAway")));
    zqcruiseplans plans;
    QVERIFY(plans.plans().isEmpty());
    QVERIFY(!plans.defaultPlan());
    QCOMPARE(zqQueryColumn(kBase, QStringLiteral("SELECT count(*) FROM TCruisePlanAway")).value(0).toInt(), 0);
}

void tst_tours::loadAndEdit()
{
    zqview::WindowMap windows;
    windows.insert(0, qMakePair(quint64(1), zqview::kMainStream));
    windows.insert(4, qMakePair(quint64(2), zqview::kSubStream));
    const qint64 first = addPlan(QStringLiteral("first"));
    const qint64 second = addPlan(QStringLiteral("second"));
    const std::unique_ptr<zqview> a = addView(second, QStringLiteral("a"), windows);
    const std::unique_ptr<zqview> b = addView(first, QStringLiteral("b"), {});
    const std::unique_ptr<zqview> c = addView(second, QStringLiteral("c"), {});
    QVERIFY(a && b && c);

    zqcruiseplans plans;
    QCOMPARE(plans.plans().size(), 2);
    QCOMPARE(plans.plans().at(0)->id(), first);
    QCOMPARE(plans.plans().at(1)->id(), second);
    QVERIFY(!plans.defaultPlan());
    const QList<zqview *> &views = plans.plan(second)->views();
    QCOMPARE(views.size(), 2);
    QCOMPARE(views.at(0)->id(), a->id());
    QCOMPARE(views.at(0)->windows(), windows);
    QCOMPARE(views.at(1)->id(), c->id());
    QCOMPARE(plans.plan(first)->views().size(), 1);

    // A new view as the editor makes it.
    std::unique_ptr<zqview> fresh = zqcruiseplans::newView();
    QCOMPARE(fresh->dwellTime(), zqcruiseplans::kNewViewDwellTime);
    QCOMPARE(fresh->layoutIndex(), zqcruiseplans::kNewViewLayout);
    fresh->setName(QStringLiteral("fresh"));
    fresh->setWindow(1, 77, zqview::kSubStream);
    zqview *added = fresh.get();
    QVERIFY(plans.addView(first, std::move(fresh)));
    QCOMPARE(added->planId(), first);
    QCOMPARE(plans.plan(first)->views().last(), added);
    QCOMPARE(storedWindows(added->id()), added->windows());

    // A changed view: its row, then its windows.
    added->setDwellTime(60);
    added->windows().clear();
    added->setWindow(2, 78, zqview::kMainStream);
    QVERIFY(plans.updateView(*added));
    QCOMPARE(storedWindows(added->id()), added->windows());
    QVERIFY(plans.renamePlan(first, QStringLiteral("renamed")));
    QVERIFY(!plans.renamePlan(first + second + 1, QStringLiteral("no such plan")));

    plans.deleteView(a->id());
    QCOMPARE(plans.plan(second)->views().size(), 1);
    plans.deletePlan(second);
    QVERIFY(!plans.plan(second));

    zqcruiseplans reloaded;
    QCOMPARE(reloaded.plans().size(), 1);
    zqcruiseplan *plan = reloaded.plans().first();
    QCOMPARE(plan->name(), QStringLiteral("renamed"));
    QCOMPARE(plan->views().size(), 2);
    QCOMPARE(plan->views().at(1)->dwellTime(), 60);
    QCOMPARE(plan->views().at(1)->windows(), added->windows());
    QCOMPARE(count(QStringLiteral("TView")), 2);
}

void tst_tours::newViewUndoneWhenWindowsFail()
{
    zqcruiseplans plans;
    const qint64 planId = plans.defaultPlan()->id();
    QVERIFY(zqExec(kBase, QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON TViewChannel BEGIN SELECT RAISE(ABORT, 'no'); END")));
    std::unique_ptr<zqview> view = zqcruiseplans::newView();
    view->setWindow(0, 5, zqview::kMainStream);
    QVERIFY(!plans.addView(planId, std::move(view)));
    QVERIFY(plans.defaultPlan()->views().isEmpty());
    // The half-saved row is removed again; the count queues behind the delete.
    QCOMPARE(count(QStringLiteral("TView")), 0);
    // A view without windows needs no window statement.
    QVERIFY(plans.addView(planId, zqcruiseplans::newView()));
    QCOMPARE(count(QStringLiteral("TView")), 1);
}

ZQ_TEST_MAIN(tst_tours)
#include "tst_tours.moc"
