#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/ordered_map.h"

// Helpers for sequences and for maps of any kind.
namespace quillora::inline foundation::inline QuilloraMethodExtensions {

void ForEach(auto&& sequence, auto action) {
    std::ranges::for_each(sequence, action);
}

/// Stops after the first element for which `func` answers true.
void ForEachOrBreak(auto&& sequence, auto func) {
    std::ranges::find_if(sequence, func);
}

void ForEachWithIndex(auto&& sequence, auto handler) {
    int index = 0;
    for (auto&& element : sequence) {
        handler(element, index++);
    }
}

/// Throws at the first key that is already present; the pairs before it stay added.
template <class Map>
void AddRange(Map& dic, const Map& dicToAdd) {
    for (const auto& pair : dicToAdd) {
        if (!dic.insert(pair).second) {
            throw Error("the key is already in the dictionary");
        }
    }
}

template <class Map>
void AddRangeNewOnly(Map& dic, const Map& dicToAdd) {
    dic.insert(dicToAdd.begin(), dicToAdd.end());
}

template <class Map>
void AddRangeOverride(Map& dic, const Map& dicToAdd) {
    for (const auto& [key, value] : dicToAdd) {
        dic.insert_or_assign(key, value);
    }
}

/// Throws when `fromKey` is missing.
template <class Map>
void RenameKey(Map& dictionary, typename Map::key_type fromKey, const typename Map::key_type& toKey) {
    auto value = std::move(dictionary.at(fromKey));
    dictionary.erase(fromKey);
    dictionary.insert_or_assign(toKey, std::move(value));
}

/// Whether any one of the keys is present.
template <class Map>
bool ContainsKeys(const Map& dictionary, std::initializer_list<typename Map::key_type> keys) {
    return std::ranges::any_of(keys, [&](const auto& key) { return dictionary.contains(key); });
}

/// Appends a pointer or handle to the list under `key`, unless it is empty.
template <class Map>
bool TryAddValue(Map& lists, const typename Map::key_type& key, const typename Map::mapped_type::value_type& value) {
    if (value) {
        lists[key].push_back(value);
    }
    return static_cast<bool>(value);
}

template <class Map>
typename Map::mapped_type GetValueOrDefault(const Map& dictionary, const typename Map::key_type& key) {
    const auto* value = FindValue(dictionary, key);
    return value ? *value : typename Map::mapped_type{};
}

template <class T>
T ElementOrDefault(const std::vector<T>& array, int index, std::type_identity_t<T> defaultElement) {
    return index >= 0 && index < std::ssize(array) ? array[index] : defaultElement;
}

/// Throws when the range lies outside the array.
template <class T>
std::vector<T> Range(const std::vector<T>& array, int index, int length) {
    if (index < 0 || length < 0 || length > std::ssize(array) - index) {
        throw Error("{} elements from {} lie outside an array of {}", length, index, array.size());
    }
    return {array.begin() + index, array.begin() + index + length};
}

}  // namespace quillora::inline foundation::inline QuilloraMethodExtensions
