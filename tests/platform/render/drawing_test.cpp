/*
 * Draws small scenes and compares single pixels of the result, or counts the frames that were
 * drawn at all. AddCamera and AddBox share one scale, so the rectangle given to a box is also the
 * area it covers in a captured screen. Layers tie boxes to cameras, which lets a test put one
 * camera's picture over another's. FramesDrawnAfter supports the tests of what is redrawn, where a
 * change that shows costs one frame and any other change none.
 */
#include "platform/device/synthetic_input.h"
#include "platform/device/window.h"
#include "platform/render/components/mesh_renderer.h"
#include "platform/render/components/particle_system.h"
#include "platform/render/components/render_group.h"
#include "platform/render/components/sprite_renderer.h"
#include "platform/render/components/text_mesh.h"
#include "platform/render/draw_cost.h"
#include "platform/render/gpu/gpu.h"
#include "platform/render/image_effects.h"
#include "platform/render/render_system.h"
#include "platform/scene/resources.h"
#include "support/pixels.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

/// A screen of 100 x 100 pixels, on which a world unit is a pixel from the bottom-left corner.
class DrawingTest : public RuntimeTest {
protected:
    DrawingTest() { Shared<Window>().Resize(100, 100); }

    // With an orthographic size of 50, half the view's height, a camera at (50, 50) sees 0 to 100
    // on both axes of the square screen. It looks from z = -100 towards rising z, so a box with a
    // smaller z is nearer.
    static Camera& AddCamera(int layer = 0, float depth = 0.0f) {
        auto& camera = Object::Create("Camera").AddComponent<Camera>();
        camera.Owner().SetLocalPosition({50.0f, 50.0f, -100.0f});
        camera.orthographicSize = 50.0f;
        camera.cullingMask = LayerMask::Only(layer);
        camera.depth = depth;
        return camera;
    }

    static SpriteRenderer& AddBox(const Rect& area, const char* color, float z = 0.0f, int layer = 0) {
        auto& box = Object::Create("Box").AddComponent<SpriteRenderer>();
        // The sprite is one unit on a side with its pivot in the corner, so the area's corner
        // serves as position and its size as scale.
        box.sprite = Sprite::Create(Texture::White(), Vec2(0.0f), 4.0f);
        // The parsed colour is dereferenced unchecked, so the text has to be a valid colour.
        box.color = *Color::Parse(color);
        box.Owner().SetLocalPosition({area.min, z});
        box.Owner().SetLocalScale({area.Size(), 1.0f});
        box.Owner().SetLayer(layer);
        return box;
    }

    /// How many of five frames reach the graphics device, as in a window, after the change.
    static std::int64_t FramesDrawnAfter(const Action& change) {
        RenderSystem& system = Shared<RenderSystem>();
        system.SetDrawsUnseen(true);
        // Read before the change, so a frame drawn by the change itself counts too. A result above
        // 1 means that a picture was drawn again with nothing new in it.
        const std::int64_t before = system.FramesDrawn();
        change();
        RunFrames(5);
        return system.FramesDrawn() - before;
    }

    static constexpr Rect WHOLE{{0, 0}, {100, 100}};
    static constexpr Rect LEFT{{0, 0}, {50, 100}};
    static constexpr Rect BOTTOM{{0, 0}, {100, 50}};
};

