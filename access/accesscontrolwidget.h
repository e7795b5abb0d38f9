#pragma once

#include "zqclientbasewidget.h"
#include "tndownload_cut.h"

#include <QMap>
#include <QString>

// The access-control page ("Access_Control").
class accessControlWidget : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit accessControlWidget(QWidget *parent = nullptr);

    // Forwards the page's hidden flag to its monitoring tab.
    void setPreviewActive(bool active) { m_previewActive = active; }
    bool isPreviewActive() const { return m_previewActive; }

signals:
    // Asks the main window for a backup of recordings by time.
    void sendBackupByTimeSig(QMap<QString, TNDownload_Cut> cuts, bool ask);

private:
    bool m_previewActive = false;
};
