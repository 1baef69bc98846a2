#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/media/mixer/mixer_layout.h"

namespace quillora::inline platform {

class AudioDevice;
class AudioVoice;

/// Mixes every playing sound into stereo floats, through a tree of groups whose volumes are named parameters in
/// decibels: "<Group>_V". The sound goes to the sound device when there is one. Without one, or with a fixed frame
/// step, the mixer renders on the frame clock instead, so that sounds still start, last and end on time, silently; its
/// output can be captured either way.
class AudioMixer : public System {
public:
    static constexpr int SAMPLE_RATE = 48000;
    /// At or below this a group is silent.
    static constexpr float SILENCE_DB = -144.0f;
    /// The layout that the mixer starts with.
    static constexpr const char* LAYOUT_RESOURCE = "Audio/Mixer";

    AudioMixer();
    ~AudioMixer() override;

    /// Replaces the groups. Playing sounds keep a group of the same name, or go to the root; parameters start at
    /// the layout's volumes.
    void UseLayout(const MixerLayout& layout);
    const MixerLayout& Layout() const { return m_layout; }
    /// The group's place in the layout, or nothing.
    std::optional<int> FindGroup(std::string_view name) const;

    /// A group's volume, by the parameter's name; no such parameter answers false. There is no upper limit: +6 dB
    /// doubles the sound.
    bool SetParameter(std::string_view name, float decibels);
    std::optional<float> GetParameter(std::string_view name) const;
    /// The factor that a group applies, with the groups above it.
    float GroupGain(int group) const;

    static float DecibelsToGain(float decibels);

    /// Starts or stops hearing a voice. Stopping one that is not playing does nothing.
    void Add(std::shared_ptr<AudioVoice> voice);
    void Remove(const std::shared_ptr<AudioVoice>& voice);
    size_t VoiceCount() const;

    /// Whether sound reaches a device, rather than the frame clock.
    bool HasDevice() const;

    /// Keeps a copy of everything mixed from now on, interleaved stereo.
    void StartCapture();
    /// What was kept since the last call; capturing goes on.
    std::vector<float> TakeCaptured();
    void StopCapture();

    /// Mixes the next `out.size() / 2` frames. The device or the frame clock calls it; nothing else should.
    void Render(std::span<float> out);

    void OnPhase(Phase phase) override;
    void OnShutdown() override;

private:
    void RefreshGains();

    MixerLayout m_layout;
    /// One a group, after the layout's: what templates and settings set.
    std::vector<float> m_decibels;

    mutable std::mutex m_mutex;
    // Guarded by m_mutex, since the device's thread reads them.
    std::vector<float> m_gains;
    std::vector<std::shared_ptr<AudioVoice>> m_voices;

    std::mutex m_captureMutex;
    bool m_capturing = false;
    std::vector<float> m_captured;

    std::atomic<bool> m_appPaused = false;
    std::unique_ptr<AudioDevice> m_device;
    /// Without a device: the most seconds of sound that one frame mixes, and the frames of one block of them.
    static constexpr double LONGEST_CATCH_UP = 1.0;
    static constexpr size_t BLOCK_FRAMES = SAMPLE_RATE / 20;
    double m_owedFrames = 0.0;
    std::vector<float> m_block;
};

}  // namespace quillora::inline platform
