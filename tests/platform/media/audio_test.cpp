/*
 * Plays sounds through the audio mixer and checks what comes out against tones whose pitch, length
 * and loudness are known. In most tests the runtime advances by a fixed step without a sound
 * device. The mixer captures its output as interleaved stereo, and Rms, Frequency and
 * AudibleSeconds measure it. TakeCaptured empties the capture, so a test calls it just before the
 * stretch it wants to measure and again after it. A separate test runs a device in real time, and
 * another checks the parsing of mixer layouts.
 */
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <gmock/gmock.h>

#include "media_samples.h"
#include "platform/animation/tween.h"
#include "platform/core/error.h"
#include "platform/media/mixer/audio_mixer.h"
#include "platform/media/sound/audio_clip.h"
#include "platform/media/sound/audio_source.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "support/runtime_test.h"

namespace quillora::test {
namespace {

constexpr int RATE = AudioMixer::SAMPLE_RATE;
/// One frame of the fixed step, in mixer frames.
constexpr size_t FRAME = RATE / 60;

// Capturing starts in the constructor, so a test can measure from its first frame on.
class AudioTest : public RuntimeTest {
protected:
    AudioTest() { mixer.StartCapture(); }

    // The source comes back set up but silent. The caller starts it, and can first empty the
    // capture or change the pitch.
    AudioSource& AddSource(AudioClipPtr clip, std::string group = {}, bool loop = false) {
        auto& source = Object::Create("Source").AddComponent<AudioSource>();
        source.SetClip(std::move(clip));
        source.SetOutputGroup(std::move(group));
        source.SetLoop(loop);
        return source;
    }

    /// The level that the next `seconds` of mixed sound have.
    double LevelOver(double seconds) {
        // Without this the result would also hold whatever was mixed since the last take.
        mixer.TakeCaptured();
        RunSeconds(seconds);
        // The capture holds two floats per frame, so size() / 2 is the frame count. LevelOver(0.1)
        // runs 6 steps and measures the last 5.
        const std::vector<float> heard = mixer.TakeCaptured();
        // The first frame may still carry the ramp from the level before.
        return Rms(heard, FRAME, heard.size() / 2);
    }

