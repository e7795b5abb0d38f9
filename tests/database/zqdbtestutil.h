#pragma once

#include <QString>
#include <QVariantList>

class DataBaseWrap;
class zqBatchClock;

// Names the configuration of the test program once (settings under the private home) and makes the installation's
// keys, as a first start does.
void zqDbTestInit();
// Copies the template database of a connection ("base", "Alarm", "Local") to dir/fileName.
QString zqCopyTemplate(const QString &connection, const QString &dir, const QString &fileName = QString());
// Registers and opens the connection on the file; null when it did not open.
DataBaseWrap *zqOpenConnection(const QString &name, const QString &path, bool createKey = false,
                               zqBatchClock *clock = nullptr);
// Runs one statement on the connection's worker; the first column of every row.
QVariantList zqQueryColumn(const QString &name, const QString &sql, const QVariantList &values = QVariantList());
bool zqExec(const QString &name, const QString &sql, const QVariantList &values = QVariantList());

// "base" (encrypted), "Alarm" and "Local" as the templates ship them: copies in dir opened the first time and the
// keys taken into use as start-up does, the open connections rebuilt from the schema afterwards.
bool zqOpenFreshDatabases(const QString &dir);
// Closes every connection the tests use; false when one did not close.
bool zqCloseDatabases();

// Statements and queries on a file outside the program's connections, under key (empty: none): the first column of
// every row; one text saying what failed otherwise. With a snapshot path, the file and its write-ahead log are copied
// there before the connection closes, as a crash would leave them.
QVariantList zqQueryFile(const QString &path, const QString &key, const QStringList &statements,
                         const QString &options = QString(), const QString &snapshot = QString());
bool zqReadsWithKey(const QString &path, const QString &key);

// The texts an earlier version kept in the reversible form: a device's user and password, a local password, a
// security answer, and a remembered device login's user and password; kEarlierTextsQuery reads their stored forms
// in that order.
QStringList zqEarlierTexts();
extern const char *const kEarlierTextsQuery;
// "base.db" as an earlier version wrote it: the template without the key check, its texts under passwordKey, the file
// under dbKey.
bool zqWriteEarlierBase(const QString &path, const QString &dbKey, const QByteArray &passwordKey);

// Waits for results of jobs: generous, since sanitizer builds on a busy machine are slow.
#define ZQ_TRY_COMPARE(actual, expected) QTRY_COMPARE_WITH_TIMEOUT(actual, expected, 60000)
#define ZQ_TRY_VERIFY(condition) QTRY_VERIFY_WITH_TIMEOUT(condition, 60000)
