#pragma once

#include <string>

// The play modes of the playing sessions, named by the "operation type" of a play mode request.
namespace wrapper_play_mode {

// The player's mode; -1 for an unknown text, and for the reverse modes of sessions that do not play backwards.
int of(const std::string &operation, bool reverse);
// Reads {"operation type": text} for a session that does not play backwards: 0 with the mode, -3 for JSON that does
// not parse or a text that cannot be read, -1 for an unknown text.
int read(const char *json, int &mode);

// The mode read from json handed to set(player, mode) of a session that does not play backwards: -1 without a
// player or when set does not return 0, else as read.
template <class Set>
int apply(void *player, const char *json, Set &&set)
{
    if (!player)
        return -1;
    int mode = 0;
    const int result = read(json, mode);
    if (result != 0)
        return result;
    return set(player, mode) == 0 ? 0 : -1;
}

}  // namespace wrapper_play_mode
