#include "zqcustomlayouts.h"

QMap<int, zqCustomLayout> &customLayoutStore()
{
    static QMap<int, zqCustomLayout> store;
    return store;
}

void applyCustomLayouts(zqVideoScreenLayoutManager *manager)
{
    if (!manager)
        return;
    const QMap<int, zqCustomLayout> &store = customLayoutStore();
    for (auto it = store.cbegin(); it != store.cend(); ++it) {
        if (zqVideoScreenLayout *layout = manager->getLayout(it.key()))
            layout->setCustomLayout(it->cells, it->rows, it->columns);
    }
}
