#include "zqclientconfig.h"
#include "zqmigration.h"
#include "zqsqlcipherdriver.h"
#include "zqtesthome.h"

#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {
const QString kOtherInstallationKey = QStringLiteral("x'%1'").arg(QString::fromLatin1(QByteArray(32, '\x7e').toHex()));
} // namespace

class tst_migration : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void mergeIniKeepsOwnKeysAndAddsBackupKeys();
    void mergeIniLanguageRule_data();
    void mergeIniLanguageRule();
    void mergeIniKeepsUnreadableBackup();
    void mergeIniWithoutBackup();
    void copyRows_data();
    void copyRows();
    void mergeEncryptedBackup_data();
    void mergeEncryptedBackup();

private:
    QString writeIni(const QString &name, const QString &text);
    QString makeBackup(const QString &name, const QString &key, const QStringList &statements);
    QTemporaryDir m_dir;
};

void tst_migration::initTestCase()
{
    setConfigNames(QStringLiteral("plarixtest"), QString::fromLatin1(ZQ_PROGRAM_DIR), QStringLiteral("Vendrik"));
    QVERIFY(m_dir.isValid());
    zqRegisterSqlDrivers();
    // The raw key this installation keeps its databases under.
    getMainSettings()->setValue(zqClientConfig::instance()->databaseKey.key,
                                QStringLiteral("x'%1'").arg(QString::fromLatin1(QByteArray(32, '\x5c').toHex())));
}

QString tst_migration::writeIni(const QString &name, const QString &text)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(text.toUtf8());
    return path;
}

void tst_migration::mergeIniKeepsOwnKeysAndAddsBackupKeys()
{
    const QString fresh = writeIni(QStringLiteral("new1.ini"),
                                   QStringLiteral("[function-customize]\ncompany_name=Norvel\nversion=2.0\n"));
    const QString backup = writeIni(QStringLiteral("old1.ini"),
                                    QStringLiteral("[function-customize]\nversion=1.0\nLastCloudLoginType=true\n"
                                                   "[GeneralConfig]\nnote=it's kept\n"));
    QVERIFY(mergeOldIni(fresh, backup, true));
    QVERIFY(!QFile::exists(backup));
    QSettings merged(fresh, QSettings::IniFormat);
    QCOMPARE(merged.value(QStringLiteral("function-customize/version")).toString(), QStringLiteral("2.0"));
    QCOMPARE(merged.value(QStringLiteral("function-customize/LastCloudLoginType")).toString(), QStringLiteral("true"));
    QCOMPARE(merged.value(QStringLiteral("GeneralConfig/note")).toString(), QStringLiteral("it's kept"));
}

void tst_migration::mergeIniLanguageRule_data()
{
    QTest::addColumn<QString>("newText");
    QTest::addColumn<QString>("backupCurrent");
    QTest::addColumn<uint>("expected");

    const QString withMask = QStringLiteral("[function-customize]\nLanguageMask=%1\nLanguageCurrent=1\n");
    QTest::newRow("bit outside the mask") << withMask.arg(1) << "8" << 1u;
    QTest::newRow("bit inside the mask") << withMask.arg(9) << "8" << 8u;
    QTest::newRow("new file without current") << QStringLiteral("[function-customize]\nLanguageMask=1\n") << "8" << 8u;
}

void tst_migration::mergeIniLanguageRule()
{
    QFETCH(QString, newText);
    QFETCH(QString, backupCurrent);
    QFETCH(uint, expected);
    // Distinct files per row: settings objects of one process share what they read of a file.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString fresh = writeIni(QStringLiteral("new2-%1.ini").arg(tag), newText);
    const QString backup =
        writeIni(QStringLiteral("old2-%1.ini").arg(tag), QStringLiteral("[function-customize]\nLanguageCurrent=%1\n").arg(backupCurrent));
    QVERIFY(mergeOldIni(fresh, backup, true));
    QSettings merged(fresh, QSettings::IniFormat);
    QCOMPARE(settingToUInt(merged.value(QStringLiteral("function-customize/LanguageCurrent"))), expected);
}

