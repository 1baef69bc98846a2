/*
 * Turns the bytes of a motion or a pose into the curves of a VMDAnimation. ReadVmd and ReadVpd
 * collect frames by bone name, and FramesToBoneCurves makes six curves of each list: it sorts,
 * samples the easing, sets straight tangents and doubles a lone key. A pose takes the same way as
 * a motion with a single frame a bone at time zero. Morph and chain curves bypass the sampling, as
 * their keys carry no easing. A motion is read strictly front to back, so each section has to be
 * consumed or skipped in full before the next can be read.
 */
#include "import3d/vmd_loader.h"

#include <algorithm>
#include <cmath>

#include "content/resources/resources_provider.h"
#include "platform/codec/charset.h"
#include "platform/core/error.h"
#include "platform/core/text.h"

namespace quillora::import3d {
namespace {

using content::ResourcesProvider;

constexpr float FRAME_SECONDS = 1.0f / 30.0f;
constexpr std::size_t SIGNATURE_BYTES = 30;
constexpr std::size_t MODEL_NAME_BYTES = 20;
constexpr std::size_t BONE_NAME_BYTES = 15;
constexpr std::size_t IK_NAME_BYTES = 20;
// What one bone key takes in the file: 15 bytes of name, 4 of frame number, 28 for seven floats
// and 64 of interpolation. The sizes of records must agree with the reads in ReadVmd.
constexpr std::size_t BONE_KEY_BYTES = 111;
constexpr std::size_t MORPH_KEY_BYTES = 23;
constexpr std::size_t CAMERA_KEY_BYTES = 61;
constexpr std::size_t LIGHT_KEY_BYTES = 28;
constexpr std::size_t SHADOW_KEY_BYTES = 9;
constexpr std::size_t IK_KEY_BYTES = 9;
constexpr std::size_t IK_ENTRY_BYTES = 21;
/// Only a file with more than this after the light keys has shadow and chain keys.
constexpr std::size_t OPTIONAL_SECTIONS = 8;
constexpr int ROTATION = 3;
constexpr float HANDLE_SCALE = 127.0f;
/// The second copy of a lone key follows it by this much.
constexpr float DUMMY_KEY_GAP = 0.000016666667f;
/// A chain that is switched off later than this was on from the start.
constexpr float FIRST_FRAME = 0.016666668f;
/// A chain holds its old state until this long before a switch.
constexpr float SWITCH_LEAD = 0.0033333336f;
constexpr float FULL_TURN = 360.0f;
constexpr float HALF_TURN = 180.0f;

float FrameTime(std::uint32_t frame) {
    // Frames are thirtieths of a second, so frame 45 lies at 1.5 s.
    return static_cast<float>(frame) * FRAME_SECONDS;
}

/// Counts of the skipped sections: none below 1, and as many as the data still holds.
void SkipCounted(ByteReader& reader, std::size_t itemSize) {
    const auto count = reader.Read<std::int32_t>();
    if (count > 0) {
        reader.Skip(reader.CheckCount(count, itemSize) * itemSize);
    }
}

/// A file's quaternion may be off unit length, or even zero.
Quat Normalized(Quat rotation) {
    const float length = glm::length(rotation);
    // Dividing by a length near zero would give infinite or undefined parts, so such a rotation
    // becomes the identity, whose w comes first here.
    return length > 1e-6f ? rotation / length : Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

/// Zero tangents: the linearising gives the real ones.
std::vector<Keyframe> KeysOf(const std::vector<std::pair<float, float>>& samples) {
    std::vector<Keyframe> keys;
    keys.reserve(samples.size());
    for (const auto& [time, value] : samples) {
        keys.push_back({.time = time, .value = value});
    }
    return keys;
}

// Lays a straight line between two neighbouring keys. Only the sides that face each other are set,
// so a key in the middle can have one slope before it and another behind it. The change is passed
// in and not taken from the values, because an angle may cross from 360 to 0.
void SetSlope(Keyframe& from, Keyframe& to, float change) {
    const float span = to.time - from.time;
    // Two keys at one time would make the slope infinite; they get none.
    const float slope = span > 0.0f ? change / span : 0.0f;
    from.outTangent = slope;
    to.inTangent = slope;
    from.tangentMode = to.tangentMode = VmdLoader::LINEAR_TANGENTS;
}

struct IkEntry {
    std::string name;
    bool enabled = false;
};

struct IkKey {
    std::uint32_t frame = 0;
    std::vector<IkEntry> entries;
};

/// The state curve of every chain: 0 while it works, 1 while it rests. A switch is held off until just before it.
void BuildChainCurves(std::vector<IkKey> keys, VMDAnimation& animation) {
    // Each switch is judged against the last key added to its curve, so the keys must come in
    // order of time. Keys of the same frame stay in file order.
    std::ranges::stable_sort(keys, {}, &IkKey::frame);
    for (const IkKey& key : keys) {
        const float time = FrameTime(key.frame);
        for (const IkEntry& entry : key.entries) {
            auto found = animation.m_ikCurves.find(entry.name);
            if (found == animation.m_ikCurves.end()) {
                found = animation.m_ikCurves.insert({entry.name, Curve()}).first;
                // A chain first named at frame 30, and as off, gets a 0 at the start and so works
                // until then. Frame 1, at about 0.033 s, is already past the limit; frame 0 is
                // not, and its state simply opens the curve.
                if (time > FIRST_FRAME && !entry.enabled) {
                    found.value().AddKey(0.0f, 0.0f);
                }
            }
            Curve& curve = found.value();
            if (!curve.keys.empty()) {
                const float last = curve.keys.back().value;
                // A last value of 0.5 or more means the chain rests, so the two sides are equal
                // exactly when the state changes. For a working chain switched off at 1 s, last is
                // 0 and enabled is false: a 0 goes in at about 0.9967 s, then the 1 at 1 s.
                // Without the held key the change would spread over the whole gap since the key
                // before.
                if ((last >= 0.5f) == entry.enabled) {
                    curve.AddKey(time - SWITCH_LEAD, last);
                }
            }
            curve.AddKey(time, entry.enabled ? 0.0f : 1.0f);
        }
    }
}

std::shared_ptr<VMDAnimation> ReadVmd(ByteView data, const std::string& name) {
    auto animation = std::make_shared<VMDAnimation>(name);
    ByteReader reader(data);
    reader.Skip(SIGNATURE_BYTES + MODEL_NAME_BYTES);

    // Keys of different bones may be mixed in the file, so they are gathered by name before any
    // curve is built.
    OrderedMap<std::string, std::vector<VmdLoader::VMDFrame>> boneFrames;
    std::size_t count = reader.CheckCount(reader.Read<std::int32_t>(), BONE_KEY_BYTES);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string bone = VmdLoader::ReadString(reader, BONE_NAME_BYTES);
        VmdLoader::VMDFrame frame;
        frame.utime = reader.Read<std::uint32_t>();
        frame.time = FrameTime(frame.utime);
        // These reads follow the record's layout. One left out or moved would shift everything
        // read after it.
        frame.posRot = reader.Read<std::array<float, 7>>();
        frame.interpolation = reader.Read<std::array<std::uint8_t, 64>>();
        boneFrames[bone].push_back(frame);
    }
    for (const auto& [bone, frames] : boneFrames) {
        // The list may still be out of order here, because FramesToBoneCurves sorts its own copy.
        animation->m_boneCurves[bone] = VmdLoader::FramesToBoneCurves(frames);
    }

    OrderedMap<std::string, std::vector<VmdLoader::MorphFrame>> morphFrames;
    count = reader.CheckCount(reader.Read<std::int32_t>(), MORPH_KEY_BYTES);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string morph = VmdLoader::ReadString(reader, BONE_NAME_BYTES);
        const float time = FrameTime(reader.Read<std::uint32_t>());
        morphFrames[morph].push_back({time, reader.Read<float>()});
    }
    for (auto [morph, frames] : morphFrames) {
        // The file need not keep a morph's keys in the order of time.
        std::ranges::stable_sort(frames, {}, &VmdLoader::MorphFrame::time);
        std::vector<Keyframe> keys;
        for (const VmdLoader::MorphFrame& frame : frames) {
            keys.push_back({.time = frame.time, .value = frame.value});
        }
        // A morph key holds just a time and a weight, so straight lines between the keys are all
        // there is to play. A lone key stays single here, unlike a bone's.
        VmdLoader::LinearizeTangents(keys);
        animation->m_morphCurves[morph] = Curve{std::move(keys)};
    }

