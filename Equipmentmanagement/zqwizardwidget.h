#pragma once

#include "widget_dialogbase.h"

class zqclienticonpushbtn;

// The first-use choice of how to add devices: its dialog ends with 1 for the LAN search (automatic) and with
// 0 for the device table (manual).
class zqwizardwidget : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int kAutomatic = 1;
    static constexpr int kManual = 0;
    static constexpr int kTitleText = 2612;

    explicit zqwizardwidget(QWidget *parent = nullptr);

    zqclienticonpushbtn *automaticButton() const { return m_automatic; }
    zqclienticonpushbtn *manualButton() const { return m_manual; }

private:
    zqclienticonpushbtn *m_automatic = nullptr;
    zqclienticonpushbtn *m_manual = nullptr;
};
