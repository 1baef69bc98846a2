/*
 * Builds small model, motion and pose files in memory, byte by byte, and sets up the scene in
 * which tests load them. The Limb constructor fills in a complete leg, a test may then change
 * fields, and Write puts the sections out in the order of the PMX format. That format has no table
 * of offsets, so a field that is left out or out of order shifts all that follows. Motion and
 * PoseFile do the same for VMD and VPD files, whose text is Shift-JIS. LimbTest writes the files
 * below its folder, loads them and offers helpers to compare the pose with the screen.
 */
#include "import3d/limb.h"

#include "content/resources/resources_provider.h"
#include "platform/codec/charset.h"
#include "platform/core/files.h"
#include "platform/device/window.h"
#include "platform/scene/world.h"

namespace quillora::test {
namespace {

/// Writes the parts of a model file, with indices of one width.
class PmxWriter {
public:
    // Widths of 1 and 2 bytes are told apart; any other value writes 4 bytes.
    explicit PmxWriter(int indexSize) : m_size(indexSize) {}

    template <class T>
    void Write(T value) {
        m_out.Write(value);
    }
    void Floats(std::initializer_list<float> values) {
        for (const float value : values) {
            m_out.Write(value);
        }
    }
    void Vector(Vec3 v) { Floats({v.x, v.y, v.z}); }
    void Vector(Vec4 v) { Floats({v.x, v.y, v.z, v.w}); }
    // The length in front counts encoded bytes, not characters: "Leg" is three UTF-16 units and so
    // states 6.
    void Text(std::string_view text) {
        const Bytes bytes = EncodeText(text, Charset::UTF16_LE);
        m_out.Write(static_cast<std::int32_t>(bytes.size()));
        m_out.Append(bytes);
    }
    // Signed in each width, so that -1 for "none" stays -1; in one byte it is 0xFF.
    void Index(int value) {
        if (m_size == 1) {
            m_out.Write(static_cast<std::int8_t>(value));
        } else if (m_size == 2) {
            m_out.Write(static_cast<std::int16_t>(value));
        } else {
            m_out.Write(static_cast<std::int32_t>(value));
        }
    }
    // Vertex indices are unsigned in the two narrow widths, unlike the other indices, so one byte
    // reaches vertex 255 instead of 127.
    void VertexIndex(int value) {
        if (m_size == 1) {
            m_out.Write(static_cast<std::uint8_t>(value));
        } else if (m_size == 2) {
            m_out.Write(static_cast<std::uint16_t>(value));
        } else {
            m_out.Write(static_cast<std::int32_t>(value));
        }
    }
    void Count(size_t count) { m_out.Write(static_cast<std::int32_t>(count)); }
    Bytes Release() { return m_out.Release(); }

private:
    int m_size;
    ByteWriter m_out;
};

void WriteVertices(PmxWriter& out, const Limb& limb) {
    // The extra number raises the stated count without adding data, which lets a test make a file
    // that claims more vertices than it holds.
    out.Count(limb.vertices.size() + limb.extraVertices);
    for (const Limb::Vertex& vertex : limb.vertices) {
        out.Vector(vertex.position);
        // The normal points along -z, towards the fixture's camera.
        out.Vector(Vec3(0, 0, -1));
        out.Floats({vertex.uv.x, vertex.uv.y});
        for (int i = 0; i < limb.additionalUvs; ++i) {
            out.Vector(Vec4(0.5f));
        }
        out.Write(static_cast<std::uint8_t>(vertex.kind));
        // Kind 0 names one bone, kind 2 four, and kinds 1 and 3 two each; the reader derives the
        // number from the kind byte above.
        const int bones = vertex.kind == 0 ? 1 : vertex.kind == 2 ? 4 : 2;
        for (int i = 0; i < bones; ++i) {
            out.Index(vertex.bones[i]);
        }
        // Four bones store four weights. Two bones store the first one, the second being the
        // remainder to 1, and a single bone stores none.
        if (vertex.kind == 2) {
            out.Vector(vertex.weights);
        } else if (vertex.kind != 0) {
            out.Write(vertex.weights.x);
        }
        // The spherical kind adds its centre and two reference points after the weight.
        if (vertex.kind == 3) {
            out.Vector(Vec3(0, 7, 0));
            out.Vector(Vec3(0, 8, 0));
            out.Vector(Vec3(0, 6, 0));
        }
        out.Write(1.0f);  // edge scale
    }
}

void WriteMaterials(PmxWriter& out, const Limb& limb) {
    out.Count(limb.materials.size());
    for (const Limb::Material& material : limb.materials) {
        out.Text(material.name);
        out.Text("material");
        out.Vector(material.diffuse);
        out.Vector(material.specular);
        out.Write(material.power);
        out.Vector(material.ambient);
        out.Write(static_cast<std::uint8_t>(material.flags));
        // The edge colour, then the edge size.
        out.Vector(Vec4(0, 0, 0, 1));
        out.Write(1.0f);
        out.Index(material.texture);
        out.Index(material.environment);
        out.Write(static_cast<std::uint8_t>(material.environmentMode));
        // The flag tells how to read the toon that follows: a shared toon is one byte whatever the
        // index width, an own one is a texture index in that width.
        out.Write(static_cast<std::uint8_t>(material.sharedToon ? 1 : 0));
        if (material.sharedToon) {
            out.Write(static_cast<std::int8_t>(material.toon));
        } else {
            out.Index(material.toon);
        }
        out.Text("メモ");
        // Counts vertex indices, not triangles, so one quad is 6.
        out.Write(static_cast<std::int32_t>(material.faceCount));
    }
}

void WriteBones(PmxWriter& out, const Limb& limb) {
    out.Count(limb.bones.size());
    for (const Limb::Bone& bone : limb.bones) {
        out.Text(bone.name);
        out.Text("bone");
        out.Vector(bone.position);
        out.Index(bone.parent);
        out.Write(std::int32_t{0});
        // The flags tell the reader which of the optional fields below are present, so each branch
        // must test the same bits and keep this order.
        out.Write(static_cast<std::uint16_t>(bone.flags));
        // With the bit set the tail is a bone index, otherwise an offset from the bone.
        if (bone.flags & 0x0001) {
            out.Index(bone.tail);
        } else {
            out.Vector(Vec3(0, -1, 0));
        }
        // Inherited rotation (0x0100) and translation (0x0200) share one source and weight,
        // written once even when both bits are set.
        if (bone.flags & 0x0300) {
            out.Index(bone.inheritSource);
            out.Write(bone.inheritWeight);
        }
        if (bone.flags & 0x0400) {
            out.Vector(Vec3(0, 1, 0));
        }
        // The local x and z axes.
        if (bone.flags & 0x0800) {
            out.Vector(Vec3(1, 0, 0));
            out.Vector(Vec3(0, 0, 1));
        }
        if (bone.flags & 0x2000) {
            out.Write(std::int32_t{7});
        }
        if (bone.flags & 0x0020) {
            out.Index(bone.effector);
            out.Write(static_cast<std::int32_t>(bone.iterations));
            out.Write(bone.fact);
            out.Count(bone.links.size());
            for (const Limb::Link& link : bone.links) {
                out.Index(link.bone);
                out.Write(static_cast<std::uint8_t>(link.limited));
                // The two angle limits exist in the file for limited links alone.
                if (link.limited) {
                    out.Vector(link.from);
                    out.Vector(link.to);
                }
            }
        }
    }
}

void WriteMorphs(PmxWriter& out, const Limb& limb) {
    out.Count(limb.morphs.size());
    for (const Limb::Morph& morph : limb.morphs) {
        out.Text(morph.name);
        out.Text("morph");
        out.Write(std::uint8_t{1});
        out.Write(static_cast<std::uint8_t>(morph.type));
        // A vertex morph writes its own list, which may be empty, and skips the single fixed
        // offset below.
        if (morph.type == 1) {
            out.Count(morph.offsets.size());
            for (const auto& [vertex, offset] : morph.offsets) {
                out.VertexIndex(vertex);
                out.Vector(offset);
            }
            continue;
        }
        out.Count(1);
        if (morph.type == 0) {
            // The group morph refers to morph 1, the one that slides the foot, at half weight.
            out.Index(1);
            out.Write(0.5f);
        } else if (morph.type == 2) {
            out.Index(Limb::KNEE);
            out.Vector(Vec3(0, 1, 0));
            out.Vector(Vec4(0, 0, 0, 1));
        } else if (morph.type == 8) {
            // The material offset has an operation byte and then 28 floats: diffuse 4, specular 3,
            // power 1, ambient 3, edge colour 4, edge size 1, and 4 each for texture, environment
            // and toon.
            out.Index(Limb::SKIN);
            out.Write(std::uint8_t{1});
            for (int i = 0; i < 28; ++i) {
                out.Write(1.0f);
            }
        } else {
            // Types 3 to 7, the UV and the four additional UV morphs, share this layout of a
            // vertex and four floats.
            out.VertexIndex(3);
            out.Vector(Vec4(0.1f));
        }
    }
}

void WriteTheRest(PmxWriter& out, int jointType) {
    out.Count(2);  // display frames
    out.Text("Root");
    out.Text("Root");
    out.Write(std::uint8_t{1});
    out.Count(1);
    // A byte in front of each entry tells whether a bone (0) or a morph (1) follows, and so which
    // index is meant.
    out.Write(std::uint8_t{0});
    out.Index(Limb::HIP);
    out.Text("表情");
    out.Text("Exp");
    out.Write(std::uint8_t{0});
    out.Count(2);
    out.Write(std::uint8_t{1});
    out.Index(1);
    out.Write(std::uint8_t{1});
    out.Index(0);

    out.Count(2);  // rigid bodies
    for (const char* name : {"上半身", "下半身"}) {
        out.Text(name);
        out.Text("body");
        out.Index(Limb::HIP);
        out.Write(std::uint8_t{1});
        out.Write(std::uint16_t{0xFFFE});
        out.Write(std::uint8_t{2});
        out.Vector(Vec3(1, 2, 0));
        out.Vector(Vec3(0, 7, 0));
        out.Vector(Vec3(0));
        // Mass, linear and angular damping, restitution and friction.
        out.Floats({1, 0.5f, 0.5f, 0, 0.5f});
        out.Write(std::uint8_t{0});
    }

    out.Count(1);  // joints
    out.Text("関節");
    out.Text("joint");
    out.Write(static_cast<std::uint8_t>(jointType));
    // For any other kind the file stops right after the kind byte, without the bodies and vectors
    // of a joint.
    if (jointType != 0) {
        return;
    }
    // The two rigid bodies written above, by position in their list.
    out.Index(0);
    out.Index(1);
    // Position, rotation, the lower and upper limits of both, and two spring vectors make eight.
    for (int i = 0; i < 8; ++i) {
        out.Vector(Vec3(0.1f * i));
    }
}

/// A Shift-JIS text cut or padded with zeros to the width.
void FixedText(ByteWriter& out, std::string_view text, size_t width) {
    // The cut counts bytes, so it can split a two-byte character, and a name that fills the width
    // has no zero after it.
    Bytes bytes = EncodeText(text, Charset::CODE_PAGE_932);
    bytes.resize(width, 0);
    out.Append(bytes);
}

}  // namespace

Limb::Limb(int indexSize) : indexSize(indexSize) {
    // Takes the skins by value, so the templates below can be reused while each copy gets its own
    // position and UV.
    const auto quad = [&](std::array<Vec3, 4> corners, std::array<Vertex, 4> skin) {
        // Read before the corners are added: for the second quad it is 4, which gives the
        // triangles 4, 5, 6 and 4, 6, 7.
        const int first = static_cast<int>(vertices.size());
        constexpr std::array<Vec2, 4> uvs = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
        for (int i = 0; i < 4; ++i) {
            skin[i].position = corners[i];
            skin[i].uv = uvs[i];
            vertices.push_back(skin[i]);
        }
        // Clockwise as the camera sees them, so their fronts face it.
        faces.insert(faces.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    };
    const Vertex hip{.bones = {HIP}};
    const Vertex knee{.bones = {KNEE}};
    const Vertex ankle{.bones = {ANKLE}};
    const Vertex halfway{.kind = 1, .bones = {HIP, KNEE}, .weights = {0.5f, 0.5f, 0, 0}};
    const Vertex spherical{.kind = 3, .bones = {HIP, KNEE}, .weights = {0.5f, 0.5f, 0, 0}};
    // Names four bones but weights two of them, so the hip and the twist bone must have no effect
    // on the vertex.
    const Vertex blended{.kind = 2, .bones = {KNEE, ANKLE, HIP, TWIST}, .weights = {0.25f, 0.75f, 0, 0}};
    // Thigh, shin and foot share no vertices. The thigh's lower corners blend hip and knee, while
    // the shin's upper corners at the same height follow the knee alone.
    quad({Vec3(-1, 10, 0), Vec3(1, 10, 0), Vec3(1, 5, 0), Vec3(-1, 5, 0)}, {hip, hip, spherical, halfway});
    quad({Vec3(-1, 5, 0), Vec3(1, 5, 0), Vec3(1, 0, 0), Vec3(-1, 0, 0)}, {knee, knee, blended, ankle});
    // These become vertices 8 to 11, which is where FOOT points; a quad added before this one
    // would move them.
    quad({Vec3(-1, 0, 0), Vec3(1, 0, 0), Vec3(1, -2, 0), Vec3(-1, -2, 0)}, {ankle, ankle, ankle, ankle});

    // Both kinds of path separator appear here, whereas the fixture writes the images under
    // forward slashes.
    textures = {"tex\\skin.png", "toon\\shoe.png", "tex/env.png", ""};
    // Materials take the face indices in order: the first 12 cover thigh and shin, the last 6 the
    // foot. The counts must add up to the 18 indices of the three quads.
    materials = {
        {.name = "肌",
         .texture = 0,
         .environment = 2,
         .environmentMode = 1,
         .sharedToon = true,
         .toon = 0,
         .faceCount = 12},
        {.name = "靴",
         .diffuse = {0.2f, 0.4f, 1, 1},
         .ambient = {0.1f, 0.2f, 0.5f},
         .flags = 1,
         .toon = 1,
         .faceCount = 6},
    };

    // The order must match the constants HIP to TWIST, since parents, tails, links and skins refer
    // to bones by position. The target bone has no parent, so the leg does not carry it along.
    bones = {
        {.name = "腰", .position = {0, 10, 0}, .flags = 0x0001, .tail = KNEE},
        {.name = "ひざ", .position = {0, 5, 0}, .parent = HIP},
        {.name = "足首", .position = {0, 0, 0}, .parent = KNEE},
        {.name = "足ＩＫ",
         .position = {0, 0, 0},
         .flags = 0x0020,
         .effector = ANKLE,
         .iterations = 40,
         .fact = 1.0f,
         .links = {{.bone = KNEE, .limited = true, .from = {-3.14f, 0, 0}, .to = {-0.01f, 0, 0}}, {.bone = HIP}}},
        {.name = "捩れ",
         .position = {0, 7.5f, 0},
         .parent = HIP,
         .flags = 0x0001 | 0x0100 | 0x0200 | 0x0400 | 0x0800 | 0x2000,
         .tail = ANKLE,
         .inheritSource = KNEE,
         .inheritWeight = 0.5f},
    };

    // Each morph stands at the position equal to its type, 0 to 8. The vertex morph must stay at
    // 1, because the loop below and the group morph address it there.
    morphs = {{"グループ", 0}, {"動く", 1, {}}, {"ボーン", 2},  {"UV", 3},  {"追加UV1", 4},
              {"追加UV2", 5},  {"追加UV3", 6},  {"追加UV4", 7}, {"材質", 8}};
    for (int v = FOOT; v < FOOT + 4; ++v) {
        morphs[1].offsets.emplace_back(v, Vec3(SLIDE, 0, 0));
    }
}

Bytes Limb::Write() const {
    PmxWriter out(indexSize);
    // The signature goes out as raw characters with no length in front.
    for (const char c : signature) {
        out.Write(c);
    }
    out.Write(version);
    // The number of setting bytes that follow: text encoding (0 for UTF-16), additional UV sets,
    // then the index widths for vertices, textures, materials, bones, morphs and rigid bodies.
    out.Write(std::uint8_t{8});
    for (const int size : {0, additionalUvs, indexSize, indexSize, indexSize, indexSize, indexSize, indexSize}) {
        out.Write(static_cast<std::uint8_t>(size));
    }
    out.Text(name);
    out.Text("Leg");
    out.Text("試作の脚");
    out.Text("A test leg");
    WriteVertices(out, *this);
    // Counts indices rather than triangles; the extra number is stated without data, as with the
    // vertices.
    out.Count(faces.size() + extraFaces);
    for (const int face : faces) {
        out.VertexIndex(face);
    }
    out.Count(textures.size());
    for (const std::string& texture : textures) {
        out.Text(texture);
    }
    WriteMaterials(out, *this);
    WriteBones(out, *this);
    WriteMorphs(out, *this);
    WriteTheRest(out, jointType);
    return out.Release();
}

std::array<std::uint8_t, 64> Motion::StraightEasing() {
    std::array<std::uint8_t, 64> easing{};
    // Both handles lie on the diagonal, so each curve is a straight line. The 48 bytes after the
    // first 16 stay zero.
    for (int channel = 0; channel < 4; ++channel) {
        SetEasing(easing, channel, 20, 20, 107, 107);
    }
    return easing;
}

void Motion::SetEasing(std::array<std::uint8_t, 64>& easing, int channel, int x1, int y1, int x2, int y2) {
    // The channels are interleaved: four x1, four y1, four x2, four y2. Channel 3, the rotation,
    // therefore uses bytes 3, 7, 11 and 15.
    easing[channel] = static_cast<std::uint8_t>(x1);
    easing[channel + 4] = static_cast<std::uint8_t>(y1);
    easing[channel + 8] = static_cast<std::uint8_t>(x2);
    easing[channel + 12] = static_cast<std::uint8_t>(y2);
}

Vec4 Motion::TurnAboutY(float degrees) {
    const Quat turn = glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0));
    // Taken by name because glm's constructor puts w first while the file wants it last. For 90
    // degrees this is about (0, 0.707, 0, 0.707).
    return {turn.x, turn.y, turn.z, turn.w};
}

