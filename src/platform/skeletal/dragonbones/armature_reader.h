#pragma once

#include "platform/skeletal/dragonbones/armature_data.h"
#include "platform/skeletal/reading.h"

namespace quillora::inline platform::skeletal::dragonbones {

/// The work of `ReadDocument` for one armature: turns names into checked indices and frames into seconds.
class ArmatureReader {
public:
    ArmatureReader(const Json& root, const Atlas& atlas) : m_root(root), m_atlas(atlas) {}

    ArmatureData Read(const Json& json);

private:
    /// What is needed to read the deform keys of a mesh.
    struct Mesh {
        const Json* json;
        int slot;
        int display;
        std::string name;
        /// For a weighted mesh: from the space of its vertices to the bone of each weight.
        std::vector<Affine> bindings;
    };

    static BonePose ReadPose(const Json& owner);
    static Tint ReadTint(const Json& owner, std::string_view key);
    static IkSettings ReadIkSettings(const Json& json);
    static Actions ReadActions(const Json& owner, std::string_view key);

    void ReadBones(const Json& json);
    void ReadSlot(const Json& json);
    IkConstraint ReadIk(const Json& json) const;
    void ReadSkin(const Json& skin, const Json::Items& slots);
    Display ReadDisplay(const Json& json) const;
    void ReadMesh(int index);
    int GeometrySource(int mesh) const;
    std::vector<Affine> ReadWeights(const Json& geometry, Shape& shape) const;

    Animation ReadAnimation(const Json& json) const;
    BoneChannel ReadBoneChannel(const Json& json) const;
    void ReadSlotChannels(const Json& json, Animation& animation) const;
    void ReadDeformChannel(const Json& json, Animation& animation) const;
    DrawOrder ReadDrawOrder(const Json& key) const;

    /// The bone called `name`, which `where` gave.
    int Bone(std::string_view name, const Json& where) const { return ReadNamed(m_data.bones, name, "bone", where); }
    int FindMesh(int slot, std::string_view name) const;

    const Json& m_root;
    const Atlas& m_atlas;
    ArmatureData m_data;
    float m_frameRate = 0.0f;
    std::string m_skinName;
    std::vector<Mesh> m_meshes;
};

}  // namespace quillora::inline platform::skeletal::dragonbones
