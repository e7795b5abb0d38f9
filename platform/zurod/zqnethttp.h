#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct zqnettarget;
typedef struct ssl_st SSL;
class zqnetsocket;
class zqnetwake;

// An answer of an HTTP request.
struct zqnethttpanswer
{
    int status = 0;
    std::map<std::string, std::string> headers;  // lower-case names; repeated headers joined by ", "
    std::vector<std::string> cookies;            // name=value of every Set-Cookie
    std::string body;                            // decoded from gzip; in the charset the device sent
};

// One HTTP/1.1 request at a time over a fresh connection, plain or TLS (the peer's certificate is checked
// against the system's authorities, or those SSL_CERT_FILE names, or against the key pinned with the
// device). Lives on the calling thread; abort() may come from any thread.
class zqnethttp
{
public:
    struct url
    {
        bool https = false;
        std::string host;
        int port = 0;
        std::string path;
    };
    using headers = std::vector<std::pair<std::string, std::string>>;
    // Receives pieces of the body as they arrive (before any gzip decoding); false stops the request.
    using pieceSink = std::function<bool(const char *data, size_t length)>;

    static bool parseUrl(const std::string &text, url &out);

    zqnethttp();
    ~zqnethttp();

    // When set, connections go to the device through this target (for instance the forwarder).
    void setTarget(const zqnettarget &target);

    bool request(const std::string &method, const std::string &urlText, const headers &extra, const std::string &body,
                 int timeoutMs, zqnethttpanswer &answer, const pieceSink &sink = nullptr);
    void abort();
    const std::string &error() const { return m_error; }

    // The hex SHA-256 of the public key the user accepted for this device; a certificate no authority vouches
    // for is then taken when its key matches, and refused when it differs.
    void setCertificatePin(const std::string &hexSha256) { m_pin = hexSha256; }
    // The key of the last certificate that was refused, to be shown to the user; empty otherwise.
    const std::string &refusedPin() const { return m_refusedPin; }

    // Value of the Digest "Authorization" header for a WWW-Authenticate challenge; empty when unusable.
    static std::string digestAuthorization(const std::string &challenge, const std::string &method,
                                           const std::string &path, const std::string &user,
                                           const std::string &password);
    static std::string gunzip(const std::string &data, bool &ok);
    // Body as UTF-8 when the answer names another charset (GBK).
    static std::string utf8Body(const zqnethttpanswer &answer);

private:
    struct transport;

    bool peerTrusted(SSL *ssl, const url &u);

    std::unique_ptr<zqnettarget> m_target;
    std::mutex m_lock;
    int m_fd = -1;
    // Woken by abort(): ends a lookup, a connect or a wait for the peer at once.
    std::shared_ptr<zqnetwake> m_aborted;
    std::string m_error;
    std::string m_pin;
    std::string m_refusedPin;
};
