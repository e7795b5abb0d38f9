#include "databasewrap.h"
#include "encryfile.h"
#include "zqclientconfig.h"
#include "zqclouduserforcmslogin.h"
#include "zqdbtestutil.h"
#include "zqtesthome.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kToken = QStringLiteral("tok-4f1c9e0a77");
const QString kSeparator = QStringLiteral("!@#$%");

QString base() { return DataBaseWrap::getDataBase(QStringLiteral("base"))->getDbPath(); }

// The sealed form as the table writes it, from its parts.
QString sealedOf(const QString &joined)
{
    return QString::fromUtf8(encryFile::instance()->encrypt(joined.toUtf8()));
}

QString storedPassword(int mode)
{
    return zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT Password FROM TCloudUser WHERE Mode = ?"),
                         {mode})
        .value(0)
        .toString();
}

} // namespace

class tst_cloudusertable : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        zqDbTestInit();
        QVERIFY(zqOpenFreshDatabases(m_dir.path()));
    }

    void cleanupTestCase() { QVERIFY(zqCloseDatabases()); }

    // Every case starts as the first start does: without the table.
    void init() { QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("DROP TABLE IF EXISTS TCloudUser"))); }

    void firstStartMakesTheTwoModes()
    {
        zqclouduserforcmslogin cache;
        QVERIFY(cache.find(0));
        QVERIFY(cache.find(1));
        QVERIFY(!cache.find(2));
        QCOMPARE(cache.find(0)->Repwd, false);
        QCOMPARE(cache.find(1)->Repwd, true);
        const TNUserForCMSCloud *client = cache.find(1);
        QVERIFY(client->Email.isEmpty() && client->Password.isEmpty() && client->DnsName.isEmpty());
        QCOMPARE(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT Mode FROM TCloudUser ORDER BY ID")),
                 QVariantList({0, 1}));
    }

    void roundTripKeepsTheTokenSealed()
    {
        {
            zqclouduserforcmslogin cache;
            TNUserForCMSCloud *user = cache.find(1);
            QVERIFY(user);
            user->Email = QStringLiteral("ann@example.org");
            user->Password = kToken;
            user->Uid = QStringLiteral("u-17");
            user->Uuid = QStringLiteral("t-9");
            user->DnsName = QStringLiteral("US");
            user->LockPwd = QStringLiteral("lock-only-in-memory");
            QVERIFY(cache.saveCloudUser(user));
            cache.find(0)->Email = QStringLiteral("bo@example.org");
            QVERIFY(cache.saveCloudUser(cache.find(0)));
        }
        const QString stored = storedPassword(1);
        QVERIFY(!stored.isEmpty());
        QVERIFY(!stored.contains(kToken));
        QCOMPARE(storedPassword(0), QString()); // an empty token stays empty text

        zqclouduserforcmslogin again;
        const TNUserForCMSCloud *user = again.find(1);
        QCOMPARE(user->Email, QStringLiteral("ann@example.org"));
        QCOMPARE(user->Password, kToken);
        QCOMPARE(user->Uid, QStringLiteral("u-17"));
        QCOMPARE(user->Uuid, QStringLiteral("t-9"));
        QCOMPARE(user->DnsName, QStringLiteral("US"));
        QCOMPARE(user->Repwd, true);
        QVERIFY(user->LockPwd.isEmpty());
        QCOMPARE(again.find(0)->Email, QStringLiteral("bo@example.org"));
    }

    void eachSealingTakesAFreshNonce()
    {
        const QString first = zqcloudusertable::encryptCloudPassword(kToken);
        const QString second = zqcloudusertable::encryptCloudPassword(kToken);
        QVERIFY(!first.isEmpty());
        QVERIFY(first != second);
        QCOMPARE(zqcloudusertable::decryptCloudPassword(first), kToken);
        QCOMPARE(zqcloudusertable::decryptCloudPassword(second), kToken);
    }

    void tokenReadsOnlyWithThisFileHostAndInstallation_data()
    {
        const QString stamp = zqcloudusertable::getBaseDbCreateTime();
        const QString host = QSysInfo::machineHostName();
        // A copy of the file is another file, whatever its content.
        const QString copy = QDir(m_dir.path()).filePath(QStringLiteral("copy.db"));
        QFile::remove(copy);
        QVERIFY(QFile::copy(base(), copy));
        const QString copyStamp = zqcloudusertable::creationStamp(copy);
        QVERIFY(!stamp.isEmpty());
        QVERIFY(copyStamp != stamp);

        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("this file") << sealedOf(kToken + kSeparator + stamp + kSeparator + host) << kToken;
        QTest::newRow("a copy") << sealedOf(kToken + kSeparator + copyStamp + kSeparator + host) << QString();
        QTest::newRow("another host") << sealedOf(kToken + kSeparator + stamp + kSeparator + host + "x") << QString();
        QTest::newRow("no stamp") << sealedOf(kToken + kSeparator + kSeparator + host) << QString();
        QTest::newRow("two parts") << sealedOf(kToken + kSeparator + stamp) << QString();
        QTest::newRow("four parts") << sealedOf(kToken + kSeparator + stamp + kSeparator + host + kSeparator)
                                    << QString();
        QTest::newRow("not sealed") << kToken << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void tokenReadsOnlyWithThisFileHostAndInstallation()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QCOMPARE(zqcloudusertable::decryptCloudPassword(stored), expected);
    }

    void anotherInstallationKeyReadsNothing()
    {
        const QString stored = zqcloudusertable::encryptCloudPassword(kToken);
        const QByteArray key = QByteArray::fromHex(readMainString(zqClientConfig::instance()->fileKey).toLatin1());
        QVERIFY(encryFile::instance()->setKey(QByteArray(encryFile::kKeyBytes, 'k')));
        const QString elsewhere = zqcloudusertable::decryptCloudPassword(stored);
        QVERIFY(encryFile::instance()->setKey(key));
        QVERIFY(elsewhere.isEmpty());
        QCOMPARE(zqcloudusertable::decryptCloudPassword(stored), kToken);
    }

    void stampWithoutBirthTimeFollowsTheFile()
    {
        const QString path = QDir(m_dir.path()).filePath(QStringLiteral("nobirth.db"));
        const QString copy = path + QStringLiteral(".copy");
        QFile::remove(path);
        QFile::remove(copy);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString stamp = zqcloudusertable::creationStamp(path, false);
        QVERIFY(!stamp.isEmpty());
        QCOMPARE(zqcloudusertable::creationStamp(path, false), stamp);
        // A file put in its place (a restore) is another file.
        QVERIFY(QFile::copy(path, copy));
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(copy, path));
        QVERIFY(zqcloudusertable::creationStamp(path, false) != stamp);
        QVERIFY(zqcloudusertable::creationStamp(QDir(m_dir.path()).filePath(QStringLiteral("none")), false).isEmpty());
    }

    void laterRowOfAModeWinsAndAMissingModeStaysMissing()
    {
        {
            zqclouduserforcmslogin first;
        }
        QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("DELETE FROM TCloudUser WHERE Mode = 0")));
        QVERIFY(zqExec(QStringLiteral("base"),
                       QStringLiteral("INSERT INTO TCloudUser(Mode,Email,Password,Uid,Uuid,Repwd,DnsName) "
                                      "VALUES(1,'later@example.org','','','',0,'DE')")));
        const qint64 later = zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT max(ID) FROM TCloudUser"))
                                 .value(0)
                                 .toLongLong();
        zqclouduserforcmslogin cache;
        QVERIFY(!cache.find(0));
        TNUserForCMSCloud *user = cache.find(1);
        QCOMPARE(user->ID, int(later));
        QCOMPARE(user->Email, QStringLiteral("later@example.org"));
        user->Email = QStringLiteral("changed@example.org");
        QVERIFY(cache.saveCloudUser(user));
        QCOMPARE(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT Email FROM TCloudUser WHERE ID = ?"),
                               {later}),
                 QVariantList({QStringLiteral("changed@example.org")}));
        QCOMPARE(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT count(*) FROM TCloudUser")).value(0),
                 QVariant(2));
    }

    void regionsThatMayNameAHost_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<bool>("valid");
        QTest::newRow("code") << "US" << true;
        QTest::newRow("test region") << "CeShi" << true;
        QTest::newRow("digits and hyphen") << "eu-2" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "us.evil.example" << false;
        QTest::newRow("path") << "us/x" << false;
        QTest::newRow("port") << "us:8443" << false;
        QTest::newRow("user part") << "a@evil" << false;
        QTest::newRow("space") << "u s" << false;
        QTest::newRow("leading hyphen") << "-us" << false;
        QTest::newRow("too long") << QString(64, QLatin1Char('a')) << false;
    }

    void regionsThatMayNameAHost()
    {
        QFETCH(QString, region);
        QFETCH(bool, valid);
        QCOMPARE(zqIsCloudRegion(region), valid);
    }
};

ZQ_TEST_MAIN(tst_cloudusertable)
#include "tst_cloudusertable.moc"
