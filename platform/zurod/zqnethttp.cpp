#include "zqnethttp.h"

#include "zqnetdialer.h"
#include "zqnetsocket.h"
#include "zqnetutil.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <zlib.h>

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>

namespace {

// TLS writes go through write(), so a peer that has closed would raise SIGPIPE in the host program; held
// off on this thread for the request and any pending one taken back, leaving only EPIPE.
class sigpipeBlock
{
public:
    sigpipeBlock()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_old);
    }
    ~sigpipeBlock()
    {
        const timespec none{0, 0};
        if (!m_wasPending)
            while (sigtimedwait(&m_pipe, nullptr, &none) > 0) {
            }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }
    sigpipeBlock(const sigpipeBlock &) = delete;
    sigpipeBlock &operator=(const sigpipeBlock &) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_old;
    bool m_wasPending = false;
};

constexpr size_t kMaxHeaderBytes = 64 * 1024;
constexpr size_t kMaxBodyBytes = 64u * 1024u * 1024u;
// A chunk-size line is a few hex digits and perhaps an extension; a longer one is a peer that never ends it.
constexpr size_t kMaxChunkLine = 1024;

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string trim(const std::string &text)
{
    size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1])))
        --b;
    return text.substr(a, b - a);
}

SSL_CTX *clientContext()
{
    static SSL_CTX *context = [] {
        SSL_CTX *c = SSL_CTX_new(TLS_client_method());
        if (c) {
            SSL_CTX_set_min_proto_version(c, TLS1_2_VERSION);
            SSL_CTX_set_default_verify_paths(c);
            // The chain is still verified; its outcome is judged after the handshake, where a pinned key
            // may stand in for an authority. Nothing is sent before that judgement.
            SSL_CTX_set_verify(c, SSL_VERIFY_NONE, nullptr);
        }
        return c;
    }();
    return context;
}

bool isIpAddress(const std::string &host)
{
    unsigned char buffer[16];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

std::string hashHex(const EVP_MD *md, const std::string &text)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), out, &length, md, nullptr);
    return zqnp::toHex(out, length);
}

// Parameters of a Digest challenge: name="value" or name=token, separated by commas.
std::map<std::string, std::string> digestParameters(const std::string &challenge)
{
    std::map<std::string, std::string> params;
    size_t i = challenge.find(' ');
    if (i == std::string::npos)
        return params;
    while (i < challenge.size()) {
        while (i < challenge.size() && (challenge[i] == ' ' || challenge[i] == ','))
            ++i;
        const size_t eq = challenge.find('=', i);
        if (eq == std::string::npos)
            break;
        const std::string name = lower(trim(challenge.substr(i, eq - i)));
        i = eq + 1;
        std::string value;
        if (i < challenge.size() && challenge[i] == '"') {
            ++i;
            while (i < challenge.size() && challenge[i] != '"') {
                if (challenge[i] == '\\' && i + 1 < challenge.size())
                    ++i;
                value.push_back(challenge[i++]);
            }
            ++i;
        } else {
            const size_t end = challenge.find(',', i);
            value = trim(challenge.substr(i, end == std::string::npos ? std::string::npos : end - i));
            i = end == std::string::npos ? challenge.size() : end;
        }
        params[name] = value;
    }
    return params;
}

