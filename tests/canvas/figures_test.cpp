/*
 * Draws animated DragonBones and Spine figures on the canvas and judges them mostly by counting or
 * locating pixels of known colours. A typical test loads a scene node, adds it as an object, calls
 * ApplyLoad to build it, runs some time and captures the screen. Speech tests write their own
 * volume files, whose levels set how far the mouth opens. Others check animation callbacks, older
 * file formats and damaged files. Measured pixels are canvas units divided by four, which is why
 * the expected shifts look small.
 */
#include <cstring>

#include "canvas/canvas_fixture.h"
#include "canvas/figures/figure_renderer.h"

namespace quillora::test {
namespace {

constexpr Pixel TEAL{0x1f, 0x8a, 0x8a, 255};
constexpr Pixel MOUTH{0xf0, 0x80, 0x20, 255};
constexpr Pixel DARK{0x14, 0x1c, 0x33, 255};
constexpr Pixel IVORY{0xf4, 0xec, 0xd8, 255};

// Compares channel by channel and leaves alpha out. With the tolerance of 24, a red of 31 matches
// anything from 7 to 55.
bool Near(Pixel a, Pixel b, int tolerance = 24) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

int Count(const Bitmap& screen, Pixel colour) {
    int count = 0;
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            count += Near(screen.At(x, y), colour) ? 1 : 0;
        }
    }
    return count;
}

/// The first pixel of that colour from the left on a row, or -1.
int Leftmost(const Bitmap& screen, int row, Pixel colour) {
    for (int x = 0; x < screen.Width(); ++x) {
        if (Near(screen.At(x, row), colour)) {
            return x;
        }
    }
    return -1;
}

/// A voice volume file: version 1, then the levels at `fps`.
Bytes VolumeFile(std::int16_t fps, const std::vector<float>& levels) {
    // The header takes 12 bytes: four left at zero, the version at 4, the rate at 8 and the number
    // of levels at 10. Four-byte floats follow from 12, so five levels make 32 bytes.
    Bytes bytes(12 + 4 * levels.size());
    const std::uint32_t version = 1;
    const auto count = static_cast<std::int16_t>(levels.size());
    std::memcpy(bytes.data() + 4, &version, 4);
    std::memcpy(bytes.data() + 8, &fps, 2);
    std::memcpy(bytes.data() + 10, &count, 2);
    std::memcpy(bytes.data() + 12, levels.data(), 4 * levels.size());
    return bytes;
}

class FigureTest : public CanvasTest {
protected:
    /// Pip stands with its feet at canvas (360, 300), twice its size: its body is 160 wide and 400 high.
    void AddPip(std::string_view animation = "idle") {
        ASSERT_TRUE(LoadScene(fmt::format(R"(<node name="Pip" layer="middle" x="360" y="300" scale="2">
            <dragonbones path="figures/pip/pip_ske.json" armature="pip" animation="{}"/>
            <parts name="face" default="awake">
              <dragonbonestags name="awake" tags="eyes:open"/>
              <dragonbonestags name="sleepy" tags="eyes:closed"/>
            </parts></node>)",
                                          animation)));
        ASSERT_TRUE(CanvasManager::AddObject("Pip", "Pip"));
        CanvasManager::ApplyLoad();
        // The first child of the object is its node, and the first child of that holds the figure.
        // Tests below reach the figure by this same path.
        ASSERT_TRUE(CanvasManager::GetObject("Pip")->Children()[0]->Children()[0]->DragonBones());
    }

    /// The eyes, which the head carries at canvas (320, 828) while the figure stands still.
    Pixel Eyes() { return At(CaptureScreen(), {320, 828}); }

    void AddSprite() {
        // The sprite starts in the red skin; the part "hat" has one entry, which a test selects by
        // name to change to the blue one.
        ASSERT_TRUE(LoadScene(R"(<node name="Sprite" layer="middle" x="360" y="200" scale="2">
            <spine path="figures/sprite/sprite.json" atlas="figures/sprite/sprite.atlas" skin="red" animation="stand"/>
            <parts name="hat"><spineskin name="blue" skin="blue"/></parts></node>)"));
        ASSERT_TRUE(CanvasManager::AddObject("Sprite", "Sprite"));
        CanvasManager::ApplyLoad();
        ASSERT_TRUE(CanvasManager::GetObject("Sprite")->Children()[0]->Children()[0]->Spine());
    }
};

