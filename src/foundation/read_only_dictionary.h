#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/ordered_map.h"

namespace quillora::inline foundation {

/// A view of a shared dictionary through which nothing can be changed. Later changes to the dictionary show in it.
template <class TKey, class TValue>
class ReadOnlyDictionary {
public:
    using Dictionary = OrderedMap<TKey, TValue>;
    using Pair = std::pair<TKey, TValue>;

    static constexpr bool IsReadOnly = true;

    ReadOnlyDictionary() = default;
    explicit ReadOnlyDictionary(std::shared_ptr<Dictionary> dictionary) : _dictionary(std::move(dictionary)) {}
    // Copied also where it could be moved, so that no view is ever without a dictionary.
    ReadOnlyDictionary(const ReadOnlyDictionary&) = default;
    ReadOnlyDictionary& operator=(const ReadOnlyDictionary&) = default;

    bool ContainsKey(const TKey& key) const { return _dictionary->contains(key); }
    /// Null when the key is missing.
    const TValue* TryGetValue(const TKey& key) const { return FindValue(*_dictionary, key); }
    /// Throws when the key is missing.
    const TValue& Item(const TKey& key) const { return _dictionary->at(key); }
    bool Contains(const Pair& pair) const { return ContainsKey(pair.first) && Item(pair.first) == pair.second; }
    int Count() const { return static_cast<int>(_dictionary->size()); }
    std::vector<TKey> Keys() const { return Column(&Pair::first); }
    std::vector<TValue> Values() const { return Column(&Pair::second); }
    auto begin() const { return _dictionary->cbegin(); }
    auto end() const { return _dictionary->cend(); }

    void CopyTo(std::span<Pair> array, size_t index) const {
        if (index > array.size() || array.size() - index < _dictionary->size()) {
            throw Error("the dictionary does not fit the array");
        }
        std::copy(begin(), end(), array.subspan(index).begin());
    }

    [[noreturn]] void Add(const TKey&, const TValue&) { Refuse(); }
    [[noreturn]] void Set(const TKey&, const TValue&) { Refuse(); }
    [[noreturn]] void Remove(const TKey&) { Refuse(); }
    [[noreturn]] void Clear() { Refuse(); }

protected:
    std::shared_ptr<Dictionary> _dictionary = std::make_shared<Dictionary>();

private:
    [[noreturn]] static void Refuse() { throw Error("This dictionary is read-only"); }

    template <class T>
    std::vector<T> Column(T Pair::*member) const {
        std::vector<T> column;
        for (const Pair& pair : *this) {
            column.push_back(pair.*member);
        }
        return column;
    }
};

}  // namespace quillora::inline foundation
