#include "zqmediafile.h"

#include "zqmrfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/bsf.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/parseutils.h>
}

namespace zqmedia {

namespace {

constexpr AVRational kMicroseconds = {1, 1000000};
// Frames held back until the writer knows which streams the file gets.
constexpr size_t kMaxPendingFrames = 150;
constexpr char kBeginTag[] = "zqbegin=";

std::string lowerSuffix(const std::string &path)
{
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string s = path.substr(dot + 1);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

AVCodecID videoCodecId(int codec) { return codec == CodecH265 ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264; }

int audioCodecOf(AVCodecID id, int bitsPerSample)
{
    switch (id) {
    case AV_CODEC_ID_PCM_ALAW:
        return CodecG711A;
    case AV_CODEC_ID_PCM_MULAW:
        return CodecG711U;
    case AV_CODEC_ID_AAC:
        return CodecAac;
    case AV_CODEC_ID_ADPCM_G726:
        return bitsPerSample == 2 ? CodecG726_16 : bitsPerSample == 3 ? CodecG726_24 : bitsPerSample == 5 ? CodecG726_40 : CodecG726_32;
    default:
        return CodecNone;
    }
}

const int kAacRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};

// ADTS header for a raw AAC frame of the given AudioSpecificConfig.
void addAdts(const uint8_t *asc, int ascSize, const uint8_t *data, int size, std::vector<uint8_t> *out)
{
    int object = 2, rateIndex = 11, channels = 1;
    if (ascSize >= 2) {
        object = asc[0] >> 3;
        rateIndex = ((asc[0] & 7) << 1) | (asc[1] >> 7);
        channels = (asc[1] >> 3) & 0xf;
    }
    const int total = size + 7;
    out->resize(size_t(total));
    uint8_t *h = out->data();
    h[0] = 0xff;
    h[1] = 0xf1;
    h[2] = uint8_t(((object - 1) & 3) << 6 | (rateIndex & 0xf) << 2 | ((channels >> 2) & 1));
    h[3] = uint8_t((channels & 3) << 6 | ((total >> 11) & 3));
    h[4] = uint8_t((total >> 3) & 0xff);
    h[5] = uint8_t(((total & 7) << 5) | 0x1f);
    h[6] = 0xfc;
    std::memcpy(h + 7, data, size_t(size));
}

// Strips an ADTS header; fills the AudioSpecificConfig once.
bool stripAdts(const std::vector<uint8_t> &in, std::vector<uint8_t> *asc, int *rate, int *channels, const uint8_t **data,
               int *size)
{
    if (in.size() < 7 || in[0] != 0xff || (in[1] & 0xf0) != 0xf0)
        return false;
    const int headerSize = (in[1] & 1) ? 7 : 9;
    if (in.size() <= size_t(headerSize))
        return false;
    const int object = ((in[2] >> 6) & 3) + 1;
    const int rateIndex = (in[2] >> 2) & 0xf;
    const int ch = ((in[2] & 1) << 2) | (in[3] >> 6);
    if (asc->empty()) {
        asc->push_back(uint8_t(object << 3 | rateIndex >> 1));
        asc->push_back(uint8_t((rateIndex & 1) << 7 | ch << 3));
    }
    *rate = rateIndex < 13 ? kAacRates[rateIndex] : 8000;
    *channels = ch ? ch : 1;
    *data = in.data() + headerSize;
    *size = int(in.size()) - headerSize;
    return true;
}

// Parameter sets in front of the first slice of an Annex-B key frame.
std::vector<uint8_t> parameterSets(const Frame &frame)
{
    const std::vector<uint8_t> &d = frame.payload;
    const bool h265 = frame.header.codec == CodecH265;
    size_t i = 0;
    size_t lastStart = 0;
    while (i + 3 < d.size()) {
        if (d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 1) {
            const size_t start = (i > 0 && d[i - 1] == 0) ? i - 1 : i;
            const uint8_t b = d[i + 3];
            const int type = h265 ? (b >> 1) & 0x3f : b & 0x1f;
            const bool slice = h265 ? type < 32 : (type >= 1 && type <= 5);
            if (slice)
                return std::vector<uint8_t>(d.begin(), d.begin() + long(start));
            lastStart = start;
            i += 3;
        } else {
            ++i;
        }
    }
    (void)lastStart;
    return std::vector<uint8_t>();
}

void pictureSize(const Frame &frame, int *width, int *height)
{
    *width = frame.header.width;
    *height = frame.header.height;
    if (*width && *height)
        return;
    AVCodecParserContext *parser = av_parser_init(videoCodecId(frame.header.codec));
    AVCodecContext *ctx = avcodec_alloc_context3(nullptr);
    if (parser && ctx) {
        uint8_t *out = nullptr;
        int outSize = 0;
        std::vector<uint8_t> padded(frame.payload);
        padded.resize(padded.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        av_parser_parse2(parser, ctx, &out, &outSize, padded.data(), int(frame.payload.size()), AV_NOPTS_VALUE,
                         AV_NOPTS_VALUE, 0);
        av_parser_parse2(parser, ctx, &out, &outSize, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        *width = parser->width;
        *height = parser->height;
    }
    av_parser_close(parser);
    avcodec_free_context(&ctx);
}

class ZQMRReader : public MediaReader
{
public:
    int open(const std::string &path, const std::string &password) { return m_reader.open(path, password); }
    int read(Frame *frame) override { return m_reader.read(frame); }
    bool seekTime(int64_t time) override { return m_reader.seekTime(time); }
    bool seekKeyIndex(int index) override { return m_reader.seekKeyIndex(index); }
    int64_t beginTime() const override { return m_reader.beginTime(); }
    int64_t endTime() const override { return m_reader.endTime(); }

private:
    ZQMRFileReader m_reader;
};

class AvReader : public MediaReader
{
public:
    ~AvReader() override
    {
        av_packet_free(&m_packet);
        av_bsf_free(&m_bsf);
        avformat_close_input(&m_format);
    }

    int open(const std::string &path)
    {
        if (avformat_open_input(&m_format, path.c_str(), nullptr, nullptr) < 0)
            return OpenUnknownContainer;
        if (avformat_find_stream_info(m_format, nullptr) < 0)
            return OpenUnknownContainer;
        for (unsigned i = 0; i < m_format->nb_streams; ++i) {
            const AVCodecParameters *p = m_format->streams[i]->codecpar;
            if (m_video < 0 && (p->codec_id == AV_CODEC_ID_H264 || p->codec_id == AV_CODEC_ID_HEVC))
                m_video = int(i);
            if (m_audio < 0 && audioCodecOf(p->codec_id, p->bits_per_coded_sample) != CodecNone)
                m_audio = int(i);
        }
        if (m_video < 0)
            return m_format->nb_streams ? OpenDecode : OpenUnknownContainer;
        AVStream *video = m_format->streams[m_video];
        m_codec = video->codecpar->codec_id == AV_CODEC_ID_HEVC ? CodecH265 : CodecH264;
        const AVBitStreamFilter *filter =
            av_bsf_get_by_name(m_codec == CodecH265 ? "hevc_mp4toannexb" : "h264_mp4toannexb");
        if (!filter || av_bsf_alloc(filter, &m_bsf) < 0 || avcodec_parameters_copy(m_bsf->par_in, video->codecpar) < 0)
            return OpenUnknown;
        m_bsf->time_base_in = video->time_base;
        if (av_bsf_init(m_bsf) < 0)
            return OpenUnknown;
        m_packet = av_packet_alloc();
        if (AVDictionaryEntry *e = av_dict_get(m_format->metadata, "comment", nullptr, 0)) {
            if (std::strncmp(e->value, kBeginTag, sizeof kBeginTag - 1) == 0)
                m_base = std::strtoll(e->value + sizeof kBeginTag - 1, nullptr, 10);
        }
        if (m_base == 0) {
            if (AVDictionaryEntry *e = av_dict_get(m_format->metadata, "creation_time", nullptr, 0)) {
                int64_t t = 0;
                if (av_parse_time(&t, e->value, 0) == 0)
                    m_base = t;
            }
        }
        const int64_t start = video->start_time != AV_NOPTS_VALUE ? video->start_time : 0;
        m_begin = m_base + av_rescale_q(start, video->time_base, kMicroseconds);
        int64_t duration = video->duration != AV_NOPTS_VALUE
                               ? av_rescale_q(video->duration, video->time_base, kMicroseconds)
                               : (m_format->duration != AV_NOPTS_VALUE ? m_format->duration : 0);
        // The last frame begins one frame before the end of the stream.
        if (video->avg_frame_rate.num > 0 && duration > 0)
            duration -= std::min<int64_t>(duration, av_rescale(1000000, video->avg_frame_rate.den, video->avg_frame_rate.num));
        m_end = m_begin + duration;
        m_width = video->codecpar->width;
        m_height = video->codecpar->height;
        return 0;
    }

    int read(Frame *frame) override
    {
        for (;;) {
            if (av_bsf_receive_packet(m_bsf, m_packet) == 0) {
                fillVideo(frame);
                av_packet_unref(m_packet);
                return 1;
            }
            const int r = av_read_frame(m_format, m_packet);
            if (r < 0)
                return r == AVERROR_EOF ? 0 : -1;
            if (m_packet->stream_index == m_video) {
                if (av_bsf_send_packet(m_bsf, m_packet) < 0)
                    av_packet_unref(m_packet);
                continue;
            }
            if (m_packet->stream_index == m_audio) {
                const bool ok = fillAudio(frame);
                av_packet_unref(m_packet);
                if (ok)
                    return 1;
                continue;
            }
            av_packet_unref(m_packet);
        }
    }

    bool seekTime(int64_t time) override
    {
        AVStream *video = m_format->streams[m_video];
        const int64_t ts = av_rescale_q(time - m_base, kMicroseconds, video->time_base);
        if (av_seek_frame(m_format, m_video, ts, AVSEEK_FLAG_BACKWARD) < 0 &&
            av_seek_frame(m_format, m_video, ts, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0)
            return false;
        av_bsf_flush(m_bsf);
        return true;
    }

    bool seekKeyIndex(int index) override
    {
        AVStream *video = m_format->streams[m_video];
        int seen = 0;
        const int n = avformat_index_get_entries_count(video);
        for (int i = 0; i < n; ++i) {
            const AVIndexEntry *e = avformat_index_get_entry(video, i);
            if (e && (e->flags & AVINDEX_KEYFRAME) && seen++ == index) {
                if (av_seek_frame(m_format, m_video, e->timestamp, AVSEEK_FLAG_BACKWARD) < 0)
                    return false;
                av_bsf_flush(m_bsf);
                return true;
            }
        }
        return false;
    }

    int64_t beginTime() const override { return m_begin; }
    int64_t endTime() const override { return m_end; }

private:
    void fillVideo(Frame *frame)
    {
        const int64_t ts = m_packet->pts != AV_NOPTS_VALUE ? m_packet->pts : m_packet->dts;
        frame->header = FrameHeader();
        frame->header.kind = (m_packet->flags & AV_PKT_FLAG_KEY) ? FrameKey : FrameDelta;
        frame->header.codec = uint8_t(m_codec);
        frame->header.time = m_base + (ts == AV_NOPTS_VALUE ? 0 : av_rescale_q(ts, m_bsf->time_base_out, kMicroseconds));
        frame->header.width = uint16_t(m_width);
        frame->header.height = uint16_t(m_height);
        frame->header.payloadLength = uint32_t(m_packet->size);
        frame->payload.assign(m_packet->data, m_packet->data + m_packet->size);
    }

    bool fillAudio(Frame *frame)
    {
        AVStream *s = m_format->streams[m_audio];
        const AVCodecParameters *p = s->codecpar;
        const int64_t ts = m_packet->pts != AV_NOPTS_VALUE ? m_packet->pts : m_packet->dts;
        frame->header = FrameHeader();
        frame->header.kind = FrameAudio;
        frame->header.codec = uint8_t(audioCodecOf(p->codec_id, p->bits_per_coded_sample));
        frame->header.time = m_base + (ts == AV_NOPTS_VALUE ? 0 : av_rescale_q(ts, s->time_base, kMicroseconds));
        frame->header.sampleRate = uint32_t(p->sample_rate);
        frame->header.audioChannels = uint8_t(std::max(1, p->ch_layout.nb_channels));
        if (p->codec_id == AV_CODEC_ID_AAC) {
            const bool adts = m_packet->size >= 2 && m_packet->data[0] == 0xff && (m_packet->data[1] & 0xf0) == 0xf0;
            if (adts)
                frame->payload.assign(m_packet->data, m_packet->data + m_packet->size);
            else
                addAdts(p->extradata, p->extradata_size, m_packet->data, m_packet->size, &frame->payload);
        } else {
            frame->payload.assign(m_packet->data, m_packet->data + m_packet->size);
        }
        frame->header.payloadLength = uint32_t(frame->payload.size());
        return !frame->payload.empty();
    }

    AVFormatContext *m_format = nullptr;
    AVBSFContext *m_bsf = nullptr;
    AVPacket *m_packet = nullptr;
    int m_video = -1;
    int m_audio = -1;
    int m_codec = CodecH264;
    int m_width = 0;
    int m_height = 0;
    int64_t m_base = 0;
    int64_t m_begin = 0;
    int64_t m_end = 0;
};

class ZQMRWriter : public RecordWriter
{
public:
    bool open(const std::string &path, const std::string &password) { return m_writer.open(path, password); }
    bool write(const Frame &frame) override { return m_writer.write(frame); }
    bool close() override { return m_writer.close(); }
    uint64_t size() const override { return m_writer.size(); }
    int64_t beginTime() const override { return m_writer.beginTime(); }
    int64_t endTime() const override { return m_writer.endTime(); }

private:
    ZQMRFileWriter m_writer;
};

class AvWriter : public RecordWriter
{
public:
    ~AvWriter() override { close(); }

    bool open(const std::string &path, bool mp4)
    {
        m_path = path;
        m_mp4 = mp4;
        // Made at once so that a folder that cannot be written fails the start, not the first frame.
        FILE *probe = std::fopen(path.c_str(), "wb");
        if (!probe)
            return false;
        std::fclose(probe);
        return true;
    }

    bool write(const Frame &frame) override
    {
        if (m_failed)
            return false;
        if (!m_format) {
            if (frame.header.isVideo() && !m_haveKey && !frame.header.isKey())
                return true; // a file starts at a key frame
            if (frame.header.isKey())
                m_haveKey = true;
            if (frame.header.kind == FrameAudio && m_audioCodec == CodecNone && acceptsAudio(frame.header.codec)) {
                m_audioCodec = frame.header.codec;
                m_audioRate = int(frame.header.sampleRate ? frame.header.sampleRate : 8000);
                m_audioChannels = frame.header.audioChannels ? frame.header.audioChannels : 1;
            }
            if (m_haveKey)
                m_pending.push_back(frame);
            if (!m_haveKey || (m_audioCodec == CodecNone && m_pending.size() < kMaxPendingFrames))
                return true;
            if (!start())
                return false;
            for (const Frame &f : m_pending)
                if (!writePacket(f))
                    return false;
            m_pending.clear();
            return true;
        }
        return writePacket(frame);
    }

    bool close() override
    {
        bool ok = !m_failed;
        if (!m_format && !m_pending.empty() && !m_failed) {
            ok = start();
            for (const Frame &f : m_pending)
                ok = ok && writePacket(f);
            m_pending.clear();
        }
        if (m_format) {
            ok = av_write_trailer(m_format) == 0 && ok;
            if (m_format->pb)
                m_bytes = uint64_t(std::max<int64_t>(0, avio_tell(m_format->pb)));
            ok = avio_closep(&m_format->pb) == 0 && ok;
            avformat_free_context(m_format);
            m_format = nullptr;
        }
        m_pending.clear();
        return ok;
    }

    uint64_t size() const override
    {
        return m_format && m_format->pb ? uint64_t(std::max<int64_t>(0, avio_tell(m_format->pb))) : m_bytes;
    }
    int64_t beginTime() const override { return m_begin; }
    int64_t endTime() const override { return m_end; }

private:
    bool acceptsAudio(int codec) const
    {
        if (m_mp4)
            return codec == CodecAac;
        return codec == CodecAac || codec == CodecG711A || codec == CodecG711U || (codec >= CodecG726_16 && codec <= CodecG726_40);
    }

    bool start()
    {
        const Frame &key = *std::find_if(m_pending.begin(), m_pending.end(), [](const Frame &f) { return f.header.isKey(); });
        if (avformat_alloc_output_context2(&m_format, nullptr, m_mp4 ? "mp4" : "avi", m_path.c_str()) < 0 || !m_format)
            return fail();
        AVStream *video = avformat_new_stream(m_format, nullptr);
        if (!video)
            return fail();
        int width = 0, height = 0;
        pictureSize(key, &width, &height);
        AVCodecParameters *vp = video->codecpar;
        vp->codec_type = AVMEDIA_TYPE_VIDEO;
        vp->codec_id = videoCodecId(key.header.codec);
        vp->width = width;
        vp->height = height;
        const std::vector<uint8_t> sets = parameterSets(key);
        if (!sets.empty()) {
            vp->extradata = static_cast<uint8_t *>(av_mallocz(sets.size() + AV_INPUT_BUFFER_PADDING_SIZE));
            std::memcpy(vp->extradata, sets.data(), sets.size());
            vp->extradata_size = int(sets.size());
        }
        video->time_base = kMicroseconds;
        m_videoCodec = key.header.codec;
        if (m_audioCodec != CodecNone) {
            AVStream *audio = avformat_new_stream(m_format, nullptr);
            if (!audio)
                return fail();
            AVCodecParameters *ap = audio->codecpar;
            ap->codec_type = AVMEDIA_TYPE_AUDIO;
            ap->sample_rate = m_audioRate;
            av_channel_layout_default(&ap->ch_layout, m_audioChannels);
            switch (m_audioCodec) {
            case CodecG711A:
                ap->codec_id = AV_CODEC_ID_PCM_ALAW;
                ap->bits_per_coded_sample = 8;
                ap->block_align = m_audioChannels;
                break;
            case CodecG711U:
                ap->codec_id = AV_CODEC_ID_PCM_MULAW;
                ap->bits_per_coded_sample = 8;
                ap->block_align = m_audioChannels;
                break;
            case CodecAac:
                ap->codec_id = AV_CODEC_ID_AAC;
                break;
            default:
                ap->codec_id = AV_CODEC_ID_ADPCM_G726;
                ap->bits_per_coded_sample = m_audioCodec - CodecG726_16 + 2;
                ap->bit_rate = int64_t(ap->bits_per_coded_sample) * m_audioRate;
                break;
            }
            if (m_audioCodec == CodecAac) {
                // The AudioSpecificConfig comes from the first ADTS header.
                for (const Frame &f : m_pending) {
                    if (f.header.kind != FrameAudio)
                        continue;
                    const uint8_t *d = nullptr;
                    int n = 0, rate = 0, ch = 0;
                    if (stripAdts(f.payload, &m_asc, &rate, &ch, &d, &n))
                        break;
                }
                if (m_asc.empty())
                    return fail();
                ap->extradata = static_cast<uint8_t *>(av_mallocz(m_asc.size() + AV_INPUT_BUFFER_PADDING_SIZE));
                std::memcpy(ap->extradata, m_asc.data(), m_asc.size());
                ap->extradata_size = int(m_asc.size());
            }
            audio->time_base = kMicroseconds;
            m_audioStream = 1;
        }
        m_origin = key.header.time;
        for (const Frame &f : m_pending)
            m_origin = std::min(m_origin, f.header.time);
        const std::string tag = kBeginTag + std::to_string(m_origin);
        av_dict_set(&m_format->metadata, "comment", tag.c_str(), 0);
        const time_t seconds = time_t(m_origin / 1000000);
        struct tm t;
        gmtime_r(&seconds, &t);
        char when[64];
        std::snprintf(when, sizeof when, "%04d-%02d-%02dT%02d:%02d:%02d.%06dZ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                      t.tm_hour, t.tm_min, t.tm_sec, int(m_origin % 1000000));
        av_dict_set(&m_format->metadata, "creation_time", when, 0);
        if (avio_open(&m_format->pb, m_path.c_str(), AVIO_FLAG_WRITE) < 0)
            return fail();
        if (avformat_write_header(m_format, nullptr) < 0)
            return fail();
        return true;
    }

    bool writePacket(const Frame &f)
    {
        int stream = -1;
        const uint8_t *data = f.payload.data();
        int size = int(f.payload.size());
        if (f.header.isVideo() && f.header.codec == m_videoCodec)
            stream = 0;
        else if (f.header.kind == FrameAudio && m_audioStream > 0 && f.header.codec == m_audioCodec)
            stream = m_audioStream;
        if (stream < 0 || size <= 0)
            return true;
        if (m_audioCodec == CodecAac && stream == m_audioStream) {
            int rate = 0, ch = 0;
            if (!stripAdts(f.payload, &m_asc, &rate, &ch, &data, &size))
                return true;
        }
        AVStream *s = m_format->streams[stream];
        int64_t ts = av_rescale_q(std::max<int64_t>(0, f.header.time - m_origin), kMicroseconds, s->time_base);
        int64_t &last = m_lastDts[stream];
        if (last != AV_NOPTS_VALUE && ts <= last)
            ts = last + 1;
        // The last sample of an MP4 keeps its length only when each packet says how long it lasts.
        if (last != AV_NOPTS_VALUE)
            m_lastDuration[stream] = ts - last;
        last = ts;
        AVPacket *packet = av_packet_alloc();
        if (!packet || av_new_packet(packet, size) < 0) {
            av_packet_free(&packet);
            return fail();
        }
        std::memcpy(packet->data, data, size_t(size));
        packet->stream_index = stream;
        packet->pts = packet->dts = ts;
        packet->duration = m_lastDuration[stream];
        if (f.header.isKey())
            packet->flags |= AV_PKT_FLAG_KEY;
        const int r = av_interleaved_write_frame(m_format, packet);
        av_packet_free(&packet);
        if (r < 0)
            return fail();
        if (m_begin == 0 && m_end == 0)
            m_begin = f.header.time;
        m_end = std::max(m_end, f.header.time);
        return true;
    }

    bool fail()
    {
        m_failed = true;
        if (m_format) {
            avio_closep(&m_format->pb);
            avformat_free_context(m_format);
            m_format = nullptr;
        }
        return false;
    }

    std::string m_path;
    bool m_mp4 = true;
    bool m_failed = false;
    bool m_haveKey = false;
    AVFormatContext *m_format = nullptr;
    std::deque<Frame> m_pending;
    int m_videoCodec = CodecNone;
    int m_audioCodec = CodecNone;
    int m_audioRate = 8000;
    int m_audioChannels = 1;
    int m_audioStream = -1;
    std::vector<uint8_t> m_asc;
    int64_t m_origin = 0;
    int64_t m_lastDts[2] = {AV_NOPTS_VALUE, AV_NOPTS_VALUE};
    int64_t m_lastDuration[2] = {0, 0};
    int64_t m_begin = 0;
    int64_t m_end = 0;
    uint64_t m_bytes = 0;
};

} // namespace

void addAdtsHeader(const uint8_t *asc, int ascSize, const uint8_t *data, int size, std::vector<uint8_t> *out)
{
    addAdts(asc, ascSize, data, size, out);
}

std::unique_ptr<MediaReader> openMediaReader(const std::string &path, const std::string &password, int *result)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *result = errno == ENOENT || errno == ENOTDIR ? OpenNotFound : OpenAccess;
        return nullptr;
    }
    char magic[8] = {};
    const size_t n = std::fread(magic, 1, sizeof magic, f);
    std::fclose(f);
    if (n == 8 && std::memcmp(magic, kZQMRMagic, 8) == 0) {
        auto reader = std::make_unique<ZQMRReader>();
        *result = reader->open(path, password);
        return *result == 0 ? std::move(reader) : nullptr;
    }
    // Recordings of other makers belong to their own players.
    if (n >= 4 && (std::memcmp(magic, "IMKH", 4) == 0 || std::memcmp(magic, "DHAV", 4) == 0)) {
        *result = OpenOtherMaker;
        return nullptr;
    }
    auto reader = std::make_unique<AvReader>();
    *result = reader->open(path);
    return *result == 0 ? std::move(reader) : nullptr;
}

std::string recordPartPath(const std::string &path, int part)
{
    if (part == 0)
        return path;
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    const std::string suffix = "_" + std::to_string(part);
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

std::unique_ptr<RecordWriter> createRecordWriter(const std::string &path, const std::string &password)
{
    const std::string suffix = lowerSuffix(path);
    if (suffix == "mp4" || suffix == "avi") {
        auto writer = std::make_unique<AvWriter>();
        return writer->open(path, suffix == "mp4") ? std::move(writer) : nullptr;
    }
    auto writer = std::make_unique<ZQMRWriter>();
    return writer->open(path, password) ? std::move(writer) : nullptr;
}

int convertRecordFile(const std::string &source, const std::string &target, const std::atomic<bool> &stop,
                      const std::function<void(int)> &progress)
{
    int result = 0;
    std::unique_ptr<MediaReader> reader = openMediaReader(source, std::string(), &result);
    if (!reader)
        return -1;
    std::unique_ptr<RecordWriter> writer = createRecordWriter(target, std::string());
    if (!writer)
        return -1;
    const int64_t begin = reader->beginTime();
    const int64_t span = std::max<int64_t>(1, reader->endTime() - begin);
    int reported = -1;
    Frame frame;
    for (;;) {
        if (stop.load()) {
            writer->close();
            std::remove(target.c_str());
            return -2;
        }
        const int r = reader->read(&frame);
        if (r == 0)
            break;
        if (r == -1) {
            writer->close();
            return -1;
        }
        if (r == -2)
            continue;
        if (!writer->write(frame)) {
            writer->close();
            std::remove(target.c_str());
            return -1;
        }
        const int percent = int(std::clamp<int64_t>((frame.header.time - begin) * 100 / span, 0, 99));
        if (percent != reported && progress) {
            reported = percent;
            progress(percent);
        }
    }
    if (!writer->close()) {
        std::remove(target.c_str());
        return -1;
    }
    if (progress)
        progress(100);
    return 0;
}

} // namespace zqmedia
