#pragma once

#include <memory>

#include "content/video/android_bridge.h"
#include "content/video/player_implementation.h"

namespace quillora::content {

/// The back end on an Android device with OpenGL ES: a Java player of the device's video plug-in decodes into a GL
/// texture of its own, and on the render thread the copier library copies each new frame into an RGBA texture that
/// the canvas draws. The render thread reaches a back end by its player index, which is never given twice.
class NativeVideoPlayer_Android : public IPlayerImplementation {
public:
    static constexpr const char* JavaClassName = "com.kestrune.nativevideoplayer.NativeVideoPlayer";
    static constexpr const char* LibraryName = "nativevideoplayerblit";

    NativeVideoPlayer_Android();
    ~NativeVideoPlayer_Android() override;

    /// Asked once for the running app: the graphics API is OpenGL ES 2 or 3, and the Java class says yes.
    static bool IsAvailable();

    std::string Name() const override { return "NativeVideoPlayer_Android"; }
    TexturePtr GetTexture() override { return texture; }
    bool LoadLocal(const std::string& path, bool loop) override;
    bool LoadUrl(const std::string& /*url*/, bool /*loop*/) override { return false; }
    bool LoadData(const Bytes& data, bool loop) override;
    bool IsReady() override { return texture != nullptr; }
    void Play() override;
    void Pause() override;
    void Stop() override;
    void Update() override;
    void Unload() override;

    /// -1 while nothing is loaded.
    int PlayerIndex() const { return playerIdx; }

    /// What the render thread shares with the main thread.
    struct State;

private:
    bool Load(const char* method, JavaValue source, bool loop);
    void Call(const char* method) const;

    std::shared_ptr<State> m_state;
    int playerIdx = -1;
    TexturePtr texture;
    bool ready = true;
    int width = -1;
    int height = -1;
};

}  // namespace quillora::content
