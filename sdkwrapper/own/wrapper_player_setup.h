#pragma once

#include "sdkwrapper.h"
#include "zqplay.h"

#include <json/json.h>

#include <string>

// What the playing sessions hand a new player instance: the window, their own callbacks and the caller's.
struct wrapper_player_setup
{
    void *window = nullptr;
    bool disableHardwareDecode = false;
    const std::string *deviceName = nullptr;
    unsigned channel = 0;
    void *session = nullptr;
    ZQPlayMessageCallback messageCallback = nullptr;
    ZQPlayTextCallback textCallback = nullptr;         // the player's own texts, reported as status
    ZQPlayTextCallback passThroughCallback = nullptr;  // texts handed on unchanged
    ZQPlayZoomCallback zoomCallback = nullptr;         // registered when the caller gave a zoom callback
    sdkwrapper_draw_callback drawCallback = nullptr;
    bool callerZoom = false;
    sdkwrapper_player_callbacks playerCallbacks{};
    void *user = nullptr;
};

// Registers everything but pictures and buffering with the player.
void wrapper_setup_player(void *player, const wrapper_player_setup &setup);

// The zoom area JSON of a player's zoom record.
Json::Value wrapper_zoom_area(const ZQPlayZoomInfo &zoom);
