#include "mainwindow.h"

#include "accesscontrolwidget.h"
#include "alarmconfigpage.h"
#include "cruisesetting.h"
#include "devbase.h"
#include "dialog_alarm.h"
#include "hybridscenewidget.h"
#include "previewvideo.h"
#include "tndownload_cut.h"
#include "widget_config.h"
#include "widget_filemanagement.h"
#include "widget_localplayback.h"
#include "widget_menu_openvideo.h"
#include "widget_playback.h"
#include "widget_statusbar.h"
#include "windowstatusrecord.h"
#include "zqattendancemanagement.h"
#include "zqcloudalarm.h"
#include "zqemapmonitorpage.h"
#include "zqemappage.h"
#include "deviceiteminfo.h"
#include "widget_device_table.h"
#include "zqequipmentmanagement.h"
#include "zqfaceconfig.h"
#include "zqfaceid.h"
#include "zqfacesearch.h"
#include "zqhomepage.h"
#include "localrecoperatmodel.h"
#include "localrecshowmodel.h"
#include "zqchanneldata.h"
#include "repairrecfile.h"
#include "zqlocaldiskmng.h"
#include "zqlocalrecdiskmodel.h"
#include "zqlocalrecordoperator.h"
#include "zqlocalrecordschedule.h"
#include "zqlocalsetrecpath.h"
#include "zqlogpage.h"
#include "zqnettopology.h"
#include "liveviewstatus.h"
#include "zqpreview.h"
#include "zqgroupdata.h"
#include "zqvideoscreen.h"
#include "zqrepeatvisitors.h"
#include "zqvehiclemanagement.h"
#include "devmsgdistributor.h"
#include "model_servicelocator.h"
#include "monitormanage.h"
#include "qdevdataevent.h"
#include "titlebar.h"
#include "widget_about.h"
#include "widget_account_lock.h"
#include "widget_account_table.h"
#include "widget_newuserlogin.h"
#include "zqclientconfig.h"
#include "zqclientstackedwidget.h"
#include "zqcuruserright.h"
#include "zqdevthread.h"
#include "zqdialogbase.h"
#include "zqdockwidget.h"
#include "zqequipmentmodel.h"
#include "zqsplashscreen.h"
#include "zqwizardwidget.h"
#include "zqappclosing.h"
#include "zqclientmsgpopup.h"
#include "zqeventtypes.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqsystemfigures.h"
#include "zqthemepath.h"
#include "zquser.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStorageInfo>
#include <QTimer>

#include <algorithm>

namespace {

// A window in a frame stops through its frame, which forgets the channel it shows.
void stopFully(PreviewVideo *video)
{
    if (PreviewVideoFrame *frame = video->frame())
        frame->stopVideo(true);
    else
        video->stopPreview();
}
const int kPumpSliceMs = 100;
const int kLiveViewLimitText = 292;
const int kHomeTitleText = 1041;
const int kAboutTitleText = 322;
const int kRecordPathTitleText = 1071;
const int kLiveViewPageId = 0;
const int kOverloadText = 2957;
const int kDiskFullText = 1130;
const int kDiskFullQuietSeconds = 11;
const int kRecordFolderFull = 1;
const int kFunctionKeys = 12;
const int kControlLetterOffset = 53;
const int kDockHeight = 230;
const int kPlayerTitleText = 2273;
const int kUrgentAlarmTitleText = 60;
const int kUrgentAlarmTop = 42;
const int kCruiseTitleDovrel = 2625;
const int kDevicePageId = 6;
} // namespace

// Id, object name, tab icon, title text, whether the page takes the window's scale.
const MainWindow::PageRow *MainWindow::pageRow(int id)
{
    static const PageRow rows[kPageCount] = {
        {0, "Mainview", "home/Header/MainViewTab", 131, true},
        {1, "Remote_PlayBack", "home/Header/RemotePBTab", 213, true},
        {2, "Local_PlayBack", "home/Header/LocalPBTab", 626, false},
        {3, "Local_Log", "home/Header/LogTab", 369, true},
        {4, "File_Management", "home/Header/FileTab", 627, false},
        {5, "Face_ID", "home/Header/HumanTab", 628, true},
        {6, "Device_Management", "home/Header/DeviceTab", 843, true},
        {7, "Alarm_Config", "home/Header/AlarmConfigTab", 629, true},
        {8, "Cruise_Setting", "home/Header/CruiseTab", 630, true},
        {9, "Account_Management", "home/Header/AccountTab", 631, true},
        {10, "Local_Record", "home/Header/RecordTab", 1042, true},
        {11, "System_Config", "home/Header/SystemTab", 276, true},
        {12, "Intelligent_Search", "home/Header/IntelligentTab", 632, false},
        {13, "Emap_Config", "home/Header/MapTab", 1126, true},
        {14, "Car_ID", "home/Header/CarTab", 3540, true},
        {15, "Access_Control", "home/Header/accessTab", 3829, true},
        {16, "AI_Search", "home/Header/AI_Search", 1529, true},
        {17, "Face_Attendance", "home/Header/Attendance", 1598, true},
        {18, "Repeat_Visitors", "home/Header/Repeat_Visitors", 1160, true},
        {19, "Face_Config", "home/Header/FaceTab", 1393, true},
        {20, "Data_Analysis", "", 0, false},
        {21, "AI_Scene", "home/Header/SceneTab", 1531, true},
        {22, "Topology_Management", "home/Header/TopologyTab", 1699, true},
        {23, "Emap_View", "home/Header/MapViewTab", 2336, true},
        {24, "Cloud_Alarm", "home/Header/CloudAlarmTab", 2910, true},
        {25, "Player", "", 0, false},
        {26, "Help", "", 0, false},
    };
    return id >= 0 && id < kPageCount ? &rows[id] : nullptr;
}

