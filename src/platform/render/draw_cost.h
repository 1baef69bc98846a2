#pragma once

#include <cstdint>

#include "platform/render/draw_list.h"

namespace quillora::inline platform {

/// What a draw list asks of the graphics device. A software renderer spends nearly all of a frame writing pixels, so
/// each clear, copy and triangle counts the pixels of its target that it covers, as often as it covers them.
struct DrawCost {
    /// Passes that write anything.
    int passes = 0;
    std::int64_t pixels = 0;
};

DrawCost CostOf(const DrawList& list);

}  // namespace quillora::inline platform
