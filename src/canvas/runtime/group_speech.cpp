/*
 * Decodes a voice line's levels and turns them into weights for two looping mouth animations.
 * SetSpeak starts a line, or ends the current one when the voice is empty, and UpdateSpeak moves
 * it on by the elapsed milliseconds. Both work on m_speech, which is set only while a line is in
 * progress.
 */
#include <cstring>

#include "canvas/figures/figure_renderer.h"
#include "canvas/runtime/canvas_group.h"
#include "canvas/runtime/lip_sync.h"
#include "content/resources/resources_provider.h"
#include "platform/core/bytes.h"

// Lip-sync: while a voice line plays, the figure's mouth blends "speak_min" and "speak_max" by the level that the
// line's volume file gives for each moment.
namespace quillora::canvas {
namespace {

constexpr std::string_view SPEAK_MIN = "speak_min";
constexpr std::string_view SPEAK_MAX = "speak_max";
constexpr std::string_view SPEAK_STOP = "speak_stop";
constexpr size_t HEADER_SIZE = 12;

}  // namespace

std::optional<std::pair<int, std::vector<float>>> ReadVolumes(const Bytes& bytes) {
    // The value argument serves only to give the type. Copying the bytes avoids a misaligned read
    // at any offset.
    const auto read = [&](size_t offset, auto value) {
        std::memcpy(&value, bytes.data() + offset, sizeof(value));
        return value;
    };
    if (bytes.size() < HEADER_SIZE) {
        return std::nullopt;
    }
    const auto version = read(4, std::uint32_t{});
    const auto fps = read(8, std::int16_t{});
    const auto count = read(10, std::int16_t{});
    // The count is known to be positive before the cast to size_t, where a negative one would turn
    // huge. A count of 30 needs at least 132 bytes, and any bytes beyond that are ignored.
    if (version != 1 || fps < 1 || count < 1 || bytes.size() < HEADER_SIZE + 4 * static_cast<size_t>(count)) {
        return std::nullopt;
    }
    std::vector<float> volumes(static_cast<size_t>(count));
    for (size_t i = 0; i < volumes.size(); ++i) {
        volumes[i] = read(HEADER_SIZE + 4 * i, float{});
    }
    return std::pair{static_cast<int>(fps), std::move(volumes)};
}

void CanvasGroup::SetSpeak(const std::string& voice, float weight) {
    for (size_t i = 0; i < m_children.size(); ++i) {
        m_children[i]->SetSpeak(voice, weight);
    }
    if (!m_dragonBones) {
        return;
    }
    skeletal::dragonbones::Armature& armature = m_dragonBones->Armature();
    if (m_speech) {
        for (const int play : {m_speech->speakMin, m_speech->speakMax}) {
            if (skeletal::dragonbones::AnimationState* state = armature.FindState(play)) {
                state->Stop();
            }
        }
        m_speech.reset();
        PlayDragonBonesAnim(std::string(SPEAK_STOP), 1, 1, std::string(SPEAK_MIN));
        PlayDragonBonesAnim(std::string(SPEAK_STOP), 1, 1, std::string(SPEAK_MAX));
    }
    if (!armature.HasAnimation(SPEAK_MIN) || !armature.HasAnimation(SPEAK_MAX) || voice.empty()) {
        return;
    }
    const std::optional<Bytes> bytes = content::ResourcesProvider::LoadData(voice);
    if (!bytes) {
        return;
    }
    auto speech = std::make_unique<SpeechData>();
    const std::optional<int> speakMin = PlayDragonBonesAnim(std::string(SPEAK_MIN), 0, 1, std::string(SPEAK_MIN));
    const std::optional<int> speakMax = PlayDragonBonesAnim(std::string(SPEAK_MAX), 0, 1, std::string(SPEAK_MAX));
    if (!speakMin || !speakMax) {
        return;
    }
    speech->speakMin = *speakMin;
    speech->speakMax = *speakMax;
    // Stored before the volumes are read, because the SetSpeak call for a damaged file finds the
    // two started animations through m_speech.
    m_speech = std::move(speech);
    std::optional<std::pair<int, std::vector<float>>> volumes = ReadVolumes(*bytes);
    if (!volumes) {
        // A damaged file ends the speech, and the mouth closes.
        SetSpeak({}, 1.0f);
        return;
    }
    m_speech->fps = volumes->first;
    m_speech->volumes = std::move(volumes->second);
    for (float& volume : m_speech->volumes) {
        volume = std::min(volume * weight, 1.0f);
    }
    // Sets the weights for the first moment at once instead of leaving the mouth unblended until
    // the next update.
    UpdateSpeak(0);
}

void CanvasGroup::UpdateSpeak(int dt) {
    if (!m_speech || !m_dragonBones) {
        return;
    }
    m_speech->time += dt;
    // At the highest rate that the file can hold, 32767, a 32-bit product would overflow after
    // about 65 s. For 250 ms at 30 frames a second, p is 7500: frame 7, with the remainder 500
    // placing the level halfway to frame 8.
    const std::int64_t p = static_cast<std::int64_t>(m_speech->time) * m_speech->fps;
    const std::int64_t i = p / 1000;
    const auto count = static_cast<std::int64_t>(m_speech->volumes.size());
    if (i >= count) {
        SetSpeak({}, 1.0f);
        return;
    }
    float level = m_speech->volumes[static_cast<size_t>(i)];
    // The last frame has no successor and holds its level until its time is up.
    if (i + 1 < count) {
        const float next = m_speech->volumes[static_cast<size_t>(i + 1)];
        level += (next - level) * static_cast<float>(p % 1000) * 0.001f;
    }
    skeletal::dragonbones::Armature& armature = m_dragonBones->Armature();
    if (skeletal::dragonbones::AnimationState* low = armature.FindState(m_speech->speakMin)) {
        low->SetWeight(1.0f - level);
    }
    if (skeletal::dragonbones::AnimationState* high = armature.FindState(m_speech->speakMax)) {
        high->SetWeight(level);
    }
}

}  // namespace quillora::canvas
