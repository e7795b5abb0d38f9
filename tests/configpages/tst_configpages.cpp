// The configuration window and its general and file pages on real widgets, over the settings files of a
// private home and a real "base" database for the logged-in user.
#include "widget_config.h"
#include "widget_config_file.h"
#include "widget_config_general.h"
#include "widget_config_hotkey.h"
#include "zqaccounttablemodel.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbasespinbox.h"
#include "widget_confirmbox.h"
#include "zqautostart.h"
#include "zqclienttabwidget.h"
#include "zqclientbaselabel.h"
#include "adaptivedpiserver.h"
#include "zqclientconfig.h"
#include "zqdialogbase.h"
#include "zqemailmanager.h"
#include "zqclientfiledialog.h"
#include "zqclientmsgpopup.h"
#include "zqfilecombobox.h"
#include "zqcredentials.h"
#include "zqcurrentuser.h"
#include "zqdbtestutil.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqtesthome.h"
#include "zqtestprocess.h"
#include "zqthemechild.h"
#include "zqthemepath.h"
#include "zqusertable.h"
#include "zqxpcombobox.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QToolTip>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using Snapshot = QMap<QString, QString>;

class tst_configpages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void generalLoadsStoredSettings();
    void generalThreshold_data();
    void generalThreshold();
    void generalSavesOnlyWhatChanged_data();
    void generalSavesOnlyWhatChanged();
    void generalWritesNothingInCloudMode();
    void generalRestoreDefaultsTouchesNoFile();
    void generalLanguageMask();
    void generalDecodeCountFollowsDecodeType();
    void generalCustomerWithoutSkin();
    void generalStoresUserAutoLogin();

    void fileLoadsStoredSettings();
    void fileRecordSizeFollowsRecordType();
    void fileSavesNothingBeforeShown();
    void fileSavesOnlyWhatChanged_data();
    void fileSavesOnlyWhatChanged();
    void fileCloudModeWritesCloudKeys();
    void fileThresholdTips_data();
    void fileThresholdTips();
    void fileUncheckingResetsSmallThreshold();
    void fileRefusesInvalidInput_data();
    void fileRefusesInvalidInput();
    void fileChosenFolderChecksDiskWarning();
    void fileRestoreDefaultsTouchesNoFile();

    void windowTabsFollowLoginMode_data();
    void windowTabsFollowLoginMode();
    void windowRestartQuestion_data();
    void windowRestartQuestion();
    void windowAnswerNoKeepsNewValues();
    void windowCloudModeTakesLanguageFromFilePage();
    void windowRefusalSavesNothing_data();
    void windowRefusalSavesNothing();
    void windowDefaultTouchesVisiblePageOnly();
    void windowAutostartEntry();
    void windowFailedHotkeySaveKeepsOtherSettings();

    void screenshots_data();
    void screenshots();

private:
    QTemporaryDir m_data;
    std::unique_ptr<zqaccounttablemodel> m_accounts;
};

namespace {

zqClientConfig *config() { return zqClientConfig::instance(); }

// The ini files as they are on disk, key by key, in one map ("file:key").
Snapshot snapshot()
{
    Snapshot map;
    for (QSettings *s : {getMainSettings(), getUserConfig(), getCloudConfig()}) {
        s->sync();
        QSettings disk(s->fileName(), QSettings::IniFormat);
        const QString file = QFileInfo(s->fileName()).baseName();
        for (const QString &key : disk.allKeys())
            map.insert(file + QLatin1Char(':') + key, disk.value(key).toString());
    }
    return map;
}

QStringList changedKeys(const Snapshot &before, const Snapshot &after)
{
    QStringList keys;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key(), QStringLiteral("<none>")) != it.value())
            keys << it.key();
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            keys << it.key();
    }
    keys.sort();
    return keys;
}

void clearSettings()
{
    for (QSettings *s : {getUserConfig(), getCloudConfig()}) {
        s->clear();
        s->sync();
    }
    for (const zqSettingItem *item : {&config()->languageMask, &config()->languageCurrent, &config()->languageDefault})
        getMainSettings()->remove(item->key);
}

template <typename T> T *child(QWidget *page, const char *name)
{
    T *found = page->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

QComboBox *combo(QWidget *page, const char *name) { return child<QComboBox>(page, name); }
QAbstractButton *box(QWidget *page, const char *name) { return child<QAbstractButton>(page, name); }

} // namespace

void tst_configpages::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_data.isValid());
    QVERIFY(zqOpenFreshDatabases(m_data.path()));
    m_accounts = std::make_unique<zqaccounttablemodel>();
    zquser admin;
    admin.name = QStringLiteral("admin");
    admin.type = 0;
    admin.password = zqCredentials::hashSecret(QStringLiteral("Admin-pass1"));
    QVERIFY(m_accounts->addUser(admin));
    m_accounts->reloadUsers();
}

void tst_configpages::init()
{
    g_loginMode = 0;
    clearSettings();
}

void tst_configpages::cleanup()
{
    g_loginMode = 0;
    config()->customer[121] = false;
    config()->customer[44] = false;
}

