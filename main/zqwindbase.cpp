#include "zqwindbase.h"

#include "accesscontrolwidget.h"
#include "colormanager.h"
#include "hybridscenewidget.h"
#include "widget_localplayback.h"
#include "widget_playback.h"
#include "widget_statusbar.h"
#include "zqattendancemanagement.h"
#include "zqdockwidget.h"
#include "zqemapmonitorpage.h"
#include "zqequipmentmanagement.h"
#include "zqpreview.h"
#include "zqvehiclemanagement.h"
#include "titlebar.h"
#include "widget_account_lock.h"
#include "widget_confirmbox.h"
#include "zqclientbaseaction.h"
#include "zqclientbaselineedit.h"
#include "zqclientbasewidget.h"
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqclientstackedwidget.h"
#include "zqdialogbase.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqthemepath.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDrag>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

zqwindbase *g_mainWindow = nullptr;
QList<QWidget *> g_openPages;

const char *const zqwindbase::kTabDragFormat = "tab-drag-data";

namespace {

const QLatin1String kLiveView("Mainview");
const QLatin1String kRemotePlayback("Remote_PlayBack");
const QLatin1String kDevicePage("Device_Management");
const QLatin1String kAlarmPage("alarm");
const QLatin1String kAiScene("AI_Scene");
const QLatin1String kAttendance("Face_Attendance");
const QLatin1String kAccess("Access_Control");
const QLatin1String kParking("Car_ID");
const QLatin1String kFaceConfig("Face_Config");

const int kPageBusyText = 2395;
const int kNoticeTitleText = 45;
const int kOkText = 715;
const int kLiveViewLimitText = 292;
const int kPlaybackLockedText = 1262;
const int kSearchRunningText = 1717;
const int kSearchRunningDragText = 2415;
const int kCloseQuestionText = 203;
const int kCloseTitleText = 107;
const int kAlarmTabText = 4;

// Every drag record of a window that exists; a drop resolves its bytes only against these addresses.
QSet<const zqwindbase::TNTabDragData *> &liveDragRecords()
{
    static QSet<const zqwindbase::TNTabDragData *> records;
    return records;
}

bool named(const QWidget *page, const QLatin1String &name) { return page && page->objectName() == name; }

bool pageIsBusy(QWidget *page)
{
    const auto *devices = qobject_cast<zqEquipmentmanagement *>(page);
    return devices && devices->operationInProgress();
}

bool pageSearchIdle(QWidget *page)
{
    const auto *devices = qobject_cast<zqEquipmentmanagement *>(page);
    return !devices || devices->searchIdle();
}

bool dragLocked(QWidget *page)
{
    const auto *playback = qobject_cast<Widget_Playback *>(page);
    return playback && playback->isDragLocked();
}

void setLiveViewDragging(QWidget *page, bool dragging)
{
    if (auto *live = qobject_cast<zqpreview *>(page))
        live->setDragging(dragging);
}

void setSceneHost(QWidget *page, QWidget *window)
{
    if (auto *scene = qobject_cast<HybridSceneWidget *>(page))
        scene->setHostWindow(window);
}

// Pages kept hidden in the main window for reuse instead of being deleted.
bool keptForReuse(const QWidget *page)
{
    return named(page, kLiveView) || named(page, kAiScene) || named(page, kAttendance) || named(page, kAccess) ||
           named(page, kParking);
}

} // namespace

zqwindbase::zqwindbase(QWidget *parent, bool detached)
    : zqclientbaseframe(parent)
    , m_detached(detached)
{
    liveDragRecords().insert(&m_dragData);
    buildPages();
    initBars();
    initConnections();
    initWindow();
    initData();
}

zqwindbase::~zqwindbase()
{
    liveDragRecords().remove(&m_dragData);
    if (g_mainWindow && g_mainWindow != this)
        g_mainWindow->m_detachedWindows.removeAll(this);
}