TEST_F(DrawingTest, CamerasDrawByDepthAndTheirSpritesFromFarToNear) {
    // The camera that draws last is created first, so that the order of creation cannot produce
    // the expected picture by chance.
    AddCamera(1, 5.0f);
    Camera& back = AddCamera();
    back.clear = true;
    back.backgroundColor = *Color::Parse("#202020");
    AddBox({{0, 0}, {10, 10}}, "#FFFFFF", 50.0f, 1);
    AddBox(LEFT, "#FF000080", -1.0f);
    SpriteRenderer& blue = AddBox(BOTTOM, "#0000FF");
    // A negative width mirrors the box about its pivot: from x = 100 it reaches left to 0 and
    // covers BOTTOM again.
    blue.Owner().SetLocalScale({-100.0f, 50.0f, 1.0f});
    blue.Owner().SetLocalPosition({100.0f, 0.0f, 0.0f});
    // Neither camera sees layer 2, so this nearly screen-filling green must not show up at any of
    // the points below.
    AddBox(WHOLE, "#00FF00", 0.0f, 2);

    const Bitmap screen = CaptureScreen();
    // The white box is farther away than the red and blue ones, yet it wins here because its
    // camera draws later.
    EXPECT_THAT(screen.At(5, 5), IsColor("#FFFFFF"));
    // Red with alpha 128 of 255 over blue leaves 128 (80) of red and 127 (7F) of blue.
    EXPECT_THAT(screen.At(25, 25), IsColor("#80007F"));
    EXPECT_THAT(screen.At(75, 25), IsColor("#0000FF")) << "a mirrored sprite is not culled";
    EXPECT_THAT(screen.At(75, 75), IsColor("#202020"));
    // The z of a screen point is the distance from the camera: 100 from z = -100 gives a world z
    // of 0.
    EXPECT_LT(glm::distance(back.ScreenToWorld({25, 80, 100}), Vec3(25, 80, 0)), 0.01f);
}

TEST_F(DrawingTest, ARenderersOwnMaterialLeavesTheSharedOneAlone) {
    AddCamera();
    const MaterialPtr shared = Material::Create();
    SpriteRenderer& tinted = AddBox(LEFT, "#FF8080", -1.0f);
    tinted.SetMaterial(shared);
    AddBox(WHOLE, "#FFFFFF").SetMaterial(shared);
    // OwnMaterial splits this renderer off from `shared`; without that the white box would take on
    // the colour as well.
    tinted.OwnMaterial().SetColor({0.5f, 1.0f, 0.0f, 1.0f});

    const Bitmap screen = CaptureScreen();
    // The renderer's and the material's colours are multiplied: FF x 0.5 = 80, 80 x 1 = 80 and 80
    // x 0 = 00.
    EXPECT_THAT(screen.At(25, 50), IsColor("#808000"));
    EXPECT_THAT(screen.At(75, 50), IsColor("#FFFFFF"));
}

TEST_F(DrawingTest, APictureDrawnSmallShowsTheMeanOfItsPixels) {
    AddCamera();
    // Black and white columns: every smaller level of the mipmap is their even grey, an odd side included.
    Bitmap stripes(65, 64, {0, 0, 0, 255});
    for (int y = 0; y < stripes.Height(); ++y) {
        for (int x = 0; x < stripes.Width(); x += 2) {
            stripes.At(x, y) = {255, 255, 255, 255};
        }
    }
    // A width of 65 halves to 32. Each new pixel is the mean of a white and a black column, 127.5,
    // rounded up to 128.
    const Bitmap half = stripes.HalfSize();
    EXPECT_EQ(half.Width(), 32);
    EXPECT_EQ(half.At(0, 0), (Pixel{128, 128, 128, 255}));
    // A side of one pixel cannot shrink further, so the smallest picture is its own half.
    EXPECT_EQ(Bitmap(1, 1, {9, 9, 9, 9}).HalfSize(), Bitmap(1, 1, {9, 9, 9, 9}));

    auto& picture = Object::Create("Picture").AddComponent<SpriteRenderer>();
    picture.sprite = Sprite::Create(Texture::FromPremultiplied(stripes, true), Vec2(0.0f), 64.0f);
    // At 64 pixels per unit and a scale of 4, the picture's 64 rows shrink to 4 on the screen, 16
    // texels to a pixel. Sampling single texels at that size would give black or white, not grey.
    picture.Owner().SetLocalScale({4.0f, 4.0f, 1.0f});
    const Bitmap screen = CaptureScreen();
    EXPECT_THAT(screen.At(2, 2), IsColor("#808080"));
}

