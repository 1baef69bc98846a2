/*
 * Walks the bytes of a PMX file once, front to back, and fills a PmxFile for the model builder. No
 * section is found by an offset: each begins where the one before it ended, so fields that are
 * dropped must still be passed at their exact width. The header comes first because its index
 * widths and its number of additional UVs set the size of later records. Face, texture and vertex
 * morph indices are checked as they are read, against tables filled earlier, while the links
 * between bones wait until the whole bone table is in. PmxReader holds the position and the
 * growing result, and ReadPmxFile runs it once.
 */
#include <utility>

#include "import3d/pmx_file.h"
#include "platform/codec/charset.h"
#include "platform/core/error.h"
#include "platform/core/text.h"

namespace quillora::import3d {
namespace {

constexpr float VERSION = 2.0f;
constexpr int HEADER_SIZES = 8;
constexpr int UTF16_LE = 0;
constexpr int ADDITIONAL_UV_BYTES = 16;
constexpr int SDEF_VECTOR_BYTES = 36;
constexpr int MATERIAL_MORPH_BYTES = 113;

// The fewest bytes that one record can take before its indices, so that a count can be checked against what remains
// before anything is allocated for it.
constexpr std::size_t LEAST_VERTEX = 37;
// Two empty texts (8), colours and power (44), flags (1), edge (20), environment mode and toon
// switch (2), a shared toon (1), an empty note (4) and the face count (4) make 84. The two texture
// indices are added where the count is read.
constexpr std::size_t LEAST_MATERIAL = 84;
// Two empty texts, the position, the layer and the flags: 8 + 12 + 4 + 2. The reader adds two bone
// indices, for the parent and for the shortest form of the tail.
constexpr std::size_t LEAST_BONE = 26;
// Two empty texts, the panel, the type and a count of zero: 8 + 1 + 1 + 4.
constexpr std::size_t LEAST_MORPH = 14;
constexpr std::size_t LEAST_DISPLAY_FRAME = 13;
constexpr std::size_t LEAST_RIGID_BODY = 69;
// Two empty texts and the kind byte. A joint of an unknown kind is read no further than that, so a
// larger minimum could turn away a file that ReadJoints accepts.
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

// The order matters: the values 0 to 3 are compared directly with the byte that the file stores
// for each vertex.
enum WeightKind : std::uint8_t { BDEF1, BDEF2, BDEF4, SDEF };

/// The header's index widths, in bytes.
struct IndexSizes {
    // The fields stand in the order of the header's bytes, since ReadHeader fills them by
    // position; moving one would give its width to another table.
    int vertex = 0;
    int texture = 0;
    int material = 0;
    int bone = 0;
    int morph = 0;
    int rigidBody = 0;
};

[[noreturn]] void BadIndex(std::string_view what, std::int64_t index, std::size_t count) {
    throw Error("the {} index {} lies outside a table of {}", what, index, count);
}

// For an index that must name an entry. The comparison is made by value across signed and unsigned
// types, so a table of 5 takes 0 to 4, and -1 is caught instead of turning into a huge unsigned
// number.
void CheckIndex(std::string_view what, std::int64_t index, std::size_t count) {
    if (index < 0 || std::cmp_greater_equal(index, count)) {
        BadIndex(what, index, count);
    }
}

/// -1 and below stand for none.
int OptionalIndex(std::string_view what, int index, std::size_t count) {
    // With a table of 5, both -1 and 4 come back unchanged and 5 throws. Callers must therefore
    // test for a negative result before they index with it.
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
    // Braces evaluate their parts from left to right. In a plain call's parentheses the order of
    // two reads would be open, and x and y could change places.
    return {x, Read<float>(reader)};
}

Vec4 ReadVec4(ByteReader& reader) {
    const Vec3 xyz = MMDLoader::ReadVec3(reader);
    return {xyz, Read<float>(reader)};
}

// Must move the reader exactly as far as ReadString does, including the rule that a length of zero
// or less has no bytes after it.
void SkipString(ByteReader& reader) {
    const auto length = Read<std::int32_t>(reader);
    if (length > 0) {
        reader.Skip(reader.CheckCount(length));
    }
}

/// Reads the counted items, after checking that so many items of at least `leastSize` bytes can still follow.
template <class ReadOne>
void ReadEach(ByteReader& reader, std::size_t leastSize, ReadOne readOne) {
    // The check comes before the first call because the callbacks append to tables. With a least
    // size of 37, a count of 1000 needs 37000 bytes still ahead. A count of zero calls nothing.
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
        // The order of the calls below is the layout of the file, and later sections also lean on
        // earlier ones: faces need the vertex count, materials the textures and faces, morphs the
        // vertices.
        const ByteView signature = m_reader.Take(4);
        // The fourth byte is not compared: it varies among writers.
        if (AsText(signature.first(3)) != "PMX") {
            return std::nullopt;
        }
        ReadHeader();
        ReadVertices();
        ReadFaces();
        // Four bytes is the length field of an empty text, the smallest entry this table can have.
        ReadEach(m_reader, 4, [&](std::size_t, std::size_t) {
            m_file.textures.push_back(MMDLoader::ReadString(m_reader, UTF16_LE));
        });
        ReadMaterials();
        ReadBones();
        ReadMorphs();
        SkipDisplayFrames();
        ReadRigidBodies();
        ReadJoints();
        // The result is moved out, so a reader is good for one call.
        return std::move(m_file);
    }

private:
    std::string Text() { return MMDLoader::ReadString(m_reader, UTF16_LE); }
    int Index(int size) { return MMDLoader::ReadIdx(m_reader, size); }