void tst_configpages::generalLoadsStoredSettings()
{
    getMainSettings()->setValue(config()->languageMask.key, 1u | 4u | 256u);
    getMainSettings()->setValue(config()->languageCurrent.key, 4u);
    QSettings *user = getUserConfig();
    user->setValue(config()->logKeepingTime.key, 2);
    user->setValue(config()->skinIndex.key, 1);
    user->setValue(config()->decodeType.key, 1);
    user->setValue(config()->decodeNum.key, 7);
    user->setValue(config()->fastPlaybackTime.key, 3);
    user->setValue(config()->autoStart.key, true);
    user->setValue(config()->firstAutoLoginDev.key, false);
    user->setValue(config()->synchronize.key, false);

    Widget_Config_General page;
    QComboBox *language = combo(&page, "languagecomboBox");
    QCOMPARE(language->count(), 3);
    QCOMPARE(language->currentText(), QStringLiteral("Russian"));
    QString code;
    QCOMPARE(page.languageCode(code), 4u);
    QCOMPARE(code, QStringLiteral("RUS"));
    QCOMPARE(combo(&page, "logKTimecomboBox")->currentText(), getLangText(157));
    QCOMPARE(page.skinIndex(), 1);
    QCOMPARE(page.decodeType(), 1);
    QCOMPARE(page.decodeCount(), 7);
    QCOMPARE(combo(&page, "fastplaybackcomboBox")->currentIndex(), 3);
    QVERIFY(page.isAutoStart());
    QVERIFY(!box(&page, "devautologincheckBox")->isChecked());
    QVERIFY(!box(&page, "SynccheckBox")->isChecked());
    QVERIFY(child<QWidget>(&page, "m_spinDecodeNum")->isVisibleTo(&page));
    QVERIFY(!child<QWidget>(&page, "clientsizecomboBox")->isVisibleTo(&page));
    QVERIFY(!child<QWidget>(&page, "m_BtnExportDB")->isVisibleTo(&page));
}

void tst_configpages::generalThreshold_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("saved");
    QTest::newRow("95") << 95 << 3 << 95;
    QTest::newRow("90") << 90 << 2 << 90;
    QTest::newRow("85") << 85 << 1 << 85;
    QTest::newRow("80 is no entry") << 80 << 0 << 0;
    QTest::newRow("none") << 0 << 0 << 0;
}

void tst_configpages::generalThreshold()
{
    QFETCH(int, stored);
    QFETCH(int, index);
    QFETCH(int, saved);
    getUserConfig()->setValue(config()->cpuThreshold.key, stored);
    Widget_Config_General page;
    QCOMPARE(combo(&page, "thresholdcomboBox")->currentIndex(), index);
    page.saveSettings();
    QCOMPARE(readUserConfigInt(config()->cpuThreshold), saved);
}

void tst_configpages::generalSavesOnlyWhatChanged_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("key");
    QTest::newRow("log keeping") << "logKTimecomboBox" << 1 << "UserConfig:GeneralConfig/logkeepingtime";
    QTest::newRow("decode type") << "decodecomboBox" << 1 << "UserConfig:GeneralConfig/decodetype";
    QTest::newRow("instant playback") << "fastplaybackcomboBox" << 2 << "UserConfig:GeneralConfig/fastplaybacktime";
    QTest::newRow("cpu limit") << "thresholdcomboBox" << 2 << "UserConfig:GeneralConfig/cpuThreshold";
    QTest::newRow("autostart") << "AutostartcheckBox" << 1 << "UserConfig:GeneralConfig/autostart";
    QTest::newRow("device login") << "devautologincheckBox" << 0 << "UserConfig:GeneralConfig/FirstAutoLoginDev";
    QTest::newRow("synchronise") << "SynccheckBox" << 0 << "UserConfig:GeneralConfig/synchronize";
    QTest::newRow("decode count") << "m_spinDecodeNum" << 9 << "UserConfig:GeneralConfig/decodeNum";
}

void tst_configpages::generalSavesOnlyWhatChanged()
{
    QFETCH(QString, control);
    QFETCH(int, value);
    QFETCH(QString, key);
    getUserConfig()->setValue(config()->synchronize.key, true);
    Widget_Config_General(nullptr).saveSettings(); // every key of the page on disk once
    const Snapshot before = snapshot();

    Widget_Config_General page;
    QWidget *w = child<QWidget>(&page, control.toLatin1().constData());
    if (auto *list = qobject_cast<QComboBox *>(w))
        list->setCurrentIndex(value);
    else if (auto *check = qobject_cast<QAbstractButton *>(w))
        check->setChecked(value != 0);
    else
        qobject_cast<QSpinBox *>(w)->setValue(value);
    QCOMPARE(snapshot(), before); // nothing until saved
    page.saveSettings();
    QCOMPARE(changedKeys(before, snapshot()), QStringList{key});
}

void tst_configpages::generalWritesNothingInCloudMode()
{
    const Snapshot before = snapshot();
    g_loginMode = 2;
    Widget_Config_General page;
    combo(&page, "logKTimecomboBox")->setCurrentIndex(2);
    page.saveSettings();
    QCOMPARE(snapshot(), before);
}

