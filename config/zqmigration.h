#pragma once

#include <QString>

class QSqlQuery;

// Carries the main settings and "base.db" of an earlier installation into newly created files.
bool mergeOldIni(const QString &newIniPath, const QString &backupIniPath, bool removeBackup);
bool mergeOldDatabase(const QString &newDbPath, const QString &backupDbPath, bool removeBackupOnFailure);
bool copyTableRows(QSqlQuery &backupQuery, QSqlQuery &newQuery, const QString &table);
void closeMergeConnection();

// Name of the Qt SQL driver that reads encrypted databases.
extern const char *const kCipherDriverName;