// The size a chunk-size line gives: hex digits, then nothing but blanks or an extension after ';'. False for
// anything else and for a chunk larger than one payload of the library.
bool chunkSize(const std::string &line, size_t &size)
{
    size_t i = 0;
    uint64_t value = 0;
    for (; i < line.size() && std::isxdigit(static_cast<unsigned char>(line[i])); ++i) {
        if (value > zqnp::kMaxPayload)
            return false;
        const char c = char(std::tolower(static_cast<unsigned char>(line[i])));
        value = value * 16 + uint64_t(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    if (i == 0 || (i < line.size() && line[i] != ';') || value > zqnp::kMaxPayload)
        return false;
    size = size_t(value);
    return true;
}

}  // namespace

struct zqnethttp::transport
{
    std::unique_ptr<zqnetsocket> socket;
    SSL *ssl = nullptr;
    int timeoutMs = 0;

    ~transport()
    {
        if (ssl)
            SSL_free(ssl);
    }

    bool write(const std::string &data)
    {
        if (!ssl)
            return socket->sendAll(data.data(), data.size());
        size_t done = 0;
        while (done < data.size()) {
            const int n = SSL_write(ssl, data.data() + done, int(data.size() - done));
            if (n <= 0)
                return false;
            done += size_t(n);
        }
        return true;
    }

    // Bytes read, 0 at the end, -1 on error or time-out.
    long read(char *buffer, size_t size)
    {
        if (!ssl) {
            const long n = socket->readSome(buffer, size, timeoutMs);
            return n;
        }
        for (;;) {
            if (SSL_pending(ssl) == 0 && socket->waitFor(POLLIN, timeoutMs) != zqnetwake::Wait::Ready)
                return -1;
            const int n = SSL_read(ssl, buffer, int(size));
            if (n > 0)
                return n;
            const int error = SSL_get_error(ssl, n);
            if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)
                continue;
            return error == SSL_ERROR_ZERO_RETURN ? 0 : -1;
        }
    }
};

bool zqnethttp::parseUrl(const std::string &text, url &out)
{
    size_t rest;
    if (text.compare(0, 7, "http://") == 0) {
        out.https = false;
        rest = 7;
    } else if (text.compare(0, 8, "https://") == 0) {
        out.https = true;
        rest = 8;
    } else {
        return false;
    }
    const size_t slash = text.find('/', rest);
    std::string authority = text.substr(rest, slash == std::string::npos ? std::string::npos : slash - rest);
    out.path = slash == std::string::npos ? "/" : text.substr(slash);
    out.port = out.https ? 443 : 80;
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos)
            return false;
        out.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size() && authority[close + 1] == ':')
            out.port = std::atoi(authority.c_str() + close + 2);
    } else {
        const size_t colon = authority.rfind(':');
        out.host = authority.substr(0, colon);
        if (colon != std::string::npos)
            out.port = std::atoi(authority.c_str() + colon + 1);
    }
    return !out.host.empty() && out.port > 0 && out.port < 65536;
}

zqnethttp::zqnethttp() : m_aborted(std::make_shared<zqnetwake>()) {}
zqnethttp::~zqnethttp() = default;

void zqnethttp::setTarget(const zqnettarget &target)
{
    m_target = std::make_unique<zqnettarget>(target);
}

void zqnethttp::abort()
{
    m_aborted->wake();
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR);
}

bool zqnethttp::peerTrusted(SSL *ssl, const url &u)
{
    m_refusedPin.clear();
    X509 *peer = SSL_get1_peer_certificate(ssl);
    if (!peer) {
        m_error = "tls: no certificate";
        return false;
    }
    const bool byAuthority = SSL_get_verify_result(ssl) == X509_V_OK;
    std::string pin;
    unsigned char *der = nullptr;
    const int length = i2d_PUBKEY(X509_get0_pubkey(peer), &der);
    X509_free(peer);
    if (length > 0) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int digestLength = 0;
        EVP_Digest(der, size_t(length), digest, &digestLength, EVP_sha256(), nullptr);
        static const char kHex[] = "0123456789abcdef";
        for (unsigned int i = 0; i < digestLength; ++i) {
            pin.push_back(kHex[digest[i] >> 4]);
            pin.push_back(kHex[digest[i] & 15]);
        }
    }
    OPENSSL_free(der);
    if (byAuthority || (!m_pin.empty() && pin == m_pin))
        return true;
    m_refusedPin = pin;
    const std::string where = u.host + ":" + std::to_string(u.port);
    m_error = m_pin.empty() ? "tls: certificate of " + where + " is not trusted (key sha256 " + pin + ")"
                            : "tls: certificate of " + where + " has changed (key sha256 " + pin + ", pinned " +
                                  m_pin + ")";
    return false;
}

