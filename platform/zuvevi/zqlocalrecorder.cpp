#include "zqlocalrecorder.h"

#include "zqmediafile.h"
#include "zqplay.h"
#include "zqplaycallbacks.h"
#include "zqplayclock.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace zqplay {

namespace {

QString localText(int64_t microseconds)
{
    return QDateTime::fromMSecsSinceEpoch(microseconds / 1000).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

std::string compact(const QString &key, const QJsonObject &value)
{
    return QJsonDocument(QJsonObject{{key, value}}).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

LocalRecorder::LocalRecorder(const PlayCallbacks &callbacks) : m_callbacks(callbacks) {}

LocalRecorder::~LocalRecorder() = default;

void LocalRecorder::tell(const std::vector<Note> &notes)
{
    for (const Note &note : notes) {
        if (note.message)
            m_callbacks.message(note.message);
        else
            m_callbacks.text(note.text);
    }
}

bool LocalRecorder::openFile(const std::string &path)
{
    m_record = createRecordWriter(path, m_password);
    m_path = path;
    m_fileFirst = m_fileLast = 0;
    return m_record != nullptr;
}

void LocalRecorder::closeFile(std::vector<Note> *notes)
{
    if (!m_record)
        return;
    const bool wrote = m_fileFirst != 0;
    const bool ok = m_record->close();
    m_record.reset();
    if (!ok)
        notes->push_back({ZQPLAY_MSG_FILE_WRITE_FAILED, {}});
    if (wrote) {
        QJsonObject end;
        end.insert(QStringLiteral("file name"), QString::fromStdString(m_path));
        end.insert(QStringLiteral("frame begin time"), localText(m_fileFirst));
        end.insert(QStringLiteral("frame end time"), localText(m_fileLast));
        end.insert(QStringLiteral("pc begin time"), QString::fromStdString(m_filePcBegin));
        end.insert(QStringLiteral("pc end time"), localText(utcMicroseconds()));
        notes->push_back({0, compact(QStringLiteral("record end"), end)});
    }
}

int LocalRecorder::start(const std::string &path, const std::string &picture, int maxSizeMb, const std::string &password)
{
    std::vector<Note> notes;
    int result = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_recording)
            return -1;
        m_password = password;
        if (!openFile(path)) {
            notes.push_back({ZQPLAY_MSG_FILE_CREATE_FAILED, {}});
            result = -1;
        } else {
            m_base = path;
            m_picture = picture;
            m_maxMb = std::max(0, maxSizeMb);
            m_part = 0;
            m_waitKey = true;
            m_recording = true;
            m_first = m_last = 0;
        }
    }
    tell(notes);
    return result;
}

int LocalRecorder::switchTo(const std::string &path, const std::string &password)
{
    std::vector<Note> notes;
    int result = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_recording)
            return -1;
        std::unique_ptr<RecordWriter> next = createRecordWriter(path, password);
        if (!next) {
            notes.push_back({ZQPLAY_MSG_FILE_CREATE_FAILED, {}});
            result = -1;
        } else {
            m_password = password;
            m_next = std::move(next);
            m_nextPath = path;
        }
    }
    tell(notes);
    return result;
}

int LocalRecorder::stop(uint64_t *begin, uint64_t *end)
{
    std::vector<Note> notes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_recording)
            return -1;
        closeFile(&notes);
        if (m_next) {
            m_next->close();
            m_next.reset();
        }
        m_recording = false;
        if (begin)
            *begin = uint64_t(std::max<int64_t>(0, m_first));
        if (end)
            *end = uint64_t(std::max<int64_t>(0, m_last));
    }
    tell(notes);
    return 0;
}

std::string LocalRecorder::takePicture()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_picture, std::string());
}

bool LocalRecorder::wantsPicture() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_picture.empty();
}

void LocalRecorder::write(const Frame &frame)
{
    std::vector<Note> notes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_recording)
            return;
        const bool key = frame.header.isKey();
        if (m_waitKey) {
            if (!key)
                return;
            m_waitKey = false;
        }
        if (key && m_next) {
            closeFile(&notes);
            m_record = std::move(m_next);
            m_path = m_nextPath;
            m_base = m_nextPath;
            m_fileFirst = m_fileLast = 0;
            m_part = 0;
        } else if (key && m_record && m_maxMb > 0 &&
                   m_record->size() + frame.payload.size() > uint64_t(m_maxMb) * 1024u * 1024u && m_fileFirst != 0) {
            // The size limit rolls over to the next part at a key frame, so that every part plays alone.
            closeFile(&notes);
            ++m_part;
            if (!openFile(recordPartPath(m_base, m_part))) {
                m_recording = false;
                notes.push_back({ZQPLAY_MSG_FILE_CREATE_FAILED, {}});
            }
        }
        if (m_recording && m_record && !m_record->write(frame)) {
            m_record.reset();
            m_recording = false;
            notes.push_back({ZQPLAY_MSG_FILE_WRITE_FAILED, {}});
        } else if (m_recording && m_record) {
            const int64_t t = frame.header.time;
            if (m_first == 0)
                m_first = t;
            m_last = std::max(m_last, t);
            if (m_fileFirst == 0) {
                m_fileFirst = t;
                m_fileLast = t;
                m_filePcBegin = localText(utcMicroseconds()).toStdString();
                QJsonObject begin;
                begin.insert(QStringLiteral("file name"), QString::fromStdString(m_path));
                begin.insert(QStringLiteral("frame begin time"), localText(t));
                begin.insert(QStringLiteral("frame end time"), localText(t));
                begin.insert(QStringLiteral("pc begin time"), QString::fromStdString(m_filePcBegin));
                notes.push_back({0, compact(QStringLiteral("record begin"), begin)});
            }
            m_fileLast = std::max(m_fileLast, t);
        }
    }
    tell(notes);
}

} // namespace zqplay
