#include "zqrepeatvisitorstablemodel.h"

zqrepeatvisitorstablemodel::zqrepeatvisitorstablemodel(QObject *parent)
    : QObject(parent)
{
}
