/*
 * Lets FFmpeg read a container from bytes in memory, opens decoders for its streams, and turns
 * decoded frames into stereo floats. MediaInput hands FFmpeg its own address, through which the
 * static callbacks reach the bytes, the read position they share and the stop flag. SoundConverter
 * stands apart from it and sets itself up from the first frame it is given. Failed allocations
 * mostly surface as std::bad_alloc, and FFmpeg's error codes as an Error with their text.
 */
#include "platform/media/ffmpeg_input.h"

#include <algorithm>
#include <cstring>

#include "platform/core/error.h"
#include "platform/core/log.h"

namespace quillora::inline platform {
namespace {

constexpr int IO_BUFFER_SIZE = 32 * 1024;

/// FFmpeg's own messages go to the log as details: what matters reaches the caller as an Error.
void LogFromFfmpeg(void* context, int level, const char* format, va_list arguments) {
    // FFmpeg's levels grow as messages matter less, so this keeps warnings and anything graver.
    if (level > AV_LOG_WARNING) {
        return;
    }
    char line[1024];
    int prefix = 1;
    ffmpeg::av_log_format_line2(context, level, format, arguments, line, sizeof line, &prefix);
    std::string_view text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    if (!text.empty()) {
        Log::Debug("{}", text);
    }
}

}  // namespace

std::string AvErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ffmpeg::av_strerror(code, text, sizeof text);
    return text;
}

// The frame comes without sample or picture buffers. Callers need no null check, since a failed
// allocation throws.
AvFramePtr MakeFrame() {
    AvFramePtr frame(ffmpeg::av_frame_alloc());
    if (!frame) {
        throw std::bad_alloc();
    }
    return frame;
}

AvPacketPtr MakePacket() {
    AvPacketPtr packet(ffmpeg::av_packet_alloc());
    if (!packet) {
        throw std::bad_alloc();
    }
    return packet;
}

MediaInput::MediaInput(std::shared_ptr<const Bytes> data, const char* format, std::string name,
                       const std::atomic<bool>* stop)
    : m_data(std::move(data)), m_name(std::move(name)), m_stop(stop) {
    ffmpeg::av_log_set_callback(&LogFromFfmpeg);
    const AVInputFormat* demuxer = ffmpeg::av_find_input_format(format);
    auto* buffer = static_cast<unsigned char*>(ffmpeg::av_malloc(IO_BUFFER_SIZE));
    // The buffer must come from av_malloc, since FFmpeg may free it and put another in its place.
    // There is no write callback: the input is only read.
    m_io = buffer ? ffmpeg::avio_alloc_context(buffer, IO_BUFFER_SIZE, 0, this, &Read, nullptr, &Seek) : nullptr;
    m_format = ffmpeg::avformat_alloc_context();
    if (!demuxer || !m_io || !m_format) {
        // Without an I/O context nothing else owns the buffer; with one, Close frees it. Close is
        // called by hand because a constructor that throws never reaches its destructor.
        if (!m_io) {
            ffmpeg::av_free(buffer);
        }
        Close();
        throw Error("{}: cannot read {} here", m_name, format);
    }
    m_format->pb = m_io;
    // Marks m_io as the caller's, so avformat_close_input leaves it for Close to free.
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Set before opening, so that probing the streams can already be stopped.
    m_format->interrupt_callback = {&Interrupted, this};
    // On failure the context is freed and set to null, which the destructor then skips.
    int result = ffmpeg::avformat_open_input(&m_format, nullptr, demuxer, nullptr);
    if (result >= 0) {
        result = ffmpeg::avformat_find_stream_info(m_format, nullptr);
    }
    if (result < 0) {
        Close();
        throw Error("{}: not a readable {} file ({})", m_name, format, AvErrorText(result));
    }
}

MediaInput::~MediaInput() {
    Close();
}

// The demuxer goes first, as it reads through m_io. The buffer is freed through m_io because it
// may no longer be the one the constructor allocated, and avio_context_free does not free it. Both
// pointers end up null, so a second call does nothing.
void MediaInput::Close() {
    if (m_format) {
        ffmpeg::avformat_close_input(&m_format);
    }
    if (m_io) {
        ffmpeg::av_freep(&m_io->buffer);
        ffmpeg::avio_context_free(&m_io);
    }
}

// Check for -1 before passing the result to OpenDecoder or Duration, which use it directly as an
// index.
int MediaInput::FindStream(AVMediaType type) const {
    const int found = ffmpeg::av_find_best_stream(m_format, type, -1, -1, nullptr, 0);
    return found >= 0 ? found : -1;
}

AvCodecPtr MediaInput::OpenDecoder(int stream, int threads) const {
    const AVCodecParameters* parameters = m_format->streams[stream]->codecpar;
    const AVCodec* codec = ffmpeg::avcodec_find_decoder(parameters->codec_id);
    if (!codec) {
        throw Error("{}: no decoder for its {} data", m_name, ffmpeg::avcodec_get_name(parameters->codec_id));
    }
    AvCodecPtr context(ffmpeg::avcodec_alloc_context3(codec));
    if (!context) {
        throw std::bad_alloc();
    }
    int result = ffmpeg::avcodec_parameters_to_context(context.get(), parameters);
    // The thread count has to be set before avcodec_open2, which acts on it.
    context->thread_count = threads;
    context->pkt_timebase = m_format->streams[stream]->time_base;
    if (result >= 0) {
        result = ffmpeg::avcodec_open2(context.get(), codec, nullptr);
    }
    if (result < 0) {
        throw Error("{}: cannot decode its {} data ({})", m_name, codec->name, AvErrorText(result));
    }
    return context;
}

