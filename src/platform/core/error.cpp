/*
 * Records the call stack when an Error is constructed and turns it into text only when a trace is
 * asked for. Catching and passing on the Error therefore does not lose the place where it arose.
 */
#include "platform/core/error.h"

#include <filesystem>

#include <dlfcn.h>
#include <execinfo.h>

namespace quillora::inline platform {
namespace {

constexpr int MAX_FRAMES = 24;

std::vector<void*> CaptureFrames() {
    std::vector<void*> frames(MAX_FRAMES);
    // backtrace answers how many frames it filled in, at most MAX_FRAMES; the unused rest is cut
    // off.
    frames.resize(backtrace(frames.data(), MAX_FRAMES));
    return frames;
}

// Module and offset, which addr2line turns into names. Folders are left out: traces are sent to the server.
std::string Describe(const std::vector<void*>& frames) {
    std::string text;
    for (void* frame : frames) {
        Dl_info info{};
        if (dladdr(frame, &info) != 0) {
            text += fmt::format("{}+{:#x}\n", std::filesystem::path(info.dli_fname).filename().string(),
                                static_cast<char*>(frame) - static_cast<char*>(info.dli_fbase));
        }
    }
    return text;
}

}  // namespace

Error::Error(const std::string& message) : std::runtime_error(message), m_frames(CaptureFrames()) {}

std::string StackTrace(const std::exception& error) {
    // Other exceptions carry no frames, so their trace shows the place of this call instead.
    const auto* own = dynamic_cast<const Error*>(&error);
    return own ? Describe(own->Frames()) : StackTrace();
}

std::string StackTrace() {
    return Describe(CaptureFrames());
}

}  // namespace quillora::inline platform
