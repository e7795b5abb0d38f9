#pragma once

#include <QStringList>

// Translated names of the device log types.
class zqremotelogobj
{
public:
    static void initLogTypeNames();
    static QStringList mainTypeNames();
};
