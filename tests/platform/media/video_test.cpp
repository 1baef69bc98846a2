/*
 * Plays small fixture videos and checks the pictures, the clock, the sound and the events they
 * produce. The pictures' colours tell the time: red in the first half second, blue in the second.
 * Preparation takes an unknown number of frames, so tests wait for it with RunUntil and only then
 * step the runtime by exact amounts. Failures arrive as events with a message, which the fixture
 * collects. Further tests cover damaged files, players destroyed at awkward moments, and setup
 * from templates.
 */
#include <chrono>

#include <gmock/gmock.h>

#include "media_samples.h"
#include "platform/core/error.h"
#include "platform/device/window.h"
#include "platform/media/mixer/audio_mixer.h"
#include "platform/media/sound/audio_clip.h"
#include "platform/media/sound/audio_source.h"
#include "platform/media/video/video_player.h"
#include "platform/render/camera.h"
#include "platform/render/components/sprite_renderer.h"
#include "platform/render/render_system.h"
#include "platform/scene/object.h"
#include "platform/scene/template.h"
#include "support/pixels.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

constexpr int RATE = AudioMixer::SAMPLE_RATE;

/// The fixtures are red for their first half second and blue for the second, with a green band along the bottom.
const char* const VIDEOS[] = {"colours.mp4", "colours.webm", "colours-vp9.webm"};

// Players from AddPlayer count their ends and collect their errors in the two members below. A
// test that uses several players in turn has to clear these between them.
class VideoTest : public RuntimeTest {
protected:
    VideoPlayer& AddPlayer(const char* fixture, bool loop = false) {
        auto& player = Object::Create("Video").AddComponent<VideoPlayer>();
        player.SetClip(VideoClip::Load(Fixture(Path("media") / fixture)));
        player.isLooping = loop;
        player.loopPointReached.Connect(player, [this] { ++ends; });
        player.errorReceived.Connect(player, [this](const std::string& message) { errors.push_back(message); });
        return player;
    }

    // The player must have a texture, so this is only for use once it is prepared. In a picture of
    // 64 by 48 it reads (32, 24), above the green band.
    static Pixel Middle(const VideoPlayer& player) {
        const Bitmap picture = player.Texture()->ReadPixels();
        return picture.At(picture.Width() / 2, picture.Height() / 2);
    }

    /// Row 0 is the bottom row, in textures as on the screen.
    static bool HasGreenBottom(const VideoPlayer& player) {
        const Bitmap picture = player.Texture()->ReadPixels();
        return IsGreen(picture.At(picture.Width() / 2, 2)) && !IsGreen(picture.At(picture.Width() / 2, 45));
    }

    // The limits leave room for the small colour shifts of lossy coding, yet no pixel can pass for
    // two colours.
    static bool IsGreen(Pixel pixel) { return pixel.g > 200 && pixel.r < 60 && pixel.b < 60; }
    static bool IsRed(Pixel pixel) { return pixel.r > 200 && pixel.g < 60 && pixel.b < 60; }
    static bool IsBlue(Pixel pixel) { return pixel.b > 200 && pixel.r < 60 && pixel.g < 60; }

    int ends = 0;
    std::vector<std::string> errors;
};

