#pragma once

#include "zqplayframe.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

// Record files of every format the player reads and writes: our ZQMRFile, and MP4 and AVI through libavformat.
namespace zqplay {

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

// Null with *result set to a ZQPLAY_OPEN_* code when the file cannot be read.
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

// The extension picks the format: ".mp4", ".avi", anything else ZQMRFile. Null when the file cannot be made.
std::unique_ptr<RecordWriter> createRecordWriter(const std::string &path, const std::string &password);

// An ADTS header in front of a raw AAC frame of the given AudioSpecificConfig.
void addAdtsHeader(const uint8_t *asc, int ascSize, const uint8_t *data, int size, std::vector<uint8_t> *out);

// Copies the frames of one record file into another format without decoding. Progress 0..100.
// 0 on success; -1 when the source cannot be read or the target written; -2 when stopped.
int convertRecordFile(const std::string &source, const std::string &target, const std::atomic<bool> &stop,
                      const std::function<void(int)> &progress);

} // namespace zqplay
