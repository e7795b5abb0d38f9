#include "zqplayfiles.h"

#include "zqmediafile.h"

#include <QByteArray>

namespace zqplay {

int PlayFiles::load(const ZQPlayFileList &list, PlayFiles *files, std::unique_ptr<MediaReader> *first)
{
    if (!list.entries || list.count <= 0)
        return ZQPLAY_OPEN_UNKNOWN;
    PlayFiles loaded;
    for (int i = 0; i < list.count; ++i) {
        const ZQPlayFileEntry &e = list.entries[i];
        Item item;
        item.path.assign(e.path, qstrnlen(e.path, sizeof e.path));
        item.password.assign(e.password, qstrnlen(e.password, sizeof e.password));
        item.begin = int64_t(e.beginTime);
        item.end = int64_t(e.endTime);
        loaded.m_items.push_back(item);
    }
    loaded.m_autoNext = list.disableAutoNext == 0;
    int result = 0;
    *first = loaded.open(0, &result);
    if (!*first)
        return result;
    *files = std::move(loaded);
    return 0;
}

std::unique_ptr<MediaReader> PlayFiles::open(size_t index, int *result) const
{
    const Item &item = m_items[index];
    std::unique_ptr<MediaReader> reader = openMediaReader(item.path, item.password, result);
    if (reader && item.begin > 0)
        reader->seekTime(item.begin);
    return reader;
}

int PlayFiles::holding(int64_t time, size_t before) const
{
    for (size_t i = 0; i < before && i < m_items.size(); ++i) {
        int result = 0;
        std::unique_ptr<MediaReader> probe = openMediaReader(m_items[i].path, m_items[i].password, &result);
        if (probe && time >= probe->beginTime() && time <= probe->endTime())
            return int(i);
    }
    return -1;
}

int PlayFiles::timeRange(int64_t *begin, int64_t *end) const
{
    if (m_items.empty())
        return -1;
    int64_t first = m_items.front().begin;
    int64_t last = m_items.back().end;
    if (first <= 0 || last <= 0) {
        int result = 0;
        // The reader of the file being played belongs to the play thread; these are opened afresh.
        std::unique_ptr<MediaReader> head = openMediaReader(m_items.front().path, m_items.front().password, &result);
        std::unique_ptr<MediaReader> tail =
            m_items.size() == 1 ? nullptr : openMediaReader(m_items.back().path, m_items.back().password, &result);
        if (!head)
            return -1;
        if (first <= 0)
            first = head->beginTime();
        if (last <= 0)
            last = tail ? tail->endTime() : head->endTime();
    }
    *begin = std::max<int64_t>(0, first);
    *end = std::max<int64_t>(0, last);
    return 0;
}

} // namespace zqplay
