#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "content/resources/game_res_provider.h"
#include "import3d/mmd_loader.h"
#include "platform/render/camera.h"
#include "support/runtime_test.h"

namespace quillora::test {

/// A small leg as a model file: hip, knee and ankle bones under one chain, a twist bone that copies half the knee, a
/// textured thigh and shin on one material, a foot on a two-sided one, and one vertex morph that slides the foot. It
/// has every optional field of a bone, a morph of each of the nine kinds, extra UV sets, display frames, rigid bodies
/// and a joint. Tests change the fields before writing it.
struct Limb {
    struct Vertex {
        Vec3 position;
        Vec2 uv;
        /// 0 one bone, 1 two, 2 four, 3 spherical.
        int kind = 0;
        std::array<int, 4> bones{};
        Vec4 weights{1, 0, 0, 0};
    };
    struct Material {
        std::string name;
        Vec4 diffuse{1};
        Vec3 specular{0};
        float power = 5;
        Vec3 ambient{0.4f};
        int flags = 0;
        int texture = -1;
        int environment = -1;
        int environmentMode = 0;
        bool sharedToon = false;
        int toon = -1;
        int faceCount = 0;
    };
    struct Link {
        int bone = 0;
        bool limited = false;
        Vec3 from{0};
        Vec3 to{0};
    };
    struct Bone {
        std::string name;
        Vec3 position;
        int parent = -1;
        int flags = 0;
        int tail = -1;
        int inheritSource = -1;
        float inheritWeight = 0;
        int effector = -1;
        int iterations = 0;
        float fact = 0;
        std::vector<Link> links;
    };
    struct Morph {
        std::string name;
        int type = 1;
        /// For a vertex morph; the other kinds write one offset of their own.
        std::vector<std::pair<int, Vec3>> offsets;
    };

    static constexpr int HIP = 0, KNEE = 1, ANKLE = 2, LEG_IK = 3, TWIST = 4;
    static constexpr int SKIN = 0, SHOE = 1;
    /// The foot's four corners.
    static constexpr int FOOT = 8;
    /// How far the morph slides the foot along x.
    static constexpr float SLIDE = 6;

    explicit Limb(int indexSize = 1);
    Bytes Write() const;

    int indexSize;
    int additionalUvs = 2;
    std::string signature = "PMX ";
    float version = 2.0f;
    std::string name = "脚";
    std::vector<Vertex> vertices;
    std::vector<int> faces;
    std::vector<std::string> textures;
    std::vector<Material> materials;
    std::vector<Bone> bones;
    std::vector<Morph> morphs;
    /// A kind other than 0 ends the list of joints.
    int jointType = 0;
    /// Added to the counts that the file states.
    int extraVertices = 0;
    int extraFaces = 0;
};

/// A motion file; its names are written in Shift-JIS into the fields' fixed widths.
struct Motion {
    struct BoneKey {
        std::string bone;
        std::uint32_t frame = 0;
        Vec3 position{0};
        /// x, y, z, w.
        Vec4 rotation{0, 0, 0, 1};
        /// Straight lines unless set.
        std::array<std::uint8_t, 64> easing = StraightEasing();
    };
    struct MorphKey {
        std::string morph;
        std::uint32_t frame = 0;
        float weight = 0;
    };
    struct IkKey {
        std::uint32_t frame = 0;
        std::vector<std::pair<std::string, bool>> chains;
    };

    static std::array<std::uint8_t, 64> StraightEasing();
    /// The easing of one channel (0 to 2 position, 3 rotation) set to the handles (x1, y1) and (x2, y2), of 0 to 127.
    static void SetEasing(std::array<std::uint8_t, 64>& easing, int channel, int x1, int y1, int x2, int y2);
    /// A rotation about y, in the file's order x, y, z, w.
    static Vec4 TurnAboutY(float degrees);

    Bytes Write() const;

    std::vector<BoneKey> bones;
    std::vector<MorphKey> morphs;
    int cameraKeys = 1;
    int lightKeys = 1;
    /// May be negative; that many keys are written when it is not.
    int shadowKeys = 2;
    std::vector<IkKey> chains;
    /// Without it the file ends after the light keys.
    bool withChains = true;
};

/// A pose file in Shift-JIS, with lines that end in CR LF, or bare LF.
Bytes PoseFile(const std::vector<std::pair<std::string, std::pair<Vec3, Vec4>>>& bones, bool crlf = true);

/// A running app whose resources come from files through the drama's resource provider, with a perspective camera
/// that looks at the leg from in front.
class LimbTest : public RuntimeTest {
protected:
    LimbTest();

    /// Writes the file, and its textures beside it, and loads it by its path.
    Handle<import3d::MMDModel> Load(const Limb& limb, const std::string& name = "limb.pmx");
    std::string PathOf(const std::string& name) const;
    void WriteFile(const std::string& name, const Bytes& bytes) const;

    /// Where a point of the model lands on the screen, in pixels.
    glm::ivec2 OnScreen(Vec3 model) const;
    /// The model-space place of a vertex under the current pose, by the formula that the shader uses, after morphs
    /// have moved it by `moved`.
    static Vec3 Skinned(const import3d::MMDModel& model, const Limb& limb, int vertex, Vec3 moved = Vec3(0));
    int SceneObjectCount() const;

    Handle<Camera> camera;
    Handle<Object> model;
};

}  // namespace quillora::test
