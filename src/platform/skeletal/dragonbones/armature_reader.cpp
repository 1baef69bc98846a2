/*
 * Builds the data of one armature from its JSON, turning names into indices as it goes. Bones are
 * read first because slots, constraints and mesh weights look their bones up among those already
 * stored; the skin then fills the slots, and animations come last. Meshes take two passes: the
 * skin pass notes each one in `m_meshes` with a pointer to its JSON, and `ReadMesh` later fills
 * the display it reserved. The JSON and the atlas must therefore outlive the reader, which serves
 * for a single `Read`.
 */
#include "platform/skeletal/dragonbones/armature_reader.h"

#include <map>

#include "platform/core/log.h"

namespace quillora::inline platform::skeletal::dragonbones {
namespace {

constexpr float DEFAULT_FRAME_RATE = 24.0f;

// Takes six consecutive numbers from `first` on as three pairs: the two axes, then the origin.
Affine ReadMatrix(const Json& numbers, size_t first) {
    const auto pair = [&](size_t at) {
        return Vec2(numbers.At(first + at).AsFloat(), numbers.At(first + at + 1).AsFloat());
    };
    return {pair(0), pair(2), pair(4)};
}

// An action comes in one of three forms: an array of verb and name, an object with `gotoAndPlay`,
// or an object with a numeric type. In the array form any verb but `gotoAndStop` plays. An unknown
// type answers nothing, and `ReadActions` then drops the entry.
std::optional<Action> ReadAction(const Json& json) {
    constexpr int EVENT_TYPE = 10;
    constexpr int SOUND_TYPE = 11;
    if (json.IsArray()) {
        return Action{json.At(0).AsString() == "gotoAndStop" ? Action::Type::STOP : Action::Type::PLAY,
                      json.At(1).AsString()};
    }
    if (json.Has("gotoAndPlay")) {
        return Action{Action::Type::PLAY, json.GetString("gotoAndPlay")};
    }
    switch (json.GetInt32("type")) {
        case 0:
            return Action{Action::Type::PLAY, json.GetString("name")};
        case EVENT_TYPE:
            return Action{Action::Type::EVENT, json.GetString("name")};
        case SOUND_TYPE:
            return Action{Action::Type::SOUND, json.GetString("name")};
        default:
            return std::nullopt;
    }
}

// The name under which the atlas or the armature list knows the display; `path` wins over the
// display's own name, which may differ.
std::string PathOf(const Json& display) {
    return display.GetString("path", display.GetString("name"));
}

}  // namespace

ArmatureData ArmatureReader::Read(const Json& json) {
    m_data.name = json.GetString("name");
    m_data.defaultActions = ReadActions(json, "defaultActions");
    // The armature's own rate wins over the one of the whole export. It has to be settled before
    // the animations are read, since their frames become seconds through it.
    m_frameRate = json.GetFloat("frameRate", m_root.GetFloat("frameRate", DEFAULT_FRAME_RATE));
    if (m_frameRate <= 0.0f) {
        throw ValueError(&json, fmt::format("the armature \"{}\" has no frame rate", m_data.name));
    }

    ReadBones(json);
    for (const Json& slot : json.GetArray("slot")) {
        ReadSlot(slot);
    }
    for (const Json& ik : json.GetArray("ik")) {
        m_data.iks.push_back(ReadIk(ik));
    }
    // A limb must be bent before a bone that hangs on it is aimed.
    std::ranges::stable_sort(m_data.iks, {}, &IkConstraint::bone);

    // Later skins are ignored. The JSON slots go along because `ReadSkin` falls back on their
    // actions.
    if (!json.GetArray("skin").empty()) {
        ReadSkin(json.GetArray("skin").front(), json.GetArray("slot"));
    }
    for (const Json& animation : json.GetArray("animation")) {
        m_data.animations.push_back(ReadAnimation(animation));
    }
    // Leaves `m_data` moved from, so a reader cannot be used for a second armature.
    return std::move(m_data);
}

// The file gives each axis its own angle, while a pose wants a rotation and the shear left over.
// With `skX` 30 and `skY` 10 the rotation is 10 and the shear 20; equal angles are a pure
// rotation. Without a transform the default pose stands.
BonePose ArmatureReader::ReadPose(const Json& owner) {
    const Json* transform = owner.Find("transform");
    if (transform == nullptr) {
        return {};
    }
    const Vec2 skew = ReadPair(*transform, "skX", "skY");
    return {ReadPair(*transform, "x", "y"),
            skew.y,
            ReadPair(*transform, "scX", "scY", 1.0f),
            {0.0f, WrapDegrees(skew.x - skew.y)}};
}

// Multipliers are percentages and offsets are in 255ths: `rM` 50 gives a light of 0.5, and `rO` 51
// an offset of 0.2. Absent members leave the colour unchanged.
Tint ArmatureReader::ReadTint(const Json& owner, std::string_view key) {
    const Json* color = owner.Find(key);
    if (color == nullptr) {
        return {};
    }
    return {.light = Vec4(ReadPair(*color, "rM", "gM", 100.0f), ReadPair(*color, "bM", "aM", 100.0f)) / 100.0f,
            .offset = Vec4(ReadPair(*color, "rO", "gO"), ReadPair(*color, "bO", "aO")) / 255.0f};
}

IkSettings ArmatureReader::ReadIkSettings(const Json& json) {
    return {.mix = json.GetFloat("weight", 1.0f), .bendPositive = ReadFlag(json, "bendPositive", true)};
}

Actions ArmatureReader::ReadActions(const Json& owner, std::string_view key) {
    Actions actions;
    for (const Json& json : owner.GetArray(key)) {
        if (std::optional<Action> action = ReadAction(json)) {
            actions.push_back(std::move(*action));
        }
    }
    return actions;
}

// A parent is looked up among the bones stored so far, so it has to be listed before its children,
// and its index is lower than theirs.
void ArmatureReader::ReadBones(const Json& json) {
    const bool inArmatureSpace = ReadFlag(m_root, "isGlobal", false);
    // The matrices as the file has them. `setup` may be rewritten relative to the parent below,
    // but children still need the parent's original matrix.
    std::vector<Affine> written;
    for (const Json& entry : json.GetArray("bone")) {
        BoneData bone{entry.GetString("name"),
                      NO_INDEX,
                      entry.GetFloat("length"),
                      ReadPose(entry),
                      {ReadFlag(entry, "inheritTranslation", true), ReadFlag(entry, "inheritRotation", true),
                       ReadFlag(entry, "inheritScale", true), ReadFlag(entry, "inheritReflection", true)}};
        written.push_back(bone.setup.Matrix());
        if (const std::string parent = entry.GetString("parent"); !parent.empty()) {
            bone.parent = Bone(parent, entry);
            if (inArmatureSpace) {
                // Takes the parent's placement out again: with unturned bones, a parent at x 100
                // and a child written at x 130 leave the child at x 30.
                bone.setup = BonePose::FromMatrix(written[bone.parent].Inverse() * written.back());
            }
        }
        m_data.bones.push_back(std::move(bone));
    }
}

void ArmatureReader::ReadSlot(const Json& json) {
    m_data.slots.push_back({.name = json.GetString("name"),
                            .bone = Bone(json.GetString("parent"), json),
                            .displayIndex = json.GetInt32("displayIndex"),
                            .tint = ReadTint(json, "color"),
                            .blend = ReadBlend(json, "blendMode")});
}

IkConstraint ArmatureReader::ReadIk(const Json& json) const {
    IkConstraint constraint{.name = json.GetString("name"),
                            .bone = Bone(json.GetString("bone"), json),
                            .target = Bone(json.GetString("target"), json),
                            .setup = ReadIkSettings(json)};
    // The file names the lower bone of a two-bone chain, while the constraint starts at the upper
    // one. Bone 5 with parent 4 and a positive `chain` becomes bone 4 with child 5. A bone without
    // a parent keeps a one-bone constraint.
    if (const int parent = m_data.bones[constraint.bone].parent; json.GetInt32("chain") > 0 && parent != NO_INDEX) {
        constraint.child = std::exchange(constraint.bone, parent);
    }
    return constraint;
}

void ArmatureReader::ReadSkin(const Json& skin, const Json::Items& slots) {
    m_skinName = skin.GetString("name");
    for (const Json& entry : skin.GetArray("slot")) {
        const int slot = FindNamed(m_data.slots, entry.GetString("name"));
        // Skin entries for unknown slots are passed over rather than refused.
        if (slot == NO_INDEX) {
            continue;
        }
        std::vector<Display>& displays = m_data.slots[slot].displays;
        for (const Json& json : entry.GetArray("display")) {
            if (json.GetString("type") == "mesh") {
                // Must precede the `push_back` below, as the present size is the index that this
                // display is about to get.
                m_meshes.push_back({&json, slot, static_cast<int>(displays.size()), json.GetString("name"), {}});
            }
            displays.push_back(ReadDisplay(json));
            if (displays.back().actions.empty()) {
                // `slot` fits both lists, because `ReadSlot` stored one slot for each JSON entry,
                // in order.
                displays.back().actions = ReadActions(slots[slot], "actions");
            }
        }
    }
    // Only now, as a shared mesh may precede the one it borrows from.
    m_data.meshCount = static_cast<int>(m_meshes.size());
    for (int mesh = 0; mesh < m_data.meshCount; ++mesh) {
        ReadMesh(mesh);
    }
}

// A null entry still yields an unseen display, which keeps the indices of those after it right. A
// mesh also leaves here unseen, with just its name and transform, until `ReadMesh` completes it.
Display ArmatureReader::ReadDisplay(const Json& json) const {
    Display display;
    if (json.IsNull()) {
        return display;
    }
    display.name = json.GetString("name");
    display.transform = ReadPose(json).Matrix();
    const std::string type = json.GetString("type", "image");

    if (type == "armature") {
        const Json::Items& armatures = m_root.GetArray("armature");
        const auto found =
            std::ranges::find(armatures, PathOf(json), [](const Json& item) { return item.GetString("name"); });
        if (found == armatures.end()) {
            Log::Warning("There is no armature \"{}\" to nest", PathOf(json));
            return display;
        }
        display.type = Display::Type::ARMATURE;
        // The position in the JSON is also the index in the document, so an armature that has not
        // been read yet can be nested.
        display.armature = static_cast<int>(found - armatures.begin());
        display.actions = ReadActions(json, "actions");
    } else if (const AtlasRegion* region = type == "image" ? FindRegion(m_atlas, PathOf(json)) : nullptr) {
        const Vec2 pivot = json.Has("pivot") ? ReadPair(json.At("pivot"), "x", "y", 0.5f) : Vec2(0.5f);
        // Corners and pivot are fractions of the untrimmed picture, so trimming does not shift it.
        // For a width of 100, a pivot of 0.5 and an atlas scale of 0.5, the left edge at 0 lands
        // on -100.
        for (const Vec2 corner : KeptCorners(*region)) {
            display.shape.points.push_back((corner - pivot) * region->wholeSize / m_atlas.scale);
        }
        display.shape.vertexCount = display.shape.points.size();
        display.surface = Surface::OfQuad(m_atlas, *region);
        display.type = Display::Type::PICTURE;
    }
    return display;
}

// Vertices, uvs, weights and triangles come from the source mesh, but the picture comes from the
// mesh's own path. Without a region for it the display stays unseen, though its shape is still
// filled.
void ArmatureReader::ReadMesh(int index) {
    Mesh& mesh = m_meshes[index];
    Display& display = m_data.slots[mesh.slot].displays[mesh.display];
    const int source = GeometrySource(index);
    const Json& geometry = *m_meshes[source].json;
    const bool followsSource = ReadFlag(*mesh.json, "inheritDeform", ReadFlag(*mesh.json, "inheritFFD", true));
    display.deformSource = followsSource ? source : index;

    const std::vector<Vec2> uvs = ReadPoints(geometry, "uvs");
    display.shape.points = ReadPoints(geometry, "vertices");
    display.shape.vertexCount = display.shape.points.size();
    // Compared before the weights are read, since those replace the points with one per weight;
    // `vertexCount` keeps the number of real vertices.
    if (uvs.size() != display.shape.vertexCount) {
        throw ValueError(&geometry, fmt::format("the mesh \"{}\" has {} vertices but {} uvs", mesh.name,
                                                display.shape.vertexCount, uvs.size()));
    }
    if (!geometry.GetArray("weights").empty()) {
        mesh.bindings = ReadWeights(geometry, display.shape);
    }
    if (const AtlasRegion* region = FindRegion(m_atlas, PathOf(*mesh.json))) {
        display.surface = Surface::OfMesh(m_atlas, *region, uvs, ReadTriangles(geometry, uvs.size()));
        display.type = Display::Type::PICTURE;
    }
}

// Prefers a mesh of the same slot, then searches all slots. Meshes that share in turn are passed
// over, so the answer always has geometry of its own.
int ArmatureReader::GeometrySource(int mesh) const {
    const std::string shared = m_meshes[mesh].json->GetString("share");
    if (shared.empty()) {
        return mesh;
    }
    const int neighbour = FindMesh(m_meshes[mesh].slot, shared);
    if (neighbour != NO_INDEX && !m_meshes[neighbour].json->Has("share")) {
        return neighbour;
    }
    const auto found = std::ranges::find_if(
        m_meshes, [&](const Mesh& other) { return other.name == shared && !other.json->Has("share"); });
    if (found == m_meshes.end()) {
        throw ValueError(m_meshes[mesh].json, fmt::format("there is no mesh \"{}\" to share", shared));
    }
    return static_cast<int>(found - m_meshes.begin());
}

// Rewrites the shape's points from one per vertex to one per weight, each in the space of its
// bone. Points, weights and the returned bindings run in parallel, so one index serves all three.
std::vector<Affine> ArmatureReader::ReadWeights(const Json& geometry, Shape& shape) const {
    const Affine meshToArmature = ReadMatrix(geometry.At("slotPose"), 0);
    const Json& bonePoses = geometry.At("bonePose");
    std::map<int, Affine> meshToBone;
    // Each group of seven is a bone index followed by the six numbers of its matrix.
    for (size_t i = 0; i < bonePoses.Size(); i += 7) {
        meshToBone[ReadIndex(bonePoses.At(i), m_data.bones.size(), "bone")] =
            ReadMatrix(bonePoses, i + 1).Inverse() * meshToArmature;
    }

    const std::vector<Vec2> vertices = std::exchange(shape.points, {});
    const Json& weights = geometry.At("weights");
    std::vector<Affine> bindings;
    size_t next = 0;
    for (uint32_t vertex = 0; vertex < vertices.size(); ++vertex) {
        // Each vertex has a count, then that many pairs of bone and weight: 2, 0, 0.75, 3, 0.25
        // ties it to bones 0 and 3 and uses five numbers.
        for (int left = ReadIndex(weights.At(next++), weights.Size(), "weight"); left > 0; --left, next += 2) {
            const int bone = ReadIndex(weights.At(next), m_data.bones.size(), "bone");
            // Without this check the lookup below would quietly insert a default matrix for the
            // bone.
            if (!meshToBone.contains(bone)) {
                throw ValueError(
                    &weights.At(next),
                    fmt::format("a mesh is weighted to the bone \"{}\" but not bound to it", m_data.bones[bone].name));
            }
            bindings.push_back(meshToBone[bone]);
            shape.points.push_back(bindings.back().MapPoint(vertices[vertex]));
            shape.weights.push_back({vertex, bone, weights.At(next + 1).AsFloat()});
        }
    }
    return bindings;
}

int ArmatureReader::FindMesh(int slot, std::string_view name) const {
    const auto found =
        std::ranges::find_if(m_meshes, [&](const Mesh& mesh) { return mesh.slot == slot && mesh.name == name; });
    return found == m_meshes.end() ? NO_INDEX : static_cast<int>(found - m_meshes.begin());
}

}  // namespace quillora::inline platform::skeletal::dragonbones
