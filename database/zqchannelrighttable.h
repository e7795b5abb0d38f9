#pragma once

#include "tnright.h"
#include "zqchannelright.h"

#include <QList>
#include <QMap>
#include <QObject>

class zqchanneldata;
class zqdatabase;

// Table TChannelRight on "base": the rights of every rights group on every channel.
class zqChannelRightTable : public QObject
{
    Q_OBJECT
public:
    explicit zqChannelRightTable(QObject *parent = nullptr);

    // Blocking reads; a later row of the same channel replaces an earlier one.
    QMap<qint64, zqChannelRight> queryByRight(quint64 rightId);
    QList<zqChannelRight> queryByRightForModel(quint64 rightId);
    // Queued, in one transaction.
    void addRights(const QMap<qint64, zqChannelRight> &rights);
    void updateRights(const QMap<qint64, zqChannelRight> &rights);
    bool deleteByRight(quint64 rightId);
    // A rights group's own row with its channel rights, blocking and all or nothing. A group of ID 0 is inserted,
    // and its new ID goes into the record and the rows; the record is changed only on success.
    static bool saveRightWithChannels(TNRight &right, QMap<qint64, zqChannelRight> added,
                                      QMap<qint64, zqChannelRight> updated);

    // Rows with every right for the new channels in every rights group. With a connection the caller is a job
    // on "base" and they join its transaction; without one they are queued in a transaction of their own.
    static void addChannelsToAllRights(const QList<zqchanneldata *> &channels, zqdatabase *db = nullptr);
    static void addChannelToAllRights(zqchanneldata *channel, zqdatabase *db = nullptr);

    // Start-up schema upgrade, the last step of the schema job of "base"; false when a step failed.
    static bool checkTable(zqdatabase *db);

    // Announces the rows written for new channels, from the worker; the current user's rights listen.
    static zqChannelRightTable *notifier();

signals:
    void channelRightsAdded(const QList<zqChannelRight> &rights);
};
