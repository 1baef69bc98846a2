#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/sound/audio_source.h"

namespace quillora::content {

/// What a sound group plays under a label.
struct SoundData {
    AudioClipPtr clip;
    bool loop = false;
    /// Linear, before the group's master volume.
    float volume = 1.0f;
};

/// A set of labelled sounds with fades, a master volume and a level meter for each sound. Playing a label again
/// replaces its sound, unless the group plays several at once.
class SoundGroup : public Component {
public:
    /// Fades in over `fadeInTime`; a sound that it replaces fades out over `fadeOutTime`.
    void Play(const std::string& label, SoundData data, float fadeInTime = 0.0f, float fadeOutTime = 0.0f);
    void Stop(std::string_view label, float fadeTime = 0.0f);
    void StopAll(float fadeTime = 0.0f);
    /// Stops the sounds that do not loop.
    void StopIgnoreLoop(float fadeTime = 0.0f);

    bool IsPlaying(std::string_view label) const;
    /// The loudness (RMS) of what the label's sound played last, before any volume; 0 when it plays nothing.
    float GetSamplesVolume(std::string_view label) const;
    /// Some sound has not delivered anything yet.
    bool IsLoading() const;

    float MasterVolume() const { return m_masterVolume; }
    void SetMasterVolume(float volume);
    bool IsMultiPlay() const { return m_multiPlay; }
    void SetMultiPlay(bool multiPlay) { m_multiPlay = multiPlay; }

    /// Sounds go to the mixer group of this name, when the mixer has one.
    std::string outputGroup;

protected:
    void OnLateUpdate() override;

private:
    class Meter;
    struct Sound {
        std::string label;
        SoundData data;
        Handle<AudioSource> source;
        std::shared_ptr<Meter> meter;
        /// Its fade, 0 to 1, times the sound's volume and the master volume.
        float fade = 1.0f;
        bool stopping = false;
    };
    using SoundPtr = std::shared_ptr<Sound>;

    void Apply(const Sound& sound) const;
    void StopSound(const SoundPtr& sound, float fadeTime);
    const Sound* Find(std::string_view label) const;

    std::vector<SoundPtr> m_sounds;
    float m_masterVolume = 1.0f;
    bool m_multiPlay = false;
};

}  // namespace quillora::content
