#pragma once

#include "zqclientbaseframe.h"

#include <QList>

class DeviceIteminfo;

// The live-view page ("Mainview"); an empty themed page until the video wall is built.
class zqpreview : public zqclientbaseframe
{
    Q_OBJECT
public:
    explicit zqpreview(QWidget *parent = nullptr);

    // Opens the channels of a device in the video wall; no device means the first logged-in one.
    void tryFirstOpenDevPreview(bool reset, DeviceIteminfo *device);
    void updateDeviceList(const QList<DeviceIteminfo *> &devices);
    // Global x of the visible side panel, 0 while it is hidden.
    int sidePanelEdge() const;
    void setDragging(bool dragging);
    bool isDragging() const { return m_dragging; }
    void hidePtzPanel();
    void hideColourPanel();
    // Told by its window whether it is the current page.
    void setPageHidden(bool hidden);
    bool isPageHidden() const { return m_hidden; }
    void setControlsHidden(bool hidden);

signals:
    // Asks the main window for the alarm configuration page.
    void OpenAIAlarmConfig();

private:
    bool m_dragging = false;
    bool m_hidden = false;
};
