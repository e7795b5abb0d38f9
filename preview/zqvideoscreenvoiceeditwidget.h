#pragma once

#include "ipspeakermanager.h"
#include "widget_dialogbase.h"

class zqclientbaselineedit;
class zqclientbasespinbox;
class zqclienticonpushbtn;

// Dialog content for a voice broadcast through a channel's IP speaker: the text to speak and how often to play
// it (0 for endless). Ends with 0 when a text is given, -1 when cancelled.
class zqvideoscreenvoiceeditwidget : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int kMaxTextLength = 200;
    static constexpr int kMaxPlays = 99;

    explicit zqvideoscreenvoiceeditwidget(const IPSpeakerVoiceSettings &settings, QWidget *parent = nullptr);

    IPSpeakerVoiceSettings settings() const;
    zqclientbaselineedit *textEdit() const { return m_text; }
    zqclientbasespinbox *playsBox() const { return m_plays; }
    zqclienticonpushbtn *okButton() const { return m_ok; }
    zqclienticonpushbtn *cancelButton() const { return m_cancel; }

private:
    IPSpeakerVoiceSettings m_settings;
    zqclientbaselineedit *m_text = nullptr;
    zqclientbasespinbox *m_plays = nullptr;
    zqclienticonpushbtn *m_ok = nullptr;
    zqclienticonpushbtn *m_cancel = nullptr;
};