TEST_F(VideoTest, ItsPicturesChangeAndItsEndIsReported) {
    for (const char* name : VIDEOS) {
        SCOPED_TRACE(name);
        VideoPlayer& player = AddPlayer(name);
        EXPECT_EQ(player.ClipName(), Path(name).stem());
        EXPECT_NEAR(player.Length(), 1.0, 0.01);
        bool prepared = false;
        player.prepareCompleted.Connect(player, [&] { prepared = true; });
        player.Play();
        EXPECT_TRUE(player.IsPlaying());
        // Waits for the event, not for a number of frames. The texture and its size are read only
        // after it.
        ASSERT_TRUE(RunUntil([&] { return prepared; }, 5.0));
        ASSERT_TRUE(player.Texture());
        EXPECT_EQ(player.Width(), 64);
        EXPECT_EQ(player.Height(), 48);
        EXPECT_TRUE(IsRed(Middle(player))) << testing::PrintToString(Middle(player));
        EXPECT_TRUE(HasGreenBottom(player));

        RunSeconds(0.6);
        EXPECT_TRUE(IsBlue(Middle(player))) << testing::PrintToString(Middle(player));
        // The clock counts from the first picture, not from Play: the frames spent on preparation
        // above are not in it.
        EXPECT_NEAR(player.Time(), 0.6, 0.02);
        EXPECT_EQ(ends, 0);
        // Brings the total to 1.1 s, just past the end of the one-second clip.
        RunSeconds(0.5);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(player.IsPlaying());
        // The last picture stays until the player stops.
        EXPECT_TRUE(IsBlue(Middle(player)));
        // Playing again after the end starts from the beginning, so the picture is red again.
        player.Play();
        RunFrames(2);
        EXPECT_TRUE(player.IsPlaying());
        EXPECT_TRUE(IsRed(Middle(player)));
        player.Stop();
        EXPECT_FALSE(player.Texture());
        Destroy(player.Owner());
        // The counter belongs to the fixture, and the next video expects to start from zero.
        ends = 0;
    }
    EXPECT_THAT(errors, testing::IsEmpty());
}

TEST_F(VideoTest, ALoopWrapsOnTheFrameItIsDue) {
    VideoPlayer& player = AddPlayer("colours.webm", true);
    player.Prepare();
    ASSERT_TRUE(RunUntil([&] { return player.IsPrepared(); }, 5.0));
    EXPECT_FALSE(player.IsPlaying());
    // A prepared player that was not told to play must hold its clock at zero.
    RunFrames(10);
    EXPECT_EQ(player.Time(), 0.0);
    player.Play();
    // Frame by frame for three loops, the picture is the one of the time: no frame waits at the wrap.
    for (int frame = 1; frame <= 180; ++frame) {
        RunFrames(1);
        const double time = frame / 60.0;
        // The part of the time within the current loop. The small addition keeps a whole second
        // that rounding left just short from counting as the loop before. Frame 100 is at 1.667 s,
        // so it is 0.667 into the second loop.
        const double inLoop = time - std::floor(time + 1e-9);
        // The pictures are a tenth of a second each; right at a change either may show.
        if (std::abs(inLoop - 0.5) < 0.02 || inLoop < 0.02 || inLoop > 0.98) {
            continue;
        }
        SCOPED_TRACE(frame);
        ASSERT_EQ(IsRed(Middle(player)), inLoop < 0.5);
        ASSERT_NEAR(player.Time(), inLoop, 1e-6);
        // One end is reported for each finished loop, on the very frame of the wrap: 1 at frame
        // 100, 2 at frame 130.
        ASSERT_EQ(ends, static_cast<int>(time + 1e-9));
    }
    EXPECT_TRUE(player.IsPlaying());
    player.Pause();
    RunSeconds(0.3);
    EXPECT_FALSE(player.IsPlaying());
    // The 180th step ended exactly on a wrap, so the clock stands at zero, and the pause keeps it
    // there.
    EXPECT_NEAR(player.Time(), 0.0, 1e-6);
    player.SeekToStart();
    player.Play();
    RunSeconds(0.2);
    EXPECT_NEAR(player.Time(), 0.2, 1e-6);
}

