#include "zqautostart.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

const QString kGroup = QStringLiteral("[Desktop Entry]");

bool validName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    return pattern.match(name).hasMatch();
}

// Characters that make an Exec argument need quotes.
bool needsQuotes(const QString &arg)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (arg.isEmpty())
        return true;
    for (const QChar c : arg) {
        if (reserved.contains(c))
            return true;
    }
    return false;
}

// The escapes of every string value, applied after the quoting.
QString escapeValue(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

bool unescapeValue(const QString &text, QString *out)
{
    out->clear();
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('\\')) {
            *out += text.at(i);
            continue;
        }
        if (++i == text.size())
            return false;
        switch (text.at(i).unicode()) {
        case '\\': *out += QLatin1Char('\\'); break;
        case 'n': *out += QLatin1Char('\n'); break;
        case 't': *out += QLatin1Char('\t'); break;
        case 'r': *out += QLatin1Char('\r'); break;
        case 's': *out += QLatin1Char(' '); break;
        default: return false;
        }
    }
    return true;
}

QString configHome()
{
    // A relative XDG_CONFIG_HOME is invalid and is ignored.
    const QString env = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!env.isEmpty() && QDir::isAbsolutePath(env))
        return env;
    return QDir::homePath() + QStringLiteral("/.config");
}

// The keys of the entry's main group with their values as written; false when there is no readable entry.
bool readEntry(const QString &name, QHash<QString, QString> *keys)
{
    QFile file(zqAutostart::entryPath(name));
    if (!validName(name) || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == kGroup;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (!inGroup || eq <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        keys->insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return true;
}

}  // namespace

QString zqAutostart::entryPath(const QString &name)
{
    return configHome() + QStringLiteral("/autostart/") + name + QStringLiteral(".desktop");
}

QString zqAutostart::execLine(const QString &program, const QStringList &arguments)
{
    QStringList parts;
    for (const QString &arg : QStringList(program) + arguments) {
        // A literal percent would start a field code.
        QString quoted = arg;
        quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
        if (needsQuotes(arg)) {
            QString inQuotes;
            for (const QChar c : quoted) {
                if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                    inQuotes += QLatin1Char('\\');
                inQuotes += c;
            }
            quoted = QLatin1Char('"') + inQuotes + QLatin1Char('"');
        }
        parts << quoted;
    }
    return escapeValue(parts.join(QLatin1Char(' ')));
}

bool zqAutostart::parseExecLine(const QString &value, QStringList *command)
{
    QString text;
    if (!unescapeValue(value, &text))
        return false;
    QStringList args;
    QString current;
    bool inArg = false;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%')) {
            // Only the literal percent is ours; field codes are not written by this class.
            if (++i == text.size() || text.at(i) != QLatin1Char('%'))
                return false;
            current += c;
            inArg = true;
        } else if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\')) {
                if (++i == text.size())
                    return false;
                current += text.at(i);
            } else {
                current += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inArg)
                args << current;
            current.clear();
            inArg = false;
        } else {
            inArg = true;
            if (c == QLatin1Char('"'))
                quoted = true;
            else
                current += c;
        }
    }
    if (inArg)
        args << current;
    if (quoted || args.isEmpty())
        return false;
    *command = args;
    return true;
}

bool zqAutostart::setEnabled(const QString &name, bool enabled, const QString &program, const QStringList &arguments)
{
    if (!validName(name))
        return false;
    const QString path = entryPath(name);
    if (!enabled)
        return !QFile::exists(path) || QFile::remove(path);
    if (!QDir::isAbsolutePath(program) || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QString text = kGroup + QStringLiteral("\nType=Application\nName=") + escapeValue(name)
                         + QStringLiteral("\nExec=") + execLine(program, arguments)
                         + QStringLiteral("\nX-GNOME-Autostart-enabled=true\n");
    file.write(text.toUtf8());
    return file.commit();
}

bool zqAutostart::isEnabled(const QString &name)
{
    QHash<QString, QString> keys;
    if (!readEntry(name, &keys))
        return false;
    return keys.value(QStringLiteral("Hidden")) != QLatin1String("true")
           && keys.value(QStringLiteral("X-GNOME-Autostart-enabled")) != QLatin1String("false");
}

QStringList zqAutostart::command(const QString &name)
{
    QHash<QString, QString> keys;
    QStringList result;
    if (!readEntry(name, &keys) || !parseExecLine(keys.value(QStringLiteral("Exec")), &result))
        return QStringList();
    return result;
}
