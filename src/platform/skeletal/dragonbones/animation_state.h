#pragma once

#include "platform/skeletal/dragonbones/armature_data.h"

namespace quillora::inline platform::skeletal::dragonbones {

struct PlayOptions {
    /// 0 repeats forever; a negative count takes the animation's own.
    int times = -1;
    /// A higher layer covers the lower ones, by its weight, where it has keys.
    int layer = 0;
    /// Playing fades out the animations of the same layer and group.
    std::string group;
};

/// One play of an animation on an armature: its clock, its weight and its fading.
class AnimationState {
public:
    AnimationState(const Animation& animation, PlayOptions options, int id, float fadeInTime);

    const Animation& Data() const { return *m_animation; }
    const PlayOptions& Options() const { return m_options; }
    int Id() const { return m_id; }

    /// Seconds into the current pass.
    float CurrentTime() const;

    /// Another pass follows the current one.
    bool Repeats() const;

    void SetWeight(float weight) { m_weight = weight; }
    float Influence() const { return m_weight * m_fade; }

    /// Holds the pose; the state never completes.
    void Stop() { m_playing = false; }
    void StopAtEnd();

    void FadeOut(float seconds);
    bool IsFadingOut() const { return m_fadingOut; }
    bool IsGone() const { return m_fadingOut && m_fade <= 0.0f; }

    /// Adds the actions it passes to `passed`. True when this step ended the last pass.
    bool Advance(float seconds, Actions& passed);

private:
    double EndTime() const;

    const Animation* m_animation;
    PlayOptions m_options;
    int m_id;

    /// Over all passes.
    double m_time = 0.0;
    bool m_started = false;
    bool m_playing = true;
    bool m_atEnd = false;

    float m_weight = 1.0f;
    float m_fade;
    float m_fadePerSecond;
    bool m_fadingOut = false;
};

}  // namespace quillora::inline platform::skeletal::dragonbones
