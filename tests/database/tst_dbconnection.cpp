#include "databasewrap.h"
#include "qdatabaseevent.h"
#include "zqbatchclock.h"
#include "zqclientconfig.h"
#include "zqdbtestutil.h"
#include "zqdbtransaction.h"
#include "zqsqlcipherdriver.h"
#include "zqtesthome.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

// Connections on real files in a temporary folder, through the real driver and worker threads.
class tst_dbconnection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void baseIsReadableOnlyWithTheKey();
    void onlyOneSqliteLibraryIsLoaded();
    void postedJobRunsAfterOpenWithForeignKeys();
    void jobsRunInArrivalOrder();
    void batchIsWrittenAtTheTick_data();
    void batchIsWrittenAtTheTick();
    void closeWritesPendingBatchAndLogsInOrder();
    void closeOfUnknownOrClosedName();
    void closeIsBounded();
    void resultEventReachesCallerThread_data();
    void resultEventReachesCallerThread();
    void transactions_data();
    void transactions();
    void unreadableFileDoesNotOpen_data();
    void unreadableFileDoesNotOpen();
    void throwingJobLeavesWorkerUsable();

private:
    QTemporaryDir m_dir;
};

namespace {

// Receives result events and notes the thread that handled them.
class Receiver : public QObject
{
public:
    QList<QDataBaseEvent> events;
    QList<QThread *> threads;

protected:
    void customEvent(QEvent *event) override
    {
        if (event->type() >= QEvent::User || int(event->type()) >= 1000) {
            events << *static_cast<QDataBaseEvent *>(event);
            threads << QThread::currentThread();
        }
    }
};

} // namespace

void tst_dbconnection::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
    zqCaptureLog();
}

void tst_dbconnection::cleanup()
{
    for (const char *name : {"base", "Alarm", "Local", "second"})
        QVERIFY(DataBaseWrap::closeDataBase(QString::fromLatin1(name), 60000));
}

void tst_dbconnection::baseIsReadableOnlyWithTheKey()
{
    const QString path = zqCopyTemplate(QStringLiteral("base"), m_dir.path(), QStringLiteral("keyed.db"));
    QVERIFY(zqIsPlainSqliteFile(path));
    QVERIFY(zqOpenConnection(QStringLiteral("base"), path, true));
    QVERIFY(zqExec(QStringLiteral("base"), QStringLiteral("INSERT INTO TGroup(Name) VALUES(?)"),
                   {QStringLiteral("secret-group-name")}));
    QVERIFY(DataBaseWrap::closeDataBase(QStringLiteral("base")));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.startsWith("SQLite format 3"));
    QVERIFY(!bytes.contains("secret-group-name"));
    QVERIFY(!bytes.contains("CREATE TABLE"));

    const QString key = databaseKeyCandidates().value(0);
    QVERIFY(!key.isEmpty());
    const QString probe = QStringLiteral("SELECT count(*) FROM TGroup WHERE Name = 'secret-group-name'");
    const QVariantList unopened{QStringLiteral("not opened")};
    QCOMPARE(zqQueryFile(path, QString(), {probe}), unopened);
    QCOMPARE(zqQueryFile(path, builtInDatabaseKey(), {probe}), unopened);
    QCOMPARE(zqQueryFile(path, key, {probe}), QVariantList{1});

    // Later starts open the same file without the create-key option.
    QVERIFY(zqOpenConnection(QStringLiteral("base"), path, false));
    QCOMPARE(zqQueryColumn(QStringLiteral("base"), QStringLiteral("SELECT count(*) FROM TGroup WHERE Name = 'secret-group-name'")),
             QVariantList{1});
}

void tst_dbconnection::onlyOneSqliteLibraryIsLoaded()
{
    QVERIFY(QSqlDatabase::drivers().contains(QStringLiteral("SQLITECIPHER")));
    for (const char *name : {"base", "Alarm", "Local"}) {
        const QString connection = QString::fromLatin1(name);
        QVERIFY(zqOpenConnection(connection, zqCopyTemplate(connection, m_dir.path()), connection == QLatin1String("base")));
    }
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY(mapped.contains("libsqlcipher"));
    QVERIFY(!mapped.contains("libsqlite3"));
    QVERIFY(!mapped.contains("libqsqlite"));
    QCOMPARE(zqSqliteVersion(), QStringLiteral("3.15.2"));
}

