#pragma once

// The sessions the live-view tests log in with.

#include "zqcurrentuser.h"
#include "zqcuruserright.h"
#include "zquser.h"

#include <memory>

// A session of the given user type (0 the administrator) in the given rights group.
inline void zqSetLiveUser(int type, quint64 rightGroup)
{
    auto user = std::make_shared<zquser>();
    user->id = type == 0 ? 1 : 7;
    user->type = type;
    user->rightId = rightGroup;
    user->name = QStringLiteral("operator");
    zqCurrentUser::set(user);
}

// The same in the administrator's group or group 9, where a user other than the administrator holds the rights
// bits on one channel.
inline void zqSetLiveUser(int type, quint64 channelId, quint64 bits)
{
    zqSetLiveUser(type, type == 0 ? 1 : 9);
    if (type != 0 && zqCurrentUser::rights()) {
        zqChannelRight right;
        right.groupChannelId = qint64(channelId);
        right.rights = bits;
        zqCurrentUser::rights()->addChannelRight(qint64(channelId), right);
    }
}