MainWindow::MainWindow(QWidget *parent)
    : zqwindbase(parent, false)
{
    m_ready = false;
    if (!g_mainWindow)
        g_mainWindow = this;
    // The page table first: the start pages are installed under its names.
    for (int id = 0; id < kPageCount; ++id)
        m_pageNames.insert(id, QLatin1String(pageRow(id)->name));
    const QImage loading(getBmpPath(QStringLiteral("common/Loading")));
    for (QBuffer &buffer : m_loadingPicture) {
        buffer.open(QIODevice::WriteOnly);
        if (!loading.save(&buffer, "BMP"))
            qWarning() << "MainWindow: the loading picture is missing";
        buffer.close();
    }
    // Live windows paint it while their streams open.
    PreviewVideo::setPlaceholderPicture(loading);
    initData();
    buildPages();
    initBars();
    applyWindowStatus();
    initConnections();
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QCoreApplication::applicationName());
    setWindowIcon(QIcon(getWindowIconPath()));
    devBase::setP2PProcessReceiver(this);
    zqclientmsgpopup::setLocalPlayer([](const QString &path) {
        if (auto *main = qobject_cast<MainWindow *>(g_mainWindow))
            main->openFileInLocalPlayer(path);
    });
    // The load figures run from the main window's start; main stops them after the event loop.
    MonitorManage::instance();
}

// No P2P notice may be posted to a window that is gone, and no area may reach it through the global.
MainWindow::~MainWindow()
{
    devBase::setP2PProcessReceiver(nullptr);
    if (g_mainWindow == this) {
        for (zqwindbase *window : detachedWindows())
            delete window;
        g_mainWindow = nullptr;
        g_openPages.clear();
        // A window that goes without the close sequence (a failed start) leaves no worker of its own behind.
        stopWorkers();
    }
}

void MainWindow::stopWorkers()
{
    zqlocalrecordoperator::instance()->stopThread();
    zqlocaldiskmng::destroyInstance();
}

void MainWindow::initData()
{
    m_ready = false;
    zqlocalrecdiskmodel::instance();
    zqlocaldiskmng *disks = zqlocaldiskmng::instance();
    connect(disks, &zqlocaldiskmng::diskFullReq, this, &MainWindow::onDiskFull, Qt::UniqueConnection);
    disks->startWork();
    zqlocalrecordoperator *recorder = zqlocalrecordoperator::instance();
    recorder->startThread();
    connect(recorder, &zqlocalrecordoperator::InsertChannelInfo, LocalRecShowModel::instance(),
            &LocalRecShowModel::InsertRecChnInfo, Qt::UniqueConnection);
    connect(recorder, &zqlocalrecordoperator::localRecordStatusChanegeReq, LocalRecOperatModel::instance(),
            &LocalRecOperatModel::localRecordStatusChanegeRes, Qt::UniqueConnection);
    m_recordRepair = new repairRecFile(this);
    connect(m_recordRepair, &repairRecFile::sendRepairFishToUI, this, [this] { m_ready = true; });
    // main shows the start splash before the window is made; without one there is no progress to show.
    if (zqsplashscreen *splash = Model_ServiceLocator::existingSplashScreen()) {
        connect(m_recordRepair, &repairRecFile::repairNullFsCount, splash, &zqsplashscreen::updateRepairLocalRecFiles);
        connect(m_recordRepair, &repairRecFile::repairCurNullFsNumber, splash,
                &zqsplashscreen::updateCurRepairLocalRecFile);
    }
}

QBuffer *MainWindow::getVideoOverlay(bool second) { return &m_loadingPicture[second ? 1 : 0]; }