void tst_dbconnection::postedJobRunsAfterOpenWithForeignKeys()
{
    DataBaseWrap *wrap = DataBaseWrap::getDataBase(QStringLiteral("base"));
    wrap->setCreateKey(true);
    std::atomic<int> foreignKeys{-1};
    wrap->postSql([&foreignKeys](zqdatabase *db) {
        if (db && db->exec(QStringLiteral("PRAGMA foreign_keys")) && db->getQuery().next())
            foreignKeys = db->getQuery().value(0).toInt();
    });
    wrap->open(zqCopyTemplate(QStringLiteral("base"), m_dir.path(), QStringLiteral("posted.db")));
    ZQ_TRY_COMPARE(foreignKeys.load(), 1);
}

void tst_dbconnection::jobsRunInArrivalOrder()
{
    QVERIFY(zqOpenConnection(QStringLiteral("Alarm"), zqCopyTemplate(QStringLiteral("Alarm"), m_dir.path())));
    DataBaseWrap *wrap = DataBaseWrap::getDataBase(QStringLiteral("Alarm"));
    QStringList order;
    for (int i = 0; i < 5; ++i)
        wrap->postSql([&order, i](zqdatabase *) { order << QString::number(i); });
    QString blockingSaw;
    QVERIFY(wrap->sendSql([&](zqdatabase *) { blockingSaw = order.join(QLatin1Char(',')); }));
    QCOMPARE(blockingSaw, QStringLiteral("0,1,2,3,4"));
    QVERIFY(!DataBaseWrap::getDataBase(QStringLiteral("never-opened"))->sendSql([](zqdatabase *) {}));
    QVERIFY(DataBaseWrap::closeDataBase(QStringLiteral("never-opened")));
}

void tst_dbconnection::batchIsWrittenAtTheTick_data()
{
    QTest::addColumn<QStringList>("statements"); // "!" marks a statement expected to fail, "" an empty one
    QTest::addColumn<int>("rows");
    QTest::newRow("two rows") << QStringList{QStringLiteral("a"), QStringLiteral("b")} << 2;
    QTest::newRow("failing one in the middle") << QStringList{QStringLiteral("a"), QStringLiteral("!"), QStringLiteral("b")} << 2;
    QTest::newRow("empty text skipped") << QStringList{QString(), QStringLiteral("a")} << 1;
}

void tst_dbconnection::batchIsWrittenAtTheTick()
{
    QFETCH(QStringList, statements);
    QFETCH(int, rows);
    auto *clock = new zqManualBatchClock;
    const QString path = zqCopyTemplate(QStringLiteral("Alarm"), m_dir.path(), QStringLiteral("batch.db"));
    QVERIFY(zqOpenConnection(QStringLiteral("Alarm"), path, false, clock));
    QVERIFY(zqExec(QStringLiteral("Alarm"), QStringLiteral("CREATE TABLE T(V TEXT NOT NULL)")));
    DataBaseWrap *wrap = DataBaseWrap::getDataBase(QStringLiteral("Alarm"));
    QList<zqBatchStatement> list;
    for (const QString &text : qAsConst(statements)) {
        if (text.isEmpty())
            list << zqBatchStatement{QString(), {}};
        else if (text == QLatin1String("!"))
            list << zqBatchStatement{QStringLiteral("INSERT INTO T(V) VALUES(?)"), {QVariant()}};
        else
            list << zqBatchStatement{QStringLiteral("INSERT INTO T(V) VALUES(?)"), {text}};
    }
    wrap->msgSql(list.takeFirst());
    wrap->msgSqlList(list);
    const QString count = QStringLiteral("SELECT count(*) FROM T");
    QCOMPARE(zqQueryColumn(QStringLiteral("Alarm"), count), QVariantList{0});
    clock->advance(DataBaseWrap::kBatchIntervalMs - 1);
    QCOMPARE(zqQueryColumn(QStringLiteral("Alarm"), count), QVariantList{0});
    clock->advance(1);
    QCOMPARE(zqQueryColumn(QStringLiteral("Alarm"), count), QVariantList{rows});
    // A tick without statements writes nothing and opens no transaction.
    clock->advance(DataBaseWrap::kBatchIntervalMs);
    QVERIFY(zqExec(QStringLiteral("Alarm"), QStringLiteral("BEGIN IMMEDIATE")));
    QVERIFY(zqExec(QStringLiteral("Alarm"), QStringLiteral("COMMIT")));
}

