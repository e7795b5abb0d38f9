#include "qlogevent.h"
#include "zqalarmlogtable.h"
#include "zqbatchclock.h"
#include "zqchanneldata.h"
#include "zqdbtestutil.h"
#include "zqlanguagetable.h"
#include "zqtesthome.h"
#include "zquser.h"

#include <QDateTime>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kAlarm = QStringLiteral("Alarm");
const QDateTime kBegin = QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0));
const QDateTime kEnd = QDateTime(QDate(2026, 1, 1), QTime(23, 59, 59));

// Rows r1 to r9: user, group, channel, time, type, content, comment. Channels 12 and 13 are in group 5, 20 in
// group 9, 30 in group 7.
struct SeedRow
{
    int user, group, channel;
    const char *time;
    int type, content;
    const char *comment;
};
const SeedRow kRows[] = {
    {2, 5, 12, "2026-01-01 10:00:01", 23, 23, ""},     {2, 5, 13, "2026-01-01 10:00:02", 23, 25, ""},
    {3, 9, 20, "2026-01-01 10:00:03", 23, 23, ""},     {2, 7, 30, "2026-01-01 10:00:04", 23, 23, ""},
    {2, 5, 12, "2026-01-01 10:00:05", 45, 45, "face"}, {3, 5, 0, "2026-01-01 10:00:06", 44, 44, ""},
    {2, 5, 13, "2026-01-01 10:00:07", 45, 45, ""},     {2, 5, 12, "2025-12-31 23:59:59", 45, 0, ""},
    {3, 5, 12, "2026-01-01 10:00:09", 30, 69, "it's"},
};

QString rowTime(int row) { return QString::fromLatin1(kRows[row - 1].time); }

// Collects the log answers that reach it.
class Receiver : public QObject
{
public:
    std::vector<std::unique_ptr<zqAlarmLog>> rows;
    int answers = 0;

protected:
    void customEvent(QEvent *event) override
    {
        if (event->type() != QEvent::Type(QlogEvent::kType))
            return;
        ++answers;
        for (auto &record : static_cast<QlogEvent *>(event)->takeRecords())
            rows.emplace_back(static_cast<zqAlarmLog *>(record.release()));
    }
};

} // namespace

// TAlarmLog on a real "Alarm" file: batched inserts, the search with its filters and texts, the purges.
class tst_alarmlogtable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void insertsByRowKind_data();
    void insertsByRowKind();
    void search_data();
    void search();
    void searchTexts();
    void searchCopiesNamesAndChannels();
    void searchKeepsTheNewest4000();
    void texts_data();
    void texts();
    void purge_data();
    void purge();

private:
    void seed();
    QStringList runSearch(const zquser *user, const QList<int> &channelIds, int logType, const zqAlarmLogNames &names,
                          Receiver &receiver);

    QTemporaryDir m_dir;
    zqManualBatchClock *m_clock = nullptr;
    std::vector<std::unique_ptr<zqchanneldata>> m_channels;
};

void tst_alarmlogtable::initTestCase()
{
    zqDbTestInit();
    QVERIFY(m_dir.isValid());
    const QPair<int, int> channels[] = {{12, 5}, {13, 5}, {20, 9}, {30, 7}};
    for (const auto &c : channels) {
        auto channel = std::make_unique<zqchanneldata>();
        channel->setName(QStringLiteral("Cam %1").arg(c.first));
        channel->m_id = c.first;
        channel->m_groupId = c.second;
        m_channels.push_back(std::move(channel));
    }
}

void tst_alarmlogtable::init()
{
    m_clock = new zqManualBatchClock;
    QVERIFY(zqOpenConnection(kAlarm,
                             zqCopyTemplate(kAlarm, m_dir.path(),
                                            QTest::currentTestFunction() + QStringLiteral("-") +
                                                QTest::currentDataTag() + QStringLiteral(".db")),
                             false, m_clock));
}

void tst_alarmlogtable::cleanup()
{
    QVERIFY(DataBaseWrap::closeDataBase(kAlarm, 60000));
}

void tst_alarmlogtable::seed()
{
    for (const SeedRow &r : kRows)
        QVERIFY(zqExec(kAlarm,
                       QStringLiteral("INSERT INTO TAlarmLog(UserID, GroupID, GroupChannelID, HappenTime, LogType, "
                                      "Content, Comment) VALUES(?, ?, ?, ?, ?, ?, ?)"),
                       {r.user, r.group, r.channel, QString::fromLatin1(r.time), r.type, r.content,
                        QString::fromLatin1(r.comment)}));
}

