#include "wrapper_play_session.h"

#include "wrapper_device.h"
#include "wrapper_json.h"
#include "wrapper_player_setup.h"

#include <limits>

wrapper_play_session::wrapper_play_session(wrapper_device *device, int kindCode, const char *className)
    : base_instance(device, kindCode, className), m_connection(device ? device->connection() : 0)
{
}

bool wrapper_play_session::read_common(wrapper_json::reader &r)
{
    const uint64_t channel = r.unsignedInteger("channel");
    const int64_t cached = r.integer("cached decoded frame");
    m_disableHardwareDecode = r.boolean("disable hardware decode");
    if (!r.ok() || channel > std::numeric_limits<uint32_t>::max() || cached < std::numeric_limits<int32_t>::min() ||
        cached > std::numeric_limits<int32_t>::max())
        return false;
    m_channel = unsigned(channel);
    m_cachedDecodedFrame = int(cached);
    return true;
}

bool wrapper_play_session::channel_known()
{
    set_log_channel(m_channel);
    const int channels = device() ? device()->channel_count() : 0;
    if (channels > 0 && m_channel >= unsigned(channels)) {
        log_result("start", false);
        return false;
    }
    return true;
}

void *wrapper_play_session::make_player(int playerKind, ZQPlayMessageCallback messageCallback, void *window,
                                        sdkwrapper_status_callback statusCallback,
                                        sdkwrapper_frame_filter frameFilter, sdkwrapper_draw_callback drawCallback,
                                        sdkwrapper_status_callback zoomCallback,
                                        const sdkwrapper_player_callbacks &playerCallbacks, void *user)
{
    m_statusCallback = statusCallback;
    m_frameFilter = frameFilter;
    m_user = user;
    void *player = ZQPlayCreatePlayInstance(playerKind);
    m_playHandle = player;
    if (!player)
        return nullptr;
    m_zoomCallback = zoomCallback;
    wrapper_player_setup setup;
    setup.window = window;
    setup.disableHardwareDecode = m_disableHardwareDecode;
    setup.deviceName = &device_name();
    setup.channel = m_channel;
    setup.session = this;
    setup.messageCallback = messageCallback;
    setup.textCallback = playerTextCallback;
    setup.passThroughCallback = playerTextPassThrough;
    setup.zoomCallback = zoomCallback ? wrapper_play_session::zoomCallback : nullptr;
    setup.callerZoom = zoomCallback != nullptr;
    setup.drawCallback = drawCallback;
    setup.playerCallbacks = playerCallbacks;
    setup.user = user;
    wrapper_setup_player(player, setup);
    return player;
}

void wrapper_play_session::release_player()
{
    if (void *player = m_playHandle.exchange(nullptr)) {
        ZQPlayStopPlay(player);
        ZQPlayDestroyPlayInstance(player);
    }
}

void wrapper_play_session::restart_player_input(void *player)
{
    ZQPlayClearFrameBuffer(player);
    ZQPlayClearFlagEx(player, 1);
}

int wrapper_play_session::wanted_stream(const char *json, int (*codeOf)(const std::string &), int current,
                                        int &code) const
{
    if (!m_stream.load() || !m_playHandle.load())
        return SDKWRAPPER_FAILED;
    Json::Value root;
    if (!wrapper_json::parseObject(json, root))
        return SDKWRAPPER_BAD_JSON;
    wrapper_json::reader r(root);
    code = codeOf(r.text("stream type"));
    if (!r.ok())
        return SDKWRAPPER_BAD_JSON;
    return code == current ? SDKWRAPPER_OK : 1;
}

Json::Value wrapper_play_session::status_of(const char *word) const
{
    Json::Value status;
    status["status"] = word;
    return status;
}

void wrapper_play_session::report_word(const char *word)
{
    if (word && *word)
        report_status(m_statusCallback, m_user, status_of(word));
}

const char *wrapper_play_session::player_message_text(int code, bool recordFiles)
{
    switch (code) {
    case ZQPLAY_MSG_DECODER_FAILED: return "create decoder failed";
    case ZQPLAY_MSG_FISHEYE_FRAME: return "fisheye frame";
    case ZQPLAY_MSG_NORMAL_FRAME: return "normal frame";
    case ZQPLAY_MSG_RENDER_PICTURE: return "render picture";
    case ZQPLAY_MSG_DEVICE_LOST: return "device lost";
    case ZQPLAY_MSG_DEVICE_RESET: return "device reset";
    case ZQPLAY_MSG_FILE_NEXT: return "file play next";
    default: break;
    }
    if (recordFiles) {
        switch (code) {
        case ZQPLAY_MSG_FILE_END: return "file play end";
        case ZQPLAY_MSG_FILE_CREATE_FAILED: return "file create failed";
        case ZQPLAY_MSG_FILE_WRITE_FAILED: return "file write failed";
        default: break;
        }
    }
    return "unknown error";
}

int wrapper_play_session::textCallback(const char *text, void *user)
{
    auto *self = static_cast<wrapper_play_session *>(user);
    self->report_text(self->m_statusCallback, self->m_user, text);
    return 0;
}

void wrapper_play_session::playerTextPassThrough(const char *text, void *user) { textCallback(text, user); }

void wrapper_play_session::playerTextCallback(const char *text, void *user)
{
    static_cast<wrapper_play_session *>(user)->report_word(text);
}

void wrapper_play_session::zoomCallback(const ZQPlayZoomInfo *zoom, void *user)
{
    auto *self = static_cast<wrapper_play_session *>(user);
    if (zoom)
        self->report_text(self->m_zoomCallback, self->m_user, wrapper_json::styled(wrapper_zoom_area(*zoom)).c_str());
}
