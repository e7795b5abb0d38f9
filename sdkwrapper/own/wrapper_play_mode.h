#pragma once

#include <string>

// The play modes of the playing sessions, named by the "operation type" of a play mode request.
namespace wrapper_play_mode {

// The player's mode; -1 for an unknown text, and for the reverse modes of sessions that do not play backwards.
int of(const std::string &operation, bool reverse);
// Reads {"operation type": text} for a session that does not play backwards: 0 with the mode, -3 for JSON that does
// not parse or a text that cannot be read, -1 for an unknown text.
int read(const char *json, int &mode);

}  // namespace wrapper_play_mode