void tst_dbconnection::closeWritesPendingBatchAndLogsInOrder()
{
    auto *clock = new zqManualBatchClock;
    const QString path = zqCopyTemplate(QStringLiteral("Local"), m_dir.path(), QStringLiteral("close.db"));
    QVERIFY(zqOpenConnection(QStringLiteral("Local"), path, false, clock));
    QVERIFY(zqExec(QStringLiteral("Local"), QStringLiteral("CREATE TABLE T(V INTEGER)")));
    for (int i = 0; i < 3; ++i)
        DataBaseWrap::getDataBase(QStringLiteral("Local"))->msgSql({QStringLiteral("INSERT INTO T(V) VALUES(?)"), {i}});
    zqTakeCapturedLog();
    QVERIFY(DataBaseWrap::closeDataBase(QStringLiteral("Local")));
    QStringList ends;
    for (const QString &line : zqTakeCapturedLog()) {
        if (line.startsWith(QLatin1String("db thread end")))
            ends << line.left(16);
    }
    QCOMPARE(ends, (QStringList{QStringLiteral("db thread end 00"), QStringLiteral("db thread end 11"),
                                QStringLiteral("db thread end 22")}));
    QVERIFY(zqOpenConnection(QStringLiteral("Local"), path));
    QCOMPARE(zqQueryColumn(QStringLiteral("Local"), QStringLiteral("SELECT count(*) FROM T")), QVariantList{3});
}

void tst_dbconnection::closeOfUnknownOrClosedName()
{
    QVERIFY(DataBaseWrap::closeDataBase(QStringLiteral("no such connection")));
    QVERIFY(zqOpenConnection(QStringLiteral("Alarm"), zqCopyTemplate(QStringLiteral("Alarm"), m_dir.path())));
    QVERIFY(DataBaseWrap::getDataBase(QStringLiteral("Alarm"))->isRunning());
    QVERIFY(DataBaseWrap::closeDataBase(QStringLiteral("Alarm")));
    QVERIFY(!DataBaseWrap::getDataBase(QStringLiteral("Alarm"))->isRunning());
}

void tst_dbconnection::closeIsBounded()
{
    QVERIFY(zqOpenConnection(QStringLiteral("second"), zqCopyTemplate(QStringLiteral("Alarm"), m_dir.path(), QStringLiteral("slow.db"))));
    std::atomic<bool> release{false};
    DataBaseWrap::getDataBase(QStringLiteral("second"))->postSql([&release](zqdatabase *) {
        while (!release)
            QThread::msleep(5);
    });
    QVERIFY(!DataBaseWrap::closeDataBase(QStringLiteral("second"), 100));
    QVERIFY(DataBaseWrap::getDataBase(QStringLiteral("second"))->isRunning());
    release = true;
    QVERIFY(DataBaseWrap::closeDataBase(QStringLiteral("second")));
}

void tst_dbconnection::resultEventReachesCallerThread_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint64>>("list");
    QTest::addColumn<QString>("expectedText");
    QTest::newRow("flag only") << QString() << QList<qint64>() << QString();
    QTest::newRow("text") << QStringLiteral("17") << QList<qint64>() << QStringLiteral("17");
    QTest::newRow("list wins over text") << QStringLiteral("17") << QList<qint64>{4, 5} << QString();
}

void tst_dbconnection::resultEventReachesCallerThread()
{
    QFETCH(QString, text);
    QFETCH(QList<qint64>, list);
    QFETCH(QString, expectedText);
    QVERIFY(zqOpenConnection(QStringLiteral("Alarm"), zqCopyTemplate(QStringLiteral("Alarm"), m_dir.path())));
    Receiver receiver;
    QPointer<QObject> target(&receiver);
    const QByteArray utf8 = text.toUtf8();
    const bool withText = !text.isEmpty();
    DataBaseWrap::getDataBase(QStringLiteral("Alarm"))->postSql([=](zqdatabase *db) {
        postDataBaseEvent(zqDbEvent::kGroups, zqDbEvent::kQuery, db != nullptr, target,
                          withText ? utf8.constData() : nullptr, list);
        postDataBaseEvent(zqDbEvent::kGroups, zqDbEvent::kQuery, true, QPointer<QObject>());
    });
    ZQ_TRY_COMPARE(receiver.events.size(), 1);
    QCOMPARE(receiver.threads.first(), QThread::currentThread());
    const QDataBaseEvent &event = receiver.events.first();
    QCOMPARE(int(event.type()), zqDbEvent::kGroups);
    QCOMPARE(event.operation(), zqDbEvent::kQuery);
    QVERIFY(event.success());
    QCOMPARE(event.owner(), &receiver);
    QCOMPARE(event.text(), expectedText);
    QCOMPARE(event.list(), list);
}

