/*
 * Turns the JSON of one animation into timelines whose key times are in seconds. ReadSteps adds up
 * the durations of the keys, ReadTweens adds a closing key where the motion returns to its start,
 * and ReadAngles unwraps angles so that a plain blend turns the right way. ReadAnimation looks up
 * bones, slots, meshes and iks in m_data and m_meshes, so these have to be filled before it runs.
 */
#include "platform/skeletal/dragonbones/armature_reader.h"

namespace quillora::inline platform::skeletal::dragonbones {
namespace {

// A curve goes before tweenEasing. Without a curve, a number gives a strength, and a missing or
// non-numeric tweenEasing gives a stepped key.
Easing ReadEasing(const Json& key) {
    if (!key.GetArray("curve").empty()) {
        return ReadAt(key.At("curve"), [&] { return Easing::Bezier(ReadFloats(key, "curve")); });
    }
    const Json* strength = key.Find("tweenEasing");
    return strength != nullptr && strength->IsNumber() ? Easing::Strength(strength->AsFloat()) : Easing::Stepped();
}

/// For values that never blend.
template <typename Read>
auto ReadSteps(const Json::Items& keys, float frameRate, Read read) {
    // A key's time is the sum of the durations before it. At 24 frames a second, durations of 6, 0
    // and 12 put the keys at 0, 0.25 and 0.25 seconds. A missing duration counts as 1 frame and a
    // negative one as 0, so the times never run backwards.
    Timeline<std::invoke_result_t<Read&, const Json&>> timeline;
    float frame = 0.0f;
    for (const Json& key : keys) {
        timeline.keys.push_back({frame / frameRate, read(key), ReadEasing(key)});
        frame += std::max(key.GetFloat("duration", 1.0f), 0.0f);
    }
    return timeline;
}

template <typename Read>
auto ReadTweens(const Json::Items& keys, float frameRate, Read read) {
    auto timeline = ReadSteps(keys, frameRate, read);
    // The last key has no successor to blend towards, so its tween runs back to the first value.
    // Two keys of 12 frames at 24 frames a second lie at 0 and 0.5, and the added key at 1.0
    // repeats the first. A single key or a stepped last key gets no such addition.
    if (keys.size() > 1 && !timeline.keys.back().easing.IsStepped()) {
        if (const float frames = keys.back().GetFloat("duration", 1.0f); frames > 0.0f) {
            timeline.keys.push_back({timeline.keys.back().time + frames / frameRate, timeline.keys.front().value, {}});
            timeline.closesLoop = true;
        }
    }
    return timeline;
}

/// The turn from one angle to another: the shorter one, or in the direction of `turns`, with a whole turn
/// more for each count beyond the first.
float TurnBetween(float from, float to, float turns) {
    if (turns == 0.0f) {
        return WrapDegrees(to - from);
    }
    const float direction = glm::sign(turns);
    // glm::mod is never negative here, so the turn is measured forwards in the wanted direction.
    // From 350 to 10 degrees, `turns` of 1 gives 20, 2 gives 380 and -1 gives -340.
    return direction * (glm::mod((to - from) * direction, 360.0f) + (std::abs(turns) - 1.0f) * 360.0f);
}

/// Reads rotation and skew, and unwraps them so that a plain blend turns the way each key asks.
template <typename Read>
Timeline<Vec2> ReadAngles(const Json::Items& keys, float frameRate, Read read) {
    Timeline<Vec2> timeline = ReadTweens(keys, frameRate, read);
    Vec2 written = timeline.keys.empty() ? Vec2(0.0f) : timeline.keys.front().value;
    for (size_t i = 1; i < timeline.keys.size(); ++i) {
        // The timeline's values are replaced by running sums, so `written` keeps the angle as the
        // file had it for the next difference.
        const Vec2 from = std::exchange(written, timeline.keys[i].value);
        // The turn belongs to the key it starts from. The timeline is at most one key longer than
        // `keys`, so i - 1 is in range for the closing key too.
        const float turns = keys[i - 1].GetFloat("clockwise", keys[i - 1].GetFloat("tweenRotate"));
        const Vec2 change(TurnBetween(from.x, written.x, turns), WrapDegrees(written.y - from.y));
        // With clockwise 1 throughout, angles of 0, 120 and 240 and a closing 0 become 0, 120, 240
        // and 360, so the last stretch goes on forwards instead of spinning back.
        timeline.keys[i].value = timeline.keys[i - 1].value + change;
    }
    return timeline;
}

Actions ReadMarks(const Json& key) {
    Actions marks;
    if (const std::string event = key.GetString("event"); !event.empty()) {
        marks.push_back({Action::Type::EVENT, event});
    }
    for (const Json& event : key.GetArray("events")) {
        marks.push_back({Action::Type::EVENT, event.GetString("name")});
    }
    if (const std::string sound = key.GetString("sound"); !sound.empty()) {
        marks.push_back({Action::Type::SOUND, sound});
    }
    return marks;
}

/// The oldest exports put marks on the keys of bones.
void AddBoneMarks(const Json& bone, float frameRate, Timeline<Actions>& actions) {
    for (auto& key : ReadSteps(bone.GetArray("frame"), frameRate, ReadMarks).keys) {
        if (!key.value.empty()) {
            // The list stays sorted by time, and a bone's mark goes behind the keys already there
            // at the same time.
            actions.keys.insert(std::ranges::upper_bound(actions.keys, key.time, {}, &Timeline<Actions>::Key::time),
                                key);
        }
    }
}

}  // namespace

Animation ArmatureReader::ReadAnimation(const Json& json) const {
    Animation animation;
    animation.name = json.GetString("name");
    animation.duration = std::max(json.GetFloat("duration", 1.0f), 0.0f) / m_frameRate;
    animation.playTimes = json.GetInt32("playTimes", 1);
    animation.fadeInTime = json.GetFloat("fadeInTime");
    // This assignment replaces the whole timeline, so it has to come before AddBoneMarks inserts
    // into it.
    animation.actions = ReadSteps(json.GetArray("frame"), m_frameRate, [](const Json& key) {
        Actions actions = ReadMarks(key);
        std::ranges::move(ReadActions(key, "actions"), std::back_inserter(actions));
        return actions;
    });

    // A timeline without a target harms nothing, so it is passed over.
    for (const Json& bone : json.GetArray("bone")) {
        if (FindNamed(m_data.bones, bone.GetString("name")) != NO_INDEX) {
            animation.bones.push_back(ReadBoneChannel(bone));
            AddBoneMarks(bone, m_frameRate, animation.actions);
        }
    }
    for (const Json& slot : json.GetArray("slot")) {
        ReadSlotChannels(slot, animation);
    }
    for (const Json& deform : json.GetArray("ffd")) {
        ReadDeformChannel(deform, animation);
    }
    for (const Json& ik : json.GetArray("ik")) {
        if (const int index = FindNamed(m_data.iks, ik.GetString("name")); index != NO_INDEX) {
            animation.iks.push_back({index, ReadTweens(ik.GetArray("frame"), m_frameRate, ReadIkSettings)});
        }
    }
    if (const Json* order = json.Find("zOrder")) {
        animation.drawOrder =
            ReadSteps(order->GetArray("frame"), m_frameRate, [&](const Json& key) { return ReadDrawOrder(key); });
    }
    return animation;
}

BoneChannel ArmatureReader::ReadBoneChannel(const Json& json) const {
    BoneChannel channel;
    channel.bone = Bone(json.GetString("name"), json);
    channel.timeOffset = json.GetFloat("offset");
    // ChannelTime divides by this scale, so zero and negative values are not taken over.
    if (const float scale = json.GetFloat("scale"); scale > 0.0f) {
        channel.timeScale = scale;
    }

    if (const Json::Items& keys = json.GetArray("frame"); !keys.empty()) {
        channel.translation = ReadTweens(keys, m_frameRate, [](const Json& key) { return ReadPose(key).position; });
        channel.scale = ReadTweens(keys, m_frameRate, [](const Json& key) { return ReadPose(key).scale; });
        channel.angles = ReadAngles(keys, m_frameRate, [](const Json& key) {
            const BonePose pose = ReadPose(key);
            return Vec2(pose.rotation, pose.shear.y);
        });
        return channel;
    }
    channel.translation = ReadTweens(json.GetArray("translateFrame"), m_frameRate,
                                     [](const Json& key) { return ReadPair(key, "x", "y"); });
    // Scale keys multiply the setup pose, while translation and angle keys are added to it, so the
    // neutral value here is 1.
    channel.scale = ReadTweens(json.GetArray("scaleFrame"), m_frameRate,
                               [](const Json& key) { return ReadPair(key, "x", "y", 1.0f); });
    channel.angles = ReadAngles(json.GetArray("rotateFrame"), m_frameRate,
                                [](const Json& key) { return ReadPair(key, "rotate", "skew"); });
    return channel;
}

void ArmatureReader::ReadSlotChannels(const Json& json, Animation& animation) const {
    const int slot = FindNamed(m_data.slots, json.GetString("name"));
    if (slot == NO_INDEX) {
        return;
    }
    // Before 5.5, one list of keys holds both the display and the colour.
    const bool combined = json.Has("frame");
    const auto readDisplay = [](const Json& key) {
        return DisplayKey{key.GetInt32("value", key.GetInt32("displayIndex")), ReadActions(key, "actions")};
    };
    const auto readTint = [](const Json& key) { return ReadTint(key, key.Has("value") ? "value" : "color"); };
    animation.displays.push_back(
        {slot, ReadSteps(json.GetArray(combined ? "frame" : "displayFrame"), m_frameRate, readDisplay)});
    animation.tints.push_back(
        {slot, ReadTweens(json.GetArray(combined ? "frame" : "colorFrame"), m_frameRate, readTint)});
}

void ArmatureReader::ReadDeformChannel(const Json& json, Animation& animation) const {
    const int index = FindMesh(FindNamed(m_data.slots, json.GetString("slot")), json.GetString("name"));
    const std::string skin = json.GetString("skin");
    if (index == NO_INDEX || !(skin.empty() || skin == "default" || skin == m_skinName)) {
        return;
    }
    const Mesh& mesh = m_meshes[index];
    const Shape& shape = m_data.slots[mesh.slot].displays[mesh.display].shape;
    const auto read = [&](const Json& key) {
        Deformation byVertex = ReadDeformation(key, shape.vertexCount);
        if (byVertex.empty() || shape.weights.empty()) {
            return byVertex;
        }
        Deformation byWeight;
        // A weighted shape takes one offset per weight, not per vertex: 4 vertices with 2 weights
        // each turn 4 offsets into 8. `bindings` runs parallel to `weights`, and MapVector leaves
        // the origin out because an offset is a difference, not a place.
        for (size_t i = 0; i < shape.weights.size(); ++i) {
            byWeight.push_back(mesh.bindings[i].MapVector(byVertex[shape.weights[i].vertex]));
        }
        return byWeight;
    };
    animation.deforms.push_back({index, ReadTweens(json.GetArray("frame"), m_frameRate, read)});
}

DrawOrder ArmatureReader::ReadDrawOrder(const Json& key) const {
    const Json::Items& numbers = key.GetArray("zOrder");
    std::vector<std::pair<int, int>> moves;
    // The list is flat: 2, 1, 5, -3 gives the pairs (2, 1) and (5, -3). A number left over at the
    // end is ignored.
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
        moves.emplace_back(numbers[i].AsInt32(), numbers[i + 1].AsInt32());
    }
    return ReadAt(key, [&] { return MoveSlots(static_cast<int>(m_data.slots.size()), moves); });
}

}  // namespace quillora::inline platform::skeletal::dragonbones
