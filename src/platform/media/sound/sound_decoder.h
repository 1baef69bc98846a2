#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/media/media_format.h"

namespace quillora::inline platform {

/// Decodes the first sound track of a file held in memory into the mixer's interleaved stereo floats, piece by piece.
/// One thread at a time uses it.
class SoundDecoder {
public:
    /// Throws an Error that begins with `name` when the bytes do not open as that format.
    SoundDecoder(std::shared_ptr<const Bytes> data, SoundFormat format, std::string name,
                 const std::atomic<bool>* stop = nullptr);
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;
    ~SoundDecoder();

    /// What the container says, in seconds; 0 when it does not say.
    double Duration() const;

    /// Appends the next piece and answers true, or answers false at the end. Damage after some sound has come is
    /// skipped; damage before that throws an Error naming the sound.
    bool Next(std::vector<float>& out);
    /// Back to the start; false when the data cannot seek.
    bool Rewind();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace quillora::inline platform