TEST_F(FigureTest, IdlesWithABendingMesh) {
    AddPip();
    // A second into the idle the chest leans one way, at two seconds the other.
    RunSeconds(1.0);
    const Bitmap leaning = Screenshot("canvas_pip_idle_a");
    RunSeconds(1.0);
    const Bitmap back = Screenshot("canvas_pip_idle_b");

    // The figure spans canvas heights 300 to 700, so these rows, pixels 80 and 170, lie just
    // inside its lower and upper ends.
    const int feet = static_cast<int>(ScreenOf({0, 320}).y);
    const int shoulders = static_cast<int>(ScreenOf({0, 680}).y);
    EXPECT_EQ(Leftmost(leaning, feet, TEAL), Leftmost(back, feet, TEAL)) << "the bottom of the mesh stays put";
    // More than 12 pixels is more than 48 canvas units of sway, too much for rounding at the edge
    // to explain.
    EXPECT_GT(std::abs(Leftmost(leaning, shoulders, TEAL) - Leftmost(back, shoulders, TEAL)), 12)
        << "the top of the mesh follows the chest";
    EXPECT_GT(Count(leaning, TEAL), 1000);
}

TEST_F(FigureTest, ASlotsColourTransformMultipliesThenAddsItsOffset) {
    AddPip("flash");
    RunFrames(2);
    const Bitmap flashed = Screenshot("canvas_pip_flash");
    // Teal at half strength, then half of full red added and a little green taken away; the eyes keep their colour.
    const Pixel body = At(flashed, {360, 400});
    // Red 31 halves to 15.5 and gains 127.5, about 143 or 0x8f. Green 138 halves to 69 and loses
    // 40, which gives 29 or 0x1d. Blue just halves, to 69 or 0x45.
    EXPECT_TRUE(Near(body, Pixel{0x8f, 0x1d, 0x45, 255}, 12))
        << int(body.r) << " " << int(body.g) << " " << int(body.b);
    EXPECT_EQ(Count(flashed, TEAL), 0);
    EXPECT_TRUE(Near(Eyes(), DARK));
}

TEST_F(FigureTest, AnExpressionSwapsSlotsThroughTagsAndSurvivesTheNextAnimation) {
    // Without an animation nothing but the default entry of the part "face" decides which eyes
    // show.
    AddPip("");
    RunFrames(2);
    EXPECT_TRUE(Near(Eyes(), DARK)) << "open eyes by the default tags";

    CanvasManager::SetObjectVar("Pip", "face", "sleepy");
    CanvasManager::ApplyLoad();
    // The picture is drawn in a frame, so one has to run between applying the change and reading
    // the pixel.
    RunFrames(1);
    EXPECT_TRUE(Near(Eyes(), IVORY)) << "closed eyes";
    Screenshot("canvas_pip_sleepy");

    bool nodded = false;
    CanvasManager::SetAnim("Pip", "nod", 1, 0, [&] { nodded = true; });
    ASSERT_TRUE(RunUntil([&] { return nodded; }, 3.0));
    // The check comes after the nod has ended, so it covers both the play itself and the pose that
    // remains.
    RunFrames(2);
    EXPECT_TRUE(Near(Eyes(), IVORY)) << "a play that does not key the eyes keeps them";
}

