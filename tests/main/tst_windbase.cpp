// The window frame: page tabs of the title bar, tab drags between windows, lock, sizes, page opening by id
// with its rights check, hot keys, and a picture of the main window.
#include "mainwindow.h"
#include "zqgroupdata.h"
#include "widget_playback.h"
#include "zqpreview.h"
#include "deviceiteminfo.h"
#include "model_servicelocator.h"
#include "zqdialogbase.h"
#include "zqequipmentmanagement.h"
#include "zqequipmentmodel.h"
#include "zqwizardwidget.h"
#include "zqclienticonpushbtn.h"
#include "widget_statusbar.h"
#include "zqdockwidget.h"
#include "monitormanage.h"
#include "previewvideo.h"
#include "titlebar.h"
#include "widget_account_lock.h"
#include "zqclientbaseaction.h"
#include "zqclientbaselabel.h"
#include "zqclientconfig.h"
#include "zqclientbaselineedit.h"
#include "zqclientbasemenu.h"
#include "zqclientmsgpopup.h"
#include "zqclientstackedwidget.h"
#include "zqclientsvgpushbtn.h"
#include "zqcurrentuser.h"
#include "zqdbtestutil.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqtesthome.h"
#include "zqthemepath.h"
#include "zqtitlebartabbtn.h"
#include "windowstatusrecord.h"
#include "zquser.h"
#include "zqwindbase.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTimer>

#include <cstring>
#include <memory>

Q_DECLARE_METATYPE(const QMimeData *)

namespace {

QWidget *page(const QString &name)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    return w;
}

QStringList tabTexts(const TitleBar *bar)
{
    QStringList texts;
    for (int i = 0; i < bar->tabCount(); ++i)
        texts << bar->tabText(i);
    return texts;
}

void drop(zqwindbase *window, int index, const QMimeData *data)
{
    QVERIFY(QMetaObject::invokeMethod(window, "dragInWindow", Q_ARG(int, index), Q_ARG(const QMimeData *, data)));
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QString lastMessage() { return zqclientmsgpopup::getInstance()->message(); }

} // namespace

