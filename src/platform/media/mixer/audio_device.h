#pragma once

#include <functional>
#include <memory>
#include <span>

namespace quillora::inline platform {

/// The computer's sound output. It asks for sound on a thread of its own, as stereo floats at the mixer's rate.
class AudioDevice {
public:
    using Render = std::function<void(std::span<float>)>;

    /// Nothing when there is no sound system, and a closed device when it has no output to open; either with a line
    /// in the log.
    static std::unique_ptr<AudioDevice> Open(Render render);
    bool IsOpen() const { return m_device != 0; }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    /// Waits for the device's thread to leave `render`.
    ~AudioDevice();

private:
    explicit AudioDevice(Render render) : m_render(std::move(render)) {}
    static void Callback(void* self, unsigned char* stream, int bytes);

    Render m_render;
    unsigned m_device = 0;
};

}  // namespace quillora::inline platform
