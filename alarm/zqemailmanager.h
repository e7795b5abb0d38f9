#pragma once

#include "zqmailinfo.h"

#include <QObject>

// The process-wide keeper of the alarm e-mail settings: one row of "EMailTable" in "base", the account password in
// the stored-password form. Lives on the GUI thread; its table jobs run on the "base" worker.
class zqemailmanager : public QObject
{
    Q_OBJECT
public:
    // Batch intervals by interval index; any other index counts as the first.
    static constexpr int kIntervalMs[3] = {180000, 300000, 600000};

    static void setEnabled(bool enabled);
    static bool isEnabled();
    // Null while alarm e-mail is disabled; created on the first call otherwise.
    static zqemailmanager *instance();
    // Deletes the instance (exit hook and tests).
    static void release();

    MailInfo settings() const { return m_settings; }
    bool isSwitchOn() const { return m_settings.switchOn; }
    bool isLoaded() const { return m_loaded; }
    int intervalMs() const;

    // Writes the row and waits for it; the settings change only when the row was written. A password that the
    // stored form cannot hold is refused.
    bool saveConfig(const MailInfo &info);

signals:
    void GetDataFromDBOver();

private:
    zqemailmanager();
    void loadConfig();

    MailInfo m_settings;
    bool m_loaded = false;
};
