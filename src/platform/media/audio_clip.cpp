/*
 * Makes clips from encoded bytes or ready samples, and opens a separate stream for each playing.
 * Decode chooses by the told duration: a short sound becomes one vector of floats that its
 * MemoryStreams share, while a longer one keeps its encoded bytes, which each DecodingStream
 * decodes afresh on its own thread. That thread fills a SampleQueue, and Read empties it. Buffers
 * hold interleaved stereo, so their sizes are halved wherever frames are counted.
 */
#include "platform/media/audio_clip.h"

#include <atomic>
#include <thread>

#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/media/audio_mixer.h"
#include "platform/media/sample_queue.h"
#include "platform/media/sound_decoder.h"
#include "platform/scene/resources.h"

namespace quillora::inline platform {
namespace {

constexpr double RATE = AudioMixer::SAMPLE_RATE;
/// How far a streamed sound is decoded ahead of what is heard.
constexpr size_t STREAM_AHEAD_FRAMES = AudioMixer::SAMPLE_RATE;
/// The longest that a mixer on the frame clock waits for a streaming decoder.
constexpr std::chrono::milliseconds LONGEST_WAIT{2000};

/// A clip that is all in memory.
class MemoryStream : public AudioStream {
public:
    explicit MemoryStream(std::shared_ptr<const std::vector<float>> samples) : m_samples(std::move(samples)) {}

    // When looping, it goes on from the start within the same call: 250 frames asked of a looping
    // 100-frame clip are copied as 100, 100 and 50, leaving m_position at 50. The answer is in
    // frames, and `out` beyond them is left untouched.
    size_t Read(std::span<float> out, bool /*wait*/) override {
        const size_t total = m_samples->size() / 2;
        size_t done = 0;
        while (done < out.size() / 2) {
            if (m_position >= total) {
                // An empty clip must leave here even when it loops, or `done` would never grow.
                if (!m_loop || total == 0) {
                    break;
                }
                m_position = 0;
            }
            const size_t count = std::min(out.size() / 2 - done, total - m_position);
            std::copy_n(m_samples->begin() + static_cast<std::ptrdiff_t>(m_position * 2), count * 2,
                        out.begin() + static_cast<std::ptrdiff_t>(done * 2));
            m_position += count;
            done += count;
        }
        m_atEnd = !m_loop && m_position >= total;
        return done;
    }
    bool AtEnd() const override { return m_atEnd; }
    void SetLoop(bool loop) override { m_loop = loop; }

private:
    std::shared_ptr<const std::vector<float>> m_samples;
    size_t m_position = 0;
    // Atomic, so that SetLoop and AtEnd can be called while another thread is in Read. m_position
    // belongs to Read alone.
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
        // The join waits for Decode to return, so the flag and the queue's closing have to come
        // first. The decoder watches the same flag.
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
                    // The flag is read when decoding reaches the end, which comes before the
                    // listener gets there.
                    if (m_loop && decoder.Rewind()) {
                        continue;
                    }
                    break;
                }
                // Counted in frames. Waiting here keeps a long sound from being decoded into
                // memory all at once.
                if (!m_queue.WaitForRoom(piece.size() / 2)) {
                    break;
                }
                m_queue.Push(piece);
            }
        });
        // Outside the guarded lambda, so that each way out of the loop leads here.
        m_queue.Finish();
    }

    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_loop = false;
    SampleQueue m_queue;
    // Declared last because members are built in order, and the thread uses the flags and the
    // queue at once.
    std::thread m_thread;
};

}  // namespace

AudioClipPtr AudioClip::Decode(std::string name, Bytes data) {
    auto clip = std::make_shared<AudioClip>(Token{});
    clip->m_name = std::move(name);
    clip->m_format = DetectSoundFormat(data);
    auto encoded = std::make_shared<const Bytes>(std::move(data));
    SoundDecoder decoder(encoded, clip->m_format, clip->m_name);
    const double told = decoder.Duration();
    if (told > STREAM_LONGER_THAN) {
        // Decoding the first piece finds damage at the start now rather than while it plays.
        std::vector<float> first;
        if (!decoder.Next(first)) {
            throw Error("{}: it holds no sound", clip->m_name);
        }
        clip->m_encoded = std::move(encoded);
        clip->m_length = told;
        return clip;
    }
    auto samples = std::make_shared<std::vector<float>>();
    // Only a first guess, as the vector can still grow. At a rate of 48,000, two seconds would
    // reserve 192,000 floats and 4,096 spare.
    samples->reserve(static_cast<size_t>(told * RATE * 2.0) + 4096);
    while (decoder.Next(*samples)) {
    }
    if (samples->empty()) {
        throw Error("{}: it holds no sound", clip->m_name);
    }
    // Counted from the decoded frames, so it holds even where the told duration was wrong or 0.
    clip->m_length = static_cast<double>(samples->size() / 2) / RATE;
    clip->m_samples = std::move(samples);
    return clip;
}

AudioClipPtr AudioClip::Load(const Path& file) {
    return Decode(file.stem().string(), ReadFile(file));
}

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<float> stereo) {
    auto clip = std::make_shared<AudioClip>(Token{});
    clip->m_name = std::move(name);
    // Drops a last unpaired float: 7 become 6, which is three frames.
    stereo.resize(stereo.size() / 2 * 2);
    clip->m_length = static_cast<double>(stereo.size() / 2) / RATE;
    clip->m_samples = std::make_shared<const std::vector<float>>(std::move(stereo));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(const std::string& path) {
    const std::optional<Path> file = Resources::Find(path, {".ogg", ".wav", ".aiff", ".aif", ".mp3"});
    if (!file) {
        return nullptr;
    }
    // Casting const away is allowed because Decode creates the clip as a non-const object.
    return std::const_pointer_cast<AudioClip>(Decode(path, ReadFile(*file)));
}

// The stream shares ownership of the data, so it can outlive the clip.
std::unique_ptr<AudioStream> AudioClip::Open() const {
    if (m_encoded) {
        return std::make_unique<DecodingStream>(m_encoded, m_format, m_name);
    }
    return std::make_unique<MemoryStream>(m_samples);
}

}  // namespace quillora::inline platform
