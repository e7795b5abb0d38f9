#include "zqgunzip.h"

#include <zlib.h>

bool zqGunzip(const QByteArray &packed, int limit, QByteArray &out)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    out.clear();
    char chunk[16384];
    int r = Z_OK;
    while (r == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        r = inflate(&stream, Z_NO_FLUSH);
        if (r != Z_OK && r != Z_STREAM_END)
            break;
        const int produced = int(sizeof chunk - stream.avail_out);
        if (out.size() + produced > limit) {
            r = Z_MEM_ERROR;
            break;
        }
        out.append(chunk, produced);
        if (r == Z_OK && produced == 0 && stream.avail_in == 0)
            break; // truncated stream
    }
    inflateEnd(&stream);
    return r == Z_STREAM_END;
}
