/*
 * Builds a scene object with an MMDModel, renderer, materials, bones, IK chains and morphs from
 * the bytes of a PMX model. LoadPmx parses the bytes into a PmxFile, LayOutMorphs plans the
 * texture that carries the vertex morphs, and ModelBuilder runs its steps over shared members in a
 * fixed order: bone slots before bones, textures before materials, bones before whatever refers to
 * them, and the mesh last because it is moved out of the file record. Vertex colours carry bone
 * slots and the second UV set carries edge scale and morph number, so the mesh, the morph texture
 * and the model's arrays have to agree on the numbering.
 */
#include "import3d/mmd_loader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

#include "content/cache/shared_textures.h"
#include "content/resources/resources_provider.h"
#include "import3d/pmx_file.h"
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
constexpr std::int64_t MORPH_TEXTURE_WIDTH = 512;
// Angle limits closer to zero than this count as zero when MakeChains picks a limit mode.
constexpr float LIMIT_TOLERANCE = 0.001f;

/// Where the vertex morphs' offsets lie in the float texture.
struct MorphLayout {
    /// From vertex to its number among the vertices that some morph moves, from 1; 0 for the others.
    std::vector<int> numbers;
    std::int64_t blockSize = 1;
    std::int64_t width = MORPH_TEXTURE_WIDTH;
    std::int64_t height = 0;
};

// Plans one block of blockSize texels for each vertex morph, with a moved vertex at the same place
// in every block. Vertex indices in the morphs must lie within the mesh's positions, as they index
// numbers directly.
MorphLayout LayOutMorphs(const PmxFile& file) {
    MorphLayout layout;
    layout.numbers.assign(file.mesh.positions.size(), 0);
    int numbered = 0;
    for (const MMDLoader::VMorphData& morph : file.vertexMorphs) {
        for (const int vertex : morph.ind) {
            // A vertex that several morphs move keeps the number it got first.
            if (layout.numbers[vertex] == 0) {
                layout.numbers[vertex] = ++numbered;
            }
        }
    }
    // The extra entry is number 0, shared by the vertices that no morph moves; its texel stays
    // zero in every block.
    layout.blockSize = numbered + 1;
    const std::int64_t texels = static_cast<std::int64_t>(file.vertexMorphs.size()) * layout.blockSize;
    // The width doubles until a square of it would hold all texels, and the height is then rounded
    // up to what is needed. 3 morphs over 999 vertices need 3000 texels, which gives 512 x 6;
    // 300000 texels exceed 512 x 512 and give 1024 x 293.
    while (layout.width * layout.width < texels) {
        layout.width *= 2;
    }
    layout.height = (texels + layout.width - 1) / layout.width;
    // Without vertex morphs no texture is made, so the device limit does not matter.
    if (texels > 0) {
        const int largest = Shared<Gpu>().MaxTextureSize();
        if (layout.width > largest || layout.height > largest) {
            throw Error("the morphs need a texture of {} x {}, larger than the {} that the device allows", layout.width,
                        layout.height, largest);
        }
    }
    return layout;
}

// Keeps the trailing separator, so that a file name can be appended directly. A path without a
// folder gives an empty string.
std::string FolderOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

// Builds one model from one parsed file. Build can run once per builder, because MakeMesh moves
// the mesh out of m_file.
class ModelBuilder {
public:
    ModelBuilder(PmxFile file, const std::string& path) : m_file(std::move(file)), m_folder(FolderOf(path)) {}

