#include "databasewrap.h"
#include "zqclientconfig.h"
#include "zqcredentials.h"
#include "zqdbtestutil.h"
#include "zqlegacymigration.h"
#include "zqtesthome.h"
#include "zqusertable.h"

#include <QTemporaryDir>

// The one-time copy of a legacy "dovrel security.db" into a new "base.db".
class tst_legacymigration : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void migratesUsersGroupsDevicesAndChannels();
    void unreadableLegacyFileChangesNothing();
    void cleanupTestCase();

private:
    QString makeLegacy();
    QTemporaryDir m_dir;
};

void tst_legacymigration::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
}

QString tst_legacymigration::makeLegacy()
{
    const QString path = zqCopyTemplate(QStringLiteral("Local"), m_dir.path(), QStringLiteral("dovrel security.db"));
    if (!zqOpenConnection(QStringLiteral("maker"), path))
        return QString();
    const QStringList statements{
        QStringLiteral("CREATE TABLE TUser(ID INTEGER PRIMARY KEY, Name TEXT, Password TEXT, Type INTEGER, LoginTimes INTEGER, "
                       "LastLoginTime TEXT, AutoLogin BOOL, RememberPwd BOOL, PwdLength INTEGER, LastLoginPwd TEXT)"),
        QStringLiteral("CREATE TABLE TGroup(ID INTEGER PRIMARY KEY, Name TEXT, parentID INTEGER)"),
        QStringLiteral("INSERT INTO TGroup VALUES(1, 'root', 0)"),
        QStringLiteral("INSERT INTO TGroup VALUES(2, 'custom', 1)"),
        QStringLiteral("INSERT INTO TGroup VALUES(5, 'nvr', 1)"),
        QStringLiteral("CREATE TABLE TDevice(ID INTEGER PRIMARY KEY, Address TEXT, DeviceID TEXT, IDType INTEGER, Port INTEGER, "
                       "User TEXT, Password TEXT, ChannelNum INTEGER, Name TEXT, IsVirtualDevice BOOL, FactoryType INTEGER, "
                       "encode INTEGER, AgreementType TEXT, EquipmentType TEXT, LoginType INTEGER, P2PID TEXT, GroupID INTEGER, "
                       "SupportFaceOP BOOL, AnalogNum INTEGER)"),
        QStringLiteral("INSERT INTO TDevice(ID, Name, GroupID) VALUES(4, 'nvr', 5)"),
        QStringLiteral("CREATE TABLE TGroupChannel(ID INTEGER PRIMARY KEY, Name TEXT, GroupID INTEGER, DeviceID INTEGER, NO INTEGER, "
                       "StreamType INTEGER, Reserve2 INTEGER)"),
        QStringLiteral("INSERT INTO TGroupChannel VALUES(20, 'cam 1', 5, 4, 0, 0, 0)"),
        QStringLiteral("INSERT INTO TGroupChannel VALUES(21, 'cam 1 copy', 2, 4, 0, 0, 0)"),
    };
    for (const QString &sql : statements) {
        if (!zqExec(QStringLiteral("maker"), sql))
            return QString();
    }
    zqExec(QStringLiteral("maker"), QStringLiteral("INSERT INTO TUser(ID, Name, Password, Type) VALUES(1, 'admin', ?, 0)"),
           {encodeDeviceText(QStringLiteral("legacypass"), builtInPasswordKey())}); // the legacy program's only key
    DataBaseWrap::closeDataBase(QStringLiteral("maker"));
    return path;
}

void tst_legacymigration::migratesUsersGroupsDevicesAndChannels()
{
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
    const QString legacy = makeLegacy();
    QVERIFY(!legacy.isEmpty());
    QVERIFY(zqMigrateLegacyDatabase(legacy));
    QVERIFY(!DataBaseWrap::getDataBase(QStringLiteral("dovrel security"))->isRunning());

    QVERIFY(zqusertable().login(QStringLiteral("admin"), QStringLiteral("legacypass"), false, false, nullptr));
    const auto base = [](const char *sql) { return zqQueryColumn(QStringLiteral("base"), QString::fromLatin1(sql)); };
    // The legacy custom root (2) becomes the largest legacy id plus one; the legacy root is not copied.
    QCOMPARE(base("SELECT ID || ':' || Name FROM TGroup WHERE ID > 2 ORDER BY ID"), (QVariantList{"5:nvr", "6:custom"}));
    QCOMPARE(base("SELECT ID || ':' || GroupID FROM TDevice"), QVariantList{"4:5"});
    QCOMPARE(base("SELECT ID || ':' || GroupID FROM TGroupChannel ORDER BY ID"), (QVariantList{"20:5", "21:6"}));
    ZQ_TRY_COMPARE(base("SELECT count(*) FROM TChannelRight WHERE ChRights = 4294967295"), QVariantList{2});
    ZQ_TRY_COMPARE(zqQueryColumn(QStringLiteral("Alarm"), QStringLiteral("SELECT isChannel || ':' || ChannelID FROM TChannelAlarmConfig "
                                                                      "ORDER BY isChannel, ChannelID")),
                 (QVariantList{"0:4", "1:20", "1:21"}));
}

void tst_legacymigration::unreadableLegacyFileChangesNothing()
{
    QVERIFY(zqOpenFreshDatabases(m_dir.path()));
    const QString legacy = m_dir.filePath(QStringLiteral("garbage.db"));
    QFile file(legacy);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'g'));
    file.close();
    QVERIFY(!zqMigrateLegacyDatabase(legacy));
    QCOMPARE(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT count(*) FROM TUser")), QVariantList{0});
}

void tst_legacymigration::cleanupTestCase() { QVERIFY(zqCloseDatabases()); }

ZQ_TEST_MAIN(tst_legacymigration)
#include "tst_legacymigration.moc"