Bytes Motion::Write() const {
    ByteWriter out;
    // The signature has 25 characters, so five zeros pad it to the fixed 30 bytes.
    FixedText(out, "Vocaloid Motion Data 0002", 30);
    FixedText(out, "脚", 20);
    out.Write(static_cast<std::int32_t>(bones.size()));
    for (const BoneKey& key : bones) {
        // One bone key takes 111 bytes: 15 for the name, 4 for the frame, 28 for seven floats and
        // 64 for the easing.
        FixedText(out, key.bone, 15);
        out.Write(key.frame);
        for (const float value : {key.position.x, key.position.y, key.position.z, key.rotation.x, key.rotation.y,
                                  key.rotation.z, key.rotation.w}) {
            out.Write(value);
        }
        out.Append(key.easing);
    }
    out.Write(static_cast<std::int32_t>(morphs.size()));
    for (const MorphKey& key : morphs) {
        FixedText(out, key.morph, 15);
        out.Write(key.frame);
        out.Write(key.weight);
    }
    out.Write(static_cast<std::int32_t>(cameraKeys));
    // Camera keys of 61 bytes and light keys of 28 are zero filled; they are there so that a
    // reader has to step over them.
    out.Append(Bytes(61 * cameraKeys, 0));
    out.Write(static_cast<std::int32_t>(lightKeys));
    out.Append(Bytes(28 * lightKeys, 0));
    if (!withChains) {
        return out.Release();
    }
    out.Write(static_cast<std::int32_t>(shadowKeys));
    // The count above is written as it stands, even when negative. The clamp keeps the size from
    // wrapping to a huge unsigned number: -1 states -1 and adds no bytes.
    out.Append(Bytes(9 * std::max(shadowKeys, 0), 0));
    out.Write(static_cast<std::int32_t>(chains.size()));
    for (const IkKey& key : chains) {
        out.Write(key.frame);
        // The flag that the model is visible.
        out.Write(std::uint8_t{1});
        out.Write(static_cast<std::int32_t>(key.chains.size()));
        for (const auto& [bone, enabled] : key.chains) {
            // Chain names have 20 bytes here, unlike the 15 of bone and morph keys.
            FixedText(out, bone, 20);
            out.Write(static_cast<std::uint8_t>(enabled));
        }
    }
    return out.Release();
}

