/*
 * Binds libvlc at run time and plays one local file through it, without sound. LoadLocal starts
 * decoding; on its own thread libvlc then asks FormatSetup for the picture layout and brackets the
 * writing of each picture with Lock and Unlock. Update, on the main thread, copies a finished
 * picture into the texture, which makes the back end ready, and pauses after the first. The mutex
 * guards the size, the buffer and needUpdate, while the texture and the libvlc handles belong to
 * the main thread. No call that waits for the decoder may be made with the mutex held.
 */
#include "content/video/vlc_video_player.h"

#include <cstring>

#include <dlfcn.h>

#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace quillora::content {
namespace {

// The buffer size, the row pitch, the RV24 chroma and the RGB24 texture all rest on this value and
// have to change together.
constexpr int BYTES_PER_PIXEL = 3;
/// The one picture buffer that libvlc writes into.
constexpr unsigned PICTURE_BUFFERS = 1;

}  // namespace

/// The functions of libvlc, bound by name.
struct NativeVideoPlayer_VLC::Library {
    using LockCallback = void* (*)(void*, void**);
    using UnlockCallback = void (*)(void*, void*, void* const*);
    using DisplayCallback = void (*)(void*, void*);
    using FormatCallback = unsigned (*)(void**, char*, unsigned*, unsigned*, unsigned*, unsigned*);
    using CleanupCallback = void (*)(void*);

    // These signatures have to match libvlc's C interface by hand: dlsym returns an untyped
    // address, so the compiler cannot notice a wrong parameter.
    libvlc_instance_t* (*libvlc_new)(int, const char* const*);
    struct libvlc_media_t* (*libvlc_media_new_path)(libvlc_instance_t*, const char*);
    libvlc_media_player_t* (*libvlc_media_player_new_from_media)(libvlc_media_t*);
    void (*libvlc_media_release)(libvlc_media_t*);
    void (*libvlc_video_set_callbacks)(libvlc_media_player_t*, LockCallback, UnlockCallback, DisplayCallback, void*);
    void (*libvlc_video_set_format_callbacks)(libvlc_media_player_t*, FormatCallback, CleanupCallback);
    int (*libvlc_audio_set_volume)(libvlc_media_player_t*, int);
    int (*libvlc_media_player_play)(libvlc_media_player_t*);
    void (*libvlc_media_player_pause)(libvlc_media_player_t*);
    void (*libvlc_media_player_stop)(libvlc_media_player_t*);
    void (*libvlc_media_player_release)(libvlc_media_player_t*);
    void (*libvlc_release)(libvlc_instance_t*);
    const char* (*libvlc_get_version)();

    /// Binds the functions once for the running app. The library is never closed again, since it leaves threads.
    static const Library& Load();

    static std::optional<Library> Bind(std::string& failure) {
        // The name with the ABI number comes first, because the plain name is often installed only
        // with the development files.
        void* handle = dlopen("libvlc.so.5", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            handle = dlopen("libvlc.so", RTLD_NOW | RTLD_LOCAL);
        }
        if (!handle) {
            failure = fmt::format("NativeVideoPlayer_VLC Library not found: {}", dlerror());
            return std::nullopt;
        }
        Library library{};
        bool complete = true;
        // Takes the pointer type from the member it fills. Only the first missing name goes into
        // the failure text, since complete is false from then on.
        const auto bind = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
            if (!function && complete) {
                failure = fmt::format(
                    "NativeVideoPlayer_VLC: required function not found in NativeVideoPlayer library: {}", name);
                complete = false;
            }
        };
        bind(library.libvlc_new, "libvlc_new");
        bind(library.libvlc_media_new_path, "libvlc_media_new_path");
        bind(library.libvlc_media_player_new_from_media, "libvlc_media_player_new_from_media");
        bind(library.libvlc_media_release, "libvlc_media_release");
        bind(library.libvlc_video_set_callbacks, "libvlc_video_set_callbacks");
        bind(library.libvlc_video_set_format_callbacks, "libvlc_video_set_format_callbacks");
        bind(library.libvlc_audio_set_volume, "libvlc_audio_set_volume");
        bind(library.libvlc_media_player_play, "libvlc_media_player_play");
        bind(library.libvlc_media_player_pause, "libvlc_media_player_pause");
        bind(library.libvlc_media_player_stop, "libvlc_media_player_stop");
        bind(library.libvlc_media_player_release, "libvlc_media_player_release");
        bind(library.libvlc_release, "libvlc_release");
        bind(library.libvlc_get_version, "libvlc_get_version");
        return complete ? std::optional(library) : std::nullopt;
    }
};

