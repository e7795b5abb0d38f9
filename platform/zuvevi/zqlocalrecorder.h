#pragma once

#include "zqplayframe.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zqmedia {
class RecordWriter;
}

namespace zqplay {

class PlayCallbacks;

// The local record files of one instance: frames as they were received, each file from a key frame, cut into parts
// at a size limit or switched to the next file at a key frame. The begin and end of every file are told through the
// text callback. Any thread.
class LocalRecorder
{
public:
    explicit LocalRecorder(const PlayCallbacks &callbacks);
    ~LocalRecorder();
    LocalRecorder(const LocalRecorder &) = delete;
    LocalRecorder &operator=(const LocalRecorder &) = delete;

    int start(const std::string &path, const std::string &picture, int maxSizeMb, const std::string &password);
    int switchTo(const std::string &path, const std::string &password);
    // The times of the first and last frame recorded; -1 when not recording.
    int stop(uint64_t *begin, uint64_t *end);
    void write(const Frame &frame);
    // The picture file still to be written from the next picture shown, once.
    std::string takePicture();
    bool wantsPicture() const;

private:
    // What to tell the caller once the lock is released.
    struct Note {
        int message = 0;
        std::string text;
    };
    bool openFile(const std::string &path);
    void closeFile(std::vector<Note> *notes);
    void tell(const std::vector<Note> &notes);

    const PlayCallbacks &m_callbacks;
    mutable std::mutex m_mutex;
    std::unique_ptr<RecordWriter> m_record;
    std::unique_ptr<RecordWriter> m_next; // opened by a switch, used from the next key frame
    std::string m_nextPath;
    std::string m_path;
    std::string m_base;
    std::string m_password;
    std::string m_picture;
    int m_maxMb = 0;
    int m_part = 0;
    bool m_waitKey = true;
    bool m_recording = false;
    int64_t m_first = 0;
    int64_t m_last = 0;
    int64_t m_fileFirst = 0;
    int64_t m_fileLast = 0;
    std::string m_filePcBegin;
};

} // namespace zqplay
