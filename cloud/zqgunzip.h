#pragma once

#include <QByteArray>

// Inflates a gzip stream into out; false when it is broken, truncated or would grow past limit bytes. Shared by
// the cloud session's relay and the local web proxy, which both unpack answers the cloud packed.
bool zqGunzip(const QByteArray &packed, int limit, QByteArray &out);