void tst_migration::mergeIniKeepsUnreadableBackup()
{
    const QString fresh = writeIni(QStringLiteral("new3.ini"), QStringLiteral("[a]\nb=1\n"));
    // A backup that exists but cannot be read as a file.
    const QString backup = m_dir.filePath(QStringLiteral("old3.ini"));
    QVERIFY(QDir().mkpath(backup));
    QVERIFY(!mergeOldIni(fresh, backup, true));
    QVERIFY(QFileInfo::exists(backup));
}

void tst_migration::mergeIniWithoutBackup()
{
    const QString fresh = writeIni(QStringLiteral("new4.ini"), QStringLiteral("[a]\nb=1\n"));
    QVERIFY(mergeOldIni(fresh, m_dir.filePath(QStringLiteral("missing.ini")), true));
}

void tst_migration::copyRows_data()
{
    QTest::addColumn<QString>("backupSchema");
    QTest::addColumn<QString>("newSchema");
    QTest::addColumn<QString>("backupRows"); // statements run on the backup
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("check");      // query on the new table
    QTest::addColumn<QString>("expected");   // its rows joined with '|'

    QTest::newRow("same columns, apostrophe kept")
        << "CREATE TABLE t(ID INTEGER PRIMARY KEY, Name TEXT)" << "CREATE TABLE t(ID INTEGER PRIMARY KEY, Name TEXT)"
        << "INSERT INTO t VALUES(1,'it''s');INSERT INTO t VALUES(2,NULL)" << true
        << "SELECT ID||':'||Name FROM t ORDER BY ID" << "1:it's|2:";
    QTest::newRow("fewer backup columns take defaults")
        << "CREATE TABLE t(ID INTEGER PRIMARY KEY, Name TEXT)"
        << "CREATE TABLE t(ID INTEGER PRIMARY KEY, Extra INTEGER DEFAULT 7, Name TEXT)"
        << "INSERT INTO t VALUES(3,'x')" << true << "SELECT ID||':'||Extra||':'||Name FROM t" << "3:7:x";
    QTest::newRow("integer null becomes 0")
        << "CREATE TABLE t(ID INTEGER PRIMARY KEY, N INTEGER)" << "CREATE TABLE t(ID INTEGER PRIMARY KEY, N INTEGER)"
        << "INSERT INTO t VALUES(1,NULL)" << true << "SELECT N FROM t" << "0";
    QTest::newRow("binary stays binary")
        << "CREATE TABLE t(ID INTEGER PRIMARY KEY, B BLOB)" << "CREATE TABLE t(ID INTEGER PRIMARY KEY, B BLOB)"
        << "INSERT INTO t VALUES(1,X'00FF10')" << true << "SELECT hex(B) FROM t" << "00FF10";
    QTest::newRow("backup column missing in new table")
        << "CREATE TABLE t(ID INTEGER PRIMARY KEY, Gone TEXT)" << "CREATE TABLE t(ID INTEGER PRIMARY KEY)"
        << "INSERT INTO t VALUES(1,'a')" << false << "SELECT count(*) FROM t" << "0";
    QTest::newRow("duplicate primary key fails")
        << "CREATE TABLE t(ID INTEGER PRIMARY KEY, Name TEXT)"
        << "CREATE TABLE t(ID INTEGER PRIMARY KEY, Name TEXT);INSERT INTO t VALUES(1,'template')"
        << "INSERT INTO t VALUES(1,'backup')" << false << "SELECT Name FROM t" << "template";
}