void tst_configpages::generalRestoreDefaultsTouchesNoFile()
{
    getMainSettings()->setValue(config()->languageMask.key, 1u | 2u | 128u);
    getMainSettings()->setValue(config()->languageCurrent.key, 2u);
    getMainSettings()->setValue(config()->languageDefault.key, 128u);
    getUserConfig()->setValue(config()->skinIndex.key, 1);
    getUserConfig()->setValue(config()->cpuThreshold.key, 95);
    getUserConfig()->setValue(config()->decodeNum.key, 40);
    getUserConfig()->setValue(config()->autoStart.key, true);
    const Snapshot before = snapshot();

    Widget_Config_General page;
    page.restoreDefaults();
    QCOMPARE(combo(&page, "languagecomboBox")->currentText(), QStringLiteral("Polish"));
    QCOMPARE(page.skinIndex(), settingToInt(config()->skinIndex.def));
    QCOMPARE(combo(&page, "thresholdcomboBox")->currentIndex(), 0);
    QCOMPARE(page.decodeCount(), 1);
    QVERIFY(!page.isAutoStart());
    QVERIFY(!box(&page, "logincheckBox")->isChecked());
    QCOMPARE(snapshot(), before);
}

void tst_configpages::generalLanguageMask()
{
    getMainSettings()->setValue(config()->languageMask.key, 0u);
    {
        Widget_Config_General page;
        QCOMPARE(combo(&page, "languagecomboBox")->count(), 0);
        QString code = QStringLiteral("x");
        QCOMPARE(page.languageCode(code), 0u);
        QCOMPARE(code, QStringLiteral("ENU"));
    }
    // A current language outside the mask selects the first one offered.
    getMainSettings()->setValue(config()->languageMask.key, 8u | 4194304u);
    getMainSettings()->setValue(config()->languageCurrent.key, 2u);
    Widget_Config_General page;
    QCOMPARE(combo(&page, "languagecomboBox")->currentText(), QStringLiteral("German"));
    combo(&page, "languagecomboBox")->setCurrentIndex(1);
    QString code;
    QCOMPARE(page.languageCode(code), 4194304u);
    QCOMPARE(code, QStringLiteral("ENU"));
}

void tst_configpages::generalDecodeCountFollowsDecodeType()
{
    getUserConfig()->setValue(config()->decodeNum.key, 12);
    Widget_Config_General page;
    QWidget *count = child<QWidget>(&page, "m_spinDecodeNum");
    QVERIFY(!count->isVisibleTo(&page));
    combo(&page, "decodecomboBox")->setCurrentIndex(1);
    QVERIFY(count->isVisibleTo(&page));
    QCOMPARE(page.decodeCount(), 12);
    combo(&page, "decodecomboBox")->setCurrentIndex(0);
    QVERIFY(!count->isVisibleTo(&page));
}

void tst_configpages::generalCustomerWithoutSkin()
{
    config()->customer[121] = true;
    config()->customer[44] = true;
    Widget_Config_General page;
    QVERIFY(!child<QWidget>(&page, "skincomboBox")->isVisibleTo(&page));
    QVERIFY(!child<QWidget>(&page, "m_promptlab")->isVisibleTo(&page));
    QVERIFY(!child<QWidget>(&page, "m_BtnImportDB")->isVisibleTo(&page));
    config()->customer[121] = false;
    Widget_Config_General withData;
    QVERIFY(child<QWidget>(&withData, "m_BtnImportDB")->isVisibleTo(&withData));
    QVERIFY(child<QWidget>(&withData, "skincomboBox")->isVisibleTo(&withData));
}

void tst_configpages::generalStoresUserAutoLogin()
{
    QCOMPARE(m_accounts->login(QStringLiteral("admin"), QStringLiteral("Admin-pass1"), false, false, false),
             zqaccounttablemodel::kLoggedIn);
    QVERIFY(zqCurrentUser::user());
    QVERIFY(!zqCurrentUser::user()->autoLogin);
    Widget_Config_General page;
    page.setAccountModel(m_accounts.get());
    QVERIFY(!box(&page, "logincheckBox")->isChecked());
    box(&page, "logincheckBox")->setChecked(true);
    page.saveSettings();
    zqusertable table;
    QVERIFY(table.queryUserByName(QStringLiteral("admin"))->autoLogin);
    QVERIFY(zqCurrentUser::user()->autoLogin);
    QVERIFY(m_accounts->userAt(0)->autoLogin);

    Widget_Config_General again;
    QVERIFY(box(&again, "logincheckBox")->isChecked());
    again.restoreDefaults();
    again.saveSettings();
    QVERIFY(!table.queryUserByName(QStringLiteral("admin"))->autoLogin);
    zqCurrentUser::clear();
}

// A page shown once, so that its save writes.
void showOnce(QWidget *page)
{
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
}

