/*
 * Turns the source's settings into voices that the mixer plays. There is at most one main voice,
 * which Start replaces, and a list of one-shots that sound beside it. The settings live in the
 * source and are copied to a voice when it starts; later setters pass changes on to voices that
 * still play. Code that may run while the app ends asks Mixer and accepts null, whereas starting a
 * sound uses the shared mixer directly.
 */
#include "platform/media/sound/audio_source.h"

#include "platform/core/log.h"
#include "platform/media/mixer/audio_mixer.h"
#include "platform/media/mixer/audio_voice.h"

namespace quillora::inline platform {
namespace {

/// The mixer while the app runs; during the app's end it may already be gone.
AudioMixer* Mixer() {
    return Runtime::Exists() ? Runtime::Current().Find<AudioMixer>() : nullptr;
}

}  // namespace

// Settings with a setter are registered through it, so that a change made by name also reaches the
// voices that play.
void AudioSource::Describe(ComponentType<AudioSource>& type) {
    type.Property("clip", &AudioSource::Clip, &AudioSource::SetClip)
        .Property("volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Property("pitch", &AudioSource::Pitch, &AudioSource::SetPitch)
        .Property("loop", &AudioSource::Loops, &AudioSource::SetLoop)
        .Property("output", &AudioSource::OutputGroup, &AudioSource::SetOutputGroup)
        .Field("playOnEnable", &AudioSource::playOnEnable)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}
REGISTER_COMPONENT(AudioSource, Component);

// Voices are handed to the mixer as shared pointers, so they are removed explicitly here.
AudioSource::~AudioSource() {
    if (AudioMixer* mixer = Mixer()) {
        if (m_voice) {
            mixer->Remove(m_voice);
        }
        for (const auto& [voice, scale] : m_oneShots) {
            mixer->Remove(voice);
        }
    }
}

void AudioSource::OnEnable() {
    if (playOnEnable) {
        Play();
    }
}

// This also ends the one-shots and clears the pause, so enabling the source again resumes nothing.
void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Play() {
    if (!m_clip) {
        // Stopping without a clip ends the one-shots too, whereas a Play with a clip leaves them
        // alone.
        Stop();
        return;
    }
    Start(m_clip->Open(), m_clip->Length());
}

void AudioSource::PlayStream(std::shared_ptr<AudioStream> stream, double length) {
    if (stream) {
        Start(std::move(stream), length);
    } else {
        Stop();
    }
}

void AudioSource::Start(std::shared_ptr<AudioStream> stream, double length) {
    AudioMixer& mixer = Shared<AudioMixer>();
    if (m_voice) {
        mixer.Remove(m_voice);
    }
    // The voice is set up completely before Add, so the mixer does not meet it with default
    // volume, pitch or group.
    m_voice = std::make_shared<AudioVoice>(std::move(stream), length);
    m_voice->SetLoop(m_loop);
    m_voice->volume = m_volume;
    m_voice->pitch = m_pitch;
    m_voice->group = ResolveGroup();
    m_paused = false;
    mixer.Add(m_voice);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!clip) {
        return;
    }
    // Ended one-shots are dropped here, which keeps the list from growing with each shot.
    PruneOneShots();
    auto voice = std::make_shared<AudioVoice>(clip->Open(), clip->Length());
    voice->volume = m_volume * volumeScale;
    voice->pitch = m_pitch;
    voice->group = ResolveGroup();
    // A shot fired while the source is paused stays silent until UnPause.
    voice->paused = m_paused;
    Shared<AudioMixer>().Add(voice);
    // The scale is kept beside the voice so that SetVolume can work out the product anew: scale
    // 0.4 at volume 0.5 plays at 0.2, and after SetVolume(1) at 0.4.
    m_oneShots.emplace_back(std::move(voice), volumeScale);
}

void AudioSource::Stop() {
    AudioMixer* mixer = Mixer();
    if (m_voice && mixer) {
        mixer->Remove(m_voice);
    }
    m_voice.reset();
    // The exchange empties the member first and the loop walks the old list. Without a mixer the
    // voices are merely let go.
    for (const auto& [voice, scale] : std::exchange(m_oneShots, {})) {
        if (mixer) {
            mixer->Remove(voice);
        }
    }
    m_paused = false;
}

void AudioSource::Pause() {
    m_paused = true;
    if (m_voice) {
        m_voice->paused = true;
    }
    for (const auto& [voice, scale] : m_oneShots) {
        voice->paused = true;
    }
}

void AudioSource::UnPause() {
    m_paused = false;
    if (m_voice) {
        m_voice->paused = false;
    }
    for (const auto& [voice, scale] : m_oneShots) {
        voice->paused = false;
    }
}

// Only the main voice counts; a source with nothing but one-shots is not playing.
bool AudioSource::IsPlaying() const {
    return !m_paused && m_voice && !m_voice->HasEnded();
}

float AudioSource::Level() const {
    return IsPlaying() ? m_voice->Level() : 0.0f;
}

bool AudioSource::IsLoading() const {
    return m_voice && m_voice->IsLoading();
}

double AudioSource::Time() const {
    return m_voice ? m_voice->Time() : 0.0;
}

void AudioSource::SetVolume(float volume) {
    // Negative volumes become 0, as they would otherwise turn the wave upside down instead of
    // making it quieter.
    m_volume = std::max(volume, 0.0f);
    if (m_voice) {
        m_voice->volume = m_volume;
    }
    for (const auto& [voice, scale] : m_oneShots) {
        voice->volume = m_volume * scale;
    }
}

// One-shots that already sound keep the pitch they started with.
void AudioSource::SetPitch(float pitch) {
    m_pitch = pitch;
    if (m_voice) {
        m_voice->pitch = pitch;
    }
}

void AudioSource::SetLoop(bool loop) {
    m_loop = loop;
    if (m_voice) {
        m_voice->SetLoop(loop);
    }
}

void AudioSource::SetOutputGroup(std::string group) {
    m_outputGroup = std::move(group);
    // The name is looked up only when something plays, since Start and PlayOneShot look it up
    // again anyway. One lookup for all voices also means one warning at most.
    const int resolved = m_voice || !m_oneShots.empty() ? ResolveGroup() : 0;
    if (m_voice) {
        m_voice->group = resolved;
    }
    for (const auto& [voice, scale] : m_oneShots) {
        voice->group = resolved;
    }
}

int AudioSource::ResolveGroup() const {
    if (m_outputGroup.empty()) {
        // Group 0 is the root, because the layout lists it first; an unknown name ends there too,
        // after a warning.
        return 0;
    }
    const std::optional<int> group = Shared<AudioMixer>().FindGroup(m_outputGroup);
    if (!group) {
        Log::Warning("The mixer has no group {}; {} plays through {}", m_outputGroup, Owner().Name(),
                     Shared<AudioMixer>().Layout().groups.front().name);
    }
    return group.value_or(0);
}

void AudioSource::PruneOneShots() {
    std::erase_if(m_oneShots, [](const auto& shot) { return shot.first->HasEnded(); });
}

}  // namespace quillora::inline platform
