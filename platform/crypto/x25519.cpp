#include "x25519.h"

#include "zqcrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr size_t kKeyBytes = 32;
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;
constexpr unsigned char kSealMark = 0xB0;
const char kAgreementInfo[] = "zq x25519 encrypt v1";

struct Context
{
    EVP_PKEY *key = nullptr;
    std::string publicKey; // raw 32 bytes
};

using PkeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using PkeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;
using CipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

unsigned char *bytes(std::string &s) { return reinterpret_cast<unsigned char *>(&s[0]); }
const unsigned char *bytes(const std::string &s) { return reinterpret_cast<const unsigned char *>(s.data()); }

// The secret is wiped before the memory goes back.
struct Secret
{
    std::string value;
    ~Secret() { OPENSSL_cleanse(&value[0], value.size()); }
};

bool derive(EVP_PKEY *own, const std::string &peerRaw, std::string &shared)
{
    if (!own || peerRaw.size() != kKeyBytes)
        return false;
    PkeyPtr peer(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, bytes(peerRaw), peerRaw.size()),
                 EVP_PKEY_free);
    PkeyCtxPtr ctx(EVP_PKEY_CTX_new(own, nullptr), EVP_PKEY_CTX_free);
    size_t length = kKeyBytes;
    std::string out(kKeyBytes, '\0');
    // OpenSSL refuses an all-zero secret, which a small-order peer key would give.
    if (!peer || !ctx || EVP_PKEY_derive_init(ctx.get()) != 1 || EVP_PKEY_derive_set_peer(ctx.get(), peer.get()) != 1
        || EVP_PKEY_derive(ctx.get(), bytes(out), &length) != 1 || length != kKeyBytes)
        return false;
    shared.swap(out);
    return true;
}

bool hkdf(const std::string &secret, const std::string &info, std::string &key)
{
    PkeyCtxPtr ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr), EVP_PKEY_CTX_free);
    std::string out(kKeyBytes, '\0');
    size_t length = out.size();
    if (!ctx || EVP_PKEY_derive_init(ctx.get()) != 1 || EVP_PKEY_CTX_set_hkdf_md(ctx.get(), EVP_sha256()) != 1
        || EVP_PKEY_CTX_set1_hkdf_key(ctx.get(), bytes(secret), int(secret.size())) != 1
        || EVP_PKEY_CTX_add1_hkdf_info(ctx.get(), bytes(info), int(info.size())) != 1
        || EVP_PKEY_derive(ctx.get(), bytes(out), &length) != 1)
        return false;
    key.swap(out);
    return true;
}

// nonce | cipher text | tag, after the given prefix, which is authenticated too.
bool seal(const std::string &key, const std::string &prefix, const std::string &plain, std::string &out)
{
    std::string sealed = prefix + std::string(kNonceBytes, '\0');
    CipherCtxPtr ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int written = 0;
    int finalBytes = 0;
    std::string body(plain.size() + 1, '\0'); // never empty, so &body[0] is valid
    std::string tag(kTagBytes, '\0');
    if (key.size() != kKeyBytes || !ctx
        || zqRandomBytes(bytes(sealed) + prefix.size(), kNonceBytes) != 0
        || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(sealed) + prefix.size()) != 1
        || (!prefix.empty() && EVP_EncryptUpdate(ctx.get(), nullptr, &written, bytes(prefix), int(prefix.size())) != 1)
        || EVP_EncryptUpdate(ctx.get(), bytes(body), &written, bytes(plain), int(plain.size())) != 1
        || EVP_EncryptFinal_ex(ctx.get(), bytes(body) + written, &finalBytes) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, int(kTagBytes), bytes(tag)) != 1)
        return false;
    body.resize(size_t(written + finalBytes));
    out = sealed + body + tag;
    return true;
}

bool open(const std::string &key, size_t prefixBytes, const std::string &sealed, std::string &out)
{
    if (key.size() != kKeyBytes || sealed.size() < prefixBytes + kNonceBytes + kTagBytes)
        return false;
    const unsigned char *nonce = bytes(sealed) + prefixBytes;
    const size_t bodyBytes = sealed.size() - prefixBytes - kNonceBytes - kTagBytes;
    std::string tag = sealed.substr(sealed.size() - kTagBytes);
    std::string plain(bodyBytes + 1, '\0');
    CipherCtxPtr ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int written = 0;
    int finalBytes = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), nonce) != 1
        || (prefixBytes > 0 && EVP_DecryptUpdate(ctx.get(), nullptr, &written, bytes(sealed), int(prefixBytes)) != 1)
        || EVP_DecryptUpdate(ctx.get(), bytes(plain), &written, nonce + kNonceBytes, int(bodyBytes)) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, int(kTagBytes), bytes(tag)) != 1
        || EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + written, &finalBytes) != 1) {
        OPENSSL_cleanse(&plain[0], plain.size());
        return false;
    }
    plain.resize(size_t(written + finalBytes));
    out.swap(plain);
    return true;
}