    SkipCounted(reader, CAMERA_KEY_BYTES);
    SkipCounted(reader, LIGHT_KEY_BYTES);
    // The counts of the two optional sections alone take eight bytes, so with no more than that
    // left there can be no key in either.
    if (reader.Remaining() <= OPTIONAL_SECTIONS) {
        return animation;
    }
    SkipCounted(reader, SHADOW_KEY_BYTES);
    // Nine bytes are the least that a key takes: the frame number, the shown flag and the count of
    // its chains. The entries come on top, and their count is checked by itself below.
    std::vector<IkKey> ikKeys(reader.CheckCount(reader.Read<std::int32_t>(), IK_KEY_BYTES));
    for (IkKey& key : ikKeys) {
        key.frame = reader.Read<std::uint32_t>();
        reader.Skip(1);  // whether the model is shown
        key.entries.resize(reader.CheckCount(reader.Read<std::int32_t>(), IK_ENTRY_BYTES));
        for (IkEntry& entry : key.entries) {
            entry.name = VmdLoader::ReadString(reader, IK_NAME_BYTES);
            entry.enabled = reader.Read<std::uint8_t>() != 0;
        }
    }
    BuildChainCurves(std::move(ikKeys), *animation);
    return animation;
}

/// The numbers between commas of `text`, of which there must be at least `least`.
std::optional<std::vector<float>> ReadNumbers(std::string_view text, std::size_t least, const std::string& name) {
    // Parts beyond the first `least` are not looked at, so "1,2,3,x" with 3 gives three numbers.
    // Too few parts give nothing, which ends the reading of the pose, while a part that is no
    // number throws.
    const std::vector<std::string> parts = Split(text, ',');
    if (parts.size() < least) {
        return std::nullopt;
    }
    std::vector<float> numbers;
    for (std::size_t i = 0; i < least; ++i) {
        const std::optional<float> number = ParseFloat(Trim(parts[i]));
        if (!number) {
            throw Error("the pose {} holds '{}' where a number belongs", name, Trim(parts[i]));
        }
        numbers.push_back(*number);
    }
    return numbers;
}

std::shared_ptr<VMDAnimation> ReadVpd(ByteView data, const std::string& name) {
    // Decoded before it is searched: a trail byte of a Shift-JIS character can look like "{".
    const std::string text = VmdLoader::ShiftJISToString(data);
    // The first two semicolons close the head of the file, and bones are searched only behind
    // them. The count in the head is not used: the loop runs until no further block is found.
    const std::size_t parent = text.find(';');
    const std::size_t boneCount = parent == std::string::npos ? parent : text.find(';', parent + 1);
    if (boneCount == std::string::npos) {
        return nullptr;
    }
    auto animation = std::make_shared<VMDAnimation>(name);
    // The lines have lost their line feeds, so each ends with a bare carriage return.
    std::size_t search = boneCount;
    // A block is "{", the bone's name up to the line's end, the position up to a semicolon and, on
    // a later line, the rotation up to another. A block that breaks off ends the loop, and the
    // bones before it are kept.
    for (std::size_t open = text.find('{', search); open != std::string::npos && open > 0;
         open = text.find('{', search)) {
        const std::size_t nameEnd = text.find('\r', open + 1);
        if (nameEnd == std::string::npos) {
            break;
        }
        const std::string bone = text.substr(open + 1, nameEnd - open - 1);
        const std::size_t positionEnd = text.find(';', nameEnd);
        if (positionEnd == std::string::npos) {
            break;
        }
        const auto position = ReadNumbers(std::string_view(text).substr(nameEnd, positionEnd - nameEnd), 3, name);
        if (!position) {
            break;
        }
        // The rotation is looked for from the end of the position's line, so a remark behind the
        // semicolon is passed over and its commas do not reach ReadNumbers. The next "{" is
        // searched from here too.
        search = text.find('\r', positionEnd);
        const std::size_t rotationEnd = search == std::string::npos ? search : text.find(';', search);
        if (rotationEnd == std::string::npos) {
            break;
        }
        const auto rotation = ReadNumbers(std::string_view(text).substr(search, rotationEnd - search), 4, name);
        if (!rotation) {
            break;
        }
        if (animation->m_boneCurves.contains(bone)) {
            throw Error("the pose {} gives the bone {} twice", name, bone);
        }
        // Time and frame number stay zero and the interpolation stays absent, so this is a lone
        // linear key that AddDummyKeyframe later doubles in every channel.
        VmdLoader::VMDFrame frame;
        std::ranges::copy(*position, frame.posRot.begin());
        std::ranges::copy(*rotation, frame.posRot.begin() + 3);
        animation->m_boneCurves[bone] = VmdLoader::FramesToBoneCurves({frame});
    }
    return animation;
}

std::shared_ptr<VMDAnimation> Loaded(const std::string& path, auto read) {
    const std::optional<Bytes> data = ResourcesProvider::LoadData(path);
    // The path doubles as the animation's name and as the name that errors give.
    return data ? read(*data, path) : nullptr;
}

}  // namespace

