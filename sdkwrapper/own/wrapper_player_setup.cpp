#include "wrapper_player_setup.h"

#include <cstring>

void wrapper_setup_player(void *player, const wrapper_player_setup &setup)
{
    ZQPlayWndInfo window;
    std::memset(&window, 0, sizeof window);
    window.disableHardwareDecode = setup.disableHardwareDecode ? 1 : 0;
    window.deviceName = setup.deviceName && !setup.deviceName->empty() ? setup.deviceName->c_str() : nullptr;
    window.channel = setup.channel;
    ZQPlaySetPlayWndEx(player, setup.window, &window);
    ZQPlaySetCallbackMessageEx(player, setup.messageCallback, setup.session);
    ZQPlayMessageInfo message;
    std::memset(&message, 0, sizeof message);
    message.callback = setup.textCallback;
    message.user = setup.session;
    ZQPlaySetCallbackMessageV1(player, &message);
    if (setup.drawCallback)
        ZQPlayRegisterSdkwrapperDrawCallback(player, setup.drawCallback, setup.user);
    if (setup.callerZoom) {
        ZQPlayZoomRecord zoom;
        std::memset(&zoom, 0, sizeof zoom);
        zoom.callback = setup.zoomCallback;
        zoom.user = setup.session;
        ZQPlaySetZoomCallback(player, &zoom);
    }
    ZQPlayCallbackTable table;
    std::memset(&table, 0, sizeof table);
    table.user = setup.user;
    table.streamFrame = reinterpret_cast<ZQPlayStreamFrameCallback>(setup.playerCallbacks.streamFrame);
    table.yuvFrame = reinterpret_cast<ZQPlayYuvCallback>(setup.playerCallbacks.yuvFrame);
    table.pcm = reinterpret_cast<ZQPlayPcmCallback>(setup.playerCallbacks.pcm);
    table.playedTime = reinterpret_cast<ZQPlayTimeCallback>(setup.playerCallbacks.playedTime);
    table.text = setup.passThroughCallback;
    table.textUser = setup.session;
    ZQPlayRegisterManyCallbacks(player, &table);
}

Json::Value wrapper_zoom_area(const ZQPlayZoomInfo &zoom)
{
    Json::Value area;
    area["picture width"] = zoom.pictureWidth;
    area["picture height"] = zoom.pictureHeight;
    area["zoom left"] = zoom.zoomLeft;
    area["zoom top"] = zoom.zoomTop;
    area["zoom width"] = zoom.zoomWidth;
    area["zoom height"] = zoom.zoomHeight;
    return area;
}