QStringList tst_alarmlogtable::runSearch(const zquser *user, const QList<int> &channelIds, int logType,
                                         const zqAlarmLogNames &names, Receiver &receiver)
{
    QList<zqchanneldata *> channels;
    for (int id : channelIds)
        for (const auto &channel : m_channels)
            if (channel->m_id == quint64(id))
                channels << channel.get();
    zqAlarmLogTable().queryLogs(user, channels, logType, kBegin, kEnd, &receiver, names);
    if (!QTest::qWaitFor([&] { return receiver.answers == 1; }, 60000))
        return {QStringLiteral("no answer")};
    QStringList times;
    for (const auto &row : receiver.rows)
        times << row->timeText;
    return times;
}

void tst_alarmlogtable::insertsByRowKind_data()
{
    QTest::addColumn<int>("rowKind");
    QTest::addColumn<QString>("stored");
    const QString time = QStringLiteral("'2026-01-01 10:00:00'");
    QTest::newRow("kind 1") << 1 << QStringLiteral("7,NULL,NULL,NULL,%1,45,3000000000,'O''Brien'").arg(time);
    QTest::newRow("kind 2") << 2 << QStringLiteral("7,5,NULL,NULL,%1,45,3000000000,'O''Brien'").arg(time);
    QTest::newRow("kind 3 writes nothing") << 3 << QString();
    QTest::newRow("kind 4") << 4 << QStringLiteral("7,5,8,NULL,%1,45,3000000000,'O''Brien'").arg(time);
    QTest::newRow("kind 5") << 5 << QStringLiteral("7,5,8,12,%1,45,3000000000,'O''Brien'").arg(time);
}

void tst_alarmlogtable::insertsByRowKind()
{
    QFETCH(int, rowKind);
    QFETCH(QString, stored);
    zqAlarmLog record;
    record.userId = 7;
    record.groupId = 5;
    record.deviceId = 8;
    record.channelId = 12;
    record.timeText = QStringLiteral("2026-01-01 10:00:00");
    record.logType = 45;
    record.content = 3000000000u;
    record.comment = QStringLiteral("O'Brien");
    record.rowKind = rowKind;
    QCOMPARE(zqAlarmLogTable::buildInsertSql(record).sql.isEmpty(), stored.isEmpty());
    // One row alone and the same row in a list both wait for the batch.
    zqAlarmLogTable().addLog(record);
    zqAlarmLogTable().addLogs({zqAlarmLogTable::buildInsertSql(record)});
    const QString read = QStringLiteral("SELECT quote(UserID)||','||quote(GroupID)||','||quote(GroupDeviceID)||','||"
                                        "quote(GroupChannelID)||','||quote(HappenTime)||','||quote(LogType)||','||"
                                        "quote(Content)||','||quote(Comment) FROM TAlarmLog");
    QCOMPARE(zqQueryColumn(kAlarm, read), QVariantList());
    ZQ_TRY_VERIFY(m_clock->isActive());
    m_clock->advance(DataBaseWrap::kBatchIntervalMs);
    const QVariantList expected = stored.isEmpty() ? QVariantList() : QVariantList{stored, stored};
    QCOMPARE(zqQueryColumn(kAlarm, read), expected);
}

void tst_alarmlogtable::search_data()
{
    QTest::addColumn<int>("searcherType");
    QTest::addColumn<int>("chosenUser");
    QTest::addColumn<QList<int>>("channels");
    QTest::addColumn<int>("logType");
    QTest::addColumn<QList<int>>("rows");
    const int all = zqAlarmLogTable::kAllTypes;
    QTest::newRow("administrator, everything") << 0 << 0 << QList<int>() << all << QList<int>{9, 7, 6, 5, 4, 3, 2, 1};
    QTest::newRow("ordinary user sees his own rows") << 1 << 0 << QList<int>() << all << QList<int>{7, 5, 4, 2, 1};
    QTest::newRow("ordinary user, his rows of channel 12") << 1 << 0 << QList<int>{12} << all << QList<int>{5, 2, 1};
    QTest::newRow("chosen user") << 0 << 3 << QList<int>() << all << QList<int>{9, 6, 3};
    QTest::newRow("type 23 matches whole groups 5 and 9") << 0 << 0 << QList<int>{12, 20} << 23 << QList<int>{3, 2, 1};
    QTest::newRow("all types of channel 12 and group rows of 5")
        << 0 << 0 << QList<int>{12} << all << QList<int>{9, 6, 5, 2, 1};
    QTest::newRow("type 45 of channel 13") << 0 << 0 << QList<int>{13} << 45 << QList<int>{7};
    QTest::newRow("searcher unknown: no rows of others") << -1 << 0 << QList<int>() << all << QList<int>();
    QTest::newRow("type without rows") << 0 << 0 << QList<int>() << 50 << QList<int>();
}

