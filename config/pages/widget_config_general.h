#pragma once

#include "zqclientbasewidget.h"

#include <QString>

class QComboBox;
class zqaccounttablemodel;
class zqclientbasecheckbox;
class zqclientbasespinbox;
class zqclientbaselabel;
class zqclienticonpushbtn;
class zqxpcombobox;

// The general tab of the configuration window: language, log keeping, skin, start with the desktop, automatic
// logins, channel-name synchronisation and the monitor settings. Writes nothing until saveSettings.
class Widget_Config_General : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit Widget_Config_General(QWidget *parent = nullptr);

    // The accounts model that mirrors the logged-in user's automatic login; may stay null.
    void setAccountModel(zqaccounttablemodel *accounts) { m_accounts = accounts; }

    // The bit value of the chosen language; code receives its three-letter code.
    unsigned int languageCode(QString &code) const;
    int skinIndex() const;
    int decodeType() const;
    int decodeCount() const;
    bool isAutoStart() const;
    void saveSettings();
    void restoreDefaults();

    // The language of a bit number: its name text and its three-letter code.
    static int languageNameText(int bit);
    static QString languageCodeOfBit(int bit);
    // The language lists of the configuration pages: one entry per bit of the stored mask, bit value as item data.
    static void fillLanguageBox(QComboBox *box);
    static void selectDefaultLanguage(QComboBox *box);
    static unsigned int chosenLanguage(const QComboBox *box, QString &code);
    // Stores the logged-in user's automatic login and mirrors it into the accounts model; false when no user
    // is logged in or the row could not be written.
    static bool storeUserAutoLogin(bool on, zqaccounttablemodel *accounts);
    static bool userAutoLogin(bool fallback);

    static constexpr int kTabText = 100;
    static constexpr int kHardwareDecodeText = 3396;
    static constexpr int kMinDecodeCount = 1;
    static constexpr int kMaxDecodeCount = 128;

signals:
    void rebootVMS();

private slots:
    void decodeTypeChanged();

private:
    void buildForm();
    void initData();
    void selectThreshold(int percent);

    zqaccounttablemodel *m_accounts = nullptr;
    zqxpcombobox *languagecomboBox = nullptr;
    zqxpcombobox *logKTimecomboBox = nullptr;
    zqxpcombobox *clientsizecomboBox = nullptr;
    zqxpcombobox *skincomboBox = nullptr;
    zqxpcombobox *decodecomboBox = nullptr;
    zqxpcombobox *fastplaybackcomboBox = nullptr;
    zqxpcombobox *thresholdcomboBox = nullptr;
    zqclientbaselabel *m_clientsizelab = nullptr;
    zqclientbaselabel *m_skinlab = nullptr;
    zqclientbaselabel *m_promptlab = nullptr;
    zqclientbaselabel *m_LabDataBase = nullptr;
    zqclientbaselabel *m_labDecodeNum = nullptr;
    zqclientbaselabel *m_labDecodeNumRange = nullptr;
    zqclientbasespinbox *m_spinDecodeNum = nullptr;
    zqclienticonpushbtn *m_BtnExportDB = nullptr;
    zqclienticonpushbtn *m_BtnImportDB = nullptr;
    zqclientbasecheckbox *AutostartcheckBox = nullptr;
    zqclientbasecheckbox *logincheckBox = nullptr;
    zqclientbasecheckbox *devautologincheckBox = nullptr;
    zqclientbasecheckbox *SynccheckBox = nullptr;
};
