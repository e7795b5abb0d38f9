#pragma once

#include <QMap>
#include <QString>

// Translated names of vehicle attributes; built once the language table is loaded.
void initVehicleAttrDict();
const QMap<QString, QString> &vehicleAttrDict();
