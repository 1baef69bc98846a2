#include <gmock/gmock.h>

#include "content/audio/audio_manager.h"
#include "content/storage/file_io_manager.h"
#include "content/storage/file_util.h"
#include "content/video/fallback_video_player.h"
#include "content/video/native_video_player.h"
#include "content/video/vlc_video_player.h"
#include "platform/core/clock.h"
#include "platform/scene/object.h"
#include "support/pixels.h"
#include "support/runtime_test.h"

namespace quillora::content {
namespace {

using quillora::test::Fixture;
using quillora::test::IsColor;
using quillora::test::RunFrames;
using quillora::test::RunSeconds;
using quillora::test::RunUntil;
using testing::ElementsAre;

/// The colour in the middle of the player's picture.
Pixel Middle(const TexturePtr& texture) {
    const Bitmap pixels = texture->ReadPixels();
    return pixels.At(pixels.Width() / 2, pixels.Height() / 2);
}

class Videos : public quillora::test::RuntimeTest {
protected:
    /// Loads the bytes, and answers how often the completion came.
    int LoadAndWait(NativeVideoPlayer& player, const Bytes& data, bool loop = true) {
        int completions = 0;
        player.Load(data, loop, [&] { ++completions; });
        EXPECT_TRUE(RunUntil([&] { return completions > 0; }));
        RunFrames(3);
        return completions;
    }
};

TEST_F(Videos, PlayBytesOfEitherContainerIntoATexture) {
    // The files show red for half a second, then blue. The WebM comes under a name that says MP4.
    for (const char* file : {"media/colours.mp4", "media/colours.webm"}) {
        SCOPED_TRACE(file);
        NativeVideoPlayer player;
        EXPECT_EQ(LoadAndWait(player, ReadFile(Fixture(file))), 1);
        ASSERT_TRUE(player.Texture());
        EXPECT_EQ(player.Width(), 64);
        EXPECT_EQ(player.Height(), 48);
        EXPECT_THAT(Middle(player.Texture()), IsColor("#FE0000", 40));
        EXPECT_FALSE(player.IsPlaying());

        player.Play();
        RunSeconds(0.7);
        EXPECT_THAT(Middle(player.Texture()), IsColor("#0000FE", 40));
        RunSeconds(0.5);  // looped back to the start
        EXPECT_THAT(Middle(player.Texture()), IsColor("#FE0000", 40));

        RunSeconds(0.3);
        player.Pause();
        const Pixel paused = Middle(player.Texture());
        RunSeconds(0.5);
        EXPECT_EQ(Middle(player.Texture()), paused);
        player.Play();
        RunSeconds(0.4);
        player.Stop();
        RunFrames(2);
        EXPECT_THAT(Middle(player.Texture()), IsColor("#FE0000", 40));

        player.Unload();
        EXPECT_FALSE(player.Texture());
        EXPECT_EQ(player.Width(), 0);
        EXPECT_TRUE(player.IsReady());
    }
}

TEST_F(Videos, GarbageCompletesOnceWithoutATexture) {
    NativeVideoPlayer player;
    EXPECT_EQ(LoadAndWait(player, ToBytes("not a video at all")), 1);
    RunFrames(10);
    EXPECT_FALSE(player.Texture());
    EXPECT_EQ(player.Width(), 0);
    EXPECT_FALSE(player.IsReady());
    log.TakeErrors();

    int completions = 0;
    EXPECT_FALSE(player.Load(std::optional<Bytes>(), false, [&] { ++completions; }));
    EXPECT_FALSE(player.Load(std::string(), false, [&] { ++completions; }));
    EXPECT_FALSE(player.Load((folder / "missing.mp4").string(), false, [&] { ++completions; }));
    EXPECT_EQ(completions, 2);
}

TEST_F(Videos, BytesGoThroughOneTemporaryFileForEachContent) {
    const Bytes video = ReadFile(Fixture("media/colours.mp4"));
    const Path file = options.cacheFolder / (FileUtil::CalcMd5(video) + ".mp4");
    WriteFile(file, "something else", {.sync = false});
    NativeVideoPlayer player;
    LoadAndWait(player, video);
    EXPECT_EQ(ReadFile(file), video);
    const auto written = std::filesystem::last_write_time(file);
    std::filesystem::last_write_time(file, written - std::chrono::hours(1));
    LoadAndWait(player, video);
    EXPECT_EQ(std::filesystem::last_write_time(file), written - std::chrono::hours(1));
    EXPECT_TRUE(player.Texture());
}

TEST_F(Videos, TheFallbackCopiesOtherNamesToAnMp4) {
    const Bytes video = ReadFile(Fixture("media/colours.webm"));
    WriteFile(folder / "clip.MP4", video, {.sync = false});
    NativeVideoPlayer_Fallback fallback;
    EXPECT_TRUE(fallback.LoadLocal((folder / "clip.MP4").string(), false));
    EXPECT_TRUE(FileIOManager::Exists(options.cacheFolder / (FileUtil::CalcMd5(video) + ".mp4")));
    ASSERT_TRUE(RunUntil([&] { return fallback.IsReady(); }));
    EXPECT_TRUE(fallback.GetTexture());
    EXPECT_FALSE(fallback.LoadUrl("http://127.0.0.1:1/clip.webm", false));
    EXPECT_FALSE(fallback.LoadData(video, false));

    NativeVideoPlayer_Apple apple;
    EXPECT_FALSE(apple.LoadLocal((folder / "clip.MP4").string(), false));
    EXPECT_FALSE(apple.LoadData(video, false));
}

/// A back end that does what the test says, for the front end's rules.
class ScriptedBackEnd : public IPlayerImplementation {
public:
    struct Script {
        bool accept = true;
        bool ready = false;
        TexturePtr texture;
        std::vector<std::string> calls;
    };

