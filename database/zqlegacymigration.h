#pragma once

#include <QString>

// Copies the users, groups, devices and channels of the legacy database "dovrel security.db" into a newly
// created "base.db", gives the channels their rights rows and alarm configurations, and closes the legacy
// connection again. "base" and "Alarm" must be open. False when a part could not be copied.
bool zqMigrateLegacyDatabase(const QString &legacyPath);
