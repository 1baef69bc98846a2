#pragma once

#include <memory>
#include <string>

#include "platform/core/signal.h"
#include "platform/media/video/video_clip.h"
#include "platform/render/texture/texture.h"
#include "platform/scene/component_type.h"

namespace quillora::inline platform {

class AudioSource;
class Camera;
class SampleQueue;
class SpriteRenderer;
class VideoDecoder;

/// Plays an MP4 or WebM video into a texture, decoded on a thread of its own. Its pictures follow the app's clock, so
/// at a fixed frame step they advance exactly with the frames. The texture can be shown as a camera's near picture or
/// as a sprite, or drawn by whoever reads it; the sound track goes to an audio source when one is given.
///
/// Its events may destroy the player, or its object.
class VideoPlayer : public Component {
public:
    static void Describe(ComponentType<VideoPlayer>& type);
    VideoPlayer();
    ~VideoPlayer() override;

    const VideoClipPtr& Clip() const { return m_clip; }
    /// Replaces the source; what plays stops.
    void SetClip(VideoClipPtr clip);
    /// A file to play instead of a clip.
    const std::string& Url() const { return m_url; }
    void SetUrl(std::string url);
    /// A built-in video by path, found and read when it is prepared: unlike a clip in a template, a bad file then
    /// spoils nothing but the video, which reports its error.
    const std::string& Resource() const { return m_resource; }
    void SetResource(std::string path);

    /// Starts decoding, so that Play can begin without a wait. `prepareCompleted` or `errorReceived` follows.
    void Prepare();
    bool IsPrepared() const { return m_prepared; }
    /// Prepares first if need be. After the end of a video that does not loop, it plays again from the start.
    void Play();
    void Pause();
    /// Back to the start and not playing; the texture goes, and leaves the camera or sprite that showed it.
    void Stop();
    /// Goes on from the start, playing or not.
    void SeekToStart();

    /// From Play until Pause, Stop or the end of a video that does not loop.
    bool IsPlaying() const { return m_playing && !m_paused; }
    bool IsPaused() const { return m_paused; }
    /// Seconds into the video, from 0 again after each loop.
    double Time() const { return m_time - m_loopStart; }
    /// In seconds, once it is known.
    double Length() const;
    std::string ClipName() const;

    /// The current picture; none until prepared.
    const TexturePtr& Texture() const { return m_texture; }
    int Width() const { return m_texture ? m_texture->Width() : 0; }
    int Height() const { return m_texture ? m_texture->Height() : 0; }

    bool isLooping = false;
    /// Plays whenever the object becomes active.
    bool playOnEnable = false;
    /// Where the picture is shown, besides the texture.
    Handle<Camera> targetCamera;
    Handle<SpriteRenderer> targetRenderer;
    /// Receives the sound track, from the next Prepare on. Without it the video is silent.
    Handle<AudioSource> audioOutput;

    Signal<> prepareCompleted;
    /// The message names the video.
    Signal<std::string> errorReceived;
    /// Each time the video reaches its end, whether it loops or stops there.
    Signal<> loopPointReached;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    /// Starts a decoder from the start of the source; false, after the error event, when there is nothing to play.
    bool StartDecoder();
    void StopDecoder();
    /// Answers false when an event destroyed the player.
    bool TakeFirstPicture();
    bool Advance();
    void Fail(const std::string& message);
    void ShowTexture();
    void HideTexture();
    void StartSound();

    VideoClipPtr m_clip;
    std::string m_url;
    std::string m_resource;
    std::unique_ptr<VideoDecoder> m_decoder;
    std::shared_ptr<SampleQueue> m_sound;
    bool m_soundStarted = false;
    TexturePtr m_texture;
    bool m_hasFirstPicture = false;
    bool m_prepared = false;
    bool m_playing = false;
    bool m_paused = false;
    bool m_ended = false;
    double m_time = 0.0;
    double m_loopStart = 0.0;
    double m_lengthSeen = 0.0;
};

}  // namespace quillora::inline platform
