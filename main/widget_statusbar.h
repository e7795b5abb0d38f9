#pragma once

#include "zqclientbaseframe.h"

class QAction;
class QTimer;
class ZQClientBaseAction;
class zqclientbaselabel;
class zqclientbasemenu;
class zqclienttoolbutton;

// The alarm bar at the bottom of the main window: clear the alarm list, alarm sound, pop-up mode and the
// urgent-alarm flasher at the left, the PC's processor, network and memory load at the right.
class Widget_StatusBar : public zqclientbaseframe
{
    Q_OBJECT
public:
    static constexpr int kBaseHeight = 30;
    static constexpr int kFlashMs = 1000;
    // A load from this percentage up is shown in the warning colour.
    static constexpr int kOverloadPercent = 85;

    Widget_StatusBar(bool autoHideEnabled, bool collapsed, QWidget *parent = nullptr);

    bool isCollapsed() const { return m_collapsed; }
    void setPopModeButtonVisible(bool visible);
    // While blocked, setAutoHide does nothing; the window base clears it when it docks the bar again.
    void setAutoHideBlocked(bool blocked) { m_autoHideBlocked = blocked; }
    bool isSoundOn() const { return m_soundOn; }
    bool isPopupOn() const { return m_popupOn; }
    bool isFlashing() const;
    // The pop-up mode whose action is checked: 0 none, 1 pop-up window, 2 full-screen video.
    int checkedPopMode() const;
    zqclientbasemenu *popModeMenu() const { return m_menu; }
    QAction *popModeAction(int mode) const;

    // The theme picture a button shows now (for the views that mirror the bar).
    static QString iconName(const QWidget *button);

signals:
    void ClearClicked();
    void HideClicked(bool collapsed);
    void AlarmSoundClicked(bool on);
    void OpenUrgentAlarm();

public slots:
    void setHide(bool collapsed);
    void setAutoHide(bool collapsed);
    void smartPalyBackResp(bool active);
    void btnAlarmSoundClicked();
    void StartUrgentFlash();
    void setResourceValues(int cpu, int net, int mem);

private slots:
    void btnClearClicked();
    void SwitchPopMode();
    void PopMenu();

private:
    void flashStep();
    void flasherClicked();
    void setPopModeChecked(QAction *checked);

    bool m_autoHideEnabled;
    bool m_collapsed;
    bool m_autoHideBlocked = false;
    bool m_soundOn = false;
    bool m_popupOn = false;
    bool m_smartPlayback = false;
    bool m_flashState = false;
    zqclienttoolbutton *m_btnClear = nullptr;
    zqclienttoolbutton *m_btnSound = nullptr;
    zqclienttoolbutton *m_btnPopMode = nullptr;
    zqclienttoolbutton *m_btnFlasher = nullptr;
    zqclientbasemenu *m_menu = nullptr;
    ZQClientBaseAction *m_modeActions[3] = {nullptr, nullptr, nullptr};
    QTimer *m_flashTimer = nullptr;
    zqclientbaselabel *m_cpuValue = nullptr;
    zqclientbaselabel *m_netValue = nullptr;
    zqclientbaselabel *m_memValue = nullptr;
};