class tst_windbase : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> m_main;
    QTemporaryDir m_data;

    // A main window (its home page is the fixed first tab) with plain pages of the given names.
    MainWindow *freshMain(const QStringList &names)
    {
        m_main.reset();
        flushDeletes();
        m_main.reset(new MainWindow);
        for (const QString &name : names) {
            QWidget *p = page(name);
            p->setParent(m_main.get());
            m_main->addPageTab(p, QString(), QString(), name);
        }
        return m_main.get();
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<const QMimeData *>();
        zqDbTestInit();
        const int skin = qEnvironmentVariableIntValue("ZQ_SHOT_SKIN");
        getUserConfig()->setValue(zqClientConfig::instance()->skinIndex.key, skin);
        getUserConfig()->sync();
        setThemeName(skin);
        QVERIFY(zqOpenFreshDatabases(m_data.path()));
    }

    void cleanupTestCase()
    {
        m_main.reset();
        flushDeletes();
        zqCurrentUser::clear();
        MonitorManage::instance()->stop();
        QVERIFY(zqCloseDatabases());
    }

    void tabButtonWidth_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("closable");
        QTest::addColumn<int>("extra");
        QTest::newRow("untitled") << QString() << true << true << -1;
        QTest::newRow("close") << QStringLiteral("Live View") << false << true << 78;
        QTest::newRow("edit and close") << QStringLiteral("Live View") << true << true << 78 + 24;
        QTest::newRow("plain") << QStringLiteral("Log") << false << false << 54;
    }

    void tabButtonWidth()
    {
        QFETCH(QString, title);
        QFETCH(bool, editable);
        QFETCH(bool, closable);
        QFETCH(int, extra);
        zqtitlebartabbtn tab;
        tab.setEditable(editable);
        tab.setCloseVisible(closable);
        tab.setText(title);
        const int advance = QFontMetrics(tab.findChild<zqclientbaselabel *>(QStringLiteral("m_LabText"))->getBaseFont())
                                .horizontalAdvance(title);
        QCOMPARE(tab.preferredWidth(), extra < 0 ? 46 : advance + extra);
        // Hiding a divider shows the spacer on its side: the width stays.
        tab.setBaseWidth(150);
        tab.setScale(1.0);
        tab.show();
        const int before = tab.width();
        tab.setLines(false, true);
        QCOMPARE(tab.width(), before);
    }

    void tabTitleEditing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::newRow("new title") << QStringLiteral("  Gate  ") << QStringLiteral("Gate");
        QTest::newRow("blank keeps") << QStringLiteral("   ") << QStringLiteral("Live View");
    }

    void tabTitleEditing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, title);
        MainWindow *main = freshMain({});
        QWidget *live = page(QStringLiteral("Mainview"));
        live->setParent(main);
        main->addPageTab(live, QString(), QString(), QStringLiteral("Live View"));
        zqtitlebartabbtn *tab = main->titleBar()->tabButton(1);
        QVERIFY(tab->isEditable());
        QSignalSpy changed(tab, &zqtitlebartabbtn::BtnTextChanged);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        tab->findChild<QPushButton *>(QStringLiteral("m_ToolBtnEdit"))->click();
        QVERIFY(tab->titleEditor()->isVisible());
        tab->titleEditor()->setText(typed);
        QTest::keyClick(tab->titleEditor(), Qt::Key_Return);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!tab->titleEditor()->isVisible());
        QCOMPARE(main->titleBar()->tabText(1), title);
        QCOMPARE(main->titleBar()->tabTextOfPage(live), title);
    }

    void tabsAddedAndSelected()
    {
        MainWindow *main = freshMain({QStringLiteral("A"), QStringLiteral("B")});
        main->setScale(1.0);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        TitleBar *bar = main->titleBar();
        // Index 0 lands after the fixed home tab, so the newest page comes first after home.
        QCOMPARE(tabTexts(bar), QStringList({QString(), QStringLiteral("B"), QStringLiteral("A")}));
        QCOMPARE(main->currentPage()->objectName(), QStringLiteral("B"));
        QVERIFY(!bar->tabButton(0)->isMovable());
        QVERIFY(!bar->tabButton(0)->isCloseVisible());
        QVERIFY(bar->tabButton(1)->isMovable());
        QVERIFY(!bar->moveTab(1, 0));
        bar->setCurrentIndex(2);
        QCOMPARE(main->currentPage()->objectName(), QStringLiteral("A"));
        QVERIFY(bar->tabButton(2)->isChecked());
        QCOMPARE(bar->tabButton(2)->currentIcon(), bar->tabIcon(2, true));
        bar->setCurrentIndex(7);
        QCOMPARE(bar->currentIndex(), 2);
        // Closing the current last tab selects the one before it; the page goes.
        QPointer<QWidget> a = main->currentPage();
        emit bar->tabButton(2)->CloseRequested();
        QCOMPARE(bar->tabCount(), 2);
        QCOMPARE(bar->currentIndex(), 1);
        QCOMPARE(main->currentPage()->objectName(), QStringLiteral("B"));
        flushDeletes();
        QVERIFY(a.isNull());
        // The same page name again only brings the open one forward.
        bar->setCurrentIndex(0);
        QWidget *again = page(QStringLiteral("B"));
        main->addPageTab(again, QString(), QString(), QStringLiteral("B"));
        QCOMPARE(bar->tabCount(), 2);
        QCOMPARE(main->currentPage()->objectName(), QStringLiteral("B"));
        delete again;
    }

    void overflowListsHiddenTabs()
    {
        QStringList names;
        for (int i = 0; i < 12; ++i)
            names << QStringLiteral("P%1").arg(i);
        MainWindow *main = freshMain(names);
        main->setScale(1.0);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        main->titleBar()->relayTabs();
        TitleBar *bar = main->titleBar();
        QVERIFY(bar->visibleTabCount() < bar->tabCount());
        QVERIFY(bar->overflowButton()->isVisible());
        QCOMPARE(bar->overflowMenu()->actions().size() >= bar->tabCount() - bar->visibleTabCount(), true);
        // Selecting a hidden tab moves it to the front (after home) so it shows.
        const QString last = bar->tabText(bar->tabCount() - 1);
        bar->setCurrentIndex(bar->tabCount() - 1);
        QCOMPARE(bar->tabText(1), last);
        QCOMPARE(bar->currentIndex(), 1);
        QVERIFY(bar->tabButton(1)->isVisible());
    }

    void tabDraggedOutAndBack()
    {
        MainWindow *main = freshMain({QStringLiteral("A"), QStringLiteral("B")});
        main->show();
        QWidget *b = main->currentPage();
        QMimeData *mime = main->beginTabDrag(1);
        QVERIFY(mime);
        QCOMPARE(mime->data(QLatin1String(zqwindbase::kTabDragFormat)).size(), 8);
        QCOMPARE(main->titleBar()->tabCount(), 2);
        zqwindbase *detached = main->finishTabDrag(Qt::IgnoreAction);
        delete mime;
        QVERIFY(detached);
        QCOMPARE(main->detachedWindows(), QList<zqwindbase *>({detached}));
        QCOMPARE(detached->currentPage(), b);
        QCOMPARE(b->window(), static_cast<QWidget *>(detached));
        QCOMPARE(tabTexts(detached->titleBar()), QStringList({QStringLiteral("B")}));
        QVERIFY(detached->titleBar()->tabButton(0)->isMovable());
        QVERIFY(detached->isVisible());

        // And back: dropped on the main title bar after home.
        QPointer<zqwindbase> gone = detached;
        QMimeData *back = detached->beginTabDrag(0);
        QVERIFY(back);
        drop(main, 1, back);
        delete back;
        QCOMPARE(tabTexts(main->titleBar()), QStringList({QString(), QStringLiteral("B"), QStringLiteral("A")}));
        QCOMPARE(main->currentPage(), b);
        QCOMPARE(b->window(), static_cast<QWidget *>(main));
        QVERIFY(main->detachedWindows().isEmpty());
        flushDeletes();
        QVERIFY(gone.isNull());
    }

    void closingDetachedWindowSendsPagesHome()
    {
        MainWindow *main = freshMain({QStringLiteral("alarm"), QStringLiteral("Remote_PlayBack"),
                                      QStringLiteral("Mainview")});
        main->show();
        QPointer<QWidget> live = main->findPage(QStringLiteral("Mainview"));
        QPointer<QWidget> playback = main->findPage(QStringLiteral("Remote_PlayBack"));
        QPointer<QWidget> alarm = main->findPage(QStringLiteral("alarm"));
        QVERIFY(live && playback && alarm);
        // Drag the live view out, then move the playback page and the alarm page into its window.
        std::unique_ptr<QMimeData> first(main->beginTabDrag(1));
        zqwindbase *detached = main->finishTabDrag(Qt::IgnoreAction);
        QVERIFY(detached);
        for (int i = 0; i < 2; ++i) {
            std::unique_ptr<QMimeData> next(main->beginTabDrag(1));
            drop(detached, 0, next.get());
        }
        QCOMPARE(detached->titleBar()->tabCount(), 3);
        QCOMPARE(main->titleBar()->tabCount(), 1);
        QSignalSpy restored(main, &zqwindbase::RestoreClickedAlarm);
        QPointer<zqwindbase> gone = detached;
        detached->close();
        flushDeletes();
        QVERIFY(gone.isNull());
        QVERIFY(main->detachedWindows().isEmpty());
        QVERIFY(playback.isNull());
        QVERIFY(live);
        QCOMPARE(live->parentWidget(), static_cast<QWidget *>(main));
        QVERIFY(live->isHidden());
        QVERIFY(!g_openPages.contains(live));
        // The alarm page came back as a main tab, and the main window's restore docked it under its pages.
        QCOMPARE(restored.count(), 1);
        QCOMPARE(tabTexts(main->titleBar()), QStringList({QString()}));
        QVERIFY(alarm);
        QCOMPARE(alarm->parentWidget(), static_cast<QWidget *>(main->centralFrame()));
    }

    void foreignOrStaleDropsRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("foreign address") << 0;
        QTest::newRow("short data") << 1;
        QTest::newRow("record of a closed window") << 2;
        QTest::newRow("replayed drop") << 3;
    }

    void foreignOrStaleDropsRefused()
    {
        QFETCH(int, kind);
        MainWindow *main = freshMain({QStringLiteral("A")});
        QMimeData data;
        if (kind == 0) {
            const quint64 address = 0x0000123456789ab0ULL;
            data.setData(QLatin1String(zqwindbase::kTabDragFormat),
                         QByteArray(reinterpret_cast<const char *>(&address), 8));
        } else if (kind == 1) {
            data.setData(QLatin1String(zqwindbase::kTabDragFormat), QByteArray(4, '\1'));
        } else if (kind == 2) {
            auto *other = new zqwindbase(nullptr, true);
            other->addPageTab(page(QStringLiteral("X")), QString(), QString(), QStringLiteral("X"));
            std::unique_ptr<QMimeData> mime(other->beginTabDrag(0));
            data.setData(QLatin1String(zqwindbase::kTabDragFormat), mime->data(QLatin1String(zqwindbase::kTabDragFormat)));
            delete other;
        } else {
            main->addPageTab(page(QStringLiteral("B")), QString(), QString(), QStringLiteral("B"));
            std::unique_ptr<QMimeData> mime(main->beginTabDrag(1));
            drop(main, 1, mime.get());
            QCOMPARE(main->titleBar()->tabCount(), 3);
            data.setData(QLatin1String(zqwindbase::kTabDragFormat), mime->data(QLatin1String(zqwindbase::kTabDragFormat)));
        }
        const QStringList before = tabTexts(main->titleBar());
        QCOMPARE(zqwindbase::resolveDragData(&data), nullptr);
        drop(main, 1, &data);
        QCOMPARE(tabTexts(main->titleBar()), before);
    }

    void titleBarTakesOnlyDragsOfThisProcess()
    {
        MainWindow *main = freshMain({QStringLiteral("A")});
        QSignalSpy dragIn(main->titleBar(), &TitleBar::dragIn);
        QMimeData data;
        data.setData(QLatin1String(zqwindbase::kTabDragFormat), QByteArray(8, '\0'));
        // A drop event made outside a drag of this process carries no source.
        QDropEvent event(QPointF(300, 20), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(main->titleBar(), &event);
        QVERIFY(!event.isAccepted());
        QCOMPARE(dragIn.count(), 0);
    }

    void lockAndUnlockEveryWindow()
    {
        MainWindow *main = freshMain({QStringLiteral("A"), QStringLiteral("B")});
        main->show();
        std::unique_ptr<QMimeData> mime(main->beginTabDrag(1));
        zqwindbase *detached = main->finishTabDrag(Qt::IgnoreAction);
        QVERIFY(detached);
        emit main->titleBar()->lockApp();
        for (zqwindbase *w : {static_cast<zqwindbase *>(main), detached}) {
            QCOMPARE(w->titleStack()->currentWidget(), static_cast<QWidget *>(w->lockBar()));
            QVERIFY(!w->currentPage()->isEnabled());
        }
        QVERIFY(main->isLocked());
        QVERIFY(!detached->lockBar()->findChild<QLineEdit *>()->isVisibleTo(detached->lockBar()));
        // Locked, hot keys do nothing.
        QTest::keyClick(main, Qt::Key_F2);
        QVERIFY(!main->titleBar()->isMaximisedLook());
        emit main->lockBar()->UnlockApp();
        for (zqwindbase *w : {static_cast<zqwindbase *>(main), detached}) {
            QCOMPARE(w->titleStack()->currentWidget(), static_cast<QWidget *>(w->titleBar()));
            QVERIFY(w->currentPage()->isEnabled());
        }
        QVERIFY(!main->isLocked());
    }

    void maximiseAndRestore()
    {
        MainWindow *main = freshMain({QStringLiteral("A")});
        main->setScale(1.0);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        const QRect area = main->screen()->availableGeometry();
        main->maxWindowRespone();
        QVERIFY(main->isMaximised());
        QVERIFY(main->titleBar()->isMaximisedLook());
        // The offscreen screen is smaller than the home page's least height; position and width tell.
        QCOMPARE(main->pos(), area.topLeft());
        QCOMPARE(main->width(), area.width());
        QSignalSpy moved(main, &zqwindbase::windowBaseMove);
        main->minWindowRespone();
        QVERIFY(!main->isMaximised());
        QVERIFY(!main->titleBar()->isMaximisedLook());
        QCOMPARE(main->size(), QSize(1280, 800));
        QCOMPARE(moved.count(), 1);
        // A title-bar move does not move a maximised window.
        main->maxWindowRespone();
        const QPoint at = main->pos();
        emit main->titleBar()->moveWindowRequest(QPoint(30, 10));
        QCOMPARE(main->pos(), at);
        QMetaObject::invokeMethod(main, "show1280800Response");
        QVERIFY(!main->isMaximised());
        QCOMPARE(main->size(), QSize(1280, 800));
        QVERIFY(main->titleBar()->sizeAction()->isChecked());
    }

    void pagesOpenById()
    {
        g_loginMode = 0;
        zqCurrentUser::clear();
        MainWindow *main = freshMain({});
        main->openSubWindow(12);
        QWidget *search = main->findPage(QStringLiteral("Intelligent_Search"));
        QVERIFY(search);
        QCOMPARE(main->currentPage(), search);
        QCOMPARE(main->titleBar()->tabTextOfPage(search), getLangText(632));
        QVERIFY(g_openPages.contains(search));
        main->titleBar()->setCurrentIndex(0);
        main->openSubWindow(12, true);
        QCOMPARE(main->titleBar()->tabCount(), 2);
        QCOMPARE(main->currentPage(), search);
        // Ids outside the table and the empty row open nothing.
        for (int id : {-1, 20, 27})
            main->openSubWindow(id);
        QCOMPARE(main->titleBar()->tabCount(), 2);
    }

    // The live page's playback request opens the playback page and hands it the group.
    void livePlaybackRequestOpensPlayback()
    {
        auto administrator = std::make_shared<zquser>();
        administrator->name = QStringLiteral("operator");
        administrator->type = 0;
        zqCurrentUser::set(administrator);
        MainWindow *main = freshMain({});
        main->openSubWindow(0);
        auto *live = qobject_cast<zqpreview *>(main->findPage(QStringLiteral("Mainview")));
        QVERIFY(live);
        zqgroupdata group;
        emit live->openPlaybackRequest(&group);
        auto *playback = qobject_cast<Widget_Playback *>(main->findPage(QStringLiteral("Remote_PlayBack")));
        QVERIFY(playback);
        QCOMPARE(main->currentPage(), static_cast<QWidget *>(playback));
        QCOMPARE(playback->pendingGroup(), &group);
        zqCurrentUser::clear();
    }

    void everyPageOpensById_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("title");
        const QList<QPair<QString, int>> rows{
            {QStringLiteral("Mainview"), 131},          {QStringLiteral("Remote_PlayBack"), 213},
            {QStringLiteral("Local_PlayBack"), 626},    {QStringLiteral("Local_Log"), 369},
            {QStringLiteral("File_Management"), 627},   {QStringLiteral("Face_ID"), 628},
            {QStringLiteral("Device_Management"), 843}, {QStringLiteral("Alarm_Config"), 629},
            {QStringLiteral("Cruise_Setting"), 630},    {QStringLiteral("Account_Management"), 631},
            {QStringLiteral("Local_Record"), 1042},     {QStringLiteral("System_Config"), 276},
            {QStringLiteral("Intelligent_Search"), 632}, {QStringLiteral("Emap_Config"), 1126},
            {QStringLiteral("Car_ID"), 3540},           {QStringLiteral("Access_Control"), 3829},
            {QStringLiteral("AI_Search"), 1529},        {QStringLiteral("Face_Attendance"), 1598},
            {QStringLiteral("Repeat_Visitors"), 1160},  {QStringLiteral("Face_Config"), 1393},
            {QString(), 0},                             {QStringLiteral("AI_Scene"), 1531},
            {QStringLiteral("Topology_Management"), 1699}, {QStringLiteral("Emap_View"), 2336},
            {QStringLiteral("Cloud_Alarm"), 2910}};
        for (int id = 0; id < rows.size(); ++id) {
            if (!rows.at(id).first.isEmpty())
                QTest::newRow(qPrintable(rows.at(id).first)) << id << rows.at(id).first << rows.at(id).second;
        }
    }

    void everyPageOpensById()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(int, title);
        auto administrator = std::make_shared<zquser>();
        administrator->name = QStringLiteral("operator");
        administrator->type = 0;
        zqCurrentUser::set(administrator);
        MainWindow *main = freshMain({});
        if (id == 10)
            QVERIFY(QDir().mkpath(zqClientConfig::instance()->getVideoPath()));
        main->openSubWindow(id);
        QWidget *opened = main->currentPage();
        QCOMPARE(opened->objectName(), name);
        QCOMPARE(main->findPage(name), opened);
        QCOMPARE(main->titleBar()->tabTextOfPage(opened), getLangText(title));
        // Opened again it is only brought forward, also from a window of its own.
        std::unique_ptr<QMimeData> mime(main->beginTabDrag(1));
        zqwindbase *detached = main->finishTabDrag(Qt::IgnoreAction);
        QVERIFY(detached);
        main->openSubWindow(id, true);
        QCOMPARE(detached->currentPage(), opened);
        QCOMPARE(main->titleBar()->tabCount(), id == 0 ? 2 : 1);
        zqCurrentUser::clear();
    }


    // Above the processor limit for 5 s the opening streams and the newest playing one close; a drop below the
    // limit starts the count again, and no limit closes nothing.
    void overloadClosesNewestVideo()
    {
        MainWindow *main = freshMain({});
        getUserConfig()->setValue(zqClientConfig::instance()->cpuThreshold.key, 80);
        PreviewVideoFrame olderFrame(main), newerFrame(main), openingFrame(main);
        PreviewVideo &older = *olderFrame.video(), &newer = *newerFrame.video(), &opening = *openingFrame.video();
        const QDateTime start = QDateTime::currentDateTime();
        older.markStarted(start, true);
        newer.markStarted(start.addSecs(1), true);
        opening.markStarted(start.addSecs(2), false);
        QCOMPARE(main->manageResources(90, 0, 0), 0);
        QCOMPARE(main->manageResources(90, 0, 4999), 0);
        QCOMPARE(main->manageResources(90, 0, 5000), 2);
        QVERIFY(older.isPlaying());
        QVERIFY(!newer.isPlaying() && newer.frame()->channelReleased());
        QVERIFY(!opening.isPlaying());
        QCOMPARE(main->manageResources(50, 95, 6000), 0);
        QCOMPARE(main->manageResources(50, 0, 7000), 0);
        QCOMPARE(main->manageResources(90, 0, 8000), 0);
        QCOMPARE(main->manageResources(90, 0, 13000), 1);
        QVERIFY(!older.isPlaying());
        older.markStarted(start, true);
        getUserConfig()->setValue(zqClientConfig::instance()->cpuThreshold.key, 0);
        QCOMPARE(main->manageResources(100, 0, 20000), 0);
        QCOMPARE(main->manageResources(100, 0, 30000), 0);
        QVERIFY(older.isPlaying());
    }

    // The two loading pictures are the theme's picture as BMP bytes.
    void loadingPicture()
    {
        MainWindow *main = freshMain({});
        const QByteArray first = main->getVideoOverlay(false)->data();
        QVERIFY(first.startsWith("BM"));
        QCOMPARE(main->getVideoOverlay(true)->data(), first);
        QVERIFY(main->getVideoOverlay(true) != main->getVideoOverlay(false));
        const QImage picture = QImage::fromData(first, "BMP");
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.pixelColor(2, 2), QColor(Qt::black));
    }

    // A full disk speaks at most once every 11 seconds; a full record folder stops every recording on the PC.
    void diskFullNotices()
    {
        MainWindow *main = freshMain({});
        PreviewVideo recording(main), idle(main);
        recording.markRecording(true);
        const QDateTime t0 = QDateTime::currentDateTime();
        QVERIFY(main->diskFullAt(QDir::tempPath(), 0, t0));
        QVERIFY(recording.isRecording());
        QVERIFY(!main->diskFullAt(QDir::tempPath(), 1, t0.addSecs(5)));
        QVERIFY(!recording.isRecording());
        QVERIFY(!idle.isRecording());
        QVERIFY(main->diskFullAt(QDir::tempPath(), 0, t0.addSecs(17)));
    }

    // Without a record folder the local-record page waits for one; a cancelled path dialog opens nothing.
    void recordPageNeedsAFolder()
    {
        auto administrator = std::make_shared<zquser>();
        administrator->type = 0;
        zqCurrentUser::set(administrator);
        QDir(zqClientConfig::instance()->getVideoPath()).removeRecursively();
        MainWindow *main = freshMain({});
        bool asked = false;
        QTimer::singleShot(0, [&asked] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                asked = true;
                dialog->close();
            }
        });
        main->openSubWindow(10);
        QVERIFY(asked);
        QVERIFY(!main->findPage(QStringLiteral("Local_Record")));
    }

    void layoutSurvivesARestart_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("local account") << 0;
        QTest::newRow("cloud account") << 2;
    }

    void layoutSurvivesARestart()
    {
        QFETCH(int, mode);
        zqCurrentUser::clear();
        g_loginMode = mode;
        QStringList mainTabs;
        int detachedTabs = 0;
        {
            MainWindow *main = freshMain({});
            if (mode == 0) {
                main->openSubWindow(0);
                main->openSubWindow(0, false);
                main->titleBar()->tabButton(1)->setText(QStringLiteral("Gate"));
                main->openSubWindow(0, false);
                std::unique_ptr<QMimeData> mime(main->beginTabDrag(1));
                QVERIFY(main->finishTabDrag(Qt::IgnoreAction));
                detachedTabs = 1;
            }
            main->setGeometry(40, 30, 1280, 800);
            mainTabs = tabTexts(main->titleBar());
            QVERIFY(main->saveWindowStatus());
        }
        MainWindow *again = freshMain({});
        QCOMPARE(again->liveViewRestored(), mode == 0);
        if (mode == 0) {
            QCOMPARE(again->detachedWindows().size(), 1);
            QCOMPARE(again->detachedWindows().first()->titleBar()->tabCount(), detachedTabs);
            QCOMPARE(tabTexts(again->titleBar()).size(), mainTabs.size());
            QVERIFY(tabTexts(again->titleBar()).contains(QStringLiteral("Gate")) ||
                    tabTexts(again->detachedWindows().first()->titleBar()).contains(QStringLiteral("Gate")));
        } else {
            QCOMPARE(again->geometry().topLeft(), QPoint(40, 30));
            QVERIFY(again->detachedWindows().isEmpty());
        }
        m_main.reset();
        g_loginMode = 0;
        saveWindowStatusRecords({}, mode);
    }

    void fifthLiveViewRefused()
    {
        MainWindow *main = freshMain({});
        for (int i = 0; i < 4; ++i)
            main->addPageTab(page(QStringLiteral("Mainview")), QString(), QString(), QStringLiteral("L%1").arg(i));
        QVERIFY(main->isLiveViewLimitReached());
        QCOMPARE(main->titleBar()->tabCount(), 5);
        QWidget *fifth = page(QStringLiteral("Mainview"));
        main->addPageTab(fifth, QString(), QString(), QStringLiteral("L4"));
        QCOMPARE(main->titleBar()->tabCount(), 5);
        QCOMPARE(lastMessage(), getLangText(292));
        delete fifth;
        main->openSubWindow(0, false);
        QCOMPARE(main->titleBar()->tabCount(), 5);
    }

    void rightsCheck_data()
    {
        QTest::addColumn<int>("user"); // -1 none, else the account type
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("mayOpenDevices");
        QTest::newRow("nobody") << -1 << QString() << false;
        QTest::newRow("administrator by type") << 0 << QStringLiteral("operator") << true;
        QTest::newRow("user named admin") << 1 << QStringLiteral("admin") << false;
    }

    void rightsCheck()
    {
        QFETCH(int, user);
        QFETCH(QString, name);
        QFETCH(bool, mayOpenDevices);
        zqCurrentUser::clear();
        if (user >= 0) {
            auto account = std::make_shared<zquser>();
            account->name = name;
            account->type = user;
            account->rightId = 7;
            zqCurrentUser::set(account);
        }
        QCOMPARE(MainWindow::mayOpenPage(6), mayOpenDevices);
        QCOMPARE(MainWindow::mayOpenPage(19), mayOpenDevices);
        QVERIFY(MainWindow::mayOpenPage(12));
        MainWindow *main = freshMain({});
        zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));
        // Every road goes through page opening: the device page's hot key (F8 by default) too.
        main->setFocus();
        QTest::keyClick(main, Qt::Key_F8);
        if (!mayOpenDevices)
            QCOMPARE(lastMessage(), getLangText(297));
        main->openSubWindow(19);
        if (!mayOpenDevices)
            QCOMPARE(lastMessage(), getLangText(1752));
        // Allowed, both pages opened; refused, only the home tab is there.
        QCOMPARE(main->titleBar()->tabCount(), mayOpenDevices ? 3 : 1);
        zqCurrentUser::clear();
    }

    // Dovrel: an empty device list brings the first-use wizard a moment after start; its choice opens the
    // device page (through the rights check) on the LAN search or the device table. With devices the live
    // view opens instead.
    void firstUseWizard_data()
    {
        QTest::addColumn<bool>("dovrel");
        QTest::addColumn<int>("devices");
        QTest::addColumn<int>("userType");
        QTest::addColumn<int>("answer"); // button result, or -1 to close the dialog
        QTest::addColumn<int>("addPage"); // -1: the device page stays closed
        QTest::addColumn<bool>("liveView");
        QTest::newRow("automatic") << true << 0 << 0 << 1 << int(zqEquipmentmanagement::LanSearch) << false;
        QTest::newRow("manual") << true << 0 << 0 << 0 << int(zqEquipmentmanagement::DeviceTable) << false;
        QTest::newRow("closed") << true << 0 << 0 << -1 << -1 << false;
        QTest::newRow("no device right") << true << 0 << 1 << 1 << -1 << false;
        QTest::newRow("with devices") << true << 2 << 0 << -2 << -1 << true;
        QTest::newRow("other customer") << false << 0 << 0 << -2 << -1 << false;
    }

    void firstUseWizard()
    {
        QFETCH(bool, dovrel);
        QFETCH(int, devices);
        QFETCH(int, userType);
        QFETCH(int, answer);
        QFETCH(int, addPage);
        QFETCH(bool, liveView);
        zqClientConfig *config = zqClientConfig::instance();
        config->customer[CUSTOMER_DOVREL] = dovrel;
        const auto restore = qScopeGuard([this, config] {
            m_main.reset();
            flushDeletes();
            zqCurrentUser::clear();
            config->customer[CUSTOMER_DOVREL] = false;
        });
        auto account = std::make_shared<zquser>();
        account->name = QStringLiteral("operator");
        account->type = userType;
        account->rightId = 7; // no such group
        zqCurrentUser::set(account);
        Model_ServiceLocator locator;
        locator.initServices();
        QList<DeviceIteminfo *> loaded;
        for (int i = 1; i <= devices; ++i) {
            loaded << new DeviceIteminfo;
            loaded.last()->m_id = i;
        }
        locator.getEquipmentModel()->loadDevices(loaded);
        MainWindow *main = freshMain({});
        main->show();
        zqclientmsgpopup::getInstance()->showMessage(QStringLiteral("-"));

        QElapsedTimer clock;
        QString title;
        QWidget *parent = nullptr;
        qint64 shownAfter = -1;
        QTimer answerer;
        answerer.setInterval(10);
        connect(&answerer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<zqdialogbase *>(QApplication::activeModalWidget());
            auto *wizard = dialog ? qobject_cast<zqwizardwidget *>(dialog->getContent()) : nullptr;
            if (!wizard)
                return;
            answerer.stop();
            shownAfter = clock.elapsed();
            title = dialog->getTitleBar()->title();
            const QString shots = qEnvironmentVariable("ZQ_SHOT_DIR");
            if (!shots.isEmpty())
                dialog->grab().save(shots + QStringLiteral("/wizard_%1.png").arg(getThemeName()));
            parent = dialog->parentWidget();
            if (answer == zqwizardwidget::kAutomatic)
                wizard->automaticButton()->click();
            else if (answer == zqwizardwidget::kManual)
                wizard->manualButton()->click();
            else
                dialog->close();
        });
        answerer.start();
        // A manual add opens the add dialog after the wizard; closed, it adds nothing.
        QTimer closer;
        closer.setInterval(10);
        connect(&closer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<zqdialogbase *>(QApplication::activeModalWidget());
            if (dialog && !qobject_cast<zqwizardwidget *>(dialog->getContent()))
                dialog->close();
        });
        closer.start();
        clock.start();
        main->openStartPages();
        if (answer >= -1) {
            QTRY_VERIFY_WITH_TIMEOUT(shownAfter >= 0, 5000);
            // The timer may fire a little early; it never comes at once.
            QVERIFY2(shownAfter >= 500, QByteArray::number(shownAfter));
            QCOMPARE(title, getLangText(zqwizardwidget::kTitleText));
            QCOMPARE(parent, static_cast<QWidget *>(main));
        } else {
            // A timer started after the wizard's and running longer fires after it would have.
            bool later = false;
            QTimer::singleShot(MainWindow::kWizardDelayMs + 50, [&later] { later = true; });
            QTRY_VERIFY(later);
            QCOMPARE(shownAfter, qint64(-1));
        }
        auto *devicePage = qobject_cast<zqEquipmentmanagement *>(main->findPage(QStringLiteral("Device_Management")));
        QCOMPARE(devicePage ? int(devicePage->addPage()) : -1, addPage);
        if (userType != 0)
            QCOMPARE(lastMessage(), getLangText(MainWindow::kNoRightText));
        QCOMPARE(main->findPage(QStringLiteral("Mainview")) != nullptr, liveView);
    }

    void hotkeyValues_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("value");
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << 0;
        QTest::newRow("Shift+F12") << int(Qt::Key_F12) << int(Qt::ShiftModifier) << 11;
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << 12;
        QTest::newRow("Ctrl+R") << int(Qt::Key_R) << int(Qt::ControlModifier) << 29;
        QTest::newRow("Ctrl+Shift+R") << int(Qt::Key_R) << int(Qt::ControlModifier | Qt::ShiftModifier) << -1;
        QTest::newRow("R") << int(Qt::Key_R) << 0 << -1;
    }

    void hotkeyValues()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, value);
        QCOMPARE(MainWindow::hotkeyValue(key, Qt::KeyboardModifiers(modifiers)), value);
    }

    void maximiseHotKey()
    {
        MainWindow *main = freshMain({QStringLiteral("A")});
        main->setScale(1.0);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QCOMPARE(MainWindow::buildHotkeyMap().value(1), 0);
        QTest::keyClick(main, Qt::Key_F2);
        QVERIFY(main->titleBar()->isMaximisedLook());
        QVERIFY(main->isMaximised());
        // It never restores.
        QTest::keyClick(main, Qt::Key_F2);
        QVERIFY(main->isMaximised());
    }

    void picture()
    {
        const QString dir = QString::fromLocal8Bit(qgetenv("ZQ_SHOT_DIR"));
        MainWindow *main = freshMain({QStringLiteral("Mainview"), QStringLiteral("Remote_PlayBack")});
        main->titleBar()->addTab(2, getPngPath(QStringLiteral("home/Header/LogTab")),
                                 getPngPath(QStringLiteral("home/Header/LogTab_on")), getLangText(369),
                                 QVariant::fromValue<QWidget *>(nullptr));
        main->setScale(1.0);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        main->titleBar()->relayTabs();
        QCoreApplication::processEvents();
        const QImage shot = main->grab().toImage();
        QCOMPARE(shot.size(), QSize(1280, 800));
        // The bar is drawn in the title colour, the page area below it in another.
        QVERIFY(shot.pixel(640, 2) != shot.pixel(640, 400));
        // Collapsed, the dock is the alarm bar alone along the bottom edge, in a colour of its own.
        QVERIFY(!main->dock()->isContentVisible());
        QVERIFY(main->statusBar()->isVisible());
        QCOMPARE(main->dock()->height(), 30);
        QCOMPARE(main->dock()->mapTo(main, QPoint(0, main->dock()->height())).y(), 800);
        QVERIFY(shot.pixel(640, 785) != shot.pixel(640, 400));
        // And with the home page in front.
        main->titleBar()->setCurrentIndex(0);
        QCoreApplication::processEvents();
        const QImage home = main->grab().toImage();
        QVERIFY(home != shot);
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            QVERIFY(shot.save(dir + QStringLiteral("/mainwindow_%1.png").arg(getThemeName())));
            QVERIFY(home.save(dir + QStringLiteral("/mainwindow_home_%1.png").arg(getThemeName())));
        }
        // Unfolded, the panel takes the room above the bar, which stays along the bottom edge.
        main->dock()->setContentVisible(true);
        QTRY_COMPARE(main->dock()->height(), 230);
        QCOMPARE(main->statusBar()->mapTo(main, QPoint(0, main->statusBar()->height())).y(), 800);
        main->dock()->setContentVisible(false);
        QTRY_COMPARE(main->dock()->height(), 30);
    }
};

ZQ_TEST_MAIN(tst_windbase)
#include "tst_windbase.moc"
