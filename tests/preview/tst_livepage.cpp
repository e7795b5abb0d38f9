// The live view page: its trees in both login modes, its tool bar, the layout choice, paging, the popups' closing
// rule and the hooks the main window calls.
#include "deviceiteminfo.h"
#include "liveviewstatus.h"
#include "panoramapopupwidget.h"
#include "previewvideoframe.h"
#include "zqchanneldata.h"
#include "previewdevlist.h"
#include "previewtreelist.h"
#include "widget_confirmbox.h"
#include "zqclientbaselabel.h"
#include "zqclientbasespinbox.h"
#include "zqclientbasetoolbox.h"
#include "zqclientbasecombobox.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqcruiseplan.h"
#include "zqcruiseplans.h"
#include "zqcurrentuser.h"
#include "zqdatabase.h"
#include "zqdbtestutil.h"
#include "zqlivetestkit.h"
#include "zqnettestkit.h"
#include "zqplaninuse.h"
#include "zquser.h"
#include "zqview.h"
#include "zqclientscrollarea.h"
#include "zqclientsvgpushbtn.h"
#include "zqclienttoolbutton.h"
#include "zqcustomtreewidget.h"
#include "zqdocksidebar.h"
#include "zqlanguagetable.h"
#include "zqlayoutpicker.h"
#include "zqloginmode.h"
#include "zqpreview.h"
#include "zqswitchscale.h"
#include "zqtesthome.h"
#include "zqtreeitem.h"
#include "zqvideoscreen.h"
#include "zqvideoscreenlayout.h"
#include "zqvolumewidget.h"

#include <QCursor>
#include <QMimeData>
#include <QTreeWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Sets a customer flag for the life of the guard.
class CustomerFlag
{
public:
    explicit CustomerFlag(int n, bool on = true)
        : m_n(n)
    {
        m_was = zqClientConfig::instance()->customer[n];
        zqClientConfig::instance()->customer[n] = on;
    }
    ~CustomerFlag() { zqClientConfig::instance()->customer[m_n] = m_was; }

private:
    int m_n;
    bool m_was;
};

class LoginMode
{
public:
    explicit LoginMode(int mode)
        : m_was(g_loginMode)
    {
        g_loginMode = mode;
    }
    ~LoginMode() { g_loginMode = m_was; }

private:
    int m_was;
};

} // namespace

class tst_livepage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void leftPanelPerLoginMode_data();
    void leftPanelPerLoginMode();
    void toolBarObjects();
    void toolBarHiddenPerMode_data();
    void toolBarHiddenPerMode();
    void layoutChoice_data();
    void layoutChoice();
    void wallAsksForRoom();
    void pagingByReturn_data();
    void pagingByReturn();
    void aspectRatioPopup();
    void alarmIconsToggle();
    void regionFocusHidesPaging();
    void levelPopupClosingRule();
    void panoramaDeclinedAsksAgain();
    void panoramaConfirmedStandsAboveTheToolBar();
    void savedViewsTree();
    void saveViewKeepsThePageShown();
    void mainWindowHooks();
    void tourSelector_data();
    void tourSelector();
    void tourWithoutPlanAsksAndStaysIdle();
    void tourCycle();
    void deadPageRunsNoWork();
    void statusRoundTrip_data();
    void statusRoundTrip();
    void viewDrag_data();
    void viewDrag();
    void pageSwitchPausesAndResumesStreams();
};

void tst_livepage::initTestCase()
{
    qRegisterMetaType<zqtreeitem *>("zqtreeitem*");
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    QVERIFY(!getLangText(zqpreview::kDevTreeTitle).isEmpty());
}

void tst_livepage::leftPanelPerLoginMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("titles");
    QTest::newRow("local") << kLocalLoginMode
                           << QList<int>{zqpreview::kDevTreeTitle, zqpreview::kGroupTreeTitle, zqpreview::kViewTreeTitle};
    QTest::newRow("cloud") << kCloudLoginMode << QList<int>{zqpreview::kDevTreeTitle};
}

