#pragma once

#include "zqplay.h"
#include "zqplayframe.h"

#include <memory>
#include <string>
#include <vector>

namespace zqmedia {
class MediaReader;
}

namespace zqplay {

// The list of record files a file or playback instance plays, each with the part of it to play.
class PlayFiles
{
public:
    // Reads the caller's list and opens its first file, at the start of its part; the result of that open.
    static int load(const ZQPlayFileList &list, PlayFiles *files, std::unique_ptr<MediaReader> *first);

    size_t count() const { return m_items.size(); }
    bool autoNext() const { return m_autoNext; }
    // Latest time of the part of the file to play; 0 or less for the whole file.
    int64_t endOf(size_t index) const { return m_items[index].end; }
    // The file opened afresh, at the start of its part; null with the result of the open.
    std::unique_ptr<MediaReader> open(size_t index, int *result) const;
    // The first of the files before the given one that holds the time; -1 when none does.
    int holding(int64_t time, size_t before) const;
    // First and last time of the whole list; -1 when its files cannot be read.
    int timeRange(int64_t *begin, int64_t *end) const;

private:
    struct Item {
        std::string path;
        std::string password;
        int64_t begin = 0;
        int64_t end = 0;
    };
    std::vector<Item> m_items;
    bool m_autoNext = true;
};

} // namespace zqplay
