#pragma once

// The media folder's own bridge to FFmpeg: only its .cpp files include this.

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/bytes.h"
#include "platform/media/ffmpeg_library.h"

namespace quillora::inline platform {

/// FFmpeg's words for an error code.
std::string AvErrorText(int code);

struct AvFrameDeleter {
    void operator()(AVFrame* frame) const { ffmpeg::av_frame_free(&frame); }
};
struct AvPacketDeleter {
    void operator()(AVPacket* packet) const { ffmpeg::av_packet_free(&packet); }
};
struct AvCodecDeleter {
    void operator()(AVCodecContext* codec) const { ffmpeg::avcodec_free_context(&codec); }
};
struct SwrDeleter {
    void operator()(SwrContext* context) const { ffmpeg::swr_free(&context); }
};
using AvFramePtr = std::unique_ptr<AVFrame, AvFrameDeleter>;
using AvPacketPtr = std::unique_ptr<AVPacket, AvPacketDeleter>;
using AvCodecPtr = std::unique_ptr<AVCodecContext, AvCodecDeleter>;
using SwrPtr = std::unique_ptr<SwrContext, SwrDeleter>;

AvFramePtr MakeFrame();
AvPacketPtr MakePacket();

/// A container read from bytes in memory, by the demuxer named `format` ("ogg", "mp4", ...). Reading stops early once
/// `stop` is set, so a thread that reads can always be joined.
class MediaInput {
public:
    /// Throws an Error that begins with `name` when the bytes do not open as that format.
    MediaInput(std::shared_ptr<const Bytes> data, const char* format, std::string name,
               const std::atomic<bool>* stop = nullptr);
    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;
    ~MediaInput();

    AVFormatContext* Context() const { return m_format; }
    const std::string& Name() const { return m_name; }

    /// The best stream of that type, or -1.
    int FindStream(AVMediaType type) const;
    /// A decoder for the stream, opened. Throws an Error naming the input.
    AvCodecPtr OpenDecoder(int stream, int threads = 1) const;
    /// In seconds; 0 when the container does not tell.
    double Duration(int stream) const;
    /// Back to the start. Answers false when the container cannot seek.
    bool Rewind();

private:
    void Close();
    static int Read(void* opaque, uint8_t* buffer, int size);
    static int64_t Seek(void* opaque, int64_t offset, int whence);
    static int Interrupted(void* opaque);

    std::shared_ptr<const Bytes> m_data;
    std::string m_name;
    const std::atomic<bool>* m_stop;
    size_t m_position = 0;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_format = nullptr;
};

/// Turns decoded sound of any layout and rate into the mixer's interleaved stereo floats.
class SoundConverter {
public:
    explicit SoundConverter(int outputRate) : m_outputRate(outputRate) {}

    /// Appends the converted frame; a null frame drains what the resampler still holds. Throws an Error for a layout
    /// that it cannot convert.
    void Convert(const AVFrame* frame, std::vector<float>& out);

private:
    SwrPtr m_context;
    int m_outputRate;
    bool m_mono = false;
};

}  // namespace quillora::inline platform
