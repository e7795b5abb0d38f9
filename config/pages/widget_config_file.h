#pragma once

#include "zqclientbasewidget.h"

#include <QString>

class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class zqaccounttablemodel;
class zqclientbasecheckbox;
class zqclientbaselabel;
class zqclientbaselineedit;
class zqfilecombobox;
class zqxpcombobox;

// The file tab of the configuration window: record and capture settings, the capture and record folders and
// the free-disk threshold; in the cloud-account mode also language, skin, automatic login and instant
// playback. Writes nothing until saveSettings, and saveSettings nothing before the page was first shown.
class Widget_Config_File : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit Widget_Config_File(QWidget *parent = nullptr);

    void setAccountModel(zqaccounttablemodel *accounts) { m_accounts = accounts; }

    // The threshold field as a whole number; 0 when it is no number.
    int diskFreeValue() const;
    void showDiskFreeTip();
    // The folders and the threshold against the disk: false, with the reason shown at the field, when a
    // folder is missing or cannot be written or the threshold exceeds the record folder's disk.
    bool checkInput();
    unsigned int languageCode(QString &code) const;
    int skinIndex() const;
    void saveSettings();
    void restoreDefaults();
    bool isLoaded() const { return m_loaded; }

    static constexpr int kTabText = 86;
    static constexpr int kMinDiskFree = 500;
    static constexpr int kNotNumberText = 97;
    static constexpr int kTooSmallText = 314;
    static constexpr int kNoFolderText = 5610;
    static constexpr int kReadOnlyFolderText = 5611;
    static constexpr int kLargerThanDiskText = 5612;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void doComboBoxTextChanged();
    void dotextEditedResponse(const QString &text);
    void StateChangeRes(int state);
    void Languageboxtip(const QString &text);
    void RecordTypeChange(int index);
    void AlarmToolTip();

private:
    void buildForm();
    void initData();
    void connectSignals();
    void fillSizes(bool withLarge);
    void setFolder(zqfilecombobox *box, const QString &path);
    void showTip(QWidget *at, int textId);
    bool checkFolder(zqfilecombobox *box);

    zqaccounttablemodel *m_accounts = nullptr;
    bool m_loaded = false;

    QVBoxLayout *verticalLayout_8 = nullptr;
    QHBoxLayout *horizontalLayout_22 = nullptr;
    QHBoxLayout *horizontalLayout_38 = nullptr;
    QHBoxLayout *horizontalLayout_24 = nullptr;
    zqxpcombobox *languagecomboBox = nullptr;
    zqxpcombobox *m_SkinComboBox = nullptr;
    zqxpcombobox *RecordTypeCombox = nullptr;
    zqxpcombobox *CaptureTypeComboBox = nullptr;
    zqxpcombobox *RecordSizeCombox = nullptr;
    zqxpcombobox *RecordStorageCombox = nullptr;
    zqxpcombobox *fastplaybackcomboBox = nullptr;
    zqfilecombobox *configfilepictureBox = nullptr;
    zqfilecombobox *configfilevideoBox = nullptr;
    zqclientbasecheckbox *m_AutoLogincheckBox = nullptr;
    zqclientbasecheckbox *m_DiskFreecheckBox = nullptr;
    zqclientbaselineedit *lineEdit = nullptr;
    zqclientbaselabel *LanguageLab = nullptr;
    zqclientbaselabel *m_skinLab = nullptr;
    zqclientbaselabel *CaptureType = nullptr;
    zqclientbaselabel *RecordStorage = nullptr;
    zqclientbaselabel *m_fastplaybacktimelab = nullptr;
    zqclientbasewidget *m_alarmwidget = nullptr;
    zqclientbasewidget *m_intelligencewidget = nullptr;
};