TEST_F(DrawingTest, ColourEffectsChangeOnlyTheirOwnCamerasPicture) {
    AddCamera();
    AddBox(WHOLE, "#0000FF");
    Object& front = AddCamera(1, 1.0f).Owner();
    AddBox(LEFT, "#FF0000", 0.0f, 1);
    auto& gray = front.AddComponent<GrayscaleEffect>();
    // Grey is the weighted brightness of the colour: for pure red 0.299 x 255 = 76, which is 4C.
    EXPECT_THAT(CaptureScreen().At(25, 50), IsColor("#4C4C4C"));

    auto& sepia = front.AddComponent<SepiaEffect>();
    EXPECT_THAT(CaptureScreen().At(25, 50), IsColor("#584935"));
    EXPECT_THAT(CaptureScreen().At(75, 50), IsColor("#0000FF"));

    gray.SetEnabled(false);
    sepia.SetEnabled(false);
    EXPECT_THAT(CaptureScreen().At(25, 50), IsColor("#FF0000"));
}

/// How many pixels of the row, from x to x + width, lie strictly between dark and light in red: the width of a
/// blurred edge.
int CountHalfLit(const Bitmap& screen, int x, int y, int width, int dark, int light) {
    int count = 0;
    for (int i = x; i < x + width; ++i) {
        // The margin of 8 keeps small rounding differences out of the count: between 0 and 128,
        // the values 9 to 119 count as half lit.
        count += screen.At(i, y).r > dark + 8 && screen.At(i, y).r < light - 8;
    }
    return count;
}

TEST_F(DrawingTest, ABlurredDimmedBackgroundLiesBehindASharpPanel) {
    Camera& back = AddCamera();
    back.clear = true;
    AddBox(LEFT, "#FFFFFF");
    auto& blur = back.Owner().AddComponent<BlurEffect>();
    // The overlay multiplies the picture, so white comes out as 80 and black stays black.
    back.Owner().AddComponent<ScreenOverlay>().color = *Color::Parse("#808080");
    AddCamera(1, 1.0f);
    const Rect panel{{60, 30}, {90, 70}};
    AddBox(panel, "#F0E6D2", 0.0f, 1);

    const Bitmap screen = Screenshot("blurred_background");
    EXPECT_THAT(screen.At(10, 10), IsColor("#808080")) << "the light half is dimmed";
    EXPECT_THAT(screen.At(95, 10), IsColor("#000000"));
    // The white box ends at x = 50, in the middle of the 20 pixels looked at. The light side is
    // 128 here because the overlay has already dimmed it.
    EXPECT_GE(CountHalfLit(screen, 40, 10, 20, 0, 128), 4) << "the background's edge is soft";
    // The panel's far edges are exclusive, so its corner pixels are (60, 30) and (89, 69). A blur
    // leaking into the panel would show there first.
    for (const glm::ivec2 inside : {glm::ivec2(60, 30), glm::ivec2(89, 69), glm::ivec2(75, 50)}) {
        EXPECT_THAT(screen.At(inside.x, inside.y), IsColor("#F0E6D2")) << "the panel is neither dimmed nor blurred";
    }
    // These ten pixels, 55 to 64, straddle the panel's left edge at 60.
    EXPECT_EQ(CountHalfLit(screen, 55, 50, 10, 0, 0xF0), 0) << "the panel's edge is hard";
    // The last pixel outside the panel must stay dark: the panel sheds no light on it, and the
    // soft edge of the white half has faded by then.
    EXPECT_LT(screen.At(59, 50).r, 0x20);

    blur.SetEnabled(false);
    EXPECT_EQ(CountHalfLit(CaptureScreen(), 40, 10, 20, 0, 128), 0) << "an unblurred edge is hard";
}

