// libFuzzer target over what the LAN multicast search reads from the network: the input is a received datagram,
// read as the envelope, the reply's plaintext and the found device; and, whole, as a command's plaintext and as
// a result of the SDK's search.

#include "multicast.pb.h"
#include "zqfuzzseeds.h"
#include "zqmulticastdevice.h"
#include "zqmulticastframe.h"

#include <string>
#include <vector>

namespace {

void writeSeed(const std::string &folder)
{
    multicast::DecReply reply;
    reply.set_multi_id("mc-00:11:22:33:44:55");
    auto *info = reply.mutable_search_device()->mutable_device_info();
    info->set_mac("00:11:22:33:44:55");
    info->set_dev_name("Recorder");
    info->set_wired_ip("192.168.1.10");
    info->set_channel_num(16);
    info->set_media_port(34567);
    auto *rule = reply.mutable_search_device()->mutable_device_info_limit()->mutable_password_rule();
    rule->set_min_length(8);
    rule->add_char_types(multicast::CHAR_TYPE_DIGIT);
    rule->set_special_character_set("!@#");
    std::string datagram;
    zqmulticast::frame(zqmulticast::reply("device-key", reply.SerializeAsString()), &datagram);
    zqFuzzWriteFile(folder + "/reply", std::vector<uint8_t>(datagram.begin(), datagram.end()));
    const std::string step2 =
        zqmulticast::updateInfoStep2("admin", std::string(32, 'd'), "nonce", "10.0.0.2", "255.0.0.0", "10.0.0.1", false)
            .SerializeAsString();
    zqFuzzWriteFile(folder + "/step2", std::vector<uint8_t>(step2.begin(), step2.end()));
    const std::string sdk = R"({"ip":"192.168.1.10","mac addr":"00:11:22:33:44:55","web port":0,)"
                            R"("device type ull":6074796426292887594,"channel number":8,"device name":"NVR"})";
    zqFuzzWriteFile(folder + "/sdkresult", std::vector<uint8_t>(sdk.begin(), sdk.end()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    zqFuzzSeed(*argc, *argv, writeSeed);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    multicast::Multicast envelope;
    if (zqmulticast::unframe(input, &envelope) && envelope.body_case() == multicast::Multicast::kReply) {
        multicast::DecReply reply;
        // The cipher is not under test: the reply's bytes stand for the plaintext.
        if (reply.ParseFromString(envelope.reply().cipher_data())) {
            zqMulticastDevice device;
            zqMulticastDevice::read(reply, QByteArray::fromStdString(envelope.public_key()), &device);
        }
        std::string again;
        zqmulticast::frame(envelope, &again);
    }
    multicast::DecReply reply;
    if (reply.ParseFromString(input)) {
        zqMulticastDevice device;
        zqMulticastDevice::read(reply, QByteArray("key"), &device);
    }
    multicast::DecRequest request;
    if (request.ParseFromString(input))
        request.SerializeAsString();
    // The SDK's search result: the same bytes as its JSON text.
    zqSdkFoundDevice found;
    zqSdkFoundDevice::read(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)), &found);
    return 0;
}