bool zqnethttp::request(const std::string &method, const std::string &urlText, const headers &extra,
                        const std::string &body, int timeoutMs, zqnethttpanswer &answer, const pieceSink &sink)
{
    const sigpipeBlock noSigpipe;
    answer = zqnethttpanswer();
    m_error.clear();
    url u;
    if (!parseUrl(urlText, u)) {
        m_error = "bad url";
        return false;
    }
    if (m_aborted->woken()) {
        m_error = "aborted";
        return false;
    }
    transport t;
    t.timeoutMs = timeoutMs;
    if (m_target) {
        zqnettarget target = *m_target;
        target.port = u.port;
        t.socket = zqnetdialer::dial(target, timeoutMs, nullptr, m_aborted);
    } else {
        t.socket = zqnetsocket::connectTo(u.host, u.port, timeoutMs, m_aborted);
    }
    if (!t.socket) {
        m_error = "connect failed";
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_fd = t.socket->fd();
        if (m_aborted->woken())
            ::shutdown(m_fd, SHUT_RDWR);
    }
    struct release
    {
        zqnethttp *self;
        ~release()
        {
            std::lock_guard<std::mutex> lock(self->m_lock);
            self->m_fd = -1;
        }
    } releaseFd{this};

    if (u.https) {
        SSL_CTX *context = clientContext();
        t.ssl = context ? SSL_new(context) : nullptr;
        if (!t.ssl) {
            m_error = "tls unavailable";
            return false;
        }
        SSL_set_fd(t.ssl, t.socket->fd());
        X509_VERIFY_PARAM *param = SSL_get0_param(t.ssl);
        if (isIpAddress(u.host)) {
            X509_VERIFY_PARAM_set1_ip_asc(param, u.host.c_str());
        } else {
            SSL_set_tlsext_host_name(t.ssl, u.host.c_str());
            X509_VERIFY_PARAM_set1_host(param, u.host.c_str(), 0);
        }
        if (SSL_connect(t.ssl) != 1) {
            m_error = "tls handshake failed";
            ERR_clear_error();
            return false;
        }
        if (!peerTrusted(t.ssl, u))
            return false;
    }

    std::string head = method + " " + u.path + " HTTP/1.1\r\nHost: " + u.host + ":" + std::to_string(u.port) +
                       "\r\nConnection: close\r\nAccept-Encoding: gzip\r\n";
    bool hasType = false;
    for (const auto &h : extra) {
        // Header values come from callers and devices: never let them add lines of their own.
        if (h.first.find_first_of("\r\n:") != std::string::npos || h.second.find_first_of("\r\n") != std::string::npos)
            continue;
        hasType = hasType || lower(h.first) == "content-type";
        head += h.first + ": " + h.second + "\r\n";
    }
    if (!body.empty() || method == "POST") {
        if (!hasType)
            head += "Content-Type: application/json;charset=UTF-8\r\n";
        head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    head += "\r\n";
    if (!t.write(head + body)) {
        m_error = "send failed";
        return false;
    }

    // Status line and headers.
    std::string data;
    char buffer[16384];
    size_t headerEnd = std::string::npos;
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (data.size() > kMaxHeaderBytes) {
            m_error = "header too long";
            return false;
        }
        const long n = t.read(buffer, sizeof buffer);
        if (n <= 0) {
            m_error = n == 0 ? "closed" : "timeout";
            return false;
        }
        data.append(buffer, size_t(n));
    }
    const std::string headText = data.substr(0, headerEnd);
    data.erase(0, headerEnd + 4);
    size_t lineEnd = headText.find("\r\n");
    const std::string statusLine = headText.substr(0, lineEnd);
    if (statusLine.compare(0, 5, "HTTP/") != 0 || statusLine.size() < 12) {
        m_error = "not http";
        return false;
    }
    answer.status = std::atoi(statusLine.c_str() + 9);
    while (lineEnd != std::string::npos) {
        const size_t start = lineEnd + 2;
        lineEnd = headText.find("\r\n", start);
        const std::string line = headText.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string name = lower(trim(line.substr(0, colon)));
        const std::string value = trim(line.substr(colon + 1));
        if (name == "set-cookie") {
            answer.cookies.push_back(trim(value.substr(0, value.find(';'))));
            continue;
        }
        std::string &slot = answer.headers[name];
        slot = slot.empty() ? value : slot + ", " + value;
    }

    // Body: by length, chunked or up to the end of the connection.
    const bool chunked = lower(answer.headers["transfer-encoding"]).find("chunked") != std::string::npos;
    const auto lengthIt = answer.headers.find("content-length");
    long long remaining = lengthIt == answer.headers.end() ? -1 : std::atoll(lengthIt->second.c_str());
    std::string raw;
    auto take = [&](const char *p, size_t n) -> bool {
        if (raw.size() + n > kMaxBodyBytes) {
            m_error = "body too long";
            return false;
        }
        raw.append(p, n);
        if (sink && !sink(p, n)) {
            m_error = "stopped";
            return false;
        }
        return true;
    };
    auto more = [&]() -> bool {
        const long n = t.read(buffer, sizeof buffer);
        if (n <= 0)
            return false;
        data.append(buffer, size_t(n));
        return true;
    };
    if (method == "HEAD" || answer.status == 204 || answer.status == 304) {
        remaining = 0;
    }
    if (chunked) {
        for (;;) {
            size_t eol;
            while ((eol = data.find("\r\n")) == std::string::npos) {
                if (data.size() > kMaxChunkLine) {
                    m_error = "chunk size line too long";
                    return false;
                }
                if (!more()) {
                    m_error = "truncated";
                    return false;
                }
            }
            size_t size = 0;
            if (eol > kMaxChunkLine || !chunkSize(data.substr(0, eol), size)) {
                m_error = "bad chunk size";
                return false;
            }
            data.erase(0, eol + 2);
            while (data.size() < size + 2)
                if (!more()) {
                    m_error = "truncated";
                    return false;
                }
            if (size == 0)
                break;
            if (!take(data.data(), size))
                return false;
            data.erase(0, size + 2);
        }
    } else if (remaining >= 0) {
        for (;;) {
            const size_t n = std::min(size_t(remaining), data.size());
            if (n && !take(data.data(), n))
                return false;
            data.erase(0, n);
            remaining -= (long long)n;
            if (remaining <= 0)
                break;
            if (!more()) {
                m_error = "truncated";
                return false;
            }
        }
    } else {
        for (;;) {
            if (!data.empty() && !take(data.data(), data.size()))
                return false;
            data.clear();
            if (!more())
                break;
        }
    }

    if (lower(answer.headers["content-encoding"]).find("gzip") != std::string::npos) {
        bool ok = false;
        answer.body = gunzip(raw, ok);
        if (!ok) {
            m_error = "bad gzip";
            return false;
        }
    } else {
        answer.body = std::move(raw);
    }
    return true;
}