void tst_livepage::leftPanelPerLoginMode()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, titles);
    LoginMode login(mode);
    zqpreview page;
    const bool local = mode == kLocalLoginMode;
    QVERIFY(page.devTree());
    QCOMPARE(page.customGroupTree() != nullptr, local);
    QCOMPARE(page.viewTree() != nullptr, local);
    QVERIFY(page.devList());
    QVERIFY(page.devList()->isHidden());

    zqclientbasetoolbox *box = page.form()->m_pLeftWidget;
    QCOMPARE(box->count(), titles.size());
    for (int i = 0; i < titles.size(); ++i)
        QCOMPARE(box->header(i) ? box->page(i) != nullptr : false, true);
    QCOMPARE(box->page(0), static_cast<QWidget *>(page.devTree()));
    if (local) {
        QCOMPARE(box->page(1), static_cast<QWidget *>(page.customGroupTree()));
        QCOMPARE(box->page(2), static_cast<QWidget *>(page.viewTree()));
    }
    // The tool box sits in the side bar, which is the first item of the page's row.
    QCOMPARE(page.sideBar()->contentWidget(), static_cast<QWidget *>(box));
    QCOMPARE(page.form()->horizontalLayout_9->itemAt(0)->widget(), static_cast<QWidget *>(page.sideBar()));
    // The wall lies in the stacked page.
    QCOMPARE(page.videoScreen()->parentWidget(), static_cast<QWidget *>(page.form()->m_pStackPage));
}

void tst_livepage::toolBarObjects()
{
    LoginMode login(kLocalLoginMode);
    zqpreview page;
    page.setObjectName(QStringLiteral("Mainview"));
    const char *const names[] = {"m_pBtnVolume", "m_pBtnSdHd", "m_pBtnOpenAll", "m_pBtnDevTalk", "m_pBtnStopAll",
                                 "m_peasyMode", "m_pBtnSaveView", "m_pBtnLayout", "m_pBtnFullScreen",
                                 "m_pShowAiAlarmPage", "m_pBtnManual", "m_pBtnDevInfo", "m_pBtnSwitchScale",
                                 "m_pBtnAutoSwitchScreen", "m_pBtnFirst", "m_pBtnPrve", "m_pBtnNext", "m_pBtnLast"};
    for (const char *name : names) {
        auto *button = page.findChild<zqclientsvgpushbtn *>(QLatin1String(name));
        QVERIFY2(button, name);
        QCOMPARE(button->parentWidget(), static_cast<QWidget *>(page.form()->m_pControlBar));
    }
    QVERIFY(page.findChild<QWidget *>(QStringLiteral("m_pComSwitch")));
    QVERIFY(page.findChild<zqclientbasespinbox *>(QStringLiteral("m_pSpinBoxPage")));
    QVERIFY(page.findChild<zqclientbaselabel *>(QStringLiteral("m_pLabPage")));
    QVERIFY(page.findChild<zqclientscrollarea *>(QStringLiteral("scrollArea")));
    // The three stream buttons share one name and one exclusive group; the sub stream is chosen.
    const QList<zqclienttoolbutton *> streams = page.findChildren<zqclienttoolbutton *>(QStringLiteral("streamBtn"));
    QCOMPARE(streams.size(), 3);
    QVERIFY(page.form()->m_pBtnSubStream->isChecked());
    page.form()->m_pBtnMainStream->click();
    QVERIFY(page.form()->m_pBtnMainStream->isChecked());
    QVERIFY(!page.form()->m_pBtnSubStream->isChecked());
    QCOMPARE(page.form()->m_pBtnStopAll->toolTip(), getLangText(956));
    QCOMPARE(page.form()->m_pBtnLayout->toolTip(), getLangText(960));
    QCOMPARE(page.form()->m_pSpinBoxPage->maximum(), zqpreview::kPageSpinMaximum);
    // No selection: the volume is disabled, HD/SD and the manual alarm hidden.
    QVERIFY(!page.form()->m_pBtnVolume->isEnabled());
    QVERIFY(page.form()->m_pBtnSdHd->isHidden());
    QVERIFY(page.form()->m_pBtnManual->isHidden());
    QVERIFY(page.form()->m_pLablink->isHidden());
    QCOMPARE(page.curLayoutIndex(), 1);
    QCOMPARE(page.videoScreen()->chosenLayout(), zqVideoScreenLayoutManager::instance()->getLayout(1));
}

