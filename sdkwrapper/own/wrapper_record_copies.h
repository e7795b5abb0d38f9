#pragma once
// Called by search_record (one copy per reported record), download_record (the copy behind a "rsp") and
// wrapper_device (its copies go with it).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Copies of the records that searches by day reported, named in the results by an opaque "rsp" id instead of an
// address: a download finds its record by the id, and an id its device never handed out is refused, never
// followed. Copies outlive their search and go with their device object; a record reported again keeps its id.
// Any thread.
namespace wrapper_record_copies {

struct copy
{
    int32_t channel = 0;
    int32_t stream_kind = 0;
    int format = 0;               // 3, 4 or 5
    std::vector<uint8_t> record;  // the format's size, with no address in it
    std::string text;             // the record's own JSON text (format 5)
};

// The most copies a device keeps; beyond it the oldest go.
constexpr size_t kMaxPerDevice = size_t(1) << 18;

uint64_t add(const void *device, const copy &c);
bool find(const void *device, uint64_t id, copy &out);
void forget(const void *device);
size_t count(const void *device);

}  // namespace wrapper_record_copies
