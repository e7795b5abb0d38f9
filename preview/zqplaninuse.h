#pragma once

#include <QMap>
#include <QtGlobal>

// How many live view pages are touring each cruise plan, by plan id; GUI thread only. The plan editor refuses
// to change a plan whose count is above 0.
QMap<qint64, int> &planInUseMap();
bool isPlanInUse(qint64 planId);
