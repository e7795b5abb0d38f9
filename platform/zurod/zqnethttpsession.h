#pragma once

#include "zqnet.h"
#include "zqnetgate.h"
#include "zqnetregistry.h"

#include <memory>
#include <string>
#include <thread>

class zqnethttp;

// One HTTP request made for a caller; the answer's body comes back in pieces through its callback.
class zqnethttpsession : public zqnetobject, public std::enable_shared_from_this<zqnethttpsession>
{
public:
    explicit zqnethttpsession(const ZQNET_HTTP_CLIENT_REQUEST &request);
    ~zqnethttpsession() override;

    bool begin();
    void stop() override;

private:
    void run();

    std::string m_url;
    std::string m_postData;
    bool m_hasPostData;
    bool m_get;
    ZQNetHttpAnswerCallback m_callback;
    void *m_user;
    std::shared_ptr<zqnethttp> m_http;
    zqnetgate m_gate;
    std::thread m_thread;
};
