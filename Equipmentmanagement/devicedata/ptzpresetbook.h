#pragma once

#include <QList>
#include <QMap>

// A channel's presets as the client knows them for devices that do not list their own: how many, their
// numbers in the order they were set, and each one's dwell time in seconds.
struct PtzPresetBook
{
    int count = 0;
    QList<int> numbers;
    QMap<int, int> times;
};
