#pragma once

#include "zqclientbasewidget.h"

// The cloud groups page of the device management page: the account's groups and the friends each is shared with.
// GUI thread.
class Widget_Cloud_Group : public zqclientbasewidget
{
    Q_OBJECT
public:
    explicit Widget_Cloud_Group(QWidget *parent = nullptr);

    // Asks the cloud for the friends of each group.
    void getSharedGrpUser();

signals:
    void sharedGroupUsersRequested();
};
