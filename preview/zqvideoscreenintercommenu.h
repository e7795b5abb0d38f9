#pragma once

#include "zqclientbasemenu.h"

class ZQClientBaseAction;

// The control bar's choice between two-way talk and a voice broadcast through the channel's IP speaker.
class zqvideoscreenintercommenu : public zqclientbasemenu
{
    Q_OBJECT
public:
    static constexpr int kIntercomText = 2807;
    static constexpr int kBroadcastText = 2805;

    explicit zqvideoscreenintercommenu(QWidget *parent = nullptr);

    ZQClientBaseAction *intercomAction() const { return m_intercom; }
    ZQClientBaseAction *broadcastAction() const { return m_broadcast; }

signals:
    // true: intercom, false: voice broadcast.
    void intercomTypeSig(bool isIntercom);

private:
    ZQClientBaseAction *m_intercom = nullptr;
    ZQClientBaseAction *m_broadcast = nullptr;
};
