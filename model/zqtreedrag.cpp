#include "zqtreedrag.h"

#include "zqchanneldata.h"
#include "zqgroupdata.h"
#include "zqtreemodel.h"

#include <QDataStream>
#include <QMimeData>
#include <QRandomGenerator>

const char zqtreedrag::kTreeFormat[] = "DragedIndex";
const char zqtreedrag::kTableItemFormat[] = "table-item-drag";

QByteArray zqtreedrag::processToken()
{
    static const QByteArray token = [] {
        QByteArray bytes(kTokenBytes, '\0');
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), kTokenBytes / 4);
        return bytes;
    }();
    return token;
}

QByteArray zqtreedrag::encode(int kind, quint64 id)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << qint32(kind) << id;
    const QByteArray token = processToken();
    out.writeRawData(token.constData(), token.size());
    return payload;
}

bool zqtreedrag::decode(const QByteArray &payload, int *kind, quint64 *id)
{
    if (payload.size() != kPayloadBytes)
        return false;
    QDataStream in(payload);
    qint32 readKind = 0;
    quint64 readId = 0;
    in >> readKind >> readId;
    QByteArray token(kTokenBytes, '\0');
    if (in.readRawData(token.data(), kTokenBytes) != kTokenBytes || token != processToken())
        return false;
    if (readKind != GroupKind && readKind != ChannelKind)
        return false;
    if (kind)
        *kind = readKind;
    if (id)
        *id = readId;
    return true;
}

zqitemdata *zqtreedrag::resolve(const QByteArray &payload, const zqtreemodel *model, int *kind)
{
    int readKind = 0;
    quint64 id = 0;
    if (!model || !decode(payload, &readKind, &id))
        return nullptr;
    zqitemdata *node = nullptr;
    if (readKind == ChannelKind)
        node = model->findChannelById(id, zqtreemodel::AnyChannelAnyDevice);
    else
        node = model->findGroupById(id);
    // Only a node that stands in the tree counts: a group taken out of it is no drop source.
    if (!node || (readKind == GroupKind && node->getType() != zqitemdata::GroupNode))
        return nullptr;
    if (!node->m_parentNode || !model->indexOfNode(node).isValid())
        return nullptr;
    if (kind)
        *kind = readKind;
    return node;
}

zqitemdata *zqtreedrag::resolve(const QMimeData *mime, const QString &format, const zqtreemodel *model, int *kind)
{
    if (!mime || !mime->hasFormat(format))
        return nullptr;
    return resolve(mime->data(format), model, kind);
}

int zqtreedrag::kindOf(const zqitemdata *node)
{
    if (!node)
        return 0;
    if (node->getType() == zqitemdata::ChannelNode)
        return ChannelKind;
    return node->getType() == zqitemdata::GroupNode ? GroupKind : 0;
}

QMimeData *zqtreedrag::mimeFor(const zqitemdata *node, const QString &format)
{
    const int kind = kindOf(node);
    if (kind == 0)
        return nullptr;
    auto *mime = new QMimeData;
    mime->setData(format, encode(kind, node->m_id));
    return mime;
}
