/*
 * Splits the text at commas and files each entry under the key in force, which lasts until the
 * next "key:". Keys keep the order in which they first appear.
 */
#include "canvas/runtime/slot_tags.h"

#include <algorithm>

#include "platform/core/text.h"

namespace quillora::canvas {

SlotTags ParseSlotTags(std::string_view text) {
    SlotTags tags;
    std::string current = "tag";
    const auto entryOf = [&](const std::string& key) -> std::vector<std::string>& {
        const auto found = std::ranges::find(tags, key, &SlotTags::value_type::first);
        // A key that comes back adds to its first list instead of starting a second one.
        return found != tags.end() ? found->second : tags.emplace_back(key, std::vector<std::string>{}).second;
    };
    for (const std::string& entry : Split(text, ',')) {
        if (entry.empty() || entry.starts_with(':')) {
            continue;
        }
        const size_t colon = entry.find(':');
        if (colon == std::string::npos) {
            entryOf(current).push_back(entry);
            continue;
        }
        current = entry.substr(0, colon);
        // Fetched before the value is checked, so "eye:" alone still creates an empty list.
        std::vector<std::string>& values = entryOf(current);
        if (const std::string value = entry.substr(colon + 1); !value.empty()) {
            values.push_back(value);
        }
    }
    return tags;
}

}  // namespace quillora::canvas
