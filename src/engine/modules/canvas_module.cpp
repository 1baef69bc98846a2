/*
 * Keeps an ordered list of named objects in the permanent state and brings the canvas in line with
 * it. Commands edit the wanted list and never touch the canvas; ApplyState compares that list with
 * the applied one and makes the canvas calls for the differences, recording changes so that they
 * are not repeated. There is no immediate state here, so an animation is part of the object itself
 * and starts when it differs from the record.
 */
#include "engine/modules/canvas_module.h"

#include "canvas/runtime/canvas_manager.h"
#include "platform/scene/component_type.h"

namespace quillora::engine {

using canvas::CanvasManager;

Json CanvasModule::ObjectState::ToJson() const {
    return Json::Map({{"type", type},
                      {"variants", VariablesToJson(variants)},
                      {"effect", effect},
                      {"animation", animation},
                      {"animationLoop", animationLoop},
                      {"location", location.ToJson()}});
}

CanvasModule::ObjectState CanvasModule::ObjectState::FromJson(const Json& value) {
    ObjectState object;
    object.type = OptionalString(value, "type");
    object.variants = VariablesFromJson(value.Find("variants"));
    object.effect = OptionalString(value, "effect");
    object.animation = OptionalString(value, "animation");
    object.animationLoop = value.GetBool("animationLoop");
    if (const Json* location = value.Find("location"); location && !location->IsNull()) {
        object.location = Location::FromJson(*location);
    }
    return object;
}

Json CanvasModule::PermanentState::ToJson() const {
    return Json::Map({{"objects", objects.ToJson()}});
}

void CanvasModule::PermanentState::ReadJson(const Json& value) {
    const Json* list = value.Find("objects");
    objects = list && !list->IsNull() ? ObjectList<ObjectState>::FromJson(*list) : ObjectList<ObjectState>();
}

// A known command returns true even when its arguments leave it with nothing to do; false is kept
// for names that do not belong here.
bool CanvasModule::ApplyCommandToState(std::string_view name, Args args, State& state, CommandEngine&) {
    ObjectList<ObjectState>& objects = state.Permanent<PermanentState>().objects;
    if (name == "canvas_clear") {
        objects.Clear();
    } else if (name == "canvas_add") {
        static constexpr std::string_view NAMES[] = {"name", "type", "x", "y", "scale"};
        ObjectState object;
        std::optional<std::string> objectName;
        // Location keys are tried first, then the known keys; what is left becomes a variable of
        // the object. With x:2 and lit:yes, x goes into the location and lit is stored as a
        // variable.
        for (const auto& [key, value] : NamedArgs(args, 0, NAMES)) {
            if (object.location.ParseKey(key, value)) {
                continue;
            }
            if (key == "type") {
                object.type = value;
            } else if (key == "name") {
                objectName = value;
            } else if (key == "anim") {
                object.animation = value;
                object.animationLoop = true;
            } else {
                object.variants[key] = value;
            }
        }
        // A type is needed to build an object; a name without one removes the object of that name.
        // Without a name the type serves as the name, so two unnamed objects of one type share a
        // single entry.
        if (object.type && !object.type->empty()) {
            // Named before the state moves in: the arguments may be evaluated in either order.
            const std::string stateName = objectName.value_or(*object.type);
            objects.Set(stateName, std::move(object));
        } else if (objectName) {
            objects.Remove(*objectName);
        }
    } else if (name == "canvas_set_var") {
        ObjectState* object = args.size() >= 2 && !args[0].empty() ? objects.Get(args[0]) : nullptr;
        if (object) {
            // Only key:value arguments count after the name.
            for (const auto& [key, value] : NamedArgs(args, 1)) {
                object->variants[key] = value;
            }
        }
    } else if (name == "canvas_reorder") {
        static constexpr std::string_view NAMES[] = {"before", "after"};
        const NamedArgMap named = NamedArgs(args, 0, NAMES);
        const std::optional<std::string> before = Lookup(named, "before");
        const std::optional<std::string> after = Lookup(named, "after");
        // The three requests are independent and run in this order, so one command can use them
        // together. The pair counts only when both names are given.
        if (before && after) {
            objects.Reorder(before, after);
        }
        if (const std::optional<std::string> back = Lookup(named, "back")) {
            objects.Reorder(back, std::nullopt);
        }
        if (const std::optional<std::string> front = Lookup(named, "front")) {
            objects.Reorder(std::nullopt, front);
        }
    } else if (name == "canvas_animation") {
        ObjectState* object = args.size() >= 2 && !args[0].empty() ? objects.Get(args[0]) : nullptr;
        if (object) {
            object->animation = args[1];
            // With no third argument the animation loops; a third one that cannot be read as a
            // bool plays it once.
            object->animationLoop = ParseBoolOr(ArgAt(args, 2), args.size() < 3);
        }
    } else if (name == "canvas_remove") {
        if (!args.empty() && !args[0].empty()) {
            objects.Remove(args[0]);
        }
    } else {
        return false;
    }
    return true;
}

// A location tied to an object is passed on as its id; coordinates go with their scale.
void CanvasModule::Place(const std::string& name, const Location& location) {
    if (location.id) {
        CanvasManager::SetPos(name, *location.id);
    } else {
        CanvasManager::SetPos(name, location.GetPos(), location.scale);
    }
}

// Count 0 repeats without end, 1 plays once.
void CanvasModule::PlayAnimation(const std::string& name, const ObjectState& object) {
    CanvasManager::SetAnim(name, object.animation.value_or(""), object.animationLoop ? 0 : 1, 0, nullptr);
}

// The object must exist before it can be placed and varied. This also rebuilds an object whose
// type changed, so whatever ObjectState gains has to be applied here as well as in the comparison.
void CanvasModule::Add(const std::string& name, const ObjectState& object) {
    CanvasManager::AddObject(name, object.type.value_or(""));
    Place(name, object.location);
    for (const auto& [key, value] : object.variants) {
        CanvasManager::SetObjectVar(name, key, value);
    }
    if (!object.effect.value_or("").empty()) {
        CanvasManager::SetEffect(name, *object.effect);
    }
    if (!object.animation.value_or("").empty()) {
        PlayAnimation(name, object);
    }
}

void CanvasModule::ApplyState(CommandEngine&, State& state, State& applied) {
    const ObjectList<ObjectState>& wanted = state.Permanent<PermanentState>().objects;
    ObjectList<ObjectState>& shown = applied.Permanent<PermanentState>().objects;
    bool rebuilt = false;
    CompareListStates<ObjectState>(
        wanted, shown, [this](const std::string& name, const ObjectState& object) { Add(name, object); },
        [&](const std::string& name, const ObjectState& want, ObjectState& have) {
            // The type is given to the canvas only when the object is added, so a change means
            // removing and rebuilding it. Add applies the rest, hence the whole record is copied
            // and the finer checks are skipped.
            if (want.type != have.type) {
                CanvasManager::RemoveObject(name);
                Add(name, want);
                have = want;
                rebuilt = true;
                return;
            }
            if (!want.location.Compare(have.location, 0.001f)) {
                Place(name, want.location);
                have.location = want.location.Clone();
            }
            if (want.effect != have.effect) {
                CanvasManager::SetEffect(name, want.effect.value_or(""));
                have.effect = want.effect;
            }
            if (want.animation != have.animation) {
                PlayAnimation(name, want);
                have.animation = want.animation;
                // Copied along with the animation, so that the check below does not start the same
                // animation a second time.
                have.animationLoop = want.animationLoop;
            }
            if (want.animationLoop != have.animationLoop) {
                // Without an animation there is nothing to restart, so only the record changes.
                if (!want.animation.value_or("").empty()) {
                    PlayAnimation(name, want);
                }
                have.animationLoop = want.animationLoop;
            }
            for (const auto& [key, value] : want.variants) {
                const auto found = have.variants.find(key);
                if (found == have.variants.end() || found->second != value) {
                    CanvasManager::SetObjectVar(name, key, value);
                    have.variants[key] = value;
                }
            }
        },
        [](const std::string& back, const std::string& front) { CanvasManager::Reorder(back, front); },
        [](const std::string& name) { CanvasManager::RemoveObject(name); });
    if (rebuilt) {
        // A recreated object comes in front on the canvas, so the whole order is laid again.
        for (size_t j = 1; j < shown.list.size(); ++j) {
            // For a, b, c this lays a behind b, then b behind c.
            CanvasManager::Reorder(shown.list[j - 1].first, shown.list[j].first);
        }
    }
}

void CanvasModule::StateFromJSON(const Json& json, State& state) {
    state.permanent.FromJson<PermanentState>(json);
}

REGISTER_COMPONENT(CanvasModule, Component);

}  // namespace quillora::engine
