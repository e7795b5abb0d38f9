#include "zqdevsimapitransport.h"

#include "zqdevsimapi.h"
#include "zqdevsimconfig.h"

void zqdevsimTransportRoutes()
{
    using call = zqdevsimapi::call;
    zqdevsimapi::addRoute("/API/Transport/Echo", false, [](const call &c, Json::Value &data) {
        data["method"] = c.request.method;
        data["tls"] = c.request.tls;
        data["query"] = c.request.query;
        Json::Value headers(Json::objectValue);
        for (const auto &h : c.request.headers)
            headers[h.first] = h.second;
        data["headers"] = headers;
        data["body size"] = Json::UInt64(c.request.body.size());
        if (c.data.isNull())
            data["body"] = c.request.body;
        else
            data["body"] = c.data;
        return std::string("success");
    });
    zqdevsimapi::addRoute("/API/Transport/Download", false, [](const call &c, Json::Value &) {
        const int blocks = c.data.isObject() && c.data["size"].isInt() ? c.data["size"].asInt() : 1;
        std::string bytes;
        for (int b = 0; b < blocks && b < 4096; ++b)
            for (int i = 0; i < 256; ++i)
                bytes.push_back(char(i));
        c.response->contentType = "application/octet-stream";
        c.response->headers.emplace_back("x-download-token", "dl-token");
        c.response->body = bytes;
        return std::string("success");
    });
}
