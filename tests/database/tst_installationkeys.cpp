#include "databasewrap.h"
#include "encryfile.h"
#include "zqclientconfig.h"
#include "zqcredentials.h"
#include "zqdbtestutil.h"
#include "zqinstallationkeys.h"
#include "zqsqlcipherdriver.h"
#include "zqtesthome.h"

#include <QSettings>
#include <QTemporaryDir>

// The installation's keys on real files: a "base.db" of an earlier version moved under them, whatever start it is
// that a crash interrupted.
class tst_installationkeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void settingsBecomeOwnerOnly();
    void fileKeyMadeOnceAndHandedOver();
    void upgradeLosesNothingWhereverItStopped_data();
    void upgradeLosesNothingWhereverItStopped();
    void fileThatCannotBeMovedStaysReadable();

private:
    QTemporaryDir m_dir;
    QString m_earlier; // "base.db" as an earlier version left it, under the built-in keys
    QString m_moved;
};

namespace {

struct KeySettings
{
    QString database;
    QString newDatabase;
    QString password;
    QString newPassword;
};

KeySettings readKeys()
{
    const zqClientConfig *config = zqClientConfig::instance();
    return {readMainString(config->databaseKey), readMainString(config->newDatabaseKey),
            readMainString(config->passwordKey), readMainString(config->newPasswordKey)};
}

void writeKeys(const KeySettings &keys)
{
    const zqClientConfig *config = zqClientConfig::instance();
    QSettings *settings = getMainSettings();
    const QPair<QString, QString> items[] = {{config->databaseKey.key, keys.database},
                                             {config->newDatabaseKey.key, keys.newDatabase},
                                             {config->passwordKey.key, keys.password},
                                             {config->newPasswordKey.key, keys.newPassword}};
    for (const auto &item : items) {
        if (item.second.isEmpty())
            settings->remove(item.first);
        else
            settings->setValue(item.first, item.second);
    }
    settings->sync();
}

void copyEarlierFile(const QString &from, const QString &to)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal")}) {
        QFile::remove(to + suffix);
        QFile::copy(from + suffix, to + suffix);
    }
}

// What a start does with the keys, up to the point where the stored texts are read.
bool start(const QString &path)
{
    return zqInstallationKeys::prepare() && zqOpenConnection(QStringLiteral("base"), path) && zqInstallationKeys::finish();
}

// The keys a start made before it stopped.
QString madeDatabaseKey() { return zqInstallationKeys::rawDatabaseKey(QByteArray(32, '\x3c')); }
const char *const kMadePasswordKey = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

} // namespace

void tst_installationkeys::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
    zqCaptureLog();
    // The earlier version ran "base" with a write-ahead log; a crash left its last commit only in the log.
    const QString live = m_dir.filePath(QStringLiteral("live.db"));
    m_earlier = m_dir.filePath(QStringLiteral("earlier.db"));
    QVERIFY(zqWriteEarlierBase(live, builtInDatabaseKey(), builtInPasswordKey()));
    QCOMPARE(zqQueryFile(live, builtInDatabaseKey(),
                         {QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("UPDATE TDevice SET Name = 'nvr, renamed'")},
                         QString(), m_earlier),
             QVariantList{QStringLiteral("wal")});
    QVERIFY(QFileInfo(m_earlier + QStringLiteral("-wal")).size() > 0);
    // Moved under the key made for it, its texts still under the built-in key.
    m_moved = m_dir.filePath(QStringLiteral("moved.db"));
    QVERIFY(zqWriteEarlierBase(m_moved, madeDatabaseKey(), builtInPasswordKey()));
}

void tst_installationkeys::cleanup() { QVERIFY(zqCloseDatabases()); }

void tst_installationkeys::settingsBecomeOwnerOnly()
{
    const QFileInfo file(getMainSettingsFile());
    QVERIFY(QFile::setPermissions(file.filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                       | QFileDevice::ReadOther));
    QVERIFY(QFile::setPermissions(file.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                   | QFileDevice::ReadOther | QFileDevice::ExeOther));
    QVERIFY(zqInstallationKeys::prepare());
    QCOMPARE(zqFileMode(file.filePath()), 0600);
    QCOMPARE(zqFileMode(file.path()), 0700);
}

void tst_installationkeys::fileKeyMadeOnceAndHandedOver()
{
    const zqClientConfig *config = zqClientConfig::instance();
    getMainSettings()->setValue(config->fileKey.key, QString::fromLatin1(encryFile::builtInKey().toHex()));
    QVERIFY(zqInstallationKeys::prepare());
    const QString made = readMainString(config->fileKey);
    const QByteArray key = zqInstallationKeys::fileKeyBytes(made);
    QCOMPARE(key.size(), zqInstallationKeys::kFileKeyBytes);
    QVERIFY(key != encryFile::builtInKey());
    QVERIFY(zqInstallationKeys::prepare());
    QCOMPARE(readMainString(config->fileKey), made);

    const QByteArray sealed = encryFile::instance()->encrypt("cloud token");
    encryFile reader;
    QVERIFY(reader.setKey(key));
    QCOMPARE(reader.decrypt(sealed), QByteArray("cloud token"));
}