    void ReadHeader() {
        const auto version = Read<float>(m_reader);
        // An exact comparison works here because 2.0 has an exact float form. A Refusal has no
        // exception base class, so it has to be caught by its own type.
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
        // An index of any other width would be read as nothing, and every field after it from the wrong place.
        for (const std::uint8_t size : sizes.subspan(2)) {
            if (size != 1 && size != 2 && size != 4) {
                throw Refusal{"pmx load error: invalid index size"};
            }
        }
        // Of the four texts that close the header, the first is kept as the model's name. The
        // others are passed over, which brings the reader to the vertex count.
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
        // The least vertex is one that follows a single bone. With one additional UV and 2-byte
        // bone indices that is 37 + 16 + 2 = 55 bytes.
        const std::size_t vertices =
            m_reader.CheckCount(count, LEAST_VERTEX + ADDITIONAL_UV_BYTES * m_additionalUvs + m_sizes.bone);
        MeshData& mesh = m_file.mesh;
        mesh.positions.reserve(vertices);
        m_file.vertexBones.reserve(vertices * 4);
        for (std::size_t i = 0; i < vertices; ++i) {
            mesh.positions.push_back(MMDLoader::ReadVec3(m_reader));
            mesh.normals.push_back(MMDLoader::ReadVec3(m_reader));
            const Vec2 uv = ReadVec2(m_reader);
            // The vertical texture coordinate is turned over: 0.25 in the file becomes 0.75 in the
            // mesh.
            mesh.uv.emplace_back(uv.x, 1.0f - uv.y);
            m_reader.Skip(static_cast<std::uint64_t>(ADDITIONAL_UV_BYTES) * m_additionalUvs);
            // Slots that a kind does not fill stay at bone 0 with weight 0, so they add nothing to
            // the blend.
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
                    // The file stores one weight for a pair of bones and the other is the rest:
                    // 0.75 for the first leaves 0.25 for the second.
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
                    // The length of an unknown kind cannot be told, so there is no way to step
                    // over it to the next vertex.
                    throw Refusal{"pmx load error: invalid skining\n"};
            }
            // Four entries go in for every kind, so the bones of vertex v are always at 4v to 4v +
            // 3.
            m_file.vertexBones.insert(m_file.vertexBones.end(), bones.begin(), bones.end());
            // The mesh's tangents carry the skin weights, in the same order as the four bone
            // slots. Code that treats them as directions, or recomputes them, would break the
            // skinning.
            mesh.tangents.push_back(weights);
            m_file.edgeScales.push_back(Read<float>(m_reader));
        }
    }