TEST_F(VideoTest, ItsSoundTrackPlaysThroughTheChosenGroup) {
    AudioMixer& mixer = Shared<AudioMixer>();
    mixer.StartCapture();
    for (const char* name : {"colours.mp4", "colours.webm"}) {
        SCOPED_TRACE(name);
        VideoPlayer& player = AddPlayer(name);
        auto& sound = player.Owner().AddComponent<AudioSource>();
        sound.SetOutputGroup("MOVIE");
        // The player feeds its sound track into this source, so the source's group and that
        // group's volume apply to it.
        player.audioOutput = sound;
        player.Play();
        ASSERT_TRUE(RunUntil([&] { return player.IsPrepared(); }, 5.0));
        // Drops what was mixed during preparation, so the captured half second begins with the
        // playing video.
        mixer.TakeCaptured();
        RunSeconds(0.5);
        std::vector<float> heard = mixer.TakeCaptured();
        EXPECT_TRUE(sound.IsPlaying());
        EXPECT_NEAR(Frequency(heard, RATE / 10, RATE * 2 / 5), 440, 15);
        // The track's amplitude is 1/8, so its level is about 0.088. The window from 0.1 s to 0.4
        // s avoids both ends of the capture.
        EXPECT_NEAR(Rms(heard, RATE / 10, RATE * 2 / 5), 0.125 / std::sqrt(2.0), 0.02);

        ASSERT_TRUE(mixer.SetParameter("MOVIE_V", AudioMixer::SILENCE_DB));
        // One step for the level to ramp down. After it the output has to be exactly zero.
        RunFrames(1);
        mixer.TakeCaptured();
        RunSeconds(0.2);
        heard = mixer.TakeCaptured();
        EXPECT_EQ(Rms(heard, 0, heard.size() / 2), 0.0);
        ASSERT_TRUE(mixer.SetParameter("MOVIE_V", 0.0f));
        RunSeconds(0.5);
        // About 1.2 s have been played by now. The video kept running and reached its end although
        // its group was silent for part of it.
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(sound.IsPlaying());
        Destroy(player.Owner());
        ends = 0;
    }
}

TEST_F(VideoTest, TheContainerIsKnownByContentAndBadFilesAreErrorsNamingThem) {
    // WebM bytes in a file named for MP4.
    WriteFile(folder / "intro.mp4", ReadFile(Fixture("media/colours.webm")));
    Bytes cut = ReadFile(Fixture("media/colours.mp4"));
    cut.resize(cut.size() / 3);
    WriteFile(folder / "cut.mp4", cut);
    WriteFile(folder / "noise.webm", std::string(3000, '\x1A'));
    WriteFile(folder / "picture.mp4", ReadFile(Fixture("media/tone.ogg")));
    // The length is given because the text begins with zero bytes, at which a plain C string would
    // end. The literal is split because the f of ftyp would otherwise be read as another hex digit
    // of \x18.
    const Bytes fakeBox = ToBytes(std::string("\0\0\0\x18"
                                              "ftypisom",
                                              12) +
                                  std::string(2000, '\x07'));
    WriteFile(folder / "box.mp4", fakeBox);

    auto& player = Object::Create("Video").AddComponent<VideoPlayer>();
    player.errorReceived.Connect(player, [this](const std::string& message) { errors.push_back(message); });
    // The name says MP4 and the content is WebM, so this plays only if the player goes by the
    // content.
    player.SetUrl((folder / "intro.mp4").string());
    player.Play();
    ASSERT_TRUE(RunUntil([&] { return player.IsPrepared(); }, 5.0));
    EXPECT_EQ(player.ClipName(), "intro");
    EXPECT_TRUE(IsRed(Middle(player)));
    EXPECT_THAT(errors, testing::IsEmpty());

    // The same player takes each bad file in turn, so a failure must not keep it from accepting
    // the next URL. Each failure is awaited, since it comes through the event and not as an
    // exception from Play.
    for (const char* name : {"cut.mp4", "noise.webm", "picture.mp4", "box.mp4", "missing.mp4"}) {
        SCOPED_TRACE(name);
        errors.clear();
        player.SetUrl((folder / name).string());
        player.Play();
        ASSERT_TRUE(RunUntil([&] { return !errors.empty(); }, 5.0));
        EXPECT_THAT(errors.front(), testing::HasSubstr(name));
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_FALSE(player.Texture());
    }
    log.TakeErrors();
    // Data handed over directly has no event to report through, so here the error is thrown.
    for (const Bytes& data : {ToBytes("not a video"), fakeBox}) {
        EXPECT_THROW(VideoClip::FromBytes("bad", data), Error);
    }
}