bool VmdLoader::VMDFrame::IsLinear(int type) const {
    if (!interpolation) {
        return true;
    }
    const auto& bytes = *interpolation;
    // From the channel's own offset, the bytes at 0 and 4 are x and y of the first handle, those
    // at 8 and 12 of the second. With x equal to y in both, the handles lie on the diagonal and
    // the easing is a straight line: 20, 20, 107, 107 is linear, 20, 20, 107, 64 is not.
    return bytes[type] == bytes[type + 4] && bytes[type + 8] == bytes[type + 12];
}

Vec2 VmdLoader::VMDFrame::GetTangent(int type, int ab) const {
    // Throws for a frame without interpolation, so callers ask IsLinear first, which is true for
    // such a frame.
    const auto& bytes = interpolation.value();
    // For the rotation's second handle these are bytes 11 and 15: 64 and 127 give about (0.504,
    // 1).
    return Vec2(bytes[type + 8 * ab], bytes[type + 8 * ab + 4]) / HANDLE_SCALE;
}

std::shared_ptr<VMDAnimation> VmdLoader::Load(const std::string& path) {
    return Loaded(path, [](ByteView data, const std::string& name) {
        return CheckMagic(data, VpdMagic) ? LoadVpd(data, name) : LoadVmd(data, name);
    });
}

