#include "wrapper_player_ops.h"

#include "base_instance.h"
#include "wrapper_json.h"
#include "wrapper_time.h"
#include "zqplay.h"

#include <cstring>
#include <map>
#include <string>

namespace {

constexpr int kNoSession = SDKWRAPPER_NO_SESSION;
constexpr int kFailed = SDKWRAPPER_FAILED;
constexpr int kBadJson = SDKWRAPPER_BAD_JSON;
constexpr uint64_t kMillisecondUs = 1000;

// Runs f(play) on the session's player instance; a player call's 0 is success, anything else a failure.
template <class F>
int onPlayer(void *session, F f)
{
    base_instance *s = base_instance::of(session);
    if (!s)
        return kNoSession;
    void *play = s->play_handle();
    if (!play)
        return kFailed;
    return f(play);
}

int result(int playerResult) { return playerResult == 0 ? SDKWRAPPER_OK : kFailed; }

// As onPlayer, with the JSON argument parsed into an object first.
template <class F>
int onPlayerWithJson(void *session, const char *json, F f)
{
    return onPlayer(session, [&](void *play) {
        Json::Value root;
        if (!wrapper_json::parseObject(json, root))
            return kBadJson;
        wrapper_json::reader r(root);
        const int answer = f(play, r);
        return r.ok() ? answer : kBadJson;
    });
}

int lookup(const std::map<std::string, int> &table, const std::string &key, int fallback)
{
    const auto it = table.find(key);
    return it == table.end() ? fallback : it->second;
}

const std::map<std::string, int> kMouseFlags = {
    {"mouse move", 0}, {"mouse wheel", 1}, {"mouse lbutton down", 2},
    {"mouse lbutton up", 3}, {"mouse lbutton dbclick", 4}, {"mouse rbutton dbclick", 5}};
const std::map<std::string, int> kFisheyePtz = {
    {"left", 0}, {"right", 1}, {"up", 2}, {"down", 3}, {"up left", 4}, {"up right", 5},
    {"down left", 6}, {"down right", 7}, {"zoom in", 8}, {"zoom out", 9}, {"auto scan", 10}};
const std::map<std::string, int> kProportions = {
    {"full window", 0}, {"picture proportion", 1}, {"4:3 proportion", 2}, {"16:9 proportion", 3}};

}  // namespace

int own_capture_picture(void *session, const char *json)
{
    return onPlayerWithJson(session, json, [](void *play, wrapper_json::reader &r) {
        return result(ZQPlayCapturePicture(play, r.text("picture name").c_str()));
    });
}

int own_open_sound(void *session) { return onPlayer(session, [](void *play) { return result(ZQPlayOpenSound(play)); }); }
int own_close_sound(void *session)
{
    return onPlayer(session, [](void *play) { return result(ZQPlayCloseSound(play)); });
}

int own_set_volume(void *session, int volume)
{
    return onPlayer(session, [&](void *play) { return result(ZQPlaySetPlayVolume_s(play, volume)); });
}

int own_get_volume(void *session)
{
    return onPlayer(session, [](void *play) { return ZQPlayGetPlayVolume_s(play); });
}

int own_start_record(void *session, const char *json)
{
    return onPlayerWithJson(session, json, [](void *play, wrapper_json::reader &r) {
        const std::string file = r.text("file name"), picture = r.text("picture name"), password = r.text("password");
        ZQPlayRecordRequest request;
        std::memset(&request, 0, sizeof request);
        request.fileName = file.c_str();
        request.pictureName = picture.c_str();
        request.maxFileSizeMb = int(r.integer("max single file size"));
        request.password = password.empty() ? nullptr : password.c_str();
        return result(ZQPlayStartlocalrecordFileEx(play, &request));
    });
}

int own_switch_record_file(void *session, const char *json)
{
    return onPlayerWithJson(session, json, [](void *play, wrapper_json::reader &r) {
        const std::string file = r.text("file name"), password = r.text("password");
        ZQPlaySwitchRequest request;
        std::memset(&request, 0, sizeof request);
        request.fileName = file.c_str();
        request.password = password.empty() ? nullptr : password.c_str();
        return result(ZQPlaySwitchRecordFileV1(play, &request));
    });
}

