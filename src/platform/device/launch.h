#pragma once

#include <string>
#include <vector>

namespace quillora::inline platform {

/// Starts a program from the search path, without a shell, and does not wait for it. False when it could not start.
bool Launch(std::vector<std::string> commandLine);

}  // namespace quillora::inline platform
