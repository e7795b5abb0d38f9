#pragma once

#include "zqmediaframe.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

// Record files of every format we read and write: our ZQMRFile, and MP4 and AVI through libavformat.
// Used by the player (local recording, file play, conversion) and by the network library (downloads).
namespace zqmedia {

// Results of opening a record file; the player reports them as its own open results.
enum OpenResult {
    OpenOk = 0,
    OpenUnknown = -1,           // not a file we can read, or a damaged header
    OpenNotFound = -2,
    OpenAccess = -3,
    OpenPassword = -4,          // encrypted, and the password is missing or wrong
    OpenOtherMaker = -5,        // a recording of another maker, for that maker's player
    OpenUnknownContainer = -6,
    OpenDecode = -7,            // a container without a stream we decode
};

class MediaReader
{
public:
    virtual ~MediaReader() = default;
    // 1 a frame, 0 the end, -1 damaged data (reading stops), -2 a frame that failed its check (skipped).
    virtual int read(Frame *frame) = 0;
    virtual bool seekTime(int64_t time) = 0;
    virtual bool seekKeyIndex(int index) = 0;
    virtual int64_t beginTime() const = 0;
    virtual int64_t endTime() const = 0;
};

// Null with *result set to an OpenResult when the file cannot be read. The first eight bytes pick the reader.
std::unique_ptr<MediaReader> openMediaReader(const std::string &path, const std::string &password, int *result);

class RecordWriter
{
public:
    virtual ~RecordWriter() = default;
    virtual bool write(const Frame &frame) = 0;
    virtual bool close() = 0;
    virtual uint64_t size() const = 0;
    virtual int64_t beginTime() const = 0;
    virtual int64_t endTime() const = 0;
};

// The extension picks the format: ".mp4", ".avi", anything else ZQMRFile (the only one that takes a
// password). Null when the file cannot be made.
std::unique_ptr<RecordWriter> createRecordWriter(const std::string &path, const std::string &password);

// Name of a further part of a recording cut by a size limit: "name_1.ext", "name_2.ext", ...; part 0 is the
// path itself.
std::string recordPartPath(const std::string &path, int part);

// An ADTS header in front of a raw AAC frame of the given AudioSpecificConfig.
void addAdtsHeader(const uint8_t *asc, int ascSize, const uint8_t *data, int size, std::vector<uint8_t> *out);

// Copies the frames of one record file into another format without decoding. Progress 0..100.
// 0 on success; -1 when the source cannot be read or the target written; -2 when stopped.
int convertRecordFile(const std::string &source, const std::string &target, const std::atomic<bool> &stop,
                      const std::function<void(int)> &progress);

}  // namespace zqmedia
