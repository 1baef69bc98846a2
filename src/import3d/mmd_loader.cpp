#include "import3d/mmd_loader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

#include "content/cache/shared_textures.h"
#include "content/resources/resources_provider.h"
#include "platform/codec/charset.h"
#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/gpu/gpu.h"
#include "platform/render/mesh.h"
#include "platform/scene/world.h"

namespace quillora::import3d {
namespace {

using content::ResourcesProvider;

constexpr std::string_view SHADER = "PMX Shader";
constexpr float VERSION = 2.0f;
constexpr int HEADER_SIZES = 8;
constexpr int UTF16_LE = 0;
constexpr int ADDITIONAL_UV_BYTES = 16;
constexpr int SDEF_VECTOR_BYTES = 36;
constexpr int MATERIAL_MORPH_BYTES = 113;
constexpr std::int64_t MORPH_TEXTURE_WIDTH = 512;
constexpr float LIMIT_TOLERANCE = 0.001f;

// The fewest bytes that one record can take before its indices, so that a count can be checked against what remains
// before anything is allocated for it.
constexpr std::size_t LEAST_VERTEX = 37;
constexpr std::size_t LEAST_MATERIAL = 84;
constexpr std::size_t LEAST_BONE = 26;
constexpr std::size_t LEAST_MORPH = 14;
constexpr std::size_t LEAST_DISPLAY_FRAME = 13;
constexpr std::size_t LEAST_RIGID_BODY = 69;
constexpr std::size_t LEAST_JOINT = 9;

namespace BoneFlag {
constexpr std::uint16_t TAIL_IS_BONE = 0x0001;
constexpr std::uint16_t IK = 0x0020;
constexpr std::uint16_t INHERIT_ROTATION = 0x0100;
constexpr std::uint16_t INHERIT_POSITION = 0x0200;
constexpr std::uint16_t FIXED_AXIS = 0x0400;
constexpr std::uint16_t LOCAL_AXES = 0x0800;
constexpr std::uint16_t EXTERNAL_PARENT = 0x2000;
}  // namespace BoneFlag

enum WeightKind : std::uint8_t { BDEF1, BDEF2, BDEF4, SDEF };

/// The header's index widths, in bytes.
struct IndexSizes {
    int vertex = 0;
    int texture = 0;
    int material = 0;
    int bone = 0;
    int morph = 0;
    int rigidBody = 0;
};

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

[[noreturn]] void BadIndex(std::string_view what, std::int64_t index, std::size_t count) {
    throw Error("the {} index {} lies outside a table of {}", what, index, count);
}

void CheckIndex(std::string_view what, std::int64_t index, std::size_t count) {
    if (index < 0 || std::cmp_greater_equal(index, count)) {
        BadIndex(what, index, count);
    }
}

/// -1 and below stand for none.
int OptionalIndex(std::string_view what, int index, std::size_t count) {
    if (index >= 0 && std::cmp_greater_equal(index, count)) {
        BadIndex(what, index, count);
    }
    return index;
}

template <class T>
T Read(ByteReader& reader) {
    return reader.Read<T>();
}

Vec2 ReadVec2(ByteReader& reader) {
    const float x = Read<float>(reader);
    return {x, Read<float>(reader)};
}

Vec4 ReadVec4(ByteReader& reader) {
    const Vec3 xyz = MMDLoader::ReadVec3(reader);
    return {xyz, Read<float>(reader)};
}

void SkipString(ByteReader& reader) {
    const auto length = Read<std::int32_t>(reader);
    if (length > 0) {
        reader.Skip(reader.CheckCount(length));
    }
}

/// Reads the counted items, after checking that so many items of at least `leastSize` bytes can still follow.
template <class ReadOne>
void ReadEach(ByteReader& reader, std::size_t leastSize, ReadOne readOne) {
    const std::size_t count = reader.CheckCount(Read<std::int32_t>(reader), leastSize);
    for (std::size_t i = 0; i < count; ++i) {
        readOne(i, count);
    }
}

class PmxReader {
public:
    explicit PmxReader(ByteView data) : m_reader(data) {}

