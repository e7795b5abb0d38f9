#pragma once

// The first-password paths of the "/API/" JSON API: account rules, transfer keys and the first password, plain
// or sealed under the device's x25519 key.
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
