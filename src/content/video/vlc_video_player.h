#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include "content/video/player_implementation.h"

namespace quillora::content {

/// The back end on libvlc, loaded at run time: libvlc decodes on its own thread into a frame buffer that a mutex
/// guards, and each new frame is copied into an RGB texture. The first frame is held until the front end plays. It
/// never answers that it is available, so only code that asks for it by name uses it; it plays files only.
class NativeVideoPlayer_VLC : public IPlayerImplementation {
public:
    static constexpr const char* LibraryName = "libvlc";

    NativeVideoPlayer_VLC() = default;
    NativeVideoPlayer_VLC(const NativeVideoPlayer_VLC&) = delete;
    NativeVideoPlayer_VLC& operator=(const NativeVideoPlayer_VLC&) = delete;
    ~NativeVideoPlayer_VLC() override { Unload(); }

    static bool IsAvailable();

    std::string Name() const override { return "NativeVideoPlayer_VLC"; }
    TexturePtr GetTexture() override { return texture; }
    bool LoadLocal(const std::string& path, bool loop) override;
    bool LoadUrl(const std::string& /*url*/, bool /*loop*/) override { return false; }
    bool LoadData(const Bytes& /*data*/, bool /*loop*/) override { return false; }
    bool IsReady() override { return texture != nullptr; }
    void Play() override;
    void Pause() override;
    void Stop() override;
    void Update() override;
    void Unload() override;

    /// The arguments that a load hands to libvlc.
    static std::vector<const char*> Arguments(bool loop);

    struct Library;

private:
    // libvlc's callbacks, on its decoder thread.
    static unsigned FormatSetup(void** opaque, char* chroma, unsigned* width, unsigned* height, unsigned* pitches,
                                unsigned* lines);
    static void FormatCleanup(void* opaque);
    static void* Lock(void* opaque, void** planes);
    static void Unlock(void* opaque, void* picture, void* const* planes);
    static void Display(void* opaque, void* picture);

    const Library* vlcLibrary = nullptr;
    struct libvlc_instance_t* vlc = nullptr;
    struct libvlc_media_player_t* mediaPlayer = nullptr;
    TexturePtr texture;

    // Shared with the decoder thread.
    std::mutex mutex;
    int width = 0;
    int height = 0;
    bool needUpdate = false;
    std::vector<std::uint8_t> buffer;
};

}  // namespace quillora::content