    Handle<MMDModel> Build() {
        // Done before the root exists, so a layout that is too large throws with nothing to clean
        // up.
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
            // Has to follow MakeMorphs, which fills the mesh's second UV set and still reads its
            // positions.
            renderer.mesh = MakeMesh();
            renderer.SetMaterials(m_model->m_materials);
        } catch (...) {
            // Bones, pivots, IK states and morph weights all hang below the root, so destroying it
            // removes a half-built model.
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
                // The map's size is taken before the insertion, so slots count up from 0 in order
                // of first use: bones 7, 3, 7, 0 get slots 0, 1, 0, 2.
                const auto [entry, added] = slotOf.try_emplace(bone, static_cast<int>(slotOf.size()));
                slots[i] = static_cast<float>(entry->second);
            }
            colors.push_back(slots);
        }
        if (slotOf.size() > MMDModel::MAX_BONE_SLOTS) {
            throw Error("the vertices follow {} bones, more than the {} that can be drawn", slotOf.size(),
                        MMDModel::MAX_BONE_SLOTS);
        }
        // -1 marks a bone that no vertex names. An index outside the bone list still takes a slot,
        // which then belongs to no bone.
        std::vector<int> slots(m_file.bones.size(), -1);
        for (const auto& [bone, slot] : slotOf) {
            if (bone >= 0 && std::cmp_less(bone, slots.size())) {
                slots[bone] = slot;
            }
        }
        // These arrays have one entry per slot, not per bone, to match the numbers in the vertex
        // colours.
        m_model->m_bonePos.assign(slotOf.size(), Vec4(0.0f));
        m_model->m_boneRot.assign(slotOf.size(), Vec4(0.0f));
        return slots;
    }

    void LoadTextures() {
        for (const std::string& path : m_file.textures) {
            const std::string name = ReplaceAll(path, "\\", "/");
            // An empty path or a failed load still adds a null entry, so that positions in
            // m_textures keep matching the indices in the material records.
            m_textures.push_back(name.empty() ? nullptr : LoadTexture(m_folder + name));
        }
    }

    // A negative index means that the material has no such texture.
    TexturePtr TextureAt(int index) const { return index >= 0 ? m_textures[index] : nullptr; }

    /// A load's reference is never given back: the materials hold their textures for as long as they live.
    TexturePtr LoadTexture(const std::string& name) {
        const content::SharedTextures::ResourcePtr holder = m_cache.Load(name);
        return holder ? holder->res : nullptr;
    }

    TexturePtr SharedToon(int number) {
        // Shared toons are numbered from 0 but their files from 1, so number 0 is toon01.bmp. A
        // file of that name beside the model takes precedence over the common one.
        const std::string file = fmt::format("toon{:02}.bmp", number + 1);
        const TexturePtr own = LoadTexture(m_folder + file);
        return own ? own : LoadTexture("mmd/toon/" + file);
    }

    void MakeMaterials() {
        for (const MaterialRecord& record : m_file.materials) {
            const MaterialPtr& material = m_model->m_materials.emplace_back(Material::Create(SHADER));
            material->SetName(record.name);
            material->SetVector("_DiffuseColor", record.diffuse);
            // The power travels in w. A power of 0 or less gives a black highlight with 1 in w
            // instead of being passed on.
            material->SetVector("_SpecularColor", record.power > 0.0f ? Vec4(record.specular, record.power)
                                                                      : Vec4(0.0f, 0.0f, 0.0f, 1.0f));
            material->SetVector("_AmbientColor", Vec4(record.ambient, 1.0f));
            if (const TexturePtr main = TextureAt(record.texture)) {
                // Wrapping belongs to the texture, so materials that use the same one share the
                // setting. Only the horizontal mode changes here.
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
                // Mode 1 sets x and mode 2 sets y; a further mode sets the texture with both at
                // zero.
                material->SetVector("_EnvMode", {record.environmentMode == 1 ? 1.0f : 0.0f,
                                                 record.environmentMode == 2 ? 1.0f : 0.0f, 0.0f, 0.0f});
            }
            if ((record.flags & 1) != 0) {
                material->SetInt("_Cull", static_cast<int>(CullMode::Off));
            }
        }
    }

    // Works in two passes, because a bone's parent may come later in the file and must exist
    // before it can be attached.
    void MakeBones(const std::vector<int>& slots) {
        for (std::size_t i = 0; i < m_file.bones.size(); ++i) {
            const BoneRecord& record = m_file.bones[i];
            Object& bone = Object::Create(record.name, m_root);
            bone.SetLocalPosition(record.position);
            m_model->m_bones.push_back({record.name, record.parent, slots[i], Vec3(0.0f), bone});
        }
        for (const MMDModel::BoneData& bone : m_model->m_bones) {
            bone.transform->SetParent(bone.parent >= 0 ? m_model->m_bones[bone.parent].transform : m_root);
            // The file gives positions in model space, not relative to the parent, so the position
            // is set as a world position once the parent is in place.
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
                    // A link turns about X alone when both ends of its Y and Z ranges are near
                    // zero: from (-3, 0, 0) to (0, 0, 0) gives X, while a Y end of 0.5 gives XYZ.
                    // The X range itself plays no part in the choice.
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
            // Taken while the bone is at rest, so offset plus rest position is zero: a bone
            // resting at (0, 10, 0) gets (0, -10, 0).
            bone.offset = -object.Position();
            Object& pivot = Object::Create(object.Name() + "__pivot", object.Parent());
            // The pivot takes over the bone's parent, sibling place and local position, so no bone
            // moves in the world and the loop may meet parents and children in either order.
            // Afterwards a bone's scene parent is its pivot, while the parent index in BoneData
            // still names a bone.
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
                    // The first texel of this morph's block. The count advances for vertex morphs
                    // alone, so it has to run in step with the order of vertexMorphs: with blocks
                    // of 1000, the third vertex morph starts at 2000 whatever other kinds stand
                    // between.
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
            // Filled even when the model has no vertex morphs, since the edge scale is stored
            // beside the morph number.
            uv2.emplace_back(m_file.edgeScales[v], static_cast<float>(layout.numbers[v]));
        }
        m_model->m_vmorphCount = {0.0f, static_cast<float>(layout.width), static_cast<float>(layout.height), 0.0f};
        if (layout.height == 0) {
            // With no vertex morph the shader never reads the texture.
            return;
        }
        // Starting from zero leaves no offset for vertices that a morph does not touch, and for
        // the unused end of the last row.
        std::vector<Vec4> texels(static_cast<std::size_t>(layout.width * layout.height), Vec4(0.0f));
        for (std::size_t k = 0; k < m_file.vertexMorphs.size(); ++k) {
            const MMDLoader::VMorphData& morph = m_file.vertexMorphs[k];
            for (std::size_t i = 0; i < morph.ind.size(); ++i) {
                // With blocks of 1000, vertex number 5 of the third morph lands in texel 2005,
                // which is row 3, column 469 at a width of 512.
                texels[k * layout.blockSize + layout.numbers[morph.ind[i]]] = Vec4(morph.pos[i], 0.0f);
            }
        }
        const TexturePtr texture =
            Texture::FromRaw(static_cast<int>(layout.width), static_cast<int>(layout.height), TextureFormat::RGBAFloat,
                             {reinterpret_cast<const std::uint8_t*>(texels.data()), texels.size() * sizeof(Vec4)});
        // Neighbouring texels belong to different vertices, so filtering between them would mix
        // their offsets.
        texture->SetFilter(FilterMode::Point);
        texture->SetWrap(WrapMode::Clamp, WrapMode::Clamp);
        for (const MaterialPtr& material : m_model->m_materials) {
            material->SetTexture("_VMorphTex", texture);
        }
    }

    MeshPtr MakeMesh() {
        std::size_t first = 0;
        for (const MaterialRecord& material : m_file.materials) {
            // Materials own consecutive runs of the face list in file order: counts of 300 and 600
            // give slices that start at 0 and 300. Submesh i therefore goes with material i.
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

// Has three outcomes besides a model: null when the reader returns nothing, null with a log entry
// for a Refusal, and an Error thrown again with the path added. The try block also covers the
// build, so a model with too many bone slots is reported with its path too.
Handle<MMDModel> MMDLoader::LoadPmx(ByteView data, const std::string& path) {
    std::optional<PmxFile> file;
    try {
        file = ReadPmxFile(data);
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

}  // namespace quillora::import3d