void tst_livepage::toolBarHiddenPerMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("customer");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("shown");
    const QStringList always{"frame", "m_pBtnOpenAll", "m_pBtnDevTalk", "m_pShowAiAlarmPage", "m_pBtnManual",
                             "m_pBtnDevInfo"};
    QTest::newRow("local") << kLocalLoginMode << 0 << always
                           << QStringList{"m_peasyMode", "m_pBtnSaveView", "m_pComSwitch", "m_pBtnAutoSwitchScreen"};
    QTest::newRow("cloud") << kCloudLoginMode << 0
                           << always + QStringList{"m_peasyMode", "m_pBtnSaveView", "m_pComSwitch",
                                                   "m_pBtnAutoSwitchScreen"}
                           << QStringList{"m_pBtnStopAll", "m_pBtnLayout"};
    QTest::newRow("no tours") << kLocalLoginMode << 97 << QStringList{"m_pComSwitch", "m_pBtnAutoSwitchScreen"}
                              << QStringList{"m_peasyMode", "m_pBtnSaveView"};
    QTest::newRow("web link") << kLocalLoginMode << 94 << QStringList{} << QStringList{"m_pLablink"};
    QTest::newRow("no manual alarm") << kLocalLoginMode << 52 << QStringList{"m_pBtnManual", "m_pBtnDevInfo"}
                                     << QStringList{"m_pBtnStopAll"};
}

void tst_livepage::toolBarHiddenPerMode()
{
    QFETCH(int, mode);
    QFETCH(int, customer);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, shown);
    LoginMode login(mode);
    std::unique_ptr<CustomerFlag> flag(customer ? new CustomerFlag(customer) : nullptr);
    zqpreview page;
    page.show();
    for (const QString &name : hidden) {
        auto *w = page.findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        QVERIFY2(w->isHidden(), qPrintable(name));
    }
    for (const QString &name : shown) {
        auto *w = page.findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        QVERIFY2(!w->isHidden(), qPrintable(name));
    }
    // The mobile stream button goes with the manual alarm's customers; it has the shared stream name.
    QCOMPARE(page.form()->m_pBtnMobileStream->isHidden(), customer == 52);
}

void tst_livepage::layoutChoice_data()
{
    QTest::addColumn<bool>("smallLayouts");
    QTest::addColumn<int>("windows");
    QTest::addColumn<int>("index");
    QTest::newRow("1 window") << false << 1 << 0;
    QTest::newRow("11 windows") << false << 11 << 7;
    QTest::newRow("64 windows") << false << 64 << 17;
    QTest::newRow("100 windows") << false << 100 << 18;
    QTest::newRow("500 windows") << false << 500 << 18;
    QTest::newRow("100 windows, small table") << true << 100 << 17;
    QTest::newRow("0 windows") << false << 0 << 0;
}

void tst_livepage::layoutChoice()
{
    QFETCH(bool, smallLayouts);
    QFETCH(int, windows);
    QFETCH(int, index);
    CustomerFlag flag(2, smallLayouts);
    zqpreview page;
    QCOMPARE(page.layoutWindowCounts().size(), smallLayouts ? 18 : 19);
    QCOMPARE(page.layoutIndexForWindows(windows), index);
    // Each count is the layout manager's own.
    for (int i = 0; i < page.layoutWindowCounts().size(); ++i)
        QCOMPARE(page.layoutWindowCounts().at(i), zqVideoScreenLayoutManager::instance()->getLayout(i)->getVideoCount());
}

void tst_livepage::wallAsksForRoom()
{
    zqpreview page;
    emit page.videoScreen()->ChangeScreenLayoutRequest(11);
    QCOMPARE(page.curLayoutIndex(), 7);
    QCOMPARE(page.videoScreen()->chosenLayout(), zqVideoScreenLayoutManager::instance()->getLayout(7));
    // The picker's choice switches and hides the picker.
    page.show();
    page.showLayoutMenu();
    QVERIFY(page.layoutMenu()->isVisible());
    emit page.layoutMenu()->currentIndexChanged(0);
    QCOMPARE(page.curLayoutIndex(), 0);
    QVERIFY(!page.layoutMenu()->isVisible());
}

void tst_livepage::pagingByReturn_data()
{
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("expectedPage");
    QTest::newRow("second page") << 2 << 1;
    QTest::newRow("beyond the last") << 9 << 3;
    QTest::newRow("first") << 1 << 0;
}

