#include "zqequipmentmodel.h"

zqEquipmentModel::zqEquipmentModel(QObject *parent)
    : QObject(parent)
{
}

zqEquipmentModel::~zqEquipmentModel() = default;

void zqEquipmentModel::logoutDevices() {}