void tst_configpages::fileLoadsStoredSettings()
{
    QSettings *user = getUserConfig();
    user->setValue(config()->recordType.key, 2);
    user->setValue(config()->maxSize.key, 1);
    user->setValue(config()->videoStorageTime.key, 90);
    user->setValue(config()->isSetDiskFreeItem.key, false);
    user->setValue(config()->diskFree.key, 1200);
    user->setValue(config()->picturePath.key, m_data.path());

    Widget_Config_File page;
    QCOMPARE(combo(&page, "RecordTypeCombox")->currentText(), QStringLiteral("MP4"));
    QCOMPARE(combo(&page, "RecordSizeCombox")->currentText(), QStringLiteral("2G"));
    QCOMPARE(combo(&page, "RecordStorageCombox")->currentText(), getLangText(1001));
    QCOMPARE(combo(&page, "CaptureTypeComboBox")->currentText(), QStringLiteral("PNG"));
    QCOMPARE(combo(&page, "configfilepictureBox")->currentText(), m_data.path());
    QCOMPARE(combo(&page, "configfilepictureBox")->toolTip(), m_data.path());
    QCOMPARE(combo(&page, "configfilevideoBox")->currentText(), config()->getDefaultVideoPath());
    QVERIFY(!box(&page, "m_DiskFreecheckBox")->isChecked());
    QCOMPARE(child<QLineEdit>(&page, "lineEdit")->text(), QStringLiteral("1200"));
    QVERIFY(!child<QWidget>(&page, "lineEdit")->isEnabled());
    QCOMPARE(page.diskFreeValue(), 1200);
    // Local-account mode: no basic or monitor rows, the alarm-video storage and sound areas shown.
    for (const char *hidden : {"languagecomboBox", "m_SkinComboBox", "m_AutoLogincheckBox", "fastplaybackcomboBox",
                               "CaptureTypeComboBox", "m_basicsettingtextlab"})
        QVERIFY2(!child<QWidget>(&page, hidden)->isVisibleTo(&page), hidden);
    for (const char *shown : {"RecordStorageCombox", "m_alarmwidget", "m_intelligencewidget"})
        QVERIFY2(child<QWidget>(&page, shown)->isVisibleTo(&page), shown);
}

void tst_configpages::fileRecordSizeFollowsRecordType()
{
    getUserConfig()->setValue(config()->recordType.key, 1);
    Widget_Config_File page;
    QComboBox *sizes = combo(&page, "RecordSizeCombox");
    QCOMPARE(sizes->count(), 1);
    combo(&page, "RecordTypeCombox")->setCurrentIndex(2);
    QCOMPARE(sizes->count(), 2);
    sizes->setCurrentIndex(1);
    combo(&page, "RecordTypeCombox")->setCurrentIndex(1);
    QCOMPARE(sizes->count(), 1);
    QCOMPARE(sizes->currentText(), QStringLiteral("1G"));
    combo(&page, "RecordTypeCombox")->setCurrentIndex(2);
    QCOMPARE(sizes->count(), 2);
    QCOMPARE(sizes->currentText(), QStringLiteral("1G"));
}

void tst_configpages::fileSavesNothingBeforeShown()
{
    const Snapshot before = snapshot();
    Widget_Config_File page;
    combo(&page, "RecordTypeCombox")->setCurrentIndex(0);
    child<QLineEdit>(&page, "lineEdit")->setText(QStringLiteral("9000"));
    page.saveSettings();
    QCOMPARE(snapshot(), before);
}

void tst_configpages::fileSavesOnlyWhatChanged_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("key");
    QTest::newRow("record type") << "RecordTypeCombox" << "2" << "UserConfig:FileConfig/RecordType";
    QTest::newRow("storage time") << "RecordStorageCombox" << "1" << "UserConfig:FileConfig/VideoStorageTime";
    QTest::newRow("record size") << "RecordSizeCombox" << "1" << "UserConfig:FileConfig/MaxSize";
    QTest::newRow("disk warning") << "m_DiskFreecheckBox" << "0" << "UserConfig:FileConfig/IsSetDiskFree";
    QTest::newRow("threshold") << "lineEdit" << "4000" << "UserConfig:FileConfig/DiskFree";
}

void tst_configpages::fileSavesOnlyWhatChanged()
{
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QString, key);
    {
        Widget_Config_File first;
        showOnce(&first);
        first.saveSettings();
    }
    const Snapshot before = snapshot();
    Widget_Config_File page;
    showOnce(&page);
    QWidget *w = child<QWidget>(&page, control.toLatin1().constData());
    if (auto *list = qobject_cast<QComboBox *>(w))
        list->setCurrentIndex(value.toInt());
    else if (auto *check = qobject_cast<QAbstractButton *>(w))
        check->setChecked(value.toInt() != 0);
    else
        qobject_cast<QLineEdit *>(w)->setText(value);
    QCOMPARE(snapshot(), before);
    page.saveSettings();
    QCOMPARE(changedKeys(before, snapshot()), QStringList{key});
}

