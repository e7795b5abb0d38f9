#pragma once

#include "zqclientbasewidget.h"

#include <QJsonObject>
#include <QMap>
#include <QVector>

class PTZPushButton;
class QLabel;
class zqclientbasecheckbox;
class zqclientbasecombobox;
class zqclientbaselabel;
class zqclienticonpushbtn;
class zqclientslider;
class zqclientsvgpushbtn;
class zqclienttoolbutton;

// The classic PTZ page: direction disc, speed, zoom, focus and iris, lens functions, AF modes and the coaxial
// protocol row. It emits commands with a code, a start flag, a speed and a command word; it never talks to a device.
class PTZControlWidget : public zqclientbasewidget
{
    Q_OBJECT
public:
    enum Section { DiscSection = 0, SpeedSection, LensSection, FunctionSection, AfSection, PresetSection, SectionCount };
    static constexpr int kBaseHeight = 40;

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

signals:
    void ptzNormalCtrl(int code, bool start, int speed, const QString &command);
    void setPtzUtcProtocol(int code, const QString &protocol);
    void setPTZconSig(const QString &json);
    void setPTZJsonData(int afMode, int powerMode, int tdnAf);

public slots:
    void comboBoxSlot(int index);
    void curutzStatus(int state);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void onDisc(int code, bool pressed, const QString &command);
    void applyAfEnabling(int afMode);
    void setSectionShown(int section, bool visible);
    QList<QWidget *> sectionWidgets(int section) const;
    bool speedSendable() const;

    QVector<int> presetRows;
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
};
