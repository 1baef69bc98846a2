#pragma once

// FFmpeg is loaded when the first sound or video is decoded, not when the program starts: its libraries and theirs
// are a third of what the program links, and the first frame should not wait for them. Only ffmpeg_input.h includes
// this.

#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

/// Every FFmpeg function that the media folder calls, with the library that holds it.
#define QUILLORA_FFMPEG_FUNCTIONS(X)          \
    X(avutil, av_channel_layout_copy)         \
    X(avutil, av_channel_layout_default)      \
    X(avutil, av_channel_layout_uninit)       \
    X(avutil, av_frame_alloc)                 \
    X(avutil, av_frame_free)                  \
    X(avutil, av_frame_unref)                 \
    X(avutil, av_free)                        \
    X(avutil, av_freep)                       \
    X(avutil, av_log_format_line2)            \
    X(avutil, av_log_set_callback)            \
    X(avutil, av_malloc)                      \
    X(avutil, av_strerror)                    \
    X(avformat, av_find_best_stream)          \
    X(avformat, av_find_input_format)         \
    X(avformat, av_read_frame)                \
    X(avformat, av_seek_frame)                \
    X(avformat, avformat_alloc_context)       \
    X(avformat, avformat_close_input)         \
    X(avformat, avformat_find_stream_info)    \
    X(avformat, avformat_open_input)          \
    X(avformat, avformat_seek_file)           \
    X(avformat, avio_alloc_context)           \
    X(avformat, avio_context_free)            \
    X(avcodec, av_packet_alloc)               \
    X(avcodec, av_packet_free)                \
    X(avcodec, av_packet_unref)               \
    X(avcodec, avcodec_alloc_context3)        \
    X(avcodec, avcodec_find_decoder)          \
    X(avcodec, avcodec_flush_buffers)         \
    X(avcodec, avcodec_free_context)          \
    X(avcodec, avcodec_get_name)              \
    X(avcodec, avcodec_open2)                 \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_receive_frame)         \
    X(avcodec, avcodec_send_packet)           \
    X(swresample, swr_alloc_set_opts2)        \
    X(swresample, swr_convert)                \
    X(swresample, swr_free)                   \
    X(swresample, swr_get_out_samples)        \
    X(swresample, swr_init)                   \
    X(swscale, sws_freeContext)               \
    X(swscale, sws_getCachedContext)          \
    X(swscale, sws_scale)

namespace quillora::inline platform::ffmpeg {

struct Functions {
#define QUILLORA_FFMPEG_POINTER(library, name) decltype (&::name)(name) = nullptr;
    QUILLORA_FFMPEG_FUNCTIONS(QUILLORA_FFMPEG_POINTER)
#undef QUILLORA_FFMPEG_POINTER
};

/// The functions, loaded by the first call on any thread. Throws an Error naming the library that is missing; the
/// next call tries again.
const Functions& Loaded();

// Calls under the functions' own names, so that the code reads as FFmpeg's documentation does.
#define QUILLORA_FFMPEG_FORWARD(library, name)                       \
    template <typename... Arguments>                                 \
    inline auto name(Arguments&&... arguments) {                     \
        return Loaded().name(std::forward<Arguments>(arguments)...); \
    }
QUILLORA_FFMPEG_FUNCTIONS(QUILLORA_FFMPEG_FORWARD)
#undef QUILLORA_FFMPEG_FORWARD

}  // namespace quillora::inline platform::ffmpeg