void zqwindbase::showNotice(int text)
{
    zqclientmsgpopup::getInstance()->showMessage(getLangText(text), false, 0, 0, kPopupSeconds);
}

const zqwindbase::TNTabDragData *zqwindbase::resolveDragData(const QMimeData *data)
{
    if (!data || !data->hasFormat(QLatin1String(kTabDragFormat)))
        return nullptr;
    const QByteArray bytes = data->data(QLatin1String(kTabDragFormat));
    if (bytes.size() != int(sizeof(quint64)))
        return nullptr;
    quint64 address = 0;
    std::memcpy(&address, bytes.constData(), sizeof(address));
    for (const TNTabDragData *record : qAsConst(liveDragRecords())) {
        if (quint64(quintptr(record)) == address)
            return record->page ? record : nullptr;
    }
    return nullptr;
}

// Hooks -----------------------------------------------------------------------------------------------

void zqwindbase::pageActivated(QWidget *, int) {}
bool zqwindbase::popupFits(int, int, int) { return false; }
void zqwindbase::initData() {}

void zqwindbase::buildPages()
{
    m_titleStack = new zqclientstackedwidget;
    m_titleStack->setObjectName(QStringLiteral("m_titleStack"));
    m_titleBar = new TitleBar;
    m_lockBar = new Widget_Account_Lock;
    m_titleStack->addWidget(m_titleBar);
    m_titleStack->addWidget(m_lockBar);
    m_titleStack->setCurrentWidget(m_titleBar);
    m_pageStack = new zqclientstackedwidget;
    m_pageStack->setObjectName(QStringLiteral("m_pageStack"));
    // The page area shows the theme background behind pages that draw none.
    QPalette palette = m_pageStack->palette();
    palette.setColor(QPalette::Window, ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    m_pageStack->setPalette(palette);
    m_pageStack->setAutoFillBackground(true);
    m_lockBar->setBaseHeight(TitleBar::kBaseHeight);
    m_lockBar->setFixedHeight(TitleBar::kBaseHeight);
    m_titleStack->setBaseHeight(TitleBar::kBaseHeight);
    m_titleStack->setFixedHeight(TitleBar::kBaseHeight);
}

void zqwindbase::initConnections()
{
    connect(m_titleBar, &TitleBar::minRequest, this, &zqwindbase::minWindBase);
    connect(m_titleBar, &TitleBar::closeRequest, this, &zqwindbase::closeWindBase);
    connect(m_titleBar, &TitleBar::showMinRequest, this, &zqwindbase::showMinResponse);
    connect(m_titleBar, &TitleBar::showMaxRequest, this, &zqwindbase::showMaxResponse);
    connect(m_titleBar, &TitleBar::show1280800, this, &zqwindbase::show1280800Response);
    connect(m_titleBar, &TitleBar::moveWindowRequest, this, &zqwindbase::MoveWindow);
    connect(m_lockBar, &Widget_Account_Lock::moveWindowRequest, this, &zqwindbase::MoveWindow);
    connect(m_titleBar, &TitleBar::currentChanged, this, &zqwindbase::setWidget);
    connect(m_titleBar, &TitleBar::tabCloseRequested, this, QOverload<int>::of(&zqwindbase::removeTab));
    connect(m_titleBar, &TitleBar::tabLeave, this, &zqwindbase::dragWidget, Qt::QueuedConnection);
    connect(m_titleBar, &TitleBar::dragIn, this, &zqwindbase::dragInWindow);
    connect(m_titleBar, &TitleBar::lockApp, this, &zqwindbase::LockResponseBase);
    connect(m_lockBar, &Widget_Account_Lock::UnlockApp, this, &zqwindbase::UnlockResponseBase);
    connect(this, &zqwindbase::widgetRemoved, this, &zqwindbase::tabClosed);
    connect(this, &zqwindbase::MAXWindowHotKeyReq, this, &zqwindbase::onMaximiseHotKey);
}

void zqwindbase::initBars()
{
    m_centralFrame = new zqclientbaseframe;
    m_centralFrame->setObjectName(QStringLiteral("m_centralFrame"));
    auto *central = new QVBoxLayout(m_centralFrame);
    central->setSpacing(0);
    central->setContentsMargins(0, 0, 0, 0);
    m_separator = new zqclientbasewidget(m_centralFrame);
    m_separator->setObjectName(QStringLiteral("m_separator"));
    m_separator->setBaseHeight(kSeparatorHeight);
    m_separator->setFixedHeight(kSeparatorHeight);
    m_separator->setBackgroundColor(ColorManager::getColor(ColorManager::CN_THEME_BACKGROUND));
    m_separator->refreshStyleSheet();
    central->addWidget(m_titleStack);
    central->addWidget(m_separator);
    central->addWidget(m_pageStack, 1);
    m_windowLayout = new QVBoxLayout(this);
    m_windowLayout->setSpacing(0);
    m_windowLayout->setContentsMargins(0, 0, 0, 0);
    m_windowLayout->addWidget(m_centralFrame, 1);
}

void zqwindbase::initWindow()
{
    m_detachedWindows.clear();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setObjectName(QStringLiteral("BaseWindow"));
    setWindowIcon(getSkinIcon(QStringLiteral("app.png")));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_titleBar->setTitleIcon(getSkinImagePath(QStringLiteral("app_name.png")));
    zqClientConfig *config = zqClientConfig::instance();
    QString caption = QStringLiteral("Norvel Plarix");
    if (config->isCustomer(121) || config->isCustomer(44) || config->isCustomer(123) || config->isCustomer(111))
        caption.clear();
    else if (config->isCustomer(90) || config->isCustomer(122) || config->isCustomer(113))
        caption = QCoreApplication::applicationName();
    else if (config->isCustomer(105))
        caption = QStringLiteral("Plarix VMS");
    m_titleBar->setTitleText(caption);
    setWindowTitle(QCoreApplication::applicationName());
    resize(kNormalWidth, kNormalHeight);
}

void zqwindbase::closeEvent(QCloseEvent *event)
{
    // The main window's close event belongs to its close sequence; its close button asks first.
    if (!m_detached) {
        zqclientbaseframe::closeEvent(event);
        return;
    }
    if (!m_closing) {
        sendPagesHome();
        if (g_mainWindow)
            g_mainWindow->m_detachedWindows.removeAll(this);
        m_closing = true;
    }
    event->accept();
}

void zqwindbase::showEvent(QShowEvent *event)
{
    setAttribute(Qt::WA_Mapped);
    zqclientbaseframe::showEvent(event);
}

// Pages -----------------------------------------------------------------------------------------------

QList<zqwindbase *> zqwindbase::allWindows()
{
    QList<zqwindbase *> windows;
    if (g_mainWindow) {
        windows = g_mainWindow->m_detachedWindows;
        windows.append(g_mainWindow);
    }
    return windows;
}

QWidget *zqwindbase::currentPage() const { return m_pageStack->currentWidget(); }

void zqwindbase::addPageTab(QWidget *page, const QString &normalIcon, const QString &checkedIcon, const QString &text)
{
    insertPageTab(0, page, normalIcon, checkedIcon, text, true);
}

void zqwindbase::insertPageTab(int index, QWidget *page, const QString &normalIcon, const QString &checkedIcon,
                               const QString &text, bool limitLiveViews)
{
    if (!page)
        return;
    if (g_mainWindow) {
        int liveViews = 0;
        const bool countLiveViews = g_loginMode == 0 || g_loginMode == 2;
        for (zqwindbase *window : allWindows()) {
            for (int i = 0; i < window->m_pageStack->count(); ++i) {
                QWidget *open = window->m_pageStack->widget(i);
                if (open->objectName() != page->objectName())
                    continue;
                if (named(page, kLiveView)) {
                    if (countLiveViews)
                        ++liveViews;
                    continue;
                }
                window->raise();
                window->bringForward(open);
                return;
            }
        }
        if (limitLiveViews && liveViews >= kLiveViewLimit) {
            showNotice(kLiveViewLimitText);
            return;
        }
    }
    QWidget *previous = currentPage();
    m_pageStack->addWidget(page);
    m_titleBar->addTab(index, normalIcon, checkedIcon, text, QVariant::fromValue(page));
    if (m_backgroundOpen) {
        m_backgroundOpen = false;
        if (named(page, kRemotePlayback)) {
            // The bar selected the new tab; the page in front stays, and so must its tab.
            if (previous)
                m_titleBar->setCurrentPage(QVariant::fromValue(previous));
            return;
        }
    }
    m_pageStack->setCurrentWidget(page);
    const int tab = m_titleBar->tabCount() > 0 ? m_titleBar->currentIndex() : -1;
    if (m_titleBar->tabData(tab).value<QWidget *>() != page)
        m_titleBar->setCurrentPage(QVariant::fromValue(page));
}

void zqwindbase::bringForward(QWidget *page)
{
    m_titleBar->setCurrentPage(QVariant::fromValue(page));
    m_pageStack->setCurrentWidget(page);
}

bool zqwindbase::isLiveViewLimitReached() const
{
    if (!g_mainWindow || (g_loginMode != 0 && g_loginMode != 2))
        return false;
    int count = 0;
    QList<const zqwindbase *> windows;
    for (const zqwindbase *w : qAsConst(g_mainWindow->m_detachedWindows))
        windows.append(w);
    if (!windows.contains(this))
        windows.append(this);
    if (this != g_mainWindow && !windows.contains(g_mainWindow))
        windows.append(g_mainWindow);
    for (const zqwindbase *w : qAsConst(windows)) {
        for (int i = 0; i < w->m_pageStack->count(); ++i)
            count += named(w->m_pageStack->widget(i), kLiveView) ? 1 : 0;
    }
    return count >= kLiveViewLimit;
}

void zqwindbase::setWidget(int index)
{
    if (index < 0 || m_backgroundOpen)
        return;
    notifyPageHidden(currentPage(), true);
    QWidget *page = m_titleBar->tabData(index).value<QWidget *>();
    if (!page || m_pageStack->indexOf(page) < 0)
        return;
    for (int i = 0; i < m_pageStack->count(); ++i) {
        QWidget *w = m_pageStack->widget(i);
        if (w->objectName() == QLatin1String("Emap_View"))
            if (auto *map = qobject_cast<zqemapmonitorpage *>(w))
                map->setActive(w == page);
    }
    m_pageStack->setCurrentWidget(page);
    pageActivated(page, index);
    QCoreApplication::processEvents();
    if (m_pageStack->currentWidget() == page)
        notifyPageHidden(page, false);
}

void zqwindbase::notifyPageHidden(QWidget *page, bool hidden)
{
    // Each page decides what hiding means for it; the window only passes the flag on.
    if (auto *live = qobject_cast<zqpreview *>(page)) {
        // Sound goes first on leaving and last on returning, so that no hidden window is heard.
        if (hidden)
            live->setPageSoundHidden(true);
        live->setPageHidden(hidden);
        if (!hidden)
            live->setPageSoundHidden(false);
    } else if (auto *playback = qobject_cast<Widget_Playback *>(page))
        playback->setPageHidden(hidden);
    else if (auto *local = qobject_cast<Widget_LocalPlayback *>(page))
        local->stopPlaying(hidden);
    else if (auto *parking = qobject_cast<zqVehicleManagement *>(page))
        parking->setPageHidden(hidden);
    else if (auto *access = qobject_cast<accessControlWidget *>(page))
        access->setPreviewActive(!hidden);
    else if (auto *scene = qobject_cast<HybridSceneWidget *>(page))
        scene->setPageHidden(hidden);
    else if (auto *attendance = qobject_cast<zqattendancemanagement *>(page))
        attendance->setPageHidden(hidden);
}

void zqwindbase::removeTab(int index) { removeTab(index, true); }

void zqwindbase::removeTab(int index, bool notify)
{
    QWidget *page = m_titleBar->tabData(index).value<QWidget *>();
    if (!page)
        return;
    if (named(page, kDevicePage)) {
        if (pageIsBusy(page)) {
            auto *box = new Widget_ConfirmBox(getLangText(kPageBusyText), nullptr, false, QString(), 0);
            box->setSingleButton();
            box->setConfirmText(getLangText(kOkText));
            zqdialogbase dialog(box, getLangText(kNoticeTitleText), this);
            dialog.exec();
            return;
        }
        if (!pageSearchIdle(page)) {
            showNotice(kSearchRunningText);
            return;
        }
    }
    if (m_pageStack->indexOf(page) < 0)
        return;
    m_pageStack->removeWidget(page);
    m_titleBar->removeTab(index, false);
    if (notify)
        emit widgetRemoved(page);
}

void zqwindbase::tabClosed(QWidget *page)
{
    if (!page)
        return;
    if (named(page, kAlarmPage)) {
        // The alarm dock goes back under the pages of this window.
        page->setParent(m_centralFrame);
        m_centralFrame->layout()->addWidget(page);
        if (auto *dock = qobject_cast<ZQDockWidget *>(page)) {
            if (auto *bar = qobject_cast<Widget_StatusBar *>(dock->contentWidget())) {
                bar->setAutoHideBlocked(false);
                dock->setContentVisible(!bar->isCollapsed());
            }
        }
        page->show();
        emit moveAlarmBar();
        return;
    }
    if (auto *playback = qobject_cast<Widget_Playback *>(page))
        playback->stopPlayback(true);
    if (auto *attendance = qobject_cast<zqattendancemanagement *>(page))
        attendance->stopWork();
    if (keptForReuse(page)) {
        page->close();
        page->setParent(g_mainWindow ? static_cast<QWidget *>(g_mainWindow) : this);
        page->hide();
    }
    g_openPages.removeAll(page);
    if (!keptForReuse(page))
        page->deleteLater();
    leaveIfEmpty();
}

void zqwindbase::leaveIfEmpty()
{
    if (!m_detached || m_titleBar->tabCount() > 0)
        return;
    if (g_mainWindow)
        g_mainWindow->m_detachedWindows.removeAll(this);
    m_closing = true;
    close();
}

// Tab drags -------------------------------------------------------------------------------------------

QMimeData *zqwindbase::beginTabDrag(int index)
{
    QWidget *page = m_titleBar->tabData(index).value<QWidget *>();
    if (!page)
        return nullptr;
    m_dragData.page = page;
    m_dragData.normalIcon = m_titleBar->tabIcon(index, false);
    m_dragData.checkedIcon = m_titleBar->tabIcon(index, true);
    m_dragData.text = m_titleBar->tabText(index);
    setLiveViewDragging(page, true);
    if (dragLocked(page)) {
        showNotice(kPlaybackLockedText);
        m_dragData.page.clear();
        return nullptr;
    }
    if (named(page, kDevicePage) && !pageSearchIdle(page)) {
        showNotice(kSearchRunningDragText);
        m_dragData.page.clear();
        return nullptr;
    }
    if (named(page, kAlarmPage))
        emit setAlarmEvent(true);
    m_titleBar->setDragFormat(QLatin1String(kTabDragFormat));
    const TNTabDragData *record = &m_dragData;
    auto *mime = new MimeData<const TNTabDragData *>(record);
    const quint64 address = quint64(quintptr(record));
    mime->setData(QLatin1String(kTabDragFormat),
                  QByteArray(reinterpret_cast<const char *>(&address), int(sizeof(address))));
    m_draggedPage = page;
    const int stackIndex = m_pageStack->indexOf(page);
    if (stackIndex >= 0) {
        m_pageStack->removeWidget(page);
        m_titleBar->removeTab(index, true);
    }
    if (m_detached && m_titleBar->tabCount() == 0) {
        if (g_mainWindow)
            g_mainWindow->m_detachedWindows.removeAll(this);
        // Closing deletes later, once back in the main loop, so the drag record outlives the drag.
        m_closing = true;
        close();
    }
    return mime;
}

void zqwindbase::dragWidget(int index)
{
    QWidget *page = m_titleBar->tabData(index).value<QWidget *>();
    QMimeData *mime = beginTabDrag(index);
    if (!mime)
        return;
    auto *drag = new QDrag(this);
    const QPixmap shot = page->grab();
    if (!shot.isNull())
        drag->setPixmap(shot.scaledToHeight(kDragPixmapHeight, Qt::FastTransformation));
    drag->setMimeData(mime);
    finishTabDrag(drag->exec(Qt::MoveAction));
}

zqwindbase *zqwindbase::finishTabDrag(Qt::DropAction result)
{
    QWidget *page = m_draggedPage;
    m_draggedPage.clear();
    const TNTabDragData record = m_dragData;
    // The record is spent: a replay of the same bytes later names no page.
    m_dragData.page.clear();
    if (result != Qt::IgnoreAction || !page || !record.page)
        return nullptr;
    auto *window = new zqwindbase(nullptr, true);
    window->setupAsDetached();
    if (g_mainWindow)
        g_mainWindow->m_detachedWindows.append(window);
    page->setParent(window);
    window->insertPageTab(0, page, record.normalIcon, record.checkedIcon, record.text, true);
    if (auto *playback = qobject_cast<Widget_Playback *>(page)) {
        if (g_mainWindow)
            disconnect(g_mainWindow, &zqwindbase::windowBaseMove, playback, &Widget_Playback::windowBaseMoveRes);
        connect(window, &zqwindbase::windowBaseMove, playback, &Widget_Playback::windowBaseMoveRes,
                Qt::UniqueConnection);
    }
    setSceneHost(page, window);
    if (QScreen *screen = QGuiApplication::screenAt(QCursor::pos())) {
        const QRect area = screen->availableGeometry().adjusted(0, 0, -3, -3);
        if (!area.contains(window->pos()))
            window->move(qMin(window->x(), area.right()), qMin(window->y(), area.bottom()));
    }
    if (!g_mainWindow || !g_mainWindow->isVisible())
        return window;
    window->show();
    window->activateWindow();
    window->raise();
    const QList<zqclientbaselineedit *> edits = window->findChildren<zqclientbaselineedit *>();
    for (zqclientbaselineedit *edit : edits) {
        if (edit->isVisible() && !edit->placeholderText().isEmpty()) {
            edit->style()->unpolish(edit);
            edit->style()->polish(edit);
        }
    }
    return window;
}

void zqwindbase::setupAsDetached()
{
    m_detached = true;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    m_titleBar->setFirstTabFixed(false);
    m_titleBar->hideSessionEntries();
    m_lockBar->hidePasswordInput();
    if (g_mainWindow && g_mainWindow != this) {
        connect(g_mainWindow, &zqwindbase::mApplock, this, &zqwindbase::LockResponseBase, Qt::UniqueConnection);
        connect(g_mainWindow, &zqwindbase::mAppUnlock, this, &zqwindbase::UnlockResponseBase, Qt::UniqueConnection);
    }
}

void zqwindbase::dragInWindow(int index, const QMimeData *data)
{
    const TNTabDragData *found = resolveDragData(data);
    if (!found)
        return;
    const TNTabDragData record = *found;
    QWidget *page = record.page;
    if (dragLocked(page)) {
        showNotice(kPlaybackLockedText);
        return;
    }
    // Taken: the source must not also make a window of it, and the same bytes must not move it again.
    const_cast<TNTabDragData *>(found)->page.clear();
    setLiveViewDragging(page, false);
    if (auto *playback = qobject_cast<Widget_Playback *>(page))
        connect(this, &zqwindbase::windowBaseMove, playback, &Widget_Playback::windowBaseMoveRes, Qt::UniqueConnection);
    if (named(page, kAlarmPage))
        emit setAlarmEvent(false);
    setSceneHost(page, this);
    page->setParent(this);
    insertPageTab(qBound(0, index, m_titleBar->tabCount()), page, record.normalIcon, record.checkedIcon,
                  record.text, false);
}

// Closing ---------------------------------------------------------------------------------------------

void zqwindbase::closeWindBase()
{
    if (!m_detached) {
        int text = kCloseQuestionText;
        bool busy = false;
        for (int i = 0; i < m_pageStack->count(); ++i) {
            if (named(m_pageStack->widget(i), kDevicePage) && pageIsBusy(m_pageStack->widget(i)))
                busy = true;
        }
        if (busy)
            text = kPageBusyText;
        auto *box = new Widget_ConfirmBox(getLangText(text));
        if (busy) {
            box->setSingleButton();
            box->setConfirmText(getLangText(kOkText));
        }
        zqdialogbase dialog(box, getLangText(kCloseTitleText), this);
        dialog.activateWindow();
        if (dialog.exec() == 0)
            emit closeWindowRequest();
        return;
    }
    sendPagesHome();
    if (g_mainWindow)
        g_mainWindow->m_detachedWindows.removeAll(this);
    m_closing = true;
    close();
}

void zqwindbase::sendPagesHome()
{
    bool alarmReturned = false;
    while (m_pageStack->count() > 0) {
        QWidget *page = m_pageStack->widget(0);
        const int tab = [&] {
            for (int i = 0; i < m_titleBar->tabCount(); ++i) {
                if (m_titleBar->tabData(i).value<QWidget *>() == page)
                    return i;
            }
            return -1;
        }();
        const QString normal = m_titleBar->tabIcon(tab, false);
        const QString checked = m_titleBar->tabIcon(tab, true);
        m_pageStack->removeWidget(page);
        m_titleBar->removeTab(tab, false);
        g_openPages.removeAll(page);
        if (named(page, kAlarmPage) && g_mainWindow) {
            page->setParent(g_mainWindow);
            g_mainWindow->insertPageTab(g_mainWindow->m_titleBar->currentIndex() + 1, page,
                                        getSvgPath(QStringLiteral("home/Header/AlarmTab")),
                                        getSvgPath(QStringLiteral("home/Header/AlarmTab_on")), getLangText(kAlarmTabText),
                                        false);
            alarmReturned = true;
            continue;
        }
        Q_UNUSED(normal)
        Q_UNUSED(checked)
        page->setParent(g_mainWindow ? static_cast<QWidget *>(g_mainWindow) : nullptr);
        if (named(page, kLiveView) || named(page, kAiScene)) {
            page->close();
            page->hide();
        } else {
            page->deleteLater();
        }
    }
    if (alarmReturned && g_mainWindow)
        emit g_mainWindow->RestoreClickedAlarm();
}

// Sizes -----------------------------------------------------------------------------------------------

QRect zqwindbase::availableGeometry() const
{
    QScreen *s = screen();
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, kNormalWidth, kNormalHeight);
}

