#pragma once

#include "ptzpresetinfo.h"
#include "zqclientbasewidget.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QVector>

class PTZPushButton;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class presetCruiseDelegate;
class presetCruiseModel;
class zqclientbasecheckbox;
class zqclientbasecombobox;
class zqclientbaselabel;
class zqclientbasespinbox;
class zqclientbasetableview;
class zqclientbasetablewidget;
class zqclienticonpushbtn;
class zqclientslider;
class zqclientsvgpushbtn;
class zqclienttoolbutton;

// The classic PTZ page: direction disc, speed, zoom, focus and iris, lens functions, AF modes and the coaxial
// protocol row, and the preset area with its numbered and list tables and the cruise. It emits commands; it never talks
// to a device, and its tables record a preset change only when the owner reports the device's yes.
class PTZControlWidget : public zqclientbasewidget
{
    Q_OBJECT
public:
    enum Section { DiscSection = 0, SpeedSection, LensSection, FunctionSection, AfSection, PresetSection, SectionCount };
    static constexpr int kBaseHeight = 40;
    enum PresetOperation { PresetSet = 16, PresetClear = 17, PresetCall = 18, PresetClearAll = 26 };
    enum PresetColumn { PresetNumberColumn = 0, PresetTimeColumn, PresetStateColumn };
    static constexpr int kPresetRows = 255;
    static constexpr int kIntervalMin = 15;
    static constexpr int kMaxRenameLength = 16;

    explicit PTZControlWidget(QWidget *parent = nullptr);

    int panelHeight() const;
    void applyPtzRange(const QJsonObject &range);
    void setAllSectionsVisible(bool visible);
    void setControlsDisabled(bool disabled);
    void setAfModeDisabled(bool disabled);
    void setAfInfo(const QJsonObject &af);
    void setUtcVisible(bool visible);
    // The speed sent with commands: the slider's value, in the units of the device's speed range.
    int commandSpeed() const;

    PTZPushButton *disc() const { return m_disc; }
    zqclientslider *speedSlider() const { return m_slider; }
    zqclienttoolbutton *speedPlus() const { return m_speedPlus; }
    zqclienttoolbutton *speedMinus() const { return m_speedMinus; }
    zqclientsvgpushbtn *lensButton(int code) const { return m_lensButtons.value(code); }
    zqclientbasecombobox *afMode() const { return m_comboBoxAFMode; }
    zqclientbasecombobox *powerMode() const { return m_comboBoxPowerMode; }
    zqclientbasecombobox *tdnAf() const { return m_comboBoxTDNAF; }
    zqclientbasecheckbox *utcCheck() const { return m_chkUtcProtocol; }
    zqclientbasecombobox *utcProtocols() const { return m_ComUtcProtocol; }
    bool sectionVisible(int section) const { return m_sectionVisible.value(section); }

    void setPresetMode(bool listTable, int sdkKind);
    void updateIntervalRange(bool shortRange);
    // Preset number -> dwell seconds, as the device reports them.
    void setPresetTimes(const QMap<int, int> &times);
    // Called after the device accepted a set or a clear; nothing else changes the tables' marks.
    void markPresetSet(int row);
    void markPresetCleared(int row);
    // Called after the device accepted a new name for the list table's row.
    void markPresetRenamed(int row, const QString &name);
    void loadPresetList(const QList<PtzPresetInfo> &presets, int count);
    void setCruiseRunning(bool running);

