#pragma once

#include <QString>
#include <QStringList>

// The tables of the three databases as the template files ship them.
namespace zqSchema {

// Stored as the files' user_version.
constexpr int kTemplateVersion = 1;

// The statements that build the template of a connection ("base", "Alarm" or "Local"), seed rows included.
QStringList statements(const QString &connection);

// The table of "base" that tells which key its stored device passwords are under; files of earlier versions lack it.
QString keyCheckTable();

// Writes the template of a connection to path (unencrypted, replacing a file there).
bool writeTemplate(const QString &connection, const QString &path, QString *error);

} // namespace zqSchema
