#pragma once

#include <QString>

// Shows a file in the desktop's file manager: selected in its folder through the file-manager D-Bus service
// when the session bus has one, else the containing folder opened by the desktop. Returns at once; false when
// neither could be started. busName names a connection of QDBusConnection; empty for the session bus.
bool zqShowInFolder(const QString &filePath, const QString &busName = QString());
