#pragma once

#include <QObject>

// The alarm audio of each IP speaker.
class zqspeakeralarmconfig : public QObject
{
    Q_OBJECT
public:
    explicit zqspeakeralarmconfig(QObject *parent = nullptr);
};