TEST_F(VideoTest, DamagedFilesAreErrorsOrPlayButNeverHang) {
    // Each fixture cut short, or with one byte spoilt, at a dozen places from its headers to its end.
    const std::pair<const char*, bool> files[] = {{"colours.mp4", true},
                                                  {"colours.webm", true},
                                                  {"colours-vp9.webm", true},
                                                  {"tone.ogg", false},
                                                  {"tone.mp3", false}};
    for (const auto& [name, isVideo] : files) {
        const Bytes whole = ReadFile(Fixture(Path("media") / name));
        for (size_t step = 0; step < 12; ++step) {
            // Runs from 0 to eleven twelfths of the size, so it is always a valid index. At step 0
            // the cut file is empty and the spoilt one has its first byte changed.
            const size_t at = whole.size() * step / 12;
            for (const bool cut : {true, false}) {
                SCOPED_TRACE(testing::Message() << name << (cut ? " cut at " : " spoilt at ") << at);
                Bytes data = whole;
                // The cast gives both branches the type void. XOR with a value that is not zero
                // changes the byte whatever it was.
                cut ? data.resize(at) : void(data[at] ^= 0x5A);
                if (!isVideo) {
                    // Either outcome is accepted: a clip, or an error that begins with the file's
                    // name.
                    try {
                        AudioClip::Decode(name, data);
                    } catch (const Error& error) {
                        EXPECT_THAT(error.what(), testing::StartsWith(name));
                    }
                    continue;
                }
                WriteFile(folder / name, data);
                auto& player = Object::Create("Video").AddComponent<VideoPlayer>();
                player.SetUrl((folder / name).string());
                std::optional<std::string> failure;
                player.errorReceived.Connect(player, [&](const std::string& message) { failure = message; });
                player.loopPointReached.Connect(player, [this] { ++ends; });
                player.Play();
                // The real check for a hang: within the time limit there must be an error or an
                // end, whichever it is.
                ASSERT_TRUE(RunUntil([&] { return failure || ends > 0; }, 5.0));
                if (failure) {
                    EXPECT_THAT(*failure, testing::HasSubstr(name));
                }
                ends = 0;
                // Destroyed before the iteration ends, because the error handler holds a reference
                // to the local `failure`.
                DestroyImmediate(player.Owner());
            }
        }
    }
    log.TakeErrors();
}

TEST_F(VideoTest, APlayerMayBeDestroyedByItsOwnEvents) {
    struct Case {
        const char* name;
        bool immediately;
        bool atTheEnd;
    };
    for (const Case test : {Case{"at the end", false, true}, Case{"at the end, at once", true, true},
                            Case{"once prepared, at once", true, false}}) {
        SCOPED_TRACE(test.name);
        VideoPlayer& player = AddPlayer("colours.mp4");
        // Turns empty once the player is gone, which is how the test sees it. The plain reference
        // must not be used after that.
        const Handle<VideoPlayer> handle = player;
        // Holds its own handle to the object, so it does not have to go through the player to find
        // what to destroy.
        const auto destroy = [&, object = Handle<Object>(player.Owner())] {
            test.immediately ? DestroyImmediate(object) : Destroy(object);
        };
        (test.atTheEnd ? player.loopPointReached : player.prepareCompleted).Connect(player, destroy);
        player.Play();
        ASSERT_TRUE(RunUntil([&] { return !handle; }, 5.0));
        // Further frames run after the destruction, to show that nothing still reaches for the
        // player.
        RunFrames(2);
    }
}