void tst_migration::copyRows()
{
    QFETCH(QString, backupSchema);
    QFETCH(QString, newSchema);
    QFETCH(QString, backupRows);
    QFETCH(bool, ok);
    QFETCH(QString, check);
    QFETCH(QString, expected);

    QString rows;
    {
        QSqlDatabase from = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("from"));
        from.setDatabaseName(QStringLiteral(":memory:"));
        QSqlDatabase to = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("to"));
        to.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(from.open() && to.open());
        QSqlQuery qFrom(from);
        QSqlQuery qTo(to);
        for (const QString &sql : (backupSchema + QLatin1Char(';') + backupRows).split(QLatin1Char(';')))
            QVERIFY2(qFrom.exec(sql), qPrintable(sql));
        for (const QString &sql : newSchema.split(QLatin1Char(';')))
            QVERIFY2(qTo.exec(sql), qPrintable(sql));

        QCOMPARE(copyTableRows(qFrom, qTo, QStringLiteral("t")), ok);

        QSqlQuery result(to);
        QVERIFY(result.exec(check));
        QStringList values;
        while (result.next())
            values << result.value(0).toString();
        rows = values.join(QLatin1Char('|'));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("from"));
    QSqlDatabase::removeDatabase(QStringLiteral("to"));
    QCOMPARE(rows, expected);
}

// An encrypted copy of the template with some rows of our own, as an earlier installation leaves it.
QString tst_migration::makeBackup(const QString &name, const QString &key, const QStringList &statements)
{
    const QString path = m_dir.filePath(name);
    QFile::remove(path);
    if (!QFile::copy(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/sqldatabase/base.db"), path))
        return QString();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("SQLITECIPHER"), QStringLiteral("backup-maker"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        for (const QString &sql : statements)
            ok = ok && query.exec(sql);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("backup-maker"));
    // Keyed once written: writing under a passphrase would cost another key derivation.
    return ok && zqRekeyDatabaseFile(path, QByteArray(), key.toUtf8()) == zqRekeyResult::Done ? path : QString();
}

void tst_migration::mergeEncryptedBackup_data()
{
    QTest::addColumn<QString>("key"); // empty: the installation's own
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<bool>("merged");
    const QStringList rows{QStringLiteral("INSERT INTO TUser(Name, Password, Type) VALUES('admin', 'pbkdf2-sha256$1$c2FsdA==$aGFzaA==', 0)"),
                           QStringLiteral("INSERT INTO TGroup(Name, parentID) VALUES('Hall', 1)"),
                           QStringLiteral("INSERT INTO TRight(Name, Right) VALUES('guards', 16)")};
    QTest::newRow("rows beside the template's own") << QString() << rows << true;
    QTest::newRow("written by an earlier version") << builtInDatabaseKey() << rows << true;
    QTest::newRow("another installation's") << kOtherInstallationKey << rows << false;
    QTest::newRow("a template row changed") << QString() << (QStringList(rows) << QStringLiteral("UPDATE TGroup SET Name = 'mine' WHERE ID = 2"))
                                            << false;
}

void tst_migration::mergeEncryptedBackup()
{
    QFETCH(QString, key);
    QFETCH(QStringList, statements);
    QFETCH(bool, merged);
    const bool rightKey = key != kOtherInstallationKey;
    if (key.isEmpty())
        key = readMainString(zqClientConfig::instance()->databaseKey);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString backup = makeBackup(QStringLiteral("backup-%1.db").arg(tag), key, statements);
    QVERIFY(!backup.isEmpty());
    const QString fresh = m_dir.filePath(QStringLiteral("fresh-%1.db").arg(tag));
    QVERIFY(QFile::copy(QString::fromLatin1(ZQ_PROGRAM_DIR) + QStringLiteral("/sqldatabase/base.db"), fresh));
    QFile::setPermissions(fresh, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QCOMPARE(mergeOldDatabase(fresh, backup, true), merged);
    QVERIFY(QFile::exists(backup));
    QStringList found;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(fresh);
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const char *sql : {"SELECT count(*) FROM TUser", "SELECT count(*) FROM TGroup", "SELECT count(*) FROM TRight"}) {
            QVERIFY(query.exec(QString::fromLatin1(sql)) && query.next());
            found << query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    if (merged)
        QCOMPARE(found, (QStringList{"1", "3", "2"}));
    else if (!rightKey)
        QCOMPARE(found, (QStringList{"0", "2", "1"}));
}

ZQ_TEST_MAIN(tst_migration)
#include "tst_migration.moc"
