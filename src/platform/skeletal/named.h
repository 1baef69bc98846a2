#pragma once

#include <algorithm>
#include <string_view>

#include "platform/core/error.h"
#include "platform/skeletal/rig.h"

namespace quillora::inline platform::skeletal {

/// The index of the first item with that `name`, or `NO_INDEX`.
template <typename Items>
int FindNamed(const Items& items, std::string_view name) {
    const auto found = std::ranges::find_if(items, [&](const auto& item) { return item.name == name; });
    return found == items.end() ? NO_INDEX : static_cast<int>(found - items.begin());
}

/// Like `FindNamed`, but throws an error that calls the missing item `what`.
template <typename Items>
int RequireNamed(const Items& items, std::string_view name, std::string_view what) {
    const int index = FindNamed(items, name);
    if (index == NO_INDEX) {
        throw Error("there is no {} \"{}\"", what, name);
    }
    return index;
}

}  // namespace quillora::inline platform::skeletal