void zqwindbase::setScale(double s)
{
    if (qFuzzyIsNull(s) || (!qFuzzyIsNull(m_scale) && qAbs(s - m_scale) * 1e12 <= qMin(qAbs(s), qAbs(m_scale))))
        return;
    m_scale = s;
    if (m_maximised) {
        setGeometry(availableGeometry());
    } else {
        m_centralFrame->setFixedWidth(qRound(kNormalWidth * s));
        setFixedSize(qRound(kNormalWidth * s), qRound(kNormalHeight * s));
        QTimer::singleShot(0, this, [this] { adjustSize(); });
        if (m_centreOnNextScale) {
            m_centreOnNextScale = false;
            const QRect area = availableGeometry();
            move((area.width() - width()) / 2 + area.left(), (area.height() - height()) / 2 + area.top());
        }
    }
    zqclientbaseframe::setScale(s);
    m_titleBar->setScale(s);
    m_pageStack->setScale(s);
    QTimer::singleShot(0, m_titleBar, &TitleBar::relayTabs);
}

void zqwindbase::showMaxResponse()
{
    if (m_maximised)
        return;
    m_maximised = true;
    const QRect area = availableGeometry();
    m_centralFrame->setMinimumWidth(0);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_centralFrame->setMaximumWidth(area.width());
    setGeometry(area);
}