void MainWindow::onDiskFull(const QString &path, int kind) { diskFullAt(path, kind, QDateTime::currentDateTime()); }

bool MainWindow::diskFullAt(const QString &path, int kind, const QDateTime &now)
{
    bool shown = false;
    if (m_lastDiskFullMessage.isNull() || m_lastDiskFullMessage.secsTo(now) > kDiskFullQuietSeconds) {
        m_lastDiskFullMessage = now;
        // The disk is named by its mount point, where a drive letter would name it elsewhere.
        const QString disk = QStorageInfo(path).isValid() ? QStorageInfo(path).rootPath() : path;
        zqclientmsgpopup::getInstance()->showMessage(disk + QLatin1Char(' ') + getLangText(kDiskFullText));
        shown = true;
    }
    if (kind == kRecordFolderFull) {
        for (PreviewVideo *video : getAllPreviewVideos())
            if (video->isRecording())
                video->startOrStopRecord();
    }
    return shown;
}

void MainWindow::buildPages()
{
    if (g_loginMode == 2) {
        // Cloud mode starts with its fixed pages instead of the home page.
        // Fixed pages of the session, not opened by the user: no page-right check applies.
        for (int id : {0, 11, 6, 24, 1})
            installRow(id, createPage(id));
        titleBar()->setCurrentIndex(0);
    } else {
        m_homePage = new zqhomepage(this);
        installPage(m_homePage, QStringLiteral("zqhomepage"), QStringLiteral("home/Header/HomeTab"),
                    QStringLiteral("home/Header/HomeTab_on"), getLangText(kHomeTitleText));
    }
    if (!m_localPlayer) {
        m_playerContent = new Widget_Menu_OpenVideo;
        m_localPlayer = new zqdialogbase(m_playerContent, getLangText(kPlayerTitleText), this);
        m_playerContent->setDialog(m_localPlayer);
        m_playerContent->init();
        connect(m_localPlayer, &zqdialogbase::SendCloseReq, m_playerContent, &Widget_Menu_OpenVideo::closeRsp,
                Qt::UniqueConnection);
        m_localPlayer->setWindowModality(Qt::WindowModal);
    }
    m_pagesBuilt = true;
}

void MainWindow::initBars()
{
    m_statusBar = new Widget_StatusBar(false, true, this);
    m_dock = new ZQDockWidget(centralFrame());
    m_dock->setObjectName(QStringLiteral("alarm"));
    m_dock->setContentWidget(m_statusBar);
    // Collapsed, only the bar shows; unfolded, the panel above it fills the dock's full height.
    m_dock->panel()->setBaseHeight(kDockHeight - Widget_StatusBar::kBaseHeight);
    m_dock->panel()->setFixedHeight(kDockHeight - Widget_StatusBar::kBaseHeight);
    m_dock->setContentVisible(false);
    centralFrame()->layout()->addWidget(m_dock);
    m_dock->setVisible(g_loginMode != 2);
    m_urgentAlarm = new Dialog_Alarm(this);
    m_urgentAlarm->setWindowTitle(getLangText(kUrgentAlarmTitleText));
    m_urgentAlarm->hide();
    connect(m_urgentAlarm, &Dialog_Alarm::urgentAlarmSig, m_statusBar, &Widget_StatusBar::StartUrgentFlash,
            Qt::UniqueConnection);
    connect(m_statusBar, &Widget_StatusBar::OpenUrgentAlarm, m_urgentAlarm, &Dialog_Alarm::openAlarmlist,
            Qt::UniqueConnection);
}

void MainWindow::initConnections()
{
    if (m_homePage)
        connect(m_homePage, &zqhomepage::openPageRequest, this, QOverload<int>::of(&MainWindow::openSubWindow));
    connect(m_statusBar, &Widget_StatusBar::ClearClicked, this, &MainWindow::btnClearClicked);
    connect(m_statusBar, &Widget_StatusBar::AlarmSoundClicked, this, &MainWindow::btnAlarmSoundClicked);
    if (auto *playback = qobject_cast<Widget_Playback *>(findPage(m_pageNames.value(1))))
        connect(playback, &Widget_Playback::smartPlayBackSig, m_statusBar, &Widget_StatusBar::smartPalyBackResp,
                Qt::UniqueConnection);
    // The close sequence decides what the confirmed close does.
    connect(this, &zqwindbase::closeWindowRequest, this, QOverload<>::of(&MainWindow::closeWindowRespone));
    connect(this, &zqwindbase::moveAlarmBar, this, &MainWindow::setAlarmPos);
    connect(this, &zqwindbase::RestoreClickedAlarm, this, &MainWindow::btnRestoreClicked);
    connect(titleBar(), &TitleBar::lockApp, this, &MainWindow::LockResponse);
    connect(lockBar(), &Widget_Account_Lock::UnlockApp, this, &MainWindow::UnlockResponse);
    if (g_loginMode == 0)
        connect(MonitorManage::instance(), &MonitorManage::curResourceStatus, this, &MainWindow::resourceManagementSlot,
                Qt::UniqueConnection);
}