    // Bound to the mixer of the runtime that exists when the fixture is built. After Restart() a
    // test has to fetch the mixer again and start its capture again.
    AudioMixer& mixer = Shared<AudioMixer>();
};

// Puts each mono sample on both sides. The measures read only the left channel, so the amplitude
// given here is the one they find.
AudioClipPtr SineClip(double seconds, double frequency, float amplitude) {
    const std::vector<float> mono = Sine(seconds, frequency, amplitude, RATE);
    std::vector<float> stereo;
    for (const float sample : mono) {
        stereo.insert(stereo.end(), {sample, sample});
    }
    return AudioClip::FromSamples("sine", std::move(stereo));
}

TEST_F(AudioTest, EachFormatDecodesToItsLengthAndPitch) {
    struct Case {
        const char* name;
        Bytes data;
        SoundFormat format;
        double seconds;
        double frequency;
        // In seconds. The compressed formats get a wider margin than the PCM files.
        double lengthTolerance;
        float amplitude;
    };
    const Case cases[] = {
        {"wav", WavFile(Sine(0.75, 440, 0.5f, 44100), 44100), SoundFormat::Wav, 0.75, 440, 0.001, 0.5f},
        {"aiff", AiffFile(Sine(0.5, 660, 0.5f, 22050), 22050), SoundFormat::Aiff, 0.5, 660, 0.001, 0.5f},
        // The fixtures' tone has an amplitude of 1/8.
        {"ogg", ReadFile(Fixture("media/tone.ogg")), SoundFormat::Ogg, 1.0, 440, 0.005, 0.125f},
        {"mp3", ReadFile(Fixture("media/tone.mp3")), SoundFormat::Mp3, 1.0, 440, 0.005, 0.125f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const AudioClipPtr clip = AudioClip::Decode(test.name, test.data);
        EXPECT_EQ(clip->Format(), test.format);
        EXPECT_EQ(clip->Name(), test.name);
        EXPECT_FALSE(clip->IsStreamed());

        AudioSource& source = AddSource(clip);
        source.Play();
        // No step runs between Play and this call, so it drops only what the case before left
        // behind and the new sound is captured from its start.
        mixer.TakeCaptured();
        ASSERT_TRUE(RunUntil([&] { return !source.IsPlaying(); }, 3.0));
        const std::vector<float> heard = mixer.TakeCaptured();
        // Once it is all decoded, the length is what was decoded, whatever the file said.
        EXPECT_NEAR(clip->Length(), test.seconds, test.lengthTolerance);
        // A tone passes through zero at its ends, and samples there lie under the audible
        // threshold. The extra hundredth of a second allows for that.
        EXPECT_NEAR(AudibleSeconds(heard), test.seconds, test.lengthTolerance + 0.01);
        // The window reaches a tenth of a second to each side of the middle, clear of both ends.
        // For the half-second clip it covers 0.15 s to 0.35 s.
        const auto middle = static_cast<size_t>(test.seconds * RATE / 2);
        // In 0.2 s a 440 Hz tone rises through zero 88 times. One crossing more or less moves the
        // result by 5 Hz, so 15 Hz allows for a few at the edges.
        EXPECT_NEAR(Frequency(heard, middle - RATE / 10, middle + RATE / 10), test.frequency, 15);
        // A mono sound is as loud on each side as it was recorded.
        EXPECT_NEAR(Rms(heard, middle - RATE / 10, middle + RATE / 10), test.amplitude / std::sqrt(2.0), 0.01);
        Destroy(source.Owner());
    }
}

TEST_F(AudioTest, GroupVolumesInDecibelsShapeTheMix) {
    AudioSource& effect = AddSource(SineClip(1.0, 500, 0.25f), "SFX", true);
    // Not played until the end of the test, so until then only the effect is measured. Its pitch
    // differs from the effect's, which the final sum relies on.
    AudioSource& music = AddSource(SineClip(1.0, 300, 0.25f), "BGM", true);
    effect.Play();
    const double full = LevelOver(0.2);
    EXPECT_NEAR(full, 0.25 / std::sqrt(2.0), 0.005);

    struct Step {
        const char* parameter;
        float decibels;
        double factor;
    };
    // The steps build on each other, since a parameter keeps its value until it is set again. A
    // factor is 10^(dB/20): -6 gives 0.501 and +6 gives 1.995. The BGM_V step still expects 0.501
    // because SFX_V is at -6 from the step before. At +6 the peak is 0.25 * 1.995, about 0.5,
    // which is still within full scale.
    const Step steps[] = {
        {"SFX_V", -6.0f, 0.501},   {"BGM_V", -20.0f, 0.501},    // another group: no change to the effect
        {"SFX_V", 0.0f, 1.0},      {"Master_V", -6.0f, 0.501},  // everything lies under Master
        {"Master_V", 6.0f, 1.995},                              // no ceiling at 0 dB
        {"Master_V", 0.0f, 1.0},   {"SFX_V", -144.0f, 0.0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.parameter << " " << step.decibels);
        ASSERT_TRUE(mixer.SetParameter(step.parameter, step.decibels));
        EXPECT_EQ(mixer.GetParameter(step.parameter), step.decibels);
        EXPECT_NEAR(LevelOver(0.1) / full, step.factor, 0.01);
        // A source's level is its own, before the groups.
        EXPECT_NEAR(effect.Level(), full, 0.005);
    }
    // A parameter is the group's name with _V after it, so the bare group name is refused like an
    // unknown one. Values that are not finite are refused too.
    EXPECT_FALSE(mixer.SetParameter("Nothing_V", 0.0f));
    EXPECT_FALSE(mixer.SetParameter("SFX", 0.0f));
    EXPECT_FALSE(mixer.SetParameter("SFX_V", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(mixer.SetParameter("SFX_V", std::numeric_limits<float>::infinity()));
    EXPECT_EQ(mixer.GetParameter("Nothing_V"), std::nullopt);

    // The two groups add up, each with its own volume.
    ASSERT_TRUE(mixer.SetParameter("SFX_V", 0.0f));
    ASSERT_TRUE(mixer.SetParameter("BGM_V", -6.0f));
    music.Play();
    // Tones of different pitch add by power, not by amplitude. With full at 0.177 the music is at
    // 0.089, and together they give about 0.198, where a plain sum would be 0.266.
    EXPECT_NEAR(LevelOver(1.0), std::hypot(full, full * 0.501), 0.003);
}

TEST_F(AudioTest, AFadeOfTheSourceIsHeardAsItGoes) {
    AudioSource& source = AddSource(SineClip(1.0, 500, 0.5f), "BGM", true);
    source.Play();
    RunFrames(2);
    TweenValue(source.Owner(), 1.0f, 0.0f, [&](float volume) { source.SetVolume(volume); },
               {.seconds = 1.0f, .ease = Ease::Linear});
    // Emptied right after the tween is set up, so the first captured frame is where the fade
    // begins and the quarters below line up with it.
    mixer.TakeCaptured();
    RunSeconds(0.5);
    // The source's own level follows its volume.
    EXPECT_NEAR(source.Level(), 0.5 / std::sqrt(2.0) * 0.5, 0.02);
    RunSeconds(0.7);
    const std::vector<float> heard = mixer.TakeCaptured();
    double previous = 1.0;
    for (int quarter = 0; quarter < 4; ++quarter) {
        // The level as a share of the full tone. The quarters are expected at their midpoints:
        // 0.875, 0.625, 0.375 and 0.125. RMS over a falling volume lies a little above the mean,
        // at most in the last quarter with about 0.144, and the tolerance covers that.
        const double level = Rms(heard, quarter * RATE / 4, (quarter + 1) * RATE / 4) / (0.5 / std::sqrt(2.0));
        SCOPED_TRACE(quarter);
        EXPECT_NEAR(level, 1.0 - (quarter + 0.5) / 4.0, 0.05);
        EXPECT_LT(level, previous);
        previous = level;
    }
    // The run lasted 1.2 s. One step past the end of the fade the output has to be exactly zero,
    // not merely quiet.
    EXPECT_EQ(Rms(heard, RATE + FRAME, heard.size() / 2), 0.0);
    // Faded out is still playing: only Stop or the end of the clip ends it.
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.Level(), 0.0f);
}

TEST_F(AudioTest, WithNoSoundDeviceSoundsStillPlayOnTimeSilently) {
    EXPECT_FALSE(mixer.HasDevice());
    AudioSource& once = AddSource(SineClip(0.5, 440, 0.5f));
    AudioSource& looping = AddSource(SineClip(0.3, 440, 0.5f), {}, true);
    once.Play();
    looping.Play();
    RunSeconds(0.45);
    EXPECT_TRUE(once.IsPlaying());
    EXPECT_NEAR(once.Time(), 0.45, 0.02);
    // The looping clip is 0.3 s long, so after 0.45 s it has wrapped once and stands at 0.15 s.
    EXPECT_NEAR(looping.Time(), 0.15, 0.02);
    RunSeconds(0.1);
    // By now 0.55 s have passed, beyond the half second of the clip that does not loop.
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(looping.IsPlaying());

    // In the background nothing is heard and nothing moves on, but the sound still counts as playing.
    const double before = looping.Time();
    runtime->SetPaused(true);
    EXPECT_EQ(LevelOver(0.5), 0.0);
    EXPECT_TRUE(looping.IsPlaying());
    EXPECT_EQ(looping.Time(), before);
    runtime->SetPaused(false);
    EXPECT_GT(LevelOver(0.1), 0.3);

    // Pausing the source itself differs from pausing the runtime: here IsPlaying turns false,
    // while above it stayed true.
    looping.Pause();
    EXPECT_FALSE(looping.IsPlaying());
    EXPECT_EQ(LevelOver(0.1), 0.0);
    looping.UnPause();
    EXPECT_TRUE(looping.IsPlaying());
}

TEST_F(AudioTest, PitchChangesTheToneAndHowLongItLasts) {
    AudioSource& source = AddSource(SineClip(0.6, 400, 0.5f));
    source.SetPitch(1.5f);
    source.Play();
    mixer.TakeCaptured();
    ASSERT_TRUE(RunUntil([&] { return !source.IsPlaying(); }, 2.0));
    const std::vector<float> heard = mixer.TakeCaptured();
    // Pitch scales the speed of playback: 0.6 s / 1.5 = 0.4 s, and 400 Hz * 1.5 = 600 Hz. The
    // frequency is taken from 0.05 s to 0.25 s, well inside the shortened sound.
    EXPECT_NEAR(AudibleSeconds(heard), 0.4, 0.01);
    EXPECT_NEAR(Frequency(heard, RATE / 20, RATE / 4), 600, 15);
}

TEST_F(AudioTest, ALongClipStreamsAndLoopsWithoutAGap) {
    const std::vector<float> tone = Sine(AudioClip::STREAM_LONGER_THAN + 2, 440, 0.5f, 22050);
    const AudioClipPtr clip = AudioClip::Decode("long", WavFile(tone, 22050));
    EXPECT_TRUE(clip->IsStreamed());
    EXPECT_NEAR(clip->Length(), AudioClip::STREAM_LONGER_THAN + 2, 0.001);
    AudioSource& source = AddSource(clip, "BGM", true);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // Stops a quarter second short of the end, so the half second captured next has the wrap in
    // its middle.
    RunSeconds(clip->Length() - 0.25);
    mixer.TakeCaptured();
    RunSeconds(0.5);
    const std::vector<float> heard = mixer.TakeCaptured();
    // Across the wrap every tenth of a second is as loud as the tone.
    for (size_t tenth = 0; tenth < 5; ++tenth) {
        SCOPED_TRACE(tenth);
        // Short windows make a gap show. Twenty silent milliseconds would lower one tenth from
        // 0.354 to 0.316, outside the tolerance, but the whole half second only to about 0.346,
        // inside it.
        EXPECT_NEAR(Rms(heard, tenth * RATE / 10, (tenth + 1) * RATE / 10), 0.5 / std::sqrt(2.0), 0.02);
    }
    EXPECT_NEAR(source.Time(), 0.25, 0.02);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    // The voice is gone as soon as Stop returns; no step has to run first.
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST_F(AudioTest, WithNoSoundDeviceAFrameLongAfterTheLastDoesNotHoldUpTheFramesAfterIt) {
    // As when the process was stopped for a while: each frame comes three seconds after the one before. Mixing all
    // of that at once waited for more of the streamed sound than its decoder ever keeps ahead, and every frame then
    // took seconds.
    options.fixedStep = 3.0;
    Restart();
    // The fixture's own mixer reference dates from before the restart, so this test uses the new
    // one throughout.
    AudioMixer& restarted = Shared<AudioMixer>();
    restarted.StartCapture();
    const std::vector<float> tone = Sine(AudioClip::STREAM_LONGER_THAN + 2, 440, 0.5f, 22050);
    AudioSource& source = AddSource(AudioClip::Decode("long", WavFile(tone, 22050)), "BGM", true);
    source.Play();
    RunFrames(1);
    const auto start = std::chrono::steady_clock::now();
    // These four frames stand for twelve seconds of play, yet have to take less than one second of
    // real time.
    RunFrames(4);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(source.IsPlaying());
    restarted.TakeCaptured();
    RunFrames(1);
    const std::vector<float> heard = restarted.TakeCaptured();
    // The step is three seconds long, but one frame mixes at most one second: RATE frames of two
    // samples each.
    EXPECT_EQ(heard.size(), 2u * RATE) << "a second at most is made up for";
    EXPECT_NEAR(Rms(heard, 0, heard.size() / 2), 0.5 / std::sqrt(2.0), 0.02);
}

TEST_F(AudioTest, AClipPlaysWhileItIsStillDecodingAndCanBeDroppedMeanwhile) {
    // One second under the length beyond which clips are streamed, so the file is about as long as
    // a clip that is not streamed can be.
    const Bytes file = WavFile(Sine(AudioClip::STREAM_LONGER_THAN - 1, 440, 0.5f, 44100), 44100);
    AudioSource& source = AddSource(AudioClip::Decode("decoding", file));
    source.Play();
    RunFrames(1);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(LevelOver(0.5), 0.5 / std::sqrt(2.0), 0.01);
    // A clip that nobody holds any more stops decoding at once.
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // The returned pointer is the only one the test holds, so resetting it drops the clip
        // while its decoding may have barely begun. The time limit covers starting and ending it
        // together.
        AudioClip::Decode("dropped", file).reset();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    }
}

TEST_F(AudioTest, StopAndDestructionAreSafeWhileTheSourcesAreWalked) {
    const AudioClipPtr clip = SineClip(0.2, 440, 0.1f);
    Object& group = Object::Create("Group");
    for (int i = 0; i < 6; ++i) {
        auto& source = Object::Create("Channel", group).AddComponent<AudioSource>();
        source.SetClip(clip);
        source.Play();
        source.PlayOneShot(clip);
    }
    // Play and PlayOneShot each take a voice of their own, so six sources have twelve.
    EXPECT_EQ(mixer.VoiceCount(), 12u);
    // As a clean-up pass does: stop each one, and destroy some of them along the way.
    int index = 0;
    for (const Handle<AudioSource>& source : group.GetComponentsInChildren<AudioSource>()) {
        source->Stop();
        // Destroys the first, third and fifth source in mid-walk. The list of handles has to stay
        // usable for the ones still to come.
        if (index++ % 2 == 0) {
            Destroy(source->Owner());
        }
    }
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    EXPECT_EQ(LevelOver(0.1), 0.0);
    // Only the surviving sources are found now. They are started again so that the group is
    // destroyed while they sound.
    for (const Handle<AudioSource>& source : group.GetComponentsInChildren<AudioSource>()) {
        source->Play();
    }
    RunFrames(1);
    Destroy(group);
    RunFrames(1);
    // The clip lasts 0.2 s and only two steps have run, so the voices cannot have ended by
    // themselves: destroying the group has to end them.
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST_F(AudioTest, SoundThatCannotBeDecodedIsAnErrorNamingIt) {
    Bytes badWav = WavFile(Sine(0.1, 440, 0.5f, 8000), 8000);
    // Offset 22 is the low byte of the channel count in the header that WavFile writes. The high
    // byte is already zero, so the count becomes zero.
    badWav[22] = 0;  // no channels
    // The cases run from no data at all, through data too short for a header and a right signature
    // with nonsense after it, to a header with one bad field and plain text.
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"short", ToBytes("ID3")},
        {"noise.ogg", ToBytes("OggS\x01\x02\x03 this is not Vorbis at all, only words")},
        {"header.wav", badWav},
        {"words.mp3", ToBytes(std::string(4000, 'x'))},
    };
    for (const auto& [name, data] : cases) {
        SCOPED_TRACE(name);
        try {
            // Has to throw from the call itself. A clip that is returned and fails later would
            // reach ADD_FAILURE.
            AudioClip::Decode(name, data);
            ADD_FAILURE() << "decoded";
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), testing::StartsWith(std::string(name) + ":"));
        }
    }
}

TEST_F(AudioTest, ClipsAreTypedResources) {
    AddResource("Sounds/chime.wav", AsText(WavFile(Sine(0.25, 880, 0.5f, 16000), 16000)));
    AddResource("Sounds/broken.wav", "RIFF, but nothing follows");
    // Resources are stored with their extension but loaded and named without it.
    const AudioClipPtr chime = Resources::Load<AudioClip>("Sounds/chime");
    ASSERT_TRUE(chime);
    EXPECT_EQ(chime->Name(), "Sounds/chime");
    EXPECT_NEAR(chime->Length(), 0.25, 0.001);
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/missing"), nullptr);
    // A resource that exists but cannot be decoded also gives null. The log is what tells which
    // one it was.
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/broken"), nullptr);
    EXPECT_THAT(log.TakeErrors(), testing::HasSubstr("Sounds/broken"));
}

// Not an AudioTest, because that fixture's runtime has no device. Here the sound is mixed in real
// time while the main thread keeps starting and stopping voices.
TEST(AudioDevices, ADeviceHearsTheMixOnItsOwnThread) {
    // SDL's stand-in device asks for sound in real time, as a sound card would.
    const char* const previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    const std::string kept = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        TemporaryFolder folder;
        LogRecorder log;
        RuntimeOptions options = TestOptions(folder.Root());
        options.headless = false;
        // Without a fixed step the runtime follows the real clock, in step with a device that also
        // runs in real time.
        options.fixedStep.reset();
        Runtime runtime(options);
        AudioMixer& mixer = Shared<AudioMixer>();
        ASSERT_TRUE(mixer.HasDevice());
        mixer.StartCapture();
        auto& source = Object::Create("Source").AddComponent<AudioSource>();
        source.SetClip(SineClip(0.3, 440, 0.5f));
        source.Play();
        // Meanwhile other sounds come and go on the main thread.
        auto& busy = Object::Create("Busy").AddComponent<AudioSource>();
        // An amplitude of zero: its voices come and go in the mixer without adding to the sound
        // that is measured.
        busy.SetClip(SineClip(0.05, 300, 0.0f));
        ASSERT_TRUE(RunUntil(
            [&] {
                busy.Play();
                busy.PlayOneShot(busy.Clip());
                busy.Stop();
                return !source.IsPlaying();
            },
            5.0));
        const std::vector<float> heard = mixer.TakeCaptured();
        EXPECT_NEAR(AudibleSeconds(heard), 0.3, 0.01);
        // In real time the capture begins with silence of unknown length, so the tone's start has
        // to be searched for. The quarter second measured from there fits into its 0.3 s.
        size_t first = 0;
        while (first < heard.size() / 2 && std::abs(heard[first * 2]) < 0.01f) {
            ++first;
        }
        EXPECT_NEAR(Frequency(heard, first, first + RATE / 4), 440, 15);
    }
    if (previous) {
        setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

TEST(MixerLayouts, NestAndRejectMistakes) {
    const MixerLayout layout = MixerLayout::Parse(
        R"(<Mixer><Group name="Master"><Group name="Music" volume="-6"><Group name="BGM"/></Group>
           <Group name="SE"/></Group></Mixer>)",
        "Mixer.xml");
    // Groups are listed in document order and name their parent by index: Master 0, Music 1, BGM
    // 2, SE 3. BGM's parent 1 is therefore Music.
    ASSERT_EQ(layout.groups.size(), 4u);
    EXPECT_EQ(layout.groups[2].name, "BGM");
    EXPECT_EQ(layout.groups[2].parent, 1);
    EXPECT_EQ(layout.groups[1].volume, -6.0f);

    // Each text holds one mistake, and its message is matched as a part of the error. The nameless
    // group stands after a line break to show that the line is counted.
    const std::pair<const char*, const char*> mistakes[] = {
        {"<Groups/>", "Mixer.xml:1: a mixer file begins with <Mixer>"},
        {"<Mixer/>", "Mixer.xml:1: a mixer has one top group"},
        {"<Mixer><Group name='A'/><Group name='B'/></Mixer>", "one top group"},
        {"<Mixer><Group name='A'>\n<Group/></Group></Mixer>", "Mixer.xml:2: the group has no name"},
        {"<Mixer><Group name='A'><Group name='A'/></Group></Mixer>", "a second group is named A"},
        {"<Mixer><Group name='A'><Bus name='B'/></Group></Mixer>", "<Bus> is not a mixer group"},
        {"<Mixer><Group name='A' volume='loud'/></Mixer>", "Mixer.xml: line 1"},
        {"<Mixer><Group", "Mixer.xml:1"},
    };
    for (const auto& [text, message] : mistakes) {
        SCOPED_TRACE(text);
        try {
            MixerLayout::Parse(text, "Mixer.xml");
            ADD_FAILURE() << "parsed";
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(message));
        }
    }
}

