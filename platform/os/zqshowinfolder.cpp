#include "zqshowinfolder.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kPath = QStringLiteral("/org/freedesktop/FileManager1");

bool openFolder(const QString &filePath)
{
    const QFileInfo info(filePath);
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    return QFileInfo(folder).isDir() && QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool hasFileManager(const QDBusConnection &bus)
{
    if (!bus.isConnected() || !bus.interface())
        return false;
    return bus.interface()->isServiceRegistered(kService).value()
           || bus.interface()->activatableServiceNames().value().contains(kService);
}

}  // namespace

bool zqShowInFolder(const QString &filePath, const QString &busName)
{
    if (filePath.isEmpty())
        return false;
    const QDBusConnection bus = busName.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(busName);
    if (!QFileInfo::exists(filePath) || !hasFileManager(bus))
        return openFolder(filePath);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("ShowItems"));
    call << QStringList(QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()).toString()) << QString();
    // The caller does not wait; a file manager that refuses still leaves the folder shown.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [filePath](QDBusPendingCallWatcher *w) {
        if (w->isError())
            openFolder(filePath);
        w->deleteLater();
    });
    return true;
}
