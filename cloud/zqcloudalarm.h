#pragma once

#include "zqclientbaseframe.h"
#include "tndownload_cut.h"

#include <QMap>
#include <QString>

// The cloud message page ("Cloud_Alarm").
class zqcloudalarm : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit zqcloudalarm(QWidget *parent = nullptr);

signals:
    // Asks the main window for a backup of recordings by time.
    void SendBackupByTimeCutSig(QMap<QString, TNDownload_Cut> cuts, bool ask);
};