Bytes PoseFile(const std::vector<std::pair<std::string, std::pair<Vec3, Vec4>>>& bones, bool crlf) {
    const std::string end = crlf ? "\r\n" : "\n";
    std::string text = "Vocaloid Pose Data file" + end + end + "脚.osm;\t\t// 親ファイル名" + end +
                       fmt::format("{};\t\t// 総ポーズボーン数", bones.size()) + end + end;
    for (size_t i = 0; i < bones.size(); ++i) {
        const auto& [name, pose] = bones[i];
        const auto& [position, rotation] = pose;
        // Doubled braces stand for one literal brace, so bone 0 named "腰" opens with "Bone0{腰".
        text += fmt::format("Bone{}{{{}", i, name) + end;
        text += fmt::format("  {:.6f},{:.6f},{:.6f};\t\t// trans x,y,z", position.x, position.y, position.z) + end;
        text += fmt::format("  {:.6f},{:.6f},{:.6f},{:.6f};\t\t// Quaternion x,y,z,w", rotation.x, rotation.y,
                            rotation.z, rotation.w) +
                end;
        text += "}" + end + end;
    }
    // Encoding the finished text at once puts the Japanese remarks into Shift-JIS along with the
    // names.
    return EncodeText(text, Charset::CODE_PAGE_932);
}

