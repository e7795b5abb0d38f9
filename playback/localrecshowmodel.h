#pragma once

#include <QObject>

class zqchanneldata;

// The list of channels the local recorder reports as recording on this computer. GUI thread.
class LocalRecShowModel : public QObject
{
    Q_OBJECT
public:
    static LocalRecShowModel *instance();

    // How many channels the recorder reported.
    int reportedCount() const { return m_reported; }

public slots:
    // The channel itself stays the device tree's; the record list page reads it from there.
    void InsertRecChnInfo(zqchanneldata *channel);

private:
    LocalRecShowModel() = default;
    int m_reported = 0;
};
