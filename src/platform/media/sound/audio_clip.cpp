/*
 * Decodes the first piece of a sound at once and then takes one of two paths by its length. A
 * short clip gets one background thread that fills a DecodedSound, which its MemoryStreams share,
 * each at a position of its own. A long clip keeps its encoded bytes, and each DecodingStream runs
 * a decoder thread that fills a SampleQueue. On both paths the thread marks the sound finished
 * however decoding ends, because readers take an unfinished one for a decoder that is behind.
 */
#include "platform/media/sound/audio_clip.h"

#include <atomic>
#include <thread>

#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/media/mixer/audio_mixer.h"
#include "platform/media/sample_queue.h"
#include "platform/media/sound/decoded_sound.h"
#include "platform/media/sound/sound_decoder.h"
#include "platform/scene/resources.h"

namespace quillora::inline platform {
namespace {

constexpr double RATE = AudioMixer::SAMPLE_RATE;
/// How far a streamed sound is decoded ahead of what is heard.
constexpr size_t STREAM_AHEAD_FRAMES = AudioMixer::SAMPLE_RATE;
/// The longest that a mixer on the frame clock waits for a streaming decoder.
constexpr std::chrono::milliseconds LONGEST_WAIT{2000};

/// A clip that is decoded into memory, or still being decoded.
class MemoryStream : public AudioStream {
public:
    explicit MemoryStream(std::shared_ptr<const DecodedSound> sound) : m_sound(std::move(sound)) {}

    size_t Read(std::span<float> out, bool wait) override {
        const size_t wanted = out.size() / 2;
        size_t done = 0;
        while (done < wanted) {
            const size_t got = m_sound->CopyFrom(m_position, out.subspan(done * 2), wait);
            m_position += got;
            done += got;
            if (got > 0) {
                continue;
            }
            // Nothing came: the decoder is behind, or the sound is over.
            if (!m_sound->IsFinished()) {
                // The answer is then short, and the position stays where it is for the next read.
                break;
            }
            // The decoder may have added its last samples and finished between the copy and the
            // check above, so these are fetched before the sound counts as over.
            if (m_position < m_sound->Frames()) {
                continue;
            }
            // Position 0 here means that the finished sound is empty, and looping over it would
            // never end.
            if (!m_loop || m_position == 0) {
                break;
            }
            m_position = 0;
        }
        // Worked out while reading, because m_position is not atomic and AtEnd may then rely on
        // the flag alone.
        m_atEnd = !m_loop && m_sound->IsFinished() && m_position >= m_sound->Frames();
        return done;
    }
    bool AtEnd() const override { return m_atEnd; }
    bool IsLoading() const override { return m_sound->Frames() == 0 && !m_sound->IsFinished(); }
    void SetLoop(bool loop) override { m_loop = loop; }

private:
    std::shared_ptr<const DecodedSound> m_sound;
    size_t m_position = 0;
    std::atomic<bool> m_loop = false;
    std::atomic<bool> m_atEnd = false;
};

/// A long clip, decoded ahead on its own thread while it plays.
class DecodingStream : public AudioStream {
public:
    DecodingStream(std::shared_ptr<const Bytes> data, SoundFormat format, std::string name)
        : m_queue(STREAM_AHEAD_FRAMES),
          m_thread([this, data = std::move(data), format, name = std::move(name)] { Decode(data, format, name); }) {}

    ~DecodingStream() override {
        // Both steps come before the join: the flag ends the decoding loop, and Close wakes a
        // thread that waits for room and would otherwise not get to see the flag.
        m_stop = true;
        m_queue.Close();
        m_thread.join();
    }