    /// Nothing for data that does not begin with the signature.
    std::optional<PmxFile> ReadFile() {
        const ByteView signature = m_reader.Take(4);
        // The fourth byte is not compared: it varies among writers.
        if (AsText(signature.first(3)) != "PMX") {
            return std::nullopt;
        }
        ReadHeader();
        ReadVertices();
        ReadFaces();
        ReadEach(m_reader, 4, [&](std::size_t, std::size_t) {
            m_file.textures.push_back(MMDLoader::ReadString(m_reader, UTF16_LE));
        });
        ReadMaterials();
        ReadBones();
        ReadMorphs();
        SkipDisplayFrames();
        ReadRigidBodies();
        ReadJoints();
        return std::move(m_file);
    }

private:
    std::string Text() { return MMDLoader::ReadString(m_reader, UTF16_LE); }
    int Index(int size) { return MMDLoader::ReadIdx(m_reader, size); }

    void ReadHeader() {
        const auto version = Read<float>(m_reader);
        if (version != VERSION) {
            throw Refusal{fmt::format("Unsupported PMX version: {}", version)};
        }
        if (Read<std::uint8_t>(m_reader) != HEADER_SIZES) {
            throw Refusal{"Unsupported PMX: unsuppoerted header"};
        }
        const ByteView sizes = m_reader.Take(HEADER_SIZES);
        if (sizes[0] != UTF16_LE) {
            throw Refusal{"Unsupported PMX: unsupported text encoding"};
        }
        m_additionalUvs = sizes[1];
        m_sizes = {sizes[2], sizes[3], sizes[4], sizes[5], sizes[6], sizes[7]};
        m_file.name = Text();
        SkipString(m_reader);
        SkipString(m_reader);
        SkipString(m_reader);
    }

    void ReadVertices() {
        const auto count = Read<std::int32_t>(m_reader);
        if (count == 0) {
            throw Refusal{"Unsupported PMX: no verts found"};
        }
        const std::size_t vertices =
            m_reader.CheckCount(count, LEAST_VERTEX + ADDITIONAL_UV_BYTES * m_additionalUvs + m_sizes.bone);
        MeshData& mesh = m_file.mesh;
        mesh.positions.reserve(vertices);
        m_file.vertexBones.reserve(vertices * 4);
        for (std::size_t i = 0; i < vertices; ++i) {
            mesh.positions.push_back(MMDLoader::ReadVec3(m_reader));
            mesh.normals.push_back(MMDLoader::ReadVec3(m_reader));
            const Vec2 uv = ReadVec2(m_reader);
            mesh.uv.emplace_back(uv.x, 1.0f - uv.y);
            m_reader.Skip(static_cast<std::uint64_t>(ADDITIONAL_UV_BYTES) * m_additionalUvs);
            std::array<int, 4> bones{};
            Vec4 weights(0.0f);
            const auto kind = Read<std::uint8_t>(m_reader);
            switch (kind) {
                case BDEF1:
                    bones[0] = Index(m_sizes.bone);
                    weights.x = 1.0f;
                    break;
                case BDEF2:
                case SDEF: {
                    const bool spherical = kind == SDEF;
                    bones[0] = Index(m_sizes.bone);
                    bones[1] = Index(m_sizes.bone);
                    weights.x = Read<float>(m_reader);
                    weights.y = 1.0f - weights.x;
                    // A spherical blend is drawn as the plain blend of its two bones.
                    if (spherical) {
                        m_reader.Skip(SDEF_VECTOR_BYTES);
                    }
                    break;
                }
                case BDEF4:
                    for (int& bone : bones) {
                        bone = Index(m_sizes.bone);
                    }
                    // As given: the weights are not made to add up to 1.
                    weights = ReadVec4(m_reader);
                    break;
                default:
                    throw Refusal{"pmx load error: invalid skining\n"};
            }
            m_file.vertexBones.insert(m_file.vertexBones.end(), bones.begin(), bones.end());
            mesh.tangents.push_back(weights);
            m_file.edgeScales.push_back(Read<float>(m_reader));
        }
    }

