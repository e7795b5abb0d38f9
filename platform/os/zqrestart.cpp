#include "zqrestart.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

QString exeOf(qint64 pid)
{
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
}

}  // namespace

zqRestart::zqRestart()
{
    if (QCoreApplication::instance()) {
        m_program = QCoreApplication::applicationFilePath();
        m_arguments = QCoreApplication::arguments().mid(1);
    }
}

void zqRestart::setProgram(const QString &program, const QStringList &arguments)
{
    m_program = program;
    m_arguments = arguments;
}

void zqRestart::removeAtExit(const QString &path)
{
    if (!path.isEmpty() && !m_removals.contains(path))
        m_removals << path;
}

QStringList zqRestart::restartArguments() const
{
    QStringList args;
    const QString option = QLatin1String(kRestartAfterOption);
    for (int i = 0; i < m_arguments.size(); ++i) {
        if (m_arguments.at(i) == option)
            ++i;  // and its value
        else
            args << m_arguments.at(i);
    }
    return args << option << QString::number(QCoreApplication::applicationPid());
}

bool zqRestart::runAtExit(QStringList *errors, qint64 *startedPid) const
{
    QStringList failed;
    for (const QString &path : m_removals) {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            continue;
        if (!isSafeToRemove(path)) {
            failed << QStringLiteral("refused to remove %1").arg(path);
            continue;
        }
        const bool removed = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
        if (!removed)
            failed << QStringLiteral("cannot remove %1").arg(path);
    }
    if (m_restart) {
        qint64 pid = 0;
        if (m_program.isEmpty() || !QProcess::startDetached(m_program, restartArguments(), QString(), &pid))
            failed << QStringLiteral("cannot start %1").arg(m_program);
        else if (startedPid)
            *startedPid = pid;
    }
    if (errors)
        *errors = failed;
    return failed.isEmpty();
}

qint64 zqRestart::previousProcess(const QStringList &arguments)
{
    const int at = arguments.indexOf(QLatin1String(kRestartAfterOption));
    if (at < 0 || at + 1 >= arguments.size())
        return 0;
    bool ok = false;
    const qint64 pid = arguments.at(at + 1).toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

bool zqRestart::waitForProcessEnd(qint64 pid, int timeoutMs)
{
    // A process that runs another program took over an id that was freed: nothing to wait for.
    const QString self = exeOf(QCoreApplication::applicationPid());
    if (pid <= 0 || self.isEmpty() || exeOf(pid) != self)
        return true;
    const int fd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (fd < 0)
        return errno == ESRCH;
    QDeadlineTimer deadline(timeoutMs);
    int ready = 0;
    do {
        pollfd p{fd, POLLIN, 0};
        ready = ::poll(&p, 1, int(deadline.remainingTime()));
    } while (ready < 0 && errno == EINTR);
    ::close(fd);
    return ready > 0;
}

bool zqRestart::isSafeToRemove(const QString &path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    const QFileInfo info(path);
    // The link itself is what goes; where it points does not matter.
    const QString canonical = info.isSymLink() ? QDir::cleanPath(info.absoluteFilePath()) : info.canonicalFilePath();
    if (canonical.isEmpty() || canonical == QLatin1String("/"))
        return false;
    const QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
    return !(home == canonical || home.startsWith(canonical + QLatin1Char('/')));
}

zqRestart::SwapResult zqRestart::swapInStagedFile(const QString &target, const QString &staged,
                                                  const QString &previous, QString *error)
{
    auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return SwapFailed;
    };
    if (QFile::exists(previous) && !QFile::remove(previous))
        return failed(QStringLiteral("cannot remove %1").arg(previous));
    if (!QFile::exists(staged))
        return NothingStaged;
    const bool hadTarget = QFile::exists(target);
    if (hadTarget && !QFile::rename(target, previous))
        return failed(QStringLiteral("cannot move %1 to %2").arg(target, previous));
    if (!QFile::rename(staged, target)) {
        if (hadTarget && !QFile::rename(previous, target))
            return failed(QStringLiteral("cannot put %1 in place, and %2 stays as %3").arg(staged, target, previous));
        return failed(QStringLiteral("cannot put %1 in place of %2").arg(staged, target));
    }
    return Swapped;
}
