#include "zqclientconfig.h"
#include "zqloginmode.h"
#include "zqtesthome.h"

#include <QDir>
#include <QSettings>

class tst_settings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readerRule_data();
    void readerRule();
    void customerIdentity_data();
    void customerIdentity();
    void identityStoresLanguageAndSkin();
    void recordTypeDefaultFollowsIdentity();
    void fileSettingsFollowLoginMode();
    void foldersCreatedOnlyWhenMissing();
};

void tst_settings::initTestCase()
{
    setConfigNames(QStringLiteral("plarixtest"), QString::fromLatin1(ZQ_PROGRAM_DIR), QStringLiteral("Vendrik"));
    QVERIFY(zqClientConfig::instance());
    QVERIFY(getUserConfig()->fileName().startsWith(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"))));
    QVERIFY(getMainSettingsFile().endsWith(QStringLiteral("/Vendrik/plarixtest/plarixtest.ini")));
}

void tst_settings::readerRule_data()
{
    QTest::addColumn<QString>("stored"); // text in the ini file; "<none>" for no value
    QTest::addColumn<QVariant>("def");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("int stored") << "12" << QVariant(5) << QVariant(12);
    QTest::newRow("int missing gives default") << "<none>" << QVariant(5) << QVariant(5);
    QTest::newRow("int not numeric gives 0") << "abc" << QVariant(5) << QVariant(0);
    QTest::newRow("int empty gives 0") << "" << QVariant(5) << QVariant(0);
    QTest::newRow("bool false") << "false" << QVariant(true) << QVariant(false);
    QTest::newRow("bool true") << "true" << QVariant(false) << QVariant(true);
    QTest::newRow("bool 1") << "1" << QVariant(false) << QVariant(true);
    QTest::newRow("bool garbage gives false") << "maybe" << QVariant(true) << QVariant(false);
    QTest::newRow("bool missing gives default") << "<none>" << QVariant(true) << QVariant(true);
    QTest::newRow("text stored") << "C:/a b" << QVariant(QStringLiteral("x")) << QVariant(QStringLiteral("C:/a b"));
    QTest::newRow("u64 max") << "18446744073709551615" << QVariant::fromValue<quint64>(1)
                             << QVariant::fromValue<quint64>(~quint64(0));
    QTest::newRow("u64 negative gives 0") << "-1" << QVariant::fromValue<quint64>(1) << QVariant::fromValue<quint64>(0);
}

void tst_settings::readerRule()
{
    QFETCH(QString, stored);
    QFETCH(QVariant, def);
    QFETCH(QVariant, expected);

    const zqSettingItem item{QStringLiteral("Test/") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'),
                             def};
    // Values read back from an ini file are texts.
    if (stored == QLatin1String("<none>"))
        getUserConfig()->remove(item.key);
    else
        getUserConfig()->setValue(item.key, stored);

    switch (def.userType()) {
    case QMetaType::Int:
        QCOMPARE(readUserConfigInt(item), expected.toInt());
        break;
    case QMetaType::Bool:
        QCOMPARE(readUserConfigBool(item), expected.toBool());
        break;
    case QMetaType::QString:
        QCOMPARE(readUserConfigString(item), expected.toString());
        break;
    case QMetaType::ULongLong:
        QCOMPARE(readUserConfigUInt64(item), expected.toULongLong());
        break;
    default:
        QFAIL("unexpected type");
    }
}

void tst_settings::customerIdentity_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<int>("flag"); // 0: no flag set
    QTest::addColumn<uint>("languageDefault");
    QTest::addColumn<int>("skinDefault");
    QTest::addColumn<int>("recordTypeDefault");
    QTest::addColumn<QString>("switches"); // switchB, switchD, switchF as 0/1
    QTest::addColumn<bool>("autoLoginDevices");

    auto name = [](int position) { return QString::fromLatin1(zqClientConfig::customerName(position)); };
    QTest::newRow("default company") << "Vendrik" << 0 << 1u << 0 << 2 << "101" << true;
    QTest::newRow("empty company") << "" << 0 << 1u << 0 << 2 << "101" << true;
    QTest::newRow("case differs") << name(CUSTOMER_NORVEL).toLower() << 0 << 1u << 0 << 2 << "101" << true;
    QTest::newRow("Norvel") << name(CUSTOMER_NORVEL) << 26 << 128u << 1 << 2 << "101" << true;
    QTest::newRow("Quenta") << name(CUSTOMER_QUENTA) << 2 << 1u << 0 << 2 << "001" << true;
    QTest::newRow("Dovrel") << name(CUSTOMER_DOVREL) << 41 << 1u << 0 << 2 << "001" << true;
    QTest::newRow("position 17") << name(17) << 17 << 1u << 0 << 1 << "101" << true;
    QTest::newRow("position 20 owns no flag") << name(20) << 0 << 1u << 0 << 2 << "101" << true;
    QTest::newRow("position 24") << name(24) << 24 << 1u << 0 << 2 << "100" << true;
    QTest::newRow("position 73") << name(73) << 73 << 1u << 0 << 2 << "111" << true;
    QTest::newRow("position 84") << name(84) << 84 << 4194304u << 0 << 2 << "101" << true;
    QTest::newRow("position 105") << name(105) << 105 << 1u << 0 << 2 << "111" << false;
}

void tst_settings::customerIdentity()
{
    QFETCH(QString, company);
    QFETCH(int, flag);
    QFETCH(uint, languageDefault);
    QFETCH(int, skinDefault);
    QFETCH(int, recordTypeDefault);
    QFETCH(QString, switches);
    QFETCH(bool, autoLoginDevices);

    zqClientConfig config;
    QVERIFY(!config.identityApplied);
    config.setCompanyName(company, QStringLiteral("2.0.1"), true);
    QVERIFY(config.identityApplied);
    QVERIFY(config.completeVersion);
    QCOMPARE(config.version, QStringLiteral("2.0.1"));
    for (int position = 1; position <= kCustomerCount; ++position)
        QCOMPARE(config.isCustomer(position), position == flag);
    QCOMPARE(settingToUInt(config.languageDefault.def), languageDefault);
    QCOMPARE(settingToInt(config.skinIndex.def), skinDefault);
    QCOMPARE(settingToInt(config.recordType.def), recordTypeDefault);
    QCOMPARE(settingToInt(config.cloudRecordType.def), recordTypeDefault);
    QCOMPARE(QString::number(config.switchB) + QString::number(config.switchD) + QString::number(config.switchF),
             switches);
    QCOMPARE(settingToBool(config.firstAutoLoginDev.def), autoLoginDevices);
    QVERIFY(settingToBool(config.synchronize.def));
}

void tst_settings::identityStoresLanguageAndSkin()
{
    getUserConfig()->setValue(QStringLiteral("GeneralConfig/skinindex"), 0);
    {
        zqClientConfig config;
        config.setCompanyName(QString::fromLatin1(zqClientConfig::customerName(121)), QString(), false);
        QCOMPARE(readUserConfigInt(config.skinIndex), 1);
    }
    {
        zqClientConfig config;
        config.setCompanyName(QString::fromLatin1(zqClientConfig::customerName(104)), QString(), false);
    }
    zqClientConfig plain;
    plain.setCompanyName(QStringLiteral("Vendrik"), QString(), false);
    QCOMPARE(readIntSetting(plain.languageDefault), 2097152u);
}

void tst_settings::recordTypeDefaultFollowsIdentity()
{
    zqClientConfig config;
    QCOMPARE(config.getDefaultRecordType(), 0);
    config.setCompanyName(QString::fromLatin1(zqClientConfig::customerName(38)), QString(), false);
    QCOMPARE(config.getDefaultRecordType(), 1);
}

void tst_settings::fileSettingsFollowLoginMode()
{
    zqClientConfig *config = zqClientConfig::instance();
    getUserConfig()->setValue(QStringLiteral("FileConfig/picture"), QStringLiteral("/local/pictures"));
    getCloudConfig()->setValue(QStringLiteral("CloudFile/picture"), QStringLiteral("/cloud/pictures"));
    getCloudConfig()->setValue(QStringLiteral("FileConfig/DiskFree"), 777);
    g_loginMode = 0;
    QCOMPARE(config->getPicturePath(), QStringLiteral("/local/pictures"));
    QCOMPARE(config->getDiskFree(), 3000);
    g_loginMode = 2;
    QCOMPARE(config->getPicturePath(), QStringLiteral("/cloud/pictures"));
    QCOMPARE(config->getDiskFree(), 777);
    QCOMPARE(config->getDefaultDiskFree(), 3000);
    g_loginMode = 0;
}

void tst_settings::foldersCreatedOnlyWhenMissing()
{
    const QString storage = getStorageDir();
    QDir(storage).removeRecursively();
    QDir().mkpath(storage + QStringLiteral("/picture"));
    const QString hybrid = QDir::tempPath() + QStringLiteral("/zq-hybrid-%1").arg(QCoreApplication::applicationPid());
    getDeviceConfig()->setValue(QStringLiteral("HybridDetection/PicturePath"), hybrid);

    zqClientConfig config;
    QVERIFY(!QDir(storage + QStringLiteral("/picture/Alarm Capture")).exists());
    for (const char *dir : {"video/Manual Record", "video/Download Record", "config", "log", "alarmConfig",
                            "device/picture/Download Capture", "device/video/Alarm Record"})
        QVERIFY2(QDir(storage + QLatin1Char('/') + QLatin1String(dir)).exists(), dir);
    QVERIFY(!QDir(storage + QStringLiteral("/device/picture/Vehicle Management Capture")).exists());
    QVERIFY(QDir(hybrid).exists());
    QDir(hybrid).removeRecursively();
    QCOMPARE(config.facePicCacheDir, storage + QStringLiteral("/facePicChche"));
}

ZQ_TEST_MAIN(tst_settings)
#include "tst_settings.moc"
