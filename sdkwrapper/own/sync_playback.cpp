#include "sync_playback.h"

#include "wrapper_json.h"
#include "wrapper_log.h"
#include "wrapper_play_mode.h"
#include "zqplay.h"

#include <map>
#include <mutex>

namespace {

// Which synchronous playback holds which member: one holder at a time.
std::mutex g_holdersLock;
std::map<base_instance *, sync_playback *> g_holders;

bool hold(base_instance *member, sync_playback *holder)
{
    std::lock_guard<std::mutex> guard(g_holdersLock);
    return g_holders.emplace(member, holder).second;
}

void letGo(base_instance *member)
{
    std::lock_guard<std::mutex> guard(g_holdersLock);
    g_holders.erase(member);
}

bool heldByAnother(base_instance *member, const sync_playback *holder)
{
    std::lock_guard<std::mutex> guard(g_holdersLock);
    const auto it = g_holders.find(member);
    return it != g_holders.end() && it->second != holder;
}

// The status "channel" of a synchronous playback, which has none.
constexpr Json::UInt kNoChannel = 4294967295u;

bool isRemote(const base_instance *member) { return member->kind() == base_instance::kind_remote_playback; }

}  // namespace

sync_playback::sync_playback() : base_instance(nullptr, kind_sync_playback, "sync_playback") {}

sync_playback::~sync_playback() { sync_playback::stop(); }

void *sync_playback::create(const sdkwrapper_sync_playback_request *request)
{
    auto *session = new sync_playback;
    if (!request) {
        session->fail_start(nullptr);
        return finish_make(session, SDKWRAPPER_FAILED);
    }
    return finish_make(session, session->start(*request));
}

int sync_playback::start(const sdkwrapper_sync_playback_request &request)
{
    begin_start();
    void *player = ZQPlayCreatePlayInstance(ZQPLAY_KIND_SYNC);
    m_playHandle = player;
    if (!player || !request.members || request.memberCount <= 0 || request.memberCount > kMaxMembers)
        return fail_start(&request);
    m_statusCallback = request.statusCallback;
    m_user = request.user;
    for (int i = 0; i < request.memberCount; ++i)
        if (!take(base_instance::of(request.members[i])))
            return fail_start(&request);
    ZQPlaySetCallbackMessageEx(player, syncMessageCallback, this);
    m_running = true;
    ZQPlayStartPlay(player);
    log_result("start", true);
    return SDKWRAPPER_OK;
}

bool sync_playback::take(base_instance *member)
{
    void *player = m_playHandle.load();
    // Only a session started for it belongs to the playback until its stop: any other could be freed under it.
    if (!player || !member || !member->in_sync() || !member->running() || !member->play_handle())
        return false;
    if (member->kind() != kind_local_playback && !(isRemote(member) && member->device()))
        return false;
    if (!hold(member, this))
        return false;
    if (ZQPlayAddSyncPlayInstance(player, member->play_handle()) != 0) {
        letGo(member);
        return false;
    }
    if (isRemote(member) && member->restart_record_stream() != SDKWRAPPER_OK) {
        member->stop_record_stream();
        ZQPlayDelSyncPlayInstance(player, member->play_handle());
        ZQPlayStopPlay(member->play_handle());
        letGo(member);
        return false;
    }
    m_members.push_back(member);
    m_memberSet.insert(member);
    return true;
}

void sync_playback::give_back(base_instance *member)
{
    member->stop_record_stream();
    if (void *player = m_playHandle.load())
        ZQPlayDelSyncPlayInstance(player, member->play_handle());
    // It was not playing before it was taken.
    ZQPlayStopPlay(member->play_handle());
    letGo(member);
}

