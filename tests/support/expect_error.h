#pragma once

#include <exception>
#include <string>

namespace quillora::test {

/// The message of the exception that `action` raises; empty when it raises none.
template <class Action>
std::string ErrorOf(Action action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

}  // namespace quillora::test
