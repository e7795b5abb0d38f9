#pragma once

#include "ptzreqtypes.h"
#include "zqclientbasewidget.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QStringList>

class PTZPushButton;
class PreviewVideo;
class QTimer;
class presetCruiseDelegate;
class presetCruiseModel;
class presetTourDelegate;
class presetTourModel;
class zqchanneldata;
class zqclientbasecheckbox;
class zqclientbasecombobox;
class zqclientbaseframe;
class zqclientbaselabel;
class zqclientbaselistwidget;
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
    // Devices may announce a speed range above kMaxSpeed; beyond this it is not a speed.
    static constexpr int kMaxDeviceSpeed = 1000;
    // A trace point's dwell of 0 would step the camera on at once; the dwell list starts here.
    static constexpr int kMinTraceDwell = 1;
    // Item lists from the device are cut to these sizes.
    static constexpr int kMaxTraces = 32;
    static constexpr int kMaxTracePoints = 64;
    static constexpr int kMaxPatterns = 64;
    static constexpr int kMaxListWords = 64;
    static constexpr int kPanelHeightFull = 750;
    static constexpr int kPanelHeightBasic = 310;

    explicit PTZControlWidgetVer2(QWidget *parent = nullptr);

    static bool isLineScanCommand(const QString &cmd);
    static bool isPatternScanCommand(const QString &cmd);

    // Filling from the device: the "data" objects of its PTZ range and state answers.
    void setPtzRange(const QJsonObject &range, zqchanneldata *channel);
    void setVideoWindow(PreviewVideo *video);
    void setPtzState(const QJsonObject &state);
    int panelHeight() const { return m_panelHeight; }
    void setPanelHeight(int height) { m_panelHeight = height; }
    // 3D positioning and manual human trace aim at a rectangle dragged in a window of width x height.
    void set3DPositionChecked(bool on);
    void recvPtzBoundRect(const QRect &rect, int width, int height, int direction);
    bool positioning3D() const { return m_b3DPosition; }
    bool humanTracing() const { return m_bHumanTrace; }
    bool lineScanCruising() const { return m_bLineScanCruise; }
    bool traceCruising() const { return m_bTraceCruise; }
    bool patternCruising() const { return m_bPatternCruise; }
    bool patternRecording() const { return m_bPatternRecording; }
    int patternIndex() const { return m_patternIndex; }
    bool patternRecorded(int index) const;
    QJsonArray traces() const { return m_traces; }
    int ptzVersion() const { return m_ptzVersion; }
    int rangeX() const { return m_xRange; }
    int rangeY() const { return m_yRange; }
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
    zqclientbasecombobox *combo(const QString &name) const;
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
    void onBtn3dPositionClicked();
    void onHumanTraceClicked();
    void onLineScanSetClicked();
    void onLineScanCruiseClicked();
    void onLineScanSaveClicked();
    void onPatterScanRecordClicked();
    void onPatterScanCruiseClicked();
    void onPatterScanIndexChanged(int index);
    void onAddTraceClicked();
    void onDeleteTraceClicked();
    void onTraceUpClicked();
    void onTraceDownClicked();
    void onTraceIndexChanged(int index);
    void onTraceCruiseClicked();
    void onTraceSaveClicked();
    void onWatchModeChanged(int index);
    void onWatchModeCruise();
    void onQuickUseWatchMode();
    void onOldCruiseClicked();
    void onWatchModeSaveClicked();
    void onPatternScanDeleteClicked();
    void presetChangeCruiseTime(int row, const QString &name, int time);
    void IpcCruiseSlot();
    void onStartOrStopUseWatchMode(bool start);
    void OnAutoCalibrationSlot();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void buildLineScanPage(QWidget *page);
    void buildTracePage(QWidget *page);
    void buildPatternPage(QWidget *page);
    void buildWatchModePage(QWidget *page);
    void connectPages();
    zqclientsvgpushbtn *makeButton(const char *name, const char *icon, int tipId);
    zqclientbaselabel *makeLabel(QWidget *parent, const char *name, const QString &text);
    zqclientbasecombobox *makeCombo(QWidget *parent, const char *name);
    zqclientsvgpushbtn *btn(const char *name) const;
    void setButtonIcon(const char *name, const char *icon);
    void setRunIcon(const char *name, bool running);
    void sendVer2(PtzParamVer2 &param);
    void updateCruiseState(const QString &mode, bool running);
    void setLineScanSetting(bool on);
    QString lineScanSpeedWord() const;
    int traceDwell() const;
    QString watchModeKind() const;
    // The watch mode, idle time and target the page shows, as a command record without its command.
    PtzParamVer2 watchModeParam() const;
    void setWatchVariableVisible(bool visible);
    void setWatchButtonsEnabled(bool enabled);
    void addWatchTarget(int number);
    void removeWatchTarget(int number);
    void addTracePointRow(int number);
    QJsonArray currentTracePoints() const;
    void openTourEditors();
    void commitTourEditors() const;
    void fillSpanCombo(zqclientbasecombobox *combo, const QJsonValue &range, bool dwell);
    void fillTracesFromState(const QJsonObject &state);
    void fillCruiseFromState(const QJsonObject &state);
    void update3DButtons();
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
    presetTourModel *m_tourModel = nullptr;
    presetTourDelegate *m_tourDelegate = nullptr;
    QPointer<PreviewVideo> m_pVideo;
    bool m_b3DPosition = false;
    bool m_bHumanTrace = false;
    bool m_bLineScanSetting = false;
    bool m_bLineScanCruise = false;
    bool m_bPatternRecording = false;
    bool m_bPatternCruise = false;
    bool m_bTraceCruise = false;
    bool m_bWatchCruise = false;
    bool m_bLineScanArea = false;
    bool m_bPointCruise = false;
    int m_xRange = 0;
    int m_yRange = 0;
    int m_patternIndex = 0;
    QByteArray m_patternSet;
    QJsonArray m_traces;
    QJsonArray m_lineScanSpeeds;
    QJsonObject m_traceSpeedRange;
    QJsonObject m_traceIntervalRange;
    int m_ptzVersion = 0;
    QTimer *m_ipcCruiseTimer = nullptr;
    int m_ipcCruisePos = 0;
    bool m_bIpc = false;
    QPointer<zqchanneldata> m_channel;
    bool m_bUtc = false;
    bool m_bKeepPresetTimes = false;
    QString m_discImage; // the disc picture the device's directions ask for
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
    // Line scan, trace, pattern scan and watch mode pages.
    zqclientbasecombobox *m_comboxSpeedLc = nullptr;
    zqclientbasecombobox *m_comboxTrackTour = nullptr;
    zqclientbasecombobox *m_comboxTimeIntervalTour = nullptr;
    zqclientbaselabel *m_pLabelTimeIntervalTour = nullptr;
    zqclientbaselabel *m_pLabelTrackNo = nullptr;
    zqclientstackedwidget *m_pointStack = nullptr;
    zqclientbaselistwidget *m_listWidget = nullptr;
    zqclientbasetableview *m_tourView = nullptr;
    zqclientbasecombobox *m_comboxTrackPs = nullptr;
    zqclientbaselabel *m_pLabelDeletePs = nullptr;
    zqclientbasecombobox *m_comboxTimeIntervalWm = nullptr;
    zqclientbasecombobox *m_comboxModeWm = nullptr;
    zqclientbaselabel *m_pLabelVariableWm = nullptr;
    zqclientbasecombobox *m_comboxVariableWm = nullptr;
    zqclientbaselabel *m_pLabelSaveWm = nullptr;
};