void tst_livepage::pagingByReturn()
{
    QFETCH(int, typed);
    QFETCH(int, expectedPage);
    zqpreview page;
    page.resize(1280, 800);
    page.show();
    // Sixteen windows holding idle channels make four pages of four.
    page.switchScreenLayout(10);
    QCOMPARE(page.videoScreen()->videoFrames().size(), 16);
    QObject channels;
    for (PreviewVideoFrame *frame : page.videoScreen()->videoFrames())
        frame->setChannel(new zqchanneldata(&channels));
    page.switchScreenLayout(1);
    page.videoScreen()->firstScreenPage();
    QCOMPARE(page.videoScreen()->currentPage(), 0);
    QCOMPARE(page.form()->m_pLabPage->getText(), QStringLiteral("/4"));
    QCOMPARE(page.form()->m_pSpinBoxPage->value(), 1);
    page.form()->m_pSpinBoxPage->setValue(typed);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&page, &enter);
    QVERIFY(!enter.isAccepted());
    QCOMPARE(page.videoScreen()->currentPage(), expectedPage);

    // An empty page label changes nothing.
    page.form()->m_pLabPage->setText(QString());
    page.form()->m_pSpinBoxPage->setValue(1);
    QApplication::sendEvent(&page, &enter);
    QCOMPARE(page.videoScreen()->currentPage(), expectedPage);
}

void tst_livepage::aspectRatioPopup()
{
    zqpreview page;
    page.resize(1280, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.form()->m_pBtnSwitchScale->click();
    zqswitchscale *popup = page.switchScalePopup();
    QVERIFY(popup->isVisible());
    const QPoint button = page.form()->m_pBtnSwitchScale->mapToGlobal(QPoint(0, 0));
    const QPoint corner = popup->mapToGlobal(QPoint(popup->width(), popup->height()));
    QCOMPARE(corner.x(), button.x() + page.form()->m_pBtnSwitchScale->width());
    QCOMPARE(corner.y(), button.y());
    popup->button(zqswitchscale::Scale169)->click();
    QCOMPARE(page.videoScale(), 3);
    popup->button(zqswitchscale::Original)->click();
    QCOMPARE(page.videoScale(), 1);
}

void tst_livepage::alarmIconsToggle()
{
    zqpreview page;
    QVERIFY(!page.alarmIconsShown());
    page.form()->m_peasyMode->click();
    QVERIFY(page.alarmIconsShown());
    QVERIFY(page.videoScreen()->alarmIconShown());
    page.form()->m_peasyMode->click();
    QVERIFY(!page.alarmIconsShown());
    QVERIFY(!page.videoScreen()->alarmIconShown());

    CustomerFlag flag(92);
    zqpreview forced;
    QVERIFY(forced.alarmIconsShown());
}

void tst_livepage::regionFocusHidesPaging()
{
    zqpreview page;
    page.show();
    emit page.videoScreen()->ChangeRegionFocusState(true);
    for (QWidget *w : {static_cast<QWidget *>(page.form()->m_pBtnLayout), static_cast<QWidget *>(page.form()->m_pBtnNext),
                       static_cast<QWidget *>(page.form()->m_pSpinBoxPage), static_cast<QWidget *>(page.form()->m_pLabPage)})
        QVERIFY(w->isHidden());
    emit page.videoScreen()->ChangeRegionFocusState(false);
    QVERIFY(!page.form()->m_pBtnLayout->isHidden());
    QVERIFY(!page.form()->m_pLabPage->isHidden());
}

void tst_livepage::levelPopupClosingRule()
{
    zqpreview page;
    page.resize(1280, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    zqvolumewidget *volume = page.volumeWidget();
    zqclientsvgpushbtn *button = page.form()->m_pBtnVolume;

    // Closed by a click elsewhere: the next click on the button opens it again.
    zqpreview::setLevelPopupShown(volume, true);
    QCursor::setPos(page.mapToGlobal(QPoint(5, 5)));
    emit volume->volumepageclose();
    QVERIFY(!zqpreview::levelPopupShown(volume));

    // Closed by the click on its own button: the flag stays so that the click closes it.
    zqpreview::setLevelPopupShown(volume, true);
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    if (QCursor::pos() != button->mapToGlobal(button->rect().center()))
        QSKIP("the platform does not move the cursor");
    emit volume->volumepageclose();
    QVERIFY(zqpreview::levelPopupShown(volume));
}

void tst_livepage::panoramaDeclinedAsksAgain()
{
    zqpreview page;
    page.show();
    int asked = 0;
    // Answers every confirmation with cancel.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&asked]() {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            ++asked;
            modal->close();
        }
    });
    closer.start(20);
    page.showPanoramaPopup(true);
    QCOMPARE(asked, 1);
    QVERIFY(!page.panoramaPopup());
    page.showPanoramaPopup(true);
    QCOMPARE(asked, 2);
    QVERIFY(!page.panoramaPopup());
}