namespace {

// The flag tells a failed attempt from none at all; in both cases the library is empty.
struct BoundLibrary {
    bool tried = false;
    std::optional<NativeVideoPlayer_VLC::Library> library;
    std::string failure;
};

}  // namespace

const NativeVideoPlayer_VLC::Library& NativeVideoPlayer_VLC::Library::Load() {
    BoundLibrary& bound = Shared<BoundLibrary>();
    if (!bound.tried) {
        // Set before binding, so a device without libvlc is searched once and later loads raise
        // the stored failure again.
        bound.tried = true;
        bound.library = Bind(bound.failure);
    }
    if (!bound.library) {
        throw Error("{}", bound.failure);
    }
    return *bound.library;
}

bool NativeVideoPlayer_VLC::IsAvailable() {
    // The back end works, but the app does not choose it: its decoding is not the platform's.
    return false;
}

std::vector<const char*> NativeVideoPlayer_VLC::Arguments(bool loop) {
    std::vector<const char*> arguments{"--no-xlib", "--no-video-title-show", "--video-filter=transform{type=vflip}",
                                       "--input-repeat=65545"};
    // The repeat argument has to stay last, since this removes it: four arguments with loop, three
    // without.
    if (!loop) {
        arguments.pop_back();
    }
    return arguments;
}

bool NativeVideoPlayer_VLC::LoadLocal(const std::string& path, bool loop) {
    // Lets one object load again: the old player is gone and the size is back to 0 before the new
    // decoder thread can start.
    Unload();
    try {
        vlcLibrary = &Library::Load();
    } catch (const Error& failure) {
        Log::Warning("{}", failure.what());
        return false;
    }
    const Library& lib = *vlcLibrary;
    const std::vector<const char*> arguments = Arguments(loop);
    vlc = lib.libvlc_new(static_cast<int>(arguments.size()), arguments.data());
    if (!vlc) {
        return false;
    }
    libvlc_media_t* media = lib.libvlc_media_new_path(vlc, path.c_str());
    if (!media) {
        return false;
    }
    mediaPlayer = lib.libvlc_media_player_new_from_media(media);
    // The player keeps its own reference to the media, so this one is given back whether or not a
    // player was made.
    lib.libvlc_media_release(media);
    if (!mediaPlayer) {
        lib.libvlc_release(vlc);
        vlc = nullptr;
        return false;
    }
    // The callbacks have to be in place before play starts the decoder. They receive this object's
    // address, which is why the class cannot be copied.
    lib.libvlc_video_set_callbacks(mediaPlayer, &Lock, &Unlock, &Display, this);
    lib.libvlc_video_set_format_callbacks(mediaPlayer, &FormatSetup, &FormatCleanup);
    lib.libvlc_audio_set_volume(mediaPlayer, 0);
    // Decoding starts at once, so that the first picture is there to be shown.
    lib.libvlc_media_player_play(mediaPlayer);
    // True means only that playback was started; IsReady stays false until an Update has made the
    // texture.
    return true;
}

