#pragma once

#include <vector>

#include <tsl/ordered_map.h>

namespace quillora::inline platform {

/// A hashed map that keeps its entries in the order of insertion; assigning to a key keeps its place. Iterators give
/// read-only pairs: change a value through `it.value()`, `operator[]` or FindValue.
template <class Key, class Value>
using OrderedMap = tsl::ordered_map<Key, Value, std::hash<Key>, std::equal_to<Key>,
                                    std::allocator<std::pair<Key, Value>>, std::vector<std::pair<Key, Value>>>;

/// The value stored under `key` in any kind of map, or null.
template <class Map>
auto* FindValue(Map& map, const typename Map::key_type& key) {
    auto it = map.find(key);
    if constexpr (requires { it.value(); }) {
        return it == map.end() ? nullptr : &it.value();
    } else {
        return it == map.end() ? nullptr : &it->second;
    }
}

}  // namespace quillora::inline platform
