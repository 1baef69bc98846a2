/*
 * Draws textures of every supported file kind through the resource cache and a camera, then checks
 * the colours in a screenshot. The fixture sets up a window of seven square slots; the test
 * installs the files, Draw places one sprite per slot, and a single screenshot serves all the
 * checks. Slots 0 to 4 hold the same picture from different formats, and slots 5 and 6 the same
 * DXT1 block from KTX and DDS.
 */
#include <gmock/gmock.h>

#include "content/cache/shared_textures.h"
#include "content/drama_fixture.h"
#include "content/texture_files.h"
#include "platform/device/window.h"
#include "platform/render/camera.h"
#include "platform/render/components/sprite_renderer.h"
#include "platform/scene/object.h"
#include "support/pixels.h"

namespace quillora::content {
namespace {

using quillora::test::IsColor;

// One texture pixel covers CELL x CELL screen pixels, so a 4 x 4 picture fills a slot of 40.
constexpr int CELL = 10;
constexpr int SIDE = 4 * CELL;

/// Pictures of every kind, drawn by their names in the drama, side by side on a screen on which a unit is a pixel.
class TextureDrawing : public DramaTest {
protected:
    TextureDrawing() {
        Shared<Window>().Resize(7 * SIDE, SIDE);
        auto& camera = Object::Create("Camera").AddComponent<Camera>();
        camera.Owner().SetLocalPosition({3.5f * SIDE, SIDE / 2.0f, -100.0f});
        // The orthographic size is half the visible height: 20 units up and down fill the 40
        // pixels. The camera sits at (140, 20), the middle of the 280 x 40 window, so world and
        // screen coordinates agree.
        camera.orthographicSize = SIDE / 2.0f;
        camera.clear = true;
    }

    void Draw(const std::string& name, int slot) {
        const SharedTextures::ResourcePtr holder = cache.Load(name);
        // A failed assertion leaves only this function, so the caller goes on with the next slot.
        ASSERT_TRUE(holder) << name;
        // Point filtering keeps the enlarged pixels as flat squares; blending would tint the
        // sampled spots.
        holder->res->SetFilter(FilterMode::Point);
        auto& sprite = Object::Create(name).AddComponent<SpriteRenderer>();
        // With the pivot in the corner and one pixel per unit, the sprite starts at its slot's
        // lower left and reaches 40 units after scaling.
        sprite.sprite = Sprite::Create(holder->res, Vec2(0.0f), 1.0f);
        sprite.Owner().SetLocalPosition({slot * SIDE, 0.0f, 0.0f});
        sprite.Owner().SetLocalScale({CELL, CELL, 1.0f});
        // Keeps the cache entry held until the screenshot has been taken, after Draw has returned.
        holders.push_back(holder);
    }

    SharedTextures cache;
    std::vector<SharedTextures::ResourcePtr> holders;
};

TEST_F(TextureDrawing, EveryFormatIsDrawnTheRightWayUpInItsColours) {
    const Bitmap picture = test::Asymmetric(4, 4);
    Install("art/picture.png", picture.EncodePng());
    Install("art/picture.bmp", test::Bmp(picture));
    Install("art/picture.tga", test::Tga(picture, 32, true));
    InstallPacked("art/picture.dds", test::Dds(test::DDS_BGRA, 4, 4, test::PixelBytes(picture, "BGRA")));
    InstallPacked("art/picture.ktx", test::KtxOf(6408, "RGBA", picture));
    // Block-compressed: red where the pattern's bit is clear, blue where it is set.
    const Bytes block = test::Dxt1Block(0xF800, 0x001F, 0b1111'0011'0001'0001);
    InstallPacked("art/blocks.ktx", test::Ktx(33777, 4, 4, {{8, block}}, 1));
    InstallPacked("art/blocks.dds", test::Dds(test::DDS_DXT1, 4, 4, block));

    const std::vector<std::string> plain{"art/picture.png", "art/picture.bmp", "art/picture.tga", "art/picture.dds",
                                         "art/picture.ktx"};
    cache.SetLimitCount(-1);
    for (size_t slot = 0; slot < plain.size(); ++slot) {
        Draw(plain[slot], static_cast<int>(slot));
    }
    Draw("art/blocks.ktx", 5);
    Draw("art/blocks.dds", 6);
    const Bitmap screen = quillora::test::Screenshot("texture_formats");

    for (size_t slot = 0; slot < plain.size(); ++slot) {
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                const Pixel& expected = picture.At(x, y);
                // Samples the middle of each cell, away from its edges: slot 2 with x 1 and y 3
                // reads the screen at (95, 35).
                EXPECT_THAT(screen.At(static_cast<int>(slot) * SIDE + x * CELL + CELL / 2, y * CELL + CELL / 2),
                            IsColor(expected, 3))
                    << plain[slot] << " at " << x << ", " << y;
            }
        }
    }
    for (const int slot : {5, 6}) {
        const auto at = [&](int x, int y) { return screen.At(slot * SIDE + x * CELL + CELL / 2, y * CELL + CELL / 2); };
        EXPECT_THAT(at(0, 0), IsColor("#0000FF", 8));
        EXPECT_THAT(at(1, 0), IsColor("#FF0000", 8));
        EXPECT_THAT(at(3, 1), IsColor("#FF0000", 8));
        EXPECT_THAT(at(0, 2), IsColor("#0000FF", 8));
        EXPECT_THAT(at(3, 3), IsColor("#0000FF", 8));
    }
}

}  // namespace
}  // namespace quillora::content