unsigned NativeVideoPlayer_VLC::FormatSetup(void** opaque, char* chroma, unsigned* width, unsigned* height,
                                            unsigned* pitches, unsigned* lines) {
    auto& self = *static_cast<NativeVideoPlayer_VLC*>(*opaque);
    const std::scoped_lock lock(self.mutex);
    if (self.width > 0 && self.height > 0 && !self.buffer.empty()) {
        // The texture was handed out at the first size, so a later size is scaled to that by libvlc.
        *width = static_cast<unsigned>(self.width);
        *height = static_cast<unsigned>(self.height);
    } else {
        // The first setup takes the video's own size. A 640 by 360 video gets a buffer of 640 *
        // 360 * 3 = 691200 bytes and, below, a pitch of 1920 bytes and 360 lines.
        self.width = static_cast<int>(*width);
        self.height = static_cast<int>(*height);
        if (self.width > 0 && self.height > 0) {
            self.buffer.assign(static_cast<size_t>(self.width) * self.height * BYTES_PER_PIXEL, 0);
        }
    }
    constexpr std::string_view RV24 = "RV24";
    // The chroma is a code of exactly four characters, so no terminating zero is copied.
    std::ranges::copy(RV24, chroma);
    pitches[0] = *width * BYTES_PER_PIXEL;
    lines[0] = *height;
    return PICTURE_BUFFERS;
}

void NativeVideoPlayer_VLC::FormatCleanup(void* /*opaque*/) {}

void* NativeVideoPlayer_VLC::Lock(void* opaque, void** planes) {
    // Held while the decoder writes the picture; Unlock, on the same thread, lets go.
    auto& self = *static_cast<NativeVideoPlayer_VLC*>(opaque);
    // Locked by hand, because the lock has to outlive this function; each Lock needs its Unlock,
    // or Update would wait for ever.
    self.mutex.lock();
    planes[0] = self.buffer.data();
    return nullptr;
}

void NativeVideoPlayer_VLC::Unlock(void* opaque, void* /*picture*/, void* const* /*planes*/) {
    auto& self = *static_cast<NativeVideoPlayer_VLC*>(opaque);
    // Set while the mutex is still held, so Update sees the flag together with the whole picture.
    // If several pictures arrive between two updates, only the newest is shown.
    self.needUpdate = true;
    self.mutex.unlock();
}

void NativeVideoPlayer_VLC::Display(void* /*opaque*/, void* /*picture*/) {}

void NativeVideoPlayer_VLC::Update() {
    bool first = false;
    {
        const std::scoped_lock lock(mutex);
        if (!needUpdate) {
            return;
        }
        needUpdate = false;
        if (texture) {
            // FormatSetup keeps the first size, so the buffer still has the length that the
            // texture was made with.
            texture->Update(buffer);
        } else if (width > 0 && height > 0) {
            texture = Texture::FromRaw(width, height, TextureFormat::RGB24, buffer);
            first = true;
        }
    }
    // Outside the lock: pausing waits for the decoder, which may be waiting for the lock.
    if (first && mediaPlayer) {
        // LoadLocal started the player only to get this picture; it is held here until Play.
        vlcLibrary->libvlc_media_player_pause(mediaPlayer);
    }
}

void NativeVideoPlayer_VLC::Play() {
    // Without a texture the call does nothing: the player is still decoding towards its first
    // picture, and Update would pause it afterwards anyway. Callers wait for IsReady first.
    if (mediaPlayer && texture) {
        vlcLibrary->libvlc_media_player_play(mediaPlayer);
    }
}

void NativeVideoPlayer_VLC::Pause() {
    if (mediaPlayer && texture) {
        vlcLibrary->libvlc_media_player_pause(mediaPlayer);
    }
}

void NativeVideoPlayer_VLC::Stop() {
    if (mediaPlayer && texture) {
        vlcLibrary->libvlc_media_player_stop(mediaPlayer);
    }
}

void NativeVideoPlayer_VLC::Unload() {
    // The decoder thread uses the buffer and the mutex until its player has stopped and gone.
    if (mediaPlayer) {
        // Stopping comes before the mutex is taken, since it waits for a decoder that may itself
        // be waiting in Lock. The player goes before the instance it was made from.
        vlcLibrary->libvlc_media_player_stop(mediaPlayer);
        vlcLibrary->libvlc_media_player_release(mediaPlayer);
        mediaPlayer = nullptr;
    }
    if (vlc) {
        vlcLibrary->libvlc_release(vlc);
        vlc = nullptr;
    }
    const std::scoped_lock lock(mutex);
    // A size of 0 and an empty buffer make the next FormatSetup take the new video's size instead
    // of scaling it to the old one.
    width = 0;
    height = 0;
    needUpdate = false;
    buffer = {};
    texture = nullptr;
}

}  // namespace quillora::content