int own_stop_record(void *session, unsigned long long *range)
{
    return onPlayer(session, [&](void *play) {
        unsigned long long local[2] = {0, 0};
        unsigned long long *out = range ? range : local;
        return result(ZQPlayStoplocalrecord(play, &out[0], &out[1]));
    });
}

int own_get_current_time(void *session, char *buffer, int size)
{
    return onPlayer(session, [&](void *play) {
        const unsigned long long t = ZQPlayGetCurPlayedTime(play);
        if (t == 0)
            return kFailed;
        if (!buffer || size < wrapper_time::kTextSize)
            return int(SDKWRAPPER_BUFFER_TOO_SMALL);
        std::memset(buffer, 0, size_t(size));
        return wrapper_json::copy_answer(wrapper_time::text_of(t), buffer, size);
    });
}

long long own_get_current_time_ms(void *session)
{
    base_instance *s = base_instance::of(session);
    void *play = s ? s->play_handle() : nullptr;
    if (!play)
        return 0;
    return static_cast<long long>((ZQPlayGetCurPlayedTime(play) + kMillisecondUs / 2) / kMillisecondUs);
}

int own_adjust_render_frame_rect(void *session, const sdkwrapper_view_area *area)
{
    return onPlayer(session, [&](void *play) {
        int width = 0, height = 0;
        if (!area || ZQPlayGetPlayPicSize(play, &width, &height) != 0 || width == 0 || height == 0)
            return kFailed;
        // The player takes the area's edges in picture pixels.
        return result(ZQPlayAdjustViewArea(play, int(width * area->left), int(width * area->right),
                                           int(height * area->top), int(height * area->bottom)));
    });
}

int own_set_video_proportion(void *session, const char *json)
{
    return onPlayerWithJson(session, json, [](void *play, wrapper_json::reader &r) {
        return result(ZQPlayRenderActualProportion(play, lookup(kProportions, r.text("proportion"), 0)));
    });
}

int own_set_fisheye_mode(void *session, int installMode, int displayMode)
{
    return onPlayer(session, [&](void *play) { return result(ZQPlayFishSetMode(play, installMode, displayMode)); });
}

int own_fisheye_mouse_control(void *session, const char *json)
{
    return onPlayerWithJson(session, json, [](void *play, wrapper_json::reader &r) {
        const int action = lookup(kMouseFlags, r.text("mouse flag"), -1);
        if (action < 0)
            return kBadJson;
        ZQPlayFishControlInfo control;
        std::memset(&control, 0, sizeof control);
        control.type = 1;
        control.code = action;
        control.x = float(r.real("mouse x"));
        control.y = float(r.real("mouse y"));
        control.u.delta = float(r.real("mouse delta"));
        return result(ZQPlayFishControl(play, &control));
    });
}

int own_fisheye_ptz_control(void *session, const char *json)
{
    return onPlayerWithJson(session, json, [](void *play, wrapper_json::reader &r) {
        const std::string operation = r.text("operation");
        const int code = lookup(kFisheyePtz, operation, -1);
        if (code < 0)
            return kBadJson;
        ZQPlayFishControlInfo control;
        std::memset(&control, 0, sizeof control);
        control.type = 0;
        control.code = code;
        control.x = float(r.integer("speed")) / 10.0f;
        control.y = operation == "zoom in" ? 1.0f : operation == "zoom out" ? -1.0f : 0.0f;
        control.u.start = r.text("flag") == "start" ? 1 : 0;
        return result(ZQPlayFishControl(play, &control));
    });
}

int own_set_color(void *session, int shapeKind, unsigned int color, int lineWidth)
{
    return onPlayer(session, [&](void *play) { return result(ZQPlaySetColor(play, shapeKind, color, lineWidth)); });
}

int own_draw_rect(void *session, const void *shapes, int count)
{
    return onPlayer(session, [&](void *play) {
        return result(ZQPlayDrawRect(play, static_cast<const ZQPlayRect *>(shapes), count));
    });
}

int own_draw_line(void *session, const void *shapes, int count)
{
    return onPlayer(session, [&](void *play) {
        return result(ZQPlayDrawLine(play, static_cast<const ZQPlayLine *>(shapes), count));
    });
}

int own_draw_solid_rect(void *session, const void *shape, int slot)
{
    return onPlayer(session, [&](void *play) {
        return result(ZQPlayDrawSolidRect(play, static_cast<const ZQPlayRect *>(shape), slot));
    });
}