    void ReadFaces() {
        if (m_sizes.vertex != 1 && m_sizes.vertex != 2 && m_sizes.vertex != 4) {
            throw Refusal{"pmx load error: invalid index size"};
        }
        const std::size_t vertices = m_file.mesh.positions.size();
        m_file.faces.resize(m_reader.CheckCount(Read<std::int32_t>(m_reader), m_sizes.vertex));
        for (std::uint32_t& face : m_file.faces) {
            const int index = MMDLoader::ReadUIdx(m_reader, m_sizes.vertex);
            CheckIndex("face's vertex", index, vertices);
            face = static_cast<std::uint32_t>(index);
        }
    }

    void ReadMaterials() {
        const std::size_t textures = m_file.textures.size();
        ReadEach(m_reader, LEAST_MATERIAL + 2 * m_sizes.texture, [&](std::size_t, std::size_t) {
            MaterialRecord& material = m_file.materials.emplace_back();
            material.name = Text();
            SkipString(m_reader);
            material.diffuse = ReadVec4(m_reader);
            material.specular = MMDLoader::ReadVec3(m_reader);
            material.power = Read<float>(m_reader);
            material.ambient = MMDLoader::ReadVec3(m_reader);
            material.flags = Read<std::uint8_t>(m_reader);
            m_reader.Skip(16 + 4);  // edge colour and size
            material.texture = OptionalIndex("texture", Index(m_sizes.texture), textures);
            material.environment = OptionalIndex("texture", Index(m_sizes.texture), textures);
            material.environmentMode = Read<std::uint8_t>(m_reader);
            material.sharedToon = Read<std::uint8_t>(m_reader) != 0;
            material.toon = material.sharedToon ? Read<std::int8_t>(m_reader)
                                                : OptionalIndex("texture", Index(m_sizes.texture), textures);
            SkipString(m_reader);
            material.faceCount = m_reader.CheckCount(Read<std::int32_t>(m_reader), 0);
        });
        std::size_t used = 0;
        for (const MaterialRecord& material : m_file.materials) {
            if (material.faceCount > m_file.faces.size() - used) {
                throw Error("the material {} takes {} face indices where {} are left", material.name,
                            material.faceCount, m_file.faces.size() - used);
            }
            used += material.faceCount;
        }
    }

    void ReadBones() {
        std::vector<std::int64_t> inheritSources;
        std::vector<std::int64_t> linkBones;
        ReadEach(m_reader, LEAST_BONE + 2 * m_sizes.bone, [&](std::size_t i, std::size_t) {
            BoneRecord& bone = m_file.bones.emplace_back();
            bone.name = Text();
            SkipString(m_reader);
            bone.position = MMDLoader::ReadVec3(m_reader);
            bone.parent = Index(m_sizes.bone);
            m_reader.Skip(4);  // deform layer
            const auto flags = Read<std::uint16_t>(m_reader);
            m_reader.Skip((flags & BoneFlag::TAIL_IS_BONE) != 0 ? m_sizes.bone : 12);
            if ((flags & (BoneFlag::INHERIT_ROTATION | BoneFlag::INHERIT_POSITION)) != 0) {
                const int source = Index(m_sizes.bone);
                const float k = Read<float>(m_reader);
                if (source >= 0) {
                    m_file.inherits.push_back({source, static_cast<int>(i), k,
                                               (flags & BoneFlag::INHERIT_POSITION) != 0,
                                               (flags & BoneFlag::INHERIT_ROTATION) != 0});
                }
            }
            if ((flags & BoneFlag::FIXED_AXIS) != 0) {
                m_reader.Skip(12);
            }
            if ((flags & BoneFlag::LOCAL_AXES) != 0) {
                m_reader.Skip(24);
            }
            if ((flags & BoneFlag::EXTERNAL_PARENT) != 0) {
                m_reader.Skip(4);
            }
            if ((flags & BoneFlag::IK) != 0) {
                MMDLoader::IKData& ik = m_file.iks.emplace_back();
                ik.targetIdx = static_cast<int>(i);
                ik.effIdx = Index(m_sizes.bone);
                ik.iterations = Read<std::int32_t>(m_reader);
                ik.fact = Read<float>(m_reader);
                ReadEach(m_reader, 1 + m_sizes.bone, [&](std::size_t, std::size_t) {
                    MMDLoader::IKLink& link = ik.links.emplace_back();
                    link.idx = Index(m_sizes.bone);
                    link.hasLimit = Read<std::uint8_t>(m_reader) != 0;
                    if (link.hasLimit) {
                        link.limitFrom = MMDLoader::ReadVec3(m_reader);
                        link.limitTo = MMDLoader::ReadVec3(m_reader);
                    }
                });
            }
        });
        CheckBoneIndices();
    }

