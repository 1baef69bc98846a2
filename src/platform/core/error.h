#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace quillora::inline platform {

/// The exception of this program: a message for people, and the calls that led to it.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message);

    template <class First, class... Rest>
    Error(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest)
        : Error(fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...)) {}

    const std::vector<void*>& Frames() const { return m_frames; }

private:
    std::vector<void*> m_frames;
};

/// Where `error` was raised when it is an Error, else where this call stands: one frame a line.
std::string StackTrace(const std::exception& error);

/// Where this call stands.
std::string StackTrace();

}  // namespace quillora::inline platform
