// libFuzzer target over the decoders of outside text: the strict and lenient Base64 decoders, the library's
// Base64 and the openers of sealed and encrypted texts (stored values, device answers). Every input also makes a
// round trip through the encoder and the sealing, which must give it back.

#include "x25519.h"
#include "zqcrypto.h"
#include "zqfuzzseeds.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string kKey(32, 'k');

void *g_client = nullptr;
void *g_device = nullptr;

void writeSeeds(const std::string &folder)
{
    std::string sealed;
    encrypt256(g_client, kKey, "123456789012", "stored secret", sealed, true);
    zqFuzzWriteFile(folder + "/sealed", std::vector<uint8_t>(sealed.begin(), sealed.end()));
    std::string cipher;
    encrypt(g_device, getPublicKey(g_client, true), "device answer", cipher, true);
    zqFuzzWriteFile(folder + "/cipher", std::vector<uint8_t>(cipher.begin(), cipher.end()));
    const std::string text = "+ Zm9vYmFy\r\nZg==";
    zqFuzzWriteFile(folder + "/base64", std::vector<uint8_t>(text.begin(), text.end()));
}

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    g_client = createX25519();
    g_device = createX25519();
    zqFuzzSeed(*argc, *argv, writeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);

    // Strict: 3 bytes for every group of 4 characters is all it may write.
    std::vector<unsigned char> out((size + 3) / 4 * 3 + 1);
    const int written = base64DecodeBuffer(out.data(), input.c_str());
    check(written <= int(out.size()), "strict decoding stays in its buffer");
    // Exactly the input's bytes on the heap, so that a read past the length is caught.
    const std::vector<char> bounded(input.begin(), input.end());
    base64DecodeToString(bounded.data(), int(bounded.size()));
    std::string decoded;
    base64_decode(nullptr, input, decoded);

    std::string opened;
    decrypt256(g_client, kKey, input, opened);
    decrypt(g_client, getPublicKey(g_device, true), input, opened);

    std::string text(4 * ((size + 2) / 3) + 1, '\0');
    base64EncodeBuffer(&text[0], data, unsigned(size));
    std::vector<unsigned char> back(size + 3);
    check(base64DecodeBuffer(back.data(), text.c_str()) == int(size) && std::equal(data, data + size, back.begin()),
          "Base64 round trip");
    std::string sealed;
    check(encrypt256(g_client, kKey, std::string(), input, sealed, true) && decrypt256(g_device, kKey, sealed, opened)
          && opened == input,
          "sealing round trip");
    return 0;
}