    void CheckBoneIndices() const {
        const std::size_t count = m_file.bones.size();
        for (const BoneRecord& bone : m_file.bones) {
            OptionalIndex("parent bone", bone.parent, count);
        }
        for (const MMDLoader::InheritTransform& inherit : m_file.inherits) {
            CheckIndex("inherited bone", inherit.srcIdx, count);
        }
        for (const MMDLoader::IKData& ik : m_file.iks) {
            CheckIndex("effector bone", ik.effIdx, count);
            for (const MMDLoader::IKLink& link : ik.links) {
                CheckIndex("chain link bone", link.idx, count);
            }
        }
        // A bone may not lie below itself: climbing from any bone must reach the top in fewer steps than there are
        // bones.
        for (std::size_t i = 0; i < count; ++i) {
            int parent = m_file.bones[i].parent;
            for (std::size_t steps = 0; parent >= 0; ++steps) {
                if (steps == count) {
                    throw Error("the bone {} lies below itself", m_file.bones[i].name);
                }
                parent = m_file.bones[parent].parent;
            }
        }
    }

    void ReadMorphs() {
        const std::size_t vertices = m_file.mesh.positions.size();
        ReadEach(m_reader, LEAST_MORPH, [&](std::size_t i, std::size_t) {
            MorphRecord& morph = m_file.morphs.emplace_back();
            morph.name = Text();
            SkipString(m_reader);
            m_reader.Skip(1);  // panel
            const auto type = Read<std::uint8_t>(m_reader);
            if (type > static_cast<int>(MMDLoader::MorphType::Material)) {
                throw Refusal{fmt::format("Unsupported morph type: {}", type)};
            }
            morph.type = static_cast<MMDLoader::MorphType>(type);
            switch (morph.type) {
                case MMDLoader::MorphType::Group:
                    ReadEach(m_reader, m_sizes.morph + 4, [&](std::size_t, std::size_t) {
                        Index(m_sizes.morph);
                        m_reader.Skip(4);
                    });
                    break;
                case MMDLoader::MorphType::Vertex: {
                    MMDLoader::VMorphData& data = m_file.vertexMorphs.emplace_back();
                    data.idx = static_cast<int>(i);
                    ReadEach(m_reader, m_sizes.vertex + 12, [&](std::size_t, std::size_t) {
                        const int vertex = MMDLoader::ReadUIdx(m_reader, m_sizes.vertex);
                        CheckIndex("morph's vertex", vertex, vertices);
                        data.ind.push_back(vertex);
                        data.pos.push_back(MMDLoader::ReadVec3(m_reader));
                    });
                    break;
                }
                case MMDLoader::MorphType::Bone:
                    ReadEach(m_reader, m_sizes.bone + 28, [&](std::size_t, std::size_t) {
                        Index(m_sizes.bone);
                        m_reader.Skip(28);
                    });
                    break;
                case MMDLoader::MorphType::Material:
                    ReadEach(m_reader, m_sizes.material + MATERIAL_MORPH_BYTES, [&](std::size_t, std::size_t) {
                        Index(m_sizes.material);
                        m_reader.Skip(MATERIAL_MORPH_BYTES);
                    });
                    break;
                default:
                    ReadEach(m_reader, m_sizes.vertex + 16, [&](std::size_t, std::size_t) {
                        MMDLoader::ReadUIdx(m_reader, m_sizes.vertex);
                        m_reader.Skip(16);
                    });
                    break;
            }
        });
    }

