#pragma once

// The multicast search tests' fixtures. A stand-in key exchange, on both sides: the transport and the conversations
// never look into the sealed bytes, so any reversible sealing keyed by the client's key serves.

#include "zqdevsimconfig.h"
#include "zqdevsimmulticast.h"
#include "zqmulticastsession.h"

#include <string>

inline std::string zqTestXor(const std::string &key, std::string data)
{
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = char(data[i] ^ key[i % key.size()]);
    return data;
}

const std::string kTestClientKey = "client-key";

class zqTestDeviceCipher : public zqdevsimmcastcipher
{
public:
    std::string publicKey(int device) override { return "device-key-" + std::to_string(device); }
    bool seal(int, const std::string &peer, const std::string &plain, std::string *cipher) override
    {
        if (peer != kTestClientKey)
            return false;
        *cipher = zqTestXor(peer, plain);
        return true;
    }
    bool open(int device, const std::string &peer, const std::string &cipher, std::string *plain) override
    {
        return seal(device, peer, cipher, plain);
    }
};

class zqTestClientCipher : public zqMulticastCipher
{
public:
    QByteArray publicKey() const override { return QByteArray::fromStdString(kTestClientKey); }
    bool encrypt(const QByteArray &peer, const QByteArray &plain, QByteArray *cipher) override
    {
        return run(peer, plain, cipher);
    }
    bool decrypt(const QByteArray &peer, const QByteArray &cipher, QByteArray *plain) override
    {
        return run(peer, cipher, plain);
    }

private:
    static bool run(const QByteArray &peer, const QByteArray &in, QByteArray *out)
    {
        if (!peer.startsWith("device-key-"))
            return false;
        *out = QByteArray::fromStdString(zqTestXor(kTestClientKey, in.toStdString()));
        return true;
    }
};

// The virtual devices of the search tests, answering on the given interface addresses: an activated recorder of
// four channels and a camera not yet activated.
inline zqdevsimconfig zqTestMulticastFleet(const std::vector<std::string> &interfaces)
{
    zqdevsimconfig config;
    zqdevsimdeviceconfig recorder;
    recorder.name = "Recorder A";
    recorder.channels = 4;
    zqdevsimdeviceconfig camera;
    camera.name = "Camera B";
    camera.kind = "ipc";
    camera.channels = 1;
    camera.activated = false;
    config.devices = {recorder, camera};
    config.multicastInterfaces = interfaces;
    return config;
}
