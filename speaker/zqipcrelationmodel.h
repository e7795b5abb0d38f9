#pragma once

#include <QObject>

// The bindings between IP cameras and IP speakers.
class zqipcrelationmodel : public QObject
{
    Q_OBJECT
public:
    explicit zqipcrelationmodel(QObject *parent = nullptr);
};