void tst_configpages::fileCloudModeWritesCloudKeys()
{
    g_loginMode = 2;
    getUserConfig()->setValue(config()->recordType.key, 2);
    const Snapshot before = snapshot();
    Widget_Config_File page;
    for (const char *shown : {"languagecomboBox", "m_SkinComboBox", "fastplaybackcomboBox"})
        QVERIFY2(child<QWidget>(&page, shown)->isVisibleTo(&page), shown);
    for (const char *hidden : {"RecordStorageCombox", "m_alarmwidget", "m_intelligencewidget"})
        QVERIFY2(!child<QWidget>(&page, hidden)->isVisibleTo(&page), hidden);
    showOnce(&page);
    combo(&page, "RecordTypeCombox")->setCurrentIndex(1);
    combo(&page, "fastplaybackcomboBox")->setCurrentIndex(2);
    child<QLineEdit>(&page, "lineEdit")->setText(QStringLiteral("2500"));
    page.saveSettings();
    const Snapshot after = snapshot();
    QCOMPARE(after.value(QStringLiteral("CloudConfig:CloudFile/RecordType")), QStringLiteral("1"));
    QCOMPARE(after.value(QStringLiteral("CloudConfig:FileConfig/DiskFree")), QStringLiteral("2500"));
    QCOMPARE(after.value(QStringLiteral("UserConfig:GeneralConfig/fastplaybacktime")), QStringLiteral("2"));
    for (const QString &key : changedKeys(before, after))
        QVERIFY2(key.startsWith(QLatin1String("CloudConfig:")) || key == QLatin1String("UserConfig:GeneralConfig/fastplaybacktime"),
                 qPrintable(key));
}

void tst_configpages::fileThresholdTips_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("tip"); // 0: none
    QTest::newRow("below 500") << "499" << Widget_Config_File::kTooSmallText;
    QTest::newRow("no number") << "abc" << Widget_Config_File::kNotNumberText;
    QTest::newRow("500") << "500" << 0;
}

void tst_configpages::fileThresholdTips()
{
    QFETCH(QString, typed);
    QFETCH(int, tip);
    Widget_Config_File page;
    showOnce(&page);
    auto *edit = child<QLineEdit>(&page, "lineEdit");
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("4"));
    edit->clear();
    QTest::keyClicks(edit, typed);
    if (tip == 0) {
        QTRY_VERIFY(!QToolTip::isVisible());
    } else {
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), getLangText(tip));
    }
    QToolTip::hideText();
}

void tst_configpages::fileUncheckingResetsSmallThreshold()
{
    Widget_Config_File page;
    auto *edit = child<QLineEdit>(&page, "lineEdit");
    auto *check = box(&page, "m_DiskFreecheckBox");
    QVERIFY(check->isChecked());
    edit->setText(QStringLiteral("120"));
    check->setChecked(false);
    QCOMPARE(edit->text(), QStringLiteral("500"));
    QVERIFY(!edit->isEnabled());
    check->setChecked(true);
    QVERIFY(edit->isEnabled());
    QCOMPARE(edit->text(), QStringLiteral("500"));
}

void tst_configpages::fileRefusesInvalidInput_data()
{
    QTest::addColumn<QString>("videoFolder");
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<int>("message"); // 0: accepted
    QTest::newRow("valid") << "<data>" << "3000" << 0;
    QTest::newRow("missing folder") << "<data>/not-there" << "3000" << Widget_Config_File::kNoFolderText;
    QTest::newRow("read-only folder") << "/proc" << "3000" << Widget_Config_File::kReadOnlyFolderText;
    QTest::newRow("larger than disk") << "<data>" << "999999999" << Widget_Config_File::kLargerThanDiskText;
}

void tst_configpages::fileRefusesInvalidInput()
{
    QFETCH(QString, videoFolder);
    QFETCH(QString, threshold);
    QFETCH(int, message);
    getUserConfig()->setValue(config()->videoPath.key, QString(videoFolder).replace(QStringLiteral("<data>"), m_data.path()));
    getUserConfig()->setValue(config()->diskFree.key, threshold);
    zqclientmsgpopup::getInstance()->setMessage(QString(), 0, false, 0);
    Widget_Config_File page;
    showOnce(&page);
    QCOMPARE(page.checkInput(), message == 0);
    if (message != 0)
        QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(message));
    zqclientmsgpopup::getInstance()->close();
}

void tst_configpages::fileChosenFolderChecksDiskWarning()
{
    getUserConfig()->setValue(config()->isSetDiskFreeItem.key, false);
    Widget_Config_File page;
    showOnce(&page);
    auto *folders = child<zqfilecombobox>(&page, "configfilevideoBox");
    const QString chosen = QDir(m_data.path()).filePath(QStringLiteral("records"));
    QVERIFY(QDir().mkpath(chosen));
    // Answers the folder chooser that the press opens.
    QTimer::singleShot(0, [chosen] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
                dialog->selectFile(chosen);
                QMetaObject::invokeMethod(dialog, "accept");
            }
        }
    });
    QTest::mouseClick(folders, Qt::LeftButton);
    QCOMPARE(QDir(folders->currentText()).canonicalPath(), QDir(chosen).canonicalPath());
    QCOMPARE(folders->toolTip(), folders->currentText());
    QVERIFY(box(&page, "m_DiskFreecheckBox")->isChecked());
    QVERIFY(child<QWidget>(&page, "lineEdit")->isEnabled());
    QCOMPARE(lastOpenDirectory(), folders->currentText());
    page.saveSettings();
    QCOMPARE(readUserConfigString(config()->videoPath), folders->currentText());
}

