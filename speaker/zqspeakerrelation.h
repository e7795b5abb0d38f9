#pragma once

#include <QObject>

// The cameras each IP speaker is bound to.
class zqspeakerrelation : public QObject
{
    Q_OBJECT
public:
    explicit zqspeakerrelation(QObject *parent = nullptr);
};
