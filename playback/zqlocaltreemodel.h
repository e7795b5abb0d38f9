#pragma once

#include <QObject>

// The channel tree of the local playback.
class zqlocaltreemodel : public QObject
{
    Q_OBJECT
public:
    explicit zqlocaltreemodel(QObject *parent = nullptr);
};
