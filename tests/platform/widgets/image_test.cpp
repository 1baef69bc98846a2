/*
 * Checks how images fill, tile, keep their proportions and swap sprites, by sampling pixels of
 * small test pictures. Most tests place one image in a 100 x 40 box covering x 50..150 and y
 * 80..120, over a black backdrop, so black means nothing was drawn there. A sprite that is half
 * red and half blue reveals which part of a texture lands at a given point.
 */
#include "platform/widgets/image.h"

#include "platform/widgets/button.h"
#include "widget_test.h"

namespace quillora::test {
namespace {

class ImageTest : public WidgetTest {
protected:
    // Made before any test adds its image, so it lies underneath.
    ImageTest() { AddBlock("Backdrop", Root(), "#000000"); }

    /// A sprite of 20 x 10 pixels, shown 20 x 10 canvas units: red on the left half, blue on the right.
    static SpritePtr Halves() {
        Bitmap bitmap(20, 10, {255, 0, 0, 255});
        for (int y = 0; y < 10; ++y) {
            for (int x = 10; x < 20; ++x) {
                bitmap.At(x, y) = {0, 0, 255, 255};
            }
        }
        const TexturePtr texture = Texture::FromBitmap(std::move(bitmap));
        // Point filtering keeps the border between red and blue sharp when the sprite is enlarged;
        // smoothing would mix the two colours around it.
        texture->SetFilter(FilterMode::Point);
        return Sprite::Create(texture);
    }

    /// An image that fills a 100 x 40 box whose bottom-left corner is at (50, 80).
    Image& AddImage(SpritePtr sprite) {
        Image& image = AddBlock("Image", Root(), "#FFFFFF", Vec2(0.5f), Vec2(0.5f), {100, 40});
        image.sprite = std::move(sprite);
        return image;
    }
};

TEST_F(ImageTest, FilledImagesShowTheirShareFromTheirOrigin) {
    struct Case {
        const char* what;
        Image::FillMethod method;
        int origin;
        /// Pixels that are drawn, and one that is not.
        glm::ivec2 shown;
        // The one that is not drawn: still inside the box, but beyond the filled share.
        glm::ivec2 open;
    };
    const Case cases[] = {
        {"from the left", Image::FillMethod::Horizontal, 0, {55, 100}, {90, 100}},
        {"from the right", Image::FillMethod::Horizontal, 1, {145, 100}, {110, 100}},
        {"from the bottom", Image::FillMethod::Vertical, 0, {100, 82}, {100, 100}},
        {"from the top", Image::FillMethod::Vertical, 1, {100, 118}, {100, 100}},
    };
    Image& image = AddImage(nullptr);
    image.type = Image::Type::Filled;
    // Of the 100 x 40 box this fills 30 units across or 12 up: x 50..80 from the left, 120..150
    // from the right, y 80..92 from the bottom and 108..120 from the top.
    image.fillAmount = 0.3f;
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        const Bitmap screen = CaptureScreen();
        EXPECT_THAT(screen.At(c.shown.x, c.shown.y), IsColor("#FFFFFF")) << c.what;
        EXPECT_THAT(screen.At(c.open.x, c.open.y), IsColor("#000000")) << c.what;
    }
}

TEST_F(ImageTest, TiledImagesRepeatAtTheirOwnSizeAndPreserveAspectCentres) {
    Image& image = AddImage(Halves());
    image.type = Image::Type::Tiled;
    // Neither side is a whole number of 20 x 10 tiles: 110 / 20 = 5.5 and 35 / 10 = 3.5, so the
    // last column and row have to be cut.
    image.Rectangle()->SetSizeDelta({110, 35});
    Bitmap screen = Screenshot("widgets_tiled");
    // Tiles of 20 start at the left edge, x 45: red 45..55, blue 55..65, red again from 65.
    EXPECT_THAT(screen.At(50, 100), IsColor("#FF0000"));
    EXPECT_THAT(screen.At(60, 100), IsColor("#0000FF"));
    EXPECT_THAT(screen.At(70, 100), IsColor("#FF0000"));
    // The sixth tile starts at 45 + 5 * 20 = 145 and the image ends at 155, which leaves room for
    // its red half alone.
    EXPECT_THAT(screen.At(152, 84), IsColor("#FF0000")) << "the last column is cut to its left half";
    EXPECT_THAT(screen.At(157, 100), IsColor("#000000"));

    image.Rectangle()->SetSizeDelta({100, 40});
    image.type = Image::Type::Simple;
    image.preserveAspect = true;
    screen = CaptureScreen();
    // Two to one in a box of 100 x 40: 80 x 40, centred, so x 60..140.
    EXPECT_THAT(screen.At(55, 100), IsColor("#000000"));
    EXPECT_THAT(screen.At(62, 100), IsColor("#FF0000"));
    EXPECT_THAT(screen.At(138, 100), IsColor("#0000FF"));
    // Replaces the 100 x 40 size with the sprite's own 20 x 10.
    image.SetNativeSize();
    EXPECT_EQ(image.Rectangle()->Size(), Vec2(20, 10));
}

TEST_F(ImageTest, ASpriteSwapShowsEachStateInItsOwnSprite) {
    Image& image = AddImage(nullptr);
    auto& button = image.Owner().AddComponent<Button>();
    button.transition = Selectable::Transition::SpriteSwap;
    button.pressedSprite = Halves();
    RunFrames();
    // Pressed but not yet released, so that the pressed sprite can be captured; the frames after
    // it let the button change state.
    SyntheticInput::PressPointer({100, 100});
    RunFrames();
    // Stretched over the box, the sprite is red from x 50 to 100. Without the swap this point
    // would be white, as it is again after the release.
    EXPECT_THAT(CaptureScreen().At(60, 100), IsColor("#FF0000"));
    SyntheticInput::ReleasePointer({100, 100});
    RunFrames();
    EXPECT_THAT(CaptureScreen().At(60, 100), IsColor("#FFFFFF"));
}

TEST_F(ImageTest, ARawImageShowsThePartOfItsTextureThatItsRectangleNames) {
    auto& raw = AddWidget("Video", Root(), Vec2(0.5f), Vec2(0.5f), {100, 40}).Owner().AddComponent<RawImage>();
    raw.texture = Halves()->texture;
    // Starts halfway across the texture, which skips the red half.
    raw.uvRect = {{0.5f, 0.0f}, {1.0f, 1.0f}};
    const Bitmap screen = CaptureScreen();
    // With the whole texture shown, this point near the left edge would be red.
    EXPECT_THAT(screen.At(55, 100), IsColor("#0000FF"));
    EXPECT_THAT(screen.At(145, 100), IsColor("#0000FF"));
}

}  // namespace
}  // namespace quillora::test
