#include "zqdevsimx25519.h"

#include "x25519.h"

zqdevsimx25519::~zqdevsimx25519()
{
    for (auto &entry : m_contexts)
        destroyX25519(entry.second);
}

void *zqdevsimx25519::context(int device)
{
    void *&slot = m_contexts[device];
    if (!slot)
        slot = createX25519();
    return slot;
}

std::string zqdevsimx25519::publicKey(int device)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return getPublicKey(context(device), true);
}

bool zqdevsimx25519::seal(int device, const std::string &peerKey, const std::string &plain, std::string *cipher)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return cipher && encrypt(context(device), peerKey, plain, *cipher, true);
}

bool zqdevsimx25519::open(int device, const std::string &peerKey, const std::string &cipher, std::string *plain)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return plain && decrypt(context(device), peerKey, cipher, *plain);
}
