#pragma once

#include "zqclientbaseframe.h"
#include "tndownload_cut.h"

#include <QMap>
#include <QPointer>
#include <QString>

class zqgroupdata;

// The remote-playback page ("Remote_PlayBack").
class Widget_Playback : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit Widget_Playback(QWidget *parent = nullptr);

    // Shows the page's backup of recordings by time for these clip ranges.
    void showBackupWidget(const QMap<QString, TNDownload_Cut> &cuts, bool ask);
    void stopPlayback(bool closeFully);
    // A device group handed over from the live view; the page keeps it until its playback can use it.
    void openDragGroup(zqgroupdata *group);
    zqgroupdata *pendingGroup() const;
    // While true the page's tab may not be dragged out.
    bool isDragLocked() const { return false; }
    // Told by its window whether it is the current page.
    void setPageHidden(bool hidden);
    bool isPageHidden() const { return m_hidden; }

public slots:
    // Its window moved: floating parts follow.
    void windowBaseMoveRes();

signals:
    void smartPlayBackSig(bool on);

private:
    bool m_hidden = false;
    QPointer<zqgroupdata> m_pendingGroup;
};