int sync_playback::fail_start(const sdkwrapper_sync_playback_request *request)
{
    for (base_instance *member : m_members)
        give_back(member);
    m_members.clear();
    m_memberSet.clear();
    if (void *player = m_playHandle.exchange(nullptr))
        ZQPlayDestroyPlayInstance(player);
    if (request && request->members) {
        const int count = std::min(request->memberCount, kMaxMembers);
        for (int i = 0; i < count; ++i) {
            base_instance *member = base_instance::of(request->members[i]);
            if (member && !heldByAnother(member, this))
                member->leave_sync();
        }
    }
    log_result("start", false);
    return SDKWRAPPER_FAILED;
}

int sync_playback::stop()
{
    void *player = m_playHandle.exchange(nullptr);
    const bool wasRunning = m_running.exchange(false);
    quiesce_reports();
    if (player) {
        for (base_instance *member : m_members)
            member->stop_record_stream();
        ZQPlayStopPlay(player);
    }
    for (base_instance *member : m_members) {
        // Out of its device's map first, so that a logout meanwhile cannot free it as well.
        member->detach_from_device();
        member->forget_device();
        member->stop();
        letGo(member);
        delete member;
    }
    m_members.clear();
    m_memberSet.clear();
    if (player)
        ZQPlayDestroyPlayInstance(player);
    if (wasRunning || player)
        log_result("stop", true);
    return SDKWRAPPER_OK;
}

int sync_playback::seek_by_time(const char *text)
{
    if (!m_playHandle.load())
        return SDKWRAPPER_FAILED;
    bool all = true;
    for (base_instance *member : m_members)
        all = member->seek_by_time(text) == SDKWRAPPER_OK && all;
    return all ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

int sync_playback::seek(const char *json)
{
    Json::Value root;
    if (!wrapper_json::parseObject(json, root)) {
        device_log("[:] call <sync_remote_playback seek> error:zq_parse_json_error\n");
        return SDKWRAPPER_BAD_JSON;
    }
    wrapper_json::reader r(root);
    const std::string time = r.text("time");
    if (!r.ok())
        return SDKWRAPPER_BAD_JSON;
    return seek_by_time(time.c_str());
}

int sync_playback::set_play_mode(const char *json)
{
    return wrapper_play_mode::apply(m_playHandle.load(), json,
                                    [](void *player, int mode) { return ZQPlaySetPlayMode(player, mode, 0); });
}

int sync_playback::add_sync_member(base_instance *member)
{
    if (!member || !member->device())
        return SDKWRAPPER_FAILED;
    if (m_playHandle.load())
        return take(member) ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
    void *members[] = {member};
    sdkwrapper_sync_playback_request alone{};
    alone.members = members;
    alone.memberCount = 1;
    return start(alone);
}

int sync_playback::remove_sync_member(base_instance *member)
{
    if (!member || !member->device() || !m_memberSet.count(member))
        return SDKWRAPPER_FAILED;
    if (m_memberSet.size() < 2)
        return stop();
    ZQPlayDelSyncPlayInstance(m_playHandle.load(), member->play_handle());
    m_memberSet.erase(member);
    return SDKWRAPPER_OK;
}

void sync_playback::syncMessageCallback(int code, void *user, long long, long long)
{
    const char *text = "unknown error";
    switch (code) {
    case ZQPLAY_MSG_FILE_END: text = "file play end"; break;
    case ZQPLAY_MSG_DECODER_FAILED: text = "create decoder failed"; break;
    case ZQPLAY_MSG_FILE_CREATE_FAILED: text = "file create failed"; break;
    case ZQPLAY_MSG_FILE_WRITE_FAILED: text = "file write failed"; break;
    default: break;
    }
    auto *self = static_cast<sync_playback *>(user);
    Json::Value status;
    status["channel"] = kNoChannel;
    status["status"] = text;
    self->report_status(self->m_statusCallback, self->m_user, status);
}

bool sync_playback::holds(const base_instance *member)
{
    std::lock_guard<std::mutex> guard(g_holdersLock);
    return g_holders.count(const_cast<base_instance *>(member)) > 0;
}

void *own_start_sync_playback(const sdkwrapper_sync_playback_request *request)
{
    return sync_playback::create(request);
}
