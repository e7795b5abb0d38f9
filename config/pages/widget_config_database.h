#pragma once

#include "widget_dialogbase.h"

class zqclientbasecheckbox;
class zqclientbaselabel;
class zqclienticonpushbtn;
class zqclientpasswordlineedit;

// The content of the local-data export dialog: the numeric password of the pack and what to export.
class Widget_config_database : public Widget_DialogBase
{
    Q_OBJECT
public:
    static constexpr int kTitleText = 2881;
    static constexpr int kMinLength = 5;
    static constexpr int kMaxLength = 8;
    static constexpr int kTooShortText = 2716;
    static constexpr int kPopupSeconds = 6;
    enum ExportFlag { BasicData = 1, AlarmData = 2, LocalData = 4 };

    explicit Widget_config_database(QWidget *parent = nullptr);

    QString password() const;
    int getExportFlags() const;
    zqclientpasswordlineedit *passwordEdit() const { return m_pLinePassword; }

public slots:
    void onOKClicked();
    void onCancelClicked();

private:
    void initForm();

    zqclientbasecheckbox *m_pChkBasic = nullptr;
    zqclientbasecheckbox *m_pChkAlarm = nullptr;
    zqclientbasecheckbox *m_pChkLocal = nullptr;
    zqclientbaselabel *m_pLabPassword = nullptr;
    zqclientpasswordlineedit *m_pLinePassword = nullptr;
    zqclienticonpushbtn *m_pBtnOK = nullptr;
    zqclienticonpushbtn *m_pBtnCancel = nullptr;
};
