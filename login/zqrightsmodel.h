#pragma once

#include <QObject>

// The rights groups.
class zqrightsmodel : public QObject
{
    Q_OBJECT
public:
    explicit zqrightsmodel(QObject *parent = nullptr);
    void reload();
};
