#include "zqlocalrecdiskmodel.h"

zqlocalrecdiskmodel *zqlocalrecdiskmodel::instance()
{
    static zqlocalrecdiskmodel model;
    return &model;
}
