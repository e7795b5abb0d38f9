#include "zqcloudgroupmodel.h"

#include "zqlanguagetable.h"

#include <QJsonArray>
#include <QJsonObject>

zqcloudgroupmodel *zqcloudgroupmodel::getInstance()
{
    static zqcloudgroupmodel model;
    return &model;
}

QList<QPair<QString, QString>> zqcloudgroupmodel::getOwnGroups() const
{
    QList<QPair<QString, QString>> own;
    for (const Group &g : m_groups)
        if (!g.shared)
            own.append(qMakePair(g.id, g.name));
    return own;
}

void zqcloudgroupmodel::setSharedGroups(const QJsonArray &groups)
{
    QList<Group> taken;
    for (const QJsonValue &value : groups) {
        if (taken.size() >= kMostGroups)
            break;
        const QJsonObject entry = value.toObject();
        const QJsonValue id = entry.value(QStringLiteral("group_id"));
        Group g;
        // The account sends a number; an unsigned 32-bit id either way.
        if (id.isDouble() && id.toDouble() >= 0 && id.toDouble() <= 4294967295.0)
            g.id = QString::number(quint32(id.toDouble()));
        else if (id.isString() && !id.toString().isEmpty() && id.toString().size() <= 10)
            g.id = QString::number(id.toString().toUInt());
        if (g.id.isEmpty() || (id.isString() && g.id != id.toString()))
            continue;
        g.name = entry.value(QStringLiteral("name")).toString().left(kLongestName);
        if (g.name.isEmpty())
            g.name = getLangText(kUnnamedGroupText);
        g.shared = entry.contains(QStringLiteral("from_id"));
        taken.append(g);
    }
    m_groups = taken;
    emit groupsChanged();
}

void zqcloudgroupmodel::clearAll()
{
    if (m_groups.isEmpty())
        return;
    m_groups.clear();
    emit groupsChanged();
}
