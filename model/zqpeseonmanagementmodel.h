#pragma once

#include <QObject>

// The persons of the attendance pages.
class zqpeseonmanagementmodel : public QObject
{
    Q_OBJECT
public:
    explicit zqpeseonmanagementmodel(QObject *parent = nullptr);
};