    void SkipDisplayFrames() {
        ReadEach(m_reader, LEAST_DISPLAY_FRAME, [&](std::size_t, std::size_t) {
            SkipString(m_reader);
            SkipString(m_reader);
            m_reader.Skip(1);
            ReadEach(m_reader, 1 + std::min(m_sizes.bone, m_sizes.morph), [&](std::size_t, std::size_t) {
                const bool isBone = Read<std::uint8_t>(m_reader) == 0;
                Index(isBone ? m_sizes.bone : m_sizes.morph);
            });
        });
    }

    void ReadRigidBodies() {
        ReadEach(m_reader, LEAST_RIGID_BODY + m_sizes.bone, [&](std::size_t, std::size_t) {
            // Read in full, for the physics that this program does not have.
            MMDLoader::RigidBody body;
            body.name = Text();
            SkipString(m_reader);
            body.bone = Index(m_sizes.bone);
            body.collisionGroup = Read<std::uint8_t>(m_reader);
            body.collisionMask = Read<std::uint16_t>(m_reader);
            body.type = static_cast<MMDLoader::RigidShapeType>(Read<std::uint8_t>(m_reader));
            body.size = MMDLoader::ReadVec3(m_reader);
            body.pos = MMDLoader::ReadVec3(m_reader);
            body.rot = MMDLoader::ReadVec3(m_reader);
            body.mass = Read<float>(m_reader);
            body.velAttenuation = Read<float>(m_reader);
            body.rotAttenuation = Read<float>(m_reader);
            body.restriction = Read<float>(m_reader);
            body.friction = Read<float>(m_reader);
            body.kinematicState = static_cast<MMDLoader::RigidKinematicState>(Read<std::uint8_t>(m_reader));
        });
    }

    void ReadJoints() {
        const std::size_t count = m_reader.CheckCount(Read<std::int32_t>(m_reader), LEAST_JOINT);
        for (std::size_t i = 0; i < count; ++i) {
            SkipString(m_reader);
            SkipString(m_reader);
            // A kind of joint that is not known ends the list, and the model stands without the rest.
            if (Read<std::uint8_t>(m_reader) != 0) {
                return;
            }
            Index(m_sizes.rigidBody);
            Index(m_sizes.rigidBody);
            m_reader.Skip(8 * 12);
        }
    }

    ByteReader m_reader;
    PmxFile m_file;
    int m_additionalUvs = 0;
    IndexSizes m_sizes;
};

/// Where the vertex morphs' offsets lie in the float texture.
struct MorphLayout {
    /// From vertex to its number among the vertices that some morph moves, from 1; 0 for the others.
    std::vector<int> numbers;
    std::int64_t blockSize = 1;
    std::int64_t width = MORPH_TEXTURE_WIDTH;
    std::int64_t height = 0;
};

MorphLayout LayOutMorphs(const PmxFile& file) {
    MorphLayout layout;
    layout.numbers.assign(file.mesh.positions.size(), 0);
    int numbered = 0;
    for (const MMDLoader::VMorphData& morph : file.vertexMorphs) {
        for (const int vertex : morph.ind) {
            if (layout.numbers[vertex] == 0) {
                layout.numbers[vertex] = ++numbered;
            }
        }
    }
    layout.blockSize = numbered + 1;
    const std::int64_t texels = static_cast<std::int64_t>(file.vertexMorphs.size()) * layout.blockSize;
    while (layout.width * layout.width < texels) {
        layout.width *= 2;
    }
    layout.height = (texels + layout.width - 1) / layout.width;
    if (texels > 0) {
        const int largest = Shared<Gpu>().MaxTextureSize();
        if (layout.width > largest || layout.height > largest) {
            throw Error("the morphs need a texture of {} x {}, larger than the {} that the device allows", layout.width,
                        layout.height, largest);
        }
    }
    return layout;
}

std::string FolderOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

class ModelBuilder {
public:
    ModelBuilder(PmxFile file, const std::string& path) : m_file(std::move(file)), m_folder(FolderOf(path)) {}

