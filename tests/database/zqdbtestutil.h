#pragma once

#include <QString>
#include <QVariantList>

class DataBaseWrap;
class zqBatchClock;

// Names the configuration of the test program once (settings under the private home).
void zqDbTestInit();
// Copies the template database of a connection ("base", "Alarm", "Local") to dir/fileName.
QString zqCopyTemplate(const QString &connection, const QString &dir, const QString &fileName = QString());
// Registers and opens the connection on the file; null when it did not open.
DataBaseWrap *zqOpenConnection(const QString &name, const QString &path, bool createKey = false,
                               zqBatchClock *clock = nullptr);
// Runs one statement on the connection's worker; the first column of every row.
QVariantList zqQueryColumn(const QString &name, const QString &sql, const QVariantList &values = QVariantList());
bool zqExec(const QString &name, const QString &sql, const QVariantList &values = QVariantList());

// "base" (encrypted), "Alarm" and "Local" as the templates ship them: copies in dir opened the first time, the
// open connections rebuilt from the schema afterwards (opening an encrypted file costs a key derivation).
bool zqOpenFreshDatabases(const QString &dir);
// Closes every connection the tests use; false when one did not close.
bool zqCloseDatabases();
// The password key of the stored-password form, as start-up sets it.
void zqSetPasswordKey();

// Waits for results of jobs: generous, since sanitizer builds on a busy machine are slow.
#define ZQ_TRY_COMPARE(actual, expected) QTRY_COMPARE_WITH_TIMEOUT(actual, expected, 60000)
#define ZQ_TRY_VERIFY(condition) QTRY_VERIFY_WITH_TIMEOUT(condition, 60000)
