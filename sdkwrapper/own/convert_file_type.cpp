#include "convert_file_type.h"

#include "wrapper_json.h"
#include "zqplay.h"

#include <filesystem>

convert_file_type::convert_file_type() : base_instance(nullptr, kind_convert_file_type, "convert_file_type") {}

convert_file_type::~convert_file_type() { convert_file_type::stop(); }

void *convert_file_type::create(const char *json, sdkwrapper_progress_callback callback, void *user)
{
    auto *session = new convert_file_type;
    return finish_make(session, session->start(json, callback, user));
}

int convert_file_type::start(const char *json, sdkwrapper_progress_callback callback, void *user)
{
    begin_start();
    Json::Value root;
    if (!wrapper_json::parseObject(json, root)) {
        log_error("start", "zq_parse_json_error");
        return SDKWRAPPER_BAD_JSON;
    }
    wrapper_json::reader r(root);
    const std::string source = r.text("source file"), target = r.text("target file");
    if (!r.ok()) {
        log_error("start", "zq_parse_json_error");
        return SDKWRAPPER_BAD_JSON;
    }
    m_callback = callback;
    m_user = user;
    m_player = ZQPlayCreatePlayInstance(ZQPLAY_KIND_FILE);
    // Writing the target would destroy a source that is the same file.
    std::error_code error;
    const bool same = std::filesystem::equivalent(source, target, error) && !error;
    // Before the conversion starts: its first progress may come at once.
    m_running = true;
    const bool started = m_player && !same &&
                         ZQPlayConvertFileStart(m_player, source.c_str(), target.c_str(), this, progressCallback) == 0;
    if (!started)
        m_running = false;
    log_result("start", started);
    return started ? SDKWRAPPER_OK : SDKWRAPPER_FAILED;
}

int convert_file_type::stop()
{
    if (!m_running.load() && !m_player)
        return SDKWRAPPER_OK;
    m_running = false;
    quiesce_reports();
    if (void *player = m_player) {
        m_player = nullptr;
        ZQPlayConvertFileStop(player);
        ZQPlayDestroyPlayInstance(player);
    }
    log_result("stop", true);
    return SDKWRAPPER_OK;
}

void convert_file_type::progressCallback(int progress, void *user)
{
    auto *self = static_cast<convert_file_type *>(user);
    Json::Value status;
    status["progress"] = progress;
    // The session may be gone when this returns: its caller may stop it from inside the callback.
    self->report_status(self->m_callback, self->m_user, status);
}

void *own_start_convert_file_type(const char *json, sdkwrapper_progress_callback callback, void *user)
{
    return convert_file_type::create(json, callback, user);
}
