#pragma once

#include <QObject>

class zqchanneldata;

// The list of channels the local recorder reports as recording on this computer. GUI thread.
class LocalRecShowModel : public QObject
{
    Q_OBJECT
public:
    static LocalRecShowModel *instance();

public slots:
    // The channel stays the device tree's; until the record list page exists nothing here shows it.
    void InsertRecChnInfo(zqchanneldata *channel);

private:
    LocalRecShowModel() = default;
};