void tst_configpages::fileRestoreDefaultsTouchesNoFile()
{
    QSettings *user = getUserConfig();
    user->setValue(config()->recordType.key, 0);
    user->setValue(config()->videoStorageTime.key, 30);
    user->setValue(config()->diskFree.key, 800);
    user->setValue(config()->videoPath.key, m_data.path());
    const Snapshot before = snapshot();
    Widget_Config_File page;
    showOnce(&page);
    page.restoreDefaults();
    QCOMPARE(combo(&page, "RecordTypeCombox")->currentData().toInt(), config()->getDefaultRecordType());
    QCOMPARE(combo(&page, "RecordStorageCombox")->currentData().toInt(), 365);
    QCOMPARE(combo(&page, "configfilevideoBox")->currentText(), config()->getDefaultVideoPath());
    QCOMPARE(page.diskFreeValue(), 3000);
    QCOMPARE(snapshot(), before);
}

namespace {

// Answers the restart question when it comes and keeps its text; asks nothing of a save that asks nothing.
class QuestionAnswerer : public QObject
{
public:
    explicit QuestionAnswerer(int answer)
        : m_answer(answer)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<zqdialogbase *>(w);
                auto *content = dialog && dialog->isVisible() ? dialog->findChild<Widget_ConfirmBox *>() : nullptr;
                if (!content)
                    continue;
                ++asked;
                title = dialog->getTitleBar()->findChild<zqclientbaselabel *>() ? dialog->windowTitle() : QString();
                text = content->findChild<zqclientbaselabel *>()->getText();
                dialog->done(m_answer);
            }
        });
        m_timer.start(10);
    }

    int asked = 0;
    QString text;
    QString title;

private:
    int m_answer;
    QTimer m_timer;
};

void showAndSave(Widget_Config &window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

} // namespace

void tst_configpages::windowTabsFollowLoginMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("email");
    QTest::addColumn<QStringList>("tabs");
    QTest::newRow("local account") << 0 << false << QStringList{getLangText(100), getLangText(86), getLangText(1415)};
    QTest::newRow("cloud account") << 2 << false << QStringList{getLangText(86)};
    QTest::newRow("local account, e-mail")
        << 0 << true << QStringList{getLangText(100), getLangText(86), getLangText(1415), getLangText(2695)};
    QTest::newRow("cloud account, e-mail") << 2 << true << QStringList{getLangText(86), getLangText(2695)};
}

void tst_configpages::windowTabsFollowLoginMode()
{
    QFETCH(int, mode);
    QFETCH(bool, email);
    QFETCH(QStringList, tabs);
    g_loginMode = mode;
    zqemailmanager::setEnabled(email);
    Widget_Config window;
    zqemailmanager::setEnabled(false);
    QCOMPARE(window.emailPage() != nullptr, email);
    QVERIFY(window.hotkeyPage());
    QStringList shown;
    for (int i = 0; i < window.tabWidget()->count(); ++i)
        shown << window.tabWidget()->tabText(i);
    QCOMPARE(shown, tabs);
    QVERIFY(window.generalPage());
    QCOMPARE(child<QAbstractButton>(&window, "configsaveButton")->text(), getLangText(221));
    QCOMPARE(child<QAbstractButton>(&window, "configdefaultButton")->text(), getLangText(53));
    window.showFilePage();
    QCOMPARE(window.tabWidget()->currentWidget(), window.filePage());
}

void tst_configpages::windowRestartQuestion_data()
{
    QTest::addColumn<int>("storedDecodeType");
    QTest::addColumn<bool>("language");
    QTest::addColumn<bool>("skin");
    QTest::addColumn<int>("decodeType");
    QTest::addColumn<int>("decodeCount");
    QTest::addColumn<int>("question"); // 0: none
    QTest::newRow("nothing") << 0 << false << false << 0 << 1 << 0;
    QTest::newRow("language") << 0 << true << false << 0 << 1 << 2721;
    QTest::newRow("skin") << 0 << false << true << 0 << 1 << 3677;
    QTest::newRow("decode type") << 0 << false << false << 1 << 1 << 4178;
    QTest::newRow("count while software") << 0 << false << false << 0 << 9 << 0;
    QTest::newRow("count while hardware") << 1 << false << false << 1 << 9 << 4178;
    QTest::newRow("language and skin") << 0 << true << true << 0 << 1 << 3678;
    QTest::newRow("language and decoding") << 0 << true << false << 1 << 1 << 4179;
    QTest::newRow("skin and decoding") << 0 << false << true << 1 << 1 << 4180;
    QTest::newRow("all three") << 0 << true << true << 1 << 1 << 4177;
}