TEST_F(FigureTest, TheMouthFollowsTheVoiceWhileTheBodyMovesThenCloses) {
    AddPip();
    std::vector<float> levels(5, 0.0f);
    // resize fills only the new places, so five silent levels are followed by fifteen loud ones.
    // At 10 levels a second that is half a second of silence and 1.5 seconds of voice.
    levels.resize(20, 0.9f);
    AddFile("voice/line.vol", VolumeFile(10, levels));
    const int resting = Count(CaptureScreen(), MOUTH);

    ASSERT_TRUE(CanvasManager::SetSpeak("Pip", "voice/line.vol", 1.0f));
    // 0.25 seconds falls in the silent part; the half second after it leads to 0.75, well inside
    // the loud part.
    RunSeconds(0.25);
    const int closed = Count(CaptureScreen(), MOUTH);
    // The mouth at rest shows more than twice the pixels of the silent one, so silence closes the
    // mouth actively and does not just leave it alone.
    EXPECT_LT(closed, resting / 2) << "silent at first";
    EXPECT_GT(closed, 0);
    RunSeconds(0.5);
    const Bitmap speaking = Screenshot("canvas_pip_speaking");
    const int open = Count(speaking, MOUTH);
    EXPECT_GT(open, closed * 4);

    bool nodded = false;
    CanvasManager::SetAnim("Pip", "nod", 1, 0, [&] { nodded = true; });
    // The nod starts while the line is still loud, so body and mouth are driven at the same time
    // from here.
    RunSeconds(0.2);
    const Bitmap nodding = CaptureScreen();
    EXPECT_GT(Count(nodding, MOUTH), closed * 4) << "a new main animation keeps the mouth speaking";
    const int shoulders = static_cast<int>(ScreenOf({0, 680}).y);
    EXPECT_NE(Leftmost(speaking, shoulders, TEAL), Leftmost(nodding, shoulders, TEAL)) << "the body moves on";
    RunSeconds(0.4);
    EXPECT_TRUE(nodded);

    // Together with the steps above this reaches 2.55 seconds, past the line's length of 2
    // seconds. The four extra pixels allow for small differences in how the moving head is drawn.
    RunSeconds(1.2);
    EXPECT_LE(Count(Screenshot("canvas_pip_after_speech"), MOUTH), closed + 4) << "the mouth closes at the end";
    EXPECT_FALSE(CanvasManager::GetObject("Pip")->Children()[0]->Children()[0]->IsSpeaking());
}

TEST_F(FigureTest, TheMouthBlendsBetweenNeighbouringLevelsAndHoldsTheLast) {
    AddPip("");
    AddFile("voice/three.vol", VolumeFile(30, {0.0f, 1.0f, 0.5f}));
    AddFile("voice/loud.vol", VolumeFile(10, {0.7f}));
    canvas::CanvasGroup& figure = *CanvasManager::GetObject("Pip")->Children()[0]->Children()[0];
    const auto openness = [&] {
        const auto* state = figure.DragonBones()->Armature().FindState(figure.Speech()->speakMax);
        // A state that is missing gives -1, which no expected openness equals, so it can't pass
        // for a closed mouth.
        return state ? state->Influence() : -1.0f;
    };
    figure.SetSpeak("voice/three.vol", 1.0f);
    ASSERT_TRUE(figure.IsSpeaking());
    EXPECT_FLOAT_EQ(openness(), 0.0f);
    // UpdateSpeak is called by hand with milliseconds and no frames run, so the time is exact. At
    // 30 levels a second, 50 ms is position 1.5, half-way between 1.0 and 0.5.
    figure.UpdateSpeak(50);
    EXPECT_FLOAT_EQ(openness(), 0.75f) << "half-way from the second level to the third";
    // 80 ms in all is position 2.4. There is no fourth level to blend with, so 0.5 stays.
    figure.UpdateSpeak(30);
    EXPECT_FLOAT_EQ(openness(), 0.5f) << "the last level is held";
    // 100 ms in all is position 3, the number of levels, and there the speech ends.
    figure.UpdateSpeak(20);
    EXPECT_FALSE(figure.IsSpeaking()) << "past the last sample";

    figure.SetSpeak("voice/loud.vol", 2.0f);
    // 0.7 times 2 would be 1.4.
    EXPECT_FLOAT_EQ(openness(), 1.0f) << "a level times the weight is at most 1";
}

