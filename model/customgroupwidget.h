#pragma once

#include "zqclientbasewidget.h"

class zqDevtreeview;
class zqtreemodelproxy;

// The custom channel groups tab of the device management page: the shared tree's custom groups in the group
// editor's view. GUI thread.
class CustomGroupWidget : public zqclientbasewidget
{
    Q_OBJECT
public:
    static constexpr int kCustomGroupsView = 12;

    explicit CustomGroupWidget(QWidget *parent = nullptr);

    zqDevtreeview *treeView() const { return m_view; }

private:
    zqDevtreeview *m_view = nullptr;
    zqtreemodelproxy *m_proxy = nullptr;
};
