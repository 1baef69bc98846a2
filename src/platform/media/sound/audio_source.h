#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/media/sound/audio_clip.h"
#include "platform/scene/component_type.h"

namespace quillora::inline platform {

class AudioVoice;

/// Plays a clip, or another stream of sound such as a video's, into a group of the mixer. It counts as playing from
/// Play until the sound ends or is stopped, also while a long clip is still loading and while the app is in the
/// background; pausing it does not count.
class AudioSource : public Component {
public:
    static void Describe(ComponentType<AudioSource>& type);
    ~AudioSource() override;

    const AudioClipPtr& Clip() const { return m_clip; }
    /// Takes effect at the next Play.
    void SetClip(AudioClipPtr clip) { m_clip = std::move(clip); }

    /// From the start, replacing what this source played before. Without a clip it only stops.
    void Play();
    /// Plays another stream, such as a video's sound track, in place of the clip.
    void PlayStream(std::shared_ptr<AudioStream> stream, double length = 0.0);
    /// Plays the clip once more beside whatever the source plays, at `volumeScale` times its volume. Stop ends these
    /// too.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    bool IsPlaying() const;
    bool IsPaused() const { return m_paused; }
    /// Playing, but no sound has come yet: a long clip's decoder, or a video's, has not caught up.
    bool IsLoading() const;
    /// Seconds into the sound; 0 when it plays nothing.
    double Time() const;
    /// How loud its sound is now, at its volume: the root of the mean square of the latest block mixed.
    float Level() const;

    float Volume() const { return m_volume; }
    /// Linear, from 0 up; it applies at once to what plays.
    void SetVolume(float volume);
    float Pitch() const { return m_pitch; }
    void SetPitch(float pitch);
    bool Loops() const { return m_loop; }
    void SetLoop(bool loop);
    /// The mixer group by name; a name the mixer lacks, or none, plays through its root.
    const std::string& OutputGroup() const { return m_outputGroup; }
    void SetOutputGroup(std::string group);

    /// Starts the clip whenever the object becomes active.
    bool playOnEnable = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int ResolveGroup() const;
    void Start(std::shared_ptr<AudioStream> stream, double length);
    void PruneOneShots();

    AudioClipPtr m_clip;
    std::string m_outputGroup;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    bool m_paused = false;
    std::shared_ptr<AudioVoice> m_voice;
    std::vector<std::pair<std::shared_ptr<AudioVoice>, float>> m_oneShots;
};

}  // namespace quillora::inline platform
