/*
 * Checks the audio manager, its mixer and the sound cache by listening: tones of known amplitude
 * are played, the mixed output is captured, and its level is compared with what the volumes, fades
 * and channel rules predict. Sine supplies the samples, either to Tone for clips in memory or to
 * Wav and Aiff for files that have to be decoded. Level runs frames in order to measure them, so
 * each measurement also moves the sounds and fades onward, and the expected values depend on the
 * time already spent.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "content/audio/audio_manager.h"
#include "content/cache/shared_sounds.h"
#include "content/drama_fixture.h"
#include "platform/media/mixer/audio_mixer.h"
#include "platform/scene/object.h"

namespace quillora::content {
namespace {

using Type = AudioManager::GroupType;
using Mode = AudioManager::PlayMode;
using quillora::test::Fixture;
using quillora::test::RunFrames;
using quillora::test::RunSeconds;

// FromSamples is given no rate, so Tone has to sample at the mixer's own rate for its lengths and
// pitch to come out right.
constexpr int RATE = AudioMixer::SAMPLE_RATE;

std::vector<float> Sine(double seconds, float amplitude, int rate) {
    std::vector<float> samples(static_cast<size_t>(seconds * rate));
    for (size_t index = 0; index < samples.size(); ++index) {
        // A 440 Hz sine that starts at phase zero, so tones started together line up and their
        // amplitudes add.
        samples[index] = amplitude * static_cast<float>(std::sin(2 * M_PI * 440 * index / rate));
    }
    return samples;
}

AudioClipPtr Tone(double seconds, float amplitude = 0.25f) {
    std::vector<float> stereo;
    for (const float sample : Sine(seconds, amplitude, RATE)) {
        // Left and right are interleaved and equal, which lets Level measure just one of them.
        stereo.insert(stereo.end(), {sample, sample});
    }
    return AudioClip::FromSamples("tone", std::move(stereo));
}

/// Mono 16-bit PCM, as a WAV or an AIFF file lays it out.
Bytes Pcm(const std::vector<float>& mono, bool bigEndian) {
    Bytes bytes;
    for (const float sample : mono) {
        // Going through the signed type first keeps the two's complement bits of negative samples.
        // 0.25 becomes 8191, as the fraction is cut off; samples must lie within -1 and 1 to fit.
        const auto value = static_cast<std::uint16_t>(static_cast<std::int16_t>(sample * 32767));
        bytes.push_back(static_cast<std::uint8_t>(bigEndian ? value >> 8 : value));
        bytes.push_back(static_cast<std::uint8_t>(bigEndian ? value : value >> 8));
    }
    return bytes;
}

Bytes Wav(const std::vector<float>& mono, int rate) {
    const Bytes data = Pcm(mono, false);
    ByteWriter writer;
    writer.Append("RIFF");
    // Counts everything after this field: 4 bytes for WAVE, 24 for the format chunk and 8 for the
    // data chunk's header, 36 in all, and then the samples.
    writer.Write(static_cast<std::uint32_t>(36 + data.size()));
    writer.Append("WAVEfmt ");
    writer.Write<std::uint32_t>(16);
    writer.Write<std::uint16_t>(1);
    writer.Write<std::uint16_t>(1);
    writer.Write(static_cast<std::uint32_t>(rate));
    // Bytes per second: one channel of two bytes per sample.
    writer.Write(static_cast<std::uint32_t>(rate * 2));
    writer.Write<std::uint16_t>(2);
    writer.Write<std::uint16_t>(16);
    writer.Append("data");
    writer.Write(static_cast<std::uint32_t>(data.size()));
    writer.Append(data);
    return writer.Release();
}

Bytes Aiff(const std::vector<float>& mono, int rate) {
    // AIFF stores its numbers with the high byte first, so they are written byte by byte.
    const auto big32 = [](ByteWriter& writer, std::uint32_t value) {
        writer.Append(Bytes{static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
    };
    const Bytes data = Pcm(mono, true);
    ByteWriter writer;
    writer.Append("FORM");
    // 4 bytes for AIFF, 26 for the COMM chunk with its header, 16 for the SSND header with its two
    // extra fields, and then the samples.
    big32(writer, static_cast<std::uint32_t>(4 + 26 + 16 + data.size()));
    writer.Append("AIFFCOMM");
    big32(writer, 18);
    writer.Append(Bytes{0, 1});
    big32(writer, static_cast<std::uint32_t>(mono.size()));
    writer.Append(Bytes{0, 16});
    // The rate as an 80-bit float: exponent, then the mantissa with its leading one.
    const int exponent = std::bit_width(static_cast<unsigned>(rate)) - 1;
    // For 22050 the highest bit is bit 14, so the exponent is 14 and the biased one 16397, written
    // as the bytes 0x40 and 0x0D.
    const int biased = 16383 + exponent;
    writer.Append(Bytes{static_cast<std::uint8_t>(biased >> 8), static_cast<std::uint8_t>(biased)});
    // Moves the rate's highest bit to bit 63, as this format stores the leading one; for 22050
    // that is a shift by 49. The rate must be above zero, or there is no leading bit.
    const std::uint64_t mantissa = static_cast<std::uint64_t>(rate) << (63 - exponent);
    big32(writer, static_cast<std::uint32_t>(mantissa >> 32));
    big32(writer, static_cast<std::uint32_t>(mantissa));
    writer.Append("SSND");
    // The chunk's size includes the offset and block size that follow, both zero here.
    big32(writer, static_cast<std::uint32_t>(8 + data.size()));
    big32(writer, 0);
    big32(writer, 0);
    writer.Append(data);
    return writer.Release();
}

class Audio : public DramaTest {
protected:
    Audio() {
        manager = Object::Create("AudioManager").AddComponent<AudioManager>();
        mixer.StartCapture();
    }

    /// The loudness of the next `seconds` of mixed sound, after the frame in which a change of volume glides in.
    double Level(double seconds) {
        // Gives a change of volume its frame to settle; what was captured up to then is thrown
        // away next, so that only the requested time is measured.
        RunFrames(1);
        mixer.TakeCaptured();
        RunSeconds(seconds);
        const std::vector<float> heard = mixer.TakeCaptured();
        double sum = 0;
        // Steps over the right channel. The sum is therefore divided by the number of frames, half
        // the number of samples.
        for (size_t index = 0; index < heard.size(); index += 2) {
            sum += heard[index] * heard[index];
        }
        // With nothing captured there is no frame to divide by, so the level is taken as silence.
        return heard.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(heard.size() / 2));
    }

    size_t ChannelCount(Type type) const { return manager->Group(type)->Channels().size(); }

    AudioMixer& mixer = Shared<AudioMixer>();
    Handle<AudioManager> manager;
};

// The root mean square of a sine is its amplitude divided by the square root of two, here about
// 0.177.
constexpr double TONE_LEVEL = 0.25 / M_SQRT2;

TEST_F(Audio, GroupVolumesAreDecibelsUnderMaster) {
    AudioManager::SetVolume(Type::BGM, 0);
    // The logarithm of zero has no finite value, so silence is held at a floor of -144 dB; a
    // volume of 1 is 0 dB.
    EXPECT_EQ(mixer.GetParameter("BGM_V"), -144.0f);
    AudioManager::SetVolume(Type::BGM, 1);
    EXPECT_EQ(mixer.GetParameter("BGM_V"), 0.0f);
    EXPECT_FLOAT_EQ(AudioManager::GetVolume(Type::BGM), 1.0f);

    AudioManager::Play(Tone(5), "voice", Mode::ADD, Type::VOICE);
    EXPECT_NEAR(Level(0.2), TONE_LEVEL, 0.01);
    // Volumes may go above 1. The tone then peaks at 0.625, still below full scale, so the level
    // grows in proportion.
    AudioManager::SetVolume(Type::VOICE, 2.5f);
    EXPECT_NEAR(Level(0.2), 2.5 * TONE_LEVEL, 0.02);
    AudioManager::Play(Tone(5), "music", Mode::REPEAT, Type::BGM);
    // The voice and the music are both still playing, and muting the master group has to silence
    // the two of them.
    AudioManager::SetVolume(Type::Master, 0);
    EXPECT_LT(Level(0.2), 0.001);
}

TEST_F(Audio, ChannelsReplaceOrPlayBesideEachOther) {
    // The tones start together, so their levels add up. The loop is shorter than the test, and a whole number of
    // cycles long, so that it wraps in phase.
    AudioManager::Play(Tone(0.4), "ambient", Mode::REPEAT, Type::SFX);
    // Both effects have the same name; with ADD they still get a channel each, which makes three
    // with the loop.
    AudioManager::Play(Tone(0.3), "sfx", Mode::ADD, Type::SFX);
    AudioManager::Play(Tone(1.0), "sfx", Mode::ADD, Type::SFX);
    EXPECT_EQ(ChannelCount(Type::SFX), 3u);
    EXPECT_NEAR(Level(0.25), 3 * TONE_LEVEL, 0.02);
    // Together with the measurement above, more than 0.35 seconds have passed, enough for the 0.3
    // second tone to end but not for the others.
    RunSeconds(0.1);
    EXPECT_EQ(ChannelCount(Type::SFX), 2u);  // the short effect ended and went; the others play on
    EXPECT_NEAR(Level(0.2), 2 * TONE_LEVEL, 0.02);
    // By now the one-second tone has ended too, and only the loop is left.
    RunSeconds(0.6);
    EXPECT_EQ(ChannelCount(Type::SFX), 1u);
    EXPECT_NEAR(Level(0.2), TONE_LEVEL, 0.01);

    // ONCE replaces a channel of the same name at once.
    AudioManager::Play(Tone(5), "music", Mode::ONCE, Type::BGM);
    // Keeps hold of the source itself, since looking the channel up again by name would find its
    // replacement.
    const Handle<AudioSource> first = AudioManager::getChannel(Type::BGM, "music")->source;
    AudioManager::Play(Tone(5), "music", Mode::ONCE, Type::BGM);
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_EQ(ChannelCount(Type::BGM), 1u);

    // No clip: REPEAT silences the whole group, ADD does nothing.
    AudioManager::Play(nullptr, "other", Mode::ADD, Type::SFX);
    EXPECT_EQ(ChannelCount(Type::SFX), 1u);
    AudioManager::Play(nullptr, "other", Mode::REPEAT, Type::SFX);
    EXPECT_EQ(ChannelCount(Type::SFX), 0u);
    RunSeconds(0.2);
    EXPECT_FALSE(manager->Group(Type::SFX)->Owner().GetComponent<AudioSource>());
}

TEST_F(Audio, FadesStartFromThePresentVolume) {
    AudioManager::Play(Tone(10), "music", Mode::REPEAT, Type::BGM, 1.0f);
    // After 0.2 of the 1 second fade the volume has climbed to only about a fifth.
    EXPECT_LT(Level(0.2), 0.3 * TONE_LEVEL);
    RunSeconds(0.8);
    EXPECT_NEAR(Level(0.2), TONE_LEVEL, 0.01);

    // A fading channel leaves the list at once, and its source goes once it is silent.
    const Handle<AudioSource> source = AudioManager::getChannel(Type::BGM, "music")->source;
    AudioManager::Stop(Type::BGM, "music", 2.0f);
    EXPECT_FALSE(AudioManager::getChannel(Type::BGM, "music"));
    // Over the first half second of a two-second fade the volume falls from 1 to about 0.75, so
    // the average lies a little above 0.85.
    EXPECT_NEAR(Level(0.5), 0.85 * TONE_LEVEL, 0.05);
    // Brings the total past the two seconds of the fade; the handle turns false once its source
    // has been destroyed.
    RunSeconds(1.7);
    EXPECT_FALSE(source);

    // Muted menu music stays silent while everything fades out.
    AudioManager::Play(Tone(10), "MainMenuBGM", Mode::REPEAT, Type::BGM);
    AudioManager::SetVolume("MainMenuBGM", Type::BGM, 0.0f);
    EXPECT_EQ(AudioManager::GetVolume("MainMenuBGM", Type::BGM), 0.0f);
    AudioManager::StopAll(0.5f);
    // Measures for longer than the fade lasts. A fade that started from full volume instead of the
    // muted one would be heard here.
    EXPECT_LT(Level(0.6), 0.0001);
    EXPECT_EQ(ChannelCount(Type::BGM), 0u);
}

TEST_F(Audio, WithoutTheMixerOrTheManagerNothingHappens) {
    AudioManager::SetVolume("absent", Type::SFX, 1.0f);
    EXPECT_EQ(AudioManager::GetVolume("absent", Type::SFX), 0.0f);
    Destroy(Handle<Object>(&manager->Owner()));
    // The destruction takes effect with the frame, so one must pass before the static calls find
    // no manager.
    RunFrames(1);
    AudioManager::Play(Tone(1), "sfx", Mode::ADD, Type::SFX);
    AudioManager::SetVolume(Type::SFX, 0.5f);
    AudioManager::StopAll(1.0f);
    // Without a manager, setting the volume is ignored and the group reads as 1, whereas an
    // unknown channel reads as 0.
    EXPECT_EQ(AudioManager::GetVolume(Type::SFX), 1.0f);
    EXPECT_LT(Level(0.1), 0.0001);

    // The XML is cut short on purpose, so after the restart the new manager can't get a mixer out
    // of it.
    AddResource("Prefabs/AudioMixer/Default.xml", "<Mixer><Group>");
    Restart();
    const Handle<AudioManager> unmixed = Object::Create("AudioManager").AddComponent<AudioManager>();
    EXPECT_FALSE(unmixed->Mixer());
    AudioManager::SetVolume(Type::BGM, 0.0f);
    EXPECT_EQ(AudioManager::GetVolume(Type::BGM), 1.0f);
    AudioManager::Play(Tone(1), "music", Mode::ONCE, Type::BGM);
    // A missing mixer costs only the group volumes: the sound still plays, with no output group.
    EXPECT_TRUE(AudioManager::getChannel(Type::BGM, "music")->source->IsPlaying());
    EXPECT_EQ(AudioManager::getChannel(Type::BGM, "music")->source->OutputGroup(), "");
}

TEST_F(Audio, EverySoundFormatIsDecodedFromTheDrama) {
    // Not a usual output rate, so the hand-made files also exercise the handling of a rate of
    // their own.
    const std::vector<float> mono = Sine(0.5, 0.25f, 22050);
    Install("sound/a.wav", Wav(mono, 22050));
    Install("sound/a.aiff", Aiff(mono, 22050));
    Install("sound/a.ogg", ReadFile(Fixture("media/tone.ogg")));
    Install("sound/a.mp3", ReadFile(Fixture("media/tone.mp3")));
    Install("sound/riff", AsBytes("RIFF but nothing else"));

    SharedSounds sounds;
    // Room for the four sounds and the failed one, which must still be cached when it is asked
    // about below.
    sounds.SetLimitCount(5);
    for (const std::string name : {"sound/a.wav", "sound/a.aiff", "sound/a.ogg", "sound/a.mp3"}) {
        const std::shared_ptr<const AudioClip> clip = sounds.Load(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->Name(), name);
        // ONCE with the same name replaces the sound before, so each format is heard alone.
        AudioManager::Play(clip, "sfx", Mode::ONCE, Type::SFX);
        // A low bound that only shows that something audible was decoded; the recorded files need
        // not match the generated tone.
        EXPECT_GT(Level(0.3), 0.02) << name;
    }
    EXPECT_FALSE(sounds.Load("sound/riff"));
    EXPECT_TRUE(sounds.IsCached("sound/riff"));
    EXPECT_FALSE(sounds.Load("sound/absent"));
}

}  // namespace
}  // namespace quillora::content
