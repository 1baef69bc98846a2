/*
 * Turns a compressed video into timed RGBA pictures on a worker thread and hands them over through
 * a queue guarded by one mutex. The worker reads packets, decodes and flips each picture, waits
 * for room and then queues it. End marks travel in the same queue, so they arrive in order with
 * the pictures. TakeDue removes what has come due and wakes the worker to go on. One condition
 * variable serves both directions, so each waiter checks its own condition again after waking.
 * Sound goes to the shared SampleQueue instead, whose level also decides whether the worker reads
 * on.
 */
#include "platform/media/video/video_decoder.h"

#include <cstring>

#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/media/ffmpeg_input.h"
#include "platform/media/mixer/audio_mixer.h"
#include "platform/media/sample_queue.h"
#include "platform/media/video/video_clip.h"

namespace quillora::inline platform {
namespace {

/// Pictures decoded ahead of the one shown: enough to ride out a busy moment, few enough for large videos.
constexpr size_t PICTURES_AHEAD = 6;
/// Below this much queued sound the decoder reads on even when its pictures are far enough ahead, since a
/// container may store its sound well after the pictures that go with it.
constexpr size_t SOUND_LOW_FRAMES = AudioMixer::SAMPLE_RATE / 4;
// Bounds how long TakeDue blocks for the decoder before it answers with what it has.
constexpr std::chrono::milliseconds LONGEST_WAIT{5000};
constexpr std::chrono::milliseconds RECHECK{5};
constexpr double DEFAULT_FRAME_SECONDS = 1.0 / 30.0;
/// The widest run of bytes that the scaler writes at once.
constexpr size_t SCALER_BLOCK = 64;

struct SwsDeleter {
    void operator()(SwsContext* context) const { ffmpeg::sws_freeContext(context); }
};

}  // namespace

VideoDecoder::VideoDecoder(std::shared_ptr<const Bytes> data, std::string name, bool loop,
                           std::shared_ptr<SampleQueue> sound)
    : m_name(std::move(name)), m_sound(std::move(sound)), m_loop(loop) {
    // The lambda holds its own reference to the bytes for as long as the thread runs. The thread
    // starts in the body, once all members are initialised, because Run uses them at once.
    m_thread = std::thread([this, data = std::move(data)] { Run(data, std::nullopt); });
}

VideoDecoder::VideoDecoder(Path file, std::string name, bool loop, std::shared_ptr<SampleQueue> sound)
    : m_name(std::move(name)), m_sound(std::move(sound)), m_loop(loop) {
    m_thread = std::thread([this, file = std::move(file)] { Run(nullptr, file); });
}

VideoDecoder::~VideoDecoder() {
    // The flag is set without the mutex, so a worker just about to sleep in WaitForRoom can miss
    // the notification; its timed wait then sees the flag after RECHECK.
    m_stop = true;
    m_changed.notify_all();
    if (m_sound) {
        m_sound->Close();
    }
    // The worker uses the members until it returns, so they must not be destroyed before this.
    m_thread.join();
}

std::optional<VideoDecoder::Info> VideoDecoder::GetInfo() const {
    const std::scoped_lock lock(m_mutex);
    return m_info;
}

std::optional<std::string> VideoDecoder::Failure() const {
    const std::scoped_lock lock(m_mutex);
    return m_failure;
}

void VideoDecoder::WaitForStart(std::chrono::milliseconds longest) const {
    std::unique_lock lock(m_mutex);
    // m_done ends the wait too, for a worker that leaves with neither a picture nor a failure.
    m_changed.wait_for(lock, longest, [&] { return m_info || m_failure || m_done; });
}

VideoDecoder::Due VideoDecoder::TakeDue(double time, bool wait) {
    Due due;
    // Fixed once before the loop, so that repeated wakeups do not lengthen the total wait.
    const auto deadline = std::chrono::steady_clock::now() + LONGEST_WAIT;
    std::unique_lock lock(m_mutex);
    while (true) {
        // With pictures queued at 0.00, 0.04 and 0.08 and a time of 0.05, the first two are
        // popped, the second replaces the first in `due`, and 0.08 stays. A late caller thus skips
        // pictures but still gets each end mark it has passed.
        while (!m_items.empty() && m_items.front().time <= time) {
            Item& item = m_items.front();
            if (item.end) {
                due.ends.push_back(item.time);
            } else {
                due.picture = Picture{item.time, std::move(item.pixels)};
            }
            m_items.pop_front();
        }
        // Something queued after `time` means that all before it has been taken.
        if (!wait || !m_items.empty() || m_done || m_failure) {
            break;
        }
        m_changed.notify_all();
        if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout) {
            break;
        }
    }
    lock.unlock();
    m_changed.notify_all();
    return due;
}

