#pragma once

#include <QObject>

// The e-maps and the objects placed on them.
class zqemapsmodel : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMapsEvent = 1049;
    static constexpr int kObjectsEvent = 1050;

    explicit zqemapsmodel(QObject *parent = nullptr);
    // Queued on "base": answers event 1049 (query) for the maps, then 1050 for their objects.
    void loadAll(QObject *receiver);
    int mapCount() const { return 0; }
};
