#pragma once

#include "zqsplashscreen.h"

#include <QWidget>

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
    // The close sequence: alarms stop being flushed before anything else goes; the closing splash waits for the
    // device work thread, then the application quits.
    void closeWindowRespone(int minimumClosingMs = zqsplashscreen::kMinimumClosingMs);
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
};