TEST_F(FigureTest, ABadVoiceFileEndsTheSpeech) {
    AddPip();
    Bytes truncated = VolumeFile(10, {1, 1, 1, 1});
    // Four levels need 28 bytes. Cut to 20, the header still promises four while only two are
    // there.
    truncated.resize(20);
    AddFile("voice/cut.vol", truncated);
    // A rate of 0 gives the levels no length in time, so the file is refused although its size is
    // right.
    AddFile("voice/wrong.vol", VolumeFile(0, {1}));
    const auto& figure = *CanvasManager::GetObject("Pip")->Children()[0]->Children()[0];
    for (const char* voice : {"voice/cut.vol", "voice/wrong.vol", "voice/missing.vol"}) {
        CanvasManager::SetSpeak("Pip", voice, 1.0f);
        EXPECT_FALSE(figure.IsSpeaking()) << voice;
    }
}

TEST_F(FigureTest, AFigureRebuiltWhileSpeakingGoesOnSpeakingTheLine) {
    // The figure's element has a name here, which lets SetObjectVar address it later and have it
    // built again.
    ASSERT_TRUE(LoadScene(R"(<node name="Pip" layer="middle" x="360" y="300" scale="2">
        <dragonbones name="body" path="figures/pip/pip_ske.json" armature="pip" animation="idle"/></node>)"));
    ASSERT_TRUE(CanvasManager::AddObject("Pip", "Pip"));
    CanvasManager::ApplyLoad();
    RunFrames(1);
    const int resting = Count(CaptureScreen(), MOUTH);
    // Ten full levels at 10 a second make a line of one second, long enough for the rebuild to
    // happen in the middle of it.
    AddFile("voice/open.vol", VolumeFile(10, std::vector<float>(10, 1.0f)));
    ASSERT_TRUE(CanvasManager::SetSpeak("Pip", "voice/open.vol", 1.0f));
    RunSeconds(0.2);
    const int open = Count(CaptureScreen(), MOUTH);

    CanvasManager::SetObjectVar("Pip", "body", "again");
    CanvasManager::ApplyLoad();
    RunFrames(2);
    // The group is looked up after the rebuild; a reference taken before ApplyLoad might belong to
    // the figure that was replaced.
    const canvas::CanvasGroup& figure = *CanvasManager::GetObject("Pip")->Children()[0]->Children()[0];
    ASSERT_TRUE(figure.DragonBones());
    EXPECT_TRUE(figure.IsSpeaking());
    EXPECT_NEAR(Count(Screenshot("canvas_pip_rebuilt_speaking"), MOUTH), open, open / 10)
        << "resting " << resting << ": the new figure's mouth takes the line over";
    // With the 0.2 seconds and the frames before it, this passes the end of the one-second line.
    // Had the rebuilt figure begun the line anew, it would be close to still speaking here.
    RunSeconds(1.0);
    EXPECT_FALSE(figure.IsSpeaking());
    EXPECT_LT(Count(CaptureScreen(), MOUTH), resting / 2) << "and closes at its end";
}

TEST_F(FigureTest, ASpineFigureChangesSkinCrossFadesPlaysASecondTrackAndLetsTheStoryGoOn) {
    AddSprite();
    RunFrames(2);
    constexpr Pixel RED{0xc0, 0x20, 0x3a, 255};
    constexpr Pixel BLUE{0x20, 0x40, 0xc0, 255};
    const Bitmap red = Screenshot("canvas_sprite_red");
    EXPECT_GT(Count(red, RED), 100);
    EXPECT_EQ(Count(red, BLUE), 0);

    CanvasManager::SetObjectVar("Sprite", "hat", "blue");
    CanvasManager::ApplyLoad();
    RunFrames(1);
    const Bitmap blue = CaptureScreen();
    // No red is left at all, so the new skin replaces the old one and is not drawn over it.
    EXPECT_EQ(Count(blue, RED), 0);
    EXPECT_GT(Count(blue, BLUE), 100);

    constexpr Pixel GOLD{0xe8, 0xc0, 0x6a, 255};
    // Below the body's pivot its left edge moves right as it leans anticlockwise.
    const int waist = static_cast<int>(ScreenOf({0, 300}).y);
    const int upright = Leftmost(blue, waist, GOLD);
    auto* sprite = CanvasManager::GetObject("Sprite");
    sprite->SetAnim("lean", 0, 0, 1.0f, 1.0f, nullptr);
    // The mix lasts a second: this stops half-way through it, and the next full second goes past
    // its end.
    RunSeconds(0.5);
    const int halfway = Leftmost(Screenshot("canvas_sprite_crossfade"), waist, GOLD);
    RunSeconds(1.0);
    const int leaning = Leftmost(CaptureScreen(), waist, GOLD);
    EXPECT_GT(leaning, halfway + 3) << "the lean turns the body anticlockwise";
    EXPECT_GT(halfway, upright + 3) << "half-way through the mix the body is half-way over";

    constexpr Pixel PURPLE{0x7a, 0x4b, 0x8c, 255};
    const int armBefore = Count(CaptureScreen(), PURPLE);
    // The animation goes to track 1, beside the lean that still holds track 0.
    sprite->SetAnim("raise", 0, 1, nullptr);
    RunFrames(2);
    const Bitmap raised = Screenshot("canvas_sprite_second_track");
    // Leftmost answers -1 when the row has no gold, and two missing bodies would also compare
    // equal in the next check.
    EXPECT_GT(Leftmost(raised, waist, GOLD), -1);
    EXPECT_EQ(Leftmost(raised, waist, GOLD), leaning) << "the second track leaves the body as it is";
    EXPECT_NEAR(Count(raised, PURPLE), armBefore, armBefore / 3);

    int finished = 0;
    ASSERT_TRUE(CanvasManager::SetAnim("Sprite", "wave", 1, 0, [&] { ++finished; }));
    // The wave plays once. It is still running at 0.3 seconds and over by 0.8; the second after
    // that shows that the callback does not come again.
    RunSeconds(0.3);
    EXPECT_EQ(finished, 0);
    RunSeconds(0.5);
    EXPECT_EQ(finished, 1) << "a counted animation lets the story go on, once";
    RunSeconds(1.0);
    EXPECT_EQ(finished, 1);
}

TEST_F(FigureTest, EachRequestCallsBackOnceHoweverManyFiguresPlayIt) {
    ASSERT_TRUE(LoadScene(R"(<node name="Twins" layer="middle" x="360" y="300">
        <dragonbones path="figures/pip/pip_ske.json" armature="pip" x="-150"/>
        <dragonbones path="figures/pip/pip_ske.json" armature="pip" x="150"/></node>)"));
    ASSERT_TRUE(CanvasManager::AddObject("Twins", "Twins"));
    int finished = 0;
    // Both figures play two passes of half a second, so the request ends after one second. It is
    // open at 0.6 and done at 1.2, with one call and not one per figure.
    CanvasManager::SetAnim("Twins", "nod", 2, 0, [&] { ++finished; });
    RunSeconds(0.6);
    EXPECT_EQ(finished, 0) << "two passes of half a second";
    RunSeconds(0.6);
    EXPECT_EQ(finished, 1);

    // A count of -1 goes to the last frame and 0 loops. Neither has an end to report, so the
    // counter keeps its 1 from the request above.
    CanvasManager::SetAnim("Twins", "nod", -1, 0, [&] { ++finished; });
    CanvasManager::SetAnim("Twins", "idle", 0, 0, [&] { ++finished; });
    RunSeconds(2.5);
    EXPECT_EQ(finished, 1) << "neither the last frame nor a loop calls back";
}

TEST_F(FigureTest, FiguresOfOlderVersionsPlayOnTheCanvas) {
    // One picture on one bone, which slides 100 units to the right over half a second, in each version's words.
    constexpr std::string_view DRAGONBONES = R"({"version": "%s", "frameRate": 24, "armature": [{"name": "block",
        "bone": [{"name": "root"}, {"name": "b", "parent": "root"}], "slot": [{"name": "s", "parent": "b"}],
        "skin": [{"name": "", "slot": [{"name": "s", "display": [{"name": "face"}]}]}],
        "animation": [{"name": "slide", "duration": 12, "playTimes": 0, "bone": [{"name": "b", "frame": [
          {"duration": 12, "tweenEasing": 0, "transform": {}}, {"duration": 0, "transform": {"x": 100}}]}]}]}]})";
    constexpr std::string_view SPINE = R"({"skeleton": {"spine": "3.5.51"},
        "bones": [{"name": "root"}, {"name": "b", "parent": "root"}],
        "slots": [{"name": "s", "bone": "b", "attachment": "body"}],
        "skins": {"default": {"s": {"body": {"width": 120, "height": 200}}}},
        "animations": {"slide": {"bones": {"b": {"translate": [{"time": 0, "x": 0, "y": 0},
          {"time": 0.5, "x": 100, "y": 0}]}}}}})";
    // Replaces the marker directly, because the JSON is full of braces that a format string would
    // take for its own.
    const auto fill = [](std::string_view pattern, std::string_view version) {
        std::string text(pattern);
        text.replace(text.find("%s"), 2, version);
        return text;
    };
    AddFile("old/v45_ske.json", fill(DRAGONBONES, "4.5"));
    AddFile("old/v50_ske.json", fill(DRAGONBONES, "5.0"));
    // A "_ske.json" file is paired with a "_tex.json" beside it. Both old skeletons borrow Pip's
    // atlas, whose picture must therefore lie in their folder too.
    const Bytes atlas = *provider->LoadDataImplementation("figures/pip/pip_tex.json");
    for (const char* name : {"old/v45_tex.json", "old/v50_tex.json"}) {
        AddFile(name, atlas);
    }
    AddFile("old/pip_tex.png", *provider->LoadDataImplementation("figures/pip/pip_tex.png"));
    AddFile("old/v35.json", std::string(SPINE));
    // Each figure stands at a height of its own, so that one screen row per figure is enough to
    // find its left edge.
    ASSERT_TRUE(LoadScene(R"(<node name="v45" layer="middle" x="200" y="1000">
          <dragonbones path="old/v45_ske.json" armature="block" animation="slide"/></node>
        <node name="v50" layer="middle" x="200" y="700">
          <dragonbones path="old/v50_ske.json" armature="block" animation="slide"/></node>
        <node name="v35" layer="middle" x="200" y="200">
          <spine path="old/v35.json" atlas="figures/sprite/sprite.atlas" animation="slide"/></node>)"));
    for (const char* name : {"v45", "v50", "v35"}) {
        ASSERT_TRUE(CanvasManager::AddObject(name, name));
    }
    CanvasManager::ApplyLoad();
    RunFrames(1);
    const Bitmap start = CaptureScreen();
    // 0.45 seconds is nine tenths of the slide. Stopping short of 0.5 matters because the
    // animation repeats and would jump back to its start.
    RunSeconds(0.45);
    const Bitmap moved = Screenshot("canvas_older_versions");
    constexpr Pixel GOLD{0xe8, 0xc0, 0x6a, 255};
    const struct {
        float y;
        Pixel colour;
    } rows[] = {{1000, IVORY}, {700, IVORY}, {200, GOLD}};
    for (const auto& [y, colour] : rows) {
        const int row = static_cast<int>(ScreenOf({0, y}).y);
        // Nine tenths of 100 units is 90, or 22.5 pixels on the screen. The 4 pixels of slack
        // cover the frame already run and the rounding of the edge.
        EXPECT_NEAR(Leftmost(moved, row, colour) - Leftmost(start, row, colour), 100 * 0.9 * SCREEN_PER_CANVAS, 4) << y;
    }
}

