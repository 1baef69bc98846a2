#pragma once

#include <string>

#include "platform/core/bytes.h"

namespace quillora::inline platform {

enum class Charset { UTF8, UTF16_LE, UTF16_BE, UTF32_LE, UTF32_BE, CODE_PAGE_932 };

/// Converts to UTF-8. Bytes that are not a character become U+FFFD. So does a character cut off at the end, except in
/// code page 932, where it is dropped: fixed-width name fields are routinely cut in mid-character.
std::string DecodeText(ByteView data, Charset charset);

/// Converts from UTF-8. A character that the charset lacks becomes a question mark.
Bytes EncodeText(std::string_view text, Charset charset);

}  // namespace quillora::inline platform