    zqclientbasetablewidget *presetTable() const { return m_presetTable; }
    zqclientbasetableview *presetListTable() const { return m_presetList; }
    presetCruiseModel *presetModel() const { return m_presetModel; }
    presetCruiseDelegate *presetDelegate() const { return m_presetDelegate; }
    zqclientbasespinbox *intervalBox() const { return m_intervals; }
    const QList<PtzPresetInfo> &presetList() const { return presetInfos; }
    const QVector<int> &presetRowList() const { return presetRows; }
    bool isListMode() const;

signals:
    void ptzNormalCtrl(int code, bool start, int speed, const QString &command);
    void setPtzUtcProtocol(int code, const QString &protocol);
    void setPTZconSig(const QString &json);
    void setPTZJsonData(int afMode, int powerMode, int tdnAf);
    // The row is the table row from 0; the numbered table's preset number is row + 1.
    void ptzPresetCtrlReq(int row, int operation, int time, int speed, int token = 0, const QString &name = QString());
    void ptzCruiseCtrl(int time, bool start, int speed);
    void changeHikName(int token, const QString &name);

public slots:
    void comboBoxSlot(int index);
    void curutzStatus(int state);
    void presetSite();
    void presetCall();
    void presetClear();
    void clearAllPreviewPoint();
    void CurisePlay();
    void CuriseStop();
    void presetAdd(int row, const QString &name, int time);
    void presetCall1(int row, const QString &name, int time);
    void presetDelete(int row, const QString &name, int time);
    void presetRename(int row, const QString &name, int time);
    void presetChangeCruiseTime(int row, const QString &name, int time);

    // The preset table sits inside a plain page, where the kit's scaling does not reach it.
    void updateStyleSheet(double scale) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void onDisc(int code, bool pressed, const QString &command);
    void applyAfEnabling(int afMode);
    void setSectionShown(int section, bool visible);
    QList<QWidget *> sectionWidgets(int section) const;
    bool speedSendable() const;
    void buildPresetArea(QVBoxLayout *layout);
    bool confirmPresetChange();
    int storedSeconds(int row) const;
    bool rowHoldsPreset(int row) const;
    void showPresetRow(int row, bool held, int seconds);
    // The list record shown in row, or null; its token is read as a decimal number.
    const PtzPresetInfo *listRecord(int row) const;
    void sendListAction(int row, int operation, const QString &name, int time);

    QVector<int> presetRows;
    bool otherSdk = false;
    QList<PtzPresetInfo> presetInfos;
    bool controlsEnabled = false;
    bool utcMode = false;
    bool afNewKeys = false;
    QMap<int, bool> m_sectionVisible;

    PTZPushButton *m_disc = nullptr;
    zqclienttoolbutton *m_speedMinus = nullptr;
    zqclientslider *m_slider = nullptr;
    zqclienttoolbutton *m_speedPlus = nullptr;
    QMap<int, zqclientsvgpushbtn *> m_lensButtons; // by command code
    zqclienticonpushbtn *m_btnAutoFocus = nullptr;
    zqclienticonpushbtn *m_btnRestore = nullptr;
    zqclienticonpushbtn *m_btnRefresh = nullptr;
    zqclientbaselabel *m_label4 = nullptr;
    zqclientbaselabel *m_label5 = nullptr;
    zqclientbaselabel *m_label6 = nullptr;
    zqclientbasecombobox *m_comboBoxAFMode = nullptr;
    zqclientbasecombobox *m_comboBoxPowerMode = nullptr;
    zqclientbasecombobox *m_comboBoxTDNAF = nullptr;
    zqclientbasewidget *m_presetArea = nullptr;
    zqclientbasecheckbox *m_chkUtcProtocol = nullptr;
    zqclientbasecombobox *m_ComUtcProtocol = nullptr;
    zqclientbaselabel *m_presetLabel = nullptr;
    zqclientsvgpushbtn *m_clearAll = nullptr;
    zqclientsvgpushbtn *m_presetSet = nullptr;
    zqclientsvgpushbtn *m_presetDelete = nullptr;
    zqclientsvgpushbtn *m_presetCall = nullptr;
    zqclientbaselabel *m_intervalLabel = nullptr;
    zqclientbasespinbox *m_intervals = nullptr;
    zqclientbaselabel *m_rangeLabel = nullptr;
    zqclientsvgpushbtn *m_patrolPlay = nullptr;
    zqclientsvgpushbtn *m_patrolStop = nullptr;
    QStackedWidget *m_presetPages = nullptr;
    zqclientbasetablewidget *m_presetTable = nullptr;
    zqclientbasetableview *m_presetList = nullptr;
    presetCruiseModel *m_presetModel = nullptr;
    presetCruiseDelegate *m_presetDelegate = nullptr;
};
