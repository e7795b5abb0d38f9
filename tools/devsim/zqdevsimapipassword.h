#pragma once

// The password paths of the "/API/" JSON API: account rules, transfer keys, the first password (plain or sealed
// under the device's x25519 key) and the camera passwords of IP channels (sealed only).
//
//   /API/Maintenance/TransKey/Get     as /API/Login/TransKey/Get, after a login
//   /API/ChannelConfig/IPChannel/Set  "operation_type" "AddOrEditChannel", "channel_info" {"CH1": {"base_enc_password":
//                                     {cipher, seq, peer_key}, "username", "protocol"}}; a clear "password", an unknown
//                                     channel, a cipher it cannot open or a weak password is refused with a reason
void zqdevsimPasswordRoutes();

#include <json/json.h>

#include <string>
#include <vector>

class zqdevsimdevice;

// Logins of the device wait for a second user of these names (none: no waiting) until one of them authorises
// the waiting user through "/API/Login/DoubleCheck/Set".
void zqdevsimRequireSecondUser(zqdevsimdevice &device, const std::vector<std::string> &members);
// True when the login of the user has to wait; the refusal's answer is then filled.
bool zqdevsimDoubleCheckRefuses(zqdevsimdevice &device, const std::string &user, Json::Value &answer);
// The camera password the device last took for the IP channel of this key ("CH1" ...); false when none.
bool zqdevsimIpcPassword(const zqdevsimdevice &device, const std::string &channelKey, std::string *password);
