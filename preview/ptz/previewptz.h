#pragma once

#include "zqclientbasewidget.h"

#include <QDateTime>
#include <QJsonObject>
#include <QPointer>

class QLabel;
class QTimer;
class zqclientbasecombobox;
class zqclientbaselabel;
class zqclienticonpushbtn;
class zqclientslider;
class zqclientsvgpushbtn;
class zqdevparamwrap;

// The lens page of the PTZ dialog: zoom and focus steps and sliders, auto focus, restore and refresh, and the focus
// modes of one customer. It never talks to a device: it emits lens commands and takes the device's answers.
class previewPTZ : public zqclientbasewidget
{
    Q_OBJECT
public:
    static constexpr int kUnlockMs = 10000;
    static constexpr int kMinHoldMs = 150; // a quicker click still reaches the device as a press and a release
    static constexpr int kPanelHeight = 340;
    static constexpr int kPanelHeightWithModes = 466;
    static constexpr int kMaxStepItems = 64; // device-given lists become combo items

    struct LensValues
    {
        int zoomStep = 0;
        int zoomPosition = 50;
        int focusStep = 0;
        int focusPosition = 50;
    };

    explicit previewPTZ(QWidget *parent = nullptr);

    void analyPTZData(const QJsonObject &data);
    void reportError(const QJsonObject &answer);
    void applyFocusModes(const QJsonObject &state);
    void bindDeviceModel(zqdevparamwrap *model);
    void requestRefresh();
    void stopTimers();
    LensValues lensValues() const;
    void setLockAfterButtons(bool on) { lockAfterButtons = on; }
    void setAfModeDisabled(bool disabled);
    void setModeRowsVisible(bool visible);
    int panelHeight() const { return m_panelHeight; }
    int speed() const { return m_speed; }
    bool controlsLocked() const { return m_controlsLocked; }
    bool unlockPending() const;

    // The controls a caller drives, by their form names.
    zqclientslider *zoomSlider() const { return m_HSZoStep; }
    zqclientslider *focusSlider() const { return m_HSFoStep; }
    zqclientsvgpushbtn *zoomPlus() const { return m_pBtnZoStepAdd; }
    zqclientsvgpushbtn *zoomMinus() const { return m_pBtnZoStepRe; }
    zqclientsvgpushbtn *focusPlus() const { return m_pBtnFoStepAdd; }
    zqclientsvgpushbtn *focusMinus() const { return m_pBtnFoStepRe; }
    zqclientbasecombobox *zoomSteps() const { return m_CBxZoStepNum; }
    zqclientbasecombobox *focusSteps() const { return m_CBxFoStepNum; }
    zqclientbasecombobox *afMode() const { return m_comboBoxAFMode; }
    zqclientbasecombobox *powerMode() const { return m_comboBoxPowerMode; }
    zqclientbasecombobox *tdnAf() const { return m_comboBoxTDNAF; }
    zqclienticonpushbtn *autoFocusButton() const { return m_pBtnAutoFocus; }
    zqclienticonpushbtn *restoreButton() const { return m_pBtnRestore; }
    zqclienticonpushbtn *refreshButton() const { return m_pBtnRefresh; }
    zqclientbaselabel *zoomStepLabel() const { return m_LabZoStep; }

signals:
    void NewptzNormalCtrl(int code, bool start, int speed, const QString &command);
    void setPTZconSig(const QString &json);
    void setPTZJsonData(int afMode, int powerMode, int tdnAf);
    void getZoomPtzSig();

public slots:
    void updateButtonStatus(const QJsonObject &report);
    void comboBoxSlot(int index);
    void zoomtimeout();
    void on_m_HSZoStep_valueChanged(int value);
    void on_m_HSFoStep_valueChanged(int value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void setControlsLocked(bool locked, bool afModeEnabled);
    void setModeControlsDisabled(bool disabled);
    void applyLensRanges(const QJsonObject &ranges);
    void applyRangeAnswer(const QJsonObject &data);
    void fillSteps(zqclientbasecombobox *list, zqclientbaselabel *label, const QJsonValue &steps);
    void applySlider(zqclientslider *slider, const QJsonValue &range);
    void stepButton(zqclientsvgpushbtn *button, bool start);
    void emitButton(int code, const char *command, bool lockAfter);

    zqclientbaselabel *m_LabZOOM = nullptr;
    zqclientbaselabel *m_LabZoStep = nullptr;
    zqclientbasecombobox *m_CBxZoStepNum = nullptr;
    zqclientsvgpushbtn *m_pBtnZoStepRe = nullptr;
    zqclientslider *m_HSZoStep = nullptr;
    zqclientsvgpushbtn *m_pBtnZoStepAdd = nullptr;
    zqclientbaselabel *m_LabFOCUS = nullptr;
    zqclientbaselabel *m_LabFoStep = nullptr;
    zqclientbasecombobox *m_CBxFoStepNum = nullptr;
    zqclientsvgpushbtn *m_pBtnFoStepRe = nullptr;
    zqclientslider *m_HSFoStep = nullptr;
    zqclientsvgpushbtn *m_pBtnFoStepAdd = nullptr;
    QLabel *m_labelAFMode = nullptr;
    QLabel *m_labelPowerMode = nullptr;
    QLabel *m_labelTDNAF = nullptr;
    zqclientbasecombobox *m_comboBoxAFMode = nullptr;
    zqclientbasecombobox *m_comboBoxPowerMode = nullptr;
    zqclientbasecombobox *m_comboBoxTDNAF = nullptr;
    zqclienticonpushbtn *m_pBtnAutoFocus = nullptr;
    zqclienticonpushbtn *m_pBtnRestore = nullptr;
    zqclienticonpushbtn *m_pBtnRefresh = nullptr;

    int stepAmount = 1;
    QPointer<zqdevparamwrap> deviceModel;
    bool lockAfterButtons = false;
    QTimer *unlockTimer = nullptr;
    bool m_controlsLocked = false;
    int m_speed = 50;
    int m_panelHeight = kPanelHeight;
    QDateTime pressTime;
};
