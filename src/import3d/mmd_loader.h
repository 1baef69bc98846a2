#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "import3d/mmd_model.h"
#include "platform/core/bytes.h"

namespace quillora::import3d {

/// Reads a PMX 2.0 model into a ready object: a mesh with a submesh and a material for each of the file's materials,
/// the bone objects with their chains and inherited transforms, and the vertex morphs packed into a float texture. The
/// object carries an MMDModel, which poses it from then on.
///
/// Of the rest of the file, the bone tails and axes, the other kinds of morph, the display frames, the rigid bodies
/// and the joints are read over and dropped: nothing here simulates physics.
class MMDLoader {
public:
    enum class MorphType { Group, Vertex, Bone, UV0, UV1, UV2, UV3, UV4, Material };
    enum class RigidShapeType { Sphere, Box, Capsule };
    enum class RigidKinematicState { Static, Dynamic, Aligned };

    struct IKLink {
        int idx = 0;
        bool hasLimit = false;
        /// Radians.
        Vec3 limitFrom{0.0f};
        Vec3 limitTo{0.0f};
    };

    struct IKData {
        /// The bone that carries the chain, whose position is the goal.
        int targetIdx = 0;
        int effIdx = 0;
        int iterations = 0;
        float fact = 0.0f;
        std::vector<IKLink> links;
    };

    struct InheritTransform {
        int srcIdx = 0;
        int dstIdx = 0;
        float k = 0.0f;
        bool pos = false;
        bool rot = false;
    };

    struct VMorphData {
        /// The morph's place among all morphs.
        int idx = 0;
        std::vector<int> ind;
        std::vector<Vec3> pos;
    };

    struct RigidBody {
        std::string name;
        int bone = 0;
        std::uint8_t collisionGroup = 0;
        std::uint16_t collisionMask = 0;
        RigidShapeType type = RigidShapeType::Sphere;
        Vec3 pos{0.0f};
        Vec3 rot{0.0f};
        Vec3 size{0.0f};
        float velAttenuation = 0.0f;
        float rotAttenuation = 0.0f;
        float mass = 0.0f;
        float restriction = 0.0f;
        float friction = 0.0f;
        RigidKinematicState kinematicState = RigidKinematicState::Static;
    };

    /// Loads the file through the current resource provider. Nothing comes back when the provider has no such file or
    /// when the file is of a kind that is not read, which is logged. A file that breaks off, or whose counts or indices
    /// do not fit its tables, throws an Error that names it. In every case that gives no model, nothing is left in the
    /// scene.
    static Handle<MMDModel> LoadPmx(const std::string& path);
    /// The same for bytes at hand; `path` names them and is where their textures are looked for.
    static Handle<MMDModel> LoadPmx(ByteView data, const std::string& path);

    /// A text of the file: a byte length, then UTF-16LE. The encoding is not consulted, since only UTF-16LE files are
    /// taken.
    static std::string ReadString(ByteReader& reader, int encoding);
    static Vec3 ReadVec3(ByteReader& reader);
    /// A signed index of 1, 2 or 4 bytes; any other size gives 0 and reads nothing.
    static int ReadIdx(ByteReader& reader, int size);
    /// A vertex index: unsigned in 1 or 2 bytes, signed in 4.
    static int ReadUIdx(ByteReader& reader, int size);

    /// A copy of `length` elements of `source` from `offset`, which must lie within it.
    template <class T>
    static std::vector<T> Slice(std::span<const T> source, std::size_t offset, std::size_t length) {
        const std::span<const T> part = source.subspan(offset, length);
        return {part.begin(), part.end()};
    }
};

}  // namespace quillora::import3d
