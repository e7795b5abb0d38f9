#pragma once

#include "base_instance.h"

#include <set>
#include <vector>

// Several playing sessions in step: a player instance of its own whose clock its members' player instances follow.
// Members are remote or local playbacks started with "sync play". A synchronous playback holds its members from
// the start that takes them until its own stop, which stops and frees them; no other synchronous playback may
// take them meanwhile. A start that fails frees none: each member goes back to its caller as an ordinary session.
// Operations come from the caller's threads; the player's messages from its threads.
class sync_playback : public base_instance
{
public:
    // The device adapter hands over at most this many members.
    static constexpr int kMaxMembers = 16;

    sync_playback();
    ~sync_playback() override;

    // The session maker of sdkwrapper_start_sync_playback.
    static void *create(const sdkwrapper_sync_playback_request *request);

    int start(const sdkwrapper_sync_playback_request &request);
    // Stops the playback and frees its members.
    int stop() override;
    // The text goes on to every member; -1 unless every member took it.
    int seek_by_time(const char *text) override;
    int seek(const char *json) override;
    int set_play_mode(const char *json) override;
    int add_sync_member(base_instance *member) override;
    // The member plays on alone until the playback stops. Removing the last member stops the whole playback.
    int remove_sync_member(base_instance *member) override;

    static void syncMessageCallback(int code, void *user, long long value1, long long value2);
    // True while a synchronous playback holds the member: only that playback frees it.
    static bool holds(const base_instance *member);

private:
    // Takes one member into the running player: held, in step, its record stream open. False leaves it as it was.
    bool take(base_instance *member);
    // Gives a taken member back, as it was before it was taken.
    void give_back(base_instance *member);
    // The failed start's end: members taken go back, and every member given goes back to its caller.
    int fail_start(const sdkwrapper_sync_playback_request *request);

    sdkwrapper_status_callback m_statusCallback = nullptr;
    void *m_user = nullptr;
    std::vector<base_instance *> m_members;
    std::set<base_instance *> m_memberSet;
};

void *own_start_sync_playback(const sdkwrapper_sync_playback_request *request);
