#pragma once

#include "handle_session.h"

#include <json/json.h>

#include <string>

// A firmware file sent from the PC to a device, or through a recorder to the IP cameras on some of its channels,
// with the device's progress and outcome reported as status JSON.
class upgrade : public handle_session
{
public:
    // Start result of an IP camera file without a list of channels.
    static constexpr int kNoChannels = -14;
    // The last channel number the upgrade block has a place for.
    static constexpr int kMaxChannel = 543;

    explicit upgrade(wrapper_device *device);

    int start(const char *json, sdkwrapper_upgrade_callback callback, void *user);

private:
    static int upgradeStatusCallback(int code, intptr_t detail, void *user);

    const ZQNET_HANDLE m_connection;
    sdkwrapper_upgrade_callback m_callback = nullptr;
    void *m_user = nullptr;
};

// "file type" as the network library's type code; 0 for a text not in the table.
int upgrade_file_type(const std::string &fileType);
// Sets the bits of the channels in the block: numbers separated by blanks, each at most the last channel the
// device has. False for an entry that is not a decimal number or names a channel out of range.
bool upgrade_channel_bits(const std::string &list, int channelCount, ZQNET_UPGRADE_REQUEST &block);
// The status JSON of a status code of the network library; for 402 the detail is the camera's record.
Json::Value upgrade_status_of(int code, intptr_t detail);

// The session maker of sdkwrapper_start_upgrade.
void *own_start_upgrade(void *device, const char *json, sdkwrapper_upgrade_callback callback, void *user);
