#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QJsonArray;

// The cloud account's groups as its account information lists them. The add dialogs offer the own ones (not
// shared by another account) as the groups a new device may go to. GUI thread.
class zqcloudgroupmodel : public QObject
{
    Q_OBJECT
public:
    // Text of a group whose name the account left empty.
    static constexpr int kUnnamedGroupText = 3656;
    // An account information listing more is not taken beyond this.
    static constexpr int kMostGroups = 256;
    static constexpr int kLongestName = 64;

    struct Group
    {
        QString id;
        QString name;
        bool shared = false;
    };

    static zqcloudgroupmodel *getInstance();

    // (group id, name) of the account's own groups, in the account's order.
    QList<QPair<QString, QString>> getOwnGroups() const;
    QList<Group> groups() const { return m_groups; }

    // Rebuilds the groups from the account information's "groups" ("group_id" number or text, "name",
    // "from_id"); elements without a usable group id are skipped.
    void setSharedGroups(const QJsonArray &groups);
    // The account logged out.
    void clearAll();

signals:
    void groupsChanged();

private:
    zqcloudgroupmodel() = default;

    QList<Group> m_groups;
};