std::shared_ptr<VMDAnimation> VmdLoader::LoadVmd(const std::string& path) {
    return Loaded(path, [](ByteView data, const std::string& name) { return LoadVmd(data, name); });
}

std::shared_ptr<VMDAnimation> VmdLoader::LoadVpd(const std::string& path) {
    return Loaded(path, [](ByteView data, const std::string& name) { return LoadVpd(data, name); });
}

std::shared_ptr<VMDAnimation> VmdLoader::LoadVmd(ByteView data, const std::string& name) {
    if (!CheckMagic(data, VmdMagic)) {
        return nullptr;
    }
    try {
        return ReadVmd(data, name);
    } catch (const Error& error) {
        // Puts the motion's name in front of the reader's message. Exceptions of other types pass
        // through unchanged.
        throw Error("the motion {} cannot be read: {}", name, error.what());
    }
}

std::shared_ptr<VMDAnimation> VmdLoader::LoadVpd(ByteView data, const std::string& name) {
    return CheckMagic(data, VpdMagic) ? ReadVpd(data, name) : nullptr;
}

bool VmdLoader::CheckMagic(ByteView data, std::string_view magic) {
    return AsText(data).starts_with(magic);
}

std::string VmdLoader::ReadString(ByteReader& reader, std::size_t count) {
    return ShiftJISToString(reader.Take(count));
}