std::string zqnethttp::gunzip(const std::string &data, bool &ok)
{
    ok = false;
    z_stream stream{};
    if (inflateInit2(&stream, 31) != Z_OK)
        return std::string();
    std::string out;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = uInt(data.size());
    char buffer[16384];
    int r;
    do {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        r = inflate(&stream, Z_NO_FLUSH);
        if (r != Z_OK && r != Z_STREAM_END)
            break;
        out.append(buffer, sizeof buffer - stream.avail_out);
        if (out.size() > kMaxBodyBytes) {
            r = Z_DATA_ERROR;
            break;
        }
    } while (r != Z_STREAM_END && (stream.avail_in > 0 || stream.avail_out == 0));
    inflateEnd(&stream);
    ok = r == Z_STREAM_END;
    return out;
}

std::string zqnethttp::utf8Body(const zqnethttpanswer &answer)
{
    const auto it = answer.headers.find("content-type");
    if (it == answer.headers.end())
        return answer.body;
    const std::string type = lower(it->second);
    const size_t at = type.find("charset=");
    if (at == std::string::npos)
        return answer.body;
    std::string charset = trim(type.substr(at + 8));
    charset = charset.substr(0, charset.find(';'));
    if (charset.empty() || charset == "utf-8" || charset == "utf8")
        return answer.body;
    iconv_t cd = iconv_open("UTF-8", charset.c_str());
    if (cd == iconv_t(-1))
        return answer.body;
    std::string out(answer.body.size() * 2 + 16, '\0');
    char *in = const_cast<char *>(answer.body.data());
    size_t inLeft = answer.body.size();
    char *o = &out[0];
    size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &o, &outLeft) == size_t(-1)) {
            if (errno == E2BIG) {
                const size_t used = size_t(o - out.data());
                out.resize(out.size() * 2);
                o = &out[used];
                outLeft = out.size() - used;
                continue;
            }
            // An invalid byte: skip it rather than lose the whole answer.
            ++in;
            --inLeft;
        }
    }
    out.resize(size_t(o - out.data()));
    iconv_close(cd);
    return out;
}

