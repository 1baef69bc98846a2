/*
 * Drives a video from the frame updates: it waits for the decoder's first picture, then advances
 * its own time and copies what has come due into a texture. Each start of the decoder builds a
 * fresh one from the source, with a new sample queue if there is an audio output, and sets the
 * time line back to 0. The decoder fills that queue on its thread, while a stream around the same
 * queue feeds the audio source. Handlers of the events may destroy the player, so the code emits
 * an event last or checks a handle before touching members again.
 */
#include "platform/media/video/video_player.h"

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/media/mixer/audio_mixer.h"
#include "platform/media/sample_queue.h"
#include "platform/media/sound/audio_source.h"
#include "platform/media/video/video_decoder.h"
#include "platform/net/url.h"
#include "platform/render/camera.h"
#include "platform/render/components/sprite_renderer.h"
#include "platform/render/sprite.h"
#include "platform/scene/resources.h"

namespace quillora::inline platform {
namespace {

/// The sound track may be this far ahead of what is heard: the decoder keeps it much shorter unless nobody listens.
constexpr size_t SOUND_CAPACITY_FRAMES = 5 * AudioMixer::SAMPLE_RATE;
// Bounds the wait for sound, and at a fixed step also the wait for the first picture.
constexpr std::chrono::milliseconds LONGEST_WAIT{5000};

/// A video's sound track as the mixer reads it.
class TrackStream : public AudioStream {
public:
    explicit TrackStream(std::shared_ptr<SampleQueue> queue) : m_queue(std::move(queue)) {}

