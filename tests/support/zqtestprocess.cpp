#include "zqtestprocess.h"

#include "zqtesthome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QCoreApplication>

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

zqChildResult zqRunChild(const QString &program, const QStringList &args, const QProcessEnvironment &env,
                         int timeoutMs)
{
    zqChildResult result;
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!process.waitForStarted(10000))
        return result;
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    result.output = process.readAll();
    return result;
}

static void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (QFileInfo(path).isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

QString zqMakeProgramDir(const QString &root, const QString &executable)
{
    const QString dir = root + QStringLiteral("/program");
    QDir().mkpath(dir);
    const QString programDir = QString::fromLatin1(ZQ_PROGRAM_DIR);
    const QString link = dir + QLatin1Char('/') + QFileInfo(executable).fileName();
    // A hard link keeps the child's own path inside this folder; a copy where links are impossible.
    if (::link(QFile::encodeName(executable).constData(), QFile::encodeName(link).constData()) != 0)
        QFile::copy(executable, link);
    for (const char *file : {"default.ini", "base.db"})
        QFile::copy(programDir + QLatin1Char('/') + QLatin1String(file), dir + QLatin1Char('/') + QLatin1String(file));
    copyTree(programDir + QStringLiteral("/Language"), dir + QStringLiteral("/Language"));
    copyTree(programDir + QStringLiteral("/sqldatabase"), dir + QStringLiteral("/sqldatabase"));
    return dir;
}

QProcessEnvironment zqHomeEnvironment(const QString &root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QDir dir(root);
    for (const char *sub : {".config", ".local/share", ".cache", "runtime"})
        dir.mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral(".cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

zqChildResult zqRunThemeChild(int skin, const QString &folder, int timeoutMs)
{
    QTemporaryDir home;
    QProcessEnvironment env = zqHomeEnvironment(home.path());
    // A test that runs offscreen can still draw its pictures on a real X server (Xvfb).
    const QByteArray platform = qEnvironmentVariableIsSet("ZQ_CHILD_QPA_PLATFORM") ? qgetenv("ZQ_CHILD_QPA_PLATFORM")
                                                                                   : qgetenv("QT_QPA_PLATFORM");
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLocal8Bit(platform));
    return zqRunChild(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--child"), QString::number(skin), folder}, env, timeoutMs);
}

int zqDistinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    }
    return colours.size();
}

QString zqEnterTestNetworkNamespace(const QList<QStringList> &ipCommands)
{
    if (::unshare(CLONE_NEWNET) != 0)
        return QStringLiteral("no network namespace (%1)").arg(QString::fromLocal8Bit(strerror(errno)));
    // The namespace's loopback starts down.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq lo{};
    std::strcpy(lo.ifr_name, "lo");
    const bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &lo) == 0 && (lo.ifr_flags |= IFF_UP) &&
                    ::ioctl(fd, SIOCSIFFLAGS, &lo) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!up)
        return QStringLiteral("the loopback of the new namespace does not come up");
    for (const QStringList &args : ipCommands) {
        const zqChildResult r = zqRunChild(QStringLiteral("ip"), args);
        if (!r.finished || r.exitCode != 0)
            return QStringLiteral("ip %1 failed: %2")
                .arg(args.join(QLatin1Char(' ')), r.finished ? QString::fromLocal8Bit(r.output).trimmed()
                                                             : QStringLiteral("the program did not run"));
    }
    return QString();
}
