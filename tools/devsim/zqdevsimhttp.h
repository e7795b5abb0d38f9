#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;

struct zqdevsimhttprequest
{
    std::string method;
    std::string path;   // without the query
    std::string query;
    std::map<std::string, std::string> headers;  // lower-case names
    std::map<std::string, std::string> cookies;
    std::string body;   // decoded when it came gzipped
    bool acceptsGzip = false;
    bool tls = false;
};

struct zqdevsimhttpresponse
{
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string contentType = "application/json;charset=UTF-8";
    bool gbk = false;     // send the body in GBK
    bool drop = false;    // close the connection without an answer
    bool silent = false;  // never answer: wait until the client or the server ends the connection
    int delayMs = 0;      // wait before answering
    std::function<void()> answered;  // called once the answer is written
};

// The HTTP/1.1 side of a device: requests on one connection (plain or TLS), gzip both ways, answers in UTF-8
// or GBK. Runs on the connection's thread.
class zqdevsimhttp
{
public:
    using handler = std::function<void(const zqdevsimhttprequest &, zqdevsimhttpresponse &)>;

    static void serve(int fd, SSL_CTX *tls, const handler &onRequest);
    static std::string gzip(const std::string &data);
    static bool gunzip(const std::string &data, std::string &out);
    static std::string toGbk(const std::string &utf8);
};
