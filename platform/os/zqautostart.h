#pragma once

#include <QString>
#include <QStringList>

// Starting with the desktop session: an XDG autostart entry "$XDG_CONFIG_HOME/autostart/<name>.desktop".
// The name becomes a file name, so it may hold only letters, digits, '-', '_' and '.', and not start with '.'.
class zqAutostart
{
public:
    // Writes the entry starting program (an absolute path) with arguments, or removes it. False on failure,
    // and for an invalid name or a relative program.
    static bool setEnabled(const QString &name, bool enabled, const QString &program,
                           const QStringList &arguments = QStringList());
    // True when the entry exists and is not hidden or disabled.
    static bool isEnabled(const QString &name);
    // Program and arguments of the entry's Exec line; empty when there is no readable entry.
    static QStringList command(const QString &name);
    static QString entryPath(const QString &name);

    // An Exec value that starts exactly program with arguments, and back.
    static QString execLine(const QString &program, const QStringList &arguments);
    static bool parseExecLine(const QString &value, QStringList *command);
};