int own_draw_hollow_circle(void *session, const void *shapes, int count)
{
    return onPlayer(session, [&](void *play) {
        return result(ZQPlayDrawHollowCircle(play, static_cast<const ZQPlayCircle *>(shapes), count));
    });
}

int own_draw_text(void *session, const void *text, int slot)
{
    return onPlayer(session, [&](void *play) {
        return result(ZQPlayDrawText(play, static_cast<const ZQPlayText *>(text), slot));
    });
}

int own_draw_picture(void *session, int pictureId, const float *area, int show)
{
    return onPlayer(session, [&](void *play) { return result(ZQPlayDrawPicture(play, pictureId, area, show)); });
}

int own_upload_picture_from_memory(void *session, const void *bytes, int size, int value)
{
    base_instance *s = base_instance::of(session);
    void *play = s ? s->play_handle() : nullptr;
    if (!play)
        return 0;
    const int id = ZQPlayUploadPictureFromMemory(play, bytes, size, value);
    return id > 0 ? id : 0;
}

int own_delete_picture(void *session, int pictureId, int value)
{
    return onPlayer(session, [&](void *play) { return result(ZQPlayDeletePicture(play, pictureId, value)); });
}

int own_set_draw_callback(void *session, sdkwrapper_draw_callback callback, void *user)
{
    return onPlayer(session, [&](void *play) {
        return result(ZQPlayRegisterSdkwrapperDrawCallback(play, callback, user));
    });
}

int own_play_lost(void *session)
{
    return onPlayer(session, [](void *play) {
        unsigned char reserved[256] = {};
        return result(ZQPlayLostPlay(play, reserved));
    });
}

int own_play_reset(void *session)
{
    return onPlayer(session, [](void *play) {
        unsigned char reserved[256] = {};
        return result(ZQPlayResetPlay(play, reserved));
    });
}

int own_file_time_range(const sdkwrapper_file_time_request *request)
{
    Json::Value root;
    if (!request || !wrapper_json::parse(request->json, root))
        return kFailed;
    wrapper_json::reader r(root);
    const std::string file = r.text("filename"), password = r.text("password");
    ZQPlayFileEntry entry;
    std::memset(&entry, 0, sizeof entry);
    // A path or password that does not fit its field would open another file, or fail to open this one.
    if (!r.ok() || file.size() >= sizeof entry.path || password.size() >= sizeof entry.password)
        return kFailed;
    std::memcpy(entry.path, file.c_str(), file.size() + 1);
    std::memcpy(entry.password, password.c_str(), password.size() + 1);
    void *play = ZQPlayCreatePlayInstance(ZQPLAY_KIND_FILE);
    if (!play)
        return kFailed;
    ZQPlayFileList list;
    std::memset(&list, 0, sizeof list);
    list.entries = &entry;
    list.count = 1;
    const int opened = ZQPlayNewOpenPlayFileListExV1(play, &list);
    std::memset(entry.password, 0, sizeof entry.password);
    if (opened != 0) {
        ZQPlayDestroyPlayInstance(play);
        static const std::map<int, int> kOpenResults = {{-1, -2}, {-2, -8}, {-3, -9}, {-4, -10}, {-5, -15}, {-6, -16}};
        const auto it = kOpenResults.find(opened);
        return it == kOpenResults.end() ? int(base_instance::result_unknown_error) : it->second;
    }
    unsigned long long begin = 0, end = 0;
    const int ranged = ZQPlayGetPlayFileTimeRange(play, &begin, &end);
    ZQPlayClosePlayFile(play);
    ZQPlayDestroyPlayInstance(play);
    if (ranged != 0)
        return kFailed;
    Json::Value answer;
    answer["begin time"] = wrapper_time::text_of(begin);
    answer["end time"] = wrapper_time::text_of(end);
    answer["begin time millisecond"] = Json::UInt64((begin + kMillisecondUs / 2) / kMillisecondUs);
    answer["end time millisecond"] = Json::UInt64((end + kMillisecondUs / 2) / kMillisecondUs);
    return wrapper_json::copy_answer(wrapper_json::styled(answer), request->answer, request->answerSize);
}

int own_clear_flag()
{
    ZQPlayClearFlag(1);
    return SDKWRAPPER_OK;
}
