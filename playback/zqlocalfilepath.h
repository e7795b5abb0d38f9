#pragma once

#include <QDateTime>
#include <QString>

// Names of the files the client writes itself: recordings in the record folder and snapshots in the capture
// folder of the current login mode. The channel name comes from a device and is made safe for a file name.
// Both are empty when the folder cannot be made.

// kind 5 is a manual recording; the extension follows the configured record type (".avf", or ".lf" under the
// Quenta flag; ".avi"; ".mp4").
QString makeRecordFilePath(const QDateTime &time, const QString &channelName, int kind, int streamType,
                           int reserved = 0);
// The extension follows the configured picture type (".jpg", ".bmp", ".png"); ".jpg" for kind 0x40000 and for
// devices of SDK kind 1.
QString makeCaptureFilePath(const QDateTime &time, const QString &channelName, int kind, int streamType,
                            int sdkKind);
// The thumbnail beside a record file: its path up to the last "." followed by ".png".
QString recordThumbnailPath(const QString &recordPath);
