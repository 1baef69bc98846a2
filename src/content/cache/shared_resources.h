#pragma once

#include <memory>

#include "content/cache/lru_cache.h"

namespace quillora::content {

/// A cache that merely forgets what it evicts. A resource that is still in use elsewhere is found again without being
/// loaded anew. A failed load is cached too, as null.
template <class T>
class SharedResources : public LruCache<std::shared_ptr<T>> {
public:
    /// Eviction runs before the new entry is added.
    std::shared_ptr<T> Load(const std::string& name) {
        if (name.empty()) {
            return nullptr;
        }
        if (const auto* cached = this->Use(name)) {
            return *cached;
        }
        this->UnloadLeastUsed();
        std::erase_if(m_tracked, [](const auto& entry) { return entry.second.expired(); });
        std::shared_ptr<T> res = m_tracked[name].lock();
        if (!res) {
            ResourceLoad(name, res);
            m_tracked[name] = res;
        }
        this->Add(name, res);
        return res;
    }

    void Remove(const std::string& name, bool removeWeak) {
        this->Drop(name);
        if (removeWeak) {
            m_tracked.erase(name);
        }
    }

    /// Hands a resource that is still alive to the loader again. The cached entry stays as it is.
    void ReloadResource(const std::string& name) {
        std::shared_ptr<T> res = m_tracked[name].lock();
        if (!res) {
            m_tracked.erase(name);
            return;
        }
        ResourceLoad(name, res);
        m_tracked[name] = res;
        this->UnloadLeastUsed();
    }

    static void ReloadResourceAll(const std::string& name) {
        // A copy, since a loader may make another cache.
        const auto caches = SharedResources::LiveCaches();
        for (const auto& cache : caches) {
            static_cast<SharedResources&>(*cache).ReloadResource(name);
        }
    }

protected:
    /// Whatever this leaves in `res` is kept, whatever it answers.
    virtual bool ResourceLoad(const std::string& name, std::shared_ptr<T>& res) = 0;

private:
    std::unordered_map<std::string, std::weak_ptr<T>> m_tracked;
};

/// A SharedResources that is limited by its number of entries; 0 or less means no limit.
template <class T>
class CountLimitedResources : public SharedResources<T> {
public:
    int LimitCount() const { return m_limitCount; }
    void SetLimitCount(int count) {
        m_limitCount = count;
        this->UnloadLeastUsed();
    }

protected:
    bool IsCacheFull() const override {
        return m_limitCount > 0 && std::cmp_greater_equal(this->Count(), m_limitCount);
    }

private:
    int m_limitCount = 0;
};

}  // namespace quillora::content
