#pragma once

#include <QObject>

class zqdatabase;

// Table TDevForCMSLogin on "base": the devices logged in to directly, one row each. Its User and Password
// columns hold the stored form of encodeDeviceText (zqcredentials.h), never the texts themselves. The client
// writes no rows; it only keeps the columns of later versions.
class zqdevforcmslogintable : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Inside the start-up schema job of "base", after the groups and before the users; adds the missing
    // later columns, leaving them NULL in rows that were there. False when a column could not be added.
    static bool checkTable(zqdatabase *db);
};