void MainWindow::resourceManagementSlot(int cpu, int gpu)
{
    manageResources(cpu, gpu, QDateTime::currentMSecsSinceEpoch());
}

int MainWindow::manageResources(int cpu, int gpu, qint64 nowMs)
{
    PreviewVideo::setCpuUsage(cpu);
    const int limit = readUserConfigInt(zqClientConfig::instance()->cpuThreshold);
    if (!m_overload)
        m_overload = std::make_unique<zqOverloadRule>();
    if (!m_overload->update(cpu, gpu, limit, nowMs))
        return 0;
    QList<PreviewVideo *> opening;
    QList<PreviewVideo *> playing;
    for (PreviewVideo *video : getAllPreviewVideos()) {
        if (video->isStreamOpening())
            opening << video;
        else if (video->isPlaying())
            playing << video;
    }
    int closed = 0;
    if (!opening.isEmpty()) {
        for (PreviewVideo *video : qAsConst(opening))
            stopFully(video);
        closed += opening.size();
        showNotice(kOverloadText);
    }
    if (!playing.isEmpty()) {
        auto newest = std::max_element(playing.begin(), playing.end(), [](PreviewVideo *a, PreviewVideo *b) {
            return a->previewStartTime() < b->previewStartTime();
        });
        stopFully(*newest);
        ++closed;
        showNotice(kOverloadText);
    }
    return closed;
}

QList<WindowStatusRecord> MainWindow::collectWindowStatus() const
{
    auto windowRecord = [](const zqwindbase *window, bool main) {
        WindowStatusRecord record;
        record.geometry = window->geometry();
        record.isFullScreen = window->isMaximised();
        record.isCurWindow = window->isActiveWindow();
        record.isMainWindow = main;
        record.maxTabIndex = window->titleBar()->tabCount() - 1;
        return record;
    };
    QList<WindowStatusRecord> records{windowRecord(this, true)};
    if (g_loginMode == 2)
        return records;
    QList<const zqwindbase *> windows{this};
    for (const zqwindbase *window : detachedWindows()) {
        windows.append(window);
        records.append(windowRecord(window, false));
    }
    for (int order = 0; order < g_openPages.size(); ++order) {
        QWidget *page = g_openPages.at(order);
        if (page->objectName() != QLatin1String("Mainview"))
            continue;
        const int at = windows.indexOf(qobject_cast<const zqwindbase *>(page->window()));
        if (at < 0)
            continue;
        ViewStatusRecord view;
        view.viewType = 1;
        view.isCurView = windows.at(at)->currentPage() == page;
        view.order = order;
        view.mainViewName = windows.at(at)->titleBar()->tabTextOfPage(page);
        view.nameChanged = view.mainViewName != getLangText(pageRow(kLiveViewPageId)->title);
        LiveViewStatus status;
        if (auto *live = qobject_cast<zqpreview *>(page))
            live->storeStatus(status);
        view.liveViews.append(liveViewRecord(status));
        records[at].views.append(view);
    }
    return records;
}

bool MainWindow::saveWindowStatus() const { return saveWindowStatusRecords(collectWindowStatus(), g_loginMode); }

void MainWindow::applyWindowStatus()
{
    const QList<WindowStatusRecord> records = restoreWindowStatusRecords(g_loginMode);
    for (const WindowStatusRecord &record : records) {
        if (g_loginMode == 2) {
            if (!record.isMainWindow)
                continue;
            QScreen *screen = QGuiApplication::screenAt(record.geometry.topLeft());
            if (!screen)
                screen = QGuiApplication::primaryScreen();
            const QRect area = screen ? screen->geometry() : QRect();
            QRect geometry = record.geometry;
            // A place on no screen is replaced by the same size in the middle of the screen.
            if (!area.intersects(geometry))
                geometry.moveTopLeft(QPoint(area.left() + qMax(0, (area.width() - geometry.width()) / 2),
                                            area.top() + qMax(0, (area.height() - geometry.height()) / 2)));
            setGeometry(geometry);
            continue;
        }
        zqwindbase *window = this;
        if (!record.isMainWindow) {
            window = new zqwindbase(nullptr, true);
            window->setupAsDetached();
        }
        QWidget *current = nullptr;
        for (const ViewStatusRecord &view : record.views) {
            if (view.viewType != 1)
                continue;
            zqpreview *live = makeLivePage(window);
            const PageRow *row = pageRow(kLiveViewPageId);
            const QString title = view.nameChanged && !view.mainViewName.isEmpty() ? view.mainViewName
                                                                                    : getLangText(row->title);
            live->setObjectName(QLatin1String(row->name));
            const QString icon = QLatin1String(row->icon);
            window->insertPageTab(0, live, getPngPath(icon), getPngPath(icon + QStringLiteral("_on")), title, false);
            if (window->pageStack()->indexOf(live) < 0) {
                delete live;
                continue;
            }
            g_openPages.append(live);
            m_liveViewRestored = true;
            if (!view.liveViews.isEmpty())
                live->restoreStatus(liveViewStatus(view.liveViews.first()));
            if (view.isCurView)
                current = live;
        }
        if (current)
            window->bringForward(current);
        else if (window->titleBar()->tabCount() > 0)
            window->titleBar()->setCurrentIndex(0);
        if (window != this) {
            if (window->titleBar()->tabCount() > 0)
                addDetachedWindow(window);
            else
                delete window;
        }
    }
}

