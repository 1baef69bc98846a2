/*
 * Plays clips by binding each curve to a function that writes one property, then sampling the
 * bound curves as time moves on. One shared system steps the active animators in the animation
 * phase. Play builds the channels and writes the pose at time zero; Advance starts a pending
 * trigger, moves the time, samples, and fires events last. Channels point into curves that the
 * clip owns, so they may only be used while m_clip holds that clip.
 */
#include "platform/animation/animator.h"

#include <cmath>

#include "platform/core/clock.h"
#include "platform/core/ordered_map.h"
#include "platform/scene/component_type.h"

namespace quillora::inline platform {
namespace {

// An event fires when its time is greater than the last mark, so a mark of 0 would skip an event
// at time 0.
constexpr float BEFORE_THE_START = -1.0f;

struct AnimatorSystem : System {
    void OnPhase(Phase phase) override {
        if (phase != Phase::Animation) {
            return;
        }
        // Animators do not unregister themselves; handles that have become null are dropped here,
        // before the loop uses them.
        std::erase(animators, nullptr);
        // Loops over a copy, because a step can lead to new animators, and OnCreate appends to the
        // member vector.
        for (const Handle<Animator>& animator : std::vector(animators)) {
            if (animator->IsActiveAndEnabled()) {
                CatchAndLog([&] { animator->Advance(Clock::DeltaTime()); });
            }
        }
    }

