#pragma once

#include "zqclientbaseframe.h"

#include <QList>
#include <QMimeData>
#include <QPointer>

class QDrag;
class QVBoxLayout;
class TitleBar;
class Widget_Account_Lock;
class zqclientbasewidget;
class zqclientstackedwidget;
class zqwindbase;

// The main window, once it exists; every area reaches it through this pointer.
extern zqwindbase *g_mainWindow;
// The pages opened through the main window, in opening order.
extern QList<QWidget *> g_openPages;

// MIME data that also carries a typed value; the tab drag keeps the address of its drag record in it.
template <typename T>
class MimeData : public QMimeData
{
public:
    explicit MimeData(T value)
        : m_value(value)
    {
    }
    T value() const { return m_value; }

private:
    T m_value;
};

// The frameless window around the pages: a title bar (or the lock bar while locked), a thin separator and
// a stack of pages, one tab each. It moves pages between windows by tab drags, sizes itself to 1280x800 or
// the whole screen, and locks with the application.
class zqwindbase : public zqclientbaseframe
{
    Q_OBJECT
public:
    // What a drag of one of this window's tabs carries to the window that takes it.
    struct TNTabDragData
    {
        QPointer<QWidget> page;
        QString normalIcon;
        QString checkedIcon;
        QString text;
    };

    explicit zqwindbase(QWidget *parent = nullptr, bool detached = false);
    ~zqwindbase() override;

    void insertPageTab(int index, QWidget *page, const QString &normalIcon, const QString &checkedIcon,
                       const QString &text, bool limitLiveViews);
    void addPageTab(QWidget *page, const QString &normalIcon, const QString &checkedIcon, const QString &text);
    QWidget *currentPage() const;
    bool isLiveViewLimitReached() const;
    void setupAsDetached();
    void refreshUserName();
    // Raises the window, selects the page's tab and shows the page.
    void bringForward(QWidget *page);
    static void hideLivePtzPanels();
    static void hideLiveColourPanels();
    void setScale(double scale) override;

    bool isDetached() const { return m_detached; }
    bool isMaximised() const { return m_maximised; }
    TitleBar *titleBar() const { return m_titleBar; }
    Widget_Account_Lock *lockBar() const { return m_lockBar; }
    zqclientstackedwidget *titleStack() const { return m_titleStack; }
    zqclientstackedwidget *pageStack() const { return m_pageStack; }
    zqclientbaseframe *centralFrame() const { return m_centralFrame; }
    QList<zqwindbase *> detachedWindows() const { return m_detachedWindows; }
    void setCentreOnNextScale(bool centre) { m_centreOnNextScale = centre; }
    void setBackgroundOpen(bool on) { m_backgroundOpen = on; }
    bool isBackgroundOpen() const { return m_backgroundOpen; }

    // The drag data of one of this window's tabs, as a drag carries it (the drag-out without QDrag::exec).
    QMimeData *beginTabDrag(int index);
    // The end of a drag-out that nobody took: the page goes into a new detached window, which is returned.
    zqwindbase *finishTabDrag(Qt::DropAction result);
    // The live drag record a "tab-drag-data" entry names, or null: only addresses of records of windows that
    // exist count, and the bytes are compared, never followed.
    static const TNTabDragData *resolveDragData(const QMimeData *data);
    // A refusal or notice in the application's message pop-up: the text of that id, for its usual time.
    static void showNotice(int text);

    static const char *const kTabDragFormat;
    static constexpr int kNormalWidth = 1280;
    static constexpr int kNormalHeight = 800;
    static constexpr int kLiveViewLimit = 4;
    static constexpr int kSeparatorHeight = 2;
    static constexpr int kDragPixmapHeight = 400;
    static constexpr int kPopupSeconds = 6;

signals:
    void widgetRemoved(QWidget *page);
    void closeWindowRequest();
    void moveAlarmBar();
    void mApplock();
    void mAppUnlock();
    void windowBaseMove();
    void MAXWindowHotKeyReq();
    void setAlarmEvent(bool dragged);
    void RestoreClickedAlarm();

public slots:
    void maxWindowRespone();
    void minWindowRespone();

protected slots:
    void setWidget(int index);
    void removeTab(int index);
    void removeTab(int index, bool notify);
    void tabClosed(QWidget *page);
    void dragWidget(int index);
    void dragInWindow(int index, const QMimeData *data);
    void MoveWindow(QPoint offset);
    void closeWindBase();
    void minWindBase();
    void showMinResponse();
    void showMaxResponse();
    void LockResponseBase();
    void UnlockResponseBase();
    void show1280800Response();

protected:
    virtual void pageActivated(QWidget *page, int index);
    virtual bool popupFits(int y, int x, int height);
    virtual void initData();
    virtual void buildPages();
    virtual void initConnections();
    virtual void initBars();
    virtual void initWindow();
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    QVBoxLayout *windowLayout() const { return m_windowLayout; }
    // Lists a detached window made outside a drag (the restored layout).
    void addDetachedWindow(zqwindbase *window) { m_detachedWindows.append(window); }

private:
    void onMaximiseHotKey();
    void notifyPageHidden(QWidget *page, bool hidden);
    void sendPagesHome();
    void leaveIfEmpty();
    void applyNormalSize();
    QRect availableGeometry() const;
    static QList<zqwindbase *> allWindows();

    TNTabDragData m_dragData;
    bool m_detached = false;
    zqclientstackedwidget *m_titleStack = nullptr;
    TitleBar *m_titleBar = nullptr;
    Widget_Account_Lock *m_lockBar = nullptr;
    zqclientstackedwidget *m_pageStack = nullptr;
    QList<zqwindbase *> m_detachedWindows;
    QVBoxLayout *m_windowLayout = nullptr;
    zqclientbaseframe *m_centralFrame = nullptr;
    zqclientbasewidget *m_separator = nullptr;
    bool m_maximised = false;
    bool m_centreOnNextScale = false;
    bool m_backgroundOpen = false;
    bool m_closing = false;
    double m_scale = 0;
    QDrag *m_drag = nullptr;
    QPointer<QWidget> m_draggedPage;
};