void tst_configpages::windowRestartQuestion()
{
    QFETCH(int, storedDecodeType);
    QFETCH(bool, language);
    QFETCH(bool, skin);
    QFETCH(int, decodeType);
    QFETCH(int, decodeCount);
    QFETCH(int, question);
    getMainSettings()->setValue(config()->languageMask.key, 1u | 8u);
    getMainSettings()->setValue(config()->languageCurrent.key, 1u);
    getUserConfig()->setValue(config()->decodeType.key, storedDecodeType);
    getUserConfig()->setValue(config()->decodeNum.key, 1);

    Widget_Config window;
    showAndSave(window);
    QSignalSpy restart(&window, &Widget_Config::rebootVMSSig);
    if (language)
        combo(window.generalPage(), "languagecomboBox")->setCurrentIndex(1);
    if (skin)
        combo(&window, "skincomboBox")->setCurrentIndex(1);
    combo(&window, "decodecomboBox")->setCurrentIndex(decodeType);
    child<QSpinBox>(&window, "m_spinDecodeNum")->setValue(decodeCount);
    QuestionAnswerer yes(0);
    child<QAbstractButton>(&window, "configsaveButton")->click();
    QCOMPARE(yes.asked, question == 0 ? 0 : 1);
    QCOMPARE(restart.count(), question == 0 ? 0 : 1);
    if (question != 0)
        QCOMPARE(yes.text, getLangText(question));
    QCOMPARE(readIntSetting(config()->languageCurrent), language ? 8u : 1u);
    QCOMPARE(readUserConfigInt(config()->skinIndex), skin ? 1 : 0);
    QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(Widget_Config::kSavedText));
    zqclientmsgpopup::getInstance()->close();
}

void tst_configpages::windowAnswerNoKeepsNewValues()
{
    Widget_Config window;
    showAndSave(window);
    QSignalSpy restart(&window, &Widget_Config::rebootVMSSig);
    combo(&window, "skincomboBox")->setCurrentIndex(1);
    QuestionAnswerer no(-1);
    window.SaveSet();
    QCOMPARE(no.asked, 1);
    QCOMPARE(restart.count(), 0);
    QCOMPARE(readUserConfigInt(config()->skinIndex), 1);
    // The same values again ask nothing.
    QuestionAnswerer again(-1);
    window.SaveSet();
    QCOMPARE(again.asked, 0);
    zqclientmsgpopup::getInstance()->close();
}

void tst_configpages::windowCloudModeTakesLanguageFromFilePage()
{
    g_loginMode = 2;
    getMainSettings()->setValue(config()->languageMask.key, 1u | 256u);
    getMainSettings()->setValue(config()->languageCurrent.key, 1u);
    Widget_Config window;
    showAndSave(window);
    combo(window.filePage(), "languagecomboBox")->setCurrentIndex(1);
    QuestionAnswerer yes(0);
    window.SaveSet();
    QCOMPARE(yes.text, getLangText(2721));
    QCOMPARE(readIntSetting(config()->languageCurrent), 256u);
    QCOMPARE(config()->curLanguageCode, QStringLiteral("FRA"));
}

void tst_configpages::windowRefusalSavesNothing_data()
{
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<QString>("videoFolder");
    QTest::addColumn<QString>("fieldAfter");
    QTest::newRow("threshold below 500") << "100" << "<data>" << "500";
    QTest::newRow("missing folder") << "3000" << "<data>/gone" << "3000";
}

void tst_configpages::windowRefusalSavesNothing()
{
    QFETCH(QString, threshold);
    QFETCH(QString, videoFolder);
    QFETCH(QString, fieldAfter);
    getUserConfig()->setValue(config()->diskFree.key, threshold);
    getUserConfig()->setValue(config()->videoPath.key, QString(videoFolder).replace(QStringLiteral("<data>"), m_data.path()));
    const Snapshot before = snapshot();
    Widget_Config window;
    showAndSave(window);
    window.showFilePage();
    QTRY_VERIFY(window.filePage()->isLoaded());
    combo(&window, "skincomboBox")->setCurrentIndex(1);
    combo(&window, "RecordTypeCombox")->setCurrentIndex(1);
    QuestionAnswerer no(-1);
    window.SaveSet();
    QCOMPARE(no.asked, 0);
    QCOMPARE(snapshot(), before);
    QCOMPARE(child<QLineEdit>(&window, "lineEdit")->text(), fieldAfter);
    zqclientmsgpopup::getInstance()->close();
}

void tst_configpages::windowDefaultTouchesVisiblePageOnly()
{
    getUserConfig()->setValue(config()->cpuThreshold.key, 90);
    getUserConfig()->setValue(config()->videoStorageTime.key, 30);
    const Snapshot before = snapshot();
    Widget_Config window;
    showAndSave(window);
    window.showFilePage();
    child<QAbstractButton>(&window, "configdefaultButton")->click();
    QCOMPARE(combo(&window, "RecordStorageCombox")->currentData().toInt(), 365);
    QCOMPARE(combo(&window, "thresholdcomboBox")->currentIndex(), 2);
    window.tabWidget()->setCurrentWidget(window.generalPage());
    child<QAbstractButton>(&window, "configdefaultButton")->click();
    QCOMPARE(combo(&window, "thresholdcomboBox")->currentIndex(), 0);
    QCOMPARE(snapshot(), before);
}