    size_t Read(std::span<float> out, bool wait) override {
        if (wait) {
            m_queue.WaitForSound(out.size() / 2, LONGEST_WAIT);
        }
        return m_queue.Read(out);
    }
    bool AtEnd() const override { return m_queue.AtEnd(); }
    bool IsLoading() const override { return m_queue.IsEmptySoFar(); }
    void SetLoop(bool loop) override { m_loop = loop; }

private:
    void Decode(const std::shared_ptr<const Bytes>& data, SoundFormat format, const std::string& name) {
        CatchAndLog([&] {
            SoundDecoder decoder(data, format, name, &m_stop);
            std::vector<float> piece;
            while (!m_stop) {
                piece.clear();
                if (!decoder.Next(piece)) {
                    // The loop flag is looked at when the decoder runs out, so the next round is
                    // queued directly behind the last.
                    if (m_loop && decoder.Rewind()) {
                        continue;
                    }
                    break;
                }
                if (!m_queue.WaitForRoom(piece.size() / 2)) {
                    break;
                }
                m_queue.Push(piece);
            }
        });
        // Stands outside CatchAndLog so that a decoder that failed also ends the sound, and the
        // reader stops waiting for it.
        m_queue.Finish();
    }

    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_loop = false;
    SampleQueue m_queue;
    // Declared last, so that the flags and the queue exist before the thread starts to use them.
    std::thread m_thread;
};

}  // namespace

AudioClip::AudioClip(Token) {}

// Only a short clip has this thread. It still calls Finish after a stop, so a stream that outlives
// the clip comes to an end.
AudioClip::~AudioClip() {
    if (m_decoder.joinable()) {
        m_sound->stop = true;
        m_decoder.join();
    }
}

// Samples given to FromSamples are finished from the outset, so their exact length is told
// although m_length stays 0. A streamed clip has no m_sound and tells m_length.
double AudioClip::Length() const {
    return m_sound && m_sound->IsFinished() ? static_cast<double>(m_sound->Frames()) / RATE : m_length;
}

AudioClipPtr AudioClip::Decode(std::string name, Bytes data) {
    auto clip = std::make_shared<AudioClip>(Token{});
    clip->m_name = std::move(name);
    clip->m_format = DetectSoundFormat(data);
    auto encoded = std::make_shared<const Bytes>(std::move(data));
    auto sound = std::make_shared<DecodedSound>();
    // The decoder gets a pointer into `sound`; declared after it, the decoder is destroyed first
    // when this function leaves early.
    auto decoder = std::make_unique<SoundDecoder>(encoded, clip->m_format, clip->m_name, &sound->stop);
    clip->m_length = decoder->Duration();
    // Decoding the first piece here finds damage at the start now rather than while it plays.
    std::vector<float> piece;
    if (!decoder->Next(piece)) {
        throw Error("{}: it holds no sound", clip->m_name);
    }
    // A container that tells no length gives 0, so its clip is decoded into memory. For a long
    // clip this decoder and its first piece are dropped, since each stream decodes from the start
    // itself.
    if (clip->m_length > STREAM_LONGER_THAN) {
        clip->m_encoded = std::move(encoded);
        return clip;
    }
    // A tenth of a second is spare: a clip of 2 s gets room for 2.1 s, so one that runs slightly
    // over needs no reallocation.
    sound->Reserve(static_cast<size_t>(clip->m_length * RATE) + AudioMixer::SAMPLE_RATE / 10);
    sound->Append(piece);
    clip->m_sound = sound;
    // The thread shares the sound but not the clip, so it does not keep the clip alive.
    clip->m_decoder = std::thread([sound, decoder = std::move(decoder), name = clip->m_name]() mutable {
        // An exception that left the thread's function would end the program.
        try {
            std::vector<float> more;
            while (!sound->stop && decoder->Next(more)) {
                sound->Append(more);
                more.clear();
            }
        } catch (const std::exception& error) {
            Log::Warning("{}; it ends there", error.what());
        }
        // Before the sound, whose stop flag the decoder holds.
        decoder.reset();
        sound->Finish();
    });
    return clip;
}

AudioClipPtr AudioClip::Load(const Path& file) {
    return Decode(file.stem().string(), ReadFile(file));
}

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<float> stereo) {
    auto clip = std::make_shared<AudioClip>(Token{});
    clip->m_name = std::move(name);
    clip->m_sound = std::make_shared<DecodedSound>(std::move(stereo));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(const std::string& path) {
    const std::optional<Path> file = Resources::Find(path, {".ogg", ".wav", ".aiff", ".aif", ".mp3"});
    // A missing file gives null, while one that is found but cannot be decoded throws from Decode.
    if (!file) {
        return nullptr;
    }
    // Decode made the object non-const, so the cast back is allowed.
    return std::const_pointer_cast<AudioClip>(Decode(path, ReadFile(*file)));
}

std::unique_ptr<AudioStream> AudioClip::Open() const {
    if (m_encoded) {
        return std::make_unique<DecodingStream>(m_encoded, m_format, m_name);
    }
    return std::make_unique<MemoryStream>(m_sound);
}

}  // namespace quillora::inline platform