void MainWindow::startHomeTimer()
{
    if (m_homePage)
        m_homePage->startRefreshTimer();
}

// The real-time alarm list lives with the alarm pages; the bar's own count is cleared by the bar.
void MainWindow::btnClearClicked() {}

void MainWindow::btnAlarmSoundClicked(bool on)
{
    if (DevMsgDistributor *distributor = Model_ServiceLocator::getDevMsgDistributor())
        distributor->setAlarmSoundEnabled(on);
}

void MainWindow::btnRestoreClicked() { titleBar()->RestoreAlarm(); }

void MainWindow::setAlarmPos()
{
    if (!m_urgentAlarm)
        return;
    m_urgentAlarm->move(width() - m_urgentAlarm->width(), int(kUrgentAlarmTop * (qFuzzyIsNull(currentScale()) ? 1.0 : currentScale())));
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    zqwindbase::resizeEvent(event);
    setAlarmPos();
}

void MainWindow::waitStartUp(int minimumMs, int limitMs)
{
    m_ready = false;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, kPumpSliceMs);
        if (m_ready && timer.elapsed() > minimumMs)
            return;
    }
}

void MainWindow::openStartPages()
{
    if (g_loginMode == kLocalLoginMode)
        m_statusBar->setPopModeButtonVisible(true);
    if (!zqClientConfig::instance()->isCustomer(CUSTOMER_DOVREL))
        return;
    const zqEquipmentModel *devices = Model_ServiceLocator::getEquipmentModel();
    if (!devices || devices->deviceCount() == 0) {
        QTimer::singleShot(kWizardDelayMs, this, &MainWindow::runFirstUseWizard);
        return;
    }
    openSubWindow(kLiveViewPageId, true);
    if (auto *live = qobject_cast<zqpreview *>(findPage(m_pageNames.value(kLiveViewPageId))))
        live->tryFirstOpenDevPreview(false, nullptr);
}

int MainWindow::runFirstUseWizard()
{
    // A close begun meanwhile goes on without being held up by a question.
    if (!m_closeNotStarted || g_appClosing)
        return -1;
    QPointer<zqdialogbase> dialog = new zqdialogbase(new zqwizardwidget, getLangText(zqwizardwidget::kTitleText), this);
    // Kit dialogs take their look and size from a scale; the window's own until it has one.
    dialog->setScale(qFuzzyIsNull(currentScale()) ? 1.0 : currentScale());
    const int result = dialog->exec();
    delete dialog;
    if (result != zqwizardwidget::kAutomatic && result != zqwizardwidget::kManual)
        return result;
    // Through the page opening, so the device page's right is checked here too.
    openSubWindow(kDevicePageId, true);
    if (auto *devicePage = qobject_cast<zqEquipmentmanagement *>(findPage(m_pageNames.value(kDevicePageId))))
        devicePage->showAddPage(result == zqwizardwidget::kAutomatic);
    return result;
}

void MainWindow::customEvent(QEvent *event)
{
    if (event->type() == QEvent::Type(Model_ServiceLocator::kStartUpLoadedEvent)) {
        // The channel list is loaded by now, so the home page's counts have something to show.
        startHomeTimer();
        // Start-up is done once record files an abnormal end left open are repaired.
        m_recordRepair->checkOpenFiles();
    } else if (event->type() == QEvent::Type(zqEventType::kP2PNotice)) {
        const auto *notice = static_cast<QDevDataEvent *>(event);
        if (!m_p2pReady && notice->name().contains(QLatin1String("success"))) {
            m_p2pReady = true;
            emit p2pProcessReady();
        }
    }
}

