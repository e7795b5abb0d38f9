#pragma once

#include <QObject>

// The face model settings that the face library applies to devices.
class zqfacemodelconfiguration : public QObject
{
    Q_OBJECT
public:
    explicit zqfacemodelconfiguration(QObject *parent = nullptr);
};