void tst_livepage::panoramaConfirmedStandsAboveTheToolBar()
{
    zqpreview page;
    page.resize(1280, 800);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Without a selected window the confirmed popup stays hidden.
    page.videoScreen()->setSelectedVideo(nullptr);
    QTimer confirmer;
    connect(&confirmer, &QTimer::timeout, this, []() {
        if (QWidget *modal = QApplication::activeModalWidget())
            if (auto *box = modal->findChild<Widget_ConfirmBox *>())
                QMetaObject::invokeMethod(box, "yesRequest");
    });
    confirmer.start(20);
    page.showPanoramaPopup(true);
    PanoramaPopupWidget *popup = page.panoramaPopup();
    QVERIFY(popup);
    QVERIFY(!popup->isVisible());
    page.videoScreen()->setSelectedVideo(page.videoScreen()->videoFrames().first());
    page.showPanoramaPopup(true);
    QVERIFY(popup->isVisible());
    const QWidget *bar = page.form()->scrollArea;
    const QPoint corner = bar->mapToGlobal(QPoint(0, 0));
    // Unscaled: 12 px in from the tool bar's edge less the popup's 4 px margin, 12 px above it.
    QCOMPARE(popup->width(), bar->width() - 24 + 8);
    QCOMPARE(popup->pos(), QPoint(corner.x() + 12 - 4, corner.y() - 12 - popup->height()));
    page.showPanoramaPopup(false);
    QVERIFY(!popup->isVisible());
    // Once made, it opens without asking again.
    confirmer.stop();
    page.showPanoramaPopup(true);
    QVERIFY(popup->isVisible());
}

void tst_livepage::savedViewsTree()
{
    previewtreelist tree;
    auto *view = new zqtreeitem(zqtreeitem::View);
    view->setName(QStringLiteral("Hall"));
    QVERIFY(tree.addoralter(view, previewtreelist::kAddView));
    QVERIFY(!tree.addoralter(view, previewtreelist::kAddView));
    QVERIFY(tree.containsItem(view));
    zqtreeitem stranger;
    QVERIFY(!tree.containsItem(&stranger));
    QVERIFY(!tree.containsItem(nullptr));
    QCOMPARE(tree.viewCount(), 1);
}

void tst_livepage::saveViewKeepsThePageShown()
{
    LoginMode login(kLocalLoginMode);
    zqpreview page;
    page.resize(1280, 800);
    page.show();
    // Second page of four windows: windows 4 and 6 hold channels 41 and 43.
    page.switchScreenLayout(10);
    QObject owner;
    const QVector<PreviewVideoFrame *> frames = page.videoScreen()->videoFrames();
    for (int i : {4, 6, 9}) {
        auto *channel = new zqchanneldata(&owner);
        channel->m_id = quint64(37 + i);
        channel->m_streamType = 0;
        frames.at(i)->setChannel(channel);
    }
    page.switchScreenLayout(1);
    page.videoScreen()->goToPage(1);
    page.form()->m_pBtnSaveView->click();
    QCOMPARE(page.viewTree()->viewCount(), 1);
    QTreeWidgetItem *row = page.viewTree()->treeWidget()->topLevelItem(0);
    zqtreeitem *view = page.viewTree()->itemOfRow(row);
    QVERIFY(view);
    QCOMPARE(view->layoutIndex(), 1);
    QCOMPARE(view->windows().keys(), (QList<qint64>{0, 2}));
    QCOMPARE(view->windows().value(0).first, quint64(41));
    QCOMPARE(view->windows().value(2).first, quint64(43));

}

void tst_livepage::mainWindowHooks()
{
    zqpreview page;
    page.setObjectName(QStringLiteral("Mainview"));
    page.show();
    page.setPageHidden(true);
    QVERIFY(page.isPageHidden());
    page.setPageHidden(false);
    QVERIFY(!page.isPageHidden());
    QCOMPARE(page.aiAlarmListLeft(), 0);
    page.setPageSoundHidden(true);
    page.setDragging(true);
    QVERIFY(page.isDragging());
    page.closeDetachedWall();
    QVERIFY(page.videoScreen()->parentWidget());
}