TEST_F(DrawingTest, ABlurHoldsItsPictureWhileWhatLiesUnderItMovesUntilItIsRefreshed) {
    AddCamera().clear = true;
    SpriteRenderer& box = AddBox(LEFT, "#FFFFFF");
    // The blur's camera draws nothing of its own; the panel over it comes from a camera after it.
    Camera& over = AddCamera(2, 1.0f);
    AddCamera(1, 2.0f);
    const Rect panel{{60, 30}, {90, 70}};
    SpriteRenderer& sharp = AddBox(panel, "#F0E6D2", 0.0f, 1);

    BlurEffect* blur = nullptr;
    // Adding the effect is itself a visible change. The one frame it costs also makes the blurred
    // picture that is held from then on.
    EXPECT_EQ(FramesDrawnAfter([&] { blur = &over.Owner().AddComponent<BlurEffect>(); }), 1);
    const Bitmap held = CaptureScreen();
    EXPECT_GE(CountHalfLit(held, 40, 10, 20, 0, 255), 4) << "blurred";
    EXPECT_EQ(FramesDrawnAfter([&] { box.Owner().SetLocalPosition({30, 0, 0}); }), 0) << "what lies under it is held";
    EXPECT_EQ(CaptureScreen(), held);

    EXPECT_EQ(FramesDrawnAfter([&] { sharp.color = *Color::Parse("#102030"); }), 1) << "what lies over it is drawn";
    EXPECT_THAT(CaptureScreen().At(75, 50), IsColor("#102030"));

    EXPECT_EQ(FramesDrawnAfter([&] { blur->Refresh(); }), 1);
    // The box now spans 30 to 80, so its right edge falls inside the pixels from 70 to 89. Row 10
    // lies below the panel, which begins at y = 30.
    EXPECT_GE(CountHalfLit(CaptureScreen(), 70, 10, 20, 0, 255), 4) << "blurred again where the box now is";
    EXPECT_EQ(FramesDrawnAfter([&] { box.Owner().SetLocalPosition({0, 0, 0}); }), 0);
    EXPECT_EQ(FramesDrawnAfter([&] { Shared<Window>().Resize(90, 100); }), 1) << "a new size is blurred anew";
    // The view stays centred on x = 50 but is now 90 wide, so it begins at x = 5. The box's edge
    // at 50 therefore appears at pixel 45, still inside the range counted.
    EXPECT_GE(CountHalfLit(CaptureScreen(), 40, 10, 20, 0, 255), 4) << "from the box where it is now";

    EXPECT_EQ(FramesDrawnAfter([&] { blur->SetEnabled(false); }), 1);
    EXPECT_EQ(CountHalfLit(CaptureScreen(), 40, 10, 20, 0, 255), 0) << "without the blur the edge is hard again";
}

TEST_F(DrawingTest, WhatIsPaintedOverBeforeItShowsIsNotDrawn) {
    Camera& back = AddCamera();
    back.clear = true;
    back.backgroundColor = *Color::Parse("#202020");
    // It lies behind the opaque blue box, which covers it completely, so leaving it out cannot
    // change the picture.
    AddBox({{10, 10}, {30, 30}}, "#FF000080", 5.0f);
    AddBox(WHOLE, "#0000FF");
    AddBox({{40, 40}, {60, 60}}, "#FFFFFF80", -1.0f);
    // A see-through group clears and lays over the rest only the pixels that it draws on.
    SpriteRenderer& fading = AddBox({{70, 70}, {80, 80}}, "#FFFFFF", -2.0f);
    fading.Owner().AddComponent<RenderGroup>().alpha = 0.5f;

    const Bitmap screen = CaptureScreen();
    EXPECT_THAT(screen.At(20, 20), IsColor("#0000FF"));
    // White at about half strength adds 80 to red and green, while blue is already full. The
    // group's alpha of 0.5 over a white box comes to the same colour below.
    EXPECT_THAT(screen.At(50, 50), IsColor("#8080FF"));
    EXPECT_THAT(screen.At(75, 75), IsColor("#8080FF"));
    EXPECT_THAT(screen.At(65, 75), IsColor("#0000FF"));
    EXPECT_EQ(FramesDrawnAfter([] {}), 1);
    // The cover, the translucent box over it, and the group's box and its laying over. Neither the screen's clears nor
    // the red box are drawn, nor the group's own clear, which its opaque box paints over.
    EXPECT_EQ(CostOf(Shared<RenderSystem>().Shown()).pixels, 100 * 100 + 20 * 20 + 2 * 10 * 10);
}

