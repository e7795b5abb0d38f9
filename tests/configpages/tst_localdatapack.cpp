// The local-data pack with real database files: export then import into another data folder, the swap at
// restart, and the packs that must change nothing: a wrong password, a truncated or lengthened pack, a pack whose
// database does not open here, a file that is no pack, and an import asked for by someone not the administrator.
#include "zqclientconfig.h"
#include "zqclientmsgpopup.h"
#include "zqcredentials.h"
#include "zqcurrentuser.h"
#include "zqdbtestutil.h"
#include "zqlanguagetable.h"
#include "zqlocaldatapack.h"
#include "zqtesthome.h"
#include "zquser.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QString kPassword = QStringLiteral("472913");
const QByteArray kScreen = "<screens><screen id=\"1\"/></screens>";
const QByteArray kPicture = QByteArray(5000, 'p') + "end";
const QString kDevicePassword = QStringLiteral("cam-pass-9");
const QByteArray kUserConfig = "[GeneralConfig]\nskinindex=1\n";

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString baseKey() { return databaseKeyCandidates().first(); }

QStringList groupNames(const QString &baseFile)
{
    QStringList names;
    for (const QVariant &v : zqQueryFile(baseFile, baseKey(), {QStringLiteral("SELECT Name FROM TGroup ORDER BY ID")}))
        names << v.toString();
    return names;
}

// Every file of a folder tree, by path relative to it.
QStringList filesUnder(const QString &root)
{
    QStringList files;
    const QDir dir(root);
    for (const QFileInfo &i : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (i.isDir()) {
            for (const QString &inner : filesUnder(i.filePath()))
                files << i.fileName() + QLatin1Char('/') + inner;
        } else {
            files << i.fileName();
        }
    }
    return files;
}

} // namespace

class tst_localdatapack : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void roundTrip();
    void refusedPacks_data();
    void refusedPacks();
    void databaseThatDoesNotOpen();
    void plainDatabase();
    void administratorOnly_data();
    void administratorOnly();

private:
    QString pack() const { return m_out.filePath(QLatin1String(zqlocaldatapack::kPackName)); }
    QString targetIni() const { return m_target->filePath(QStringLiteral("settings/UserConfig.ini")); }

    QTemporaryDir m_source;
    QTemporaryDir m_out;
    std::unique_ptr<QTemporaryDir> m_target;
    QString m_sourceIni;
};

void tst_localdatapack::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_source.isValid() && m_out.isValid());
    QVERIFY(zqOpenFreshDatabases(m_source.path()));
    // Committed just now: the pack must carry it although the write-ahead log may still hold it.
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("INSERT INTO TGroup(Name, parentID) VALUES(?, 1)"),
                   {QStringLiteral("moved group")}));
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("INSERT INTO TDevice(Name, Password) VALUES(?, ?)"),
                   {QStringLiteral("camera"), encodeDeviceText(kDevicePassword)}));
    QVERIFY(writeFile(m_source.filePath(QStringLiteral("screen.xml")), kScreen));
    QVERIFY(writeFile(m_source.filePath(QStringLiteral("E-Map/floor1.png")), kPicture));
    QVERIFY(writeFile(m_source.filePath(QStringLiteral("E-Map/empty.jpg")), QByteArray()));
    QVERIFY(writeFile(m_source.filePath(QStringLiteral("E-Map/two words.png")), "x"));
    m_sourceIni = m_source.filePath(QStringLiteral("UserConfig.ini"));
    QVERIFY(writeFile(m_sourceIni, kUserConfig));

    zqlocaldatapack source(m_source.path(), m_sourceIni);
    const zqlocaldatapack::Result r = source.exportTo(m_out.path(), kPassword, true);
    QCOMPARE(int(r.status), int(zqlocaldatapack::Ok));
    QCOMPARE(r.path, pack());
    QCOMPARE(filesUnder(m_out.path()), QStringList{QLatin1String(zqlocaldatapack::kPackName)});
}

void tst_localdatapack::cleanupTestCase()
{
    zqCurrentUser::clear();
    QVERIFY(zqCloseDatabases());
}

void tst_localdatapack::init()
{
    m_target.reset(new QTemporaryDir);
    QVERIFY(m_target->isValid());
}

