#pragma once

#include "zqdevsimhttp.h"

#include <json/json.h>

#include <functional>
#include <string>

class zqdevsimdevice;

// The "/API/" JSON API of a virtual device. Requests are {"version":"1.0","data":{...}}; answers carry
// "result" and "data". Every path but the login and the login range needs the session cookie and the
// token header of a login.
//
// Endpoints are routes of one table. A later endpoint goes into a file of its own with a function that
// calls addRoute for each of its paths; that function is called from zqdevsimapi.cpp's route table.
class zqdevsimapi
{
public:
    struct call
    {
        zqdevsimdevice &device;
        const zqdevsimhttprequest &request;
        const Json::Value &data;  // "data" of the request body (null when there is none)
        std::string user;         // logged-in user
        zqdevsimhttpresponse *response = nullptr;  // a route that fills its body answers with it as it is
    };
    // Fills the answer's "data" and returns its "result" word ("success" or an error word).
    using handler = std::function<std::string(const call &, Json::Value &data)>;

    static void addRoute(const std::string &path, bool needsLogin, handler h);
    // The request's "channel" text in key, when it names one of the device's channels.
    static bool requestChannel(const call &c, std::string &key);
    static void dispatch(zqdevsimdevice &device, const zqdevsimhttprequest &request, zqdevsimhttpresponse &response);
};
