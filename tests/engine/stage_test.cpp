#include <cmath>

#include <gmock/gmock.h>

#include "canvas/runtime/canvas_manager.h"
#include "canvas/stage/camera_manager.h"
#include "content/audio/audio_manager.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/device/synthetic_input.h"
#include "platform/device/window.h"
#include "platform/media/mixer/audio_mixer.h"
#include "platform/scene/template.h"
#include "story_test.h"
#include "support/pixels.h"

// A chapter of the fixture drama played on the real canvas, stage cameras and mixer, at 60 fixed frames a second.
namespace quillora::test {
namespace {

using canvas::CanvasManager;
using content::AudioManager;
using Group = AudioManager::GroupType;

constexpr std::string_view ROOM = "#2E4A7A";
constexpr std::string_view GARDEN = "#3F8F4F";
constexpr std::string_view RED = "#C03030";
constexpr std::string_view BLUE = "#3050D0";
constexpr std::string_view CUP = "#E0B040";
constexpr float MUSIC_AMPLITUDE = 0.2f;
constexpr float EFFECT_AMPLITUDE = 0.5f;

/// The story scene with its stage: the canvas on a 180 x 320 screen, a quarter of its 720 x 1280 design size, the
/// stage cameras and the audio manager. While the camera rests, canvas point p is screen pixel p / 4.
class StoryStage : public StoryTest {
protected:
    StoryStage() { OpenStage(); }
    ~StoryStage() override { CanvasManager::Clear(); }

    void OpenStage() {
        Shared<Window>().Resize(180, 320);
        resources->folders = {Fixture("stage")};
        resources->AddTone("sounds/theme.wav", 2.0, MUSIC_AMPLITUDE, 440.0f);
        resources->AddTone("sounds/chime.wav", 0.8, EFFECT_AMPLITUDE, 880.0f);
        resources->AddTone("sounds/knock.wav", 0.8, EFFECT_AMPLITUDE, 660.0f);
        // A walker comes to rest in the animation "idle", which a figure without a skeleton finds by that name.
        resources->files["idle"] = ReadFile(Fixture("stage/motions/idle.xml"));
        Instantiate("Prefabs/Canvas/Stage");
        audio = Object::Create("AudioManager").AddComponent<AudioManager>();
        ASSERT_TRUE(CanvasManager::Load("scenes/stage.xml"));
        Shared<AudioMixer>().StartCapture();
        script = content::ResourcesProvider::LoadText("scripts/chapter.txt").value_or("");
        ASSERT_FALSE(script.empty());
    }

    /// The app is killed and started again; the save lives on.
    void RestartStage() {
        CanvasManager::Clear();
        RestartApp();
        OpenStage();
    }

    static Pixel At(const Bitmap& screen, Vec2 canvas) {
        return screen.At(static_cast<int>(canvas.x / 4.0f), static_cast<int>(canvas.y / 4.0f));
    }
    static Pixel At(Vec2 canvas) { return At(CaptureScreen(), canvas); }

    /// The loudness of the sound mixed over the next `seconds`.
    static double Level(double seconds) {
        AudioMixer& mixer = Shared<AudioMixer>();
        mixer.TakeCaptured();
        RunSeconds(seconds);
        const std::vector<float> heard = mixer.TakeCaptured();
        double sum = 0;
        for (size_t index = 0; index < heard.size(); index += 2) {
            sum += heard[index] * heard[index];
        }
        return heard.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(heard.size() / 2));
    }

    size_t Channels(Group group, std::string_view name) const {
        size_t count = 0;
        for (const auto& channel : audio->Group(group)->Channels()) {
            count += channel->name == name ? 1 : 0;
        }
        return count;
    }

    /// A tap once the line has been typed out.
    void Advance() {
        story->typing = false;
        Tap();
    }
    /// Runs until the line shows, and answers when it did, in seconds of the app's clock.
    double WaitForLine(std::string_view line) const {
        EXPECT_TRUE(RunUntil([&] { return LastText() == line; }, 5.0)) << "waiting for " << line;
        return Clock::Time();
    }
    static void Click(Vec2 canvas) {
        SyntheticInput::PressPointer(canvas / 4.0f);
        RunFrames(1);
        SyntheticInput::ReleasePointer(canvas / 4.0f);
        RunFrames(1);
    }