void VideoDecoder::Run(const std::shared_ptr<const Bytes>& data, const std::optional<Path>& file) {
    // An exception leaving a thread's function would terminate the program, so it is kept as a
    // message for Failure instead.
    try {
        Decode(file ? std::make_shared<const Bytes>(ReadFile(*file)) : data);
    } catch (const std::exception& error) {
        Fail(error.what());
    }
    // Reached after success and failure alike, so the reader of the sound learns that no more will
    // come.
    if (m_sound) {
        m_sound->Finish();
    }
    {
        const std::scoped_lock lock(m_mutex);
        m_done = true;
    }
    m_changed.notify_all();
}

void VideoDecoder::Fail(std::string message) {
    {
        const std::scoped_lock lock(m_mutex);
        if (!m_failure) {
            m_failure = std::move(message);
        }
    }
    m_changed.notify_all();
}

void VideoDecoder::Push(Item item) {
    {
        const std::scoped_lock lock(m_mutex);
        // The length is not checked here: pictures pass WaitForRoom first, while an end mark goes
        // in without waiting.
        m_items.push_back(std::move(item));
    }
    m_changed.notify_all();
}

bool VideoDecoder::WaitForRoom() {
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        // Low sound overrides the picture limit, so the queue can grow past PICTURES_AHEAD. Once
        // the sound is finished only the picture count decides; otherwise its empty queue would
        // let the rest of the video be decoded into memory.
        if (m_items.size() < PICTURES_AHEAD ||
            (m_sound && !m_sound->IsFinished() && m_sound->QueuedFrames() < SOUND_LOW_FRAMES)) {
            return true;
        }
        // The mixer drains the sound without telling this thread, so the level is looked at again now and then.
        m_changed.wait_for(lock, RECHECK);
    }
    return false;
}

