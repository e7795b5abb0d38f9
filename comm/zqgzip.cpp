#include "zqgzip.h"

#include <zlib.h>

namespace {

constexpr int kChunk = 4096;
constexpr int kGzipWindowBits = 31;  // 15 plus 16: gzip wrapper, not zlib
constexpr int kMemLevel = 8;

// Feeds the whole input through one zlib step function with the finish flag, collecting the output; the
// step's last result.
template <class Step>
int pump(z_stream &s, const QByteArray &data, QByteArray &out, Step step)
{
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    s.avail_in = uInt(data.size());
    char chunk[kChunk];
    int rc;
    do {
        s.next_out = reinterpret_cast<Bytef *>(chunk);
        s.avail_out = kChunk;
        rc = step(&s, Z_FINISH);
        out.append(chunk, kChunk - int(s.avail_out));
    } while (rc == Z_OK || (rc == Z_BUF_ERROR && s.avail_out == 0));
    return rc;
}

}  // namespace

QByteArray zqgzip::compress(const QByteArray &data, bool *ok)
{
    if (ok)
        *ok = true;
    if (data.isEmpty())
        return QByteArray();
    z_stream s{};
    if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        if (ok)
            *ok = false;
        return QByteArray();
    }
    QByteArray out;
    const int rc = pump(s, data, out, deflate);
    deflateEnd(&s);
    if (rc != Z_STREAM_END) {
        if (ok)
            *ok = false;
        return QByteArray();
    }
    return out;
}

QByteArray zqgzip::uncompress(const QByteArray &data)
{
    if (data.isEmpty())
        return data;
    z_stream s{};
    if (inflateInit2(&s, kGzipWindowBits) != Z_OK)
        return QByteArray();
    QByteArray out;
    const int rc = pump(s, data, out, inflate);
    inflateEnd(&s);
    return rc == Z_STREAM_END ? out : data;
}
