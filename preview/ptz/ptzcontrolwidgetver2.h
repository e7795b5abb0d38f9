#pragma once

#include "ptzreqtypes.h"
#include "zqclientbasewidget.h"

#include <QMap>
#include <QStringList>

class PTZPushButton;
class QTimer;
class presetCruiseDelegate;
class presetCruiseModel;
class zqclientbasecheckbox;
class zqclientbasecombobox;
class zqclientbaseframe;
class zqclientbasetableview;
class zqclienticonpushbtn;
class zqclientslider;
class zqclientstackedwidget;
class zqclientsvgpushbtn;
class zqclienttoolbutton;
class zqxpcombobox;

// The PTZ panel of devices that name a PTZ protocol version: disc, speed, lens, quick-use buttons, the mode pages
// and the preset cruise, including the panel's own timed cruise for IP cameras. It emits commands only; the preset
// table records a change when the owner reports the device's yes.
class PTZControlWidgetVer2 : public zqclientbasewidget
{
    Q_OBJECT
public:
    enum Page { PresetPage = 0, WatchModePage, LineScanPage, TracePage, PatternScanPage, PageCount };
    enum PresetOperation { PresetAdd = 16, PresetDelete = 17, PresetCall = 18, PresetRename = 23, PresetCruiseTime = 25 };
    enum Wear { BeltWear, PointWear };
    static constexpr int kDeviceCruiseDwell = 15;
    // A preset's own dwell of 0 would step the camera on at once; it waits this long instead.
    static constexpr int kIpcMinDwell = 3;
    static constexpr int kMaxSpeed = 100;

    explicit PTZControlWidgetVer2(QWidget *parent = nullptr);

    static bool isLineScanCommand(const QString &cmd);
    static bool isPatternScanCommand(const QString &cmd);

    int panelHeight() const { return m_panelHeight; }
    void setPanelHeight(int height) { m_panelHeight = height; }
    void setIpcCamera(bool ipc) { m_bIpc = ipc; }
    // Wear of the belt and of the preset motor, in percent, as the device reports them.
    void setTimeUse(int belt, int point);
    // True when the action must be abandoned.
    bool checkTimeUse(Wear wear);
    void onDevicePresetCruising();
    void SetPointOrWatchCruise(bool point);
    bool pointCruising() const { return m_bPointCruise; }
    bool watchCruising() const { return m_bWatchCruise; }

    PTZPushButton *disc() const { return m_disc; }
    zqclientslider *speedSlider() const { return m_slider; }
    zqclientsvgpushbtn *button(const QString &name) const { return m_buttons.value(name); }
    zqclientbasecombobox *modeBox() const { return m_comboxMode; }
    zqclientstackedwidget *pages() const { return m_pages; }
    presetCruiseModel *presetModel() const { return m_presetModel; }
    presetCruiseDelegate *presetDelegate() const { return m_presetDelegate; }
    QTimer *ipcCruiseTimer() const { return m_ipcCruiseTimer; }

signals:
    void ptzNormalCtrl(int code, bool start, int speed, const QString &command);
    // The record lives only during the call; receivers copy what they need.
    void ptzNormalCtrlVer2(PtzParamVer2 *param);
    void ptzPresetCtrlReq(int row, int operation, int time, int speed, const QString &name);
    void ptzCruiseCtrl(int time, bool start, int speed);
    void ptz3dButtonClick();
    void setPtzUtcProtocol(int code, const QString &protocol);

public slots:
    void curutzStatus(int state);

private slots:
    void recvStackIndexChanged(int index);
    void presetAdd(int row, const QString &name, int time);
    void presetCall(int row, const QString &name, int time);
    void presetDelete(int row, const QString &name, int time);
    void presetRename(int row, const QString &name, int time);
    void onOldCruiseClicked();
    void presetChangeCruiseTime(int row, const QString &name, int time);
    void IpcCruiseSlot();
    void onStartOrStopUseWatchMode(bool start);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    zqclientsvgpushbtn *makeButton(const char *name, const char *icon, int tipId);
    bool speedSendable() const;
    int speed() const;
    void onDisc(int code, bool pressed, const QString &command);
    void onPtzReset();
    void setPresetCruise(bool start);
    void showMessage(int textId) const;

    QStringList m_modeNames;
    QStringList m_watchModeNames;
    presetCruiseModel *m_presetModel = nullptr;
    presetCruiseDelegate *m_presetDelegate = nullptr;
    bool m_bWatchCruise = false;
    bool m_bPointCruise = false;
    int m_ptzVersion = 0;
    QTimer *m_ipcCruiseTimer = nullptr;
    int m_ipcCruisePos = 0;
    bool m_bIpc = false;
    bool m_bUtc = false;
    int m_panelHeight = 750;
    int m_BeltTimeUse = 0;
    int m_PointTImeUse = 0;

    PTZPushButton *m_disc = nullptr;
    zqclienticonpushbtn *m_autoCalibration = nullptr;
    zqclienttoolbutton *m_speedMinus = nullptr;
    zqclientslider *m_slider = nullptr;
    zqclienttoolbutton *m_speedPlus = nullptr;
    QMap<QString, zqclientsvgpushbtn *> m_buttons; // by object name
    QMap<QObject *, int> m_lensCodes;
    zqclientbaseframe *m_frameUtc = nullptr;
    zqclientbasecheckbox *m_pChkUtc = nullptr;
    zqxpcombobox *m_pComUtc = nullptr;
    zqclientbasecombobox *m_comboxMode = nullptr;
    zqclientstackedwidget *m_pages = nullptr;
    zqclientbasetableview *m_tableView = nullptr;
};