std::string VmdLoader::ShiftJISToString(ByteView bytes) {
    // Names sit in fields of fixed width, and what follows the zero byte is not part of the name.
    // A name that fills its field has no zero byte, and then the whole field is decoded.
    const auto end = std::ranges::find(bytes, 0);
    const std::string text = DecodeText(bytes.first(end - bytes.begin()), Charset::CODE_PAGE_932);
    return ReplaceAll(text, "\n", "");
}

Curve VmdLoader::FramesToCurve(const std::vector<VMDFrame>& frames, int idx) {
    Curve curve;
    for (const VMDFrame& frame : frames) {
        // The access is checked, so an index outside 0 to 6 throws.
        curve.keys.push_back({.time = frame.time, .value = frame.posRot.at(static_cast<std::size_t>(idx))});
    }
    return curve;
}

VMDAnimation::BoneCurves VmdLoader::FramesToBoneCurves(std::vector<VMDFrame> frames) {
    // The sampling treats neighbours in the list as neighbours in time and takes a segment's
    // easing from the later of the two, so the order must be right before anything else happens.
    std::ranges::stable_sort(frames, {}, &VMDFrame::utime);
    VMDAnimation::BoneCurves curves;
    for (const auto& [channel, curve] : {std::pair(0, &curves.posX), {1, &curves.posY}, {2, &curves.posZ}}) {
        // The order of the steps matters: slopes can be set only once all samples are in, and the
        // doubling comes last because it sets the level tangents of a lone key itself.
        std::vector<Keyframe> keys = KeysOf(SampleFloatCurve(frames, channel));
        LinearizeTangents(keys);
        AddDummyKeyframe(keys);
        curve->keys = std::move(keys);
    }
    // The easing works on whole quaternions, and only its results are turned into angles. Easing
    // three angles apart from one another would lead through other poses between the keys.
    const std::vector<std::pair<float, Quat>> rotations = SampleRotCurve(frames);
    // Each frame gives at least one sample, so this is the case of no frames at all. The curves
    // stay without keys, and AddCurves binds none of them.
    if (rotations.empty()) {
        return curves;
    }
    std::array<std::vector<Keyframe>, 3> angles;
    for (const auto& [time, rotation] : rotations) {
        // The samples that stand for the keys themselves carry the file's quaternion as it was
        // read, so it is brought to unit length here.
        const Vec3 degrees = ToEuler(Normalized(rotation));
        for (int axis = 0; axis < 3; ++axis) {
            angles[axis].push_back({.time = time, .value = degrees[axis]});
        }
    }
    for (const auto& [axis, curve] : {std::pair(0, &curves.rotX), {1, &curves.rotY}, {2, &curves.rotZ}}) {
        LinearizeRotTangents(angles[axis]);
        AddDummyKeyframe(angles[axis]);
        curve->keys = std::move(angles[axis]);
    }
    return curves;
}

std::vector<std::pair<float, float>> VmdLoader::SampleFloatCurve(const std::vector<VMDFrame>& frames, int idx) {
    std::vector<std::pair<float, float>> samples;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const VMDFrame& from = frames[i];
        samples.emplace_back(from.time, from.posRot[idx]);
        // The last frame has no segment after it, and a linear segment needs no samples, since one
        // straight line from key to key is exact.
        if (i + 1 == frames.size() || frames[i + 1].IsLinear(idx)) {
            continue;
        }
        const VMDFrame& to = frames[i + 1];
        for (int j = 1; j < InterpolationSamples; ++j) {
            // Both the time and the value are eased. Between 0 at 0 s and 10 at 1 s, with handles
            // (0.5, 0) and (1, 0.5), the middle sample (j = 4) lies at 0.6875 s with the value
            // 3.125. The clamp keeps samples between their two keys even for a handle byte above
            // 127.
            const Vec2 eased = glm::clamp(SampleBezier(to.GetTangent(idx, 0), to.GetTangent(idx, 1),
                                                       static_cast<float>(j) / InterpolationSamples),
                                          0.0f, 1.0f);
            samples.emplace_back(from.time + (to.time - from.time) * eased.x,
                                 from.posRot[idx] + (to.posRot[idx] - from.posRot[idx]) * eased.y);
        }
    }
    return samples;
}

