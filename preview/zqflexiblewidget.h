#pragma once

#include "zqclientbaseframe.h"
#include "zqclientbasewidget.h"

#include <QList>
#include <QMap>

class zqchanneldata;
class zqclientsvgpushbtn;
class zqdevparamwrap;

// Positions of the device-control strip's buttons, also the modes of its overflow panel and of the live page's
// control slots.
enum TnMoreMode {
    TnMoreFloodLight = 0,
    TnMoreRedBlueLight = 1,
    TnMoreSiren = 2,
    TnMorePrivacy = 3,
    TnMoreHorizontalMirror = 4,
    TnMoreVerticalMirror = 5,
    TnMoreLullaby = 6,
    TnMorePanorama = 7,
    TnMoreBabyMode = 8,
    TnMoreDoor = 9,
    TnMoreOthers = 10,
};

// The overflow panel of the strip: the controls that do not fit, as a pop-up above the strip's last button.
class zqmorewidget : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit zqmorewidget(QWidget *parent = nullptr);

    // overflow: strip index -> ability value of the controls the strip could not show.
    void updateButtons(const QMap<int, int> &overflow, bool privacyOn);
    void setButtonChecked(int index, bool checked);
    // While the privacy cover is on, only the privacy button stays usable.
    void applyPrivacyState(bool on);
    // Null for indexes the panel has no button for.
    zqclientsvgpushbtn *button(int index) const { return m_buttons.value(index); }

signals:
    void SendClickMode(int index, bool checked);

private:
    QMap<int, zqclientsvgpushbtn *> m_buttons;
};

// The strip of device-control buttons of the live page for the selected channel. It shows states and reports
// clicks; the page sends the requests and pushes the device's answers back in.
class zqflexiblewidget : public zqclientbasewidget
{
    Q_OBJECT
public:
    static constexpr int kButtonCount = 11;
    // Up to this many controls stand in the strip; with more, one place less, and the rest go to the panel.
    static constexpr int kMostInStrip = 4;
    static constexpr int kInStripWithOverflow = 3;
    // Ability values.
    static constexpr int kValueOn = 3;
    static constexpr int kValueDisabled = 4;

    explicit zqflexiblewidget(QWidget *parent = nullptr);

    // Shows the controls the channel supports, or hides the strip without a channel or device.
    void setChannel(zqchanneldata *channel);
    // Sets the button and its copy in the panel; index 3 (privacy) also locks or frees the other controls.
    void setButtonChecked(int index, bool checked);
    // The strip's button; null out of range.
    zqclientsvgpushbtn *button(int index) const;
    zqmorewidget *morePanel() const { return m_more; }
    // The ability value the channel has for a strip index (0 not supported).
    static int abilityValue(const zqdevparamwrap &abilities, int index, int channelNo);

signals:
    void SendClickBtnSig(int index, bool checked);

public slots:
    // A click in the overflow panel, applied to the strip as its own click would be.
    void ChangeBtnState(int index, bool checked);

private:
    void buttonClicked(int index);
    void applyClickRules(int index, bool checked);
    void showMorePanel();

    QList<zqclientsvgpushbtn *> m_buttons;
    zqmorewidget *m_more = nullptr;
};
