// libFuzzer target over what the SDK wrapper reads from devices: the device information block, the channel
// status messages 189, 190 and 611, the HTTP-protocol messages and the LAN search result record.
//
// Input: byte 0 the device class, byte 1 "AnalogChNum", byte 2 the flags (bit 0 "GetAlarmChns", bit 1 the
// callbacks on, bits 2 and 3 the reader: status messages, HTTP messages, information block, search record),
// byte 3 the channel count (255 for 256); the rest is what the reader reads.

#include "wrapper_chstatus.h"
#include "wrapper_devinfo.h"
#include "wrapper_json.h"
#include "wrapper_lansearch.h"
#include "zqfuzzseeds.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kHeader = 4;
const ZQNET_SEARCH_RESULT *g_record = nullptr;

void put32(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    for (size_t i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// Seeds the corpus folder with one input of each kind when it is empty.
void writeSeeds(const std::string &folder)
{
    std::vector<uint8_t> records = {3, 0, 0x2, 4};
    records.resize(kHeader + 4 * 312, 0);
    for (size_t i = 0; i < 4; ++i) {
        put32(records, kHeader + i * 312, 312);
        records[kHeader + i * 312 + 36] = uint8_t(i % 3 + 1);
        put32(records, kHeader + i * 312 + 52, i == 2 ? 0x2000000 : 0);
    }
    zqFuzzWriteFile(folder + "/records", records);
    std::vector<uint8_t> vloss = {6, 2, 0x2, 40};
    vloss.resize(kHeader + 616, 0);
    put32(vloss, kHeader, 0x6);
    put32(vloss, kHeader + 4, 0x2);
    put32(vloss, kHeader + 28, 0x100);
    zqFuzzWriteFile(folder + "/vloss", vloss);
    const std::string channels =
        R"({"data":{"channel_num":2,"channel_param":{"items":[{"channel":"CH1","connect_status":"Online",)"
        R"("ability":["Ptz"]},{"channel":"CH2","connect_status":"Sleep"}]},"talkback":"TalkHalf",)"
        R"("support_zero_chn":true,"magic_channel":[1]}})";
    std::vector<uint8_t> text = {3, 0, 0x6, 2};
    text.insert(text.end(), channels.begin(), channels.end());
    zqFuzzWriteFile(folder + "/http", text);
    std::vector<uint8_t> block = {4, 0, 0xA, 1};
    block.resize(kHeader + wrapper_devinfo::kSize, 0);
    std::memcpy(block.data() + kHeader + 248, "ZQ0001", 6);
    block[kHeader + 234] = 52;
    std::memcpy(block.data() + kHeader + 876, "1.0", 3);
    zqFuzzWriteFile(folder + "/block", block);
    std::vector<uint8_t> record = {0, 0, 0xE, 0};
    record.resize(kHeader + sizeof(ZQNET_SEARCH_RESULT), 0);
    std::memcpy(record.data() + kHeader, "192.168.1.9", 11);
    record[kHeader + 356] = 0xE8;
    record[kHeader + 357] = 0x07;
    record[kHeader + 358] = 2;
    record[kHeader + 359] = 30;
    record[kHeader + 428] = 0x20;
    zqFuzzWriteFile(folder + "/record", record);
    const std::string request = R"({"oem type":"pellon","start ip":"1.2.3.4","stop ip":"1.2.3.9"})";
    std::vector<uint8_t> search = {0, 0, 0xE, 0};
    search.insert(search.end(), request.begin(), request.end());
    zqFuzzWriteFile(folder + "/request", search);
}

void onMessage(const char *name, const char *text, void *)
{
    // The receiver reads the texts as C texts.
    volatile size_t n = std::strlen(name) + std::strlen(text);
    (void)n;
}

void onResult(const char *json, void *)
{
    if (json) {
        volatile size_t n = std::strlen(json);
        (void)n;
    }
}

}  // namespace

// The network library's searches, answered at once with the input's record and the end.
extern "C" int ZQNetSearchDev(const ZQNET_SEARCH_PARAM *param)
{
    param->callback(g_record, param->context);
    param->callback(nullptr, param->context);
    return 1;
}

extern "C" int ZQNetSearchDevPoint2Point(const ZQNET_SEARCH_P2P_PARAM *param)
{
    if (param->startIp[0] == '0')
        return 0;
    param->callback(g_record, param->context);
    param->callback(nullptr, param->context);
    return 1;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    zqFuzzSeed(*argc, *argv, writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < kHeader)
        return 0;
    // Exactly the input's bytes on the heap, so that a read past them is caught.
    const std::vector<uint8_t> body(data + kHeader, data + size);
    const char *message = reinterpret_cast<const char *>(body.data());
    const size_t length = body.size();

    std::vector<uint8_t> block(wrapper_devinfo::kSize, 0);
    block[5] = uint8_t(data[0] & 0xF);
    block[wrapper_devinfo::kAnalogChannelsAt] = data[1];
    block[247] = (data[2] & 1) ? 0x04 : 0x00;
    int32_t channels = data[3] == 255 ? 256 : data[3];

    wrapper_chstatus parser;
    wrapper_chstatus_device device;
    device.device_info = block.data();
    device.channel_count = &channels;
    device.callbacks_active = (data[2] & 2) != 0;
    device.json_callback = onMessage;
    device.log_address = "fuzz";
    device.log = [](const std::string &entry) { (void)entry.size(); };

    switch ((data[2] >> 2) & 3) {
    case 0:
        for (uint16_t number : {uint16_t(189), uint16_t(190), uint16_t(611)}) {
            parser.on_channel_status_message(device, number, message, length);
            device.callbacks_active = true;
            parser.apply_channel_status(device, number, parser.parse_channel_status(device, number, message, length));
        }
        for (int channel : {0, 1, 255, 256, -1})
            parser.channel_online_value(device, channel, data[0] >> 4);
        break;
    case 1:
        for (uint16_t number : {uint16_t(65500), uint16_t(65501), uint16_t(65502)})
            parser.on_http_device_message(device, number, message, length);
        parser.report_online(device);
        // What the HTTP device information wrote into the block.
        wrapper_devinfo(block.data()).record_text(channels, Json::Value());
        break;
    case 2: {
        // The block the library fills, with the device's own text as an HTTP-API device.
        const wrapper_devinfo info(body.data(), std::min(length, wrapper_devinfo::kSize));
        Json::Value status;
        status["info"]["isApiDev"] = true;
        status["info"]["device_info"] = std::string(message, length);
        char buffer[64];
        wrapper_json::copy_answer(info.record_text(info.channel_count(), status), buffer, int(sizeof buffer));
        break;
    }
    default: {
        ZQNET_SEARCH_RESULT record;
        std::memset(&record, 0, sizeof record);
        if (length)
            std::memcpy(&record, body.data(), std::min(length, sizeof record));
        own_search_result_json(record, data[0]);
        g_record = &record;
        const std::string request(message, length);
        own_search_device_start(request.c_str(), onResult, nullptr, device.log);
        g_record = nullptr;
        break;
    }
    }
    return 0;
}