void VideoDecoder::Decode(const std::shared_ptr<const Bytes>& data) {
    const VideoContainer container = RequireVideoContainer(*data, m_name);
    MediaInput input(data, std::string(FormatName(container)).c_str(), m_name, &m_stop);
    const int pictureStream = input.FindStream(AVMEDIA_TYPE_VIDEO);
    if (pictureStream < 0) {
        throw Error("{}: it holds no pictures", m_name);
    }
    const AvCodecPtr picture = input.OpenDecoder(pictureStream, 2);
    int soundStream = -1;
    AvCodecPtr sound;
    if (m_sound) {
        soundStream = input.FindStream(AVMEDIA_TYPE_AUDIO);
        // A sound track whose decoder does not open is treated like a missing one, and the
        // pictures play without it.
        if (soundStream >= 0 && !CatchAndLog([&] { sound = input.OpenDecoder(soundStream); })) {
            soundStream = -1;
        }
        if (soundStream < 0) {
            m_sound->Finish();
        }
    }

    const AVStream& stream = *input.Context()->streams[pictureStream];
    const double timeBase = av_q2d(stream.time_base);
    const double frameSeconds =
        stream.avg_frame_rate.num > 0 ? 1.0 / av_q2d(stream.avg_frame_rate) : DEFAULT_FRAME_SECONDS;
    // The timestamp that counts as time zero. If the stream names none, the first decoded picture
    // supplies it.
    int64_t start = stream.start_time;
    // Where the current pass begins on the running time line: 0 at first, then the end of the pass
    // before.
    double offset = 0.0;
    // The latest end of a picture so far. It becomes the time of the end mark and the next offset,
    // and stands in for a missing timestamp.
    double cycleEnd = 0.0;
    std::optional<Info> info;
    std::unique_ptr<SwsContext, SwsDeleter> scaler;
    SoundConverter converter(AudioMixer::SAMPLE_RATE);
    const AvPacketPtr packet = MakePacket();
    const AvFramePtr frame = MakeFrame();
    std::vector<float> samples;
    Bytes scaled;

    const auto takePictures = [&] {
        // A packet may yield no picture or several, so the decoder is drained until it has none to
        // give. The lambda answers false only when stopping.
        while (ffmpeg::avcodec_receive_frame(picture.get(), frame.get()) >= 0) {
            int64_t pts = frame->best_effort_timestamp;
            if (pts == AV_NOPTS_VALUE) {
                pts = frame->pts;
            }
            if (start == AV_NOPTS_VALUE) {
                start = pts == AV_NOPTS_VALUE ? 0 : pts;
            }
            // With a time base of 1/1000, a start of 500 and an offset of 10.0, a timestamp of
            // 2500 gives 12.0.
            const double time = pts == AV_NOPTS_VALUE ? cycleEnd : static_cast<double>(pts - start) * timeBase + offset;
            const double seconds =
                frame->pkt_duration > 0 ? static_cast<double>(frame->pkt_duration) * timeBase : frameSeconds;
            cycleEnd = std::max(cycleEnd, time + seconds);
            if (!info) {
                info = Info{frame->width, frame->height};
            }
            // Every picture is scaled to the size of the first, which is the size of the texture it goes to.
            scaler.reset(ffmpeg::sws_getCachedContext(
                scaler.release(), frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), info->width,
                info->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
            if (!scaler) {
                throw Error("{}: its pictures cannot be converted", m_name);
            }
            // The scaler writes whole blocks of pixels and so may run up to a block past a row's end: it writes into
            // rows with room for that, which are then copied bottom row first, as the texture wants them.
            const size_t rowBytes = static_cast<size_t>(info->width) * 4;
            // Rounded up to whole blocks: a width of 100 gives 400 bytes, and 463 / 64 * 64 makes
            // 448.
            const size_t scaledRowBytes = (rowBytes + SCALER_BLOCK - 1) / SCALER_BLOCK * SCALER_BLOCK;
            scaled.resize(scaledRowBytes * info->height + SCALER_BLOCK);
            uint8_t* rows[4] = {scaled.data()};
            const int strides[4] = {static_cast<int>(scaledRowBytes)};
            ffmpeg::sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, rows, strides);
            // The pixels are in `scaled` now, so the decoder's buffer is not held during the wait
            // below.
            ffmpeg::av_frame_unref(frame.get());
            Bytes pixels(rowBytes * info->height);
            for (int row = 0; row < info->height; ++row) {
                std::memcpy(pixels.data() + rowBytes * (info->height - 1 - row), scaled.data() + scaledRowBytes * row,
                            rowBytes);
            }
            if (!WaitForRoom()) {
                return false;
            }
            // Set once, just before the first picture is queued. The two steps lock separately, so
            // a caller can briefly see the size while the queue is still empty.
            if (!GetInfo()) {
                const std::scoped_lock lock(m_mutex);
                m_info = info;
            }
            Push({time, std::move(pixels)});
        }
        return true;
    };
    const auto takeSound = [&] {
        while (ffmpeg::avcodec_receive_frame(sound.get(), frame.get()) >= 0) {
            samples.clear();
            converter.Convert(frame.get(), samples);
            ffmpeg::av_frame_unref(frame.get());
            m_sound->Push(samples);
        }
    };

    while (!m_stop) {
        const int result = ffmpeg::av_read_frame(input.Context(), packet.get());
        // A failed read counts as the end of the video, except when stopping, where no end mark
        // may follow.
        if (result < 0) {
            if (m_stop) {
                return;
            }
            // A null packet makes the decoder release the pictures it holds back for reordering;
            // without it the last ones would be lost.
            ffmpeg::avcodec_send_packet(picture.get(), nullptr);
            if (!takePictures()) {
                return;
            }
            if (sound) {
                ffmpeg::avcodec_send_packet(sound.get(), nullptr);
                takeSound();
            }
            if (!info) {
                throw Error("{}: none of its pictures can be decoded", m_name);
            }
            // The next pass's first picture can have this same time, so the mark has to be queued
            // before it.
            Push({cycleEnd, {}, true});
            if (!m_loop || !input.Rewind()) {
                return;
            }
            offset = cycleEnd;
            // A drained decoder takes no new packets until it is flushed.
            ffmpeg::avcodec_flush_buffers(picture.get());
            if (sound) {
                ffmpeg::avcodec_flush_buffers(sound.get());
            }
            continue;
        }
        if (packet->stream_index == pictureStream) {
            const int sent = ffmpeg::avcodec_send_packet(picture.get(), packet.get());
            ffmpeg::av_packet_unref(packet.get());
            // Once a picture has come out, a packet the decoder refuses is passed over and the
            // video goes on; before that, the error ends it.
            if (sent < 0 && sent != AVERROR(EAGAIN) && !info) {
                throw Error("{}: its pictures cannot be decoded ({})", m_name, AvErrorText(sent));
            }
            if (!takePictures()) {
                return;
            }
        } else if (sound && packet->stream_index == soundStream) {
            ffmpeg::avcodec_send_packet(sound.get(), packet.get());
            ffmpeg::av_packet_unref(packet.get());
            takeSound();
        } else {
            ffmpeg::av_packet_unref(packet.get());
        }
    }
}

}  // namespace quillora::inline platform
