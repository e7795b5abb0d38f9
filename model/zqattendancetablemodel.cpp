#include "zqattendancetablemodel.h"

zqattendancetablemodel::zqattendancetablemodel(QObject *parent)
    : QObject(parent)
{
}
