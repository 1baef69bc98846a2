#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/bytes.h"
#include "platform/core/error.h"
#include "platform/core/files.h"
#include "platform/core/runtime.h"

// Each reader of outside bytes has one fuzz target here. A target hands the bytes to the reader that the app itself
// calls. An Error is the reader's proper answer to bad bytes; anything else that escapes it, a crash, a hang or a
// runaway allocation is a fault of the reader.
namespace quillora::fuzz {

/// The smallest real app: headless, seeded, at a fixed step, with fresh folders of its own. It is made on first use
/// and lasts as long as the process. Only errors and exceptions are printed, since bad input makes readers warn.
Runtime& App();

/// Writes a file into a folder of the app's own, for readers that take a path, and answers its absolute path.
Path PutFile(const Path& name, ByteView data);

/// Runs one frame, so that what a reader made and then destroyed is freed.
void Settle();

inline ByteView Input(const std::uint8_t* data, size_t size) {
    return {data, size};
}

inline std::string_view InputText(const std::uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Runs a reader and accepts the Error that it raises for bad input.
template <class Read>
void Reads(Read&& read) {
    try {
        read();
    } catch (const Error&) {
    }
}

/// The input cut in two at its first NUL byte, for readers that take two files; the second is empty without one.
std::pair<std::string_view, std::string_view> SplitAtNul(std::string_view text);

}  // namespace quillora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size);
