#include "zqlocalfilepath.h"

#include "zqclientconfig.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
constexpr int kQuentaFlag = 2;
constexpr int kManualRecordKind = 5;
constexpr int kJpegOnlyKind = 0x40000;
constexpr int kJpegOnlySdk = 1;
constexpr int kMaxNameLength = 64;

// Only letters, digits, '-' and '_' of a device's name reach the file system.
QString safeName(const QString &name)
{
    QString out = name;
    out.replace(QRegularExpression(QStringLiteral("[^\\w\\-]")), QStringLiteral("_"));
    out = out.left(kMaxNameLength);
    return out.isEmpty() ? QStringLiteral("ch") : out;
}

QString uniquePath(const QString &folder, const QString &stem, const QString &extension)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    const QDir dir(folder);
    QString path = dir.filePath(stem + extension);
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(extension));
    return path;
}
} // namespace

QString makeRecordFilePath(const QDateTime &time, const QString &channelName, int kind, int streamType, int)
{
    static const char *const extensions[] = {".avf", ".avi", ".mp4"};
    zqClientConfig *config = zqClientConfig::instance();
    const int type = config->getRecordType();
    QString extension = QLatin1String(type >= 0 && type < 3 ? extensions[type] : extensions[0]);
    if (extension == QLatin1String(".avf") && zqClientConfig::customerFlagSet(kQuentaFlag))
        extension = QStringLiteral(".lf");
    QString stem = safeName(channelName) + QLatin1Char('_') + time.toString(QStringLiteral("yyyyMMddhhmmss"));
    if (kind != kManualRecordKind)
        stem += QStringLiteral("_k%1").arg(kind);
    if (streamType > 0)
        stem += QStringLiteral("_s%1").arg(streamType);
    return uniquePath(config->getVideoPath(), stem, extension);
}

QString makeCaptureFilePath(const QDateTime &time, const QString &channelName, int kind, int streamType, int sdkKind)
{
    static const char *const extensions[] = {".jpg", ".bmp", ".png"};
    zqClientConfig *config = zqClientConfig::instance();
    const int type = config->getCaptureType();
    QString extension = QLatin1String(type >= 0 && type < 3 ? extensions[type] : extensions[0]);
    if (kind == kJpegOnlyKind || sdkKind == kJpegOnlySdk)
        extension = QStringLiteral(".jpg");
    QString stem = safeName(channelName) + QLatin1Char('_') + time.toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    if (streamType > 0)
        stem += QStringLiteral("_s%1").arg(streamType);
    return uniquePath(config->getPicturePath(), stem, extension);
}

QString recordThumbnailPath(const QString &recordPath)
{
    const int dot = recordPath.lastIndexOf(QLatin1Char('.'));
    const int slash = recordPath.lastIndexOf(QLatin1Char('/'));
    return (dot > slash ? recordPath.left(dot) : recordPath) + QStringLiteral(".png");
}
