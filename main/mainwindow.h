#pragma once

#include <QPointer>
#include <QWidget>

class QCloseEvent;
class zqcloseflash;
class zqRestart;

// The main window; start-up waits until it reports ready.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Pumps events in short slices until ready and the minimum time has passed, or until the limit.
    void waitStartUp(int minimumMs = kMinimumStartMs, int limitMs = kStartLimitMs);
    bool isReady() const { return m_ready; }
    void setReady(bool ready) { m_ready = ready; }
    void openStartPages();
    bool isP2PProcessReady() const { return m_p2pReady; }

    static constexpr int kMinimumStartMs = 4000;
    static constexpr int kStartLimitMs = 600000;

signals:
    void p2pProcessReady();

protected:
    void customEvent(QEvent *event) override;

private:
    bool m_ready = false;
    bool m_p2pReady = false;

    // Close and restart
public:
    // Whether a restart was asked for; read at process end.
    static bool restartRequested();
    static void setRestartRequested(bool requested);
    // The database swap: an imported "newbase.db" takes the place of "base.db", which stays as "oldbase.db".
    // False when nothing was staged or a step failed; a failed step is rolled back and named in error.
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
