#pragma once

#include "ptzdirection.h"
#include "zqclientbasewidget.h"

#include <QJsonObject>
#include <QPointer>

class presetCruiseDelegate;
class presetCruiseModel;
class zqchanneldata;
class zqclientbasetableview;
class zqclientslider;
class zqclientsvgpushbtn;
class zqclienttoolbutton;
class zqturnptzbutton;

// The PTZ page of cameras reached through the cloud relay: turntable, lens buttons, speed and presets, each group
// shown only when the camera reports it. It sends nothing itself: the control bar manager turns its signals into
// relayed requests and hands it the camera's capability and settings answers.
class zqcloudptzwidget : public zqclientbasewidget
{
    Q_OBJECT
public:
    static constexpr int kTurntableSide = 152;
    static constexpr int kLensButtonWidth = 36;
    static constexpr int kLensButtonHeight = 24;
    static constexpr int kSpeedButtonSide = 24;
    static constexpr int kTableHeight = 300;
    static constexpr int kSliderHeight = 14;
    static constexpr int kBaseHeight = 40;
    static constexpr int kDefaultSpeedMin = 1;
    static constexpr int kDefaultSpeedMax = 10;
    // A motor this worn (percent of its service life) asks before a call; fully worn refuses it.
    static constexpr int kWearAsk = 90;
    static constexpr int kWornOut = 100;
    enum Code { ZoomIn = 10, ZoomOut = 11, FocusNear = 12, FocusFar = 13, IrisOpen = 14, IrisClose = 15 };
    enum PresetOp { PresetAdd = 16, PresetDelete = 17, PresetCall = 18, PresetRename = 23 };

    explicit zqcloudptzwidget(QWidget *parent = nullptr);

    void applyPtzRange(const QJsonObject &capabilities, zqchanneldata *channel);
    void applyPtzSettings(const QJsonObject &settings);
    int panelHeight() const;

    // What a caller or a test drives.
    zqturnptzbutton *turntable() const { return m_turntable; }
    zqclientsvgpushbtn *lensButton(int code) const;
    zqclientslider *speedSlider() const { return m_speedSlider; }
    zqclienttoolbutton *speedDownButton() const { return m_speedDown; }
    zqclienttoolbutton *speedUpButton() const { return m_speedUp; }
    zqclientbasetableview *presetTable() const { return m_presetTable; }
    presetCruiseModel *presetModel() const { return m_presetModel; }
    bool rangeReceived() const { return m_rangeReceived; }
    int pointUse() const { return m_pointUse; }
    bool hasSpeed() const { return m_hasSpeed; }

signals:
    void ptzFocusCtrl(int code, bool start);
    void sendcloudptzctrl(NewDirectionFlags direction, bool start, int speed = -1);
    void ptzPresetCtrlReq(int row, int operation, int speed, QString name);

public slots:
    void AddPresetPoint(int row, const QString &name, int time);
    void CallPresetPoint(int row, const QString &name, int time);
    void DeletePresetPoint(int row, const QString &name, int time);
    void RenamePresetPoint(int row, const QString &name, int time);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildForm();
    int speedValue() const;
    // A held lens button stops when the hand can no longer release it on the button.
    void stopHeldLens();

    zqturnptzbutton *m_turntable = nullptr;
    zqclienttoolbutton *m_speedDown = nullptr;
    zqclienttoolbutton *m_speedUp = nullptr;
    zqclientsvgpushbtn *m_zoomIn = nullptr;
    zqclientsvgpushbtn *m_zoomOut = nullptr;
    zqclientsvgpushbtn *m_focusFar = nullptr;
    zqclientsvgpushbtn *m_focusNear = nullptr;
    zqclientsvgpushbtn *m_irisClose = nullptr;
    zqclientsvgpushbtn *m_irisOpen = nullptr;
    zqclientbasetableview *m_presetTable = nullptr;
    presetCruiseModel *m_presetModel = nullptr;
    presetCruiseDelegate *m_presetDelegate = nullptr;
    zqclientslider *m_speedSlider = nullptr;
    bool m_rangeReceived = false;
    QPointer<zqchanneldata> m_lastChannel;
    int m_pointUse = 0;
    bool m_hasSpeed = false;
    bool m_hasDirection = false;
    bool m_hasZoom = false;
    bool m_hasFocus = false;
    bool m_hasIris = false;
    bool m_hasPresets = false;
    int m_heldLens = 0; // code of the lens button held down, 0 for none
};