std::string encodeText(const std::string &raw)
{
    std::string text(4 * ((raw.size() + 2) / 3) + 1, '\0');
    base64EncodeBuffer(&text[0], bytes(raw), unsigned(raw.size()));
    text.pop_back();
    return text;
}

// Strict apart from white space: what does not decode whole is refused.
bool decodeText(const std::string &text, std::string &raw)
{
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            compact.push_back(c);
    }
    if (compact.size() % 4 != 0)
        return false;
    std::string out(compact.size() / 4 * 3 + 1, '\0');
    const int n = base64DecodeBuffer(bytes(out), compact.c_str());
    // The decoder stops at the first padding: anything after it is not Base64.
    if (n < 0 || size_t(n) != compact.size() / 4 * 3 - size_t(std::count(compact.begin(), compact.end(), '=')))
        return false;
    out.resize(size_t(n));
    raw.swap(out);
    return true;
}

// One key for both directions between two key pairs, bound to both public keys.
bool agreementKey(Context *ctx, const std::string &peerPublicKey, std::string &key)
{
    std::string peer;
    Secret shared;
    if (!ctx || !decodeText(peerPublicKey, peer) || !derive(ctx->key, peer, shared.value))
        return false;
    const std::string &low = std::min(peer, ctx->publicKey);
    const std::string &high = std::max(peer, ctx->publicKey);
    return hkdf(shared.value, std::string(kAgreementInfo) + low + high, key);
}

} // namespace

void *createX25519()
{
    EVP_PKEY *key = nullptr;
    PkeyCtxPtr ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_X25519, nullptr), EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &key) != 1)
        return nullptr;
    auto *context = new Context;
    context->key = key;
    context->publicKey.assign(kKeyBytes, '\0');
    size_t length = kKeyBytes;
    if (EVP_PKEY_get_raw_public_key(key, bytes(context->publicKey), &length) != 1 || length != kKeyBytes) {
        destroyX25519(context);
        return nullptr;
    }
    return context;
}

void destroyX25519(void *context)
{
    auto *ctx = static_cast<Context *>(context);
    if (!ctx)
        return;
    EVP_PKEY_free(ctx->key);
    delete ctx;
}

std::string getPublicKey(void *context, bool asText)
{
    const auto *ctx = static_cast<Context *>(context);
    if (!ctx)
        return std::string();
    return asText ? encodeText(ctx->publicKey) : ctx->publicKey;
}

bool encrypt(void *context, const std::string &peerPublicKey, const std::string &plain, std::string &out, bool asText)
{
    Secret key;
    std::string sealed;
    if (!agreementKey(static_cast<Context *>(context), peerPublicKey, key.value)
        || !seal(key.value, std::string(), plain, sealed))
        return false;
    out = asText ? encodeText(sealed) : sealed;
    return true;
}

bool decrypt(void *context, const std::string &peerPublicKey, const std::string &cipher, std::string &out)
{
    Secret key;
    std::string sealed;
    if (!decodeText(cipher, sealed))
        sealed = cipher;
    return agreementKey(static_cast<Context *>(context), peerPublicKey, key.value) && open(key.value, 0, sealed, out);
}

bool encrypt256(void *context, const std::string &key, const std::string &nonce, const std::string &plain,
                std::string &out, bool asText)
{
    (void)nonce;
    std::string sealed;
    if (!context || !seal(key, std::string(1, char(kSealMark)), plain, sealed))
        return false;
    out = asText ? encodeText(sealed) : sealed;
    return true;
}

bool decrypt256(void *context, const std::string &key, const std::string &sealed, std::string &out)
{
    if (!context)
        return false;
    std::string raw;
    if (!sealed.empty() && static_cast<unsigned char>(sealed[0]) == kSealMark)
        raw = sealed;
    else if (!decodeText(sealed, raw) || raw.empty() || static_cast<unsigned char>(raw[0]) != kSealMark)
        return false;
    return open(key, 1, raw, out);
}

bool base64_encode(void *context, const std::string &in, std::string &out)
{
    (void)context;
    out = encodeText(in);
    return true;
}

bool base64_decode(void *context, const std::string &in, std::string &out)
{
    (void)context;
    return decodeText(in, out);
}

bool x25519Agree(const std::string &privateKey, const std::string &peerPublicKey, std::string &shared)
{
    if (privateKey.size() != kKeyBytes)
        return false;
    PkeyPtr own(EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, bytes(privateKey), privateKey.size()),
                EVP_PKEY_free);
    return derive(own.get(), peerPublicKey, shared);
}
