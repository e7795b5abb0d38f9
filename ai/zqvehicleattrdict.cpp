#include "zqvehicleattrdict.h"

namespace {
QMap<QString, QString> &dict()
{
    static QMap<QString, QString> map;
    return map;
}
} // namespace

void initVehicleAttrDict() { dict().clear(); }

const QMap<QString, QString> &vehicleAttrDict() { return dict(); }