void tst_configpages::windowAutostartEntry()
{
    const QString testName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Norvel Plarix"));
    QCOMPARE(Widget_Config::autostartName(), QStringLiteral("Norvel-Plarix"));
    QCoreApplication::setApplicationName(testName);
    Widget_Config window;
    showAndSave(window);
    box(&window, "AutostartcheckBox")->setChecked(true);
    window.SaveSet();
    QVERIFY(zqAutostart::isEnabled(Widget_Config::autostartName()));
    QCOMPARE(zqAutostart::command(Widget_Config::autostartName()).value(0), QCoreApplication::applicationFilePath());
    QVERIFY(readUserConfigBool(config()->autoStart));
    box(&window, "AutostartcheckBox")->setChecked(false);
    window.SaveSet();
    QVERIFY(!zqAutostart::isEnabled(Widget_Config::autostartName()));
    zqclientmsgpopup::getInstance()->close();
}

void tst_configpages::windowFailedHotkeySaveKeepsOtherSettings()
{
    Widget_Config window;
    showAndSave(window);
    const auto keys = window.hotkeyPage()->keyBoxes();
    QVERIFY(keys.size() >= 2);
    keys.at(1)->setCurrentIndex(keys.at(0)->currentIndex());
    combo(&window, "logKTimecomboBox")->setCurrentIndex(2);
    combo(&window, "skincomboBox")->setCurrentIndex(1);
    zqclientmsgpopup::getInstance()->setMessage(QString(), 0, false, 0);
    QuestionAnswerer no(-1);
    window.SaveSet();
    QVERIFY(zqclientmsgpopup::getInstance()->message() != getLangText(Widget_Config::kSavedText));
    QCOMPARE(readUserConfigInt(config()->logKeepingTime), 2);
    QCOMPARE(readUserConfigInt(config()->skinIndex), 1);
    QCOMPARE(no.asked, 1);
    zqclientmsgpopup::getInstance()->close();
}

namespace {

const char *const kShots[] = {"config_general", "config_file", "config_cloud"};

// Drawn content: enough colours, not only the theme's background.
bool looksDrawn(const QImage &image)
{
    return image.width() >= 800 && image.height() >= 600 && zqDistinctColours(image) > 20;
}

QImage shoot(Widget_Config &window, QWidget *tab)
{
    window.tabWidget()->setCurrentWidget(tab);
    window.resize(1100, 1000);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "window was not exposed\n");
    window.setScale(1.0);
    QCoreApplication::processEvents();
    QTest::qWait(50);
    return window.grab().toImage();
}

} // namespace

void tst_configpages::screenshots_data()
{
    QTest::addColumn<int>("skin");
    QTest::newRow("light") << 0;
    QTest::newRow("dark") << 1;
}

// Each theme in a process of its own, since the theme colours are read once per process; on request only, for
// the time they take: the pictures go to $ZQ_SHOT_DIR.
void tst_configpages::screenshots()
{
    QFETCH(int, skin);
    const QString out = QString::fromLocal8Bit(qgetenv("ZQ_SHOT_DIR"));
    if (out.isEmpty())
        QSKIP("ZQ_SHOT_DIR is not set");
    const zqChildResult r = zqRunThemeChild(skin, out, 120000);
    QVERIFY2(r.finished && r.exitCode == 0, r.output.constData());
    for (const char *shot : kShots)
        QVERIFY(!QImage(QStringLiteral("%1/%2_%3.png").arg(out, QLatin1String(shot), zqThemeTitle(skin))).isNull());
}

int zqChildMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (argc < 4)
        return 2;
    // The pages need the settings and the texts only: no installation keys, no database.
    setConfigNames(QStringLiteral("plarixtest"), QString::fromLatin1(ZQ_PROGRAM_DIR), QStringLiteral("Vendrik"));
    loadLanguageTable(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/Language/ENU_Cloud.xml"));
    const zqThemeChild themeChild = zqStartThemeChild(argv);
    const int skin = themeChild.skin;
    const QString out = themeChild.folder;
    getMainSettings()->setValue(config()->languageMask.key, 1u | 8u | 256u);
    QList<QPair<QString, QImage>> images;
    {
        Widget_Config window;
        images << qMakePair(QStringLiteral("config_general"), shoot(window, window.generalPage()));
        images << qMakePair(QStringLiteral("config_file"), shoot(window, window.filePage()));
    }
    g_loginMode = 2;
    {
        Widget_Config window;
        images << qMakePair(QStringLiteral("config_cloud"), shoot(window, window.filePage()));
    }
    int failed = 0;
    for (const auto &image : qAsConst(images)) {
        const QString name = QStringLiteral("%1/%2_%3.png").arg(out, image.first, zqThemeTitle(skin));
        if (!looksDrawn(image.second)) {
            std::fprintf(stderr, "%s does not look drawn\n", qPrintable(image.first));
            ++failed;
        }
        if (!image.second.save(name))
            ++failed;
    }
    return failed;
}

ZQ_TEST_MAIN_WITH_CHILD(tst_configpages)
#include "tst_configpages.moc"