// Pages -----------------------------------------------------------------------------------------------

int MainWindow::pageRightBit(int id)
{
    static const QMap<int, int> bits{{16, 0}, {21, 1}, {23, 2}, {24, 3}, {6, 4},   {7, 5},   {8, 6},  {9, 7},
                                     {10, 8}, {13, 9}, {17, 10}, {19, 11}, {22, 12}, {14, 13}, {15, 14}};
    return bits.value(id, -1);
}

bool MainWindow::mayOpenPage(int id)
{
    const int bit = pageRightBit(id);
    if (bit < 0)
        return true;
    const zquser *user = Model_ServiceLocator::getCurUser();
    if (user && user->type == 0)
        return true;
    const zqCurUserRight *rights = Model_ServiceLocator::getCurUserRight();
    return user && rights && rights->hasRight(bit);
}

void MainWindow::refuse(int id)
{
    showNotice(id == 19 ? kNoFaceConfigRightText : kNoRightText);
}

QWidget *MainWindow::findPage(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    for (int i = 0; i < pageStack()->count(); ++i) {
        if (pageStack()->widget(i)->objectName() == name)
            return pageStack()->widget(i);
    }
    for (QWidget *page : qAsConst(g_openPages)) {
        if (page->objectName() == name)
            return page;
    }
    return nullptr;
}

void MainWindow::installPage(QWidget *page, const QString &name, const QString &icon, const QString &checkedIcon,
                             const QString &title)
{
    if (!page)
        return;
    page->setObjectName(name);
    QWidget *parent = page->parentWidget();
    if (!parent)
        return;
    auto *window = qobject_cast<zqwindbase *>(parent->window());
    if (!window)
        return;
    window->addPageTab(page, getPngPath(icon), getPngPath(checkedIcon), title);
    // A refused page (live-view limit) would otherwise linger as a hidden child listed as open.
    if (window->pageStack()->indexOf(page) < 0) {
        page->deleteLater();
        return;
    }
    g_openPages.append(page);
}

void MainWindow::openSubWindow(int id) { openSubWindow(id, true); }

void MainWindow::openSubWindow(int id, bool inThisWindow)
{
    const QString name = m_pageNames.value(id);
    if (name.isEmpty())
        return;
    if (!mayOpenPage(id)) {
        refuse(id);
        return;
    }
    if (QWidget *page = findPage(name)) {
        const bool inStack = inThisWindow && pageStack()->indexOf(page) >= 0;
        if (isBackgroundOpen()) {
            setBackgroundOpen(false);
            if (id == 1)
                return;
        }
        if (id != 0 || inStack || isLiveViewLimitReached()) {
            bringPageForward(page);
            return;
        }
    }
    if (id == 0 && isLiveViewLimitReached()) {
        showNotice(kLiveViewLimitText);
        return;
    }
    if (id == 25) {
        openLocalPlayer(QString());
        return;
    }
    if (id == 26) {
        zqdialogbase dialog(new Widget_About, getLangText(kAboutTitleText), this);
        dialog.activateWindow();
        dialog.exec();
        return;
    }
    installRow(id, createPage(id));
}

void MainWindow::installRow(int id, QWidget *page)
{
    const PageRow *row = pageRow(id);
    if (!page || !row)
        return;
    if (row->scaled && !qFuzzyIsNull(currentScale())) {
        if (IWidgetBase *kit = kitWidgetBase(page))
            kit->setScale(currentScale());
    }
    const QString icon = QLatin1String(row->icon);
    int title = row->title;
    if (id == 8 && zqClientConfig::instance()->isCustomer(CUSTOMER_DOVREL))
        title = kCruiseTitleDovrel;
    installPage(page, QLatin1String(row->name), icon, icon + QStringLiteral("_on"), getLangText(title));
}

zqpreview *MainWindow::makeLivePage(QWidget *parent)
{
    auto *live = new zqpreview(parent);
    connect(live, &zqpreview::OpenAIAlarmConfig, this, &MainWindow::OpenAlarmConfigPage, Qt::UniqueConnection);
    connect(live, &zqpreview::openPlaybackRequest, this, [this](zqgroupdata *group) {
        openSubWindow(1, true);
        if (auto *playback = qobject_cast<Widget_Playback *>(findPage(m_pageNames.value(1))))
            playback->openDragGroup(group);
    });
    connect(live, &zqpreview::openDeviceSettingRequest, this, [live](DeviceIteminfo *device) {
        Model_ServiceLocator::openDeviceWebOrRemoteSetting(device, live);
    });
    live->videoScreen()->setEquipmentModel(Model_ServiceLocator::getEquipmentModel());
    return live;
}

