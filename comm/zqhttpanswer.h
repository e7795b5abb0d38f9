#pragma once

#include "zqhttptypes.h"

// Reads a device's answer body into its answer record: gzip, charset (UTF-8, else GBK), JSON and the
// engine's own keys. Device bytes are untrusted; this is what the fuzzer drives.
namespace zqhttpanswer {

void decode(const QByteArray &body, bool gzip, int httpStatus, HttpReplyData &reply);

}  // namespace zqhttpanswer
