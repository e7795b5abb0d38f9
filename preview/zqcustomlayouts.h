#pragma once

#include "zqvideoscreenlayout.h"

#include <QList>
#include <QMap>
#include <QString>

// One operator-made layout as the layout editor keeps it in "screen.xml".
struct zqCustomLayout
{
    QString name;
    QList<ScreenElement> cells;
    int rows = 0;
    int columns = 0;
};

// The custom layouts by layout index (21 to 25 in use); process-wide, GUI thread only.
QMap<int, zqCustomLayout> &customLayoutStore();

// Gives each stored layout's cells to the manager's layout of the same index; indexes the manager lacks are skipped.
void applyCustomLayouts(class zqVideoScreenLayoutManager *manager);