LimbTest::LimbTest() {
    Shared<Window>().Resize(240, 240);
    content::ResourcesProvider::SetProvider(std::make_shared<content::GameResProvider>());
    // Left half red, right half green.
    Bitmap skin(8, 8, {0, 255, 0, 255});
    // Corners at x = -1 have u = 0, so red marks the left side of the leg and a mirrored texture
    // would show.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 4; ++x) {
            skin.At(x, y) = {255, 0, 0, 255};
        }
    }
    WriteFile("tex/skin.png", skin.EncodePng());
    WriteFile("toon/shoe.png", Bitmap(2, 2, {200, 200, 200, 255}).EncodePng());
    WriteFile("tex/env.png", Bitmap(2, 2, {255, 255, 255, 255}).EncodePng());
    Object& eye = Object::Create("Camera");
    // The leg reaches from y = 10 down to -2, so a height of 4 puts the camera level with its
    // middle.
    eye.SetLocalPosition({0, 4, -16});
    camera = eye.AddComponent<Camera>();
    camera->orthographic = false;
    camera->clear = true;
    camera->backgroundColor = Color::Black();
}

std::string LimbTest::PathOf(const std::string& name) const {
    return (folder / "models" / name).string();
}

void LimbTest::WriteFile(const std::string& name, const Bytes& bytes) const {
    const Path path = folder / "models" / name;
    // Names may contain a folder such as "tex/", which must exist before the file is written.
    std::filesystem::create_directories(path.parent_path());
    // Qualified, since the member of the same name hides the free function.
    platform::WriteFile(path, bytes);
}