TEST_F(DrawingTest, AClearThatIsReadBeforeItIsCoveredStays) {
    const TexturePtr painted = Texture::RenderTarget(10, 10);
    const TexturePtr copy = Texture::RenderTarget(10, 10);
    for (const bool read : {false, true}) {
        DrawList list;
        list.Reset({10, 10});
        list.BeginPass(painted, PixelProjection(Vec2(10.0f)), *Color::Parse("#FF0000"));
        if (read) {
            list.Copy(painted, copy);
        }
        // Opaque white covers the whole target, so the red clear matters only if the copy has read
        // it before.
        list.Blit(Texture::White(), painted);
        list.DropHiddenWork();
        // The pass itself stays in the list in both rounds; only its clear may go.
        EXPECT_EQ(list.Passes()[0].clear.has_value(), read) << read;
        Shared<Gpu>().Execute(list);
        EXPECT_THAT(Shared<Gpu>().Read(painted, {0, 0}, {10, 10}).At(5, 5), IsColor("#FFFFFF"));
        // The target ends up white in either case, so only the copy can show that the clear really
        // took place before it was read.
        if (read) {
            EXPECT_THAT(Shared<Gpu>().Read(copy, {0, 0}, {10, 10}).At(5, 5), IsColor("#FF0000"));
        }
    }
}

TEST_F(DrawingTest, MeshesAreDepthTestedAndCulledInPerspectiveIntoATarget) {
    AddResource("Shaders/Solid.frag", "#pragma depth\n#pragma cull back\nvec4 Shade() { return v_color; }");
    AddResource("Shaders/Solid.vert", R"(
        layout(std140) uniform _Moves { vec4 moves[512]; };
        uniform sampler2D _Lift;
        void main() {
            vec3 position = a_position + moves[int(a_color.x)].xyz + texelFetch(_Lift, ivec2(0), 0).xyz;
            gl_Position = u_viewProjection * u_model * vec4(position, 1.0);
            v_color = u_color;
        })");
    // The vertex shader adds this texel to each position, which moves the model 10 units along z.
    // Otherwise the small triangle would lie in the plane of the camera, which stays at the
    // origin.
    const std::array lift = {0.0f, 0.0f, 10.0f, 0.0f};
    // The red channel of the vertex colour serves as an index into this array. The large triangle
    // uses entry 300, which ends up at z = 20 against the small one's 10; an index that high would
    // be lost if vertex colours were clamped to 1 or stored as bytes.
    std::vector<Vec4> moves(301, Vec4(0.0f));
    moves[300].z = 10.0f;
    std::vector<MaterialPtr> materials;
    for (const char* color : {"#FF0000", "#00FF00"}) {
        const MaterialPtr& material = materials.emplace_back(Material::Create("Solid"));
        material->SetColor(*Color::Parse(color));
        material->SetVectorArray("_Moves", moves);
        material->SetTexture("_Lift", Texture::FromRaw(1, 1, TextureFormat::RGBAFloat,
                                                       {reinterpret_cast<const std::uint8_t*>(&lift), sizeof lift}));
    }
    // A small clockwise triangle, and then a large anticlockwise one that the shader moves behind it.
    MeshData data{.positions = {{-2, -2, 0}, {0, 2, 0}, {2, -2, 0}, {-20, -20, 0}, {20, -20, 0}, {0, 20, 0}},
                  .submeshes = {{0, 1, 2}, {3, 4, 5}}};
    data.colors = {Vec4(0), Vec4(0), Vec4(0), Vec4(300), Vec4(300), Vec4(300)};
    auto& renderer = Object::Create("Model").AddComponent<MeshRenderer>();
    renderer.mesh = Mesh::Create(data);
    renderer.SetMaterials(materials);
    auto& camera = Object::Create("Camera").AddComponent<Camera>();
    camera.orthographic = false;
    camera.clear = true;
    camera.targetTexture = Texture::RenderTarget(64, 64);

    CaptureScreen();
    // Only the large triangle reaches this low in the picture. It faces away, so at first it is
    // culled and the clear colour shows.
    EXPECT_THAT(camera.targetTexture->ReadPixels().At(32, 5), IsColor("#000000"));
    materials[1]->SetInt("_Cull", 0);
    EXPECT_THAT(CaptureScreen().At(50, 50), IsColor("#000000")) << "nothing reaches the screen";
    EXPECT_THAT(camera.targetTexture->ReadPixels().At(32, 5), IsColor("#00FF00"));
    // The large green triangle is drawn after the red one and covers the same spot, so red
    // survives here only through the depth test.
    EXPECT_THAT(camera.targetTexture->ReadPixels().At(32, 32), IsColor("#FF0000"));

    // Six positions allow indices from 0 to 5, so an index of 6 has to be refused when the mesh is
    // made.
    data.submeshes[0][0] = 6;
    EXPECT_THROW(Mesh::Create(data), std::exception);
}

