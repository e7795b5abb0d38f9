#include "zqrightsmodel.h"

zqrightsmodel::zqrightsmodel(QObject *parent)
    : QObject(parent)
{
}

void zqrightsmodel::reload() {}