void tst_livepage::tourSelector_data()
{
    // Operations "operation:id:name" on a page without plans, and the selector's items "name:id" afterwards.
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<QStringList>("items");
    const QString placeholder = getLangText(155) + QStringLiteral(":-1");
    QTest::newRow("no plans") << QStringList{} << QStringList{placeholder};
    QTest::newRow("added replaces the placeholder") << QStringList{"0:5:Gates"} << QStringList{"Gates:5"};
    QTest::newRow("renamed") << QStringList{"0:5:Gates", "0:6:Hall", "1:6:Halls"} << QStringList{"Gates:5", "Halls:6"};
    QTest::newRow("last deleted") << QStringList{"0:5:Gates", "2:5:"} << QStringList{placeholder};
    QTest::newRow("one of two deleted") << QStringList{"0:5:Gates", "0:6:Hall", "2:5:"} << QStringList{"Hall:6"};
    QTest::newRow("unknown ids") << QStringList{"1:9:X", "2:9:"} << QStringList{placeholder};
}

void tst_livepage::tourSelector()
{
    QFETCH(QStringList, operations);
    QFETCH(QStringList, items);
    zqpreview page;
    for (const QString &op : operations) {
        const QStringList parts = op.split(QLatin1Char(':'));
        page.OnPlanOPRsp(parts.at(1).toLongLong(), parts.at(2), parts.at(0).toInt());
    }
    QStringList shown;
    for (int i = 0; i < page.form()->m_pComSwitch->count(); ++i)
        shown << QStringLiteral("%1:%2").arg(page.form()->m_pComSwitch->itemText(i),
                                             page.form()->m_pComSwitch->itemData(i).toString());
    QCOMPARE(shown, items);
}

void tst_livepage::tourWithoutPlanAsksAndStaysIdle()
{
    zqpreview page;
    page.show();
    int asked = 0;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&asked]() {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            ++asked;
            modal->close();
        }
    });
    closer.start(20);
    page.form()->m_pBtnAutoSwitchScreen->click();
    QCOMPARE(asked, 1);
    QVERIFY(!page.isTourRunning());
    QVERIFY(page.form()->m_pComSwitch->isEnabled());
    QVERIFY(!page.videoScreen()->isTourRunning());
    QVERIFY(!page.tourTimer()->isActive());
}

void tst_livepage::tourCycle()
{
    QTemporaryDir dir;
    zqDbTestInit();
    QVERIFY(zqOpenFreshDatabases(dir.path()));
    {
        zqcruiseplans plans;
        zqpreview::setServiceLookup([&plans]() { return &plans; }, []() { return static_cast<DeviceIteminfo *>(nullptr); });
        // Later pages must not find these plans once they are gone, whatever happens below.
        struct LookupReset
        {
            ~LookupReset() { zqpreview::setServiceLookup(nullptr, nullptr); }
        } lookupReset;
        zqcruiseplan *empty = plans.addPlan(QStringLiteral("Empty"));
        zqcruiseplan *round = plans.addPlan(QStringLiteral("Round"));
        QVERIFY(empty && round);
        const qint64 roundId = round->id();
        for (int dwell : {1, 2}) {
            std::unique_ptr<zqview> view = zqcruiseplans::newView();
            view->setDwellTime(dwell);
            // A channel the tree does not know: the view has nothing to show.
            view->setWindow(0, 987654321, 1);
            QVERIFY(plans.addView(roundId, std::move(view)));
        }

        auto page = std::make_unique<zqpreview>();
        page->show();
        QSignalSpy dwell(page.get(), &zqpreview::SwitchViewTimerStartSig);
        zqclientbasecombobox *selector = page->form()->m_pComSwitch;
        QVERIFY(selector->findData(empty->id()) >= 0);

        // A plan without views starts and stops at once; its count is unchanged.
        selector->setCurrentIndex(selector->findData(empty->id()));
        page->form()->m_pBtnAutoSwitchScreen->click();
        QVERIFY(!page->isTourRunning());
        QCOMPARE(planInUseMap().value(empty->id()), 0);

        // Views whose channels are gone are skipped; when none can be shown the tour waits the dwell time.
        selector->setCurrentIndex(selector->findData(roundId));
        page->form()->m_pBtnAutoSwitchScreen->click();
        QVERIFY(page->isTourRunning());
        QVERIFY(!selector->isEnabled());
        QVERIFY(!page->form()->m_pBtnLayout->isEnabled());
        QVERIFY(page->videoScreen()->isTourRunning());
        QCOMPARE(planInUseMap().value(roundId), 1);
        QTRY_COMPARE(dwell.size(), 1);
        QCOMPARE(dwell.takeFirst().at(0).toInt(), 2000);
        QCOMPARE(page->tourIndex(), 1);
        QVERIFY(page->tourTimer()->isActive());
        QCOMPARE(page->tourTimer()->interval(), 2000);

        // A saved view does not open during a tour.
        auto *saved = new zqtreeitem(zqtreeitem::View);
        QVERIFY(page->viewTree()->addoralter(saved, previewtreelist::kAddView));
        page->openViewDbClick(saved);
        QVERIFY(!getLangText(1195).isEmpty());
        QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(1195));
        QCoreApplication::processEvents();
        QVERIFY(!page->curView());

        // Hidden, the tour pauses; shown, it opens its view again.
        page->setPageHidden(true);
        QVERIFY(page->isTourPaused());
        QVERIFY(!page->tourTimer()->isActive());
        page->setPageHidden(false);
        QVERIFY(!page->isTourPaused());
        QTRY_COMPARE(dwell.size(), 1);
        dwell.clear();

        // The plan loses a view while touring: the next step takes the plan's new list.
        plans.deleteView(round->views().first()->id());
        page->OnTimeOut();
        QTRY_COMPARE(dwell.size(), 1);
        QCOMPARE(page->tourViews().size(), 1);
        QVERIFY(page->isTourRunning());

        // Stopping gives the plan free again.
        page->form()->m_pBtnAutoSwitchScreen->click();
        QVERIFY(!page->isTourRunning());
        QVERIFY(selector->isEnabled());
        QVERIFY(page->form()->m_pBtnLayout->isEnabled());
        QVERIFY(!page->tourTimer()->isActive());
        QCOMPARE(planInUseMap().value(roundId), 0);

        // A page destroyed during a tour gives its plan free too.
        page->form()->m_pBtnAutoSwitchScreen->click();
        QCOMPARE(planInUseMap().value(roundId), 1);
        page.reset();
        QCOMPARE(planInUseMap().value(roundId), 0);
    }
    QVERIFY(zqCloseDatabases());
}

