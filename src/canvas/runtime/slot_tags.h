#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillora::canvas {

/// Which display each slot of a DragonBones figure shows: by slot-name prefix, the fragments of display names to
/// look for. "eye:open,half,mouth:smile" gives eye (open, half) and mouth (smile); entries before any "key:" belong to
/// the key "tag".
using SlotTags = std::vector<std::pair<std::string, std::vector<std::string>>>;

SlotTags ParseSlotTags(std::string_view text);

}  // namespace quillora::canvas
