#pragma once

#include <memory>

#include "content/cache/lru_cache.h"

namespace quillora::content {

template <class T>
class SharedResources2;

/// The counted holder of a resource from a SharedResources2. It may outlive its cache.
template <class T>
class CountedResource {
public:
    CountedResource(SharedResources2<T>& creator, std::shared_ptr<T> resource)
        : res(std::move(resource)), m_creator(creator) {}

    int RefCount() const { return m_refCount; }
    void RefInc() { ++m_refCount; }

    /// The last reference destroys the resource.
    void RefDec() {
        if (--m_refCount > 0 || !res) {
            return;
        }
        std::shared_ptr<T> released = std::exchange(res, nullptr);
        if (m_creator) {
            m_creator->ResourceDestroy(std::move(released));
        }
    }

    /// Null once destroyed.
    std::shared_ptr<T> res;

private:
    int m_refCount = 1;
    Handle<SharedResources2<T>> m_creator;
};

/// A cache of reference-counted resources. It holds one reference to each entry, and every successful Load hands the
/// caller another, to be given back with RefDec. A failed load is not cached.
template <class T>
class SharedResources2 : public LruCache<std::shared_ptr<CountedResource<T>>> {
public:
    using Resource = CountedResource<T>;
    using ResourcePtr = std::shared_ptr<Resource>;

    ~SharedResources2() override {
        // The subclass is gone by now, so the holders must not call it.
        this->MarkDestroyed();
        this->Clear();
    }

    /// Eviction runs before the new entry is added.
    ResourcePtr Load(const std::string& name) {
        if (name.empty()) {
            return nullptr;
        }
        if (!this->IsCached(name)) {
            this->UnloadLeastUsed();
            std::shared_ptr<T> res;
            if (!ResourceLoad(name, res)) {
                return nullptr;
            }
            this->Add(name, std::make_shared<Resource>(*this, std::move(res)));
        }
        ResourcePtr holder = *this->Use(name);
        holder->RefInc();
        return holder;
    }

    /// Counted resources are never reloaded.
    void ReloadResource(const std::string& /*name*/) {}
    static void ReloadResourceAll(const std::string& /*name*/) {}

protected:
    friend Resource;

    virtual bool ResourceLoad(const std::string& name, std::shared_ptr<T>& res) = 0;
    virtual void ResourceDestroy(std::shared_ptr<T> res) = 0;

private:
    void OnDropped(ResourcePtr& holder) final { holder->RefDec(); }
};

}  // namespace quillora::content