TEST_F(DrawingTest, EveryShippedShaderCompilesAndABrokenOneIsNamed) {
    AddCamera();
    SpriteRenderer& box = AddBox(WHOLE, "#FFFFFF");
    for (const std::string& path : Resources::List("Shaders", ".frag")) {
        if (const std::string name = Path(path).filename(); name != "Common") {
            box.SetMaterial(Material::Create(name));
            // Drawing with the material brings out a fault whether the shader is compiled on
            // creation or on first use. The check of the log after the loop then covers them all.
            CaptureScreen();
        }
    }
    EXPECT_EQ(log.TakeErrors(), "");

    AddResource("Shaders/Broken.frag", "vec4 Shade() { return nonsense; }");
    box.SetMaterial(Material::Create("Broken"));
    // A shader that fails to compile leaves its box undrawn; the frame itself still completes.
    EXPECT_THAT(CaptureScreen().At(50, 50), IsColor("#000000"));
    EXPECT_THAT(log.TakeErrors(), testing::HasSubstr("Broken"));
}

TEST_F(DrawingTest, TheGlowOfAWinnerLightsColoursUpWithoutWashingThemOut) {
    AddCamera();
    SpriteRenderer& box = AddBox(WHOLE, "#FFFFFF");
    // The gap between the strongest and the weakest channel measures how colourful a pixel is: C0
    // 30 40 gives 192 - 48 = 144, and a grey gives 0.
    const auto spread = [](Pixel pixel) {
        return std::max({pixel.r, pixel.g, pixel.b}) - std::min({pixel.r, pixel.g, pixel.b});
    };
    const auto sum = [](Pixel pixel) { return pixel.r + pixel.g + pixel.b; };
    for (const char* color : {"#C03040", "#3060C0", "#C8A030", "#2E8B57", "#808080"}) {
        SCOPED_TRACE(color);
        // A picture of that colour, as an icon is: the glow works on the texels, not on a tint.
        box.sprite =
            Sprite::Create(Texture::FromBitmap(Bitmap(4, 4, Pixel::FromColor(*Color::Parse(color)))), Vec2(0.0f), 4.0f);
        // Needed from the second colour on, since the box still wears the glow from the round
        // before.
        box.SetMaterial(Material::Default());
        const Pixel plain = CaptureScreen().At(50, 50);
        box.SetMaterial(Material::Create("Glow"));
        const Pixel lit = CaptureScreen().At(50, 50);
        // The sum runs over three channels, so a gain of 30 is an average of 10 in each.
        EXPECT_GT(sum(lit), sum(plain) + 30) << "brighter";
        EXPECT_GE(spread(lit), spread(plain)) << "no paler";
    }
}