QWidget *MainWindow::createPage(int id)
{
    switch (id) {
    case 0:
        return makeLivePage(this);
    case 1: {
        // The marker belongs to a playback page of this window only.
        QWidget *existing = findPage(m_pageNames.value(1));
        if (isBackgroundOpen() && (!existing || existing->window() != this))
            setBackgroundOpen(false);
        auto *playback = new Widget_Playback(this);
        connect(this, &zqwindbase::windowBaseMove, playback, &Widget_Playback::windowBaseMoveRes, Qt::UniqueConnection);
        if (m_statusBar)
            connect(playback, &Widget_Playback::smartPlayBackSig, m_statusBar, &Widget_StatusBar::smartPalyBackResp,
                    Qt::UniqueConnection);
        return playback;
    }
    case 2: return new Widget_LocalPlayback(this);
    case 3: return new zqlogpage(this);
    case 4: return new Widget_FileManagement(this);
    case 5: return new zqfaceid(1, nullptr, this);
    case 6: {
        auto *devices = new zqEquipmentmanagement(this);
        connect(devices, &zqEquipmentmanagement::openPreviewRequest, this, [this](DeviceIteminfo *device) {
            openSubWindow(kLiveViewPageId, true);
            if (auto *live = qobject_cast<zqpreview *>(findPage(m_pageNames.value(kLiveViewPageId))))
                live->tryFirstOpenDevPreview(true, device);
        });
        widget_device_table *table = devices->deviceTable();
        connect(table, &widget_device_table::switchUserRequest, this, [this] { openSwitchUserDialog(this); });
        connect(table, &widget_device_table::remoteSettingRequest, this, [table](DeviceIteminfo *device, bool advanced) {
            if (advanced)
                Model_ServiceLocator::openRemoteSettingDialog(device);
            else
                Model_ServiceLocator::openDeviceWebOrRemoteSetting(device, table);
        });
        return devices;
    }
    case 7: return new AlarmConfigPage(this);
    case 8: return new CruiseSetting(this);
    case 9: {
        auto *accounts = new Widget_Account_Table(Model_ServiceLocator::getAccountTableModel(),
                                                  Model_ServiceLocator::getRightsModel(), this);
        connect(accounts, &Widget_Account_Table::rebootduechangepwd, this, &MainWindow::rebootDueChangePwd);
        return accounts;
    }
    case 10: {
        // Without a record folder the page is useless: the user sets one first or nothing opens.
        if (zqlocaldiskmng::instance()->getCurrentRecordPath().isEmpty()) {
            zqdialogbase dialog(new zqlocalsetrecpath, getLangText(kRecordPathTitleText), this);
            dialog.activateWindow();
            dialog.raise();
            if (dialog.exec() != 1)
                return nullptr;
        }
        return new zqlocalrecordschedule(this);
    }
    case 11: {
        auto *config = new Widget_Config(this);
        config->setAccountModel(Model_ServiceLocator::getAccountTableModel());
        connect(config, &Widget_Config::rebootVMSSig, this, &MainWindow::rebootVMS, Qt::UniqueConnection);
        return config;
    }
    case 12: return new QWidget(this);
    case 13: return new zqemappage(this);
    case 14: return new zqVehicleManagement(this);
    case 15: {
        auto *access = new accessControlWidget(this);
        connect(access, &accessControlWidget::sendBackupByTimeSig, this,
                [this](const QMap<QString, TNDownload_Cut> &cuts, bool ask) { backupByTime(cuts, ask, false); });
        return access;
    }
    case 16: return new zqfacesearch(this);
    case 17: {
        auto *attendance = new zqattendancemanagement(this);
        connect(this, &zqwindbase::windowBaseMove, attendance, &zqattendancemanagement::windowBaseMoveRes,
                Qt::UniqueConnection);
        return attendance;
    }
    case 18: return new zqrepeatvisitors(this);
    case 19: return new zqfaceconfig(this);
    case 21: return new HybridSceneWidget(this);
    case 22: return new zqnettopology(this);
    case 23: return new zqemapmonitorpage(this);
    case 24: {
        auto *messages = new zqcloudalarm(this);
        connect(messages, &zqcloudalarm::SendBackupByTimeCutSig, this,
                [this](const QMap<QString, TNDownload_Cut> &cuts, bool ask) { backupByTime(cuts, ask, true); });
        return messages;
    }
    default:
        return nullptr;
    }
}

void MainWindow::backupByTime(const QMap<QString, TNDownload_Cut> &cuts, bool ask, bool keepCloudMessages)
{
    const QMap<QString, TNDownload_Cut> copy = cuts;
    setBackgroundOpen(true);
    openSubWindow(1, true);
    if (keepCloudMessages)
        openSubWindow(24, true);
    if (auto *playback = qobject_cast<Widget_Playback *>(findPage(m_pageNames.value(1))))
        playback->showBackupWidget(copy, ask);
}

