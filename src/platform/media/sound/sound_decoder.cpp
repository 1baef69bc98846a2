/*
 * Drives FFmpeg's send and receive cycle: packets are read from the container, sent to the codec,
 * and the frames it returns are converted into the mixer's format. State holds the whole chain
 * together with how far it has come. Next runs the cycle until its output has grown or the sound
 * is over, and Rewind makes the same chain usable for another round.
 */
#include "platform/media/sound/sound_decoder.h"

#include "platform/core/error.h"
#include "platform/media/ffmpeg_input.h"
#include "platform/media/mixer/audio_mixer.h"

namespace quillora::inline platform {

struct SoundDecoder::State {
    State(std::shared_ptr<const Bytes> data, SoundFormat format, std::string name, const std::atomic<bool>* stop)
        : input(std::move(data), std::string(FormatName(format)).c_str(), std::move(name), stop),
          stream(input.FindStream(AVMEDIA_TYPE_AUDIO)),
          converter(AudioMixer::SAMPLE_RATE) {
        if (stream < 0) {
            throw Error("{}: it holds no sound", input.Name());
        }
        codec = input.OpenDecoder(stream);
    }

    MediaInput input;
    int stream;
    AvCodecPtr codec;
    SoundConverter converter;
    AvPacketPtr packet = MakePacket();
    AvFramePtr frame = MakeFrame();
    bool draining = false;
    bool ended = false;
    bool heardAny = false;
};

// `stop` is a bare pointer, so the flag must outlive the decoder.
SoundDecoder::SoundDecoder(std::shared_ptr<const Bytes> data, SoundFormat format, std::string name,
                           const std::atomic<bool>* stop)
    : m_state(std::make_unique<State>(std::move(data), format, std::move(name), stop)) {}

SoundDecoder::~SoundDecoder() = default;

double SoundDecoder::Duration() const {
    return m_state->input.Duration(m_state->stream);
}

bool SoundDecoder::Next(std::vector<float>& out) {
    State& s = *m_state;
    const size_t before = out.size();
    // A packet or frame may yield no samples yet, so the loop goes by the growth of `out`. What
    // the caller already had in it is kept and not counted.
    while (!s.ended && out.size() == before) {
        int result = ffmpeg::avcodec_receive_frame(s.codec.get(), s.frame.get());
        if (result >= 0) {
            s.converter.Convert(s.frame.get(), out);
            ffmpeg::av_frame_unref(s.frame.get());
            s.heardAny = true;
            continue;
        }
        if (result == AVERROR_EOF) {
            // The converter is called once more without a frame. If that adds samples, this call
            // still answers true and the next one false.
            s.converter.Convert(nullptr, out);
            s.ended = true;
            break;
        }
        // EAGAIN only means that the codec needs another packet before it can give a frame.
        if (result != AVERROR(EAGAIN)) {
            throw Error("{}: its sound cannot be decoded ({})", s.input.Name(), AvErrorText(result));
        }
        if (s.draining) {
            break;
        }
        result = ffmpeg::av_read_frame(s.input.Context(), s.packet.get());
        if (result < 0) {
            // FFmpeg reports this when reading was interrupted on request, so the sound ends
            // without draining the codec.
            if (result == AVERROR_EXIT) {
                s.ended = true;
                break;
            }
            // Any other read failure counts as the end of the data. The null packet makes the
            // codec hand out the frames it still holds, and then report the end.
            s.draining = true;
            ffmpeg::avcodec_send_packet(s.codec.get(), nullptr);
            continue;
        }
        // Packets of other streams, such as a cover picture, are passed over.
        if (s.packet->stream_index == s.stream) {
            result = ffmpeg::avcodec_send_packet(s.codec.get(), s.packet.get());
            if (result < 0 && result != AVERROR(EAGAIN) && !s.heardAny) {
                ffmpeg::av_packet_unref(s.packet.get());
                throw Error("{}: its sound cannot be decoded ({})", s.input.Name(), AvErrorText(result));
            }
        }
        ffmpeg::av_packet_unref(s.packet.get());
    }
    return out.size() > before;
}

bool SoundDecoder::Rewind() {
    State& s = *m_state;
    if (!s.input.Rewind()) {
        return false;
    }
    // After draining, a codec takes no packets until it is flushed. heardAny stays set, so a bad
    // packet in a later round is skipped even at its start.
    ffmpeg::avcodec_flush_buffers(s.codec.get());
    s.draining = false;
    s.ended = false;
    return true;
}

}  // namespace quillora::inline platform
