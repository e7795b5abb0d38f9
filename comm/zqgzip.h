#pragma once

#include <QByteArray>

// gzip bodies of the device JSON API, in 4096-byte chunks.
namespace zqgzip {

// The gzip form of data; ok is false (and the result empty) when the compressor fails, so that a caller
// can send the body as it is rather than an empty one. Empty input gives empty output.
QByteArray compress(const QByteArray &data, bool *ok = nullptr);
// The decoded content; the input itself on a decoding error, empty when the decoder cannot start.
QByteArray uncompress(const QByteArray &data);

}  // namespace zqgzip
