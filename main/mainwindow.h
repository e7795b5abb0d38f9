#pragma once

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
    // The close sequence; alarms stop being flushed before anything else goes.
    void closeWindowRespone();

    static constexpr int kMinimumStartMs = 4000;
    static constexpr int kStartLimitMs = 600000;

protected:
    void customEvent(QEvent *event) override;

private:
    bool m_ready = false;
};
