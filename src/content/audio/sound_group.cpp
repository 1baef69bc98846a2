/*
 * Plays each labelled sound on its own audio source, through a stream wrapper that measures
 * loudness on the way to the mixer. Play adds a sound to m_sounds, and StopSound is the one way
 * out, used by explicit stops, by replacement and by the late update when a sound has ended. A
 * sound leaves the list before its fade-out starts, so label lookups no longer see it while it is
 * still audible. Every volume change goes through Apply, which combines fade, sound volume and
 * master volume.
 */
#include "content/audio/sound_group.h"

#include <cmath>
#include <span>

#include "platform/animation/tween.h"
#include "platform/media/mixer/audio_mixer.h"
#include "platform/media/mixer/audio_stream.h"

namespace quillora::content {

/// Passes a clip's sound on, measuring each block as it goes. The mixer may read it on its own thread.
class SoundGroup::Meter : public AudioStream {
public:
    // Takes sole ownership of the clip's stream, so reads go through this wrapper.
    explicit Meter(std::unique_ptr<AudioStream> inner) : m_inner(std::move(inner)) {}

    size_t Read(std::span<float> out, bool wait) override {
        const size_t frames = m_inner->Read(out, wait);
        double sum = 0;
        // Each frame counts as two samples, one per channel. Only the frames delivered are
        // measured, as the rest of the block may hold no sound.
        for (const float sample : out.first(frames * 2)) {
            sum += static_cast<double>(sample) * sample;
        }
        // An empty read keeps the previous level and avoids a division by zero. For one frame of
        // 0.6 and 0.8 the sum is 1.0, the mean 0.5 and the level about 0.71.
        if (frames > 0) {
            level = static_cast<float>(std::sqrt(sum / static_cast<double>(frames * 2)));
        }
        return frames;
    }
    bool AtEnd() const override { return m_inner->AtEnd(); }
    bool IsLoading() const override { return m_inner->IsLoading(); }
    void SetLoop(bool loop) override { m_inner->SetLoop(loop); }

    // Atomic because the mixer's thread may write it while GetSamplesVolume reads it.
    std::atomic<float> level = 0.0f;

private:
    std::unique_ptr<AudioStream> m_inner;
};

REGISTER_COMPONENT(SoundGroup, Component);

void SoundGroup::Apply(const Sound& sound) const {
    if (sound.source) {
        // A sound at 0.8, halfway through its fade under a master volume of 0.5, plays at 0.5 *
        // 0.8 * 0.5 = 0.2.
        sound.source->SetVolume(sound.fade * sound.data.volume * m_masterVolume);
    }
}

void SoundGroup::Play(const std::string& label, SoundData data, float fadeInTime, float fadeOutTime) {
    // Comes before the clip test, so playing a label without a clip stops that label, except in
    // multi-play, where nothing happens.
    if (!m_multiPlay) {
        Stop(label, fadeOutTime);
    }
    if (!data.clip) {
        return;
    }
    auto sound = std::make_shared<Sound>(Sound{.label = label, .data = std::move(data)});
    AudioSource& source = Owner().AddComponent<AudioSource>();
    sound->source = source;
    sound->meter = std::make_shared<Meter>(sound->data.clip->Open());
    if (!outputGroup.empty() && Shared<AudioMixer>().FindGroup(outputGroup)) {
        source.SetOutputGroup(outputGroup);
    }
    source.SetLoop(sound->data.loop);
    // The starting fade is applied before playback begins, so a sound that fades in starts silent.
    sound->fade = fadeInTime > 0 ? 0.0f : 1.0f;
    Apply(*sound);
    source.PlayStream(sound->meter, sound->data.clip->Length());
    if (fadeInTime > 0) {
        const Handle<SoundGroup> self(this);
        TweenValue(*this, 0.0f, 1.0f,
                   [self, sound](float fade) {
                       // Once StopSound has set the flag, this tween may still run but no longer
                       // writes, leaving the volume to the fade-out.
                       if (self && !sound->stopping) {
                           sound->fade = fade;
                           self->Apply(*sound);
                       }
                   },
                   {.seconds = fadeInTime, .ease = Ease::Linear});
    }
    m_sounds.push_back(std::move(sound));
}

void SoundGroup::StopSound(const SoundPtr& sound, float fadeTime) {
    // The caller's reference must not point into m_sounds, as erasing would leave it dangling for
    // the lines below. This is why callers loop over copies.
    std::erase(m_sounds, sound);
    sound->stopping = true;
    const Handle<AudioSource> source = sound->source;
    if (!source) {
        return;
    }
    if (fadeTime <= 0) {
        Destroy(Handle<Component>(source));
        return;
    }
    const Handle<SoundGroup> self(this);
    TweenValue(
        *this, sound->fade, 0.0f,
        [self, sound](float fade) {
            if (self) {
                sound->fade = fade;
                self->Apply(*sound);
            }
        },
        {.seconds = fadeTime, .ease = Ease::Linear, .onComplete = [source] { Destroy(Handle<Component>(source)); }});
}

void SoundGroup::Stop(std::string_view label, float fadeTime) {
    for (const SoundPtr& sound : std::vector(m_sounds)) {
        if (sound->label == label) {
            StopSound(sound, fadeTime);
        }
    }
}

void SoundGroup::StopAll(float fadeTime) {
    for (const SoundPtr& sound : std::vector(m_sounds)) {
        StopSound(sound, fadeTime);
    }
}

void SoundGroup::StopIgnoreLoop(float fadeTime) {
    for (const SoundPtr& sound : std::vector(m_sounds)) {
        if (!sound->data.loop) {
            StopSound(sound, fadeTime);
        }
    }
}

const SoundGroup::Sound* SoundGroup::Find(std::string_view label) const {
    for (const SoundPtr& sound : m_sounds) {
        // In multi-play several sounds can share the label; the earliest started one that is still
        // playing answers for all of them.
        if (sound->label == label && sound->source && sound->source->IsPlaying()) {
            return sound.get();
        }
    }
    return nullptr;
}

bool SoundGroup::IsPlaying(std::string_view label) const {
    return Find(label) != nullptr;
}

float SoundGroup::GetSamplesVolume(std::string_view label) const {
    const Sound* sound = Find(label);
    return sound ? sound->meter->level.load() : 0.0f;
}

bool SoundGroup::IsLoading() const {
    return std::ranges::any_of(m_sounds, [](const SoundPtr& sound) { return sound->meter->IsLoading(); });
}

void SoundGroup::SetMasterVolume(float volume) {
    m_masterVolume = volume;
    // Sounds that are fading out are no longer in this list, but take up the new master volume at
    // their next fade step, through Apply.
    for (const SoundPtr& sound : m_sounds) {
        Apply(*sound);
    }
}

void SoundGroup::OnLateUpdate() {
    for (const SoundPtr& sound : std::vector(m_sounds)) {
        // Covers both a sound that played to its end and a source destroyed from elsewhere;
        // StopSound then just drops the entry.
        if (!sound->source || !sound->source->IsPlaying()) {
            StopSound(sound, 0);
        }
    }
}

}  // namespace quillora::content