void tst_localdatapack::roundTrip()
{
    // The header line: Base64 of a fresh random salt of letters and digits and the sealed header.
    const QByteArray line = readFile(pack()).split('\n').first();
    const QByteArray block = QByteArray::fromBase64(line);
    QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{32}$")).match(QString::fromLatin1(block.left(32))).hasMatch());
    QVERIFY(!block.contains("floor1.png"));

    // The target already has files of its own; the import changes none of them until the swap.
    QVERIFY(writeFile(m_target->filePath(QStringLiteral("screen.xml")), "old screen"));
    QVERIFY(writeFile(targetIni(), "[old]\n"));
    zqlocaldatapack target(m_target->path(), targetIni());
    const zqlocaldatapack::Result r = target.importFile(pack(), kPassword);
    QCOMPARE(int(r.status), int(zqlocaldatapack::Ok));
    QVERIFY(r.restart);
    QCOMPARE(readFile(m_target->filePath(QStringLiteral("screen.xml"))), QByteArray("old screen"));
    QCOMPARE(filesUnder(m_target->path()),
             (QStringList{QStringLiteral("newAlarm.db"), QStringLiteral("newE-Map/floor1.png"),
                          QStringLiteral("newLocal.db"), QStringLiteral("newbase.db"), QStringLiteral("newscreen.xml"),
                          QStringLiteral("screen.xml"), QStringLiteral("settings/UserConfig.ini"),
                          QStringLiteral("settings/newUserConfig.ini")}));

    // The restart, after the connections are closed.
    QStringList errors;
    QVERIFY(target.swapInStagedFiles(&errors));
    QCOMPARE(errors, QStringList());
    QCOMPARE(readFile(m_target->filePath(QStringLiteral("screen.xml"))), kScreen);
    QCOMPARE(readFile(m_target->filePath(QStringLiteral("oldscreen.xml"))), QByteArray("old screen"));
    QCOMPARE(readFile(m_target->filePath(QStringLiteral("E-Map/floor1.png"))), kPicture);
    QVERIFY(!QFile::exists(m_target->filePath(QStringLiteral("E-Map/empty.jpg"))));
    QVERIFY(!QFile::exists(m_target->filePath(QStringLiteral("E-Map/two words.png"))));
    QCOMPARE(readFile(targetIni()), kUserConfig);
    QCOMPARE(groupNames(m_target->filePath(QStringLiteral("base.db"))), groupNames(m_source.filePath(QStringLiteral("base.db"))));
    QVERIFY(groupNames(m_target->filePath(QStringLiteral("base.db"))).contains(QStringLiteral("moved group")));
    // The pack carried the device password under its own key; the target holds it under the built-in one with that
    // key's check, which its next start moves under its own.
    const QVariantList stored = zqQueryFile(m_target->filePath(QStringLiteral("base.db")), baseKey(),
                                            {QStringLiteral("SELECT Password FROM TDevice WHERE Name = 'camera'")});
    QCOMPARE(stored.size(), 1);
    QCOMPARE(decodeDeviceText(stored.first().toString(), builtInPasswordKey()), kDevicePassword);
    QCOMPARE(readFile(m_target->filePath(QStringLiteral("Alarm.db"))),
             readFile(m_source.filePath(QStringLiteral("Alarm.db"))));
    QVERIFY(!QFile::exists(m_target->filePath(QStringLiteral("newbase.db"))));
    QVERIFY(!QDir(m_target->filePath(QStringLiteral("newE-Map"))).exists());
}

void tst_localdatapack::refusedPacks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("status");
    const QByteArray whole = readFile(pack());
    QTest::newRow("wrong password") << whole << QStringLiteral("99999") << int(zqlocaldatapack::WrongPassword);
    QTest::newRow("truncated") << whole.left(whole.size() - 10) << kPassword << int(zqlocaldatapack::Truncated);
    QTest::newRow("only the header") << whole.left(whole.indexOf('\n') + 1) << kPassword
                                     << int(zqlocaldatapack::Truncated);
    QTest::newRow("bytes appended") << whole + "tail" << kPassword << int(zqlocaldatapack::Truncated);
    QTest::newRow("empty") << QByteArray() << kPassword << int(zqlocaldatapack::NotAPack);
    QTest::newRow("not Base64") << QByteArray("%%%%\n") + whole << kPassword << int(zqlocaldatapack::NotAPack);
    QTest::newRow("header too short") << QByteArray("c2hvcnQ=\n") << kPassword << int(zqlocaldatapack::NotAPack);
}

