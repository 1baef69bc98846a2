#pragma once

#include "platform/skeletal/reading.h"
#include "platform/skeletal/spine/skeleton_data.h"

namespace quillora::inline platform::skeletal::spine {

/// The work of `ReadSkeleton`: turns an export's names into checked indices, the setup first and then the
/// animations.
class SkeletonReader {
public:
    explicit SkeletonReader(const Atlas& atlas) : m_atlas(atlas) {}

    SkeletonData Read(const Json& root);

private:
    /// An attachment as the file has it. All are listed before any is read, as a linked mesh may precede its parent.
    struct AttachmentSource {
        const Json* json;
        std::string key;
        int slot;
    };

    static Vec4 ReadColor(const Json& json, std::string_view key, std::string_view fallback = "ffffffff");
    static IkSettings ReadIkSettings(const Json& json);
    static TransformMixes ReadTransformMixes(const Json& json);
    static Vec2 ReadPathMixes(const Json& json);

    void ReadBone(const Json& json);
    void ReadSlot(const Json& json);
    void ReadConstraints(const Json& root);
    IkConstraint ReadIk(const Json& json) const;
    TransformConstraint ReadTransform(const Json& json) const;
    PathConstraint ReadPath(const Json& json) const;

    void ReadSkins(const Json& root);
    void ReadSkin(const std::string& name, const Json::Members& slots, const Json& lists);
    Attachment ReadAttachment(int index) const;
    void ReadRegion(const AttachmentSource& source, Attachment& attachment) const;
    void ReadMesh(const AttachmentSource& source, const Json& geometry, Attachment& attachment) const;
    Shape ReadShape(const Json& json, size_t vertexCount) const;
    const AtlasRegion* RegionOf(const AttachmentSource& source) const;

    Animation ReadAnimation(const std::string& name, const Json& json);
    void ReadBoneTimelines(const Json& json, Animation& animation) const;
    void ReadSlotTimelines(const Json& json, Animation& animation);
    void ReadConstraintTimelines(const Json& json, Animation& animation) const;
    void ReadDeformTimelines(const Json& json, Animation& animation) const;
    DrawOrder ReadDrawOrder(const Json& key) const;

    /// The bone or slot called `name`, which `where` gave.
    int Bone(std::string_view name, const Json& where) const { return ReadNamed(m_data.bones, name, "bone", where); }
    int Slot(std::string_view name, const Json& where) const { return ReadNamed(m_data.slots, name, "slot", where); }
    std::vector<int> Bones(const Json& json) const;
    /// The constraint's place in the sequence of all constraints. An error points at `where`, which gave the name.
    int Constraint(ConstraintStep::Kind kind, std::string_view name, const Json& where) const;
    /// None for an empty key.
    int Placeholder(int slot, const std::string& key);
    /// An error points at `where`, which asked for the attachment.
    int AttachmentIn(std::string_view skin, int slot, const std::string& key, const Json& where) const;

    const Atlas& m_atlas;
    SkeletonData m_data;
    std::map<std::pair<int, std::string>, int> m_placeholders;
    std::vector<AttachmentSource> m_sources;
};

}  // namespace quillora::inline platform::skeletal::spine
