#pragma once

#include <QString>

// One preset of a device's preset list.
struct PtzPresetInfo
{
    QString name;
    QString token; // the device's identifier, read as a decimal number; "0" for a placeholder
    int row = 0;   // table row that shows it, from 0
};
