#pragma once

#include "zqwindbase.h"

#include <QBuffer>
#include <QDateTime>
#include <QMap>
#include <QPointer>

#include <memory>

class DeviceIteminfo;
class QCloseEvent;
class Dialog_Alarm;
class QKeyEvent;
class Widget_Menu_OpenVideo;
class Widget_StatusBar;
class repairRecFile;
class ZQDockWidget;
class zqcloseflash;
class zqdialogbase;
class zqOverloadRule;
class zqRestart;
class zqhomepage;
class zqpreview;
struct TNDownload_Cut;
struct WindowStatusRecord;

// The one main window: its title bar carries a tab per page; pages open by page id. Start-up waits
// until it reports ready.
class MainWindow : public zqwindbase
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Pumps events in short slices until ready and the minimum time has passed, or until the limit.
    void waitStartUp(int minimumMs = kMinimumStartMs, int limitMs = kStartLimitMs);
    bool isReady() const { return m_ready; }
    void setReady(bool ready) { m_ready = ready; }
    // Dovrel: with no device the first-use wizard runs a moment later, else the live view opens.
    void openStartPages();
    // The wizard in its dialog; 0 or 1 opens the device page on the table or the LAN search. Its result.
    int runFirstUseWizard();
    bool isP2PProcessReady() const { return m_p2pReady; }
    bool isLocked() const { return m_locked; }

    // The page table: object name of a page id, empty outside the table.
    QString pageName(int id) const { return m_pageNames.value(id); }
    // The page of that object name: in this window's page stack first, then among the opened pages.
    QWidget *findPage(const QString &name) const;
    // Names the widget and adds it as a tab of its window, then lists it among the opened pages.
    void installPage(QWidget *page, const QString &name, const QString &icon, const QString &checkedIcon,
                     const QString &title);
    // The group right a page id needs, or -1 when it needs none.
    static int pageRightBit(int id);
    // Whether the logged-in account may open the page: restricted pages need a rights object that grants
    // the bit, except for the administrator, known by account type.
    static bool mayOpenPage(int id);
    void openSwitchUserDialog(QWidget *parent);
    // The local-player dialog with the file added when the path is not empty; nothing without the dialog.
    void openLocalPlayer(const QString &path);
    void openFileInLocalPlayer(const QString &path);
    // The bottom dock whose content is the alarm status bar; its panel starts hidden.
    ZQDockWidget *dock() const { return m_dock; }
    Widget_StatusBar *statusBar() const { return m_statusBar; }
    zqhomepage *homePage() const { return m_homePage; }
    Dialog_Alarm *urgentAlarmDialog() const { return m_urgentAlarm; }
    // Starts the home page's clock once the channel list is loaded.
    void startHomeTimer();
    // The layout of this run: the windows, and in local mode the live-view pages of each window.
    QList<WindowStatusRecord> collectWindowStatus() const;
    // Keeps the layout in the status file of the login mode; called at the start of the close sequence.
    bool saveWindowStatus() const;
    // Whether the layout of the previous run brought back a live view (then page 0 need not be opened).
    bool liveViewRestored() const { return m_liveViewRestored; }

    // The hot-key value of a key press (0-11 for F1-F12, 12-37 for Ctrl+A-Z), or -1.
    static int hotkeyValue(int key, Qt::KeyboardModifiers modifiers);
    // Hot-key value to action (0-10); the later action wins a shared value.
    static QMap<int, int> buildHotkeyMap();
    void runHotkeyAction(int action);

    static constexpr int kMinimumStartMs = 4000;
    static constexpr int kStartLimitMs = 600000;
    static constexpr int kPageCount = 27;
    static constexpr int kNoRightText = 297;
    static constexpr int kNoFaceConfigRightText = 1752;
    // How long after start the first-use wizard waits.
    static constexpr int kWizardDelayMs = 600;

signals:
    void p2pProcessReady();

public slots:
    void openSubWindow(int id, bool inThisWindow);
    void openSubWindow(int id);
    void LockResponse();
    void UnlockResponse();
    void OpenAlarmConfigPage();
    void quickOpenAIConfig(DeviceIteminfo *device);
    void setAlarmPos();
    void btnRestoreClicked();
    void btnClearClicked();
    void btnAlarmSoundClicked(bool on);
    // Overload protection: while the processor stays above the configured limit, every few seconds the
    // streams still opening and the newest playing live stream close.
    void resourceManagementSlot(int cpu, int gpu);
    // A folder of the disk manager is full; kind 1 is the record folder, whose recordings on the PC stop.
    void onDiskFull(const QString &path, int kind);