    size_t Read(std::span<float> out, bool wait) override {
        if (wait) {
            // The span counts floats, two to a frame, so 960 floats ask for 480 frames.
            m_queue->WaitForSound(out.size() / 2, LONGEST_WAIT);
        }
        return m_queue->Read(out);
    }
    bool AtEnd() const override { return m_queue->AtEnd(); }
    bool IsLoading() const override { return m_queue->IsEmptySoFar(); }

private:
    // Shared ownership keeps the queue alive while the audio side still holds this stream, even
    // after StopDecoder has dropped the player's reference.
    std::shared_ptr<SampleQueue> m_queue;
};

// At a fixed step the player waits for the decoder, so that the picture depends on the frame's
// time and not on decoding speed. Otherwise it takes what is there and goes on.
bool OnFixedStep() {
    return Runtime::Options().fixedStep.has_value();
}

}  // namespace

void VideoPlayer::Describe(ComponentType<VideoPlayer>& type) {
    type.Property("clip", &VideoPlayer::Clip, &VideoPlayer::SetClip)
        .Property("url", &VideoPlayer::Url, &VideoPlayer::SetUrl)
        .Property("resource", &VideoPlayer::Resource, &VideoPlayer::SetResource)
        .Field("isLooping", &VideoPlayer::isLooping)
        .Field("playOnEnable", &VideoPlayer::playOnEnable)
        .Field("targetCamera", &VideoPlayer::targetCamera)
        .Field("targetRenderer", &VideoPlayer::targetRenderer)
        .Field("audioOutput", &VideoPlayer::audioOutput)
        .Field("prepareCompleted", &VideoPlayer::prepareCompleted)
        .Field("errorReceived", &VideoPlayer::errorReceived)
        .Field("loopPointReached", &VideoPlayer::loopPointReached)
        .Method("Prepare", &VideoPlayer::Prepare)
        .Method("Play", &VideoPlayer::Play)
        .Method("Pause", &VideoPlayer::Pause)
        .Method("Stop", &VideoPlayer::Stop)
        .Method("SeekToStart", &VideoPlayer::SeekToStart);
}
REGISTER_COMPONENT(VideoPlayer, Component);

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() {
    StopDecoder();
    // Without this the camera or sprite would go on showing the last picture of a player that is
    // gone.
    HideTexture();
}

void VideoPlayer::SetClip(VideoClipPtr clip) {
    Stop();
    // Each setter clears the other two sources, so at most one is set when StartDecoder looks for
    // a resource, then a URL, then a clip.
    m_url.clear();
    m_resource.clear();
    m_clip = std::move(clip);
}

void VideoPlayer::SetUrl(std::string url) {
    Stop();
    m_clip = nullptr;
    m_resource.clear();
    m_url = std::move(url);
}

void VideoPlayer::SetResource(std::string path) {
    Stop();
    m_clip = nullptr;
    m_url.clear();
    m_resource = std::move(path);
}

double VideoPlayer::Length() const {
    // Without a clip the length is the one Advance measured when the video last reached an end.
    return m_clip ? m_clip->Length() : m_lengthSeen;
}

std::string VideoPlayer::ClipName() const {
    if (m_clip) {
        return m_clip->Name();
    }
    // A URL is cut down to its file name without the extension: "films/intro.mp4" gives "intro".
    return m_resource.empty() ? Path(m_url).stem().string() : m_resource;
}

void VideoPlayer::Prepare() {
    if (!m_decoder) {
        StartDecoder();
    }
}

void VideoPlayer::Play() {
    // A decoder that has reached its end cannot go back, so playing again needs a new one. A
    // prepared or paused one is kept and goes on.
    if (m_ended || !m_decoder) {
        if (!StartDecoder()) {
            return;
        }
    }
    m_playing = true;
    if (std::exchange(m_paused, false) && m_soundStarted && audioOutput) {
        audioOutput->UnPause();
    }
    // Before the first picture the sound is held back; TakeFirstPicture then starts it, so both
    // begin together.
    if (m_hasFirstPicture) {
        StartSound();
    }
}

void VideoPlayer::Pause() {
    if (!m_playing || m_paused) {
        return;
    }
    // m_playing stays set, and the decoder is left alone: it waits by itself once enough lies
    // ahead.
    m_paused = true;
    if (m_soundStarted && audioOutput) {
        audioOutput->Pause();
    }
}

void VideoPlayer::Stop() {
    StopDecoder();
    // Must come before the texture is reset, because it finds what to clear by comparing with
    // m_texture.
    HideTexture();
    m_texture.reset();
    m_prepared = false;
    m_playing = false;
    m_paused = false;
    m_ended = false;
    m_time = 0.0;
    m_loopStart = 0.0;
}

void VideoPlayer::SeekToStart() {
    if (m_decoder || m_prepared) {
        // The picture shown stays until the new decoder's first one replaces it.
        StartDecoder();
    }
}

void VideoPlayer::OnEnable() {
    if (playOnEnable) {
        Play();
    }
}

void VideoPlayer::OnDisable() {
    Stop();
}

bool VideoPlayer::StartDecoder() {
    StopDecoder();
    std::optional<Path> file;
    if (!m_resource.empty()) {
        file = Resources::Find(m_resource, {".mp4", ".webm"});
        if (!file) {
            Fail(fmt::format("{}: there is no such video", m_resource));
            return false;
        }
    } else if (!m_url.empty()) {
        // A plain path, or a "file://" URL, which is how the story hands over a film it has downloaded.
        file = Path(LocalPathOf(m_url));
    } else if (!m_clip) {
        Fail(fmt::format("{}: the video player has nothing to play", Owner().Name()));
        return false;
    }
    // Decided once per start: with no audio output the decoder gets a null queue and leaves the
    // sound track alone.
    if (audioOutput) {
        m_sound = std::make_shared<SampleQueue>(SOUND_CAPACITY_FRAMES);
    }
    m_decoder = file
                    ? std::make_unique<VideoDecoder>(*file, m_resource.empty() ? m_url : m_resource, isLooping, m_sound)
                    : std::make_unique<VideoDecoder>(m_clip->Data(), m_clip->Name(), isLooping, m_sound);
    m_hasFirstPicture = false;
    m_ended = false;
    m_time = 0.0;
    m_loopStart = 0.0;
    return true;
}

void VideoPlayer::StopDecoder() {
    // Stops the audio source only if this player started its sound, so that something else playing
    // there is not cut off.
    if (m_soundStarted && audioOutput) {
        audioOutput->Stop();
    }
    m_soundStarted = false;
    m_decoder.reset();
    m_sound.reset();
}

void VideoPlayer::OnUpdate() {
    if (!m_decoder) {
        return;
    }
    // False can also mean that the player was destroyed by a handler, so nothing of it is touched
    // after that.
    if (!m_hasFirstPicture && !TakeFirstPicture()) {
        return;
    }
    if (m_playing && !m_paused && !m_ended) {
        Advance();
    }
}

bool VideoPlayer::TakeFirstPicture() {
    if (OnFixedStep()) {
        m_decoder->WaitForStart(LONGEST_WAIT);
    }
    const std::optional<VideoDecoder::Info> info = m_decoder->GetInfo();
    if (!info) {
        if (const std::optional<std::string> failure = m_decoder->Failure()) {
            // The message is a copy, so it outlives the decoder. The state is settled before Fail,
            // whose handler may destroy the player or start it again.
            StopDecoder();
            m_playing = false;
            Fail(*failure);
        }
        return false;
    }
    VideoDecoder::Due due = m_decoder->TakeDue(0.0, OnFixedStep());
    // A new decoder with the same picture size reuses the texture, so whoever holds it sees the
    // new picture without being told. Another size needs a new texture, and the old one is
    // withdrawn first.
    if (!m_texture || m_texture->Width() != info->width || m_texture->Height() != info->height) {
        HideTexture();
        const Bytes black(static_cast<size_t>(info->width) * info->height * 4);
        // TakeDue may bring no picture, for instance when the first one's time lies after 0;
        // Advance then fills the texture later.
        m_texture = Texture::FromRaw(info->width, info->height, TextureFormat::RGBA32,
                                     due.picture ? due.picture->pixels : black);
        m_texture->SetName(ClipName());
    } else if (due.picture) {
        m_texture->Update(due.picture->pixels);
    }
    m_hasFirstPicture = true;
    ShowTexture();
    if (m_playing && !m_paused) {
        StartSound();
    }
    if (!std::exchange(m_prepared, true)) {
        const Handle<VideoPlayer> self(this);
        prepareCompleted.Emit();
        return static_cast<bool>(self);
    }
    return true;
}

bool VideoPlayer::Advance() {
    if (Runtime::Current().IsPaused()) {
        return true;
    }
    // isLooping is a plain field that may change at any time, so it is passed on with each step.
    m_decoder->SetLoop(isLooping);
    m_time += Clock::RealDeltaTime();
    VideoDecoder::Due due = m_decoder->TakeDue(m_time, OnFixedStep());
    if (due.picture) {
        m_texture->Update(due.picture->pixels);
    }
    // For a looping video with ends at 10.0 and 20.0, m_loopStart moves to 10.0 and then 20.0, and
    // the length seen is 10.0 both times. At an m_time of 20.5, Time() answers 0.5.
    for (const double end : due.ends) {
        m_lengthSeen = end - m_loopStart;
        if (isLooping) {
            m_loopStart = end;
        } else {
            // Set back to the exact end, since the last step usually overshoots it: 10.02 becomes
            // 10.0.
            m_time = end;
            m_playing = false;
            m_ended = true;
        }
        const Handle<VideoPlayer> self(this);
        loopPointReached.Emit();
        if (!self) {
            return false;
        }
        // The handler may have called Stop, which leaves no decoder to ask for a failure below.
        if (m_ended || !m_decoder) {
            return true;
        }
    }
    if (const std::optional<std::string> failure = m_decoder->Failure()) {
        StopDecoder();
        m_playing = false;
        Fail(*failure);
        return false;
    }
    return true;
}

void VideoPlayer::Fail(const std::string& message) {
    Log::Warning("The video cannot be played: {}", message);
    errorReceived.Emit(message);
}

void VideoPlayer::ShowTexture() {
    if (targetCamera) {
        targetCamera->nearPicture = m_texture;
    }
    // A sprite that already shows this texture is kept, so a restart does not create another.
    if (targetRenderer && (!targetRenderer->sprite || targetRenderer->sprite->texture != m_texture)) {
        targetRenderer->sprite = Sprite::Create(m_texture);
    }
}

void VideoPlayer::HideTexture() {
    if (!m_texture) {
        return;
    }
    // Only a target that still shows this texture is cleared; a picture set by someone else in the
    // meantime stays.
    if (targetCamera && targetCamera->nearPicture == m_texture) {
        targetCamera->nearPicture = nullptr;
    }
    if (targetRenderer && targetRenderer->sprite && targetRenderer->sprite->texture == m_texture) {
        targetRenderer->sprite = nullptr;
    }
}

void VideoPlayer::StartSound() {
    // Both Play and TakeFirstPicture come here, and a second stream would compete for the same
    // queue's samples.
    if (audioOutput && m_sound && !m_soundStarted) {
        audioOutput->PlayStream(std::make_shared<TrackStream>(m_sound), Length());
        m_soundStarted = true;
    }
}

}  // namespace quillora::inline platform
