#pragma once

#include <any>

namespace quillora::inline foundation {

/// Holds one value of any type.
struct ValueObject {
    std::any val;
};

}  // namespace quillora::inline foundation
