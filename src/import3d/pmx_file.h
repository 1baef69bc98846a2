#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import3d/mmd_loader.h"
#include "platform/render/mesh.h"

// What the model loader reads from a PMX file before it builds anything; only the loader's own sources include this.
namespace quillora::import3d {

struct MaterialRecord {
    std::string name;
    Vec4 diffuse{0.0f};
    Vec3 specular{0.0f};
    float power = 0.0f;
    Vec3 ambient{0.0f};
    std::uint8_t flags = 0;
    int texture = -1;
    int environment = -1;
    std::uint8_t environmentMode = 0;
    bool sharedToon = false;
    int toon = -1;
    std::size_t faceCount = 0;
};

struct BoneRecord {
    std::string name;
    Vec3 position{0.0f};
    int parent = -1;
};

struct MorphRecord {
    std::string name;
    MMDLoader::MorphType type = MMDLoader::MorphType::Vertex;
};

/// Everything that the model is built from, read in full before any object is made.
struct PmxFile {
    std::string name;
    MeshData mesh;
    std::vector<float> edgeScales;
    /// Four a vertex, as the file gives them.
    std::vector<int> vertexBones;
    std::vector<std::uint32_t> faces;
    std::vector<std::string> textures;
    std::vector<MaterialRecord> materials;
    std::vector<BoneRecord> bones;
    std::vector<MMDLoader::IKData> iks;
    std::vector<MMDLoader::InheritTransform> inherits;
    std::vector<MorphRecord> morphs;
    std::vector<MMDLoader::VMorphData> vertexMorphs;
};

/// A file that the reader does not take: logged, and no model.
struct Refusal {
    std::string message;
};

/// Reads the whole file. Nothing for data that does not begin with the signature; a Refusal for a kind of file that is
/// not read; an Error for one that breaks off or whose counts or indices do not fit its tables.
std::optional<PmxFile> ReadPmxFile(ByteView data);

}  // namespace quillora::import3d
