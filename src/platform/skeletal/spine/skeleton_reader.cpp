/*
 * Turns a parsed JSON export into skeleton data, replacing names with indices along the way. The
 * sections are read in order of dependence: bones, slots, constraints, skins, then animations,
 * because each looks up names in lists filled before it. Attachments take two passes, first
 * gathered as sources from all skins and then built, so that one can borrow from another. Names
 * that cannot be resolved and malformed values end the reading with an error. A reader serves for
 * one document, since its data is moved out at the end.
 */
#include "platform/skeletal/spine/skeleton_reader.h"

#include "platform/core/ordered_map.h"

namespace quillora::inline platform::skeletal::spine {
namespace {

// The order matters: constraints with equal `order` values apply in the sequence of these lists.
constexpr std::pair<std::string_view, ConstraintStep::Kind> CONSTRAINT_LISTS[] = {
    {"ik", ConstraintStep::Kind::IK},
    {"transform", ConstraintStep::Kind::TRANSFORM},
    {"path", ConstraintStep::Kind::PATH},
};

// `neutralScale` is what an absent scale means: 1 where the pose is a transform of its own, 0
// where it is an offset to be added.
BonePose ReadPose(const Json& json, float neutralScale) {
    return {ReadPair(json, "x", "y"), json.GetFloat("rotation"), ReadPair(json, "scaleX", "scaleY", neutralScale),
            ReadPair(json, "shearX", "shearY")};
}

Inheritance ReadInheritance(const std::string& mode) {
    if (mode == "onlyTranslation") {
        return {.rotation = false, .scale = false, .reflection = false};
    }
    if (mode == "noRotationOrReflection") {
        return {.rotation = false, .reflection = false};
    }
    if (mode == "noScale") {
        return {.scale = false};
    }
    if (mode == "noScaleOrReflection") {
        return {.scale = false, .reflection = false};
    }
    // An absent or unknown mode ends here too and gets the default inheritance.
    return {};
}

}  // namespace

std::shared_ptr<const SkeletonData> ReadSkeleton(std::string_view json, const Atlas& atlas, std::string_view fileName) {
    return ReadJsonFile(fileName, json, [&](const Json& root) {
        // The reader keeps pointers into `root`, so it is created and finished within this
        // callback.
        return std::make_shared<const SkeletonData>(SkeletonReader(atlas).Read(root));
    });
}

SkeletonData SkeletonReader::Read(const Json& root) {
    const std::string version = root.At("skeleton").GetString("spine");
    if (!IsVersionAmong(version, {"3.5", "3.6", "3.7", "3.8"})) {
        throw Error("Spine data of version \"{}\" cannot be played; export it as 3.5 to 3.8", version);
    }
    for (const Json& bone : root.GetArray("bones")) {
        ReadBone(bone);
    }
    for (const Json& slot : root.GetArray("slots")) {
        ReadSlot(slot);
    }
    ReadConstraints(root);
    ReadSkins(root);
    for (const auto& [name, animation] : MembersOf(root, "animations")) {
        m_data.animations.push_back(ReadAnimation(name, animation));
    }
    // Counted only now, because slots and skins add placeholders while they are read.
    m_data.placeholderCount = static_cast<int>(m_placeholders.size());
    return std::move(m_data);
}

Vec4 SkeletonReader::ReadColor(const Json& json, std::string_view key, std::string_view fallback) {
    const std::string hex = json.GetString(key, fallback);
    // The export writes colours without the leading `#` that is added here for the parser.
    const std::optional<Color> color = Color::Parse("#" + hex);
    if (!color) {
        throw ValueError(json.Find(key), fmt::format("\"{}\" is not a colour", hex));
    }
    return {color->r, color->g, color->b, color->a};
}

IkSettings SkeletonReader::ReadIkSettings(const Json& json) {
    return {json.GetFloat("mix", 1.0f), json.GetFloat("softness"), ReadFlag(json, "bendPositive", true),
            ReadFlag(json, "compress", false), ReadFlag(json, "stretch", false)};
}

TransformMixes SkeletonReader::ReadTransformMixes(const Json& json) {
    return {json.GetFloat("rotateMix", 1.0f), json.GetFloat("translateMix", 1.0f), json.GetFloat("scaleMix", 1.0f),
            json.GetFloat("shearMix", 1.0f)};
}

Vec2 SkeletonReader::ReadPathMixes(const Json& json) {
    return ReadPair(json, "rotateMix", "translateMix", 1.0f);
}

void SkeletonReader::ReadBone(const Json& json) {
    // The size of the list before the bone is added is the index that the bone will get.
    if (ReadFlag(json, "skin", false)) {
        m_data.bonesNeedingSkin.push_back(static_cast<int>(m_data.bones.size()));
    }
    // Looked up before this bone is added, so a bone has to come after its parent in the export.
    const int parent = json.Has("parent") ? Bone(json.GetString("parent"), json) : NO_INDEX;
    m_data.bones.push_back({json.GetString("name"), parent, json.GetFloat("length"), ReadPose(json, 1.0f),
                            ReadInheritance(json.GetString("transform"))});
}

void SkeletonReader::ReadSlot(const Json& json) {
    // The slot is not in the list yet, so the list's size is its index. A slot without an
    // attachment gets NO_INDEX.
    const int placeholder = Placeholder(static_cast<int>(m_data.slots.size()), json.GetString("attachment"));
    const Tint tint{ReadColor(json, "color"), ReadColor(json, "dark", "000000")};
    m_data.slots.push_back(
        {json.GetString("name"), Bone(json.GetString("bone"), json), placeholder, tint, ReadBlend(json, "blend")});
}

void SkeletonReader::ReadConstraints(const Json& root) {
    for (const Json& json : root.GetArray("ik")) {
        m_data.iks.push_back(ReadIk(json));
    }
    for (const Json& json : root.GetArray("transform")) {
        m_data.transforms.push_back(ReadTransform(json));
    }
    for (const Json& json : root.GetArray("path")) {
        m_data.paths.push_back(ReadPath(json));
    }
    for (const auto& [list, kind] : CONSTRAINT_LISTS) {
        // Restarts for each kind and counts the same array that filled the kind's own list above,
        // so it is the position in that list.
        int index = 0;
        for (const Json& json : root.GetArray(list)) {
            m_data.constraints.push_back(
                {json.GetString("name"), kind, index++, json.GetInt32("order"), ReadFlag(json, "skin", false)});
        }
    }
    // Sorted before the skins are read, since they store positions in this list. The sort must be
    // stable: an ik and a path constraint that both have order 1 stay in that sequence.
    std::ranges::stable_sort(m_data.constraints, {}, &ConstraintStep::order);
}

IkConstraint SkeletonReader::ReadIk(const Json& json) const {
    const std::vector<int> bones = Bones(json);
    if (bones.empty() || bones.size() > 2) {
        throw ValueError(&json, fmt::format("the constraint \"{}\" needs one bone or two", json.GetString("name")));
    }
    // With one bone, `child` is NO_INDEX; with two, the first listed is `bone` and the second
    // `child`.
    return {.name = json.GetString("name"),
            .bone = bones.front(),
            .child = bones.size() == 2 ? bones.back() : NO_INDEX,
            .target = Bone(json.GetString("target"), json),
            .uniform = ReadFlag(json, "uniform", false),
            .setup = ReadIkSettings(json)};
}

TransformConstraint SkeletonReader::ReadTransform(const Json& json) const {
    return {.bones = Bones(json),
            .target = Bone(json.GetString("target"), json),
            .offset = ReadPose(json, 0.0f),
            .local = ReadFlag(json, "local", false),
            .relative = ReadFlag(json, "relative", false),
            .setup = ReadTransformMixes(json)};
}

PathConstraint SkeletonReader::ReadPath(const Json& json) const {
    PathConstraint constraint;
    constraint.bones = Bones(json);
    constraint.slot = Slot(json.GetString("target"), json);
    constraint.positionIsFraction = json.GetString("positionMode") != "fixed";
    constraint.rotationOffset = json.GetFloat("rotation");
    constraint.setup = {json.GetFloat("position"), json.GetFloat("spacing"), ReadPathMixes(json)};

    // Any mode but "length" and "percent" counts as fixed; likewise below, any rotate mode but
    // "tangent" and "chain" counts as chain scale.
    if (const std::string mode = json.GetString("spacingMode", "length"); mode != "length") {
        constraint.spacing = mode == "percent" ? PathConstraint::Spacing::PERCENT : PathConstraint::Spacing::FIXED;
    }
    if (const std::string mode = json.GetString("rotateMode", "tangent"); mode != "tangent") {
        constraint.turning = mode == "chain" ? PathConstraint::Turning::CHAIN : PathConstraint::Turning::CHAIN_SCALE;
    }
    return constraint;
}

void SkeletonReader::ReadSkins(const Json& root) {
    // Skins come either as an array of objects, which can also list bones and constraints, or as a
    // map from skin name straight to slots. The map form has no such lists, so an empty value
    // stands in for them.
    if (root.Has("skins") && root.At("skins").IsArray()) {
        for (const Json& skin : root.GetArray("skins")) {
            ReadSkin(skin.GetString("name"), MembersOf(skin, "attachments"), skin);
        }
    } else {
        for (const auto& [name, slots] : MembersOf(root, "skins")) {
            ReadSkin(name, slots.AsMap(), Json());
        }
    }
    // Built once all skins are known, because a linked mesh may name a parent in a skin that comes
    // later.
    for (int index = 0; index < std::ssize(m_sources); ++index) {
        m_data.attachments.push_back(ReadAttachment(index));
    }
}

void SkeletonReader::ReadSkin(const std::string& name, const Json::Members& slots, const Json& lists) {
    Skin skin{.name = name, .bones = Bones(lists)};
    for (const auto& [list, kind] : CONSTRAINT_LISTS) {
        for (const Json& constraint : lists.GetArray(list)) {
            skin.constraints.push_back(Constraint(kind, constraint.AsString(), constraint));
        }
    }
    for (const auto& [slotName, attachments] : slots) {
        const int slot = Slot(slotName, attachments);
        for (const auto& [key, json] : attachments.AsMap()) {
            // An empty key has no placeholder number, so there would be nothing to file the
            // attachment under.
            if (!key.empty()) {
                // The index of the source is also the index of the finished attachment, as
                // `ReadSkins` builds one attachment per source in the same order. Skipping a
                // source there would shift every index stored here.
                skin.attachments[Placeholder(slot, key)] = static_cast<int>(m_sources.size());
                m_sources.push_back({&json, key, slot});
            }
        }
    }
    m_data.skins.push_back(std::move(skin));
}

Attachment SkeletonReader::ReadAttachment(int index) const {
    const AttachmentSource& source = m_sources[index];
    const Json& json = *source.json;
    const std::string type = json.GetString("type", "region");
    Attachment attachment;
    attachment.deformSource = index;
    attachment.color = ReadColor(json, "color");

    if (type == "region") {
        ReadRegion(source, attachment);
    } else if (type == "mesh") {
        ReadMesh(source, json, attachment);
    } else if (type == "linkedmesh") {
        // A linked mesh takes its vertices, uvs and triangles from the parent but keeps its own
        // colour and atlas region. With "deform" set to false it also follows its own deform
        // timelines instead of the parent's.
        const int parent = AttachmentIn(json.GetString("skin", "default"), source.slot, json.GetString("parent"), json);
        ReadMesh(source, *m_sources[parent].json, attachment);
        attachment.deformSource = ReadFlag(json, "deform", true) ? parent : index;
    } else if (json.Has("vertexCount")) {
        // The limit is one more than the size because a count, unlike an index, may equal it.
        attachment.shape = ReadShape(json, ReadIndex(json.At("vertexCount"), json.At("vertices").Size() + 1, "vertex"));
    }

    if (type == "clipping") {
        attachment.type = Attachment::Type::CLIPPING;
        attachment.endSlot = json.Has("end") ? Slot(json.GetString("end"), json) : NO_INDEX;
    } else if (type == "path" && attachment.shape.vertexCount >= 6 && attachment.shape.vertexCount % 3 == 0) {
        attachment.type = Attachment::Type::PATH;
        attachment.closed = ReadFlag(json, "closed", false);
        attachment.constantSpeed = ReadFlag(json, "constantSpeed", true);
        attachment.lengths = ReadFloats(json, "lengths");
    }
    return attachment;
}

void SkeletonReader::ReadRegion(const AttachmentSource& source, Attachment& attachment) const {
    const AtlasRegion* region = RegionOf(source);
    // Without a region the attachment keeps its type UNSEEN and is not drawn.
    if (region == nullptr) {
        return;
    }
    const Affine placement = ReadPose(*source.json, 1.0f).Matrix();
    const Vec2 size = ReadPair(*source.json, "width", "height");
    for (const Vec2 corner : KeptCorners(*region)) {
        // Corners are fractions of the picture with y pointing down, while the figure has y up and
        // the picture's centre as origin. For a size of 100 by 50, corner (0, 0) maps to (-50, 25)
        // and (1, 1) to (50, -25), before the placement is applied.
        attachment.shape.points.push_back(placement.MapPoint(Vec2(corner.x - 0.5f, 0.5f - corner.y) * size));
    }
    attachment.shape.vertexCount = attachment.shape.points.size();
    attachment.surface = Surface::OfQuad(m_atlas, *region);
    attachment.type = Attachment::Type::PICTURE;
}

void SkeletonReader::ReadMesh(const AttachmentSource& source, const Json& geometry, Attachment& attachment) const {
    const std::vector<Vec2> uvs = ReadPoints(geometry, "uvs");
    attachment.shape = ReadShape(geometry, uvs.size());
    // The region belongs to the attachment itself, even where `geometry` is that of a linked
    // mesh's parent.
    if (const AtlasRegion* region = RegionOf(source)) {
        attachment.surface = Surface::OfMesh(m_atlas, *region, uvs, ReadTriangles(geometry, uvs.size()));
        attachment.type = Attachment::Type::PICTURE;
    }
}

Shape SkeletonReader::ReadShape(const Json& json, size_t vertexCount) const {
    Shape shape{.vertexCount = vertexCount};
    const Json& numbers = json.At("vertices");
    // Two numbers per vertex mean plain points. Otherwise each vertex is a count followed by that
    // many groups of bone, x, y and weight, so a vertex on 2 bones takes 1 + 2 * 4 = 9 numbers and
    // adds 2 points. The lengths tell the forms apart, since even a single bone takes 5 numbers.
    if (numbers.Size() == vertexCount * 2) {
        shape.points = ReadPoints(json, "vertices");
        return shape;
    }
    size_t next = 0;
    for (uint32_t vertex = 0; vertex < vertexCount; ++vertex) {
        for (int left = ReadIndex(numbers.At(next++), numbers.Size(), "weight"); left > 0; --left, next += 4) {
            shape.points.emplace_back(numbers.At(next + 1).AsFloat(), numbers.At(next + 2).AsFloat());
            // Points and weights grow together, so entry i of one belongs to entry i of the other;
            // `vertex` tells which influences add up to one vertex.
            shape.weights.push_back(
                {vertex, ReadIndex(numbers.At(next), m_data.bones.size(), "bone"), numbers.At(next + 3).AsFloat()});
        }
    }
    return shape;
}

const AtlasRegion* SkeletonReader::RegionOf(const AttachmentSource& source) const {
    // The most specific name wins: "path", then "name", then the key under which the skin lists
    // the attachment.
    return FindRegion(m_atlas, source.json->GetString("path", source.json->GetString("name", source.key)));
}

std::vector<int> SkeletonReader::Bones(const Json& json) const {
    std::vector<int> bones;
    for (const Json& name : json.GetArray("bones")) {
        bones.push_back(Bone(name.AsString(), name));
    }
    return bones;
}

// Answers the position in the sorted list of all constraints, not the index within its kind. The
// kind is compared too, because constraints of different kinds may share a name.
int SkeletonReader::Constraint(ConstraintStep::Kind kind, std::string_view name, const Json& where) const {
    const auto found = std::ranges::find_if(
        m_data.constraints, [&](const ConstraintStep& step) { return step.kind == kind && step.name == name; });
    if (found == m_data.constraints.end()) {
        throw ValueError(&where, fmt::format("there is no constraint \"{}\"", name));
    }
    return static_cast<int>(found - m_data.constraints.begin());
}

int SkeletonReader::Placeholder(int slot, const std::string& key) {
    if (key.empty()) {
        return NO_INDEX;
    }
    // Numbers each pair of slot and key in the order of first use. The first pair gets 0, the next
    // new one 1, and asking for the first again gives 0, as `try_emplace` leaves an existing entry
    // alone. Skins that use the same key in a slot thereby fill the same placeholder.
    return m_placeholders.try_emplace({slot, key}, static_cast<int>(m_placeholders.size())).first->second;
}

int SkeletonReader::AttachmentIn(std::string_view skin, int slot, const std::string& key, const Json& where) const {
    const Skin& holder = m_data.skins[ReadNamed(m_data.skins, skin, "skin", where)];
    // Only looks the placeholder up and, unlike `Placeholder`, adds none; an unknown pair ends in
    // the same error as a skin that does not fill it.
    const int* placeholder = FindValue(m_placeholders, {slot, key});
    const int* attachment = placeholder == nullptr ? nullptr : FindValue(holder.attachments, *placeholder);
    if (attachment == nullptr) {
        throw ValueError(&where, fmt::format("the skin \"{}\" has no attachment \"{}\"", skin, key));
    }
    return *attachment;
}

}  // namespace quillora::inline platform::skeletal::spine
