#include "zqdevsimtls.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <ctime>

namespace {

constexpr long kValidSeconds = 365L * 24 * 3600;

bool addExtension(X509 *certificate, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!extension)
        return false;
    const bool ok = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return ok;
}

X509 *makeCertificate(EVP_PKEY *key, const char *commonName, X509 *issuer, EVP_PKEY *issuerKey, long serial)
{
    X509 *c = X509_new();
    if (!c)
        return nullptr;
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), kValidSeconds);
    X509_set_pubkey(c, key);
    X509_NAME *name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("ZQ virtual devices"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(commonName), -1, -1,
                               0);
    X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name);
    X509 *signer = issuer ? issuer : c;
    bool ok;
    if (!issuer) {
        ok = addExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE") &&
             addExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign") &&
             addExtension(c, signer, NID_subject_key_identifier, "hash");
    } else {
        ok = addExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE") &&
             addExtension(c, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
             addExtension(c, signer, NID_ext_key_usage, "serverAuth") &&
             addExtension(c, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    if (!ok || X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256()) == 0) {
        X509_free(c);
        return nullptr;
    }
    return c;
}

}  // namespace

SSL_CTX *zqdevsimtls::selfSigned(std::string &error)
{
    EVP_PKEY *key = EVP_EC_gen("P-256");
    X509 *certificate = key ? makeCertificate(key, "127.0.0.1", nullptr, nullptr, long(time(nullptr))) : nullptr;
    SSL_CTX *context = certificate ? SSL_CTX_new(TLS_server_method()) : nullptr;
    const bool ok = context && SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) == 1 &&
                    SSL_CTX_use_certificate(context, certificate) == 1 && SSL_CTX_use_PrivateKey(context, key) == 1 &&
                    SSL_CTX_check_private_key(context) == 1;
    if (!ok) {
        error = "cannot make a self-signed certificate";
        SSL_CTX_free(context);
        context = nullptr;
    }
    X509_free(certificate);
    EVP_PKEY_free(key);
    return context;
}

zqdevsimtls::~zqdevsimtls()
{
    if (m_context)
        SSL_CTX_free(m_context);
}

bool zqdevsimtls::create(const std::string &folder, std::string &error)
{
    EVP_PKEY *caKey = EVP_EC_gen("P-256");
    EVP_PKEY *serverKey = EVP_EC_gen("P-256");
    X509 *ca = caKey ? makeCertificate(caKey, "ZQ virtual device test CA", nullptr, nullptr, 1) : nullptr;
    X509 *server = ca && serverKey ? makeCertificate(serverKey, "127.0.0.1", ca, caKey, long(time(nullptr))) : nullptr;
    bool ok = server != nullptr;
    if (!ok)
        error = "cannot make the test certificates";
    if (ok) {
        m_caFile = folder + "/ca.pem";
        FILE *f = std::fopen(m_caFile.c_str(), "w");
        ok = f && PEM_write_X509(f, ca) == 1;
        if (f)
            ok = std::fclose(f) == 0 && ok;
        if (!ok)
            error = "cannot write " + m_caFile;
    }
    if (ok) {
        m_context = SSL_CTX_new(TLS_server_method());
        ok = m_context && SSL_CTX_set_min_proto_version(m_context, TLS1_2_VERSION) == 1 &&
             SSL_CTX_use_certificate(m_context, server) == 1 && SSL_CTX_add1_chain_cert(m_context, ca) == 1 &&
             SSL_CTX_use_PrivateKey(m_context, serverKey) == 1 && SSL_CTX_check_private_key(m_context) == 1;
        if (!ok)
            error = "cannot set up TLS";
    }
    X509_free(server);
    X509_free(ca);
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(caKey);
    return ok;
}