    Handle<MMDModel> Build() {
        const MorphLayout layout = LayOutMorphs(m_file);
        Object& root = Object::Create("mmd " + m_file.name);
        try {
            m_root = root;
            m_model = root.AddComponent<MMDModel>();
            auto& renderer = root.AddComponent<MeshRenderer>();
            const std::vector<int> slots = AssignBoneSlots();
            LoadTextures();
            MakeMaterials();
            MakeBones(slots);
            MakeChains();
            MakePivots();
            MakeInherits();
            MakeMorphs(layout);
            renderer.mesh = MakeMesh();
            renderer.SetMaterials(m_model->m_materials);
        } catch (...) {
            DestroyImmediate(root);
            throw;
        }
        return m_model;
    }

private:
    /// Gives each bone that some vertex names the next slot, and writes the slots into the vertex colours.
    std::vector<int> AssignBoneSlots() {
        std::unordered_map<int, int> slotOf;
        std::vector<Vec4>& colors = m_file.mesh.colors;
        colors.reserve(m_file.mesh.positions.size());
        for (std::size_t v = 0; v < m_file.mesh.positions.size(); ++v) {
            Vec4 slots;
            for (int i = 0; i < 4; ++i) {
                const int bone = m_file.vertexBones[v * 4 + i];
                const auto [entry, added] = slotOf.try_emplace(bone, static_cast<int>(slotOf.size()));
                slots[i] = static_cast<float>(entry->second);
            }
            colors.push_back(slots);
        }
        if (slotOf.size() > MMDModel::MAX_BONE_SLOTS) {
            throw Error("the vertices follow {} bones, more than the {} that can be drawn", slotOf.size(),
                        MMDModel::MAX_BONE_SLOTS);
        }
        std::vector<int> slots(m_file.bones.size(), -1);
        for (const auto& [bone, slot] : slotOf) {
            if (bone >= 0 && std::cmp_less(bone, slots.size())) {
                slots[bone] = slot;
            }
        }
        m_model->m_bonePos.assign(slotOf.size(), Vec4(0.0f));
        m_model->m_boneRot.assign(slotOf.size(), Vec4(0.0f));
        return slots;
    }

    void LoadTextures() {
        for (const std::string& path : m_file.textures) {
            const std::string name = ReplaceAll(path, "\\", "/");
            m_textures.push_back(name.empty() ? nullptr : LoadTexture(m_folder + name));
        }
    }

    TexturePtr TextureAt(int index) const { return index >= 0 ? m_textures[index] : nullptr; }

    /// A load's reference is never given back: the materials hold their textures for as long as they live.
    TexturePtr LoadTexture(const std::string& name) {
        const content::SharedTextures::ResourcePtr holder = m_cache.Load(name);
        return holder ? holder->res : nullptr;
    }

    TexturePtr SharedToon(int number) {
        const std::string file = fmt::format("toon{:02}.bmp", number + 1);
        const TexturePtr own = LoadTexture(m_folder + file);
        return own ? own : LoadTexture("mmd/toon/" + file);
    }

    void MakeMaterials() {
        for (const MaterialRecord& record : m_file.materials) {
            const MaterialPtr& material = m_model->m_materials.emplace_back(Material::Create(SHADER));
            material->SetName(record.name);
            material->SetVector("_DiffuseColor", record.diffuse);
            material->SetVector("_SpecularColor", record.power > 0.0f ? Vec4(record.specular, record.power)
                                                                      : Vec4(0.0f, 0.0f, 0.0f, 1.0f));
            material->SetVector("_AmbientColor", Vec4(record.ambient, 1.0f));
            if (const TexturePtr main = TextureAt(record.texture)) {
                main->SetWrap(WrapMode::Repeat, main->WrapV());
                material->SetTexture("_MainTex", main);
            }
            if (const TexturePtr toon = record.sharedToon ? SharedToon(record.toon) : TextureAt(record.toon)) {
                toon->SetWrap(WrapMode::Clamp, WrapMode::Clamp);
                material->SetTexture("_ToonTex", toon);
            }
            if (const TexturePtr environment = TextureAt(record.environment);
                environment && record.environmentMode != 0) {
                material->SetTexture("_EnvTex", environment);
                material->SetVector("_EnvMode", {record.environmentMode == 1 ? 1.0f : 0.0f,
                                                 record.environmentMode == 2 ? 1.0f : 0.0f, 0.0f, 0.0f});
            }
            if ((record.flags & 1) != 0) {
                material->SetInt("_Cull", static_cast<int>(CullMode::Off));
            }
        }
    }

