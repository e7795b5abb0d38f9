#pragma once

#include "base_instance.h"

// A record file copied into another format by the player library, its progress reported as {"progress": n}
// (100 at the end, -1 when the conversion failed). Operations come from the caller's threads, the progress from
// the conversion's thread.
class convert_file_type : public base_instance
{
public:
    convert_file_type();
    ~convert_file_type() override;

    // The session maker of sdkwrapper_start_convert_file_type.
    static void *create(const char *json, sdkwrapper_progress_callback callback, void *user);

    int start(const char *json, sdkwrapper_progress_callback callback, void *user);
    int stop() override;

    static void progressCallback(int progress, void *user);

private:
    // Not the session's play_handle: the player operations do not reach a conversion.
    void *m_player = nullptr;
    sdkwrapper_progress_callback m_callback = nullptr;
    void *m_user = nullptr;
};

void *own_start_convert_file_type(const char *json, sdkwrapper_progress_callback callback, void *user);
