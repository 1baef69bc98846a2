#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/log.h"

namespace quillora::inline platform {

/// A callback without arguments.
using Action = std::function<void()>;

/// Calls a callback that may be absent. It is copied first, since callbacks often replace or clear themselves.
template <class... Params, class... Args>
void CallIfSet(std::function<void(Params...)> callback, Args&&... args) {
    if (callback) {
        callback(std::forward<Args>(args)...);
    }
}

/// A list of listeners. A subscription ends with its subscriber, and an exception ends only the listener that raised
/// it.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    void Connect(const Tracked& subscriber, Listener listener) {
        std::erase_if(m_slots, [](const auto& slot) { return !slot->subscriber; });
        m_slots.push_back(std::make_shared<Slot>(Slot{&subscriber, std::move(listener)}));
    }

    void Disconnect(const Tracked& subscriber) {
        for (const auto& slot : m_slots) {
            if (slot->subscriber.Get() == &subscriber) {
                slot->subscriber = nullptr;
            }
        }
    }

    /// Removes the listeners that code connected; the one that a template bound stays.
    void DisconnectAll() {
        for (const auto& slot : std::exchange(m_slots, {})) {
            slot->subscriber = nullptr;
        }
    }

    /// Listeners may connect, disconnect and destroy the signal meanwhile.
    void Emit(Args... args) const {
        auto slots = m_slots;
        if (m_binding) {
            slots.insert(slots.begin(), m_binding);
        }
        for (const auto& slot : slots) {
            if (slot->subscriber) {
                CatchAndLog([&] { slot->listener(args...); });
            }
        }
    }

    /// Sets the listener that a template describes as `text`; it runs before the others.
    void Bind(const Tracked& owner, Listener listener, std::string text) {
        m_binding = std::make_shared<Slot>(Slot{&owner, std::move(listener)});
        m_bindingText = std::move(text);
    }
    const std::string& BindingText() const { return m_bindingText; }

private:
    struct Slot {
        Handle<const Tracked> subscriber;
        Listener listener;
    };

    std::vector<std::shared_ptr<Slot>> m_slots;
    std::shared_ptr<Slot> m_binding;
    std::string m_bindingText;
};

}  // namespace quillora::inline platform