    void MakeBones(const std::vector<int>& slots) {
        for (std::size_t i = 0; i < m_file.bones.size(); ++i) {
            const BoneRecord& record = m_file.bones[i];
            Object& bone = Object::Create(record.name, m_root);
            bone.SetLocalPosition(record.position);
            m_model->m_bones.push_back({record.name, record.parent, slots[i], Vec3(0.0f), bone});
        }
        for (const MMDModel::BoneData& bone : m_model->m_bones) {
            bone.transform->SetParent(bone.parent >= 0 ? m_model->m_bones[bone.parent].transform : m_root);
            bone.transform->SetPosition(m_file.bones[&bone - m_model->m_bones.data()].position);
        }
    }

    Object& BoneAt(int index) const { return *m_model->m_bones[index].transform; }

    void MakeChains() {
        Object& states = Object::Create("ikstate", m_root);
        for (const MMDLoader::IKData& data : m_file.iks) {
            MMDModel::IK& ik = m_model->m_iks.emplace_back();
            ik.target = BoneAt(data.targetIdx);
            ik.eff = BoneAt(data.effIdx);
            ik.iterations = data.iterations;
            ik.fact = data.fact;
            for (const MMDLoader::IKLink& link : data.links) {
                const auto nearZero = [](float value) { return std::abs(value) < LIMIT_TOLERANCE; };
                MMDModel::IkLink::LimitMode mode = MMDModel::IkLink::LimitMode::No;
                if (link.hasLimit) {
                    const bool onlyX = nearZero(link.limitFrom.y) && nearZero(link.limitTo.y) &&
                                       nearZero(link.limitFrom.z) && nearZero(link.limitTo.z);
                    mode = onlyX ? MMDModel::IkLink::LimitMode::X : MMDModel::IkLink::LimitMode::XYZ;
                }
                ik.links.push_back({BoneAt(link.idx), mode, link.limitFrom, link.limitTo});
            }
            ik.anim = Object::Create(ik.target->Name(), states);
        }
    }

    /// Puts each bone under a pivot at its rest place, so that its local position is its move away from rest.
    void MakePivots() {
        for (MMDModel::BoneData& bone : m_model->m_bones) {
            Object& object = *bone.transform;
            bone.offset = -object.Position();
            Object& pivot = Object::Create(object.Name() + "__pivot", object.Parent());
            pivot.SetSiblingIndex(object.SiblingIndex());
            pivot.SetLocalPosition(object.LocalPosition());
            object.SetParent(pivot);
            object.SetLocalPosition(Vec3(0.0f));
        }
    }

    void MakeInherits() {
        for (const MMDLoader::InheritTransform& inherit : m_file.inherits) {
            m_model->m_inheritTransforms.push_back(
                {BoneAt(inherit.srcIdx), BoneAt(inherit.dstIdx), inherit.pos, inherit.rot, inherit.k});
        }
    }

