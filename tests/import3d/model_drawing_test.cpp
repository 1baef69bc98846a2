#include "import3d/limb.h"
#include "support/pixels.h"

namespace quillora::test {
namespace {

using import3d::MMDModel;

/// The shoe's material: its lit colour darkened by its toon ramp of 200 a channel.
const Pixel SHOE = Pixel::FromColor({0.22f * 200 / 255, 0.44f * 200 / 255, 200.0f / 255});
const Pixel RED{255, 0, 0, 255};
const Pixel GREEN{0, 255, 0, 255};
const Pixel BLACK{0, 0, 0, 255};

class ModelDrawing : public LimbTest {
protected:
    Pixel At(const Bitmap& screen, Vec3 point) const {
        const glm::ivec2 pixel = OnScreen(point);
        return screen.At(pixel.x, pixel.y);
    }
    Object& Bone(std::string_view name) const { return *model->FindByName(name); }

    Limb limb;
};

TEST_F(ModelDrawing, TwoMaterialsDrawWithTheirTexturesAndOnlyTheTwoSidedOneShowsFromBehind) {
    ASSERT_TRUE(Load(limb));
    RunFrames(1);
    Bitmap screen = Screenshot("limb_front");
    EXPECT_THAT(At(screen, {-0.5f, 7.5f, 0}), IsColor(RED, 4)) << "the thigh's texture, left half";
    EXPECT_THAT(At(screen, {0.5f, 2.5f, 0}), IsColor(GREEN, 4)) << "the shin's, right half";
    EXPECT_THAT(At(screen, {0, -1, 0}), IsColor(SHOE, 4));
    EXPECT_THAT(At(screen, {3, 5, 0}), IsColor(BLACK));

    model->GetComponent<MMDModel>()->SetRot(glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)));
    RunFrames(1);
    screen = Screenshot("limb_behind");
    EXPECT_THAT(At(screen, {-0.5f, 7.5f, 0}), IsColor(BLACK)) << "one-sided faces are culled from behind";
    EXPECT_THAT(At(screen, {0.5f, 2.5f, 0}), IsColor(BLACK));
    EXPECT_THAT(At(screen, {0, -1, 0}), IsColor(SHOE, 4)) << "the two-sided shoe still shows";
}

}  // namespace
}  // namespace quillora::test
