// libFuzzer target over what the network library reads from devices: frames on a connection, media
// frames, device descriptions, search answers, HTTP challenges and gzipped answers.

#include "zqnetdevinfo.h"
#include "zqnethttp.h"
#include "zqnetproto.h"
#include "zqnetsearch.h"
#include "zqnetsocket.h"
#include "zqnetutil.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zqnp::FrameHeader h;
    zqnp::decodeHeader(data, size, h);
    zqmedia::FrameHeader m;
    const uint8_t *media = nullptr;
    zqmedia::readFrame(data, size, &m, &media);

    // The bytes as a device would send them on a connection, read frame by frame.
    int pair[2];
    if (size <= 200000 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) == 0) {
        (void)::write(pair[1], data, size);
        ::shutdown(pair[1], SHUT_WR);
        zqnetsocket socket(pair[0]);
        const uint8_t *payload = nullptr;
        while (socket.readFrame(h, payload, 0) == zqnetsocket::Read::Frame) {
            Json::Value v;
            if (zqnetutil::parseJson(reinterpret_cast<const char *>(payload), h.payloadLength, v)) {
                std::vector<uint8_t> block(zqnetdevinfo::kSize, 0);
                zqnetdevinfo::fill(zqnetutil::jsonMember(v, "info"), block.data());
                ZQNET_SEARCH_RESULT r;
                zqnetsearch::fillResult(v, r);
            }
        }
        ::close(pair[1]);
    }

    const std::string text(reinterpret_cast<const char *>(data), size);
    zqnethttp::digestAuthorization(text, "POST", "/API/Web/Login", "admin", "secret");
    bool ok = false;
    zqnethttp::gunzip(text, ok);
    zqnethttpanswer answer;
    answer.headers["content-type"] = "application/json;charset=GBK";
    answer.body = text;
    zqnethttp::utf8Body(answer);
    zqnethttp::url url;
    zqnethttp::parseUrl(text, url);
    return 0;
}
