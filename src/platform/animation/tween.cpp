/*
 * Runs tweens from a shared system that owns their states and advances them in the animation
 * phase, on scaled or real time. The public functions wrap a change in a step function and hand it
 * to Tweener::Start; the Tween they return refers to the state only weakly. A new scale or offset
 * tween first stops the running one of its kind on the same object. For offsets this must happen
 * before the object's value is read, since stopping puts the resting value back.
 */
#include "platform/animation/tween.h"

#include <cmath>
#include <numbers>

#include "platform/core/clock.h"
#include "platform/core/random.h"

namespace quillora::inline platform {

/// What a tween changes. An object has at most one running tween of each kind but Value.
enum class TweenKind { Value, Scale, ScaleOffset, PositionOffset, RotationOffset };

struct Tween::State {
    bool IsRunning() const { return !ended && owner.life; }

    void Stop() {
        if (IsRunning()) {
            // Set before the callback, so stopping the same tween again from there does nothing.
            ended = true;
            CallIfSet(onStopped);
        }
    }

    TweenOwner owner;
    TweenKind kind;
    TweenOptions options;
    /// Gets the share of the time that has passed.
    std::function<void(float)> step;
    // Lets an offset tween put its resting value back when cut short. A tween that finishes by
    // itself does not call it.
    Action onStopped;
    // A double, so that adding up many small frame times loses little precision.
    double elapsed = 0.0;
    bool ended = false;
};

namespace {

using State = Tween::State;

class Tweener : public System {
public:
    // The list keeps the state alive. Once the tween is swept out of it, the handle finds nothing
    // and answers that it is not running.
    Tween Start(State state) { return Tween(m_tweens.emplace_back(std::make_shared<State>(std::move(state)))); }

    template <class Predicate>
    void StopIf(Predicate matches) {
        // Only marks tweens as ended and leaves the list as it is, so a tween's step may call this
        // while OnPhase is looping.
        for (const auto& tween : m_tweens) {
            if (tween->IsRunning() && matches(*tween)) {
                tween->Stop();
            }
        }
    }

    void OnPhase(Phase phase) override {
        if (phase != Phase::Animation) {
            return;
        }
        // Callbacks may start tweens, which can reallocate the list; hence the index, and a count
        // fixed beforehand that leaves new ones for the next frame. The reference to a state stays
        // valid because the list holds pointers.
        for (size_t i = 0, count = m_tweens.size(); i < count; ++i) {
            State& tween = *m_tweens[i];
            if (tween.IsRunning() && !CatchAndLog([&] { Advance(tween); })) {
                // A tween whose step or callback throws ends here without onStopped, and is not
                // tried again.
                tween.ended = true;
            }
        }
        std::erase_if(m_tweens, [](const auto& tween) { return !tween->IsRunning(); });
    }

    void OnShutdown() override { m_tweens.clear(); }

private:
    static void Advance(State& tween) {
        const TweenOptions& options = tween.options;
        tween.elapsed += options.realTime ? Clock::RealDeltaTime() : Clock::DeltaTime();
        const double time = tween.elapsed - options.delay;
        if (time < 0.0) {
            return;
        }
        // The tolerance lets a tween finish when its summed frame times fall a hair short. A
        // length of 0 is done at once, so the division below is not reached.
        const bool done = time >= options.seconds - 1e-6;
        tween.step(done ? 1.0f : static_cast<float>(time / options.seconds));
        // The step may have stopped this tween or ended its owner's life; onComplete is then not
        // called.
        if (!done || !tween.IsRunning()) {
            return;
        }
        if (options.loop) {
            // The overshoot carries into the next round, and the delay is not waited for again:
            // with a delay of 1 and a length of 2, an elapsed time of 3.3 becomes 1.3.
            tween.elapsed =
                options.delay +
                (options.seconds > 0.0f ? std::fmod(std::max(time - options.seconds, 0.0), options.seconds) : 0.0);
        } else {
            // Set before onComplete, so a callback that stops the object's tweens does not set off
            // onStopped for this one.
            tween.ended = true;
        }
        // A looping tween calls this at the end of each round.
        CallIfSet(options.onComplete);
    }

