#pragma once

#include <QObject>

// Sends the alarm e-mails of the process; alarms are mailed only while it is switched on.
class zqemailmanager : public QObject
{
    Q_OBJECT
public:
    static zqemailmanager *instance();
    static void setEnabled(bool enabled);
    static bool isEnabled();

private:
    zqemailmanager() = default;
};