void tst_dbconnection::transactions_data()
{
    QTest::addColumn<QString>("script"); // o outer, i inner savepoint, w write, c commit, r rollback, per scope
    QTest::addColumn<int>("rows");
    QTest::newRow("commit") << "o w c" << 1;
    QTest::newRow("scope end commits") << "o w" << 1;
    QTest::newRow("rollback") << "o w r" << 0;
    QTest::newRow("inner rollback keeps outer") << "o w i w r c" << 1;
    QTest::newRow("outer rollback drops inner") << "o w i w c r" << 0;
}

void tst_dbconnection::transactions()
{
    QFETCH(QString, script);
    QFETCH(int, rows);
    QVERIFY(zqOpenConnection(QStringLiteral("Alarm"), zqCopyTemplate(QStringLiteral("Alarm"), m_dir.path(), QStringLiteral("tx.db"))));
    QVERIFY(zqExec(QStringLiteral("Alarm"), QStringLiteral("CREATE TABLE T(V INTEGER)")));
    int depthAfter = -1;
    DataBaseWrap::getDataBase(QStringLiteral("Alarm"))->sendSql([&](zqdatabase *db) {
        QVERIFY(db);
        std::vector<std::unique_ptr<zqdbtransaction>> scopes;
        for (const QString &step : script.split(QLatin1Char(' '))) {
            if (step == QLatin1String("o") || step == QLatin1String("i")) {
                scopes.emplace_back(new zqdbtransaction(db));
                QVERIFY(scopes.back()->isBegun());
            } else if (step == QLatin1String("w")) {
                QVERIFY(db->exec(QStringLiteral("INSERT INTO T(V) VALUES(1)")));
            } else if (step == QLatin1String("c")) {
                QVERIFY(scopes.back()->commit());
                scopes.pop_back();
            } else if (step == QLatin1String("r")) {
                scopes.back()->rollback();
                scopes.pop_back();
            }
        }
        scopes.clear();
        depthAfter = db->transactionDepth();
    });
    QCOMPARE(depthAfter, 0);
    QCOMPARE(zqQueryColumn(QStringLiteral("Alarm"), QStringLiteral("SELECT count(*) FROM T")), QVariantList{rows});
}

void tst_dbconnection::unreadableFileDoesNotOpen_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("base not a database") << "base" << QByteArray(4096, 'x');
    QTest::newRow("base plain without create key") << "base" << QByteArray();
    QTest::newRow("Alarm not a database") << "Alarm" << QByteArray(4096, 'x');
}

void tst_dbconnection::unreadableFileDoesNotOpen()
{
    QFETCH(QString, connection);
    QFETCH(QByteArray, content);
    QString path = m_dir.filePath(QStringLiteral("bad-") + connection + QStringLiteral(".db"));
    if (content.isEmpty()) {
        path = zqCopyTemplate(connection, m_dir.path(), QStringLiteral("plain.db"));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    DataBaseWrap *wrap = DataBaseWrap::getDataBase(connection);
    wrap->open(path);
    QString error;
    QVERIFY(!wrap->isOpen(&error));
    QVERIFY(!error.isEmpty());
    bool handedNull = false;
    QVERIFY(wrap->sendSql([&](zqdatabase *db) { handedNull = db == nullptr; }));
    QVERIFY(handedNull);
}

void tst_dbconnection::throwingJobLeavesWorkerUsable()
{
    QVERIFY(zqOpenConnection(QStringLiteral("Alarm"), zqCopyTemplate(QStringLiteral("Alarm"), m_dir.path())));
    DataBaseWrap *wrap = DataBaseWrap::getDataBase(QStringLiteral("Alarm"));
    wrap->postSql([](zqdatabase *) { throw std::runtime_error("job failed"); });
    QCOMPARE(zqQueryColumn(QStringLiteral("Alarm"), QStringLiteral("SELECT 5")), QVariantList{5});
}

ZQ_TEST_MAIN(tst_dbconnection)
#include "tst_dbconnection.moc"
