#pragma once

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/ordered_map.h"
#include "platform/core/runtime.h"

namespace quillora::content {

/// What the two kinds of shared cache have in common: entries by name in order of use, eviction while the subclass says
/// that it is full, and a registry of all caches with the same kind of entry.
template <class Entry>
class LruCache : public Tracked {
public:
    size_t Count() const { return m_lru.size(); }
    bool IsCached(const std::string& name) const { return m_resources.contains(name); }

    void UnloadLeastUsed() {
        while (!m_lru.empty() && IsCacheFull()) {
            Drop(m_lru.front());
        }
    }

    void Clear() {
        while (!m_lru.empty()) {
            Drop(m_lru.front());
        }
    }

    /// Clears every live cache of this kind and resource type.
    static void ClearAll() {
        for (const Handle<LruCache>& cache : LiveCaches()) {
            cache->Clear();
        }
    }

    static bool CheckMagic(ByteView data, std::string_view magic) { return AsText(data).starts_with(magic); }

protected:
    LruCache() { LiveCaches().emplace_back(this); }

    virtual bool IsCacheFull() const = 0;
    virtual void OnDropped(Entry&) {}

    static std::vector<Handle<LruCache>>& LiveCaches() {
        auto& caches = Shared<Registry>().caches;
        std::erase(caches, nullptr);
        return caches;
    }

    const std::unordered_map<std::string, Entry>& Entries() const { return m_resources; }

    /// The entry, which becomes the most recently used; null when it is not cached.
    Entry* Use(const std::string& name) {
        Entry* entry = FindValue(m_resources, name);
        if (entry) {
            m_lru.splice(m_lru.end(), m_lru, std::ranges::find(m_lru, name));
        }
        return entry;
    }

    void Add(const std::string& name, Entry entry) {
        if (m_resources.emplace(name, std::move(entry)).second) {
            m_lru.push_back(name);
        }
    }

    void Drop(const std::string& name) {
        if (auto dropped = m_resources.extract(name)) {
            m_lru.remove(dropped.key());
            OnDropped(dropped.mapped());
        }
    }

private:
    struct Registry {
        std::vector<Handle<LruCache>> caches;
    };

    std::unordered_map<std::string, Entry> m_resources;
    /// Least recently used first.
    std::list<std::string> m_lru;
};

}  // namespace quillora::content
