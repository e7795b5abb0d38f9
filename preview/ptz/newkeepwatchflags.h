#pragma once

// Keep-watch commands of consumer cameras, sent with the index of the keep-watch position.
enum NewKeepWatchFlags {
    NewKeepWatch_SetPosition = 0, // store the current position under the index
    NewKeepWatch_GotoPosition = 1, // turn back to the position stored under the index
};