    std::string script;
    Handle<AudioManager> audio;
};

/// A transition of one second, less the frame in which it is applied.
constexpr double ONE_SECOND = 1.0 - 1.0 / 60.0;
constexpr Vec2 ADA_AT_LEFT{180.0f, 200.0f};
constexpr Vec2 SKY{600.0f, 1100.0f};

TEST_F(StoryStage, PlaysAChapterTapByTapAndWaitsForTheStage) {
    // Before Run the stage is set, for the fade in to show, but no line shows and nothing sounds.
    play->playerName = "";
    Start(script);
    RunFrames(10);
    EXPECT_TRUE(thread->IsReadyToPlay());
    EXPECT_TRUE(story->texts.empty());
    EXPECT_THAT(At(SKY), IsColor(ROOM));
    EXPECT_LT(Level(0.1), 0.001);

    // The first run asks for the player's name before the first line.
    thread->Run();
    RunSeconds(0.7);
    EXPECT_EQ(story->prompts, 1);
    EXPECT_TRUE(story->texts.empty());
    EXPECT_LT(Level(0.1), 0.001);
    story->nameGiven = true;
    WaitForLine("Good evening, Aki.");
    EXPECT_EQ(story->texts.size(), 1u);
    // The prompt shows the line again as it closes; the story applies its own events a frame later.
    RunFrames(1);
    EXPECT_EQ(Channels(Group::SFX, "sfx"), 1u);
    // The opening sound at full volume over the music that fades in: once, not twice.
    const double opening = Level(0.3);
    EXPECT_GT(opening, EFFECT_AMPLITUDE / M_SQRT2 * 0.9);
    EXPECT_LT(opening, (EFFECT_AMPLITUDE + MUSIC_AMPLITUDE) / M_SQRT2 * 1.05);
    EXPECT_THAT(At(SKY), IsColor(ROOM));

    // One tap completes the typing, the next advances.
    story->typing = true;
    Tap();
    EXPECT_EQ(LastText(), "Good evening, Aki.");
    EXPECT_EQ(std::count(story->calls.begin(), story->calls.end(), "CompleteTyping"), 1);
    Tap();
    WaitForLine("There you are.");
    RunSeconds(0.5);  // her appearance
    EXPECT_THAT(At(ADA_AT_LEFT), IsColor(RED));

    Advance();
    ASSERT_NE(story->question, nullptr);
    Pick(0);
    WaitForLine("Blue it is.");
    EXPECT_THAT(At(ADA_AT_LEFT), IsColor(BLUE));
    Advance();
    WaitForLine("It suits the evening.");
    Advance();
    // The outfit was saved, so entering in red after the block still shows blue.
    WaitForLine("Let us go out.");
    EXPECT_THAT(At(ADA_AT_LEFT), IsColor(BLUE));

    // A fade of one second through black: the room darkens, the garden brightens, and the story waits for it.
    Advance();
    double shown = WaitForLine("The garden.");
    RunSeconds(0.25);
    EXPECT_THAT(At(SKY), IsColor("#172540", 10));
    Advance();
    RunSeconds(0.5);
    const Bitmap brightening = Screenshot("stage_fade_brightening");
    EXPECT_THAT(At(brightening, SKY), IsColor("#204828", 10));
    EXPECT_EQ(LastText(), "The garden.");
    EXPECT_GE(WaitForLine("A cup on the wall.") - shown, ONE_SECOND);
    shown = Clock::Time();
    EXPECT_THAT(At(SKY), IsColor(GARDEN));

    // An eased zoom onto the cup: the scale moves geometrically, and the story waits for it.
    Advance();
    RunSeconds(0.5);
    {
        // The move took its first step in the frame that showed the line.
        const double k = Clock::Time() - shown + 1.0 / 60.0;
        const double eased = k < 0.5 ? 2 * k * k : (4 - 2 * k) * k - 1;
        EXPECT_NEAR(CanvasManager::CameraScale(), std::exp2(eased), 0.002);
    }
    RunSeconds(0.4);
    EXPECT_EQ(LastText(), "A cup on the wall.");
    const Bitmap zoomed = Screenshot("stage_camera_zoomed");
    EXPECT_GT(CanvasManager::CameraScale(), 1.9f);
    EXPECT_THAT(zoomed.At(90, 160), IsColor(CUP));
    EXPECT_GE(WaitForLine("Hop, hop.") - shown, ONE_SECOND);
    shown = Clock::Time();

    // Two hops of half a second each, and the story waits for both.
    constexpr Vec2 ABOVE_HER{180.0f, 500.0f};
    EXPECT_THAT(At(ABOVE_HER), IsColor(GARDEN));
    RunSeconds(0.25);
    const Bitmap hopping = Screenshot("stage_hop_top");
    EXPECT_THAT(At(hopping, ABOVE_HER), IsColor(BLUE));
    Advance();
    RunSeconds(0.5);
    EXPECT_EQ(LastText(), "Hop, hop.");
    EXPECT_GE(WaitForLine("Over here.") - shown, ONE_SECOND);
    shown = Clock::Time();

    // A walk of one second across the stage.
    constexpr Vec2 MIDDLE{360.0f, 200.0f};
    EXPECT_THAT(At(MIDDLE), IsColor(GARDEN));
    RunSeconds(0.5);
    EXPECT_NEAR(CanvasManager::GetObjectPosScale("Ada").Pos.x, 360.0f, 15.0f);
    const Bitmap walking = Screenshot("stage_walk_halfway");
    EXPECT_THAT(At(walking, MIDDLE), IsColor(BLUE));
    Advance();
    RunSeconds(0.3);
    EXPECT_EQ(LastText(), "Over here.");
    EXPECT_GE(WaitForLine("And back.") - shown, ONE_SECOND);

    // The camera eases onto her, then follows her as she walks back.
    RunSeconds(0.7);
    for (int check = 0; check < 2; ++check) {
        const Location framing = Location::LocationFromId("Ada");
        EXPECT_NEAR(CanvasManager::CameraPos().x, framing.x * framing.scale, 0.5f);
        EXPECT_NEAR(CanvasManager::CameraPos().y, framing.y * framing.scale, 0.5f);
        RunSeconds(0.15);
    }
    EXPECT_LT(CanvasManager::GetObjectPosScale("Ada").Pos.x, 300.0f);
    Screenshot("stage_camera_following");
    Advance();
    WaitForLine("Tap the cup, or Ada.");

    // The cup is opaque on its left half only; the menu opens again after the first pick.
    Advance();
    RunFrames(2);
    const Bitmap menuShown = Screenshot("stage_object_choice");
    // She stands upright again once the walk is over.
    EXPECT_THAT(At(menuShown, {106.0f, 396.0f}), IsColor(BLUE));
    EXPECT_THAT(At(menuShown, {254.0f, 396.0f}), IsColor(BLUE));
    const int menu = thread->CommandId();
    Click({350.0f, 900.0f});
    WaitForLine("Only a cup.");
    Advance();
    RunFrames(3);
    EXPECT_EQ(thread->CommandId(), menu);
    Click({450.0f, 900.0f});
    RunFrames(5);
    EXPECT_EQ(thread->CommandId(), menu);
    EXPECT_EQ(LastText(), "Only a cup.");
    Click(ADA_AT_LEFT);
    WaitForLine("Yes?");
    Advance();
    WaitForLine("Good night.");
    Advance();
    RunFrames(10);
    EXPECT_EQ(std::count(play->calls.begin(), play->calls.end(), "EndChapter(false)"), 1);
    EXPECT_FALSE(thread);
}

TEST_F(StoryStage, ResumesInsideAnOptionAndAfterItsBlockWithTheSameStage) {
    Play(script);
    WaitForLine("Good evening, Mio.");
    Advance();
    WaitForLine("There you are.");
    Advance();
    Pick(0);
    WaitForLine("Blue it is.");
    Advance();
    WaitForLine("It suits the evening.");
    EXPECT_EQ(play->variables.Get("visits"), 1.0f);
    const std::vector<int> savesBefore = play->saves;

    // Killed on a line inside the first option, and started again from its save.
    RestartStage();
    Start(script, savesBefore.back());
    RunFrames(5);
    EXPECT_TRUE(story->texts.empty());
    thread->Run();
    WaitForLine("It suits the evening.");
    EXPECT_EQ(story->texts, std::vector<std::string>{"It suits the evening."});
    EXPECT_EQ(play->variables.Get("visits"), 1.0f);
    // Neither the opening sound nor the knock is heard again; the music comes back.
    EXPECT_EQ(Channels(Group::SFX, "sfx"), 0u);
    EXPECT_EQ(Channels(Group::BGM, "music"), 1u);
    EXPECT_LT(Level(0.3), MUSIC_AMPLITUDE / M_SQRT2);
    RunSeconds(0.3);
    EXPECT_NEAR(Level(0.3), MUSIC_AMPLITUDE / M_SQRT2, 0.01);
    const Bitmap resumed = Screenshot("stage_resumed_in_option");
    EXPECT_THAT(At(resumed, SKY), IsColor(ROOM));
    EXPECT_THAT(At(resumed, ADA_AT_LEFT), IsColor(BLUE));

    // Resumed after the block, the fast-forward passes the last option, which would end the episode; the story goes
    // on, in the outfit that the player picked.
    Advance();
    WaitForLine("Let us go out.");
    const int afterBlock = play->saves.back();
    RestartStage();
    play->calls.clear();
    Start(script, afterBlock);
    thread->Run();
    WaitForLine("Let us go out.");
    EXPECT_TRUE(play->calls.empty());
    const auto* ada = SceneStateManager::GetState().Permanent<CharacterModule::PermanentState>().characters.Get("Ada");
    ASSERT_NE(ada, nullptr);
    EXPECT_EQ(ada->parts.at("style"), "blue");
    const Bitmap outfit = Screenshot("stage_resumed_after_block");
    EXPECT_THAT(At(outfit, ADA_AT_LEFT), IsColor(BLUE));
    EXPECT_EQ(play->variables.StringVariables.at("Ada.style"), "blue");
}

TEST_F(StoryStage, ColourEffectsGoToOneStageCameraAndVoicesOutliveTheirCache) {
    resources->AddTone("sounds/one.wav", 1.0, MUSIC_AMPLITUDE, 440.0f);
    resources->AddTone("sounds/two.wav", 1.0, MUSIC_AMPLITUDE, 440.0f);
    Play(R"(background(room)
@Ada enter(red, posID:left)
camera_effect(character, gray)
voice(sounds/one.wav)
voice(sounds/two.wav)
()Two voices at once.
camera_effect(background, sepia)
()Sepia behind her.)");
    WaitForLine("Two voices at once.");
    // The voice cache holds one clip, and the first voice plays on after the second took its place.
    EXPECT_EQ(Channels(Group::VOICE, "voice"), 2u);
    EXPECT_NEAR(Level(0.3), 2 * MUSIC_AMPLITUDE / M_SQRT2, 0.02);
    const Bitmap grey = Screenshot("stage_character_camera_grey");
    const Pixel ada = At(grey, ADA_AT_LEFT);
    EXPECT_NEAR(ada.r, ada.g, 2);
    EXPECT_NEAR(ada.g, ada.b, 2);
    EXPECT_THAT(At(grey, SKY), IsColor(ROOM));

    Advance();
    WaitForLine("Sepia behind her.");
    RunFrames(1);
    const Bitmap sepia = Screenshot("stage_background_camera_sepia");
    EXPECT_THAT(At(sepia, ADA_AT_LEFT), IsColor(RED));
    const Pixel sky = At(sepia, SKY);
    EXPECT_GT(sky.r, sky.b);
}

// Off until the video player takes a file:// URL: it reads its URL as a path, so the film that the desktop names by
// its file URL does not open.
TEST_F(StoryStage, AFilmPlaysOnTheCharacterCameraFromItsFileUrl) {
    resources->folders.push_back(Fixture("media"));
    Play(R"(video(colours.mp4)
()A film.
stopVideo
()No film.)");
    WaitForLine("A film.");
    const Handle<VideoPlayer> film = canvas::CameraManager::Instance()->charCamVideo;
    ASSERT_TRUE(film);
    EXPECT_EQ(film->Url(), "file://" + Fixture("media/colours.mp4").string());
    RunFrames(5);
    EXPECT_TRUE(film->IsPlaying());
    Advance();
    WaitForLine("No film.");
    EXPECT_FALSE(film->IsPlaying());
}

}  // namespace
}  // namespace quillora::test
