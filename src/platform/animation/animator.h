#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/clip.h"
#include "platform/scene/object.h"

namespace quillora::inline platform {

/// Plays one clip at a time on its object, in scaled time, after the updates and before the late updates.
/// Its parameters choose among `clips` by name: a trigger plays the clip of its own name, and a bool plays that clip
/// when it turns true and "<name>_off" when it turns false.
class Animator : public Component {
public:
    static void Describe(ComponentType<Animator>& type);

    /// Shows the clip's first pose at once. Bindings whose target does not exist are passed over.
    void Play(std::shared_ptr<const Clip> clip);
    /// Answers false when no clip has that name.
    bool Play(std::string_view name);
    void Stop() { m_clip.reset(); }
    bool IsPlaying() const { return m_clip != nullptr; }

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    /// Takes effect at the next step, unless it is reset first.
    void SetTrigger(std::string name) { m_trigger = std::move(name); }
    void ResetTrigger(std::string_view name);

    /// Moves the playing clip on, firing the events that it passes.
    void Advance(float seconds);

    std::vector<std::shared_ptr<const Clip>> clips;
    /// Plays the first clip whenever the object becomes active.
    bool playOnEnable = false;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override { Stop(); }

private:
    /// A curve bound to what it drives.
    struct Channel {
        const Curve* curve;
        bool turnsByTangent;
        Handle<Tracked> target;
        std::function<void(float)> write;
    };

    void Bind(const Clip::Binding& binding, std::map<int, std::shared_ptr<Vec3>>& anglesByObject);
    void Sample() const;

    std::shared_ptr<const Clip> m_clip;
    std::vector<Channel> m_channels;
    float m_time = 0.0f;
    float m_length = 0.0f;
    /// Events up to this time have fired.
    float m_firedUntil = 0.0f;
    std::map<std::string, bool> m_bools;
    std::string m_trigger;
};

}  // namespace quillora::inline platform
