#pragma once

#include "zqnet.h"

#include <json/json.h>

#include <string>

// Own-kind bodies of the call surface that belong to no device or session object.

// Network settings of a device found by LAN search, without a connection.
int own_modify_device(const char *json);
// Start-up of the network and player libraries and of the device log.
int own_sdk_init(const char *json);

// The texts the P2P server record points to; they must outlive the record's use.
struct p2p_server_texts
{
    std::string router, routerV1, cache, dllPath;
};
// Fills the record from the initialisation JSON; true when any field was set.
bool build_p2p_server_info(const Json::Value &root, p2p_server_texts &texts, ZQNET_P2P_SERVER_INFO &info);