TEST_F(AudioTest, ANestedLayoutMultipliesDownItsTree) {
    mixer.UseLayout(MixerLayout::Parse(
        R"(<Mixer><Group name="Master"><Group name="Music" volume="-6"><Group name="BGM"/></Group></Group></Mixer>)",
        "Mixer.xml"));
    AudioSource& source = AddSource(SineClip(1.0, 500, 0.5f), "BGM", true);
    source.Play();
    // Only Music has a volume, -6 dB or 0.501, and BGM inside it inherits that: 0.354 * 0.501 is
    // about 0.177.
    EXPECT_NEAR(LevelOver(0.1), 0.5 * 0.501 / std::sqrt(2.0), 0.003);
    // Overrides the volume that the layout gave, so that only Master's -12 dB, a factor of 0.251,
    // is left.
    ASSERT_TRUE(mixer.SetParameter("Music_V", 0.0f));
    ASSERT_TRUE(mixer.SetParameter("Master_V", -12.0f));
    EXPECT_NEAR(LevelOver(0.1), 0.5 * 0.251 / std::sqrt(2.0), 0.003);
    // The app's own layout has the five groups, each with its parameter.
    mixer.UseLayout(*MixerLayout::LoadResource(AudioMixer::LAYOUT_RESOURCE));
    for (const char* name : {"Master_V", "BGM_V", "SFX_V", "VOICE_V", "MOVIE_V"}) {
        EXPECT_EQ(mixer.GetParameter(name), 0.0f) << name;
    }
    // A source whose group is gone plays through the root.
    EXPECT_NEAR(LevelOver(0.1), 0.5 / std::sqrt(2.0), 0.003);
}

}  // namespace
}  // namespace quillora::test
