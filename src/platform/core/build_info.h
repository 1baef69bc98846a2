#pragma once

#include <string_view>

namespace quillora::inline platform {

/// The version of the program, as "1.2.3".
std::string_view BuildVersion();

/// Whether the program was built with the developer tools switched on.
bool BuiltForDevelopment();

}  // namespace quillora::inline platform
