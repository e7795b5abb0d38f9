#pragma once

#include "tnright.h"

#include <QList>
#include <QObject>

class zqdatabase;

// Table TRight on "base": the rights groups. Blocking jobs; values are bound.
class zqrighttable : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kBuiltInGroup = 1;

    enum DeleteResult { Deleted, Refused, HasUsers, Failed };

    explicit zqrighttable(QObject *parent = nullptr);

    // A new row whatever the record's ID; the new ID goes into the record.
    bool addRight(TNRight &right);
    bool updateRight(const TNRight &right);
    // Never widens anyone's rights: the built-in group is refused, and so is a group that accounts still
    // belong to. The group's channel rights go with it.
    DeleteResult deleteRight(qint64 id);
    // Every group in the order of the table; the table and its built-in group are made when missing.
    QList<TNRight> loadRights();
    // Inside a job of "base": the ids of every group, ascending.
    static QList<qint64> rightIdsInJob(zqdatabase *db);
};
