#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <typeinfo>

namespace quillora::inline platform {

enum class Life { Alive, Destroyed, Freed };

/// Something that can be referred to by Handle, and that can own callbacks, routines and tweens.
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { *m_life = Life::Freed; }

    bool IsAlive() const { return *m_life == Life::Alive; }

    /// Wraps a callback that is stored past the current call, so that it does nothing once this is destroyed.
    template <class Callback>
    auto Guard(Callback callback) const {
        return [life = m_life, callback = std::move(callback)]<class... Args>(
                   Args&&... args) mutable -> std::void_t<std::invoke_result_t<Callback&, Args...>> {
            if (*life == Life::Alive) {
                callback(std::forward<Args>(args)...);
            }
        };
    }

protected:
    void MarkDestroyed() { *m_life = Life::Destroyed; }

private:
    template <class>
    friend class Handle;

    std::shared_ptr<Life> m_life = std::make_shared<Life>(Life::Alive);
};

[[noreturn]] void ThrowEmptyHandle();

/// A weak reference. It reads as empty from the moment its target is destroyed.
///
/// `->` and `*` still reach a destroyed target until its memory goes at the end of the frame, so that a handler which
/// has just destroyed its own dialog can finish. After that, and on a handle that was never set, they throw an Error.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : m_target(target), m_life(target ? static_cast<const Tracked*>(target)->m_life : nullptr) {}
    Handle(T& target) : Handle(&target) {}

    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Handle(const Handle<U>& other) : m_target(other.IsReachable() ? other.m_target : nullptr), m_life(other.m_life) {}

    /// The target, or null. Not to be stored.
    T* Get() const { return *this ? m_target : nullptr; }
    explicit operator bool() const { return m_life && *m_life == Life::Alive; }
    /// Whether `->` works: the target is alive, or was destroyed in this frame.
    bool IsReachable() const { return m_life && *m_life != Life::Freed; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!IsReachable()) {
            ThrowEmptyHandle();
        }
        return *m_target;
    }

    /// The same target as a U, or an empty handle.
    template <class U>
    Handle<U> As() const {
        return dynamic_cast<U*>(Get());
    }

    /// All empty handles are equal.
    bool operator==(const Handle& other) const { return Get() == other.Get(); }

private:
    template <class>
    friend class Handle;

    T* m_target = nullptr;
    std::shared_ptr<const Life> m_life;
};

}  // namespace quillora::inline platform
