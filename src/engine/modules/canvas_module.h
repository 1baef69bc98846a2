#pragma once

#include "engine/modules/module_base.h"

namespace quillora::engine {

/// The free objects of the stage: props and overlays that the script adds, places, varies, animates, orders and
/// removes by name. It never makes the story wait.
class CanvasModule : public ModuleBase<CanvasModule> {
public:
    struct ObjectState {
        /// The top-level scene node the object is built from.
        std::optional<std::string> type;
        Variables variants;
        std::optional<std::string> effect;
        std::optional<std::string> animation;
        bool animationLoop = false;
        Location location;

        Json ToJson() const;
        static ObjectState FromJson(const Json& value);
    };
    struct PermanentState : Prototype<PermanentState> {
        std::string_view GetName() const override { return "canvas"; }
        Json ToJson() const override;
        void ReadJson(const Json& value) override;

        /// In draw order: a later object is nearer the viewer.
        ObjectList<ObjectState> objects;
    };

    bool ApplyCommandToState(std::string_view name, Args args, State& state, CommandEngine& engine) override;
    void ApplyState(CommandEngine& engine, State& state, State& applied) override;
    void StateFromJSON(const Json& json, State& state) override;

private:
    void Add(const std::string& name, const ObjectState& object);
    void Place(const std::string& name, const Location& location);
    void PlayAnimation(const std::string& name, const ObjectState& object);
};

}  // namespace quillora::engine
