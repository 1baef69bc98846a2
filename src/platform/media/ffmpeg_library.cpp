#include "platform/media/ffmpeg_library.h"

#include <mutex>
#include <string>

#include <dlfcn.h>

#include "platform/core/error.h"

namespace quillora::inline platform::ffmpeg {
namespace {

/// A library by the major version that the headers were written for, which is the one its functions match.
void* Open(const char* library, int major) {
    const std::string file = fmt::format("lib{}.so.{}", library, major);
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        throw Error("cannot decode sound or video: {}", dlerror());
    }
    return handle;
}

Functions Load() {
    // Handles are never closed: the functions stay callable until the process ends.
    void* const avutil = Open("avutil", LIBAVUTIL_VERSION_MAJOR);
    void* const avcodec = Open("avcodec", LIBAVCODEC_VERSION_MAJOR);
    void* const avformat = Open("avformat", LIBAVFORMAT_VERSION_MAJOR);
    void* const swresample = Open("swresample", LIBSWRESAMPLE_VERSION_MAJOR);
    void* const swscale = Open("swscale", LIBSWSCALE_VERSION_MAJOR);
    Functions functions;
#define QUILLORA_FFMPEG_FIND(library, name)                                             \
    functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(library, #name)); \
    if (!functions.name) {                                                              \
        throw Error("cannot decode sound or video: lib" #library " has no " #name);     \
    }
    QUILLORA_FFMPEG_FUNCTIONS(QUILLORA_FFMPEG_FIND)
#undef QUILLORA_FFMPEG_FIND
    return functions;
}

}  // namespace

const Functions& Loaded() {
    // Written once and only read after, by the decoders on every thread; a failed load leaves the flag unset.
    static std::once_flag once;
    static Functions functions;
    std::call_once(once, [] { functions = Load(); });
    return functions;
}

}  // namespace quillora::inline platform::ffmpeg
