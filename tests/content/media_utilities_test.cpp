/*
 * Checks the labelled sound groups of SoundSystem and the archives written by ZipUtil. The sound
 * test plays generated square waves, lets frames pass so that the mixer runs, and compares
 * measured or captured levels with the known amplitude. The zip test writes small folders and
 * reads the entry names back in order.
 */
#include <gmock/gmock.h>

#include "content/audio/sound_system.h"
#include "content/storage/zip_util.h"
#include "platform/codec/zip.h"
#include "platform/media/mixer/audio_mixer.h"
#include "platform/scene/object.h"
#include "support/runtime_test.h"

namespace quillora::content {
namespace {

using quillora::test::RunFrames;
using quillora::test::RunSeconds;
using testing::ElementsAre;
using SoundGroups = quillora::test::RuntimeTest;
using Zips = quillora::test::RuntimeTest;

AudioClipPtr Square(double seconds, float amplitude) {
    // Two floats per frame, left and right. The sign flips after 200 floats, or 100 frames, and
    // each sample has the full amplitude, so a level can be checked on a single sample.
    std::vector<float> stereo(static_cast<size_t>(seconds * AudioMixer::SAMPLE_RATE) * 2);
    for (size_t index = 0; index < stereo.size(); ++index) {
        stereo[index] = (index / 200) % 2 ? amplitude : -amplitude;
    }
    return AudioClip::FromSamples("square", std::move(stereo));
}

TEST_F(SoundGroups, PlayLabelledSoundsAndMeasureThem) {
    SoundSystem& sounds = Object::Create("Sounds").AddComponent<SoundSystem>();
    EXPECT_FALSE(sounds.GetGroup("se"));
    EXPECT_EQ(sounds.GetMasterVolume("se"), 1.0f);
    EXPECT_FALSE(sounds.IsMultiPlay("se"));

    sounds.Play("bgm", "theme", {.clip = Square(5, 0.5f), .loop = true});
    sounds.Play("se", "click", {.clip = Square(0.2, 0.25f)});
    RunFrames(2);
    EXPECT_TRUE(sounds.IsPlaying("bgm", "theme"));
    EXPECT_NEAR(sounds.GetSamplesVolume("bgm", "theme"), 0.5f, 0.01f);
    EXPECT_NEAR(sounds.GetSamplesVolume("se", "click"), 0.25f, 0.01f);
    EXPECT_TRUE(sounds.GetGroup("bgm")->Owner().Parent() == Handle<Object>(&sounds.Owner()));

    // A label played again replaces its sound, unless the group plays several at once.
    sounds.SetMultiPlay("se", true);
    sounds.Play("se", "click", {.clip = Square(1, 0.25f)});
    EXPECT_EQ(sounds.GetGroup("se")->Owner().ComponentCount(), 3);
    // Stops the click but spares the theme, which was started with loop set.
    sounds.StopGroupIgnoreLoop("se");
    sounds.StopGroupIgnoreLoop("bgm");
    RunFrames(1);
    EXPECT_FALSE(sounds.IsPlaying("se", "click"));
    EXPECT_TRUE(sounds.IsPlaying("bgm", "theme"));

    Shared<AudioMixer>().StartCapture();
    sounds.SetMasterVolume("bgm", 0.5f);
    RunFrames(2);
    // Discards what was captured around the volume change, so that only sound at the new volume is
    // measured. The theme then plays alone: 0.5 times 0.5 gives 0.25, with either sign.
    Shared<AudioMixer>().TakeCaptured();
    RunFrames(3);
    const std::vector<float> heard = Shared<AudioMixer>().TakeCaptured();
    ASSERT_FALSE(heard.empty());
    EXPECT_NEAR(std::abs(heard[heard.size() / 2]), 0.25f, 0.01f);

    sounds.StopAll(0.5f);
    // Runs past the half-second fade, after which the label measures as silent.
    RunSeconds(0.7);
    EXPECT_FALSE(sounds.IsPlaying("bgm", "theme"));
    EXPECT_EQ(sounds.GetSamplesVolume("bgm", "theme"), 0.0f);
    EXPECT_FALSE(sounds.IsLoading());
}

TEST_F(Zips, PackFilesAndFolders) {
    WriteFile(folder / "src/a.txt", "a", {.sync = false});
    WriteFile(folder / "src/sub/b.png", "b", {.sync = false});
    WriteFile(folder / "single.txt", "s", {.sync = false});

    // In a list a folder keeps its own name as a prefix, and a path that does not exist is
    // skipped.
    ZipUtil::zip({folder / "single.txt", folder / "src", folder / "missing"}, folder / "list.zip");
    EXPECT_THAT(ZipReader::FromFile(folder / "list.zip").Names(),
                ElementsAre("single.txt", "src/", "src/a.txt", "src/sub/", "src/sub/b.png"));

    // With false the extensions are the ones to keep, with true the ones to leave out. Entries are
    // relative to the folder, and sub/ is listed even when its only file is left out.
    ZipUtil::zip(folder / "src", folder / "only.zip", {".png"}, false);
    const ZipReader only = ZipReader::FromFile(folder / "only.zip");
    EXPECT_THAT(only.Names(), ElementsAre("sub/", "sub/b.png"));
    EXPECT_EQ(only.Read(1), ToBytes("b"));
    ZipUtil::zip(folder / "src", folder / "without.zip", {".png"}, true);
    EXPECT_THAT(ZipReader::FromFile(folder / "without.zip").Names(), ElementsAre("a.txt", "sub/"));
}

}  // namespace
}  // namespace quillora::content
