// libFuzzer target over the face snapshot reports (report type 0) that AI devices send: the input is the report's
// bytes as the AI report subscription receives them. Both documents are built and written, as the session does.

#include "wrapper_face_report.h"
#include "zqfuzzseeds.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

void put32(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    for (size_t i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

// A version 5 report: a face with all its blocks, an object, and a shared background record.
void writeSeed(const std::string &folder)
{
    std::vector<uint8_t> r(12, 0);
    put32(r, 0, 12);
    put32(r, 4, 3);
    r[8] = 5;
    r[10] = 1;
    for (int kind : {0, 3}) {
        std::vector<uint8_t> h(112, 0);
        put32(h, 0, 112);
        put32(h, 8, 3);
        put32(h, 12, 2);
        h[36] = 24;
        h[38] = 3;
        h[39] = 5;
        h[54] = uint8_t(kind);
        h[57] = 2;
        put32(h, 64, 4);
        put32(h, 68, kind ? 0 : 2);
        const float age = 30.5f;
        std::memcpy(&h[72], &age, sizeof age);
        r.insert(r.end(), h.begin(), h.end());
        const char *blocks = kind ? "abcdewxyz" : "abcdewxyzbg";
        r.insert(r.end(), blocks, blocks + std::strlen(blocks));
    }
    std::vector<uint8_t> shared(12, 0);
    put32(shared, 0, 12);
    put32(shared, 8, 2);
    r.insert(r.end(), shared.begin(), shared.end());
    r.push_back('s');
    r.push_back('h');
    zqFuzzWriteFile(folder + "/report", r);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    zqFuzzSeed(*argc, *argv, writeSeed);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Exactly the input's bytes on the heap, so that a read past them is caught.
    const std::vector<uint8_t> report(data, data + size);
    wrapper_face_report r;
    if (!r.parse(report.data(), report.size()))
        return 0;
    Json::StreamWriterBuilder writer;
    volatile size_t n = Json::writeString(writer, r.face_document()).size() +
                        Json::writeString(writer, r.object_document()).size();
    (void)n;
    return 0;
}
