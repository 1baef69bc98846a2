/*
 * Runs the clock and the fade of one play. Advance moves both, stops at EndTime and hands out the
 * actions between the old and the new time, while CurrentTime and Influence tell the armature
 * where to sample and how much it counts. The state only points at its animation, which has to
 * outlive it.
 */
#include "platform/skeletal/dragonbones/animation_state.h"

#include <limits>

namespace quillora::inline platform::skeletal::dragonbones {
namespace {

/// Advancing by the time that is left must reach the end, however that time was rounded.
constexpr double END_TOLERANCE = 1e-5;

}  // namespace

AnimationState::AnimationState(const Animation& animation, PlayOptions options, int id, float fadeInTime)
    : m_animation(&animation),
      m_options(std::move(options)),
      m_id(id),
      m_fade(fadeInTime > 0.0f ? 0.0f : 1.0f),
      m_fadePerSecond(fadeInTime > 0.0f ? 1.0f / fadeInTime : 0.0f) {
    if (m_options.times < 0) {
        m_options.times = animation.playTimes;
    }
}

double AnimationState::EndTime() const {
    return m_options.times > 0 ? double{m_animation->duration} * m_options.times
                               : std::numeric_limits<double>::infinity();
}

float AnimationState::CurrentTime() const {
    const float duration = m_animation->duration;
    // At the end fmod would fold 2.0 seconds of a 1.0 second animation back to 0, so the duration
    // itself is returned.
    return m_atEnd || duration <= 0.0f ? duration : static_cast<float>(std::fmod(m_time, duration));
}

bool AnimationState::Repeats() const {
    return !m_atEnd && m_time + m_animation->duration < EndTime();
}

void AnimationState::StopAtEnd() {
    m_playing = false;
    m_atEnd = true;
}

void AnimationState::FadeOut(float seconds) {
    m_fadingOut = true;
    if (seconds > 0.0f) {
        m_fadePerSecond = -m_fade / seconds;
    } else {
        m_fade = 0.0f;
    }
}

bool AnimationState::Advance(float seconds, Actions& passed) {
    m_fade = std::clamp(m_fade + m_fadePerSecond * seconds, 0.0f, 1.0f);
    if (!m_playing) {
        return false;
    }
    // The first step starts before 0, so that keys at time 0 are still ahead of it.
    const double from = std::exchange(m_started, true) ? m_time : -1.0;
    m_time += seconds;
    if (m_time >= EndTime() - END_TOLERANCE) {
        m_time = EndTime();
        StopAtEnd();
    }
    // A play on its way out still moves, but it raises no actions and does not complete.
    if (m_fadingOut) {
        return false;
    }
    m_animation->actions.ForEachPassed(from, m_time, m_animation->duration, !m_atEnd, [&](const Actions& actions) {
        passed.insert(passed.end(), actions.begin(), actions.end());
    });
    return m_atEnd;
}

}  // namespace quillora::inline platform::skeletal::dragonbones