    std::vector<Handle<Animator>> animators;
};

// Goes down one name at a time, taking the first child that matches. An empty path gives the
// object itself, a missing name an empty handle.
Handle<Object> Follow(Handle<Object> object, const std::vector<std::string>& path) {
    // Not Object::Find: a name may itself hold a slash.
    for (const std::string& name : path) {
        const std::vector<Handle<Object>> children = object->Children();
        const auto found = std::ranges::find_if(children, [&](const auto& child) { return child->Name() == name; });
        if (found == children.end()) {
            return {};
        }
        object = *found;
    }
    return object;
}

// The remainder folds colours onto axes: "g" is entry 5, and 5 % 4 is 1, the same as "y".
int ChannelIndex(std::string_view name) {
    return ParseChoice(name, {"x", "y", "z", "w", "r", "g", "b", "a"}) % 4;
}

/// Sets one axis, or all of them.
Vec3 WithAxis(Vec3 vector, std::optional<int> axis, float value) {
    if (!axis) {
        return Vec3(value);
    }
    // Keeps the index inside a three-part vector, as a channel can be 3.
    vector[std::min(*axis, 2)] = value;
    return vector;
}

}  // namespace

void Animator::Describe(ComponentType<Animator>& type) {
    type.Field("clips", &Animator::clips).Field("playOnEnable", &Animator::playOnEnable);
}
REGISTER_COMPONENT(Animator, Component);

void Animator::Play(std::shared_ptr<const Clip> clip) {
    m_channels.clear();
    m_clip = std::move(clip);
    if (!m_clip) {
        return;
    }
    // Lives for one call, so that separate curves for the x, y and z angles of an object share one
    // triple.
    std::map<int, std::shared_ptr<Vec3>> anglesByObject;
    for (const Clip::Binding& binding : m_clip->bindings) {
        Bind(binding, anglesByObject);
    }
    m_time = 0.0f;
    m_length = m_clip->Length();
    m_firedUntil = BEFORE_THE_START;
    Sample();
}

bool Animator::Play(std::string_view name) {
    const auto found = std::ranges::find(clips, name, &Clip::name);
    if (found != clips.end()) {
        Play(*found);
    }
    return found != clips.end();
}

void Animator::SetBool(const std::string& name, bool value) {
    // An unset bool counts as false, so setting it to false plays nothing, and repeating the
    // present value does not restart the clip.
    if (std::exchange(m_bools[name], value) != value) {
        Play(value ? name : name + "_off");
    }
}

bool Animator::GetBool(const std::string& name) const {
    const bool* value = FindValue(m_bools, name);
    return value && *value;
}

void Animator::ResetTrigger(std::string_view name) {
    if (m_trigger == name) {
        m_trigger.clear();
    }
}

void Animator::Advance(float seconds) {
    if (!m_trigger.empty()) {
        // The trigger is emptied as it is read, so it fires once. If no clip has its name, the
        // present clip goes on.
        Play(std::exchange(m_trigger, {}));
    }
    // Keeps the clip and its event list alive to the end, even when Stop or a receiver lets go of
    // m_clip.
    const std::shared_ptr<const Clip> clip = m_clip;
    if (!clip) {
        return;
    }
    const float reached = m_time + seconds;
    const float firedUntil = std::exchange(m_firedUntil, reached);
    const bool ended = reached >= m_length;
    m_time = reached;
    if (ended && clip->loop && m_length > 0.0f) {
        // With a length of 2, a step of 0.3 from 1.9 reaches 2.2 and wraps to 0.2. Events after
        // 1.9 fire now; one at 0.1 fires in the next step, because the mark goes back before the
        // start.
        m_time = std::fmod(reached, m_length);
        m_firedUntil = BEFORE_THE_START;
    }
    Sample();
    // Stops only after sampling: curves are level past their last key, so the final pose has been
    // written by now.
    if (ended && !clip->loop) {
        Stop();
    }
    // Last, since a receiver may play another clip or destroy the object.
    for (const Clip::Event& event : clip->events) {
        // The old mark is excluded and the new time included, so an event on the boundary between
        // two steps fires once. IsAlive is asked again for each event, before Owner is used.
        if (event.time > firedUntil && event.time <= reached && IsAlive() &&
            !Owner().SendMessage(event.method, event.argument ? Argument(*event.argument) : Argument())) {
            Log::Warning("Nothing on {} receives the event '{}' of {}", Owner().Name(), event.method, clip->name);
        }
    }
}

void Animator::OnCreate() {
    Shared<AnimatorSystem>().animators.emplace_back(*this);
}

void Animator::OnEnable() {
    if (playOnEnable && !clips.empty()) {
        Play(clips.front());
    }
}

void Animator::Bind(const Clip::Binding& binding, std::map<int, std::shared_ptr<Vec3>>& anglesByObject) {
    const Handle<Object> object = Follow(Owner(), binding.path);
    if (!object) {
        return;
    }
    const auto add = [&](Handle<Tracked> target, std::function<void(float)> write) {
        // The curve pointer refers into the clip's own binding. The handle lets Sample pass over a
        // target that has since been destroyed.
        m_channels.push_back({&binding.curve, binding.turnsByTangent, std::move(target), std::move(write)});
    };
    const std::vector<std::string> parts = Split(binding.property, '.');
    // "localScale.y" gives 1; plain "localScale" gives nothing, which WithAxis takes as all axes.
    const auto axis = [&](size_t part) {
        return part < parts.size() ? std::optional(ChannelIndex(parts[part])) : std::nullopt;
    };

    if (parts[0] == "active") {
        add(object, [object](float value) { object->SetActive(value > 0.5f); });
    } else if (parts[0] == "localPosition") {
        // The vector is read again at each write, so curves for its separate axes do not undo one
        // another.
        add(object, [object, axis = axis(1)](float value) {
            object->SetLocalPosition(WithAxis(object->LocalPosition(), axis, value));
        });
    } else if (parts[0] == "localScale") {
        add(object, [object, axis = axis(1)](float value) {
            object->SetLocalScale(WithAxis(object->LocalScale(), axis, value));
        });
    } else if (parts[0] == "localEulerAngles") {
        // The three angles are kept here: read back from the rotation, they could come out as another triple.
        std::shared_ptr<Vec3>& angles = anglesByObject[object->InstanceId()];
        if (!angles) {
            angles = std::make_shared<Vec3>(object->LocalEulerAngles());
        }
        add(object, [object, angles, axis = axis(1)](float value) {
            object->SetLocalEulerAngles(*angles = WithAxis(*angles, axis, value));
        });
    } else {
        // Takes the first component that is of the named class and has the field in animatable
        // form. A property without a dot names no field and goes straight to the error.
        for (int i = 0; i < object->ComponentCount() && parts.size() > 1; ++i) {
            const Handle<Component> component = object->ComponentAt(i);
            const ComponentClass* type = ComponentClass::Of(*component);
            const ComponentClass::Field* field = type && type->IsA(parts[0]) ? type->FindField(parts[1]) : nullptr;
            if (field && field->animate) {
                return add(component, [component, field, channel = axis(2).value_or(0)](float value) {
                    field->animate(*component, channel, value);
                });
            }
        }
        // Logged and not thrown, so the clip's other bindings still play.
        Log::Error("The clip {} cannot animate '{}' of {}", m_clip->name, binding.property, object->Name());
    }
}

void Animator::Sample() const {
    // By index: activating an object runs hooks, which may stop or replace the clip.
    for (size_t i = 0; m_clip && i < m_channels.size(); ++i) {
        const Channel& channel = m_channels[i];
        if (channel.target) {
            channel.write(channel.turnsByTangent ? channel.curve->EvaluateTurn(m_time)
                                                 : channel.curve->Evaluate(m_time));
        }
    }
}

}  // namespace quillora::inline platform
