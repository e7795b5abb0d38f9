#pragma once

#include <QObject>

// The record file lists of the local playback, by channel.
class zqLocalRecordFileInfosMng : public QObject
{
    Q_OBJECT
public:
    explicit zqLocalRecordFileInfosMng(QObject *parent = nullptr);
};
