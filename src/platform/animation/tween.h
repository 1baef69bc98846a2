#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/animation/ease.h"
#include "platform/scene/object.h"

// A tween changes something over time. It first steps in the next animation phase, goes on while its object is
// inactive, and ends without completing when its owner is destroyed or it is stopped.
namespace quillora::inline platform {

struct TweenOptions {
    float seconds = 1.0f;
    /// In units a second; when it is above 0, a value tween takes its time from this.
    float speed = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutExpo;
    /// For StopTweens.
    std::string name;
    /// Starts over at the end, completing each time.
    bool loop = false;
    bool realTime = false;
    Action onComplete;
};

/// The object that a tween belongs to. Given a component, the tween also ends with that component, so its callbacks
/// may capture `this`.
struct TweenOwner {
    TweenOwner(Object& owner) : object(owner), life(owner) {}
    TweenOwner(Component& owner) : object(owner.Owner()), life(owner) {}

    Handle<Object> object;
    Handle<Tracked> life;
};

/// Refers to a started tween. Awaiting it waits for its end, however that comes.
class Tween {
public:
    struct State;

    Tween() = default;
    explicit Tween(std::weak_ptr<State> state) : m_state(std::move(state)) {}

    bool IsRunning() const;
    void Stop() const;
    Until operator co_await() const {
        return Until([*this] { return !IsRunning(); });
    }

private:
    std::weak_ptr<State> m_state;
};

Tween TweenValue(TweenOwner owner, float from, float to, std::function<void(float)> onUpdate,
                 TweenOptions options = {});

/// Replaces a running scale tween of the object, as TweenScaleFrom does.
Tween TweenScaleTo(TweenOwner owner, Vec3 scale, TweenOptions options = {});
/// Jumps to `scale` at once and returns to the object's present one.
Tween TweenScaleFrom(TweenOwner owner, Vec3 scale, TweenOptions options = {});

/// A dying swing about the resting value. Overlapping ones do not add up, and the object always ends at rest.
Tween PunchScale(TweenOwner owner, Vec3 amount, TweenOptions options = {});
Tween PunchPosition(TweenOwner owner, Vec3 amount, TweenOptions options = {});
Tween PunchRotation(TweenOwner owner, Vec3 degrees, TweenOptions options = {});
/// Random jolts of up to `amount` that die away.
Tween ShakePosition(TweenOwner owner, Vec3 amount, TweenOptions options = {});

/// Stops the object's tweens of that name, or all of them for an empty name.
void StopTweens(const Object& object, std::string_view name = {});
/// Stops every tween of the object and of all below it.
void StopTweensBelow(const Object& object);
/// Stops the tweens of that name on any object.
void StopTweensNamed(std::string_view name);

}  // namespace quillora::inline platform