std::vector<std::pair<float, Quat>> VmdLoader::SampleRotCurve(const std::vector<VMDFrame>& frames) {
    std::vector<std::pair<float, Quat>> samples;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const VMDFrame& from = frames[i];
        samples.emplace_back(from.time, from.Rot());
        if (i + 1 == frames.size() || frames[i + 1].IsLinear(ROTATION)) {
            continue;
        }
        const VMDFrame& to = frames[i + 1];
        for (int j = 1; j < InterpolationSamples; ++j) {
            const Vec2 eased = glm::clamp(SampleBezier(to.GetTangent(ROTATION, 0), to.GetTangent(ROTATION, 1),
                                                       static_cast<float>(j) / InterpolationSamples),
                                          0.0f, 1.0f);
            // The short way round, as the keys' owner would see it.
            Quat end = Normalized(to.Rot());
            const Quat start = Normalized(from.Rot());
            // A quaternion and its negative are the same rotation, so turning the sign changes the
            // way to the end and not the end itself.
            if (glm::dot(start, end) < 0.0f) {
                end = -end;
            }
            samples.emplace_back(from.time + (to.time - from.time) * eased.x, glm::slerp(start, end, eased.y));
        }
    }
    return samples;
}

Vec2 VmdLoader::SampleBezier(Vec2 a, Vec2 b, float t) {
    // Mixes along the three edges from (0, 0) over the handles to (1, 1), then mixes the results
    // until one point is left. Its x is the eased share of time and its y the eased share of the
    // change, so `t` itself is neither.
    const Vec2 first = glm::mix(Vec2(0.0f), a, t);
    const Vec2 second = glm::mix(a, b, t);
    const Vec2 third = glm::mix(b, Vec2(1.0f), t);
    return glm::mix(glm::mix(first, second, t), glm::mix(second, third, t), t);
}

void VmdLoader::LinearizeTangents(std::vector<Keyframe>& keys) {
    // With fewer than two keys nothing is set. The outer tangents of the first and last key keep
    // what they had.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        SetSlope(keys[i - 1], keys[i], keys[i].value - keys[i - 1].value);
    }
}

void VmdLoader::LinearizeRotTangents(std::vector<Keyframe>& keys) {
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const float span = keys[i].time - keys[i - 1].time;
        // SetSlope divides by the span again, so the slope is turned back into a change: from 350
        // to 10 degrees in 0.5 s it is 40 a second, and the change is 20.
        SetSlope(keys[i - 1], keys[i], GetLinearTangentForRotation(keys[i - 1], keys[i]) * span);
    }
}

float VmdLoader::GetLinearTangentForRotation(const Keyframe& from, const Keyframe& to) {
    // The result is a turn in [-180, 180) for angles within a turn of zero. From 350 to 10 the
    // difference is -340, which becomes 20; from 10 to 350 it is 340, which becomes -20. Exactly
    // half a turn goes backwards.
    float change = Mod360(to.value) - Mod360(from.value);
    if (change < 0.0f) {
        change += FULL_TURN;
    }
    if (change >= HALF_TURN) {
        change -= FULL_TURN;
    }
    const float span = to.time - from.time;
    return span > 0.0f ? change / span : 0.0f;
}

void VmdLoader::AddDummyKeyframe(std::vector<Keyframe>& keys) {
    if (keys.size() != 1) {
        return;
    }
    Keyframe copy = keys[0];
    copy.time += DUMMY_KEY_GAP;
    // Level tangents between two equal values keep the curve constant over its short length.
    keys[0].outTangent = 0.0f;
    copy.inTangent = 0.0f;
    keys.push_back(copy);
}

}  // namespace quillora::import3d
