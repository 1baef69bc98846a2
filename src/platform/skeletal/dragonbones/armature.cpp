/*
 * Plays animations on an armature and the armatures nested in its slots, and turns the pose into
 * triangles. Advance steps the states, makes events or further plays of the actions they pass, and
 * then rebuilds the pose: blended values are collected by layer and placed on the bones, after
 * which stepped keys choose the displays and the draw order. Draw reads that result. m_states
 * stays sorted by layer.
 */
#include "platform/skeletal/dragonbones/armature.h"

#include <functional>
#include <tuple>

#include "platform/skeletal/named.h"

namespace quillora::inline platform::skeletal::dragonbones {
namespace {

int ArmatureIndex(const Document& document, std::string_view name) {
    return name.empty() && !document.armatures.empty() ? 0 : RequireNamed(document.armatures, name, "armature");
}

// Maps the animation's time to the channel's own. With a duration of 2, a scale of 2 and an offset
// of 0.25, time 1 becomes 0.5 + 0.5 = 1. The early return also matters at the end of a play, where
// the modulo would fold a time equal to the duration back to 0.
float ChannelTime(const BoneChannel& channel, float time, float duration) {
    if ((channel.timeScale == 1.0f && channel.timeOffset == 0.0f) || duration <= 0.0f) {
        return time;
    }
    return glm::mod(time / channel.timeScale + channel.timeOffset * duration, duration);
}

/// Of two states, the one that decides the values that cannot blend.
bool Outranks(const AnimationState* state, const AnimationState* other) {
    // The tuple compares from left to right, so a fading play on layer 1 still outranks a steady
    // one on layer 0. The id settles what is left: the later play wins, and as ids differ there
    // are no ties.
    const auto rank = [](const AnimationState* of) {
        return std::tuple(of->Options().layer, !of->IsFadingOut(), of->Influence(), of->Id());
    };
    return rank(state) > rank(other);
}

}  // namespace

// Only the outermost armature starts and poses itself here. Nested ones come from the other
// constructor and wait until Show runs their actions.
Armature::Armature(const std::shared_ptr<const Document>& document, std::string_view name)
    : Armature(document, ArmatureIndex(*document, name)) {
    Run(m_data->defaultActions);
    UpdatePose();
}

// m_data shares ownership of the whole document while pointing at one armature in it, so the
// animations that the states point at stay alive.
Armature::Armature(const std::shared_ptr<const Document>& document, int index)
    : m_data(document, &document->armatures[index]),
      m_rig(m_data->bones),
      m_bones(m_data->bones.size()),
      m_slots(m_data->slots.size()),
      m_deforms(m_data->meshCount),
      m_iks(m_data->iks.size()),
      m_setupOrder(MoveSlots(static_cast<int>(m_slots.size()), {})) {
    for (size_t slot = 0; slot < m_slots.size(); ++slot) {
        const SlotData& data = m_data->slots[slot];
        m_slots[slot].chosenIndex = data.displayIndex;
        for (int display = 0; display < std::ssize(data.displays); ++display) {
            if (data.displays[display].type == Display::Type::ARMATURE) {
                m_slots[slot].nested[display].reset(new Armature(document, data.displays[display].armature));
            }
        }
    }
}

bool Armature::HasAnimation(std::string_view name) const {
    return FindNamed(m_data->animations, name) != NO_INDEX;
}

std::optional<int> Armature::Play(std::string_view animation, const PlayOptions& options) {
    const int index = FindNamed(m_data->animations, animation);
    if (index == NO_INDEX) {
        return std::nullopt;
    }
    const Animation& data = m_data->animations[index];
    // With no play to fade from, the new one starts at full weight. A fade time of 0 also makes
    // the plays it replaces gone at once, so the erase below removes them.
    const float fadeTime = m_states.empty() ? 0.0f : data.fadeInTime;
    for (AnimationState& state : m_states) {
        if (state.Options().layer == options.layer && state.Options().group == options.group) {
            state.FadeOut(fadeTime);
        }
    }
    std::erase_if(m_states, std::mem_fn(&AnimationState::IsGone));

    // Inserting before the first higher layer keeps the states sorted by layer, with later plays
    // behind earlier ones of the same layer.
    const auto above = std::ranges::find_if(
        m_states, [&](const AnimationState& state) { return state.Options().layer > options.layer; });
    m_states.emplace(above, data, options, ++m_lastPlayId, fadeTime);
    return m_lastPlayId;
}

AnimationState* Armature::FindState(int id) {
    const auto found = std::ranges::find(m_states, id, &AnimationState::Id);
    return found == m_states.end() ? nullptr : &*found;
}

void Armature::SetDisplayIndex(int slot, int index) {
    // The call to at() checks the slot, which the next line relies on. The index is checked in
    // Show, and the choice holds until the slot reaches another key.
    m_slots.at(slot).chosenIndex = index;
    m_slots[slot].chosenAfterKey = true;
}

const Affine& Armature::BoneFrame(std::string_view bone) const {
    return m_rig.World(RequireNamed(m_data->bones, bone, "bone"));
}

void Armature::Advance(float seconds) {
    AdvanceStates(seconds);
    UpdatePose();
    for (int slot = 0; slot < std::ssize(m_slots); ++slot) {
        // UpdatePose has just decided what is shown. Nested armatures that are not shown do not
        // move on.
        if (Armature* nested = ShownArmature(slot)) {
            nested->Advance(seconds);
            // Its plays and layers are not this armature's, so its events would only mislead the listener.
            nested->TakeEvents();
        }
    }
}

void Armature::AdvanceStates(float seconds) {
    Actions actions;
    for (AnimationState& state : m_states) {
        // The states share one list of actions, so this marks where the state's own begin. If the
        // first state passes 2, the second reads from index 2, and its events carry its own layer
        // and id.
        const size_t firstOwn = actions.size();
        const bool completed = state.Advance(seconds, actions);
        const auto raise = [&](AnimationEvent::Type type, const std::string& name) {
            m_events.push_back({type, name, state.Options().layer, state.Id()});
        };
        for (const Action& action : std::span(actions).subspan(firstOwn)) {
            if (action.type == Action::Type::EVENT) {
                raise(AnimationEvent::Type::CUSTOM, action.name);
            } else if (action.type == Action::Type::SOUND) {
                raise(AnimationEvent::Type::SOUND, action.name);
            }
        }
        if (completed) {
            raise(AnimationEvent::Type::COMPLETE, state.Data().name);
        }
    }
    std::erase_if(m_states, std::mem_fn(&AnimationState::IsGone));
    // Play inserts and erases states, so the actions must wait until the loop over m_states is
    // done.
    Run(actions);
}

void Armature::Run(const Actions& actions) {
    for (const Action& action : actions) {
        if (action.type == Action::Type::PLAY || action.type == Action::Type::STOP) {
            // STOP also plays the animation, then holds it at time 0 while its fade-in goes on. A
            // name without an animation is passed over.
            const std::optional<int> id = Play(action.name);
            if (id && action.type == Action::Type::STOP) {
                FindState(*id)->Stop();
            }
        }
    }
}

void Armature::UpdatePose() {
    ResetBlends();
    for (const AnimationState& state : m_states) {
        if (state.Influence() > 0.0f) {
            Blend(state);
        }
    }
    PlaceBones();
    ApplySteppedKeys();
}

// Translation, angles and scale start from neutral values because PlaceBones applies them on top
// of the setup pose. Tints and iks are used as they come out, so they start from the setup values
// themselves.
void Armature::ResetBlends() {
    for (BoneBlend& bone : m_bones) {
        bone.translation.Reset(Vec2(0.0f));
        bone.angles.Reset(Vec2(0.0f));
        bone.scale.Reset(Vec2(1.0f));
    }
    for (size_t slot = 0; slot < m_slots.size(); ++slot) {
        m_slots[slot].tint.Reset(m_data->slots[slot].tint);
    }
    for (LayerBlend<Deformation>& deform : m_deforms) {
        deform.Reset({});
    }
    for (size_t ik = 0; ik < m_iks.size(); ++ik) {
        m_iks[ik].Reset(m_data->iks[ik].setup);
    }
}

void Armature::Blend(const AnimationState& state) {
    const Animation& animation = state.Data();
    const int layer = state.Options().layer;
    const float weight = state.Influence();
    const float now = state.CurrentTime();
    const bool repeats = state.Repeats();
    const auto add = [&](auto& blend, const auto& timeline, float time) {
        // Before its first key a timeline adds nothing, which leaves the value to the other states
        // or the setup.
        if (timeline.HasStarted(time)) {
            blend.Add(layer, weight, timeline.Sample(time, repeats));
        }
    };

    for (const BoneChannel& channel : animation.bones) {
        BoneBlend& bone = m_bones[channel.bone];
        const float time = ChannelTime(channel, now, animation.duration);
        add(bone.translation, channel.translation, time);
        add(bone.scale, channel.scale, time);
        if (channel.angles.HasStarted(time)) {
            // Keys count whole turns; a blend with another animation must not spin through them.
            const Vec2 angles = channel.angles.Sample(time, repeats);
            bone.angles.Add(layer, weight, {WrapDegrees(angles.x), WrapDegrees(angles.y)});
        }
    }
    for (const auto& [slot, timeline] : animation.tints) {
        add(m_slots[slot].tint, timeline, now);
    }
    for (const auto& [mesh, timeline] : animation.deforms) {
        add(m_deforms[mesh], timeline, now);
    }
    for (const auto& [ik, timeline] : animation.iks) {
        add(m_iks[ik], timeline, now);
    }
}

void Armature::PlaceBones() {
    for (int bone = 0; bone < std::ssize(m_bones); ++bone) {
        const Vec2 angles = m_bones[bone].angles.Result();
        BonePose pose = m_data->bones[bone].setup;
        pose.position += m_bones[bone].translation.Result();
        pose.rotation += angles.x;
        pose.shear.y += angles.y;
        pose.scale *= m_bones[bone].scale.Result();
        m_rig.Local(bone) = pose;
    }
    // The iks work on world frames, so these must be up to date first. They apply in list order,
    // one after another on the same rig.
    m_rig.UpdateAll();
    for (size_t ik = 0; ik < m_iks.size(); ++ik) {
        m_data->iks[ik].Apply(m_rig, m_iks[ik].Result());
    }
}

void Armature::ApplySteppedKeys() {
    std::vector<const AnimationState*> ranked;
    for (const AnimationState& state : m_states) {
        if (state.Influence() > 0.0f) {
            ranked.push_back(&state);
        }
    }
    // Sorting through reverse iterators puts the highest rank last, so in the loop below it
    // overwrites the others. A slot for which it has no reached key keeps the choice of a weaker
    // state.
    std::sort(ranked.rbegin(), ranked.rend(), Outranks);

    m_drawOrder = m_setupOrder;
    std::vector<ReachedKey> reached(m_slots.size());
    for (const AnimationState* state : ranked) {
        const Animation& animation = state->Data();
        const float time = state->CurrentTime();
        for (const auto& [slot, timeline] : animation.displays) {
            if (timeline.HasStarted(time)) {
                // The id goes with the key so that the same key counts as new when another play
                // reaches it.
                reached[slot] = {&timeline.Held(time), state->Id()};
            }
        }
        if (animation.drawOrder.HasStarted(time)) {
            m_drawOrder = animation.drawOrder.Held(time);
        }
    }
    for (int slot = 0; slot < std::ssize(m_slots); ++slot) {
        Show(slot, reached[slot]);
    }
}

void Armature::Show(int slotIndex, ReachedKey reached) {
    Slot& slot = m_slots[slotIndex];
    const std::vector<Display>& displays = m_data->slots[slotIndex].displays;
    const bool newKey = std::exchange(slot.reached, reached) != reached;
    // A display set by SetDisplayIndex while key A holds stays until key B is reached, or until no
    // key is.
    slot.chosenAfterKey = slot.chosenAfterKey && !newKey;

    const bool keyed = reached.key != nullptr && !slot.chosenAfterKey;
    const int wanted = keyed ? reached.key->index : slot.chosenIndex;
    // An index outside the list, such as -1, or 3 with 3 displays, shows nothing.
    const int index = wanted >= 0 && wanted < std::ssize(displays) ? wanted : NO_INDEX;
    const bool newDisplay = std::exchange(slot.shownIndex, index) != index;

    // ShownArmature reads shownIndex, so this has to follow the exchange above.
    Armature* nested = ShownArmature(slotIndex);
    if (nested == nullptr || !(newDisplay || newKey)) {
        return;
    }
    if (newDisplay) {
        nested->Run(displays[index].actions.empty() ? nested->m_data->defaultActions : displays[index].actions);
    }
    // The key's actions run after the display's, so a play they start replaces one on the same
    // layer and group.
    if (keyed) {
        nested->Run(reached.key->actions);
    }
    // The nested armature may never have been posed, or not since it was last shown, so it is
    // posed before it can be drawn.
    nested->UpdatePose();
}

Armature* Armature::ShownArmature(int slot) const {
    const auto found = m_slots[slot].nested.find(m_slots[slot].shownIndex);
    return found == m_slots[slot].nested.end() ? nullptr : found->second.get();
}

void Armature::Draw(TriangleList& triangles) {
    // The outer frame mirrors y: a point at (3, 5) is drawn at (3, -5).
    Draw(triangles, Affine::Scaling({1.0f, -1.0f}), {1.0f, 1.0f, 1.0f, m_alpha});
}

void Armature::Draw(TriangleList& triangles, const Affine& frame, Vec4 color) {
    for (const int slot : m_drawOrder) {
        if (m_slots[slot].shownIndex == NO_INDEX) {
            continue;
        }
        const SlotData& data = m_data->slots[slot];
        const Display& display = data.displays[m_slots[slot].shownIndex];
        const Affine displayFrame = m_rig.World(data.bone) * display.transform;
        Tint tint = m_slots[slot].tint.Result();
        tint.light *= color;

        if (display.type == Display::Type::ARMATURE) {
            // The constructor made an armature for each display of this type, so the result is not
            // null. The light carries the colour and alpha down to it.
            ShownArmature(slot)->Draw(triangles, frame * displayFrame, tint.light);
        } else if (display.type == Display::Type::PICTURE) {
            const int mesh = display.deformSource;
            display.shape.Place(m_rig, displayFrame, mesh == NO_INDEX ? Deformation() : m_deforms[mesh].Result(),
                                m_vertices);
            // Place leaves the vertices in this armature's space, and `frame` takes them through
            // the armatures around it to the output.
            for (Vec2& vertex : m_vertices) {
                vertex = frame.MapPoint(vertex);
            }
            triangles.Add(display.surface, m_vertices, tint, data.blend);
        }
    }
}

}  // namespace quillora::inline platform::skeletal::dragonbones
