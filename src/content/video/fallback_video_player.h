#pragma once

#include "content/video/player_implementation.h"
#include "platform/media/video/video_player.h"

namespace quillora::content {

/// The back end on the platform's own video player, on a hidden object of its own. Files whose name does not end in
/// exactly ".mp4" are copied to an MD5-named ".mp4" in the cache first. It cannot take bytes.
class NativeVideoPlayer_Fallback : public IPlayerImplementation {
public:
    ~NativeVideoPlayer_Fallback() override { Unload(); }

    static bool IsAvailable() { return true; }

    std::string Name() const override { return "NativeVideoPlayer_Fallback"; }
    TexturePtr GetTexture() override { return texture; }
    bool LoadLocal(const std::string& path, bool loop) override;
    bool LoadUrl(const std::string& url, bool loop) override { return LoadLocal(url, loop); }
    bool LoadData(const Bytes& /*data*/, bool /*loop*/) override { return false; }
    bool IsReady() override { return ready; }
    void Play() override;
    void Pause() override;
    void Stop() override;
    void Update() override {}
    void Unload() override;

    /// Waits on the player's object for the end of its preparation, good or bad.
    class WaitForPrepare : public Component {
    public:
        /// Listens to the player from now on, so that an error in its first frame is heard too.
        void Watch(Handle<VideoPlayer> player);

        std::function<void()> onComplete;

    protected:
        void OnUpdate() override;

    private:
        void Finish();

        Handle<VideoPlayer> vp;
    };

private:
    bool ready = true;
    Handle<Object> playerObject;
    Handle<VideoPlayer> player;
    TexturePtr texture;
};

/// The back end of a device that offers none: it refuses every video.
class NativeVideoPlayer_Apple : public IPlayerImplementation {
public:
    static bool IsAvailable() { return false; }

    std::string Name() const override { return "NativeVideoPlayer_Apple"; }
    TexturePtr GetTexture() override { return texture; }
    bool LoadLocal(const std::string& /*path*/, bool /*loop*/) override { return idx >= 0; }
    bool LoadUrl(const std::string& /*url*/, bool /*loop*/) override { return idx >= 0; }
    bool LoadData(const Bytes& /*data*/, bool /*loop*/) override { return idx >= 0; }
    bool IsReady() override { return texture != nullptr; }
    void Play() override {}
    void Pause() override {}
    void Stop() override {}
    void Update() override {}
    void Unload() override { texture.reset(); }

private:
    int idx = -1;
    TexturePtr texture;
};

}  // namespace quillora::content
