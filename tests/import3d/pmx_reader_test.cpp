/*
 * Writes the leg model to PMX bytes, often with one thing changed, and checks what the loader
 * makes of them. A good file is compared with the objects, slots, mesh and materials it should
 * give. Bad files fail in two ways: damaged data throws an error that names the file, while a file
 * of an unsupported kind gives an empty handle and a logged message. In both cases the number of
 * scene objects is compared before and after, so a failed load may leave nothing behind.
 */
#include <gmock/gmock.h>

#include "content/resources/resources_provider.h"
#include "import3d/limb.h"
#include "platform/codec/charset.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/gpu/gpu.h"
#include "support/expect_error.h"

namespace quillora::test {
namespace {

using import3d::MMDLoader;
using import3d::MMDModel;
using testing::HasSubstr;
using LinkMode = MMDModel::IkLink::LimitMode;

class PmxReader : public LimbTest {
protected:
    /// The error of a load that must fail, after checking that it leaves nothing behind.
    std::string FailedLoad(const Limb& limb) {
        const int before = SceneObjectCount();
        const std::string error = ErrorOf([&] { Load(limb); });
        EXPECT_EQ(SceneObjectCount(), before);
        return error;
    }
};

TEST_F(PmxReader, AModelWithEveryOptionalFieldLoadsAtEachIndexSize) {
    // The index size sets how many bytes a reference to a vertex, bone or other entry takes; the
    // resulting model has to be the same for all three.
    for (const int size : {1, 2, 4}) {
        SCOPED_TRACE(size);
        const Handle<MMDModel> loaded = Load(Limb(size), fmt::format("limb{}.pmx", size));
        ASSERT_TRUE(loaded);
        const Object& root = loaded->Owner();
        EXPECT_EQ(root.Name(), "mmd 脚");
        EXPECT_TRUE(root.Find("腰__pivot/腰/ひざ__pivot/ひざ/足首__pivot/足首"));
        EXPECT_TRUE(root.Find("腰__pivot/腰/捩れ__pivot/捩れ"));
        EXPECT_TRUE(root.Find("ikstate/足ＩＫ"));
        EXPECT_EQ(root.Find("morphs")->ChildCount(), 9);
        // The pivots carry the rest offsets from the parent: the hip 10 above the root, the knee 5
        // below the hip. The bone object inside a pivot can then hold its movement from rest.
        EXPECT_EQ(root.Find("腰__pivot")->LocalPosition(), Vec3(0, 10, 0));
        EXPECT_EQ(root.Find("腰__pivot/腰/ひざ__pivot")->LocalPosition(), Vec3(0, -5, 0));

        // Slots go to bones in the order in which the vertices first name them.
        std::vector<int> slots;
        for (const MMDModel::BoneData& bone : loaded->m_bones) {
            slots.push_back(bone.bufferIdx);
        }
        // The fourth bone is named by no vertex and gets -1, so five bones need four slots. A bone
        // named with a weight of 0 still takes a slot.
        EXPECT_EQ(slots, std::vector({0, 1, 2, -1, 3}));
        EXPECT_EQ(loaded->m_bones[Limb::KNEE].offset, Vec3(0, -5, 0));
        EXPECT_EQ(loaded->m_bonePos.size(), 4u);

        const std::vector<MMDModel::MorphKind> kinds = [&] {
            std::vector<MMDModel::MorphKind> all;
            for (const MMDModel::Morph& morph : loaded->Morphs()) {
                all.push_back(morph.kind);
            }
            return all;
        }();
        using Kind = MMDModel::MorphKind;
        EXPECT_EQ(kinds, std::vector({Kind::Group, Kind::Vertex, Kind::Bone, Kind::UV, Kind::UV, Kind::UV, Kind::UV,
                                      Kind::UV, Kind::Material}));
        // x is the number of active vertex morphs, which is 0 right after loading.
        EXPECT_EQ(loaded->m_vmorphCount, Vec4(0, 512, 1, 0));

        ASSERT_EQ(loaded->m_iks.size(), 1u);
        const MMDModel::IK& chain = loaded->m_iks[0];
        EXPECT_EQ(chain.eff->Name(), "足首");
        EXPECT_EQ(chain.iterations, 40);
        ASSERT_EQ(chain.links.size(), 2u);
        EXPECT_EQ(chain.links[0].limitMode, LinkMode::X);
        // The second link, the hip, has no limits, so it may turn freely, unlike the knee, which
        // is a hinge about X.
        EXPECT_EQ(chain.links[1].limitMode, LinkMode::No);
        ASSERT_EQ(loaded->m_inheritTransforms.size(), 1u);
        const MMDModel::InheritTransform& inherit = loaded->m_inheritTransforms[0];
        EXPECT_EQ(inherit.src->Name(), "ひざ");
        EXPECT_EQ(inherit.dst->Name(), "捩れ");
        EXPECT_TRUE(inherit.pos && inherit.rot);
        EXPECT_EQ(inherit.k, 0.5f);

        const MeshData& mesh = root.GetComponent<MeshRenderer>()->mesh->Data();
        ASSERT_EQ(mesh.submeshes.size(), 2u);
        EXPECT_EQ(mesh.submeshes[1], std::vector<std::uint32_t>({8, 9, 10, 8, 10, 11}));
        // Colours and tangents are used here as carriers for skinning data. The fourth bone, in
        // slot 3, has weight 0 but is listed all the same.
        EXPECT_EQ(mesh.colors[6], Vec4(1, 2, 0, 3)) << "a four-bone vertex carries its bones' slots";
        EXPECT_EQ(mesh.tangents[6], Vec4(0.25f, 0.75f, 0, 0)) << "and their weights";
        EXPECT_EQ(mesh.uv[2], Vec2(1, 0));
        // The numbers of morphed vertices start at 1, in the order in which the morphs name them,
        // so the foot's second vertex is 2. That leaves 0 to mark a vertex that no morph moves, as
        // below.
        EXPECT_EQ(mesh.uv2[Limb::FOOT + 1], Vec2(1, 2)) << "edge scale, then the number among morphed vertices";
        EXPECT_EQ(mesh.uv2[0], Vec2(1, 0));

        const Material& skin = *loaded->m_materials[Limb::SKIN];
        const Material& shoe = *loaded->m_materials[Limb::SHOE];
        EXPECT_EQ(skin.Name(), "肌");
        EXPECT_EQ(skin.Cull(), CullMode::Back);
        EXPECT_EQ(shoe.Cull(), CullMode::Off);
        EXPECT_EQ(skin.MainTexture()->WrapU(), WrapMode::Repeat);
        EXPECT_TRUE(skin.GetTexture("_EnvTex"));
        EXPECT_EQ(skin.GetVector("_EnvMode"), Vec4(1, 0, 0, 0));
        // A toon file that cannot be found leaves the texture empty and does not stop the load.
        EXPECT_FALSE(skin.GetTexture("_ToonTex")) << "no toon01.bmp anywhere";
        EXPECT_EQ(shoe.GetTexture("_ToonTex")->WrapV(), WrapMode::Clamp);
        EXPECT_EQ(shoe.GetVector("_AmbientColor"), Vec4(0.1f, 0.2f, 0.5f, 1));
        EXPECT_EQ(shoe.GetVector("_SpecularColor"), Vec4(0, 0, 0, 5));
        EXPECT_TRUE(shoe.GetTexture("_VMorphTex"));
    }
}

TEST_F(PmxReader, CutAnywhereItGivesAnErrorAndLeavesNoObjects) {
    for (const int size : {1, 2, 4}) {
        const Bytes whole = Limb(size).Write();
        // Counted anew for each size, because the whole model loaded at the end of the round
        // before adds objects.
        const int before = SceneObjectCount();
        // Tries every shorter length, from nothing to one byte missing, so a cut falls inside each
        // field once.
        for (size_t length = 0; length < whole.size(); ++length) {
            const std::string error =
                ErrorOf([&] { MMDLoader::LoadPmx(ByteView(whole).first(length), "models/cut.pmx"); });
            // ASSERT ends the test at the first bad cut; otherwise one mistake could be reported
            // for thousands of lengths.
            ASSERT_THAT(error, HasSubstr("models/cut.pmx")) << "size " << size << ", cut at " << length;
            ASSERT_EQ(SceneObjectCount(), before);
        }
        // The uncut bytes load, so the errors above come from the cut and not from the model.
        EXPECT_TRUE(MMDLoader::LoadPmx(whole, "models/whole.pmx"));
    }
}

TEST_F(PmxReader, AnIndexOutsideItsTableOrABoneBelowItselfEndsTheLoad) {
    // Each fault is put alone into a fresh model, so an error can come from nothing else. The
    // indices are just outside or well outside their tables: vertices end at 11, and bones at 4.
    const std::vector<std::pair<std::string, std::function<void(Limb&)>>> faults = {
        {"face", [](Limb& limb) { limb.faces[4] = 12; }},
        {"morph vertex", [](Limb& limb) { limb.morphs[1].offsets[0].first = 40; }},
        {"parent", [](Limb& limb) { limb.bones[Limb::ANKLE].parent = 9; }},
        {"cycle", [](Limb& limb) { limb.bones[Limb::HIP].parent = Limb::ANKLE; }},
        {"own parent", [](Limb& limb) { limb.bones[Limb::HIP].parent = Limb::HIP; }},
        {"effector", [](Limb& limb) { limb.bones[Limb::LEG_IK].effector = 5; }},
        {"link", [](Limb& limb) { limb.bones[Limb::LEG_IK].links[1].bone = 5; }},
        {"inherit", [](Limb& limb) { limb.bones[Limb::TWIST].inheritSource = 5; }},
        {"texture", [](Limb& limb) { limb.materials[Limb::SKIN].texture = 4; }},
        {"face count", [](Limb& limb) { limb.materials[Limb::SHOE].faceCount = 7; }},
    };
    for (const auto& [name, fault] : faults) {
        Limb limb;
        // The hip made a child of the ankle, or of itself, closes a loop in which a walk up the
        // parents would not end. The error has to come before that.
        fault(limb);
        EXPECT_THAT(FailedLoad(limb), HasSubstr(PathOf("limb.pmx"))) << name;
    }
}

TEST_F(PmxReader, CountsAreComparedWithTheBytesThatRemainBeforeAnythingIsMade) {
    // Counts far larger than the file. Reserving memory for them before comparing them with the
    // bytes left would ask for gigabytes, and a negative count must not turn into a huge unsigned
    // one.
    const std::vector<std::pair<std::string, std::function<void(Limb&)>>> faults = {
        {"vertices", [](Limb& limb) { limb.extraVertices = 50'000'000; }},
        {"faces", [](Limb& limb) { limb.extraFaces = 2'000'000'000; }},
        {"negative faces", [](Limb& limb) { limb.extraFaces = -19; }},
        {"name", [](Limb& limb) { limb.bones[0].name = std::string(4, 'x'); }},
    };
    for (const auto& [name, fault] : faults) {
        Limb limb;
        fault(limb);
        Bytes bytes = limb.Write();
        // This fault is made in the finished bytes, since the writer derives a name's length from
        // the name itself.
        if (name == "name") {
            // The bone's name "xxxx" is 8 bytes of UTF-16; claim far more.
            const Bytes pattern = EncodeText("xxxx", Charset::UTF16_LE);
            const auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
            ASSERT_NE(at, bytes.end());
            // Close to the largest signed 32-bit number and still positive. Added to a read
            // position in 32 bits it would overflow, so it has to be compared with what remains.
            const std::int32_t huge = 0x7FFFFFF0;
            // PMX stores a text's length in bytes as a 32-bit integer right before the text.
            std::memcpy(&*(at - 4), &huge, 4);
        }
        EXPECT_THAT(ErrorOf([&] { MMDLoader::LoadPmx(bytes, "models/count.pmx"); }), HasSubstr("count")) << name;
    }
}

TEST_F(PmxReader, FilesOfAnotherKindAreRefusedWithTheirMessage) {
    const std::vector<std::pair<std::string, std::function<void(Limb&)>>> refusals = {
        {"", [](Limb& limb) { limb.signature = "PMY "; }},
        {"Unsupported PMX version: 2.1", [](Limb& limb) { limb.version = 2.1f; }},
        {"Unsupported PMX: no verts found",
         [](Limb& limb) {
             // The faces go as well, because without vertices their indices would point outside
             // the table and that might be reported instead.
             limb.vertices.clear();
             limb.faces.clear();
         }},
        {"pmx load error: invalid skining\n", [](Limb& limb) { limb.vertices[3].kind = 4; }},
        {"Unsupported morph type: 9", [](Limb& limb) { limb.morphs[8].type = 9; }},
    };
    for (const auto& [message, refuse] : refusals) {
        Limb limb;
        refuse(limb);
        const int before = SceneObjectCount();
        EXPECT_FALSE(Load(limb));
        EXPECT_EQ(SceneObjectCount(), before);
        const std::string errors = log.TakeErrors();
        // The wrong signature has an empty message, which HasSubstr finds in any text. This line
        // is what checks that it is refused silently and the others are not.
        EXPECT_EQ(errors.empty(), message.empty()) << errors;
        EXPECT_THAT(errors, HasSubstr(message));
    }
    // Each of the six index widths, of vertices, textures, materials, bones, morphs and rigid bodies.
    constexpr size_t FIRST_INDEX_SIZE = 11;
    for (size_t kind = 0; kind < 6; ++kind) {
        Bytes bytes = Limb().Write();
        // An index may take 1, 2 or 4 bytes, so 3 is invalid for each of the six kinds.
        bytes[FIRST_INDEX_SIZE + kind] = 3;
        EXPECT_FALSE(MMDLoader::LoadPmx(bytes, "models/widths.pmx")) << kind;
        EXPECT_THAT(log.TakeErrors(), HasSubstr("pmx load error: invalid index size")) << kind;
    }
    Limb anyFourthByte;
    // The first three letters decide; the fourth byte may be anything else.
    anyFourthByte.signature = "PMX!";
    EXPECT_TRUE(Load(anyFourthByte));
    Limb unknownJoint;
    unknownJoint.jointType = 3;
    EXPECT_TRUE(Load(unknownJoint)) << "an unknown joint ends the joints, not the model";
}

TEST_F(PmxReader, OnlyNamedBonesGetSlotsAndMorphBlocksFollowOneAnother) {
    Limb limb;
    for (Limb::Vertex& vertex : limb.vertices) {
        // Every vertex now names knee, ankle and twist, with the knee twice, which must not cost
        // it a second slot. The hip and the leg's IK bone are named by none.
        vertex = {vertex.position, vertex.uv, 2, {Limb::KNEE, Limb::ANKLE, Limb::TWIST, Limb::KNEE}, {1, 0, 0, 0}};
    }
    // Vertex 0 is read first, so it sets the order: -1 gets slot 0, the knee 1, the ankle 2 and
    // the twist 3.
    limb.vertices[0].bones = {-1, Limb::KNEE, Limb::ANKLE, Limb::TWIST};
    // The foot's four vertices already have the numbers 1 to 4 from the model's own morph. These
    // two morphs add vertices 0 and 1, which become 5 and 6; naming a vertex again adds no number.
    limb.morphs.push_back({"二", 1, {{0, Vec3(1)}, {1, Vec3(1)}}});
    limb.morphs.push_back({"三", 1, {{1, Vec3(1)}, {Limb::FOOT, Vec3(1)}}});
    limb.bones[Limb::TWIST].flags |= 0x0100;
    limb.bones[Limb::TWIST].inheritSource = -1;
    // Leaves room about two axes, -3.14 to 0 about X and 0 to 0.01 about Y, so the link is not a
    // hinge and has to be limited on all three.
    limb.bones[Limb::LEG_IK].links[1] = {
        .bone = Limb::HIP, .limited = true, .from = {-3.14f, 0, 0}, .to = {0, 0.01f, 0}};
    const Handle<MMDModel> loaded = Load(limb);
    ASSERT_TRUE(loaded);

    EXPECT_EQ(loaded->m_bones[Limb::HIP].bufferIdx, -1) << "no vertex names the hip, and none leaves a slot to it";
    EXPECT_EQ(loaded->m_bones[Limb::KNEE].bufferIdx, 1) << "-1 took the first slot";
    EXPECT_EQ(loaded->m_bonePos.size(), 4u);
    EXPECT_TRUE(loaded->m_inheritTransforms.empty()) << "a source of -1 inherits nothing";
    EXPECT_EQ(loaded->m_iks[0].links[1].limitMode, LinkMode::XYZ);

    // Six vertices are moved in all, so each of the three morphs has a block of seven texels.
    std::vector<float> offsets;
    for (const MMDModel::Morph& morph : loaded->Morphs()) {
        if (morph.kind == MMDModel::MorphKind::Vertex) {
            offsets.push_back(morph.offset);
        }
    }
    // A block is one texel longer than the six moved vertices, since their numbers start at 1. The
    // offset is where a morph's block begins: 0, 7, 14.
    EXPECT_EQ(offsets, std::vector<float>({0, 7, 14}));
    const MeshData& mesh = loaded->Owner().GetComponent<MeshRenderer>()->mesh->Data();
    EXPECT_EQ(mesh.uv2[0].y, 5);
    EXPECT_EQ(mesh.uv2[1].y, 6);
}

/// Serves named bytes, as an archive or a server would.
class NamedFiles : public content::ResourcesProvider {
public:
    // An unknown name gives no value rather than an error, which lets the loader go on to the next
    // place it looks in.
    std::optional<Bytes> LoadDataImplementation(const std::string& name) override {
        const auto found = files.find(name);
        return found == files.end() ? std::nullopt : std::optional(found->second);
    }

    std::map<std::string, Bytes> files;
};

TEST_F(PmxReader, ASharedToonIsLookedForBesideTheModelAndThenAmongTheSharedOnes) {
    auto provider = std::make_shared<NamedFiles>();
    Limb limb;
    limb.materials[Limb::SHOE].sharedToon = true;
    // Shared toons count from 0 here while their files count from 1, so 9 means toon10.bmp.
    limb.materials[Limb::SHOE].toon = 9;
    // toon01.bmp is served in both places and toon10.bmp only among the shared ones. The first
    // shows which place wins, the second that the other is still tried.
    provider->files = {{"m/limb.pmx", limb.Write()},
                       {"m/toon01.bmp", Bitmap(1, 2, {255, 255, 255, 255}).EncodePng()},
                       {"mmd/toon/toon01.bmp", Bitmap(1, 2, {9, 9, 9, 255}).EncodePng()},
                       {"mmd/toon/toon10.bmp", Bitmap(1, 2, {128, 128, 128, 255}).EncodePng()}};
    content::ResourcesProvider::SetProvider(provider);
    const Handle<MMDModel> loaded = MMDLoader::LoadPmx("m/limb.pmx");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_materials[Limb::SKIN]->GetTexture("_ToonTex")->Name(), "m/toon01.bmp");
    EXPECT_EQ(loaded->m_materials[Limb::SHOE]->GetTexture("_ToonTex")->Name(), "mmd/toon/toon10.bmp");
    EXPECT_FALSE(loaded->m_materials[Limb::SKIN]->MainTexture()) << "m/tex/skin.png is not served";
    // A model that is not served gives an empty handle, not an exception.
    EXPECT_FALSE(MMDLoader::LoadPmx("m/none.pmx"));
}

TEST_F(PmxReader, AMorphTextureLargerThanTheDeviceAllowsIsRefused) {
    // As many vertex morphs, each with a block for every vertex, as fill a texture one texel past the largest side.
    const int largest = Shared<Gpu>().MaxTextureSize();
    // Two-byte indices are enough for 60,000 vertices and keep the file smaller than four-byte
    // ones.
    Limb limb(2);
    limb.vertices.resize(60'000, limb.vertices.back());
    // One morph that names every vertex makes each morph's block 60,001 texels long, even for a
    // morph that moves nothing.
    for (int v = 0; v < 60'000; ++v) {
        limb.morphs[1].offsets.emplace_back(v, Vec3(1));
    }
    // For a side of 16,384 this gives 4,474 morphs, and 4,474 * 60,001 = 268,444,474 texels
    // against the 268,435,456 that fit. The product is taken in 64 bits because a side of 65,536
    // squared no longer fits in 32.
    const int morphs = static_cast<int>(std::int64_t{largest} * largest / 60'001 + 1);
    // The added morphs are empty, so the file stays small although the texture they call for is
    // huge.
    limb.morphs.resize(limb.morphs.size() + morphs, Limb::Morph{"空", 1});
    EXPECT_THAT(FailedLoad(limb), HasSubstr("larger than"));
}

}  // namespace
}  // namespace quillora::test