void zqwindbase::maxWindowRespone()
{
    showMaxResponse();
    m_titleBar->setMaximisedLook();
}

void zqwindbase::applyNormalSize()
{
    const double s = qFuzzyIsNull(m_scale) ? 1.0 : m_scale;
    m_centralFrame->setFixedWidth(qRound(kNormalWidth * s));
    setFixedSize(qRound(kNormalWidth * s), qRound(kNormalHeight * s));
    const QRect area = availableGeometry();
    move((area.width() - width()) / 2 + area.left(), (area.height() - height()) / 2 + area.top());
}

void zqwindbase::showMinResponse()
{
    if (!m_maximised)
        return;
    m_maximised = false;
    applyNormalSize();
    emit windowBaseMove();
}

void zqwindbase::minWindowRespone()
{
    showMinResponse();
    m_titleBar->setNormalLook();
}

void zqwindbase::show1280800Response()
{
    const QRect area = availableGeometry();
    QPoint pos = area.topLeft();
    if (qint64(area.width()) * area.height() > qint64(kNormalWidth) * kNormalHeight)
        pos = QPoint(area.left() + qAbs(area.width() - kNormalWidth) / 2,
                     area.top() + qAbs(area.height() - kNormalHeight) / 2);
    m_maximised = false;
    m_centralFrame->setMinimumWidth(0);
    m_centralFrame->setMaximumWidth(QWIDGETSIZE_MAX);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setGeometry(QRect(pos, QSize(kNormalWidth, kNormalHeight)));
    m_titleBar->setNormalLook();
    const QSignalBlocker block(m_titleBar->sizeAction());
    m_titleBar->sizeAction()->setChecked(true);
    emit windowBaseMove();
}

