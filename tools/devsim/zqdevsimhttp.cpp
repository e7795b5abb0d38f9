#include "zqdevsimhttp.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <zlib.h>

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr int kIdleMs = 30000;
constexpr int kSilentIdleRounds = 10;
constexpr size_t kMaxHeader = 64 * 1024;
constexpr size_t kMaxBody = 32 * 1024 * 1024;

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string trim(const std::string &s)
{
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

const char *reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 413:
        return "Payload Too Large";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

bool looksLikeRequest(const std::string &start)
{
    for (size_t i = 0; i < start.size() && i < 16; ++i) {
        if (start[i] == ' ')
            return i > 0;
        if (!std::isupper(static_cast<unsigned char>(start[i])))
            return false;
    }
    return start.size() < 16;
}

struct channel
{
    int fd;
    SSL *ssl = nullptr;

    long read(char *buffer, size_t size)
    {
        if (!ssl || SSL_pending(ssl) == 0) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, kIdleMs) <= 0)
                return -1;
        }
        if (ssl) {
            const int n = SSL_read(ssl, buffer, int(size));
            return n > 0 ? n : 0;
        }
        const ssize_t n = ::recv(fd, buffer, size, 0);
        return n > 0 ? n : 0;
    }

    bool write(const std::string &data)
    {
        size_t done = 0;
        while (done < data.size()) {
            const long n = ssl ? SSL_write(ssl, data.data() + done, int(data.size() - done))
                               : ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += size_t(n);
        }
        return true;
    }
};

}  // namespace

void zqdevsimhttp::serve(int fd, SSL_CTX *tls, const handler &onRequest)
{
    channel c{fd};
    if (tls) {
        c.ssl = SSL_new(tls);
        if (!c.ssl)
            return;
        SSL_set_fd(c.ssl, fd);
        if (SSL_accept(c.ssl) != 1) {
            SSL_free(c.ssl);
            ERR_clear_error();
            return;
        }
    }
    std::string data;
    char buffer[16384];
    bool keepAlive = true;
    while (keepAlive) {
        size_t end;
        while ((end = data.find("\r\n\r\n")) == std::string::npos) {
            if (data.size() > kMaxHeader) {
                keepAlive = false;
                break;
            }
            const long n = c.read(buffer, sizeof buffer);
            if (n <= 0) {
                keepAlive = false;
                break;
            }
            data.append(buffer, size_t(n));
            // Something that does not start like a request (a method in capitals, then a blank) is answered
            // at once, not waited for: a client of another protocol learns that it knocked at the wrong door.
            if (!looksLikeRequest(data)) {
                c.write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                keepAlive = false;
                break;
            }
        }
        if (!keepAlive)
            break;
        zqdevsimhttprequest request;
        request.tls = tls != nullptr;
        const std::string head = data.substr(0, end);
        data.erase(0, end + 4);
        size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        const size_t s1 = first.find(' '), s2 = first.rfind(' ');
        zqdevsimhttpresponse response;
        if (s1 == std::string::npos || s2 == s1 || first.compare(s2 + 1, 5, "HTTP/") != 0) {
            c.write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            break;
        }
        request.method = first.substr(0, s1);
        const std::string target = first.substr(s1 + 1, s2 - s1 - 1);
        const size_t q = target.find('?');
        request.path = target.substr(0, q);
        request.query = q == std::string::npos ? std::string() : target.substr(q + 1);
        while (lineEnd != std::string::npos) {
            const size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            request.headers[lower(trim(line.substr(0, colon)))] = trim(line.substr(colon + 1));
        }
        const std::string cookieHeader = request.headers["cookie"];
        for (size_t at = 0; at < cookieHeader.size();) {
            const size_t semi = cookieHeader.find(';', at);
            const std::string pair =
                trim(cookieHeader.substr(at, semi == std::string::npos ? std::string::npos : semi - at));
            const size_t eq = pair.find('=');
            if (eq != std::string::npos)
                request.cookies[pair.substr(0, eq)] = pair.substr(eq + 1);
            at = semi == std::string::npos ? cookieHeader.size() : semi + 1;
        }
        request.acceptsGzip = lower(request.headers["accept-encoding"]).find("gzip") != std::string::npos;
        keepAlive = lower(request.headers["connection"]) != "close";
        const size_t length = size_t(std::strtoull(request.headers["content-length"].c_str(), nullptr, 10));
        if (length > kMaxBody) {
            c.write("HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            break;
        }
        while (data.size() < length) {
            const long n = c.read(buffer, sizeof buffer);
            if (n <= 0) {
                keepAlive = false;
                break;
            }
            data.append(buffer, size_t(n));
        }
        if (data.size() < length)
            break;
        request.body = data.substr(0, length);
        data.erase(0, length);
        if (lower(request.headers["content-encoding"]).find("gzip") != std::string::npos) {
            std::string plain;
            if (!gunzip(request.body, plain)) {
                c.write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                break;
            }
            request.body = plain;
        }

        onRequest(request, response);
        if (response.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(response.delayMs));
        if (response.drop)
            break;
        if (response.silent) {
            // Whatever else arrives on the connection is not answered either; a client that never gives up
            // is let go after some idle minutes.
            for (int idle = 0; idle < kSilentIdleRounds;) {
                const long n = c.read(buffer, sizeof buffer);
                if (n == 0)
                    break;
                idle = n < 0 ? idle + 1 : 0;
            }
            break;
        }
        std::string body = response.gbk ? toGbk(response.body) : response.body;
        std::string contentType = response.contentType;
        if (response.gbk) {
            const size_t at = lower(contentType).find("charset=");
            contentType = (at == std::string::npos ? contentType + ";" : contentType.substr(0, at)) + "charset=GBK";
        }
        std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) +
                          "\r\nContent-Type: " + contentType + "\r\n";
        if (request.acceptsGzip && body.size() > 64) {
            body = gzip(body);
            out += "Content-Encoding: gzip\r\n";
        }
        for (const auto &h : response.headers)
            out += h.first + ": " + h.second + "\r\n";
        out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
        if (!c.write(out + body))
            break;
        if (response.answered)
            response.answered();
    }
    if (c.ssl) {
        SSL_shutdown(c.ssl);
        SSL_free(c.ssl);
    }
}

std::string zqdevsimhttp::gzip(const std::string &data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return data;
    std::string out(deflateBound(&stream, uLong(data.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(&out[0]);
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

bool zqdevsimhttp::gunzip(const std::string &data, std::string &out)
{
    z_stream stream{};
    if (inflateInit2(&stream, 31) != Z_OK)
        return false;
    out.clear();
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
    } while (r != Z_STREAM_END && out.size() < kMaxBody);
    inflateEnd(&stream);
    return r == Z_STREAM_END;
}

std::string zqdevsimhttp::toGbk(const std::string &utf8)
{
    iconv_t cd = iconv_open("GBK//TRANSLIT", "UTF-8");
    if (cd == iconv_t(-1))
        return utf8;
    std::string out(utf8.size() * 2 + 16, '\0');
    char *in = const_cast<char *>(utf8.data());
    size_t inLeft = utf8.size();
    char *o = &out[0];
    size_t outLeft = out.size();
    while (inLeft > 0 && iconv(cd, &in, &inLeft, &o, &outLeft) == size_t(-1)) {
        ++in;
        --inLeft;
    }
    out.resize(size_t(o - out.data()));
    iconv_close(cd);
    return out;
}
