#pragma once

#include "zqclientbaseframe.h"

class zqaccounttablemodel;
class zqclientbaseframe;
class zqclienticonpushbtn;
class zqclienttabwidget;
class Widget_Config_File;
class Widget_Config_General;

// The system configuration page of the main window: the configuration pages as tabs, Save for all of them
// and Default for the visible one. Save asks for a restart when the language, skin or decoding changed.
class Widget_Config : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit Widget_Config(QWidget *parent = nullptr);
    ~Widget_Config() override;

    // The accounts model that mirrors the logged-in user's automatic login; may stay null.
    void setAccountModel(zqaccounttablemodel *accounts);
    // Makes the file page the current tab (the download pages send the user there to choose a folder).
    void showFilePage();

    Widget_Config_General *generalPage() const { return m_general; }
    Widget_Config_File *filePage() const { return m_file; }
    zqclienttabwidget *tabWidget() const { return m_tabs; }

    // The restart question for what changed; 0 when nothing needs a restart.
    static int restartText(bool language, bool skin, bool decoding);
    // The desktop entry's name: the application name with every character a file name may not hold as '-'.
    static QString autostartName();

    static constexpr int kSaveText = 221;
    static constexpr int kDefaultText = 53;
    static constexpr int kSavedText = 225;
    static constexpr int kQuestionTitleText = 863;
    static constexpr int kSavedSeconds = 7;

signals:
    void triggerTimer();
    void recordFilePathSwitchReq();
    void rebootVMSSig();

public slots:
    void SaveSet();
    void DefaultSet();

private:
    void applyAutostart(bool enabled);
    void askRestart(int textId);

    zqclienttabwidget *m_tabs = nullptr;
    zqclientbaseframe *configframe_2 = nullptr;
    zqclienticonpushbtn *configsaveButton = nullptr;
    zqclienticonpushbtn *configdefaultButton = nullptr;
    Widget_Config_File *m_file = nullptr;
    Widget_Config_General *m_general = nullptr;
};
