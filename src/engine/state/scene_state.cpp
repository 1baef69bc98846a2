/*
 * Keeps the wanted and the applied scene state, the registered modules and a pending-apply flag in
 * one shared object, and copies and serialises the states. Callers edit the wanted state through
 * GetState, and ApplyState then hands it to each living module in order together with the applied
 * state. Init must come first, since without an applied state an application does nothing. The
 * flag set by RequestApply is cleared only by an application that reaches its end.
 */
#include "engine/state/scene_state.h"

#include <algorithm>

#include "engine/command_engine.h"
#include "engine/modules/module_base.h"
#include "platform/core/log.h"
#include "platform/scene/component_type.h"

namespace quillora::engine {
namespace {

/// The state shared by every story scene of one run of the app.
struct SceneStates {
    std::vector<Handle<StageModule>> modules;
    State current;
    // Null until Init, which is how the code tells that applications cannot start yet.
    std::unique_ptr<State> applied;
    bool requestedApply = false;
};

SceneStates& Data() {
    return Shared<SceneStates>();
}

}  // namespace

REGISTER_COMPONENT(SceneStateManager, Component);

// The records start out empty here, and the assignment clones them.
StateHolder::StateHolder(const StateHolder& other) : m_name(other.m_name) {
    *this = other;
}

StateHolder& StateHolder::operator=(const StateHolder& other) {
    // Without this test, assigning a holder to itself would clear the records before they are
    // cloned.
    if (this != &other) {
        m_name = other.m_name;
        m_data.clear();
        for (const auto& [type, record] : other.m_data) {
            // Each holder owns its records alone, so a copy needs clones; edits to one state then
            // never show in the other.
            m_data.emplace_back(type, record->Clone());
        }
    }
    return *this;
}

Json StateHolder::ToJson() const {
    Json holder = Json::Map();
    for (const auto& [type, record] : m_data) {
        holder.Set(record->GetName(), record->ToJson());
    }
    return holder;
}

std::string State::ToJson() const {
    return Json::Map({{permanent.Name(), permanent.ToJson()}, {immediate.Name(), immediate.ToJson()}}).ToJson();
}

bool State::FromJson(std::string_view text) {
    const std::optional<Json> tree = Json::TryParse(text);
    if (!tree || !tree->IsMap()) {
        Log::Warning("A scene state that is no JSON object was not read");
        return false;
    }
    // Read into a copy, so that a record that does not fit leaves the whole state as it was.
    State read = *this;
    try {
        for (const Handle<StageModule>& module : SceneStateManager::Modules()) {
            module->StateFromJSON(*tree, read);
        }
    } catch (const std::exception& error) {
        Log::Warning("A scene state that does not fit its records was not read: {}", error.what());
        return false;
    }
    *this = std::move(read);
    return true;
}

void SceneStateManager::RegisterModule(StageModule& module) {
    std::vector<Handle<StageModule>>& modules = Data().modules;
    // Dead handles must go before the sort below, which reads the order through every handle.
    std::erase_if(modules, [](const Handle<StageModule>& entry) { return !entry; });
    if (std::find(modules.begin(), modules.end(), Handle<StageModule>(module)) != modules.end()) {
        return;
    }
    // Equal orders keep their order of registration, because the sort is stable. A module that is
    // already listed returned above, so it is not started twice here.
    modules.emplace_back(module);
    module.Init();
    std::stable_sort(modules.begin(), modules.end(), [](const Handle<StageModule>& a, const Handle<StageModule>& b) {
        return a->GetOrder() < b->GetOrder();
    });
}

void SceneStateManager::UnregisterModule(StageModule& module) {
    std::erase_if(Data().modules, [&](const Handle<StageModule>& entry) { return !entry || entry.Get() == &module; });
}

std::vector<Handle<StageModule>> SceneStateManager::Modules() {
    std::vector<Handle<StageModule>> alive;
    for (const Handle<StageModule>& module : Data().modules) {
        if (module) {
            alive.push_back(module);
        }
    }
    return alive;
}

void SceneStateManager::Init() {
    // Made before the modules start, so that GetAppliedState is not null while their Init runs.
    Data().applied = std::make_unique<State>();
    ResetState();
    for (const Handle<StageModule>& module : Modules()) {
        module->Init();
    }
}

void SceneStateManager::ResetState() {
    Data().current = State();
}

State& SceneStateManager::GetState() {
    return Data().current;
}

State* SceneStateManager::GetAppliedState() {
    return Data().applied.get();
}

bool SceneStateManager::Busy() {
    const std::vector<Handle<StageModule>> modules = Modules();
    return std::any_of(modules.begin(), modules.end(),
                       [](const Handle<StageModule>& module) { return !module->IsReady(); });
}

void SceneStateManager::RequestApply() {
    Data().requestedApply = true;
}

bool SceneStateManager::IsApplyRequested() {
    return Data().requestedApply;
}

void SceneStateManager::ApplyState(const Handle<CommandEngine>& engine) {
    SceneStates& data = Data();
    ApplyState(engine, data.current);
    // One-shot events must not fire again on the next application, while the permanent part stays.
    data.current.ClearImmediate();
}

void SceneStateManager::ApplyState(const Handle<CommandEngine>& engine, State& state) {
    SceneStates& data = Data();
    if (!engine || !data.applied) {
        return;
    }
    // Modules() returns a copy, so a module may register or unregister others during the loop. The
    // handle is tested again because an earlier module's work may have ended a later one.
    for (const Handle<StageModule>& module : Modules()) {
        if (module) {
            // Nothing here copies the wanted state into the applied one; the modules get the
            // applied state by reference, and updating it is left to them.
            module->ApplyState(*engine, state, *data.applied);
        }
    }
    data.requestedApply = false;
}

void SceneStateManager::ReapplyState(const Handle<CommandEngine>& engine) {
    // The empty state comes first so that what is on stage differs from it and is taken down. Both
    // passes use local states, which keeps the immediate part of the current state untouched.
    State empty;
    ApplyState(engine, empty);
    State permanentOnly;
    permanentOnly.permanent = Data().current.permanent;
    ApplyState(engine, permanentOnly);
}

}  // namespace quillora::engine