    void ReadFaces() {
        const std::size_t vertices = m_file.mesh.positions.size();
        // The count is of single indices, not of triangles. It is checked before the table is
        // sized by it.
        m_file.faces.resize(m_reader.CheckCount(Read<std::int32_t>(m_reader), m_sizes.vertex));
        for (std::uint32_t& face : m_file.faces) {
            const int index = MMDLoader::ReadUIdx(m_reader, m_sizes.vertex);
            // A 4-byte index is read as signed, so one with its top bit set arrives negative and
            // is turned away here, before the cast to unsigned.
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
            // A shared toon is one signed byte and does not refer to the file's own textures, so
            // it is not held against their table. Otherwise the field has the width of a texture
            // index, and choosing the wrong form would shift what follows.
            material.toon = material.sharedToon ? Read<std::int8_t>(m_reader)
                                                : OptionalIndex("texture", Index(m_sizes.texture), textures);
            SkipString(m_reader);
            // The least size is 0 because the faces were read earlier, so the bytes that remain
            // say nothing about this count. The loop below sets its real bound.
            material.faceCount = m_reader.CheckCount(Read<std::int32_t>(m_reader), 0);
        });
        std::size_t used = 0;
        for (const MaterialRecord& material : m_file.materials) {
            // Materials take consecutive runs of the face table. Comparing with what is left,
            // rather than adding first, cannot overflow, and `used` never passes the size, so the
            // subtraction cannot wrap. With 300 indices, a run of 180 leaves 120, and a following
            // run of 150 throws.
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
            // The tail is either a bone index or an offset of three floats. The optional blocks
            // after it must be tested in this order, which is their order in the file and not that
            // of the flag bits: the chain comes last although its bit is lower.
            m_reader.Skip((flags & BoneFlag::TAIL_IS_BONE) != 0 ? m_sizes.bone : 12);
            if ((flags & (BoneFlag::INHERIT_ROTATION | BoneFlag::INHERIT_POSITION)) != 0) {
                const int source = Index(m_sizes.bone);
                const float k = Read<float>(m_reader);
                // The index and the factor are stored whenever either flag is set, so both are
                // read first. A negative source means there is nothing to inherit, and no entry is
                // made.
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
        // This has to wait for the last bone, since a parent, source, effector or link may name a
        // bone that comes later in the file.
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
            // The climb indexes the table by parent without a check, so it relies on the first
            // loop above. Three bones in a line end after two steps. Two bones that name each
            // other are still climbing at step 2, which equals the count, and throw.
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
            // The check comes before the cast, so the switch below meets only named types.
            // Material is the last of them, with the value 8.
            if (type > static_cast<int>(MMDLoader::MorphType::Material)) {
                throw Refusal{fmt::format("Unsupported morph type: {}", type)};
            }
            morph.type = static_cast<MMDLoader::MorphType>(type);
            switch (morph.type) {
                case MMDLoader::MorphType::Group:
                    ReadEach(m_reader, m_sizes.morph + 4, [&](std::size_t, std::size_t) {
                        // The index is read just to move the reader on; its value is dropped.
                        Index(m_sizes.morph);
                        m_reader.Skip(4);
                    });
                    break;
                case MMDLoader::MorphType::Vertex: {
                    MMDLoader::VMorphData& data = m_file.vertexMorphs.emplace_back();
                    // The place among all morphs, not among the vertex morphs: in a file with a
                    // group morph followed by two vertex morphs, these get 1 and 2.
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
                // The five UV types end up here. They share one layout: a vertex index and 16
                // bytes.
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
            // An entry is a kind byte and then a bone or a morph index, whose widths may differ,
            // so the narrower one gives the least size.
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
        // The loop is written out because an unknown kind must end the whole list, and a return
        // inside a ReadEach callback would end just one item. Joints are read last, so stopping
        // midway puts no later field out of place.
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

}  // namespace

std::optional<PmxFile> ReadPmxFile(ByteView data) {
    return PmxReader(data).ReadFile();
}

std::string MMDLoader::ReadString(ByteReader& reader, int /*encoding*/) {
    // The length is in bytes, so a text of two basic characters has a length of 4. A length of
    // zero or less gives an empty text and takes nothing more from the reader.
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
            // The sign is kept, so 0xFF in one byte reads as -1, the mark for none, and a one-byte
            // index reaches no further than 127.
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
            // Here 0xFF is vertex 255 and not -1, so one byte covers 256 vertices. Using ReadIdx
            // for vertices would turn the upper half of the range negative.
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