double MediaInput::Duration(int stream) const {
    const AVStream* info = m_format->streams[stream];
    // An unknown duration is a negative number in FFmpeg, so it falls through to the container's
    // own, which is in microseconds: 2,500,000 gives 2.5. A stream counts in its time base:
    // 441,000 units of 1/44,100 give 10 seconds.
    if (info->duration > 0) {
        return static_cast<double>(info->duration) * av_q2d(info->time_base);
    }
    return m_format->duration > 0 ? static_cast<double>(m_format->duration) / AV_TIME_BASE : 0.0;
}

bool MediaInput::Rewind() {
    // First looks for a point at or before time 0, then accepts one on either side, for containers
    // that begin later. Decoders already opened are not flushed by this.
    return ffmpeg::av_seek_frame(m_format, -1, 0, AVSEEK_FLAG_BACKWARD) >= 0 ||
           ffmpeg::avformat_seek_file(m_format, -1, INT64_MIN, 0, INT64_MAX, 0) >= 0;
}

int MediaInput::Read(void* opaque, uint8_t* buffer, int size) {
    auto& self = *static_cast<MediaInput*>(opaque);
    // The inner minimum keeps the unsigned subtraction from wrapping. Read in pieces of 32,768,
    // 100,000 bytes come as three full pieces and one of 1,696; the next call answers AVERROR_EOF,
    // as FFmpeg expects at the end instead of 0.
    const size_t left = self.m_data->size() - std::min(self.m_position, self.m_data->size());
    const size_t count = std::min(left, static_cast<size_t>(size));
    if (count == 0) {
        return AVERROR_EOF;
    }
    std::memcpy(buffer, self.m_data->data() + self.m_position, count);
    self.m_position += count;
    return static_cast<int>(count);
}

int64_t MediaInput::Seek(void* opaque, int64_t offset, int whence) {
    auto& self = *static_cast<MediaInput*>(opaque);
    const auto size = static_cast<int64_t>(self.m_data->size());
    int64_t target = 0;
    // AVSEEK_FORCE is only a hint added to the mode, so it is masked off. AVSEEK_SIZE asks for the
    // total size and moves nothing.
    switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return size;
        case SEEK_SET:
            target = offset;
            break;
        case SEEK_CUR:
            target = static_cast<int64_t>(self.m_position) + offset;
            break;
        case SEEK_END:
            target = size + offset;
            break;
        default:
            return AVERROR(EINVAL);
    }
    // The very end is a valid target, from which Read reports the end. In 1,000 bytes, SEEK_END
    // with -128 lands on 872. A refused seek leaves the position alone.
    if (target < 0 || target > size) {
        return AVERROR(EINVAL);
    }
    self.m_position = static_cast<size_t>(target);
    return target;
}

int MediaInput::Interrupted(void* opaque) {
    const auto& self = *static_cast<const MediaInput*>(opaque);
    // A 1 makes FFmpeg give up its work. Without a flag it is never interrupted; a given flag must
    // outlive this object.
    return self.m_stop && self.m_stop->load() ? 1 : 0;
}

// The first frame fixes the input's layout, sample format and rate for this converter, so later
// frames have to match it.
void SoundConverter::Convert(const AVFrame* frame, std::vector<float>& out) {
    if (!frame && !m_context) {
        return;
    }
    if (frame && !m_context) {
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        AVChannelLayout input{};
        // Some sounds tell only how many channels they have, so the usual layout for that count is
        // taken, and mono when there is no count.
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels <= 0) {
            ffmpeg::av_channel_layout_default(&input, std::max(frame->ch_layout.nb_channels, 1));
        } else if (ffmpeg::av_channel_layout_copy(&input, &frame->ch_layout) < 0) {
            throw std::bad_alloc();
        }
        // A mono sound is meant to be heard at its level from both sides, where a plain mix would lower it as a
        // centre channel; so it is converted as mono and then doubled.
        m_mono = input.nb_channels == 1;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        SwrContext* context = nullptr;
        int result =
            ffmpeg::swr_alloc_set_opts2(&context, m_mono ? &mono : &stereo, AV_SAMPLE_FMT_FLT, m_outputRate, &input,
                                        static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
        // A copied layout may own memory, so it is released before anything below can throw.
        ffmpeg::av_channel_layout_uninit(&input);
        m_context.reset(context);
        if (result >= 0) {
            result = ffmpeg::swr_init(m_context.get());
        }
        if (result < 0) {
            throw Error("cannot convert this sound to stereo ({})", AvErrorText(result));
        }
    }
    const int inputCount = frame ? frame->nb_samples : 0;
    // An upper bound that includes what the resampler still holds. Two floats are made for each
    // frame even for mono, which leaves room for the doubling.
    const int room = ffmpeg::swr_get_out_samples(m_context.get(), inputCount);
    if (room <= 0) {
        return;
    }
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(room) * 2);
    auto* target = reinterpret_cast<uint8_t*>(out.data() + start);
    const int converted =
        std::max(ffmpeg::swr_convert(m_context.get(), &target, room,
                                     frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, inputCount),
                 0);
    if (m_mono) {
        // From the back, so that no sample is overwritten before it is copied.
        float* samples = out.data() + start;
        // With three samples a b c, c goes to places 5 and 4, b to 3 and 2, and a to 1 and 0.
        for (int i = converted; i-- > 0;) {
            samples[i * 2 + 1] = samples[i];
            samples[i * 2] = samples[i];
        }
    }
    // Cuts the spare room off again. A failed conversion counts as 0 frames, which returns `out`
    // to its former length.
    out.resize(start + static_cast<size_t>(converted) * 2);
}

}  // namespace quillora::inline platform