    void MakeMorphs(const MorphLayout& layout) {
        Object& weights = Object::Create("morphs", m_root);
        int vertexMorphs = 0;
        for (const MorphRecord& record : m_file.morphs) {
            using enum MMDLoader::MorphType;
            MMDModel::Morph& morph = m_model->m_morphs.emplace_back();
            morph.source = Object::Create(record.name, weights);
            switch (record.type) {
                case Group:
                    morph.kind = MMDModel::MorphKind::Group;
                    break;
                case Vertex:
                    morph.kind = MMDModel::MorphKind::Vertex;
                    morph.offset = static_cast<float>(static_cast<std::int64_t>(vertexMorphs++) * layout.blockSize);
                    break;
                case Bone:
                    morph.kind = MMDModel::MorphKind::Bone;
                    break;
                case Material:
                    morph.kind = MMDModel::MorphKind::Material;
                    break;
                default:
                    morph.kind = MMDModel::MorphKind::UV;
                    break;
            }
        }
        std::vector<Vec2>& uv2 = m_file.mesh.uv2;
        for (std::size_t v = 0; v < m_file.mesh.positions.size(); ++v) {
            uv2.emplace_back(m_file.edgeScales[v], static_cast<float>(layout.numbers[v]));
        }
        m_model->m_vmorphCount = {0.0f, static_cast<float>(layout.width), static_cast<float>(layout.height), 0.0f};
        if (layout.height == 0) {
            // With no vertex morph the shader never reads the texture.
            return;
        }
        std::vector<Vec4> texels(static_cast<std::size_t>(layout.width * layout.height), Vec4(0.0f));
        for (std::size_t k = 0; k < m_file.vertexMorphs.size(); ++k) {
            const MMDLoader::VMorphData& morph = m_file.vertexMorphs[k];
            for (std::size_t i = 0; i < morph.ind.size(); ++i) {
                texels[k * layout.blockSize + layout.numbers[morph.ind[i]]] = Vec4(morph.pos[i], 0.0f);
            }
        }
        const TexturePtr texture =
            Texture::FromRaw(static_cast<int>(layout.width), static_cast<int>(layout.height), TextureFormat::RGBAFloat,
                             {reinterpret_cast<const std::uint8_t*>(texels.data()), texels.size() * sizeof(Vec4)});
        texture->SetFilter(FilterMode::Point);
        texture->SetWrap(WrapMode::Clamp, WrapMode::Clamp);
        for (const MaterialPtr& material : m_model->m_materials) {
            material->SetTexture("_VMorphTex", texture);
        }
    }

    MeshPtr MakeMesh() {
        std::size_t first = 0;
        for (const MaterialRecord& material : m_file.materials) {
            m_file.mesh.submeshes.push_back(
                MMDLoader::Slice(std::span(std::as_const(m_file.faces)), first, material.faceCount));
            first += material.faceCount;
        }
        return Mesh::Create(std::move(m_file.mesh));
    }

    PmxFile m_file;
    std::string m_folder;
    /// This model's own cache, with the default limits.
    content::SharedTextures m_cache;
    std::vector<TexturePtr> m_textures;
    Handle<Object> m_root;
    Handle<MMDModel> m_model;
};

}  // namespace

Handle<MMDModel> MMDLoader::LoadPmx(const std::string& path) {
    const std::optional<Bytes> data = ResourcesProvider::LoadData(path);
    return data ? LoadPmx(*data, path) : nullptr;
}

Handle<MMDModel> MMDLoader::LoadPmx(ByteView data, const std::string& path) {
    std::optional<PmxFile> file;
    try {
        file = PmxReader(data).ReadFile();
        if (!file) {
            return nullptr;
        }
        return ModelBuilder(std::move(*file), path).Build();
    } catch (const Refusal& refusal) {
        Log::Error("{}: {}", path, refusal.message);
        return nullptr;
    } catch (const Error& error) {
        throw Error("the model {} cannot be read: {}", path, error.what());
    }
}

std::string MMDLoader::ReadString(ByteReader& reader, int /*encoding*/) {
    const auto length = reader.Read<std::int32_t>();
    if (length <= 0) {
        return {};
    }
    return DecodeText(reader.Take(reader.CheckCount(length)), Charset::UTF16_LE);
}

Vec3 MMDLoader::ReadVec3(ByteReader& reader) {
    const auto x = reader.Read<float>();
    const auto y = reader.Read<float>();
    return {x, y, reader.Read<float>()};
}

int MMDLoader::ReadIdx(ByteReader& reader, int size) {
    switch (size) {
        case 1:
            return reader.Read<std::int8_t>();
        case 2:
            return reader.Read<std::int16_t>();
        case 4:
            return reader.Read<std::int32_t>();
        default:
            return 0;
    }
}

int MMDLoader::ReadUIdx(ByteReader& reader, int size) {
    switch (size) {
        case 1:
            return reader.Read<std::uint8_t>();
        case 2:
            return reader.Read<std::uint16_t>();
        case 4:
            return reader.Read<std::int32_t>();
        default:
            return 0;
    }
}

}  // namespace quillora::import3d