void tst_alarmlogtable::search()
{
    QFETCH(int, searcherType);
    QFETCH(int, chosenUser);
    QFETCH(QList<int>, channels);
    QFETCH(int, logType);
    QFETCH(QList<int>, rows);
    seed();
    zqAlarmLogNames names;
    if (searcherType >= 0) {
        names.currentUserId = searcherType == 0 ? 1 : 2;
        names.currentUserType = searcherType;
    }
    zquser user;
    user.id = chosenUser;
    Receiver receiver;
    QStringList expected;
    for (int row : rows)
        expected << rowTime(row);
    QCOMPARE(runSearch(chosenUser ? &user : nullptr, channels, logType, names, receiver), expected);
}

void tst_alarmlogtable::searchTexts()
{
    seed();
    zqAlarmLogNames names;
    names.currentUserType = 0;
    names.userNames = {{1, QStringLiteral("admin")}, {2, QStringLiteral("ann")}};
    names.groupNames = {{5, QStringLiteral("Lobby")}, {9, QStringLiteral("Yard")}};
    Receiver receiver;
    QCOMPARE(runSearch(nullptr, {12}, zqAlarmLogTable::kAllTypes, names, receiver).size(), 5);
    QStringList seen;
    for (const auto &row : receiver.rows)
        seen << QStringList{row->userName, row->groupName, row->channelName, row->typeText, row->contentText}.join('|');
    // Type 30 shows the text of its content code over its comment; type 45 shows its comment; user 3 is gone.
    QCOMPARE(seen, (QStringList{QStringLiteral("|Lobby|Cam 12|%1|Intrusion").arg(getLangText(1133)),
                                QStringLiteral("|Lobby||%1 Alarm|%1 alarm").arg(getLangText(1720)),
                                QStringLiteral("ann|Lobby|Cam 12|%1 Alarm|face").arg(getLangText(2481)),
                                QStringLiteral("ann|Lobby||%1|%2").arg(getLangText(1133), getLangText(407)),
                                QStringLiteral("ann|Lobby|Cam 12|%1|%2").arg(getLangText(1133), getLangText(407))}));
}

void tst_alarmlogtable::searchCopiesNamesAndChannels()
{
    seed();
    auto channel = std::make_unique<zqchanneldata>();
    channel->setName(QStringLiteral("Door"));
    channel->m_id = 12;
    channel->m_groupId = 5;
    auto names = std::make_unique<zqAlarmLogNames>();
    names->currentUserType = 0;
    names->userNames.insert(2, QStringLiteral("ann"));
    names->groupNames.insert(5, QStringLiteral("Lobby"));
    Receiver receiver;
    auto gone = std::make_unique<Receiver>();
    // The worker waits until the GUI thread has changed everything the search was given.
    QSemaphore hold;
    DataBaseWrap::getDataBase(kAlarm)->postSql([&hold](zqdatabase *) { hold.acquire(); });
    zqAlarmLogTable().queryLogs(nullptr, {channel.get()}, 45, kBegin, kEnd, gone.get(), *names);
    zqAlarmLogTable().queryLogs(nullptr, {channel.get()}, 45, kBegin, kEnd, &receiver, *names);
    channel.reset();
    names.reset();
    gone.reset();
    hold.release();
    ZQ_TRY_COMPARE(receiver.answers, 1);
    QCOMPARE(receiver.rows.size(), size_t(1));
    QCOMPARE(receiver.rows[0]->userName, QStringLiteral("ann"));
    QCOMPARE(receiver.rows[0]->groupName, QStringLiteral("Lobby"));
    QCOMPARE(receiver.rows[0]->channelName, QStringLiteral("Door"));
}

