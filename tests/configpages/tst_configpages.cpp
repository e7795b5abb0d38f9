// The configuration window and its general and file pages on real widgets, over the settings files of a
// private home and a real "base" database for the logged-in user.
#include "widget_config_general.h"
#include "zqaccounttablemodel.h"
#include "zqclientbasecheckbox.h"
#include "zqclientbasespinbox.h"
#include "zqclientconfig.h"
#include "zqcredentials.h"
#include "zqcurrentuser.h"
#include "zqdbtestutil.h"
#include "zqlanguagetable.h"
#include "zqloginmode.h"
#include "zqtesthome.h"
#include "zqusertable.h"
#include "zqxpcombobox.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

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

ZQ_TEST_MAIN(tst_configpages)
#include "tst_configpages.moc"