TEST_F(VideoTest, DestroyingAPlayerDoesNotWaitForItsBlockedDecoder) {
    // Prepared but never played: the decoder has filled its queue and waits for room.
    VideoPlayer& player = AddPlayer("colours.mp4", true);
    auto& sound = player.Owner().AddComponent<AudioSource>();
    player.audioOutput = sound;
    player.Prepare();
    ASSERT_TRUE(RunUntil([&] { return player.IsPrepared(); }, 5.0));
    // Half a second without playing takes no picture from the queue, so the decoder has time to
    // fill it and block.
    RunFrames(30);
    const auto start = std::chrono::steady_clock::now();
    DestroyImmediate(player.Owner());
    // The destructor has to wake and end the blocked decoder. If it waited for room in the queue,
    // the time limit would be missed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST_F(VideoTest, ItShowsOnACamerasNearPicture) {
    // A tall window for a wide video. Fitted by height, 64 by 48 becomes about 213 by 160 and is
    // cut off at the sides.
    Shared<Window>().Resize(90, 160);
    auto& camera = Object::Create("Camera").AddComponent<Camera>();
    camera.clear = true;
    camera.backgroundColor = Color::Black();
    camera.nearPictureFit = PictureFit::Vertically;
    VideoPlayer& player = AddPlayer("colours.mp4", true);
    player.targetCamera = camera;
    // The same picture can be a sprite in the world as well.
    auto& sprite = Object::Create("Sprite").AddComponent<SpriteRenderer>();
    player.targetRenderer = sprite;
    player.Play();
    ASSERT_TRUE(RunUntil([&] { return player.IsPrepared(); }, 5.0));
    // The player hands its texture to both targets once it is prepared; the test assigns neither
    // picture.
    EXPECT_EQ(camera.nearPicture, player.Texture());
    ASSERT_TRUE(sprite.sprite);
    EXPECT_EQ(sprite.sprite->texture, player.Texture());
    RunSeconds(0.1);
    Bitmap screen = Screenshot("video-red");
    EXPECT_TRUE(IsRed(screen.At(45, 80)));
    // Row 5 of 160 corresponds to row 1 or 2 of the video, inside the green band. Fitted by width
    // the picture would be only about 68 rows high, and this pixel would show the black
    // background.
    EXPECT_TRUE(IsGreen(screen.At(45, 5)));
    RunSeconds(0.5);
    screen = Screenshot("video-blue");
    EXPECT_TRUE(IsBlue(screen.At(45, 80)));
    player.Stop();
    // Stopping takes the picture back from both targets, so neither keeps showing the last one.
    EXPECT_FALSE(camera.nearPicture);
    EXPECT_FALSE(sprite.sprite);
}

TEST_F(VideoTest, ATemplateSetsUpAPlayerWithItsSound) {
    AddResource("Videos/intro.mp4", AsText(ReadFile(Fixture("media/colours.webm"))));
    // The object starts inactive, so playOnEnable does nothing until the test activates it. The
    // dots refer to the object itself, where the camera and the audio source are.
    AddResource("Intro.xml", R"(<Object active="false">
        <Camera/><AudioSource output="MOVIE"/>
        <VideoPlayer clip="Videos/intro" isLooping="true" playOnEnable="true" targetCamera="." audioOutput="."/>
      </Object>)");
    const Handle<Object> intro = Instantiate("Intro");
    const Handle<VideoPlayer> player = intro->GetComponent<VideoPlayer>();
    EXPECT_EQ(player->ClipName(), "Videos/intro");
    EXPECT_FALSE(player->IsPlaying());
    intro->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return player->IsPrepared(); }, 5.0));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(intro->GetComponent<Camera>()->nearPicture, player->Texture());
    RunSeconds(0.1);
    EXPECT_TRUE(intro->GetComponent<AudioSource>()->IsPlaying());
    // Longer than the clip, so the player is still playing only because it loops.
    RunSeconds(1.0);
    EXPECT_TRUE(player->IsPlaying());
    // Switching the object off works like a stop: the picture leaves the camera and the sound
    // ends.
    intro->SetActive(false);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(intro->GetComponent<Camera>()->nearPicture);
    EXPECT_FALSE(intro->GetComponent<AudioSource>()->IsPlaying());
}

TEST_F(VideoTest, ABadVideoNamedInATemplateIsTheVideosErrorAlone) {
    AddResource("Videos/broken.mp4", "ftyp, but no more than that");
    AddResource("Intro.xml", R"(<Object active="false">
        <VideoPlayer resource="Videos/broken" playOnEnable="true"/></Object>)");
    const Handle<Object> intro = Instantiate("Intro");
    // The bad video does not make the template fail; the object is still created.
    ASSERT_TRUE(intro);
    const Handle<VideoPlayer> player = intro->GetComponent<VideoPlayer>();
    // Connected while the object is still inactive. Activating it starts the player, and a
    // listener added later could miss the error.
    player->errorReceived.Connect(*player, [this](const std::string& message) { errors.push_back(message); });
    intro->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return !errors.empty(); }, 5.0));
    EXPECT_THAT(errors.front(), testing::StartsWith("Videos/broken: "));
    EXPECT_FALSE(player->IsPlaying());
}

}  // namespace
}  // namespace quillora::test
