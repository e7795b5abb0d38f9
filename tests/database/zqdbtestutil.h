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

// Fresh copies of the three templates in dir, opened as "base" (encrypted), "Alarm" and "Local".
bool zqOpenFreshDatabases(const QString &dir);
// Closes every connection the tests use; false when one did not close.
bool zqCloseDatabases();
// The password key of the stored-password form, as start-up sets it.
void zqSetPasswordKey();
