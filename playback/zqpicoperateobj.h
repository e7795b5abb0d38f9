#pragma once

#include <QObject>

// The picture search of the local file playback.
class zqpicoperateobj : public QObject
{
    Q_OBJECT
public:
    explicit zqpicoperateobj(QObject *parent = nullptr);
};
