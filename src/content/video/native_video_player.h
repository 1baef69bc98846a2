#pragma once

#include <functional>
#include <memory>
#include <string>

#include "content/video/player_implementation.h"
#include "platform/scene/component.h"

namespace quillora::content {

/// Plays one video into a texture for the canvas, through whichever back end the device offers. A load completes
/// once: on its first picture, at once when it fails, or when it is unloaded first. A back end that cannot take bytes
/// gets them as a temporary file in the cache, named by their MD5 so that a video shown again reuses it.
///
///     player.Load(bytes, true, [&] { if (player.Texture()) ShowQuad(player.Texture()); });
///     player.Play();
class NativeVideoPlayer : public Tracked {
public:
    using Factory = std::function<std::unique_ptr<IPlayerImplementation>()>;

    NativeVideoPlayer() = default;
    ~NativeVideoPlayer() override;

    /// Chooses the back end once for the running app; answers whether there is one.
    static bool IsSupported();
    /// Asks for the fallback back end from now on.
    static bool ForceFallback();
    static void SetForceFallback(bool force);
    /// Puts another back end in place of the chosen one, as a device's own would be; it is then the one that a byte
    /// load tries first.
    static void UseFactory(Factory factory);
    /// A back end: the fallback when asked for, else the chosen one.
    static std::unique_ptr<IPlayerImplementation> Create();
    static std::string CalcMd5(ByteView bytes);

    bool IsValid() const { return m_implementation != nullptr; }
    bool IsReady() const { return m_ready; }
    bool IsPlaying() const { return m_playing && m_ready; }
    const TexturePtr& Texture() const { return m_texture; }
    int Width() const { return m_texture ? m_texture->Width() : 0; }
    int Height() const { return m_texture ? m_texture->Height() : 0; }

    /// A file, or an http(s) URL. An empty path and a refused URL answer false without calling `onComplete`.
    bool Load(const std::string& url, bool loop, std::function<void()> onComplete);
    bool Load(const std::optional<Bytes>& data, bool loop, std::function<void()> onComplete);
    void Play();
    void Pause();
    void Stop();
    /// Fires a pending completion; afterwards there is no texture.
    void Unload();
    /// Drives the back end; its updater object calls it once a frame.
    void Update();

    /// The component of the updater object.
    class Updater;

private:
    void Attach(std::unique_ptr<IPlayerImplementation> implementation);
    /// After a load that the back end accepted.
    void StartWaiting(std::function<void()> onComplete);
    void Complete();
    /// The temporary file that holds these bytes, written unless an equal one is there.
    static Path TemporaryFile(const Bytes& data);

    std::unique_ptr<IPlayerImplementation> m_implementation;
    Handle<Object> m_updater;
    TexturePtr m_texture;
    bool m_playing = false;
    bool m_ready = true;
    std::function<void()> m_onComplete;
};

}  // namespace quillora::content