void tst_localdatapack::refusedPacks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, password);
    const QString file = m_target->filePath(QStringLiteral("in/base.bin"));
    QVERIFY(writeFile(file, bytes));
    QVERIFY(writeFile(m_target->filePath(QStringLiteral("screen.xml")), "mine"));
    zqlocaldatapack target(m_target->path(), targetIni());
    const zqlocaldatapack::Result r = target.importFile(file, password);
    QTEST(int(r.status), "status");
    QVERIFY(!r.restart);
    QVERIFY(!zqlocaldatapack::statusText(r.status).isEmpty());
    QCOMPARE(filesUnder(m_target->path()), (QStringList{QStringLiteral("in/base.bin"), QStringLiteral("screen.xml")}));
}

void tst_localdatapack::databaseThatDoesNotOpen()
{
    // A source whose base database is no database: the pack is written, but its import stages nothing.
    QTemporaryDir broken;
    QVERIFY(writeFile(broken.filePath(QStringLiteral("base.db")), QByteArray(4096, 'x')));
    QVERIFY(QFile::copy(m_source.filePath(QStringLiteral("Alarm.db")), broken.filePath(QStringLiteral("Alarm.db"))));
    QVERIFY(writeFile(broken.filePath(QStringLiteral("screen.xml")), kScreen));
    zqlocaldatapack source(broken.path(), QString());
    QTemporaryDir out;
    QCOMPARE(int(source.exportTo(out.path(), kPassword, false).status), int(zqlocaldatapack::Ok));
    zqlocaldatapack target(m_target->path(), targetIni());
    const zqlocaldatapack::Result r =
        target.importFile(QDir(out.path()).filePath(QLatin1String(zqlocaldatapack::kPackName)), kPassword);
    QCOMPARE(int(r.status), int(zqlocaldatapack::BadDatabase));
    QCOMPARE(filesUnder(m_target->path()), QStringList());
    // An export into a folder that is not there writes nothing.
    QCOMPARE(int(source.exportTo(out.filePath(QStringLiteral("gone")), kPassword, false).status),
             int(zqlocaldatapack::FolderMissing));
}

void tst_localdatapack::plainDatabase()
{
    zqlocaldatapack target(m_target->path(), targetIni());
    const QString alarm = m_source.filePath(QStringLiteral("Alarm.db"));
    QCOMPARE(int(target.importFile(alarm, QString()).status), int(zqlocaldatapack::BadDatabase));
    QCOMPARE(filesUnder(m_target->path()), QStringList());

    const QString copy = m_target->filePath(QStringLiteral("in/copy.db"));
    QVERIFY(QDir().mkpath(QFileInfo(copy).absolutePath()));
    QVERIFY(QFile::copy(m_source.filePath(QStringLiteral("base.db")), copy));
    const zqlocaldatapack::Result r = target.importFile(copy, QString());
    QCOMPARE(int(r.status), int(zqlocaldatapack::Ok));
    QVERIFY(r.restart);
    QCOMPARE(readFile(m_target->filePath(QStringLiteral("newbase.db"))), readFile(copy));
}

void tst_localdatapack::administratorOnly_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("no user") << -1;
    QTest::newRow("ordinary user") << 1;
}

void tst_localdatapack::administratorOnly()
{
    QFETCH(int, type);
    zqCurrentUser::clear();
    if (type >= 0) {
        auto user = std::make_shared<zquser>();
        user->name = QStringLiteral("admin");
        user->type = type;
        zqCurrentUser::set(user);
    }
    // Refused before any dialog: nothing waits for an answer here.
    QVERIFY(!zqlocaldatapack::runImport(nullptr));
    QCOMPARE(zqclientmsgpopup::getInstance()->message(), getLangText(5775));
    zqclientmsgpopup::getInstance()->close();
}

ZQ_TEST_MAIN(tst_localdatapack)
#include "tst_localdatapack.moc"