std::string zqnethttp::digestAuthorization(const std::string &challenge, const std::string &method,
                                           const std::string &path, const std::string &user,
                                           const std::string &password)
{
    // Several challenges may come joined in one text: take SHA-256 where offered, else the first usable.
    std::vector<std::string> offers;
    const std::string lowered = lower(challenge);
    for (size_t at = lowered.find("digest "); at != std::string::npos;) {
        const size_t next = lowered.find("digest ", at + 7);
        offers.push_back(challenge.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    if (offers.size() > 1) {
        std::string fallback;
        for (const std::string &offer : offers) {
            const std::string answer = digestAuthorization(offer, method, path, user, password);
            if (answer.empty())
                continue;
            if (lower(offer).find("sha-256") != std::string::npos)
                return answer;
            if (fallback.empty())
                fallback = answer;
        }
        return fallback;
    }
    if (lower(challenge.substr(0, 7)) != "digest ")
        return std::string();
    // A quote or line break in the user name would change the header's meaning.
    if (user.find_first_of("\"\r\n\\") != std::string::npos || path.find_first_of("\"\r\n") != std::string::npos)
        return std::string();
    std::map<std::string, std::string> p = digestParameters(challenge);
    const std::string algorithm = p.count("algorithm") ? p["algorithm"] : "MD5";
    const EVP_MD *md = lower(algorithm) == "sha-256" ? EVP_sha256() : lower(algorithm) == "md5" ? EVP_md5() : nullptr;
    if (!md || p["nonce"].empty())
        return std::string();
    const std::string qop = p["qop"].find("auth") != std::string::npos ? "auth" : "";
    const std::string cnonce = zqnetutil::randomHex(8);
    const std::string nc = "00000001";
    const std::string ha1 = hashHex(md, user + ":" + p["realm"] + ":" + password);
    const std::string ha2 = hashHex(md, method + ":" + path);
    const std::string response = qop.empty() ? hashHex(md, ha1 + ":" + p["nonce"] + ":" + ha2)
                                             : hashHex(md, ha1 + ":" + p["nonce"] + ":" + nc + ":" + cnonce + ":" +
                                                               qop + ":" + ha2);
    std::string header = "Digest username=\"" + user + "\", realm=\"" + p["realm"] + "\", nonce=\"" + p["nonce"] +
                         "\", uri=\"" + path + "\", algorithm=" + algorithm + ", response=\"" + response + "\"";
    if (!qop.empty())
        header += ", qop=" + qop + ", nc=" + nc + ", cnonce=\"" + cnonce + "\"";
    if (p.count("opaque"))
        header += ", opaque=\"" + p["opaque"] + "\"";
    return header;
}