Handle<import3d::MMDModel> LimbTest::Load(const Limb& limb, const std::string& name) {
    WriteFile(name, limb.Write());
    const Handle<import3d::MMDModel> loaded = import3d::MMDLoader::LoadPmx(PathOf(name));
    // A failed load clears the model, so OnScreen may be called after a successful load only.
    model = loaded ? Handle<Object>(loaded->Owner()) : nullptr;
    return loaded;
}

glm::ivec2 LimbTest::OnScreen(Vec3 point) const {
    // From model to world to screen, rounded to the nearest pixel instead of cut off.
    return glm::ivec2(glm::round(Vec2(camera->WorldToScreen(model->TransformPoint(point)))));
}

Vec3 LimbTest::Skinned(const import3d::MMDModel& model, const Limb& limb, int vertex, Vec3 moved) {
    const Limb::Vertex& source = limb.vertices[vertex];
    Vec3 place(0);
    // Unused slots have weight 0 and so add nothing, which lets one loop serve vertices of each
    // kind.
    for (int i = 0; i < 4; ++i) {
        // Poses are stored by the model's buffer index, which need not equal the bone's position
        // in the file.
        const int slot = model.m_bones[source.bones[i]].bufferIdx;
        const Vec4 r = model.m_boneRot[slot];
        // The stored rotation is x, y, z, w while Quat takes w first. It turns the rest position
        // about the model's origin, so the stored position must already include the shift that
        // this causes. A vertex weighted 0.5 and 0.5 lands midway between the places its two bones
        // give it.
        place +=
            source.weights[i] * (Quat(r.w, r.x, r.y, r.z) * (source.position + moved) + Vec3(model.m_bonePos[slot]));
    }
    return place;
}

int LimbTest::SceneObjectCount() const {
    return static_cast<int>(Shared<World>().ActiveScene().Subtree().size());
}

}  // namespace quillora::test
