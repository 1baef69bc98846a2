#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/curve.h"

namespace quillora::inline platform {

/// Keyframe animation for an object and those below it. docs/templates.md has the file format.
struct Clip {
    struct Binding {
        /// The names of the children that lead from the animated object to the target; empty for that object itself.
        std::vector<std::string> path;
        /// "localPosition.x", "localEulerAngles.z", "localScale.y", "localScale" for all axes, "active", or a number
        /// of a component's field: "CanvasGroup.alpha", "Image.color.a".
        std::string property;
        Curve curve;
        /// The curve holds angles in [0, 360) whose tangents show the way round; see Curve::EvaluateTurn.
        bool turnsByTangent = false;
    };
    /// Calls a method on the animated object's components.
    struct Event {
        float time = 0.0f;
        std::string method;
        std::optional<std::string> argument;
    };

    static std::shared_ptr<Clip> LoadResource(const std::string& path);

    /// The time of the last key or event.
    float Length() const;

    std::string name;
    bool loop = false;
    std::vector<Binding> bindings;
    std::vector<Event> events;
};

}  // namespace quillora::inline platform
