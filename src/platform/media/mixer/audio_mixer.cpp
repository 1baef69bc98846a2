#include "platform/media/mixer/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/media/mixer/audio_device.h"
#include "platform/media/mixer/audio_voice.h"
#include "platform/scene/resources.h"

namespace quillora::inline platform {
namespace {

constexpr std::string_view PARAMETER_SUFFIX = "_V";

MixerLayout LoneMaster() {
    return {.groups = {{.name = "Master"}}};
}

}  // namespace

AudioMixer::AudioMixer() {
    const std::shared_ptr<MixerLayout> layout = Resources::Load<MixerLayout>(LAYOUT_RESOURCE);
    if (!layout) {
        Log::Warning("The mixer's layout {} is missing: all sound plays through Master alone", LAYOUT_RESOURCE);
    }
    UseLayout(layout ? *layout : LoneMaster());

    Runtime& runtime = Runtime::Current();
    m_appPaused = runtime.IsPaused();
    runtime.onPause.Connect(*this, [this](bool paused) { m_appPaused = paused; });
    // A fixed step means that the app's time is not the world's: the sound must follow the frames.
    if (!runtime.Options().headless && !runtime.Options().fixedStep) {
        m_device = AudioDevice::Open([this](std::span<float> out) { Render(out); });
    }
}

AudioMixer::~AudioMixer() {
    m_device.reset();
}

bool AudioMixer::HasDevice() const {
    return m_device && m_device->IsOpen();
}

void AudioMixer::OnShutdown() {
    m_device.reset();
    const std::scoped_lock lock(m_mutex);
    m_voices.clear();
}

void AudioMixer::UseLayout(const MixerLayout& layout) {
    if (layout.groups.empty()) {
        throw Error("a mixer layout needs a group");
    }
    std::vector<std::string> oldNames;
    oldNames.reserve(m_layout.groups.size());
    for (const auto& group : m_layout.groups) {
        oldNames.push_back(group.name);
    }
    m_layout = layout;
    m_decibels.clear();
    m_decibels.reserve(m_layout.groups.size());
    for (const auto& group : m_layout.groups) {
        m_decibels.push_back(group.volume);
    }
    {
        const std::scoped_lock lock(m_mutex);
        for (const auto& voice : m_voices) {
            const int old = voice->group;
            const std::optional<int> same =
                old >= 0 && old < static_cast<int>(oldNames.size()) ? FindGroup(oldNames[old]) : std::nullopt;
            voice->group = same.value_or(0);
        }
    }
    RefreshGains();
}

std::optional<int> AudioMixer::FindGroup(std::string_view name) const {
    for (size_t i = 0; i < m_layout.groups.size(); ++i) {
        if (m_layout.groups[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

bool AudioMixer::SetParameter(std::string_view name, float decibels) {
    // Minus infinity is silence, as any level below SILENCE_DB is; the other two would spoil the whole mix.
    if (!name.ends_with(PARAMETER_SUFFIX) || std::isnan(decibels) ||
        decibels == std::numeric_limits<float>::infinity()) {
        return false;
    }
    const std::optional<int> group = FindGroup(name.substr(0, name.size() - PARAMETER_SUFFIX.size()));
    if (!group) {
        return false;
    }
    m_decibels[*group] = decibels;
    RefreshGains();
    return true;
}

std::optional<float> AudioMixer::GetParameter(std::string_view name) const {
    if (!name.ends_with(PARAMETER_SUFFIX)) {
        return std::nullopt;
    }
    const std::optional<int> group = FindGroup(name.substr(0, name.size() - PARAMETER_SUFFIX.size()));
    return group ? std::optional(m_decibels[*group]) : std::nullopt;
}

float AudioMixer::GroupGain(int group) const {
    const std::scoped_lock lock(m_mutex);
    return group >= 0 && group < static_cast<int>(m_gains.size()) ? m_gains[group] : 0.0f;
}

float AudioMixer::DecibelsToGain(float decibels) {
    return decibels <= SILENCE_DB ? 0.0f : std::pow(10.0f, decibels / 20.0f);
}

void AudioMixer::RefreshGains() {
    std::vector<float> gains(m_layout.groups.size());
    // Parents come before their children, so one pass multiplies down the tree.
    for (size_t i = 0; i < gains.size(); ++i) {
        const int parent = m_layout.groups[i].parent;
        gains[i] = DecibelsToGain(m_decibels[i]) * (parent >= 0 ? gains[parent] : 1.0f);
    }
    const std::scoped_lock lock(m_mutex);
    m_gains = std::move(gains);
}

void AudioMixer::Add(std::shared_ptr<AudioVoice> voice) {
    const std::scoped_lock lock(m_mutex);
    if (std::ranges::find(m_voices, voice) == m_voices.end()) {
        m_voices.push_back(std::move(voice));
    }
}

void AudioMixer::Remove(const std::shared_ptr<AudioVoice>& voice) {
    const std::scoped_lock lock(m_mutex);
    std::erase(m_voices, voice);
}

size_t AudioMixer::VoiceCount() const {
    const std::scoped_lock lock(m_mutex);
    return m_voices.size();
}

void AudioMixer::StartCapture() {
    const std::scoped_lock lock(m_captureMutex);
    m_capturing = true;
}

std::vector<float> AudioMixer::TakeCaptured() {
    const std::scoped_lock lock(m_captureMutex);
    return std::exchange(m_captured, {});
}

void AudioMixer::StopCapture() {
    const std::scoped_lock lock(m_captureMutex);
    m_capturing = false;
    m_captured.clear();
}

void AudioMixer::Render(std::span<float> out) {
    std::ranges::fill(out, 0.0f);
    {
        const std::scoped_lock lock(m_mutex);
        if (!m_appPaused) {
            const bool onFrameClock = !HasDevice();
            for (const auto& voice : m_voices) {
                const int group = voice->group;
                const float gain = group >= 0 && group < static_cast<int>(m_gains.size()) ? m_gains[group] : 0.0f;
                if (!voice->paused) {
                    voice->MixInto(out, gain, onFrameClock);
                }
            }
        }
    }
    const std::scoped_lock lock(m_captureMutex);
    if (m_capturing) {
        m_captured.insert(m_captured.end(), out.begin(), out.end());
    }
}

void AudioMixer::OnPhase(Phase phase) {
    if (phase != Phase::EndOfFrame) {
        return;
    }
    if (!HasDevice()) {
        // The frame's changes are all made by now, so what was started in it is heard from its start. A frame long
        // after the one before (the process was stopped, the machine slept) is made up for by a second at most, and
        // the sound goes on from there as after a pause. What is owed is mixed in short blocks, each within what a
        // streaming decoder keeps ahead, since a wait for more sound than can ever be queued lasts until it gives up,
        // and that long frame would then owe as much again.
        m_owedFrames = std::min(m_owedFrames + Clock::RealDeltaTime() * SAMPLE_RATE, LONGEST_CATCH_UP * SAMPLE_RATE);
        auto frames = static_cast<size_t>(m_owedFrames);
        m_owedFrames -= static_cast<double>(frames);
        while (frames > 0) {
            const size_t block = std::min(frames, BLOCK_FRAMES);
            m_block.resize(block * 2);
            Render(m_block);
            frames -= block;
        }
    }
    const std::scoped_lock lock(m_mutex);
    std::erase_if(m_voices, [](const auto& voice) { return voice->HasEnded(); });
}

}  // namespace quillora::inline platform