void tst_livepage::deadPageRunsNoWork()
{
    // A view opening posted just before the page goes is dropped; nothing touches the deleted page.
    auto page = std::make_unique<zqpreview>();
    QSignalSpy deleted(page.get(), &QObject::destroyed);
    auto *item = new zqtreeitem(zqtreeitem::View);
    QVERIFY(page->viewTree()->addoralter(item, previewtreelist::kAddView));
    page->openViewDbClick(item);
    page.reset();
    QCOMPARE(deleted.count(), 1);
    QTest::qWait(0);
    QCoreApplication::processEvents();

    // Closing a page deletes it only after the posted work ran.
    auto *closing = new zqpreview;
    QPointer<zqpreview> guard(closing);
    closing->close();
    QVERIFY(guard);
    QTRY_VERIFY(!guard);
}

void tst_livepage::statusRoundTrip_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("icons");
    QTest::addColumn<bool>("forcedIcons");
    QTest::newRow("nine windows, icons shown") << 4 << true << false;
    QTest::newRow("one window, icons hidden") << 0 << false << false;
    QTest::newRow("icons forced by the customer") << 1 << false << true;
}

void tst_livepage::statusRoundTrip()
{
    QFETCH(int, layout);
    QFETCH(bool, icons);
    QFETCH(bool, forcedIcons);
    LiveViewStatus status;
    {
        zqpreview page;
        page.switchScreenLayout(layout);
        if (icons)
            page.form()->m_peasyMode->click();
        page.storeStatus(status);
        QCOMPARE(status.screenIndex, layout);
        QCOMPARE(status.hideAlarmImage != 0, icons);
    }
    CustomerFlag flag(92, forcedIcons);
    zqpreview restored;
    restored.restoreStatus(status);
    QCOMPARE(restored.curLayoutIndex(), layout);
    QCOMPARE(restored.videoScreen()->chosenLayout(), zqVideoScreenLayoutManager::instance()->getLayout(layout));
    QCOMPARE(restored.alarmIconsShown(), icons || forcedIcons);
    QCOMPARE(restored.videoScreen()->alarmIconShown(), icons || forcedIcons);
}

void tst_livepage::viewDrag_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<bool>("opens");
    QTest::newRow("the view") << "view" << true;
    QTest::newRow("a view deleted meanwhile") << "deleted" << false;
    QTest::newRow("short") << "short" << false;
    QTest::newRow("an index of 24 bytes") << "index" << false;
    QTest::newRow("empty") << "empty" << false;
}

