#pragma once

#include <QObject>

// The remembered device logins of the device pages.
class zqdevforcmslogins : public QObject
{
    Q_OBJECT
public:
    explicit zqdevforcmslogins(QObject *parent = nullptr);
};