    std::vector<std::shared_ptr<State>> m_tweens;
};

void StopKind(const TweenOwner& owner, TweenKind kind) {
    Shared<Tweener>().StopIf(
        [&](const State& tween) { return tween.kind == kind && tween.owner.object == owner.object; });
}

Tween StartScale(const TweenOwner& owner, Vec3 from, Vec3 to, TweenOptions options) {
    StopKind(owner, TweenKind::Scale);
    auto step = [object = owner.object, from, to, ease = options.ease](float t) {
        object->SetLocalScale(glm::mix(from, to, Evaluate(ease, t)));
    };
    return Shared<Tweener>().Start({owner, TweenKind::Scale, std::move(options), step});
}

/// Displaces a property from its resting value. A value that someone else sets meanwhile becomes the new rest.
template <class Value, class Displace>
Tween StartOffset(const TweenOwner& owner, TweenKind kind, const Value& (Object::*get)() const,
                  void (Object::*set)(Value), Displace displace, TweenOptions options) {
    // Must come before the value is read: a punch started in mid-swing would otherwise take the
    // displaced value for the rest.
    StopKind(owner, kind);
    struct Memory {
        Value rest;
        Value written;
    };
    const Value now = (*owner.object.*get)();
    // The memory is shared because step is copied, once into the tween and once into its
    // onStopped, and both must know the same rest.
    auto step = [object = owner.object, get, set, displace,
                 memory = std::make_shared<Memory>(Memory{now, now})](float t) {
        // If the last write left 12 around a rest of 10 and the property now reads 20, someone
        // else set it, and 20 becomes the rest.
        if ((*object.*get)() != memory->written) {
            memory->rest = (*object.*get)();
        }
        (*object.*set)(t < 1.0f ? displace(memory->rest, t) : memory->rest);
        // Read back and not taken from the argument, so a value that the setter alters is not
        // mistaken for someone else's write.
        memory->written = (*object.*get)();
    };
    return Shared<Tweener>().Start({owner, kind, std::move(options), step, [step] { step(1.0f); }});
}

// A sine that dies away. At t = 0.075, a quarter of the period, the sine is 1 and the decay about
// 0.59, so the first peak reaches roughly 0.59 of the amount.
float Swing(float t) {
    constexpr float PERIOD = 0.3f;
    return std::exp2(-10.0f * t) * std::sin(t * 2.0f * std::numbers::pi_v<float> / PERIOD);
}

auto SwingBy(Vec3 amount) {
    return [amount](Vec3 rest, float t) { return rest + amount * Swing(t); };
}

}  // namespace

bool Tween::IsRunning() const {
    const auto state = m_state.lock();
    return state && state->IsRunning();
}

void Tween::Stop() const {
    if (const auto state = m_state.lock()) {
        state->Stop();
    }
}

Tween TweenValue(TweenOwner owner, float from, float to, std::function<void(float)> onUpdate, TweenOptions options) {
    // A speed overrides the given seconds: from 0 to 400 at a speed of 800 takes half a second.
    if (options.speed > 0.0f) {
        options.seconds = std::abs(to - from) / options.speed;
    }
    auto step = [from, to, ease = options.ease, onUpdate = std::move(onUpdate)](float t) {
        CallIfSet(onUpdate, std::lerp(from, to, Evaluate(ease, t)));
    };
    return Shared<Tweener>().Start({owner, TweenKind::Value, std::move(options), std::move(step)});
}

Tween TweenScaleTo(TweenOwner owner, Vec3 scale, TweenOptions options) {
    return StartScale(owner, owner.object->LocalScale(), scale, std::move(options));
}

Tween TweenScaleFrom(TweenOwner owner, Vec3 scale, TweenOptions options) {
    const Vec3 present = owner.object->LocalScale();
    // Set at once, since no step runs during a delay. The present scale, which is the goal, has to
    // be read first.
    owner.object->SetLocalScale(scale);
    return StartScale(owner, scale, present, std::move(options));
}

Tween PunchScale(TweenOwner owner, Vec3 amount, TweenOptions options) {
    return StartOffset(owner, TweenKind::ScaleOffset, &Object::LocalScale, &Object::SetLocalScale, SwingBy(amount),
                       std::move(options));
}

Tween PunchPosition(TweenOwner owner, Vec3 amount, TweenOptions options) {
    return StartOffset(owner, TweenKind::PositionOffset, &Object::LocalPosition, &Object::SetLocalPosition,
                       SwingBy(amount), std::move(options));
}

Tween PunchRotation(TweenOwner owner, Vec3 degrees, TweenOptions options) {
    const auto turn = [degrees](Quat rest, float t) { return rest * FromEuler(degrees * Swing(t)); };
    return StartOffset(owner, TweenKind::RotationOffset, &Object::LocalRotation, &Object::SetLocalRotation, turn,
                       std::move(options));
}

Tween ShakePosition(TweenOwner owner, Vec3 amount, TweenOptions options) {
    const auto jolt = [amount](Vec3 rest, float t) {
        // The jolt is drawn anew at each step, and its bounds shrink evenly to nothing.
        return rest + amount * (1.0f - t) * Vec3{RandomFloat(-1, 1), RandomFloat(-1, 1), RandomFloat(-1, 1)};
    };
    return StartOffset(owner, TweenKind::PositionOffset, &Object::LocalPosition, &Object::SetLocalPosition, jolt,
                       std::move(options));
}

void StopTweens(const Object& object, std::string_view name) {
    Shared<Tweener>().StopIf([&](const State& tween) {
        // An empty name matches the object's tweens whatever they are called.
        return tween.owner.object.Get() == &object && (name.empty() || tween.options.name == name);
    });
}

void StopTweensBelow(const Object& object) {
    // StopIf asks IsRunning before this test, so a tween whose owner's life is over does not get
    // here.
    Shared<Tweener>().StopIf([&](const State& tween) { return tween.owner.object->IsWithin(object); });
}

void StopTweensNamed(std::string_view name) {
    Shared<Tweener>().StopIf([&](const State& tween) { return tween.options.name == name; });
}

}  // namespace quillora::inline platform
