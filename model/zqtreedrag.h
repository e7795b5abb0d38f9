#pragma once

#include <QByteArray>
#include <QString>

class QMimeData;
class zqitemdata;
class zqtreemodel;

// The drag payloads of the device tree ("DragedIndex" of the tree views, "table-item-drag" of the channel
// tables). A payload names a node by kind and id together with a token made once per process; a reader
// resolves it against the live nodes of the tree model, so a payload from another process, a stale one or a
// forged one names nothing.
class zqtreedrag
{
public:
    static const char kTreeFormat[];
    static const char kTableItemFormat[];
    enum Kind { TopLevelKind = 1, GroupKind = 2, ChannelKind = 3 };
    static constexpr int kTokenBytes = 16;
    // Kind (32 bits), id (64 bits), token; big-endian.
    static constexpr int kPayloadBytes = 4 + 8 + kTokenBytes;

    static QByteArray processToken();
    static QByteArray encode(int kind, quint64 id);
    // False for a payload of another size, another process or an unknown kind.
    static bool decode(const QByteArray &payload, int *kind, quint64 *id);
    // The live node the payload names: a group for GroupKind, a channel for ChannelKind; else null.
    static zqitemdata *resolve(const QByteArray &payload, const zqtreemodel *model, int *kind = nullptr);
    static zqitemdata *resolve(const QMimeData *mime, const QString &format, const zqtreemodel *model,
                               int *kind = nullptr);
    // The drag kind of a node: ChannelKind for a channel, GroupKind for any group.
    static int kindOf(const zqitemdata *node);
    // New mime data holding the node under the format; null for a node that cannot be dragged.
    static QMimeData *mimeFor(const zqitemdata *node, const QString &format);
};
