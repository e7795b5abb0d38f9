#pragma once

#include "zqview.h"

#include <QList>
#include <QObject>

// Tables TView and TViewChannel on "base": the views of the tours and their windows. Every operation but the
// deletes blocks.
class zqviewtable : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The view's row without its windows; the new ID goes into the record. False when the row was not added
    // (the ID stays 0).
    bool addView(zqview &view);
    bool updateView(const zqview &view);
    // All windows in one statement; true without touching the file when the view has none.
    bool insertViewChannels(const zqview &view);
    // Replaces the view's windows in one transaction: when either step fails the old windows stay.
    bool saveViewChannels(const zqview &view);
    // Queued; the view's windows go with it.
    bool deleteView(qint64 id);
    void deleteViewsOfPlan(qint64 planId);
    // Appends one new record per view of the plan in ID order, without windows; the caller owns them.
    bool queryViews(QList<zqview *> &views, qint64 planId);
    // Empties the map, then fills it with the view's windows; a later row of the same window wins.
    bool queryViewChannels(zqview::WindowMap &windows, qint64 viewId);

    // The multi-row insert of the view's windows in window order; empty when it has none.
    static QString viewChannelsInsert(const zqview &view);
};