void tst_alarmlogtable::searchKeepsTheNewest4000()
{
    QVERIFY(
        zqExec(kAlarm, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4999) "
                                      "INSERT INTO TAlarmLog(UserID, GroupID, GroupChannelID, HappenTime, LogType, "
                                      "Content, Comment) SELECT 1, 5, 12, strftime('%Y-%m-%d %H:%M:%S', "
                                      "'2026-01-01 08:00:00', '+' || i || ' seconds'), 45, 45, '' FROM n")));
    zqAlarmLogNames administrator;
    administrator.currentUserType = 0;
    Receiver receiver;
    const QStringList times = runSearch(nullptr, {}, zqAlarmLogTable::kAllTypes, administrator, receiver);
    QCOMPARE(times.size(), zqAlarmLogTable::kMaxSearchRows);
    QCOMPARE(times.first(), QStringLiteral("2026-01-01 09:23:19"));
    QCOMPARE(times.last(), QStringLiteral("2026-01-01 08:16:40"));
}

void tst_alarmlogtable::texts_data()
{
    QTest::addColumn<int>("logType");
    QTest::addColumn<int>("content");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<unsigned int>("language");
    QTest::addColumn<QString>("typeText");
    QTest::addColumn<QString>("contentText");
    QTest::newRow("suffix after a space") << 60 << 57 << QString() << 1u << QStringLiteral("Intrusion Alarm")
                                          << QStringLiteral("Non-motorized Vehicle alarm");
    QTest::newRow("suffix joined") << 60 << 57 << QString() << 2u << QStringLiteral("IntrusionAlarm")
                                   << QStringLiteral("Non-motorized VehicleAlarm");
    QTest::newRow("suffix joined, second code")
        << 66 << 57 << QString() << 0x10000u << QStringLiteral("Region ExitingAlarm")
        << QStringLiteral("Non-motorized VehicleAlarm");
    QTest::newRow("plain, comment shown")
        << 69 << 70 << QStringLiteral("seen") << 1u << QStringLiteral("Intrusion") << QStringLiteral("seen");
    QTest::newRow("comment of type 41 hidden")
        << 41 << 71 << QStringLiteral("seen") << 1u << getLangText(1143) << QStringLiteral("Region Exiting");
    QTest::newRow("unknown codes") << 7 << 1 << QString() << 1u << QString() << QString();
}

void tst_alarmlogtable::texts()
{
    QFETCH(int, logType);
    QFETCH(int, content);
    QFETCH(QString, comment);
    QFETCH(unsigned int, language);
    QFETCH(QString, typeText);
    QFETCH(QString, contentText);
    QCOMPARE(zqAlarmLogTable::typeText(logType, language), typeText);
    QCOMPARE(zqAlarmLogTable::contentText(quint8(logType), quint32(content), comment, language), contentText);
}

void tst_alarmlogtable::purge_data()
{
    QTest::addColumn<QDateTime>("before");
    QTest::addColumn<int>("user");
    QTest::addColumn<QList<int>>("kept");
    QTest::newRow("up to and including a time")
        << QDateTime(QDate(2026, 1, 1), QTime(10, 0, 5)) << 0 << QList<int>{6, 7, 9};
    QTest::newRow("one user's rows") << QDateTime() << 3 << QList<int>{8, 1, 2, 4, 5, 7};
    QTest::newRow("a user without rows") << QDateTime() << 99 << QList<int>{8, 1, 2, 3, 4, 5, 6, 7, 9};
}

void tst_alarmlogtable::purge()
{
    QFETCH(QDateTime, before);
    QFETCH(int, user);
    QFETCH(QList<int>, kept);
    seed();
    if (before.isValid())
        zqAlarmLogTable().deleteBefore(before);
    else
        QVERIFY(zqAlarmLogTable().deleteByUser(user));
    QVariantList expected;
    for (int row : kept)
        expected << rowTime(row);
    // Runs after the queued delete on the same worker.
    QCOMPARE(zqQueryColumn(kAlarm, QStringLiteral("SELECT HappenTime FROM TAlarmLog ORDER BY HappenTime")), expected);
}

ZQ_TEST_MAIN(tst_alarmlogtable)
#include "tst_alarmlogtable.moc"