public:
    // The same at the given moment; true when the message was shown (at most one every 11 seconds).
    bool diskFullAt(const QString &path, int kind, const QDateTime &now);
    // The BMP bytes that live and playback video windows paint while a stream opens; two equal copies.
    QBuffer *getVideoOverlay(bool second);
    // The same at the given moment; returns how many streams it closed.
    int manageResources(int cpu, int gpu, qint64 nowMs);

protected:
    void customEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void pageActivated(QWidget *page, int index) override;
    bool popupFits(int y, int x, int height) override;
    void initData() override;
    void buildPages() override;
    void initConnections() override;
    void initBars() override;

private:
    struct PageRow
    {
        int id;
        const char *name;
        const char *icon;
        int title;
        bool scaled;
    };
    static const PageRow *pageRow(int id);
    // The page widget of a page id, made with this window as parent; null where no page class serves the id.
    QWidget *createPage(int id);
    // The live view page with its requests to other pages connected.
    zqpreview *makeLivePage(QWidget *parent);
    // Scales the page of a row as the table says and installs it under the row's name, icons and title.
    void installRow(int id, QWidget *page);
    void bringPageForward(QWidget *page);
    void refuse(int id);
    // Opens the remote playback page in the background and hands it the backup of recordings by time.
    void backupByTime(const QMap<QString, TNDownload_Cut> &cuts, bool ask, bool keepCloudMessages);
    // The layout of the previous run: in cloud mode the main window's place, in local mode the detached
    // windows and the live-view pages.
    void applyWindowStatus();
    // The disk manager's worker and the local recorder's thread that initData started.
    static void stopWorkers();

    bool m_ready = false;
    bool m_p2pReady = false;
    bool m_pagesBuilt = false;
    bool m_locked = false;
    bool m_liveViewRestored = false;
    QMap<int, QString> m_pageNames;
    QPointer<zqdialogbase> m_switchUserDialog;
    QPointer<zqdialogbase> m_localPlayer;
    Widget_Menu_OpenVideo *m_playerContent = nullptr;
    ZQDockWidget *m_dock = nullptr;
    Widget_StatusBar *m_statusBar = nullptr;
    zqhomepage *m_homePage = nullptr;
    Dialog_Alarm *m_urgentAlarm = nullptr;
    repairRecFile *m_recordRepair = nullptr;
    std::unique_ptr<zqOverloadRule> m_overload;
    QDateTime m_lastDiskFullMessage;
    QBuffer m_loadingPicture[2];

    // Close and restart
public:
    // Whether a restart was asked for; read at process end.
    static bool restartRequested();
    static void setRestartRequested(bool requested);
    // The database swap: an imported "newbase.db" takes the place of "base.db", which stays as "oldbase.db",
    // and the other staged files of an imported pack follow it. False when nothing was staged or a step
    // failed; a failed step is rolled back and named in error.
    bool swapDatabases(QString *error = nullptr);
    // What the process does at its end: the face-picture cache folder goes, and the program starts again
    // when a restart was asked for.
    void restartPlan(zqRestart *plan) const;
    // For tests: the closing splash's minimum and longest wait.
    void setClosingTimes(int minimumMs, int limitMs);
    zqcloseflash *closingSplash() const;

public slots:
    // The close sequence; swap puts the staged database in place at its end.
    void closeWindowRespone(bool swap);
    void closeWindowRespone();
    // Inside the sequence, once the local recorder has stopped: devices out, helpers and device threads end.
    void quitMain();
    void OnStopWait();
    // Restarts: log-out, switch of login mode, end of the cloud session and a configuration change swap in the
    // imported database; a change of the current user's password does not.
    void restartClient(bool swap);
    void rebootVMS();
    void rebootDueChangePwd();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void finalClose();
    void finishOpenPages();

    // Runs OnStopWait after the destructor's body and before the other members go.
    struct StopAtEnd
    {
        MainWindow *window;
        ~StopAtEnd();
    };
    bool m_closeNotStarted = true;
    QPointer<zqcloseflash> m_closeFlash;
    // The splash's own times while negative.
    int m_closeMinimumMs = -1;
    int m_closeLimitMs = -1;
    StopAtEnd m_stopAtEnd{this};
};