void MainWindow::bringPageForward(QWidget *page)
{
    auto *window = qobject_cast<zqwindbase *>(page->window());
    if (!window)
        return;
    if (window == this && !isHidden()) {
        raise();
        show();
    }
    window->bringForward(page);
}

void MainWindow::OpenAlarmConfigPage() { openSubWindow(7, true); }

void MainWindow::quickOpenAIConfig(DeviceIteminfo *) { openSubWindow(19, true); }

void MainWindow::pageActivated(QWidget *, int) {}

bool MainWindow::popupFits(int y, int x, int height)
{
    // The dock's panel takes the bottom when shown.
    if (!m_dock || !m_dock->isContentVisible() || !m_dock->isVisible())
        return true;
    const QPoint local = mapFromGlobal(QPoint(x, y));
    const int limit = this->height() - kDockHeight;
    return local.y() < limit && local.y() + height < limit;
}

// Lock and hot keys -------------------------------------------------------------------------------------

void MainWindow::LockResponse()
{
    m_locked = true;
    m_dock->setEnabled(false);
    if (m_homePage)
        m_homePage->setTilesDisabled(true);
}

void MainWindow::UnlockResponse()
{
    m_locked = false;
    m_dock->setEnabled(true);
    if (m_homePage)
        m_homePage->setTilesDisabled(false);
}

void MainWindow::openLocalPlayer(const QString &path)
{
    if (!m_localPlayer)
        return;
    if (!path.isEmpty())
        m_playerContent->addFiles(path, true);
    m_localPlayer->activateWindow();
    m_localPlayer->raise();
    m_localPlayer->exec();
}

void MainWindow::openFileInLocalPlayer(const QString &path)
{
    if (!path.isEmpty())
        openLocalPlayer(path);
}

int MainWindow::hotkeyValue(int key, Qt::KeyboardModifiers modifiers)
{
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeys)
        return key - Qt::Key_F1;
    if (key >= Qt::Key_A && key <= Qt::Key_Z && (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier)
        return key - kControlLetterOffset;
    return -1;
}

QMap<int, int> MainWindow::buildHotkeyMap()
{
    zqClientConfig *c = zqClientConfig::instance();
    const zqSettingItem *items[] = {&c->hotkeyRecordType,  &c->hotkeyOpenPreview,   &c->hotkeyOpenPlayBack,
                                    &c->hotkeyOpenSystem,  &c->hotkeyOpenEvent,     &c->hotkeyOpenMoniton,
                                    &c->hotkeyOpenEquipment, &c->hotkeyLockScreen,  &c->hotkeySwitchUser,
                                    &c->hotkeyAlarmSound,  &c->hotkeyLocalRecord};
    QMap<int, int> map;
    for (int action = 0; action < 11; ++action)
        map.insert(readUserConfigInt(*items[action]), action);
    return map;
}

void MainWindow::runHotkeyAction(int action)
{
    if (g_loginMode != 0)
        return;
    switch (action) {
    case 0: emit MAXWindowHotKeyReq(); break;
    case 1: openSubWindow(0, true); break;
    case 2: openSubWindow(1, true); break;
    case 3: openSubWindow(11, true); break;
    case 4: openSubWindow(7, true); break;
    case 5: openSubWindow(8, true); break;
    case 6: openSubWindow(6, true); break;
    case 7: titleBar()->openlock(); break;
    case 8: titleBar()->switchUser(); break;
    case 9: m_statusBar->btnAlarmSoundClicked(); break;
    case 10: openSubWindow(10, true); break;
    default: break;
    }
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (m_locked)
        return;
    const int value = hotkeyValue(event->key(), event->modifiers());
    if (value < 0)
        return;
    const QMap<int, int> map = buildHotkeyMap();
    if (map.contains(value))
        runHotkeyAction(map.value(value));
}

void MainWindow::openSwitchUserDialog(QWidget *parent)
{
    if (m_switchUserDialog) {
        m_switchUserDialog->activateWindow();
        m_switchUserDialog->raise();
        return;
    }
    auto *content = new Widget_NewUserLogin(nullptr, true, true, 0, true);
    content->setAccounts(Model_ServiceLocator::getAccountTableModel());
    content->setCloudAccounts(Model_ServiceLocator::getCloudUserForCmsLogin());
    auto *dialog = new zqdialogbase(content, QString(), parent);
    content->setHostDialog(dialog);
    dialog->getTitleBar()->hide();
    m_switchUserDialog = dialog;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    if (dialog->exec() != 1)
        content->cancelCloudLogin();
    delete dialog;
}
