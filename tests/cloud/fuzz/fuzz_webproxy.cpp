// libFuzzer target over the local web proxy's readings of outside input. The first byte picks the reader, the
// rest is its input: 0 the bytes of a loopback HTTP connection, 1 the bytes of a control connection, 2 the start
// line, 3 the cloud's answer, 4 a gzip stream inflated within a limit the next byte sets, 5 a device answer that
// the cloud packs (gzip, Base64) and the proxy must give back as it was.

#include "zqwebproxyframe.h"
#include "zqwebproxyparse.h"
#include "zqgunzip.h"

#include <QJsonDocument>

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QByteArray kToken("0123456789abcdef0123456789abcdef");

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::abort();
    }
}

bool sameRequest(const zqwebproxyparse::httpRequest &a, const zqwebproxyparse::httpRequest &b)
{
    return a.state == b.state && a.status == b.status && a.method == b.method && a.target == b.target
           && a.token == b.token && a.body == b.body;
}

void httpBytes(const QByteArray &bytes)
{
    using zqwebproxyparse::httpRequest;
    const httpRequest r = zqwebproxyparse::readHttpRequest(bytes);
    if (r.state == httpRequest::Incomplete) {
        check(r.status == 0 && r.method.isEmpty(), "a request still arriving carries nothing");
        return;
    }
    if (r.state == httpRequest::Refused) {
        check(r.status == 400 && r.reason && r.method.isEmpty() && r.body.isEmpty(), "a refusal is a 400 with a word");
        return;
    }
    check(r.body.size() <= zqwebproxyparse::kMaxBodyBytes, "body within its limit");
    check(!r.method.contains(' ') && !r.target.contains(' '), "request line split on spaces");
    // Bytes a client sends after its request do not change the request.
    check(sameRequest(r, zqwebproxyparse::readHttpRequest(bytes + "GET / HTTP/1.1\r\n\r\n")), "later bytes ignored");
    const zqwebproxyparse::deviceRequest call = zqwebproxyparse::readDeviceRequest(r.method, r.target, r.body);
    if (call.status != 0) {
        check(call.status == 400 && call.reason && call.path.isEmpty(), "a refused call is a 400 with a word");
        return;
    }
    check(r.method == "POST", "only POST is relayed");
    check(call.path.startsWith(QLatin1String("/API/")) && call.path.size() <= zqwebproxyparse::kMaxPathLength
              && !call.path.contains(QLatin1String("..")),
          "only device API paths are relayed");
}

void controlBytes(QByteArray buffer)
{
    for (;;) {
        const int before = buffer.size();
        QJsonObject frame;
        const int taken = zqwebproxy::takeFrame(buffer, frame);
        if (taken <= 0)
            return;
        check(buffer.size() <= before - zqwebproxy::kFrameHeaderSize, "a frame taken leaves the buffer");
        const zqwebproxyparse::controlMessage m = zqwebproxyparse::readControlMessage(frame, kToken);
        check(m.head.size() <= zqwebproxyparse::kMaxWordLength, "head cut short");
        // The reply echoes the head; the client must be able to read it back.
        QByteArray reply = zqwebproxy::encodeFrame({{QStringLiteral("head"), m.head}, {QStringLiteral("ret"), QStringLiteral("ok")}});
        QJsonObject read;
        check(zqwebproxy::takeFrame(reply, read) == 1 && reply.isEmpty()
                  && read.value(QStringLiteral("head")).toString() == m.head,
              "replies read back");
        if (m.kind == zqwebproxyparse::controlMessage::UpdateDevice)
            check(!m.did.isEmpty() && m.did.size() <= zqwebproxyparse::kMaxDidLength, "device name within bounds");
        else
            check(m.did.isEmpty(), "a device only from its own message");
    }
}

void startLine(const QByteArray &line)
{
    zqwebproxyparse::settings s;
    QString why;
    if (zqwebproxyparse::parseSettings(line, s, why))
        check(s.token.size() >= zqwebproxyparse::kMinTokenSize && s.cloudUrl.scheme() == QLatin1String("https")
                  && !s.cloudUrl.host().isEmpty(),
              "a usable start line has a token and an https cloud");
    else
        check(!why.isEmpty(), "a refused start line says why");
}

void cloudBytes(const QByteArray &bytes)
{
    const zqwebproxyparse::cloudAnswer a = zqwebproxyparse::readCloudAnswer(bytes);
    check(!a.answer.isEmpty(), "every answer has a body");
    if (a.status != 200)
        check(a.status == 502 && a.answer.value(QStringLiteral("result")).toString() == QLatin1String("failed")
                  && a.answer.value(QStringLiteral("reason")).toString().size() <= 6 + zqwebproxyparse::kMaxWordLength,
              "a failure is a 502 with a short word");
}

QByteArray gzip(const QByteArray &plain)
{
    z_stream stream{};
    check(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK,
          "deflate starts");
    QByteArray out(int(deflateBound(&stream, uLong(plain.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    check(deflate(&stream, Z_FINISH) == Z_STREAM_END, "deflate ends");
    out.truncate(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

void gzipBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    const int limit = static_cast<unsigned char>(bytes[0]) * 64;
    QByteArray out;
    if (zqGunzip(bytes.mid(1), limit, out))
        check(out.size() <= limit, "inflated within the limit");
}

void packedAnswer(const QByteArray &plain)
{
    const QByteArray packed = gzip(plain);
    QByteArray out;
    check(zqGunzip(packed, plain.size(), out) && out == plain, "inflates back to itself");
    if (!plain.isEmpty())
        check(!zqGunzip(packed, plain.size() - 1, out), "one byte past the limit is refused");
    const QJsonObject envelope{
        {QStringLiteral("head"), QJsonObject{{QStringLiteral("ret"), QStringLiteral("ok")}}},
        {QStringLiteral("body"), QJsonObject{{QStringLiteral("gzip_body"), QString::fromLatin1(packed.toBase64())}}}};
    const zqwebproxyparse::cloudAnswer a =
        zqwebproxyparse::readCloudAnswer(QJsonDocument(envelope).toJson(QJsonDocument::Compact));
    const QJsonObject device = QJsonDocument::fromJson(plain).object();
    if (device.isEmpty())
        check(a.status == 502, "an empty or broken device answer fails");
    else
        check(a.status == 200 && a.answer == device, "the device answer comes back as it was");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), int(size - 1));
    switch (data[0] % 6) {
    case 0: httpBytes(rest); break;
    case 1: controlBytes(rest); break;
    case 2: startLine(rest); break;
    case 3: cloudBytes(rest); break;
    case 4: gzipBytes(rest); break;
    default: packedAnswer(rest); break;
    }
    return 0;
}