TEST_F(FigureTest, DamagedFigureFilesBuildNoFigureButTheRestOfTheNode) {
    // The damage varies from file to file: cut-off JSON, a version that is too new, an armature
    // list without an atlas beside it, and an atlas whose picture does not exist.
    AddFile("bad/broken_ske.json", "{\"version\": \"5.5\", \"armature\": [");
    AddFile("bad/broken_tex.json", R"({"imagePath": "pip_tex.png", "SubTexture": []})");
    AddFile("bad/future_ske.json", R"({"version": "6.0", "armature": []})");
    AddFile("bad/future_tex.json", R"({"imagePath": "pip_tex.png", "SubTexture": []})");
    // The picture is there for the first two skeletons, so they fail for their own contents and
    // not for a missing image.
    AddFile("bad/pip_tex.png", *provider->LoadDataImplementation("figures/pip/pip_tex.png"));
    AddFile("bad/skeleton.json", R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root"}]})");
    AddFile("bad/broken.atlas", "\npage.png\nsize: oops\n");
    AddFile("bad/lonely_ske.json", R"({"version": "5.5", "armature": []})");
    AddFile("bad/unpainted_ske.json", R"({"version": "5.5", "armature": []})");
    AddFile("bad/unpainted_tex.json", R"({"imagePath": "gone.png", "SubTexture": []})");
    ASSERT_TRUE(LoadScene(R"(<node name="wreck" layer="middle">
        <dragonbones path="bad/broken_ske.json"/><dragonbones path="bad/future_ske.json"/>
        <dragonbones path="bad/missing_ske.json"/><dragonbones path="bad/no_suffix.json"/>
        <dragonbones path="bad/lonely_ske.json"/><dragonbones path="bad/unpainted_ske.json"/>
        <spine path="bad/skeleton.json" atlas="bad/broken.atlas"/>
        <image x="360" y="640" w="100" h="100" r="0" g="1" b="0"/></node>)"));
    ASSERT_TRUE(CanvasManager::AddObject("wreck", "wreck"));
    // Building goes on past each failure. The green image comes last in the node, so it appears
    // only if none of the figures before it stopped the work.
    CanvasManager::ApplyLoad();
    RunFrames(1);
    EXPECT_THAT(At(CaptureScreen(), {360, 640}), IsColor("#00FF00")) << "the node's other kinds are built";
    for (const auto& group : CanvasManager::GetObject("wreck")->Children()[0]->Children()) {
        EXPECT_FALSE(group->DragonBones() || group->Spine());
    }
    // Each reason names the file at fault.
    for (const char* named :
         {"bad/broken_ske.json", "bad/future_ske.json", "bad/skeleton.json", "no file bad/missing_ske.json",
          "bad/no_suffix.json is not built", "no file bad/lonely_tex.json", "no picture bad/gone.png"}) {
        EXPECT_TRUE(log.Contains(named)) << named;
    }
    int finished = 0;
    // No frame runs before the check, so the callback has to come from within SetAnim. A story
    // waiting for this animation would otherwise hang.
    CanvasManager::SetAnim("wreck", "idle", 1, 0, [&] { ++finished; });
    EXPECT_EQ(finished, 1) << "with no figure to play it, the name is tried as a keyframe file, which ends at once";
    log.TakeErrors();
}

TEST_F(FigureTest, ATapEndsATimedMoveAtOnceAndAnExitRemovesTheCharacter) {
    AddPip();
    int moved = 0;
    ASSERT_TRUE(CanvasManager::SetPos("Pip", {200, 0}, 1.0f, 3.0f, [&] { ++moved; }));
    RunSeconds(0.5);
    EXPECT_EQ(moved, 0);
    // The move is still under way after half a second. This ends it at its target and runs the
    // callback before returning, so the next line needs no frame.
    CanvasManager::FinishAnimations();
    EXPECT_EQ(moved, 1) << "within the call";
    EXPECT_EQ(CanvasManager::GetObjectPosScale("Pip").Pos, Vec2(200, 0));
    RunFrames(1);
    EXPECT_GT(Count(Screenshot("canvas_pip_moved"), TEAL), 1000);

    bool gone = false;
    // The callback removes the object whose own animation is calling it, then adds and removes the
    // same name again. Changing the canvas from inside a callback must leave neither a broken
    // object nor a second figure.
    ASSERT_TRUE(CanvasManager::SetAnim("Pip", "exit", 1, 0, [&] {
        gone = CanvasManager::RemoveObject("Pip");
        CanvasManager::AddObject("Pip", "Pip");
        CanvasManager::RemoveObject("Pip");
    }));
    ASSERT_TRUE(RunUntil([&] { return gone; }, 3.0));
    // A few frames pass so that a figure left behind by the quick add and remove would have had
    // time to show up.
    RunFrames(3);
    EXPECT_FALSE(CanvasManager::GetObject("Pip"));
    EXPECT_EQ(Count(Screenshot("canvas_pip_gone"), TEAL), 0);
}

}  // namespace
}  // namespace quillora::test