    explicit ScriptedBackEnd(std::shared_ptr<Script> script) : m_script(std::move(script)) {}

    std::string Name() const override { return "ScriptedBackEnd"; }
    TexturePtr GetTexture() override { return m_script->texture; }
    bool LoadLocal(const std::string&, bool) override { return Note("LoadLocal"), m_script->accept; }
    bool LoadUrl(const std::string&, bool) override { return Note("LoadUrl"), false; }
    bool LoadData(const Bytes&, bool) override { return Note("LoadData"), m_script->accept; }
    bool IsReady() override { return m_script->ready; }
    void Play() override { Note("Play"); }
    void Pause() override { Note("Pause"); }
    void Stop() override { Note("Stop"); }
    void Update() override {}
    void Unload() override { Note("Unload"); }

private:
    void Note(std::string call) const { m_script->calls.push_back(std::move(call)); }

    std::shared_ptr<Script> m_script;
};

TEST_F(Videos, TheFrontEndStartsPlayingOnTheFirstPictureAndCompletesOnce) {
    auto script = std::make_shared<ScriptedBackEnd::Script>();
    NativeVideoPlayer::UseFactory([script] { return std::make_unique<ScriptedBackEnd>(script); });
    NativeVideoPlayer player;
    int first = 0;
    EXPECT_TRUE(player.Load(Bytes{1}, false, [&] { ++first; }));
    EXPECT_TRUE(player.IsReady() == false && !player.IsPlaying());
    player.Play();
    EXPECT_FALSE(player.IsPlaying());
    RunFrames(2);
    script->ready = true;
    script->texture = Texture::White();
    RunFrames(2);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_THAT(script->calls, ElementsAre("LoadData", "Play"));

    // A new load completes the one before; a pause while waiting keeps the first picture from starting it.
    script->ready = false;
    script->calls.clear();
    int second = 0;
    player.Load(Bytes{2}, false, [&] { ++second; });
    EXPECT_EQ(first, 1);
    player.Play();
    player.Pause();
    script->ready = true;
    RunFrames(2);
    EXPECT_EQ(second, 1);
    EXPECT_THAT(script->calls, ElementsAre("Stop", "Unload", "LoadData"));

    // Unloading before the first picture completes the load, without a texture.
    script->ready = false;
    int third = 0;
    player.Load(Bytes{3}, false, [&] { third += player.Texture() ? 10 : 1; });
    player.Unload();
    EXPECT_EQ(third, 1);

    // A back end that takes neither the bytes nor their file: the load answers false and completes.
    script->accept = false;
    int refused = 0;
    EXPECT_FALSE(player.Load(Bytes{4}, false, [&] { ++refused; }));
    EXPECT_EQ(refused, 1);
}

TEST_F(Videos, TheVideoSoundTrackPlaysInAMovieChannelForTheClipsLength) {
    const Handle<AudioManager> audio = Object::Create("AudioManager").AddComponent<AudioManager>();
    VideoPlayer& video = Object::Create("Video").AddComponent<VideoPlayer>();
    AudioManager::setVideoAudioSource(video);
    EXPECT_TRUE(audio->Group(AudioGroup::GroupType::MOVIE)->Channels().empty());
    video.SetClip(VideoClip::FromBytes("colours", ReadFile(Fixture("media/colours.mp4"))));
    AudioManager::setVideoAudioSource(video);
    ASSERT_TRUE(AudioManager::getChannel(AudioGroup::GroupType::MOVIE, "colours"));
    EXPECT_TRUE(video.audioOutput);
    RunSeconds(1.2);
    EXPECT_FALSE(AudioManager::getChannel(AudioGroup::GroupType::MOVIE, "colours"));
}

/// The libvlc back end's whole life, with the reason for the first thing that went wrong.
std::string PlayThroughLibvlc(const std::string& file) {
    NativeVideoPlayer_VLC vlc;
    // The front end's updater would call Update once a frame.
    const auto until = [&](const std::function<bool()>& condition, double seconds = 20.0) {
        return RunUntil(
            [&] {
                vlc.Update();
                return condition();
            },
            seconds);
    };
    const auto colour = [&](bool wantBlue) {
        const Pixel pixel = Middle(vlc.GetTexture());
        return wantBlue ? pixel.b > 200 && pixel.r < 60 : pixel.r > 200 && pixel.b < 60;
    };
    if (!vlc.LoadLocal(file, true) || !until([&] { return vlc.IsReady(); })) {
        return "no first frame";
    }
    const TexturePtr texture = vlc.GetTexture();
    if (texture->Width() != 64 || texture->Height() != 48 || !colour(false)) {
        return "the first frame is not the red 64 x 48 picture";
    }
    // Held on its first frame: were it playing, it would be blue within a second.
    if (until([&] { return colour(true); }, 1.0)) {
        return "it did not hold the first frame";
    }
    vlc.Play();
    if (!until([&] { return colour(true); }) || vlc.GetTexture() != texture) {
        return "its later frames did not reach the same texture";
    }
    // Unloading while libvlc decodes, and loading again, must leave nothing that the decoder still uses.
    vlc.Unload();
    if (vlc.GetTexture() || !vlc.LoadLocal(file, false)) {
        return "it did not load again";
    }
    RunFrames(2);
    vlc.Unload();
    return {};
}

TEST_F(Videos, LibvlcDecodesIntoATextureHeldAtTheFirstFrame) {
    EXPECT_FALSE(NativeVideoPlayer_VLC::IsAvailable());
    EXPECT_EQ(NativeVideoPlayer_VLC::Arguments(false).size(), 3u);
    EXPECT_STREQ(NativeVideoPlayer_VLC::Arguments(true).back(), "--input-repeat=65545");

    // In a process of its own that ends without the leak check: libvlc's filter chain keeps what it parses from
    // "transform{type=vflip}" for good, on threads of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string failure = PlayThroughLibvlc(Fixture("media/colours.mp4").string());
            fprintf(stderr, "%s\n", failure.empty() ? "played" : failure.c_str());
            std::_Exit(failure.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "played");
}

}  // namespace
}  // namespace quillora::content
