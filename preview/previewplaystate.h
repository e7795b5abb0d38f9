#pragma once

#include <atomic>

class PreviewVideo;
class QObject;

// One preview session of a live window, shared by the window and the jobs it posts to the device work thread.
// The worker writes the handle and reads stopping; the GUI thread sets stopping before it posts a stop.
struct PreviewPlayState
{
    static constexpr int kStateCreated = 10;
    static constexpr int kStateStopIssued = 11;

    std::atomic<void *> handle{nullptr};
    PreviewVideo *owner = nullptr;  // for identification only; the worker never dereferences it
    std::atomic<int> stopping{0};
    std::atomic<int> stateCode{kStateCreated};
    bool asynchronous = false;
    // Receives the session's events on the GUI thread; it goes after the session's stop. GUI thread only.
    QObject *relay = nullptr;
    // True once the start job has run (or was skipped because the session was already stopped).
    std::atomic<bool> startDone{false};
    // True when the start job ran and the adapter returned no session.
    std::atomic<bool> startFailed{false};
};