void tst_installationkeys::upgradeLosesNothingWhereverItStopped_data()
{
    // Where the start that began the upgrade stopped; each row is the state that leaves. The plain upgrade of an
    // earlier version's files is the start-up test's.
    QTest::addColumn<QString>("stoppedAt");
    QTest::newRow("new keys made, re-keyed copy half written") << "keys made";
    QTest::newRow("file moved, its key not yet taken") << "file moved";
    QTest::newRow("texts moved, no key taken") << "texts moved";
    QTest::newRow("database key taken, texts not moved") << "database key taken";
    QTest::newRow("not begun: earlier keys of the installation's own") << "own keys";
}

void tst_installationkeys::upgradeLosesNothingWhereverItStopped()
{
    QFETCH(QString, stoppedAt);
    zqTakeCapturedLog();
    const QString path = m_dir.filePath(QStringLiteral("base.db"));
    const QString databaseKey = madeDatabaseKey();
    const QString passwordKey = QString::fromLatin1(kMadePasswordKey);
    const QString ownPassphrase = QStringLiteral("a passphrase of this installation");

    KeySettings keys{QString(), databaseKey, QString(), passwordKey};
    if (stoppedAt == QLatin1String("keys made")) {
        copyEarlierFile(m_earlier, path);
        QFile copy(path + QStringLiteral(".zqenc"));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(QByteArray(3000, 'c'));
    } else if (stoppedAt == QLatin1String("own keys")) {
        keys = {ownPassphrase, QString(), passwordKey, QString()};
        QVERIFY(zqWriteEarlierBase(path, ownPassphrase, zqInstallationKeys::passwordKeyBytes(passwordKey)));
    } else {
        copyEarlierFile(m_moved, path);
    }
    if (stoppedAt == QLatin1String("database key taken"))
        keys = {databaseKey, QString(), QString(), passwordKey};
    writeKeys(keys);
    if (stoppedAt == QLatin1String("texts moved")) {
        // The start got as far as the transaction and stopped before the settings were written.
        QVERIFY(start(path));
        QVERIFY(zqCloseDatabases());
        writeKeys(keys);
    }

    QVERIFY(start(path));
    const KeySettings after = readKeys();
    QVERIFY(zqInstallationKeys::isRawDatabaseKey(after.database));
    QVERIFY(after.newDatabase.isEmpty());
    QVERIFY(after.newPassword.isEmpty());
    // Keys already made are the ones taken: a file moved under a key that was then replaced would be lost.
    if (stoppedAt != QLatin1String("own keys"))
        QCOMPARE(after.database, databaseKey);
    QCOMPARE(after.password, passwordKey);
    QVariantList stored;
    for (const QString &text : zqEarlierTexts())
        stored << encodeDeviceText(text);
    QCOMPARE(zqQueryColumn(QStringLiteral("base"), QString::fromLatin1(kEarlierTextsQuery)), stored);
    QVERIFY(decodeDeviceText(stored.first().toString(), builtInPasswordKey()) != zqEarlierTexts().first());
    if (stoppedAt == QLatin1String("keys made"))
        QCOMPARE(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT Name FROM TDevice")),
                 QVariantList{QStringLiteral("nvr, renamed")});
    QVERIFY(zqCloseDatabases());

    QVERIFY(zqReadsWithKey(path, after.database));
    for (const QString &left : {QStringLiteral(".zqenc"), QStringLiteral("-wal")})
        QVERIFY(!QFile::exists(path + left));
    const QString log = zqTakeCapturedLog().join(QLatin1Char('\n'));
    for (const QString &key : {after.database.mid(2, 64), after.password, ownPassphrase})
        QVERIFY2(!log.contains(key, Qt::CaseInsensitive), qPrintable(log));
}

void tst_installationkeys::fileThatCannotBeMovedStaysReadable()
{
    const QString path = m_dir.filePath(QStringLiteral("unmovable.db"));
    copyEarlierFile(m_earlier, path);
    writeKeys(KeySettings());
    // Nothing can be written where the re-keyed copy goes.
    QVERIFY(QDir().mkpath(path + QStringLiteral(".zqenc")));

    QVERIFY(zqInstallationKeys::prepare());
    QVERIFY(zqOpenConnection(QStringLiteral("base"), path));
    QVERIFY(!zqInstallationKeys::finish());
    const KeySettings stuck = readKeys();
    QVERIFY(stuck.database.isEmpty());
    QVERIFY(zqInstallationKeys::isRawDatabaseKey(stuck.newDatabase));
    const QVariantList password{encodeDeviceText(zqEarlierTexts().at(1))};
    QCOMPARE(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT Password FROM TDevice")), password);
    QVERIFY(zqCloseDatabases());

    QVERIFY(QDir(path + QStringLiteral(".zqenc")).removeRecursively());
    QVERIFY(start(path));
    QCOMPARE(readKeys().database, stuck.newDatabase);
    QCOMPARE(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT Password FROM TDevice")), password);
    QVERIFY(zqCloseDatabases());
    QVERIFY(zqReadsWithKey(path, stuck.newDatabase));
}

ZQ_TEST_MAIN(tst_installationkeys)
#include "tst_installationkeys.moc"
