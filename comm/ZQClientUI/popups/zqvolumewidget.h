#pragma once

#include "zqclientbaseframe.h"

class zqclientbaselabel;
class zqclientslider;
class zqclientsvgpushbtn;

// The form of zqvolumewidget.
struct Ui_zqvolumewidget
{
    class QVBoxLayout *verticalLayout_2 = nullptr;
    class QHBoxLayout *horizontalLayout = nullptr;
    zqclientslider *m_sldVolume = nullptr;
    zqclientbaselabel *m_LabValue = nullptr;
    zqclientbaseframe *m_line = nullptr;
    class QHBoxLayout *horizontalLayout_2 = nullptr;
    zqclientsvgpushbtn *m_btnSound = nullptr;
};

// The pop-up of a level (volume, light or buzzer): a vertical slider with its number and an on/off button.
// It acts on nothing itself; it reports the user's choices and its owner pushes the state in.
class zqvolumewidget : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit zqvolumewidget(QWidget *parent = nullptr);
    ~zqvolumewidget() override;

    void setType(int type);
    void setRange(bool on, int value, int minimum, int maximum);
    void setMode(bool on);
    void setValue(int value);
    bool isOn() const { return m_on; }
    int value() const { return m_value; }
    QString shownIcon() const { return m_on ? m_onIcon : m_offIcon; }
    Ui_zqvolumewidget *ui() const { return m_ui; }

signals:
    void volumepageclose();
    void setVolumeReq(int value);
    void SoundControlReq(bool on);

public slots:
    void openOrCloseSound();
    void valueChangedResp(int v, bool bPress);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showIcon();
    void setSlider(int value);

    Ui_zqvolumewidget *m_ui = nullptr;
    bool m_on = false;
    int m_value = 25;
    int m_type = 0;
    QString m_onIcon = QStringLiteral("playback/Volume");
    QString m_offIcon = QStringLiteral("playback/Mute");
};
