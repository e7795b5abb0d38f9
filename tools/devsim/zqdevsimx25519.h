#pragma once

#include "zqdevsimmulticast.h"

#include <map>
#include <mutex>
#include <string>

// The multicast search's key exchange as a real device does it, over the x25519 library: one key pair per
// virtual device, made when the device is first asked for its key.
class zqdevsimx25519 : public zqdevsimmcastcipher
{
public:
    ~zqdevsimx25519() override;

    std::string publicKey(int device) override;
    bool seal(int device, const std::string &peerKey, const std::string &plain, std::string *cipher) override;
    bool open(int device, const std::string &peerKey, const std::string &cipher, std::string *plain) override;

private:
    void *context(int device);

    std::mutex m_lock;  // a context serves one thread at a time
    std::map<int, void *> m_contexts;
};
