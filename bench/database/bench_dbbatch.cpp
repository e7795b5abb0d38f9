// Writes alarm-log-sized rows through the batched worker of a connection and through one raw SQLCipher
// transaction with a prepared statement, on files of the same kind, and prints both rates and their ratio.
// Usage: bench_dbbatch [rows] [rounds]
#include "databasewrap.h"
#include "zqbatchclock.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLoggingCategory>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char *const kCreate = "CREATE TABLE TAlarmLog(ID INTEGER PRIMARY KEY AUTOINCREMENT, UserID INTEGER, GroupID INTEGER, "
                            "GroupDeviceID INTEGER, GroupChannelID INTEGER, HappenTime TEXT, LogType INTEGER, "
                            "Content INTEGER, Comment TEXT)";
const char *const kInsert = "INSERT INTO TAlarmLog(UserID, GroupID, GroupDeviceID, GroupChannelID, HappenTime, LogType, "
                            "Content, Comment) VALUES(?, ?, ?, ?, ?, ?, ?, ?)";

struct Row
{
    qint64 user, group, device, channel;
    QString time;
    QByteArray timeUtf8;
    int type;
    qint64 content;
};

const QString kComment = QStringLiteral("Motion detected on the front door camera");

// The rows are made before the clocks start: formatting times is the log writer's work, not the database's.
std::vector<Row> makeRows(int rows)
{
    std::vector<Row> all;
    all.reserve(size_t(rows));
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0));
    for (int i = 0; i < rows; ++i) {
        const QString time = start.addSecs(i).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        all.push_back(Row{1, 3 + i % 7, 10 + i % 13, 100 + i % 64, time, time.toUtf8(), i % 40, 7000 + i % 90});
    }
    return all;
}

double workerRate(const QString &path, const std::vector<Row> &all)
{
    auto *clock = new zqManualBatchClock;
    DataBaseWrap *wrap = DataBaseWrap::getDataBase(QStringLiteral("Alarm"));
    wrap->setBatchClock(clock);
    wrap->open(path);
    bool created = false;
    wrap->sendSql([&](zqdatabase *db) { created = db && db->exec(QString::fromLatin1(kCreate)); });
    if (!created)
        return 0;
    const QString insert = QString::fromLatin1(kInsert);
    const int rows = int(all.size());
    QElapsedTimer timer;
    timer.start();
    for (const Row &r : all)
        wrap->msgSql({insert, {r.user, r.group, r.device, r.channel, r.time, r.type, r.content, kComment}});
    wrap->sendSql([](zqdatabase *) {}); // the worker has started its clock
    clock->advance(DataBaseWrap::kBatchIntervalMs);
    wrap->sendSql([](zqdatabase *) {}); // returns once the batch is committed
    const qint64 ns = timer.nsecsElapsed();
    int stored = 0;
    wrap->sendSql([&](zqdatabase *db) {
        if (db->exec(QStringLiteral("SELECT count(*) FROM TAlarmLog")) && db->getQuery().next())
            stored = db->getQuery().value(0).toInt();
    });
    DataBaseWrap::closeDataBase(QStringLiteral("Alarm"));
    return stored == rows ? rows * 1e9 / double(ns) : 0;
}

double rawRate(const QString &path, const std::vector<Row> &all)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK)
        return 0;
    // The same settings as the program's connections.
    sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
    const int rows = int(all.size());
    const QByteArray comment = kComment.toUtf8();
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, kInsert, -1, &stmt, nullptr);
    bool ok = stmt != nullptr;
    for (int i = 0; ok && i < rows; ++i) {
        const Row &r = all[size_t(i)];
        sqlite3_bind_int64(stmt, 1, r.user);
        sqlite3_bind_int64(stmt, 2, r.group);
        sqlite3_bind_int64(stmt, 3, r.device);
        sqlite3_bind_int64(stmt, 4, r.channel);
        sqlite3_bind_text(stmt, 5, r.timeUtf8.constData(), r.timeUtf8.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 6, r.type);
        sqlite3_bind_int64(stmt, 7, r.content);
        sqlite3_bind_text(stmt, 8, comment.constData(), comment.size(), SQLITE_TRANSIENT);
        ok = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    const qint64 ns = timer.nsecsElapsed();
    sqlite3_close(db);
    return ok ? rows * 1e9 / double(ns) : 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const std::vector<Row> all = makeRows(rows);
    std::vector<double> worker;
    std::vector<double> raw;
    for (int round = 0; round < rounds; ++round) {
        worker.push_back(workerRate(dir.filePath(QStringLiteral("worker-%1.db").arg(round)), all));
        raw.push_back(rawRate(dir.filePath(QStringLiteral("raw-%1.db").arg(round)), all));
        if (worker.back() <= 0 || raw.back() <= 0) {
            std::fprintf(stderr, "bench_dbbatch: a run failed\n");
            return 1;
        }
    }
    const double w = median(worker);
    const double r = median(raw);
    std::printf("rows per run: %d, runs: %d (median), SQLite %s\n", rows, rounds, sqlite3_libversion());
    std::printf("batched worker:        %10.0f rows/s\n", w);
    std::printf("raw SQLCipher, 1 tx:   %10.0f rows/s\n", r);
    std::printf("worker / raw:          %10.2f\n", w / r);
    return 0;
}