void tst_livepage::viewDrag()
{
    QFETCH(QString, payload);
    QFETCH(bool, opens);
    zqpreview page;
    page.resize(1280, 800);
    page.show();
    auto *view = new zqtreeitem(zqtreeitem::View);
    view->setLayoutIndex(4);
    QVERIFY(page.viewTree()->addoralter(view, previewtreelist::kAddView));
    auto *gone = new zqtreeitem(zqtreeitem::View);
    const QByteArray gonePayload = previewtreelist::dragPayload(gone);
    delete gone;

    QByteArray bytes;
    if (payload == QLatin1String("view"))
        bytes = previewtreelist::dragPayload(view);
    else if (payload == QLatin1String("deleted"))
        bytes = gonePayload;
    else if (payload == QLatin1String("short"))
        bytes = previewtreelist::dragPayload(view).left(4);
    else if (payload == QLatin1String("index"))
        bytes = QByteArray(24, '\x7f');
    QMimeData data;
    data.setData(QString::fromLatin1(previewtreelist::kDragFormat), bytes);
    QSignalSpy opened(page.videoScreen(), &zqvideoscreen::openViewPreview);
    page.videoScreen()->dropData(&data, page.viewTree()->treeWidget(), QPoint(10, 10));
    QCOMPARE(opened.count(), opens ? 1 : 0);
    if (opens) {
        // The page opens the dropped view once the stops have run.
        QTRY_COMPARE(page.curView(), view);
        QCOMPARE(page.curLayoutIndex(), 4);
    }
}

void tst_livepage::pageSwitchPausesAndResumesStreams()
{
    constexpr int kWait = 30000;
    const bool usedLocalDb = g_useLocalDb;
    g_useLocalDb = false;
    zqtreenodehost::install(&zqLiveHost());
    zqdevsim sim;
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    zqdevsimdeviceconfig recorder = zqTestDevice("recorder", 2);
    recorder.mainWidth = recorder.subWidth = 160;
    recorder.mainHeight = recorder.subHeight = 120;
    QCOMPARE(sim.addDevice(recorder, &error), 0);
    zqLiveRuntime runtime;
    runtime.start(8);
    auto user = std::make_shared<zquser>();
    user->id = 1;
    user->type = 0;
    user->rightId = 1;
    zqCurrentUser::set(user);

    std::unique_ptr<DeviceIteminfo> device(new DeviceIteminfo(true));
    QList<zqchanneldata *> channels;
    zqPrepareMediaLogin(*device, 100, QStringLiteral("recorder"), sim.device(0)->mediaPort());
    QVERIFY(zqLoginAndCollect(*device, channels, 2, kWait));
    {
        zqpreview page;
        page.resize(800, 600);
        page.show();
        const QVector<PreviewVideoFrame *> frames = page.videoScreen()->videoFrames();
        QVERIFY(frames.size() >= 2);
        frames.at(0)->playChannel(channels.at(0), true, true);
        frames.at(1)->playChannel(channels.at(1), true, true);
        auto bothPlay = [&frames]() { return frames.at(0)->video()->isPlaying() && frames.at(1)->video()->isPlaying(); };
        QTRY_VERIFY_WITH_TIMEOUT(bothPlay(), kWait);

        // Leaving the page stops the streams but keeps the channels in their windows.
        page.setPageHidden(true);
        QVERIFY(!frames.at(0)->video()->isPlaying());
        QVERIFY(!frames.at(1)->video()->isPlaying());
        QCOMPARE(frames.at(0)->channel(), channels.at(0));
        QCOMPARE(frames.at(1)->channel(), channels.at(1));

        // Coming back streams them again.
        page.setPageHidden(false);
        QTRY_VERIFY_WITH_TIMEOUT(bothPlay(), kWait);

        for (PreviewVideoFrame *frame : frames)
            frame->stopVideo(true);
        // The stops reach the device before the page goes.
        QSignalSpy destroyed(&page, &QObject::destroyed);
    }
    zqEndMediaLogin(device, channels);
    QVERIFY(runtime.stop());
    sim.stop();
    zqCurrentUser::clear();
    g_useLocalDb = usedLocalDb;
}

ZQ_TEST_MAIN(tst_livepage)
#include "tst_livepage.moc"
