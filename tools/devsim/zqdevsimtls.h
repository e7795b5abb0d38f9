#pragma once

#include <string>

typedef struct ssl_ctx_st SSL_CTX;

// The test certificate authority of the virtual devices: made fresh at start, its certificate written to a
// file that clients trust, and a server certificate for 127.0.0.1 and localhost signed by it.
class zqdevsimtls
{
public:
    zqdevsimtls() = default;
    ~zqdevsimtls();
    zqdevsimtls(const zqdevsimtls &) = delete;
    zqdevsimtls &operator=(const zqdevsimtls &) = delete;

    bool create(const std::string &folder, std::string &error);
    // A server context with a fresh key and a self-signed certificate for 127.0.0.1, as recorders and cameras
    // carry; the caller frees it.
    static SSL_CTX *selfSigned(std::string &error);
    SSL_CTX *context() const { return m_context; }
    const std::string &caFile() const { return m_caFile; }

private:
    SSL_CTX *m_context = nullptr;
    std::string m_caFile;
};
