#include "zqplaninuse.h"

QMap<qint64, int> &planInUseMap()
{
    static QMap<qint64, int> map;
    return map;
}

bool isPlanInUse(qint64 planId) { return planInUseMap().value(planId, 0) > 0; }
