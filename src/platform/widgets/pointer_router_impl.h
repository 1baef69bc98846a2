/*
 * Climbs the object tree to find who takes an event. FindHandler only looks, while SendUp delivers
 * and searches again from the parent whenever the event was passed on.
 */
#pragma once

// The templates of PointerRouter, apart so that its header reads as an interface.

#include "platform/core/log.h"
#include "platform/scene/object.h"

namespace quillora::inline platform {

template <class Handler>
Handle<Object> PointerRouter::FindHandler(Handle<Object> start) {
    for (Object* object = start.Get(); object; object = object->Parent().Get()) {
        // An inactive object is skipped, but the climb goes on above it.
        if (object->IsActive()) {
            for (int i = 0; i < object->ComponentCount(); ++i) {
                Component& component = object->ComponentAt(i);
                if (component.IsActiveAndEnabled() && dynamic_cast<Handler*>(&component)) {
                    return object;
                }
            }
        }
    }
    return {};
}

template <class Handler, class Call>
Handle<Object> PointerRouter::SendUp(Handle<Object> start, PointerEvent& event, Call call) {
    Handle<Object> target = FindHandler<Handler>(start);
    while (target) {
        // Cleared for each target, or a pass from below would count again here. All handlers on
        // the target are called, and a pass by one of them sends the event on.
        event.ResetPass();
        for (int i = 0; target && i < target->ComponentCount(); ++i) {
            Component& component = target->ComponentAt(i);
            if (auto* handler = dynamic_cast<Handler*>(&component); handler && component.IsActiveAndEnabled()) {
                // A handler may destroy its own object; the handle then stops the loop.
                const Handle<Component> alive = component;
                CatchAndLog([&] { call(*handler, event); });
                if (!alive) {
                    break;
                }
            }
        }
        if (!event.WasPassed()) {
            // Empty if the handler destroyed its object; the event then still goes no further.
            return target;
        }
        const Handle<Object> parent = target ? target->Parent() : Handle<Object>();
        // Starting at the target again would find the same handler without end.
        target = parent ? FindHandler<Handler>(parent) : Handle<Object>();
    }
    return {};
}

}  // namespace quillora::inline platform
