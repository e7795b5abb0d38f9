#include "zqtesthome.h"

#include <QDir>
#include <QMutex>
#include <QTemporaryDir>

#include <cstdlib>

#include <sys/stat.h>

QString zqSetUpTempHome()
{
    // Lives until the process ends; removed then.
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/zqtest-XXXXXX"));
    const QString root = home.path();
    const QDir dir(root);
    for (const char *sub : {".config", ".local/share", ".cache", "runtime"})
        dir.mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", root.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral(".config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral(".local/share")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral(".cache")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("runtime")).toLocal8Bit());
    return root;
}

namespace {

QStringList g_captured;
QMutex g_capturedMutex;
QtMessageHandler g_previousHandler = nullptr;

void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker lock(&g_capturedMutex);
        g_captured << message;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

void zqCaptureLog()
{
    QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    if (previous != captureMessage)
        g_previousHandler = previous;
}

QStringList zqTakeCapturedLog()
{
    QMutexLocker lock(&g_capturedMutex);
    QStringList taken;
    taken.swap(g_captured);
    return taken;
}

int zqFileMode(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}
