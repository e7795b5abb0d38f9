#pragma once

#include <QObject>
#include <QString>

// One attendance person: a face of a device's face library as TPersonnelManagement keeps it.
class zqpeseondata : public QObject
{
    Q_OBJECT
public:
    explicit zqpeseondata(QObject *parent = nullptr);

    qint32 id = 0;             // row of TPersonnelManagement
    QString name;
    qint32 groupId = 0;        // face group on the device
    qint32 sex = 0;
    qint32 age = 0;
    QString idCode;
    QString phone;
    QString feature;           // face feature data exactly as the device gives it
    qint32 featureVersion = 0;
    qint32 deviceId = 0;
    qint32 faceId = 0;         // the face's id on the device
};