TEST_F(DrawingTest, OnlyFramesThatChangedAreDrawn) {
    Object& camera = AddCamera().Owner();
    SpriteRenderer& box = AddBox(LEFT, "#FFFFFF");
    const TexturePtr video = Texture::FromBitmap(Bitmap(1, 1));
    const TexturePtr property = Texture::FromBitmap(Bitmap(1, 1));
    // The two textures reach the box by different routes, one as its sprite and one as a property
    // of its material, so that an update to either can be seen to cause a frame.
    box.sprite = Sprite::Create(video);
    box.OwnMaterial().SetTexture("_HeightTex", property);

    EXPECT_EQ(FramesDrawnAfter([] {}), 1);
    EXPECT_EQ(FramesDrawnAfter([&] { box.Owner().SetLocalPosition({1, 0, 0}); }), 1);
    EXPECT_EQ(FramesDrawnAfter([&] { box.OwnMaterial().SetFloat("Rate", 0.5f); }), 1);
    // Setting a value that is already there is no change, so no frame is due.
    EXPECT_EQ(FramesDrawnAfter([&] { box.OwnMaterial().SetFloat("Rate", 0.5f); }), 0);
    EXPECT_EQ(FramesDrawnAfter([&] { video->Update(Bytes(4, 9)); }), 1);
    EXPECT_EQ(FramesDrawnAfter([&] { property->Update(Bytes(4, 9)); }), 1);
    EXPECT_EQ(FramesDrawnAfter([&] { camera.AddComponent<BlurEffect>(); }), 1);
    EXPECT_EQ(FramesDrawnAfter([&] { Shared<Window>().Resize(90, 100); }), 1);
    // Nothing is drawn while the window is minimized, even though the box changes colour.
    // Restoring it brings the one frame that catches up.
    SyntheticInput::MinimizeWindow();
    EXPECT_EQ(FramesDrawnAfter([&] { box.color = Color::Black(); }), 0);
    EXPECT_EQ(FramesDrawnAfter(SyntheticInput::RestoreWindow), 1);
}

int CountLit(const Bitmap& screen, const Rect& area) {
    int count = 0;
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            // A pixel is placed by its lower left corner, and red alone decides whether it is lit,
            // which is enough for white text and sparks.
            count += screen.At(x, y).r > 128 && area.Contains(Vec2(x, y));
        }
    }
    return count;
}

TEST_F(DrawingTest, WorldTextIsDrawnInsideItsBounds) {
    AddCamera();
    auto& text = Object::Create("Text").AddComponent<TextMesh>();
    text.Owner().SetLocalPosition({10, 80, 0});
    text.Owner().SetLocalScale(Vec3(10.0f));
    text.text = "Hi<color=#00000000>dden</color>";
    const Rect bounds = text.WorldBounds();
    EXPECT_NEAR(bounds.Height(), 28 * 1.35f, 0.5f);

    const Bitmap screen = CaptureScreen();
    EXPECT_GT(CountLit(screen, bounds), 100);
    // The last four letters are transparent but still take up room, so the lit ones stay in the
    // left half of the bounds. Comparing with the whole screen also shows that no lit pixel falls
    // outside them.
    EXPECT_EQ(CountLit(screen, WHOLE), CountLit(screen, {bounds.min, {bounds.Center().x, bounds.max.y}}));
}

TEST_F(DrawingTest, ParticlesFlyAndDie) {
    AddCamera();
    auto& particles = Object::Create("Sparks").AddComponent<ParticleSystem>();
    particles.Owner().SetLocalPosition({50, 10, 0});
    particles.spread = 0.0f;
    // At 400 units a second, 0.2 s carries the sparks about 80 units up, from y = 10 to around 90.
    // With no spread they stay near x = 50, inside the area counted.
    particles.startSpeed = 400.0f;
    particles.startSize = 8.0f;
    particles.Emit(10);
    RunSeconds(0.2);
    EXPECT_GT(CountLit(CaptureScreen(), {{40, 45}, {60, 100}}), 0);
    EXPECT_EQ(CountLit(CaptureScreen(), {{0, 0}, {100, 40}}), 0);
    // This makes 1.1 s since the burst, longer than the default lifetime that the test relies on.
    RunSeconds(0.9);
    EXPECT_EQ(particles.ParticleCount(), 0);
}

}  // namespace
}  // namespace quillora::test
