#pragma once

#include <QObject>

// The attendance records of the attendance pages.
class zqattendancetablemodel : public QObject
{
    Q_OBJECT
public:
    explicit zqattendancetablemodel(QObject *parent = nullptr);
};
