/*
 * Reads one animation from JSON into timelines for bones, slots, constraints, deformations, draw
 * order and events. Each group looks up its target by name and passes its keys to ReadTimeline,
 * mostly through AddChannel, which skips empty lists. ReadTimeline checks the order of the keys,
 * pairs each value with its easing and extends the shared `animation.duration`. Names are resolved
 * against the skeleton's slots, constraints and attachments, so those must be read before any
 * animation.
 */
#include "platform/skeletal/spine/skeleton_reader.h"

namespace quillora::inline platform::skeletal::spine {
namespace {

// Accepts three spellings of a curve: a number with the other three control values in "c2" to
// "c4", an array of numbers, or text. Text other than "stepped" gives the default easing, as a
// missing curve does.
Easing ReadEasing(const Json& key) {
    const Json* curve = key.Find("curve");
    if (curve == nullptr) {
        return {};
    }
    if (curve->IsNumber()) {
        return Easing::Bezier(
            std::array{curve->AsFloat(), key.GetFloat("c2"), key.GetFloat("c3", 1.0f), key.GetFloat("c4", 1.0f)});
    }
    if (curve->IsArray()) {
        // ReadAt makes an error from Bezier point at the curve, unless the error already names a
        // value.
        return ReadAt(*curve, [&] { return Easing::Bezier(ReadFloats(key, "curve")); });
    }
    return curve->AsString() == "stepped" ? Easing::Stepped() : Easing();
}

/// Also lengthens the animation to the last key.
template <typename Read>
auto ReadTimeline(const Json::Items& keys, Animation& animation, Read read) {
    Timeline<std::invoke_result_t<Read&, const Json&>> timeline;
    for (const Json& key : keys) {
        const float time = key.GetFloat("time");
        // Equal times are allowed, so a value can jump: 0, 0.5, 0.5 passes, while 0.4 after 0.5
        // throws.
        if (!timeline.keys.empty() && time < timeline.keys.back().time) {
            throw ValueError(&key, fmt::format("the keys of the animation \"{}\" go back in time", animation.name));
        }
        // `read` runs exactly once for each key and in key order, which a reader that remembers
        // the previous key relies on.
        timeline.keys.push_back({time, read(key), ReadEasing(key)});
        animation.duration = std::max(animation.duration, time);
    }
    return timeline;
}

/// Adds a channel when there are keys for it.
template <typename T, typename Read>
void AddChannel(std::vector<Channel<T>>& channels, int target, const Json::Items& keys, Animation& animation,
                Read read) {
    // Without keys there is no channel at all, so the timelines in a channel list are never empty.
    if (!keys.empty()) {
        channels.push_back({target, ReadTimeline(keys, animation, read)});
    }
}

}  // namespace

Animation SkeletonReader::ReadAnimation(const std::string& name, const Json& json) {
    Animation animation;
    // Set before any timeline is read, because the error about keys out of order quotes it.
    animation.name = name;
    ReadBoneTimelines(json, animation);
    ReadSlotTimelines(json, animation);
    ReadConstraintTimelines(json, animation);
    ReadDeformTimelines(json, animation);
    // Draw order and events belong to the whole figure, so they are single timelines without a
    // target, and may be empty.
    animation.drawOrder =
        ReadTimeline(json.GetArray("drawOrder"), animation, [&](const Json& key) { return ReadDrawOrder(key); });
    animation.events =
        ReadTimeline(json.GetArray("events"), animation, [](const Json& key) { return key.GetString("name"); });
    return animation;
}

void SkeletonReader::ReadBoneTimelines(const Json& json, Animation& animation) const {
    const auto readOffset = [](const Json& key) { return ReadPair(key, "x", "y"); };
    // Scale keys are factors, so a missing coordinate means 1, where offsets use 0.
    const auto readFactor = [](const Json& key) { return ReadPair(key, "x", "y", 1.0f); };
    for (const auto& [name, timelines] : MembersOf(json, "bones")) {
        const int bone = Bone(name, timelines);
        // Each angle is kept within half a turn of the one before, so that blending them takes the shorter way.
        const auto readAngle = [angle = 0.0f](const Json& key) mutable {
            // Keys at 170 and then -170 degrees are stored as 170 and 190. The sum starts at 0 for
            // each bone, because the lambda is created inside the loop; a first key of 270 is
            // therefore stored as -90.
            return angle += WrapDegrees(key.GetFloat("angle") - angle);
        };
        AddChannel(animation.rotations, bone, timelines.GetArray("rotate"), animation, readAngle);
        AddChannel(animation.translations, bone, timelines.GetArray("translate"), animation, readOffset);
        AddChannel(animation.shears, bone, timelines.GetArray("shear"), animation, readOffset);
        AddChannel(animation.scales, bone, timelines.GetArray("scale"), animation, readFactor);
    }
}

void SkeletonReader::ReadSlotTimelines(const Json& json, Animation& animation) {
    for (const auto& [name, timelines] : MembersOf(json, "slots")) {
        const int slot = Slot(name, timelines);
        AddChannel(animation.placeholders, slot, timelines.GetArray("attachment"), animation,
                   [&](const Json& key) { return Placeholder(slot, key.GetString("name")); });
        AddChannel(animation.colors, slot, timelines.GetArray("color"), animation,
                   [](const Json& key) { return ReadColor(key, "color"); });
        AddChannel(animation.twoColors, slot, timelines.GetArray("twoColor"), animation, [](const Json& key) {
            // A missing dark colour reads as black.
            return Tint{ReadColor(key, "light"), ReadColor(key, "dark", "000000")};
        });
    }
}

void SkeletonReader::ReadConstraintTimelines(const Json& json, Animation& animation) const {
    using Kind = ConstraintStep::Kind;
    const auto indexOf = [&](Kind kind, const std::string& name, const Json& where) {
        // Constraint finds the step in the list of all constraints; the channel stores that step's
        // `index`, not its place in the list.
        return m_data.constraints[Constraint(kind, name, where)].index;
    };
    for (const auto& [name, keys] : MembersOf(json, "ik")) {
        AddChannel(animation.iks, indexOf(Kind::IK, name, keys), keys.AsArray(), animation, ReadIkSettings);
    }
    for (const auto& [name, keys] : MembersOf(json, "transform")) {
        AddChannel(animation.transforms, indexOf(Kind::TRANSFORM, name, keys), keys.AsArray(), animation,
                   ReadTransformMixes);
    }
    // Only one of the two spellings is read: when "paths" is present, "path" is ignored. Unlike
    // the other two kinds, a path has an object with separate key lists for position, spacing and
    // mix.
    for (const auto& [name, timelines] : MembersOf(json, json.Has("paths") ? "paths" : "path")) {
        const int path = indexOf(Kind::PATH, name, timelines);
        AddChannel(animation.pathPositions, path, timelines.GetArray("position"), animation,
                   [](const Json& key) { return key.GetFloat("position"); });
        AddChannel(animation.pathSpacings, path, timelines.GetArray("spacing"), animation,
                   [](const Json& key) { return key.GetFloat("spacing"); });
        AddChannel(animation.pathMixes, path, timelines.GetArray("mix"), animation, ReadPathMixes);
    }
}

// The members nest as skin, slot, attachment, and only the innermost level holds keys.
void SkeletonReader::ReadDeformTimelines(const Json& json, Animation& animation) const {
    for (const auto& [skin, slots] : MembersOf(json, "deform")) {
        for (const auto& [slotName, attachments] : slots.AsMap()) {
            const int slot = Slot(slotName, attachments);
            for (const auto& [name, keys] : attachments.AsMap()) {
                const int attachment = AttachmentIn(skin, slot, name, keys);
                // Counts points, not vertices: in a weighted shape, a vertex that hangs on two
                // bones has two points and so takes four numbers of a key.
                const size_t pointCount = m_data.attachments[attachment].shape.points.size();
                const auto read = [&](const Json& key) { return ReadDeformation(key, pointCount); };
                // Added directly, not through AddChannel, since a deformation needs both slot and
                // attachment; an empty key list still adds an entry.
                animation.deforms.push_back({slot, attachment, ReadTimeline(keys.AsArray(), animation, read)});
            }
        }
    }
}

// Builds the order from the slot count and this key's moves alone, so a key does not build on the
// one before it. An unknown slot is reported at its move, while an error from MoveSlots that names
// no value is reported at the key.
DrawOrder SkeletonReader::ReadDrawOrder(const Json& key) const {
    std::vector<std::pair<int, int>> moves;
    for (const Json& move : key.GetArray("offsets")) {
        moves.emplace_back(Slot(move.GetString("slot"), move), move.GetInt32("offset"));
    }
    return ReadAt(key, [&] { return MoveSlots(static_cast<int>(m_data.slots.size()), moves); });
}

}  // namespace quillora::inline platform::skeletal::spine