void zqwindbase::MoveWindow(QPoint offset)
{
    emit windowBaseMove();
    if (!m_titleBar->isMaximisedLook())
        move(pos() + offset);
}

void zqwindbase::minWindBase() { showMinimized(); }

void zqwindbase::onMaximiseHotKey()
{
    if (m_titleBar->isMaximisedLook())
        return;
    m_titleBar->setMaximisedLook();
    emit m_titleBar->showMaxRequest();
}

// Lock ------------------------------------------------------------------------------------------------

void zqwindbase::LockResponseBase()
{
    emit mApplock();
    m_lockBar->clearPassword();
    m_titleStack->setCurrentWidget(m_lockBar);
    if (QWidget *page = currentPage())
        page->setEnabled(false);
}

void zqwindbase::UnlockResponseBase()
{
    emit mAppUnlock();
    m_titleStack->setCurrentWidget(m_titleBar);
    if (QWidget *page = currentPage())
        page->setEnabled(true);
}

void zqwindbase::refreshUserName()
{
    if (m_titleBar)
        m_titleBar->refreshUserName();
}

void zqwindbase::hideLivePtzPanels()
{
    if (!g_mainWindow)
        return;
    for (zqwindbase *window : allWindows()) {
        for (int i = 0; i < window->m_pageStack->count(); ++i) {
            if (auto *live = qobject_cast<zqpreview *>(window->m_pageStack->widget(i)))
                live->hidePtzPanel();
        }
    }
}

void zqwindbase::hideLiveColourPanels()
{
    if (!g_mainWindow)
        return;
    for (zqwindbase *window : allWindows()) {
        for (int i = 0; i < window->m_pageStack->count(); ++i) {
            if (auto *live = qobject_cast<zqpreview *>(window->m_pageStack->widget(i)))
                live->hideColourPanel();
        }
    }
}
